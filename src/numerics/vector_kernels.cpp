/*
 * Sums and updates in plain loops, the updates in place; a zero factor takes its own path.
 */
#include "numerics/vector_kernels.h"

namespace xur {

real vec_dot(int n, const real* x, const real* y) {
  real s = 0.0f;
  for (int i = 0; i < n; ++i) s += x[i] * y[i];
  return s;
}

real vec_sumsq(int n, const real* x) {
  real s = 0.0f;
  for (int i = 0; i < n; ++i) s += x[i] * x[i];
  return s;
}

void vec_axpy(int n, real a, const real* x, real* y) {
  // Keeps a NaN in x out of y.
  if (a == 0.0f) return;
  for (int i = 0; i < n; ++i) y[i] += a * x[i];
}

void vec_add(int n, real* x, const real* y) {
  for (int i = 0; i < n; ++i) x[i] += y[i];
}

void vec_scale(int n, real a, real* x) {
  if (a == 0.0f) {
    // Assigned, not multiplied: 0 * NaN would stay NaN.
    for (int i = 0; i < n; ++i) x[i] = 0.0f;
    return;
  }
  for (int i = 0; i < n; ++i) x[i] *= a;
}

}  // namespace xur
