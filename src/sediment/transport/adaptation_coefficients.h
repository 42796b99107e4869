#pragma once
// Adaptation coefficients of the suspended load: how fast the suspended
// concentration relaxes to its capacity, as the ratio alpha of the
// near-bed to the depth-averaged concentration or as an adaptation time.
// Logarithms are natural.
//
// Symbols: h depth (m), U depth-averaged current (m/s), ws fall velocity
// (m/s), u* bed shear velocity (m/s), d90 grain diameter (m), z0 bed
// roughness height (m).

#include "frame/real.h"

namespace xur {

// After Armanini and Di Silvio (1988), the ARMANINI_DISILVIO option:
//   E     = exp(1 + 18 x 0.4 ln(4 h / d90) / sqrt(9.81))   (h / z0; sqrt(9.81) = 3.132092)
//   r     = 33 / E                                        (33 z0 / h)
//   alpha = 1 / (r + (1 - r) exp(-1.5 r^-0.1667 ws / u*))
// held to [0.1, 30]. The logarithm is natural as the model has it; the
// published base-10 form gives a far smaller h / z0, and with the natural
// one alpha reaches the clip at 30 in practice.
real adapt_coef_armanini(real h, real d90, real ws, real ustar);
// The same from r = 33 z0 / h, for a known roughness height. A library
// routine: nothing in the model calls it.
real adapt_coef_armanini_z0(real h, real z0, real ws, real ustar);

// The LIN option: 0.55 ln(ws / (0.4 u*)) + 3.25, held to [0.1, 30].
real log_coefficient(real ws, real ustar);

// Adaptation time of Gallappatti (1983), the GALLAPPATTI option, with
// u = u*/U and w = ws/u*:
//   E = (1.547 - 20.12 u) w^3 + (326.832 u^2.2047 - 0.2) w^2
//       + (0.1385 ln u - 6.4061) w + 0.5467 u + 2.1963
//   T = max(h exp(E) / u*, 0.2 s)
real polynomial_exp_coefficient(real h, real U, real ws, real ustar);

}  // namespace xur
