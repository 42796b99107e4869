/*
 * Computes threshold velocities for currents and waves from power laws chosen by grain size, and a
 * third form from the critical Shields number.
 */
#include "sediment/transport/critical_velocity.h"

#include <cmath>

#include "sediment/transport/critical_shields.h"

namespace xur {

namespace {
constexpr real coarse_sand = 0.0005f;  // m: from here the coarse forms
}

real critical_velocity_current(real d50, real d90, real h) {
  // The logarithm reaches 0 at h = d90 / 4 and is negative below. For h = 1, d90 = 0.0003 and d50
  // = 0.0002 the fine form gives about 0.33 m/s.
  const real lg = std::log10(4.0f * h / d90);
  if (d50 < coarse_sand) return 0.19f * std::pow(d50, 0.1f) * lg;
  return 8.5f * std::pow(d50, 0.6f) * lg;
}

real critical_velocity_waves(real subgrav, real d50, real T) {
  if (d50 < coarse_sand) {
    return 0.24f * std::pow(subgrav, 0.66f) * std::pow(d50, 0.33f) * std::pow(T, 0.33f);
  }
  return 0.95f * std::pow(subgrav, 0.57f) * std::pow(d50, 0.43f) * std::pow(T, 0.14f);
}

real critical_velocity_shields(real subgrav, real d, real dstar, real h) {
  const real theta = critical_shields_number(dstar);
  return 7.0f * std::pow(h / d, 1.0f / 7.0f) * std::sqrt(subgrav * d * theta);
}

}  // namespace xur
