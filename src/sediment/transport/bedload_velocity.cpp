/*
 * Evaluates the bed-load grain velocity in one expression; tau_cr divides, so it must be nonzero.
 */
#include "sediment/transport/bedload_velocity.h"

#include <algorithm>
#include <cmath>

namespace xur {

real bedload_velocity(real subgrav, real tau, real tau_cr, real d) {
  return 1.64f * std::sqrt(subgrav * d * std::max(tau / tau_cr - 1.0f, 1e-15f));
}

}  // namespace xur
