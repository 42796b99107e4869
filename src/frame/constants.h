#pragma once
// Physical constants that several layers use (the flow model, the Riemann
// fluxes, the friction laws, the cell dump), defined once.

#include "frame/real.h"

namespace xur {

// Acceleration due to gravity, m/s^2. The flow model's p is grav times the
// water level.
constexpr real grav = 9.81f;
// 1/grav in single precision: the water level per unit of p.
constexpr real gravinv = 0.101936795f;

}  // namespace xur
