#pragma once
// Horizontal eddy viscosity: vis per cell by the turbulence model, with the
// treatment of walls and dry edges, and visk on the faces for the
// diffusion terms of the momentum equations.

namespace xur {

struct model_run;

// Overwrites vis (cells 1 to ncellsD) and visk; needs the current friction
// (cfrict, ustar), the velocity gradients and, for the mixing-length model,
// the wall distance.
void eddy_visc(model_run& run);

}  // namespace xur
