#pragma once
// Assembly of the depth-integrated U and V momentum equations of every
// active cell, once per outer iteration: Coriolis force and water-surface
// slope, the linearised quadratic bed friction, convection and diffusion
// with the neighbours through the face coefficient function of the
// advection scheme, and the friction of the wave mass flux. Both equations
// share acoef and sp; su and sv are their explicit sources.

#include "numerics/convection_schemes.h"

namespace xur {

struct model_run;

// Writes acoef, su, sv, sp and the friction module's fric_work (the
// implicit bed-friction coefficient) from the per-step terms and the
// current state; fn turns a face's diffusion conductance and outward flux
// into the neighbour coefficient.
void mom_eq_coef(model_run& run, convection_fn fn);

}  // namespace xur
