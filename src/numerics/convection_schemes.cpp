#include "numerics/convection_schemes.h"

#include <algorithm>
#include <cmath>

namespace xur {

namespace {

constexpr real tiny = 1.0e-6f;

[[gnu::always_inline]] inline real upwind_part(real f) { return std::max(0.0f, -f); }

// |F| over the larger of D and |F|: never above 1.
[[gnu::always_inline]] inline real flow_ratio(real d, real f) {
  const real af = std::fabs(f);
  return af / std::max(std::max(d, af), tiny);
}

// The schemes, always inlined: in the batch loops below they must be plain
// arithmetic for the loops to vectorise.
[[gnu::always_inline]] inline real none(real, real) { return 0.0f; }

[[gnu::always_inline]] inline real upwind(real d, real f) { return d + upwind_part(f); }

[[gnu::always_inline]] inline real hybrid(real d, real f) {
  return d * std::max(0.0f, 1.0f - 0.5f * std::fabs(f) / std::max(d, tiny)) + upwind_part(f);
}

[[gnu::always_inline]] inline real power_law(real d, real f) {
  const real c = flow_ratio(d, f);
  const real c2 = c * c;
  return d * (1.0f - c2 * c2 * c) + upwind_part(f);
}

[[gnu::always_inline]] inline real exponential(real d, real f) {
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

// One loop per scheme over the whole batch; the scheme's function is
// visible here, so it is inlined and the loop vectorised.
template <real (*scheme)(real, real)>
void batch(convection_batch& b) {
  for (std::size_t j = 0; j < convection_batch::size; ++j) b.a[j] = scheme(b.d[j], b.f[j]);
}

}  // namespace

real scheme_none(real d, real f) { return none(d, f); }
real scheme_upwind(real d, real f) { return upwind(d, f); }
real scheme_hybrid(real d, real f) { return hybrid(d, f); }
real scheme_power_law(real d, real f) { return power_law(d, f); }
real scheme_exponential(real d, real f) { return exponential(d, f); }

convection_batch_fn convection_batch_of(convection_fn fn) {
  if (fn == scheme_hybrid) return batch<hybrid>;
  if (fn == scheme_power_law) return batch<power_law>;
  if (fn == scheme_exponential) return batch<exponential>;
  return nullptr;
}

}  // namespace xur
