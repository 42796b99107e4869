#pragma once
// What the flow model calls of the boundary forcing in its own steps.
// Until the forcing lands there is none: no boundary sets a face flux.

namespace xur {

struct model_run;

// Sets the face fluxes (and face velocities) of the flux and cross-shore
// boundaries and of the structure faces from their forcing.
void bnd_face_flux(model_run& run);

}  // namespace xur
