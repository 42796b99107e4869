/*
 * Multiplies the two slope powers, so either base at 0 zeroes the product; t must be nonzero.
 */
#include "sediment/transport/bedslope_factor.h"

#include <algorithm>
#include <cmath>

namespace xur {

real power_product_factor(real s, real n, real t) {
  const real along = std::max(1.0f + s / t, 0.0f);
  const real across = std::max(1.0f - std::fabs(n) / t, 0.0f);
  return std::pow(along, 0.75f) * std::pow(across, 0.37f);
}

}  // namespace xur
