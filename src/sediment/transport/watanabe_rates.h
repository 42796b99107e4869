#pragma once
// The combined wave-current bed stress and the excess-stress rate behind
// the WATANABE capacity.

#include "frame/real.h"

namespace xur {

// Maximum bed stress of a current stress tau_c and waves of orbital
// velocity Uw and period T at an angle phi (rad) to the current, over a
// bed of grain diameter d, in water of density rho_w (kg/m^3):
//   A     = Uw T / (2 pi)                orbital excursion (2 pi = 6.2831855)
//   r     = max(A / (2.5 d), 1)          relative to the grain roughness 2.5 d
//   fw    = exp(5.5 r^-0.2 - 6.3)        wave friction factor (Nielsen 1992)
//   tau_w = 0.5 rho_w fw Uw^2
//   tau   = sqrt((tau_c + tau_w cos phi)^2 + (tau_w sin phi)^2)
// Below the floor of r (A < 2.5 d) fw is exp(-0.8); with Uw = 0 the result
// is |tau_c|.
real combined_wave_current_stress(real rho_w, real d, real tau_c, real phi, real Uw, real T);

// Watanabe's excess-stress transport rate:
//   q = max(0, tau - xi tau_cr) watanabe_coef U
// with watanabe_coef = A / (rho_w g) of A_COEFFICIENT_WATANABE (m^2 s^2/kg).
real erosion_rate(real watanabe_coef, real U, real tau, real tau_cr, real xi);

}  // namespace xur
