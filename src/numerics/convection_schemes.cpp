#include "numerics/convection_schemes.h"

#include <algorithm>
#include <cmath>

namespace xur {

namespace {

constexpr real tiny = 1.0e-6f;

real upwind_part(real f) { return std::max(0.0f, -f); }

// |F| over the larger of D and |F|: never above 1.
real flow_ratio(real d, real f) {
  const real af = std::fabs(f);
  return af / std::max(std::max(d, af), tiny);
}

}  // namespace

real scheme_none(real, real) { return 0.0f; }

real scheme_upwind(real d, real f) { return d + upwind_part(f); }

real scheme_hybrid(real d, real f) {
  return d * std::max(0.0f, 1.0f - 0.5f * std::fabs(f) / std::max(d, tiny)) + upwind_part(f);
}

real scheme_power_law(real d, real f) {
  const real c = flow_ratio(d, f);
  const real c2 = c * c;
  return d * (1.0f - c2 * c2 * c) + upwind_part(f);
}

real scheme_exponential(real d, real f) {
  // D c / (e^c - 1), whose limit at c = 0 is D: a face without flow keeps
  // its full diffusion. expm1 keeps the ratio accurate for small c, and the
  // series 1 - c/2 takes over where c/expm1(c) would lose digits.
  const real c = flow_ratio(d, f);
  const real ratio = c < 1.0e-4f ? 1.0f - 0.5f * c : c / std::expm1(c);
  return d * ratio + upwind_part(f);
}

}  // namespace xur
