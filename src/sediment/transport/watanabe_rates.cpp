/*
 * Reduces a current and a wave train to one bed stress, and a bed stress above its scaled
 * threshold to a transport rate.
 */
#include "sediment/transport/watanabe_rates.h"
#include "frame/constants.h"

#include <algorithm>
#include <cmath>

namespace xur {

real combined_wave_current_stress(real rho_w, real d, real tau_c, real phi, real Uw, real T) {
  const real A = Uw * T / two_pi;
  // Without the floor, Uw = 0 would give an infinite fw times 0, a NaN stress.
  const real r = std::max(A / (2.5f * d), 1.0f);
  const real fw = std::exp(5.5f * std::pow(r, -0.2f) - 6.3f);
  const real tau_w = 0.5f * rho_w * fw * Uw * Uw;
  const real along = tau_c + tau_w * std::cos(phi);
  const real across = tau_w * std::sin(phi);
  return std::sqrt(along * along + across * across);
}

real erosion_rate(real watanabe_coef, real U, real tau, real tau_cr, real xi) {
  return std::max(0.0f, tau - tau_cr * xi) * watanabe_coef * U;
}

}  // namespace xur
