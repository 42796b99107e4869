#pragma once
// The linear system of one step of the column march: for one column i, one
// run of rows q..r and one frequency f, one equation per row j and
// direction bin b for the wave action N = E / sigma of the column, N0 being
// the previous column's,
//
//   a N(j,b) + e2 N(j-1,b) + e3 N(j+1,b) + e4 N(j,b-1) + e5 N(j,b+1) = (Fx- + Dx) N0(j,b)
//   a  = Fx+ + [Fy+]+ + [-Fy-]+ + [ct+]+ + [-ct-]+ + Dx + Dy + 2 Kt + Dd + Df + Tm - Gr
//   e2 = -[Fy-]+ + Ky (CCg/2 - CCg-),   e3 = -[-Fy+]+ + Ky (CCg/2 - CCg+),
//   e4 = -[ct-]+ - Kt,                  e5 = -[-ct+]+ - Kt,
//
// ([x]+ = max(x, 0)): every transport term is first-order upwind. Fx and
// Fy are the group velocity plus current through the cell's faces over the
// march step and the row height, ct the turning rate at the bin faces,
//
//   c_theta = (sin t cos t du/dx + sin^2 t dv/dx) - (sin t cos t dv/dy
//             + cos^2 t du/dy) + (1/k)(d sigma/dh)(sin t dh/dx - cos t dh/dy),
//   d sigma / dh = g k^2 / (2 sigma cosh^2 kh)
//
// (depth refraction after Holthuijsen 2007, Waves in Oceanic and Coastal
// Waters, section 9.4, with current refraction), over the bin width. Dx,
// Dy and Kt are diffusion along the march, across the rows and across the
// bins, scaled by 1e-4 times the diffraction coefficient (Dx only in rows
// other than the run's first and last). The sources: wind
// growth Gr and a wind-sea floor under N0, whitecapping or depth-limited
// breaking Dd (the larger), bottom friction Df, mud Tm and, with nonln 1,
// nonlinear transfer across bins and frequencies.
//
// The system goes into sys_coef, sys_link and sys_rhs of the column state
// (entries: 1 the variable, 2 and 3 the same bin in rows j - 1 and j + 1,
// 4 and 5 bins b - 1 and b + 1; a link outside the run is 0). A side end
// row (cell_side) folds its missing neighbour into the diagonal, so a
// uniform sea stays uniform there; a mirrored or lee side end row
// (cell_side_mirrored, cell_side_lee) drops it. At a reflecting end row
// (cell_wall_below or cell_lee_wall_below below the run, cell_wall_above
// or cell_lee_wall_above above it) the coupling towards the
// wall, times Kr^2, links the mirrored bin of the same row, the bin at the
// angle 2 theta_r - theta_b.
//
// On the way it writes brk_flag and brk_diss of the run's cells (the
// breaking formula of iwvbk), raises row_action in place to the wind-sea
// floor and, with wind fields, leaves the last cell's wind in the record's
// wind. It allocates nothing. The dispersion relation at the bin faces is
// prepared once per row: without a current every face of the row has the
// same wavenumber and speeds, so they and the hyperbolic functions of kh
// are evaluated once per row and frequency; with one, each face is solved
// once and serves the two bins it separates. Diffusion adds
//   Dx = 0.5 kappa' / omega (0.5 (0.5 (Sx+ + Sx- Cgx-) + Cgx+) / dy^2 + CCg / dxm^2)
// as the model has always had it: the bracket adds a speed to a speed
// squared; scaled by 1e-4 kappa it is tiny.

#include "frame/real.h"

namespace xur {

struct model_run;

// The run of rows being assembled: column i, rows q..r, at one frequency.
struct march_run {
  int i = 0;              // the column
  int q = 0, r = 0;       // the run's first and last rows
  real f = 0.0f;          // Hz, the frequency
  real df = 0.0f;         // Hz, its bin width
  int fi = 0;             // its index
  int source_column = 0;  // columns 1..source_column never diffract with akap above 1
};

// Assembles the run's system; returns n, the count of its variables.
int cell_source_terms(model_run& run, const march_run& at);

}  // namespace xur
