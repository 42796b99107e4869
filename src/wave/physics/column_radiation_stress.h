#pragma once
// Radiation stresses of one column of the pass grid from the column's
// spectrum, after Longuet-Higgins and Stewart (1964), Deep-Sea Research
// 11:529, summed over frequencies f and direction bins d (direction theta
// from the pass grid's x axis), per unit water density:
//
//   Sxx = g sum E ((cos^2 theta + 1) n - 1/2)
//   Syy = g sum E ((sin^2 theta + 1) n - 1/2)
//   Sxy = g sum E n sin theta cos theta
//
// E = col_spectrum(j, f, d) (m^2), n = cg / c from k = col_wavenumber(j, f, d)
// (terms with k <= 1e-10 left out) and a depth smoothed over the row and its
// two neighbours. g is 9.806 m/s^2.
//
// Rows 2..nj-1 are summed; rows 1 and nj take the values of their inner
// neighbours. In the backward-reflection march (backward_pass) the column
// is that of the grid mirrored in x: its stresses add to the forward ones
// and its shear stress, whose sign the mirror turns, is subtracted.

namespace xur {

struct model_run;

void column_radiation_stress(model_run& run, int i);

}  // namespace xur
