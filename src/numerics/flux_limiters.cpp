/*
 * Evaluates eleven limiter functions of the gradient ratio r, each a closed scalar formula without
 * shared state.
 */
#include "numerics/flux_limiters.h"

#include <algorithm>
#include <cmath>

namespace xur {

real flux_limiter_superbee(real r) { return std::max({0.0f, std::min(1.0f, 2.0f * r), std::min(2.0f, r)}); }

real flux_limiter_minmod(real r) { return std::max(0.0f, std::min(1.0f, r)); }

real flux_limiter_clip2(real r) { return std::max(0.0f, std::min(2.0f, r)); }

// For r <= 0 the numerator cancels to zero, so no branch is needed; r = 3 gives 6 / 4 = 1.5.
real flux_limiter_van_leer(real r) { return (r + std::fabs(r)) / (std::fabs(r) + 1.0f); }

real flux_limiter_charm(real r) {
  // Returning early also keeps r = -1 away from the zero denominator below.
  if (r <= 0.0f) return 0.0f;
  return r * (3.0f * r + 1.0f) / ((r + 1.0f) * (r + 1.0f));
}

real flux_limiter_hcus(real r) { return 1.5f * (r + std::fabs(r)) / (r + 2.0f); }

real flux_limiter_hquick(real r) { return 2.0f * (r + std::fabs(r)) / (r + 3.0f); }

real flux_limiter_ospre(real r) { return 1.5f * (r + r * r) / (r * r + r + 1.0f); }

real flux_limiter_koren(real r) { return std::max(0.0f, std::min({2.0f * r, 0.3333333f * r + 0.6666667f, 2.0f})); }

real flux_limiter_van_albada(real r) { return (r + r * r) / (r * r + 1.0f); }

real flux_limiter_smart(real r) { return std::max(0.0f, std::min({2.0f * r, 0.75f * r + 0.25f, 4.0f})); }

}  // namespace xur
