#pragma once
// Velocity of the grains moving as bed load, from the excess of the bed
// stress tau over the critical stress tau_cr of a grain of diameter d:
//   ub = 1.64 sqrt(subgrav d max(tau / tau_cr - 1, 1e-15))
// At or below the threshold it is tiny but never 0, so that it can divide.

#include "frame/real.h"

namespace xur {

real bedload_velocity(real subgrav, real tau, real tau_cr, real d);

}  // namespace xur
