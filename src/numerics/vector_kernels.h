#pragma once
// Single-precision vector kernels of the linear solvers. Vectors are passed
// as a pointer to their first entry and a length; n <= 0 does nothing (a
// sum is then 0). Sums run in index order.

#include "frame/real.h"

namespace xur {

// x is NaN.
inline bool isnan_sp(real x) { return x != x; }

real vec_dot(int n, const real* x, const real* y);
real vec_sumsq(int n, const real* x);
// y = y + a x; nothing when a is 0.
void vec_axpy(int n, real a, const real* x, real* y);
// x = x + y.
void vec_add(int n, real* x, const real* y);
// x = a x; x = 0 when a is 0.
void vec_scale(int n, real a, real* x);

}  // namespace xur
