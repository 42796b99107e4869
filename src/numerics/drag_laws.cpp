#include "numerics/drag_laws.h"

#include <algorithm>
#include <cmath>

namespace xur {

namespace {

constexpr real kappa = 0.4f;
constexpr real min_ratio = 7.389056f;  // e^2: the smallest h/z0 of the log laws

// h/z0 raised to the bound; a NaN ratio (h = 0) is bounded as well.
real bound_ratio(real ratio, bool* bounded) {
  const bool act = !(ratio >= min_ratio);
  if (bounded) *bounded = act;
  return act ? min_ratio : ratio;
}

}  // namespace

real drag_coefficient_log(real h, real z0, bool* bounded) {
  const real ratio = bound_ratio(h / std::min(std::max(z0, 1.0e-6f), h), bounded);
  const real r = kappa / std::log(ratio);
  return r * r;
}

real drag_coefficient_log_b(real z0, real h, bool* bounded) {
  const real ratio = bound_ratio(h / std::min(z0, h), bounded);
  const real r = kappa / (std::log(ratio) - 1.0f);
  return r * r;
}

real apparent_roughness_ratio(real uelwc, real speed, real cd) {
  const real x = std::max(uelwc * cd / std::max(speed, 1.0e-6f), 1.0e-5f);
  return std::min(std::exp(-1.0f - kappa / std::sqrt(x)), 0.01f);
}

real streaming_dissipation(real rho, real a, real b, real c) {
  return 0.0637f * rho * 3.6147f * std::pow(1.25e-5f / (std::max(a, 1.0e-6f) * b), 0.52f) * a * a * a * c / b;
}

}  // namespace xur
