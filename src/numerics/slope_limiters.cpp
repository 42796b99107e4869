/*
 * Pure functions that merge two one-sided slopes into one; minmod, harmonic and MC return zero
 * when the signs differ.
 */
#include "numerics/slope_limiters.h"

#include <algorithm>
#include <cmath>

namespace xur {

namespace {

constexpr real eps15 = 1.0e-15f;

real sign_of(real a) { return a >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

real slope_limiter_minmod(real a, real b) {
  // Small slopes of equal sign are cut too: 1e-8 times 1e-8 is 1e-16, below eps15.
  if (a * b < eps15) return 0.0f;
  return sign_of(a) * std::min(std::fabs(a), std::fabs(b));
}

real slope_limiter_mean(real a, real b) { return 0.5f * (a + b); }

real slope_limiter_harmonic(real a, real b) {
  if (a * b < eps15) return 0.0f;
  return 2.0f * a * b / (a + b);
}

real slope_limiter_van_albada(real a, real b) {
  // eps15 keeps the denominator positive, so two zero slopes give 0.
  return (a * (b * b + eps15) + b * (a * a + eps15)) / (a * a + 2.0f * eps15 + b * b);
}

real slope_limiter_mc(real a, real b) {
  if (a * b < eps15) return 0.0f;
  const real aa = std::fabs(a), ab = std::fabs(b);
  return sign_of(a) * std::min({2.0f * aa, 2.0f * ab, 0.5f * (aa + ab)});
}

}  // namespace xur
