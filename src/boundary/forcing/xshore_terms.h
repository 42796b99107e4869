#pragma once
// The cross-shore boundaries' levels and velocities, worked out in every
// outer iteration from the balance of forces along each string.
//
// A string runs along x when the outward face of its middle entry
// (ncells / 2) points north or south, along y when it points east or west.
// The velocity through the faces, w (v along x, u along y; the other
// component is 0), balances the along-string forcing F (F_y along x, F_x
// along y) against bed friction V and lateral mixing with the neighbouring
// entries j:
//   a_j = (vis(c) + vis(j)) (h(c) + h(j)) / 2 / L(c) / (L(c) + L(j)) iwet(j)
//   w(k) <- ((F + sum a_j w(j)) / (sum a_j + 1e-15 + V) + w(k)) / 2 iwet(c)
// with L the cell size along the string, swept in place from the first
// entry to the last, 30 - iteration^2 times (at least 5). Without waves V
// is the quadratic law's cfrict |U|, |U| the speed with the component across
// the face taken from the ghost cell, and each entry's balance is solved for
// w with it, so that a uniform flow under a forcing F carries
// sqrt(F / cfrict); with waves V is the wave-current bed-stress factor of
// the point, with the same components.
//
// The level starts from the first cell's and integrates the set-up
// d level / ds = G / (g h) along the string by the trapezoidal rule
// (setup_step_x, setup_step_y), G the forcing along it.

namespace xur {

struct model_run;

// Fills u_now and v_now of every cross-shore string.
void bnd_xshore_vel(model_run& run);
// Fills wse_now of every cross-shore string.
void bnd_xshore_wse(model_run& run);

}  // namespace xur
