#pragma once
// Boundary test helpers: the face codes of a cellstring and the shared
// integer lists the boundary records hold.

#include <initializer_list>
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

// A shared 1-based list of the values given, as the boundary records hold
// their series and constituents.
template <class T>
std::shared_ptr<array1<T>> shared_list(std::initializer_list<T> v) {
  auto a = std::make_shared<array1<T>>(static_cast<int>(v.size()));
  int i = 0;
  for (const T& x : v) (*a)(++i) = x;
  return a;
}

}  // namespace xur::test
