#pragma once
// A 1-based array of reals written out in a test: real_array({3, 1, 2}).

#include <initializer_list>

#include "frame/array.h"
#include "frame/real.h"

namespace xur::test {

inline array1<real> real_array(std::initializer_list<real> v) {
  array1<real> a(static_cast<int>(v.size()));
  int i = 1;
  for (real x : v) a(i++) = x;
  return a;
}

}  // namespace xur::test
