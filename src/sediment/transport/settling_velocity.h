#pragma once
// Fall velocity of a single grain in still water.
//
// Symbols: nu kinematic viscosity (m^2/s), d grain diameter (m), D* the
// dimensionless grain size d ((s - 1) g / nu^2)^(1/3), c volume
// concentration, Sp Corey shape factor, subgrav (s - 1) g (m/s^2).

#include "frame/real.h"

namespace xur {

// Soulsby (1997), Dynamics of Marine Sands, eq. 102, with the hindering of
// a suspension of volume concentration c:
//   ws = (nu / d) (sqrt(10.36^2 + 1.049 (1 - c)^4.7 D*^3) - 10.36)
// (107.3296 = 10.36^2). Tends to Stokes' law for fine grains and to the
// square-root law of coarse ones.
real settling_velocity_hindered(real nu, real d, real dstar, real c);

// Wu and Wang (2006), J. Hydraulic Eng. 132(8), for grains of Corey shape
// factor Sp:
//   M = 53.5 exp(-0.65 Sp), N = 5.65 exp(-2.5 Sp), n = 0.7 + 0.9 Sp
//   ws = (M nu / (N d)) (sqrt(1/4 + (4 N D*^3 / (3 M^2))^(1/n)) - 1/2)^n
// with 4/3 taken as 1.333333.
real settling_velocity_shape(real nu, real Sp, real d, real dstar);

// Three ranges of grain size (van Rijn 1984): Stokes' law
// subgrav d^2 / (18 nu) for 0.065 < d <= 0.1 mm, Zanke (1977)
// (10 nu / d)(sqrt(1 + 0.01 subgrav d^3 / nu^2) - 1) up to 1 mm, and
// 1.1 sqrt(subgrav d) otherwise (below 0.065 mm as well). A library
// routine: the model itself settles grains by the two formulas above.
real settling_velocity_ranges(real subgrav, real nu, real d);

}  // namespace xur
