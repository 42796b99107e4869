#pragma once
// Total-load rates of the SOULSBY capacity: the Soulsby-van Rijn formula,
// Soulsby (1997), Dynamics of Marine Sands, section 9.3:
//   Ue  = sqrt(U^2 + (0.018 / Cd) Uw^2)     (U alone without waves)
//   Ucr = sqrt(xi) critical_velocity_current(d50, d90, h)
//   M   = (Ue - Ucr) / sqrt(subgrav d50)
//   qb  = 0.005 U h (d50 / h)^1.2 M^2.4
//   qs  = 0.012 U d50 M^2.4 D*^-0.6
// and both 0 when Ucr >= Ue. xi is the hiding coefficient of the class,
// Cd the drag coefficient of the current, Uw the orbital velocity.

#include "frame/real.h"
#include "sediment/transport/load_rates.h"

namespace xur {

// Current and waves.
load_rates soulsby_capacity_waves(real subgrav, real h, real U, real Cd, real Uw, real d50, real d90,
                                real dstar, real xi);
// Current only (Ue = U).
load_rates soulsby_capacity_current(real subgrav, real h, real U, real d50, real d90, real dstar, real xi);

}  // namespace xur
