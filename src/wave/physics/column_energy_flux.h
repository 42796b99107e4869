#pragma once
// Energy flux of the waves through one column of the pass grid, summed over
// frequencies f and direction bins d, per unit water density:
//
//   Fx = g sum E cg cos theta,   Fy = g sum E cg sin theta,
//
// E = col_spectrum(j, f, d) (m^2) and the group speed cg = n 2 pi f / k from
// k = col_wavenumber(j, f, d) and the cell's depth (terms with k <= 1e-10
// left out). g is 9.806 m/s^2.
//
// Rows 2..nj-1 are summed (rows 1 and nj are left alone); a row at most
// 0.001 m deep has no flux. The second view of a time step (view_pass 2)
// adds its fluxes to the first view's.

namespace xur {

struct model_run;

void column_flux_sums(model_run& run, int i);

}  // namespace xur
