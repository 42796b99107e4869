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
  // its full diffusion. The ratio is the generating function of the
  // Bernoulli numbers, c / (e^c - 1) = sum_n B_n c^n / n!
  //   = 1 - c/2 + c^2/12 - c^4/720 + c^6/30240 - c^8/1209600 + c^10/47900160 - ...
  // (Abramowitz and Stegun 23.1.1), which converges for |c| < 2 pi. As c is
  // capped at 1, the terms to c^10 leave an error below 6e-10, far under a
  // float's rounding, with no loss of digits at small c, and the polynomial
  // is plain arithmetic (no call, no division) that a loop can vectorise.
  const real c = flow_ratio(d, f);
  const real c2 = c * c;
  const real even =
      c2 * (1.0f / 12.0f +
            c2 * (-1.0f / 720.0f + c2 * (1.0f / 30240.0f + c2 * (-1.0f / 1209600.0f + c2 * (1.0f / 47900160.0f)))));
  const real ratio = 1.0f - 0.5f * c + even;
  return d * ratio + upwind_part(f);
}

}  // namespace xur
