#pragma once
// The set-up that waves, wind and atmospheric pressure build along an open
// boundary whose level is prescribed. Along the string the level rises as
//   d eta / ds = F / (g h)
// with F the external forcing per unit mass times depth (m^2/s^2) along the
// string; the correction integrates it by the trapezoidal rule from the
// middle cell of the string (entry n / 2), which keeps its prescribed level.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// x and y components of the external forcing at active cell i: wave force,
// streaming and wave mass flux (runs with waves), wind stress, and the
// atmospheric pressure gradient.
real forcing_x_at_cell(const model_run& run, int i);
real forcing_y_at_cell(const model_run& run, int i);

// Rise of the set-up from cell b to cell a:
//   (x(a) - x(b)) (F(a) + F(b)) / (h(a) + h(b)) / 9.81   (and with y).
real setup_step_x(const model_run& run, int a, int b);
real setup_step_y(const model_run& run, int a, int b);

// wse_out(j) = wse_in(j) + set-up(j) for the n entries of one string. A
// string of fewer than two cells has nothing to integrate along and keeps
// its levels.
void wse_setup_correction(const model_run& run, int n, const array1<int>& cells, const array1<int>& faces,
                          const array1<real>& wse_in, array1<real>& wse_out);

}  // namespace xur
