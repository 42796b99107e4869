#pragma once
// Three closed-form fits that the sediment formulas carry as a library;
// nothing in the model calls them.

#include "frame/real.h"

namespace xur {

// 0.13 + 0.21 / (x + 0.002)^0.21.
real shifted_power_fit(real x);

// With f = sin a / sin b: p + (1 + 0.22 (p/q)^0.15 exp(2 f)) q f for a > 0,
// p + f q otherwise (angles in radians).
real angle_ratio_correction(real a, real b, real p, real q);

// 10 sqrt(q/p) (1 - 0.7 sqrt(q/s)) for s > r, 0 otherwise.
real root_ratio_fit(real p, real q, real r, real s);

}  // namespace xur
