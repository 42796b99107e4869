/*
 * Three independent closed-form fall velocities, each computed from its arguments alone with no
 * iteration and no stored state.
 */
#include "sediment/transport/settling_velocity.h"

#include <cmath>

namespace xur {

real settling_velocity_hindered(real nu, real d, real dstar, real c) {
  // The base 1 - c must not be negative, since a fractional power of it would be NaN; c = 0 gives
  // factor 1, no hindrance.
  const real hinder = std::pow(1.0f - c, 4.7f);
  return (nu / d) * (std::sqrt(107.3296f + 1.049f * hinder * dstar * dstar * dstar) - 10.36f);
}

real settling_velocity_shape(real nu, real Sp, real d, real dstar) {
  const real M = 53.5f * std::exp(-0.65f * Sp);
  const real N = 5.65f * std::exp(-2.5f * Sp);
  const real n = 0.7f + 0.9f * Sp;
  const real inner = std::pow(1.333333f * N * dstar * dstar * dstar / (M * M), 1.0f / n);
  return (M * nu / (N * d)) * std::pow(std::sqrt(0.25f + inner) - 0.5f, n);
}

real settling_velocity_ranges(real subgrav, real nu, real d) {
  if (d > 6.5e-5f && d <= 1e-4f) return subgrav * d * d / (18.0f * nu);
  if (d > 1e-4f && d <= 1e-3f) return (10.0f * nu / d) * (std::sqrt(1.0f + 0.01f * subgrav * d * d * d / (nu * nu)) - 1.0f);
  return 1.1f * std::sqrt(subgrav * d);
}

}  // namespace xur
