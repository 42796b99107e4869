#pragma once
// The face volume fluxes at the start of a run, from the velocities, so
// that the first step starts from fluxes consistent with its initial state.

namespace xur {

struct model_run;

// flux(k, i) = ds hk iwet(i) iwet(j) ((1 - w) u_i + w u_j) . n over the
// faces listed under the active cells, w the neighbour's interpolation
// weight; the neighbour's side takes the opposite value. The boundary
// forcing then sets its own faces.
void flux_init(model_run& run);

}  // namespace xur
