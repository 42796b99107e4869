/*
 * Converts between class diameters and limits by geometric means, and interpolates percentiles
 * between those limits.
 */
#include "sediment/transport/class_bounds.h"

#include <cmath>

namespace xur {

void class_bounds_from_diameters(int n, const array1<real>& d, array1<real>& b) {
  if (n < 1) return;
  if (n == 1) {
    const real half_phi = std::sqrt(2.0f);
    b(1) = d(1) / half_phi;
    b(2) = d(1) * half_phi;
    return;
  }
  // The inner limits come first because the end limits are mirrored from them: diameters 1 and 4
  // give b(2) = 2, then b(1) = 0.5 and b(3) = 8.
  for (int i = 1; i <= n - 1; ++i) b(i + 1) = std::sqrt(d(i) * d(i + 1));
  b(1) = d(1) * d(1) / b(2);
  b(n + 1) = d(n) * d(n) / b(n);
}

void adjacent_geometric_mean(int n, const array1<real>& b, array1<real>& d) {
  for (int i = 1; i <= n; ++i) d(i) = std::sqrt(b(i) * b(i + 1));
}

real percentile_diameter_cell(int n, const array1<real>& b, const array1<real>& f, real p) {
  real below = 0.0f;
  for (int k = 1; k <= n; ++k) {
    const real above = below + f(k);
    // The strict lower test passes over empty classes, so the division below never meets a zero
    // width.
    if (below < p && p <= above) {
      const real w = (above - p) / (above - below);
      return std::exp((1.0f - w) * std::log(b(k + 1)) + w * std::log(b(k)));
    }
    below = above;
  }
  return p > 0.0f ? b(n + 1) : b(1);
}

}  // namespace xur
