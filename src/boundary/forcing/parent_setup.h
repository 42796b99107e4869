#pragma once
// The set-up of the parent simulations that nested boundaries take their
// forcing from, and of the nested boundaries' interpolation from them.
//
// A parent is a run of this model (its card file has the extension
// "xrcards": card file, Cartesian or telescoping grid, solution files of
// its own) or an ADCIRC run (fort.14 mesh, fort.63 and fort.64 or model
// data files). Its records are placed on this run's clock at
//   t = stored time x time_scale + time_offset   (hours)
// with time_scale 1 for a run of this model and 1/3600 for ADCIRC.
//
// Stencils: a parent of this model keeps its cell centres in its own grid
// frame, and the boundary points are taken into its projection and then
// into that frame; the nodes of an ADCIRC parent are converted into this
// run's projection.

namespace xur {

struct model_run;

void parent_sim_setup(model_run& run, int n);         // parent grid, projection, time frame
void nest_wse_bnd_setup(model_run& run, int n);       // cell centres and interpolation stencils
void nest_wse_vel_bnd_setup(model_run& run, int n);
void parent_grids_release(model_run& run);            // what only the set-up needed

}  // namespace xur
