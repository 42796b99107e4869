#pragma once
// The depth-limited wave height of Ruessink, Walstra and Southgate (2003),
// Coastal Engineering 48:139: Miche's (1944) limit with the breaker index
// fitted to the local kh,
//
//   gamma = 0.29 + 0.76 k h,   Hmax = (0.88 / k) tanh(gamma k h / 0.88),
//
// h the depth (m), k the wavenumber (rad/m, floored at 1e-6). In deep water
// Hmax tends to 0.88 / k, Miche's limiting steepness H / L = 0.14.
// The breaking formulas, the per-column work of the march and the flow
// side use it.

#include "frame/real.h"

namespace xur {

real wave_height_limit(real h, real k);

}  // namespace xur
