#pragma once
// Face coefficients of the convection-diffusion equations: each scheme
// turns a face's diffusion conductance D and outward volume flux F into the
// coefficient of the neighbour in the cell equation,
//
//   acoef = D A(c) + max(-F, 0),   c = |F| / max(D, |F|),
//
// c being the cell Peclet number |F|/D capped at 1. The factor A by scheme:
//
//   none         acoef = 0 (the face couples nothing)
//   upwind       A = 1
//   hybrid       A = max(0, 1 - |F| / (2 D))
//   power law    A = 1 - c^5
//   exponential  A = c / (e^c - 1)
//
// The forms are the classical ones of Patankar, Numerical Heat Transfer and
// Fluid Flow (1980), Table 5.2, written with the Peclet number capped at 1:
// the power law and the exponential follow the book below |P| = 1 and give
// a diffusion share that stops falling beyond it. In the code d is D, f is
// F and the result is acoef.

#include "frame/real.h"

namespace xur {

real scheme_none(real d, real f);
real scheme_upwind(real d, real f);
real scheme_hybrid(real d, real f);
real scheme_power_law(real d, real f);
real scheme_exponential(real d, real f);

using convection_fn = real (*)(real d, real f);

}  // namespace xur
