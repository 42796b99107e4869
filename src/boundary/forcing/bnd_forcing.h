#pragma once
// What the flow model calls of the boundary forcing in its own steps.
// Until the forcing lands there is none: no boundary sets a face flux or
// a ghost-cell value.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// Sets the face fluxes (and face velocities) of the flux and cross-shore
// boundaries and of the structure faces from their forcing.
void bnd_face_flux(model_run& run);

// Copies the value of every cell of every boundary string into the ghost
// cell across its outward face.
void bnd_scalar_ghost(model_run& run, array1<real>& values);

}  // namespace xur
