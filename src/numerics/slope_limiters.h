#pragma once
// Slope limiters of MUSCL reconstruction: from the one-sided slopes a and b
// on either side of a cell, the slope that the cell's linear profile takes
// (van Leer 1979, J. Comput. Phys. 32, 101-136; LeVeque, Finite Volume
// Methods for Hyperbolic Problems, 2002, chapter 6). With eps = 1e-15:
//
//   minmod      0 if a b < eps, else sign(a) min(|a|, |b|)
//   mean        (a + b) / 2 (unlimited central slope)
//   harmonic    0 if a b < eps, else 2 a b / (a + b)                 van Leer (1974)
//   van Albada  (a (b^2 + eps) + b (a^2 + eps)) / (a^2 + 2 eps + b^2)  van Albada et al. (1982)
//   MC          0 if a b < eps, else sign(a) min(2|a|, 2|b|, (|a| + |b|) / 2)
//                                                                    van Leer (1977)
//
// Nothing in the flow model selects these yet; the gradient limiters of the
// SLOPE_LIMITER card are in gradient_limiters.h.

#include "frame/real.h"

namespace xur {

real slope_limiter_minmod(real a, real b);
real slope_limiter_mean(real a, real b);
real slope_limiter_harmonic(real a, real b);
real slope_limiter_van_albada(real a, real b);
real slope_limiter_mc(real a, real b);

}  // namespace xur
