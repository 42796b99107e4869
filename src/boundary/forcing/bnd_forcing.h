#pragma once
// What the flow model calls of the boundary forcing in its own steps.
// Until the forcing lands there is none: no boundary sets a face flux or
// a ghost-cell value, and the momentum equations only get their diagonals
// and the dry cells' rows.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// Evaluates the forcing of every boundary at the current time; the first
// call of each hydrodynamic step.
void bnd_update(model_run& run);

// Spreads the total flow of each flux boundary over its cells.
void flux_distribute(model_run& run);

// Adds the boundary, wall-friction and structure terms to the U and V
// equations, forms their diagonals spu and spv from sp, and pins the
// velocities of dry cells at zero.
void bnd_momentum(model_run& run);

// Adds the boundary and structure terms to the pressure-correction
// equation.
void bnd_pcorr(model_run& run);

// Sets the face fluxes (and face velocities) of the flux and cross-shore
// boundaries and of the structure faces from their forcing.
void bnd_face_flux(model_run& run);

// Copies the value of every cell of every boundary string into the ghost
// cell across its outward face.
void bnd_scalar_ghost(model_run& run, array1<real>& values);

}  // namespace xur
