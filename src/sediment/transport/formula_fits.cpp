/*
 * Holds three independent fits without state or input checks.
 */
#include "sediment/transport/formula_fits.h"

#include <cmath>

namespace xur {

// The shift keeps the result finite at x = 0, about 0.90.
real shifted_power_fit(real x) { return 0.13f + 0.21f / std::pow(x + 0.002f, 0.21f); }

real angle_ratio_correction(real a, real b, real p, real q) {
  // The angle b must not have a zero sine.
  const real f = std::sin(a) / std::sin(b);
  if (a > 0.0f) return p + (1.0f + 0.22f * std::pow(p / q, 0.15f) * std::exp(2.0f * f)) * q * f;
  return p + f * q;
}

real root_ratio_fit(real p, real q, real r, real s) {
  if (s > r) return 10.0f * std::sqrt(q / p) * (1.0f - 0.7f * std::sqrt(q / s));
  return 0.0f;
}

}  // namespace xur
