#pragma once
// Smoothing of wave fields before the flow model uses them, on either grid.
//
// Wave grid (fields (wave_ni, wave_nj), i fastest): each pass replaces every
// point by the five-point average that keeps twice its own weight,
//   t(i, j) = (2 f(i, j) + f(E) + f(W) + f(N) + f(S)) / 6,
// all from the values before the pass; at the grid's edge a missing
// neighbour is the point itself, so a corner keeps 4/6 of its value. The
// Fourier symbol of one pass is (2 + 2 cos(kx dx) + 2 cos(ky dy)) / 6: a
// constant stays, a checkerboard changes sign and shrinks to a third.
//
// Flow grid (fields over the cells 1..ncellsD): each pass replaces the
// value of every active cell that is wet (iwet not 0) by the plain mean of
// its own value and those of its active neighbours whose iwet is 1; dry
// and ghost cells keep theirs.
//
// Fewer than one pass changes nothing. A wave-grid call takes one work
// array for its passes (once per exchange); the flow-grid smoothers, which
// the gridded wind and pressure call in every step, reuse the run's
// scratch (run.smoothing).

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

void smooth_wave_grid(array2<real>& f, int passes);
void smooth_wave_pair(array2<real>& f1, array2<real>& f2, int passes);

void smooth_wet(model_run& run, array1<real>& f, int passes);
void smooth_flow_pair(model_run& run, array1<real>& f1, array1<real>& f2, int passes);

}  // namespace xur
