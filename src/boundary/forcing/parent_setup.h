#pragma once
// The set-up of the parent simulations that nested boundaries take their
// forcing from, and of the nested boundaries' interpolation from them.

namespace xur {

struct model_run;

void parent_sim_setup(model_run& run, int n);         // parent grid, projection, time frame
void nest_wse_bnd_setup(model_run& run, int n);       // cell centres and interpolation stencils
void nest_wse_vel_bnd_setup(model_run& run, int n);
void parent_grids_release(model_run& run);            // what only the set-up needed

}  // namespace xur
