#pragma once
// The tail of the hydrodynamic step, after the outer iterations:
// precipitation and evaporation on the water level, the end-of-step update
// of the fields, and the water volume balance.

namespace xur {

struct model_run;

// dp = g ramp (precipitation - evaporation) dt / 3600 (rates in m/h) added
// to p of every cell, ghost cells included; wet cells also take the new
// level and depth. Runs while the precipitation switch is on.
void precip_update(model_run& run);

// Dry cells (and cells at the minimum depth) lose their velocities and get
// the dry level; the velocities of other cells are kept within the range
// of their face-normal velocities (grids without polygon cells), and the
// level and current speed follow; the transport steps' copy of the face
// eddy viscosity; the check of each flux boundary against its flow; the
// structures' side cells.
void hydro_step_finish(model_run& run);

// The step's and the cumulative volume budget: storage change, net efflux
// through the boundary strings and through all faces, precipitation and
// evaporation, and the percent mass errors, as six lines.
void water_balance(model_run& run);

}  // namespace xur
