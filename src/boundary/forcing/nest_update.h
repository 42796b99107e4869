#pragma once
// The nested boundaries' share of the forcing update: the parent records
// read when due, and the parent's level and velocities interpolated in
// space and time onto the nested strings.
//
// Each boundary keeps its own window of order + 1 parent records
// interpolated onto its cells: per cell, over the stencil points p_j with
// weights w_j whose parent value is valid (above -90),
//   value = sum w_j f(p_j) / sum w_j        (no value when sum w_j < 1e-4).
// The window takes the parent's records when first filled and then the
// next parent record whenever the time passes its record max(order, 2).
// In time the window is interpolated by Lagrange weights of order at most
// 2; a water level renormalises them over the records with a value.
// Wet cells left without a level are filled along the string from their
// nearest cells with one. Every record entering a window can be echoed as
// a row of a TSD file.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
struct diag_state;

// Reads the next water-level (velocity) record of parent simulation n
// when it is due.
void read_parent_wse(model_run& run, int n);
void read_parent_vel(model_run& run, int n);

// Leaves the parent's level at the cells of nested boundary n of type
// `type` (bnd_nest_wse or bnd_nest_wse_vel) in its wse_now, unblended.
void nest_bnd_wse_update(model_run& run, int type, int n);
// Leaves the parent's velocities at the cells of the type-8 boundary n in
// its u_now and v_now, unblended.
void nest_bnd_vel_update(model_run& run, int n);

// One parent record (npar values) onto the ncells boundary cells through
// the stencils index (rows 1 count, 2.. points) and weights; a cell
// without a valid point gets `fill`.
void interp_parent_points(int npar, int ncells, const array2<int>& index, const array2<real>& weights, real fill,
                          const real* record, real* out);

// Fills the flagged cells (gap(i) = 1) of a string from the nearest
// unflagged cells on either side: linearly between both, else the one
// there is. A gap with no unflagged cell on either side stops the run.
void fill_string_gaps(diag_state& d, int ncells, const array1<int>& gap, array1<real>& values);

}  // namespace xur
