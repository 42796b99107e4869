#pragma once
// Thickness of the mixing layer db(i, 1), the top bed layer that exchanges
// with the water column, set on every cell once per sediment step before
// the outer iterations (several size classes only). t_min, t_max are the
// layer thickness limits, t_c the constant thickness, g' = (rho_s / rho_w
// - 1) 9.81:
//   constant switch on:  db1 = min(max(t_c, 2 d50), t_max)
//   no wave fields (run mode below 3):
//                        db1 = min(max(71.4286 d50, 2 d50, t_min), t_max)
//   with waves:          db1 = min(max(0.5 max(r, 142.857 d50), 2 d50, t_min), t_max)
// with the ripple height r from the wave mobility psi = Worb^2 / (g' d50)
// and the orbital excursion A = Worb T / (2 pi) (van Rijn 1993):
//   r = 0.22 A for psi <= 10,  2.8e-13 (250 - psi)^5 A for 10 < psi < 250,  0 beyond.
// 71.4286 = 500/7 and 142.857 = 1000/7 in single precision.

#include "frame/real.h"

namespace xur {

struct model_run;

void sed_mixlayer_thick(model_run& run);

// van Rijn's ripple height (m) under waves of mobility psi and orbital
// excursion A (m).
real wave_ripple_height(real psi, real A);

}  // namespace xur
