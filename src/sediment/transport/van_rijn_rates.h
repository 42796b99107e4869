#pragma once
// Bed-load and suspended-load rates of the VAN_RIJN and WATANABE
// capacities: the simplified formulas of van Rijn (2007), J. Hydraulic
// Eng. 133(6), with waves
//   beta = U / max(U + Uw, 1e-6)
//   Ucr  = sqrt(xi) (beta Ucr,c + (1 - beta) Ucr,w)
//   Ue   = U + 0.4 Uw
//   M    = (Ue - Ucr) / sqrt(subgrav d50)
//   qb   = 0.015 U h (d50 / h)^1.2 M^1.5
//   qs   = 0.012 U d50 M^2.4 D*^-0.6
// where Ucr,c and Ucr,w are critical_velocity_current and
// critical_velocity_waves; both loads are 0 when Ucr + 1e-6 >= Ue. Without
// waves Ucr = sqrt(xi) Ucr,c, Ue = U and both are 0 when Ucr >= U.

#include "frame/real.h"
#include "sediment/transport/load_rates.h"

namespace xur {

// Current and waves of orbital velocity Uw and period T.
load_rates van_rijn_capacity_waves(real subgrav, real h, real U, real Uw, real T, real d50, real d90, real dstar,
                                real xi);
// Current only.
load_rates van_rijn_capacity_current(real subgrav, real h, real U, real d50, real d90, real dstar, real xi);

}  // namespace xur
