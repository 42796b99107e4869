#pragma once
// The nested boundaries' share of the forcing update: the parent records
// read when due, and the parent's level and velocities interpolated in
// time and space onto the nested strings.

namespace xur {

struct model_run;

// Reads the next water-level (velocity) record of parent simulation n
// when it is due.
void read_parent_wse(model_run& run, int n);
void read_parent_vel(model_run& run, int n);

// Leaves the parent's level at the cells of nested boundary n of type
// `type` (7 or 8) in its wse_now, unblended.
void nest_bnd_wse_update(model_run& run, int type, int n);
// Leaves the parent's velocities at the cells of the type-8 boundary n in
// its u_now and v_now, unblended.
void nest_bnd_vel_update(model_run& run, int n);

}  // namespace xur
