/*
 * Closed-form coefficients of depth, velocities and roughness, with no state kept between calls.
 * Both Armanini entry points reduce their roughness to the ratio r and share one formula, while
 * the logarithmic and time forms stand alone.
 */
#include "sediment/transport/adaptation_coefficients.h"

#include <algorithm>
#include <cmath>

namespace xur {

namespace {

constexpr real alpha_min = 0.1f;
constexpr real alpha_max = 30.0f;

real held(real alpha) { return std::min(std::max(alpha, alpha_min), alpha_max); }

// alpha from the reference height over the depth, r = 33 z0 / h.
real armanini_alpha(real r, real ws, real ustar) {
  // With r below 1, a vanishing ws makes the exponential 1 and alpha 1; a large ws / ustar removes
  // it and alpha tends to 1 / r, before the clip.
  const real alpha = 1.0f / (r + (1.0f - r) * std::exp(-1.5f * std::pow(r, -0.1667f) * ws / ustar));
  return held(alpha);
}

}  // namespace

real adapt_coef_armanini(real h, real d90, real ws, real ustar) {
  const real E = std::exp(1.0f + 18.0f * 0.4f * std::log(4.0f * h / d90) / 3.132092f);
  return armanini_alpha(33.0f / E, ws, ustar);
}

real adapt_coef_armanini_z0(real h, real z0, real ws, real ustar) {
  return armanini_alpha(33.0f * z0 / h, ws, ustar);
}

real log_coefficient(real ws, real ustar) { return held(0.55f * std::log(ws / (0.4f * ustar)) + 3.25f); }

real polynomial_exp_coefficient(real h, real U, real ws, real ustar) {
  const real u = ustar / U;
  const real w = ws / ustar;
  const real E = (1.547f - 20.12f * u) * w * w * w + (326.832f * std::pow(u, 2.2047f) - 0.2f) * w * w +
                 (0.1385f * std::log(u) - 6.4061f) * w + 0.5467f * u + 2.1963f;
  return std::max(h * std::exp(E) / ustar, 0.2f);
}

}  // namespace xur
