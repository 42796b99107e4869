#pragma once
// Critical Shields number for the threshold of motion of a grain of
// dimensionless size D* = d ((s - 1) g / nu^2)^(1/3).

#include "frame/real.h"

namespace xur {

// Soulsby and Whitehouse, in Soulsby (1997), Dynamics of Marine Sands,
// eq. 77:
//   theta_cr = 0.3 / (1 + 1.2 D*) + 0.055 (1 - exp(-0.02 D*))
// The SOULSBY option of the size classes.
real critical_shields_number(real dstar);

// A piecewise power fit of the Shields curve (the WU option), by the first
// range of D* that holds, lower bounds inclusive:
//   below 1.5   0.126  D*^-0.44
//   1.5 to 10   0.131  D*^-0.55
//   10 to 20    0.0685 D*^-0.27
//   20 to 40    0.0173 D*^0.19
//   40 to 150   0.0115 D*^0.30
//   from 150    0.052 (also for a D* that fits no range, a NaN)
// D* and its power are taken in double precision, the product with the
// coefficient in single precision. Neighbouring ranges meet within 1 %.
real dstar_coefficients(real dstar);

}  // namespace xur
