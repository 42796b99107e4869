#pragma once
// Boundary test helpers: the face codes of a cellstring and the shared
// integer lists the boundary records hold.

#include <memory>
#include <vector>

#include "frame/array.h"

namespace xur::test {

enum { north = 1, east = 2, south = 3, west = 4 };

// The single-precision degree-to-radian factor of the boundary records.
constexpr float deg2rad = 0.017453292f;

inline std::shared_ptr<array1<int>> ints(const std::vector<int>& v) {
  auto a = std::make_shared<array1<int>>(static_cast<int>(v.size()));
  for (std::size_t i = 0; i < v.size(); ++i) (*a)(static_cast<int>(i) + 1) = v[i];
  return a;
}

}  // namespace xur::test
