#pragma once
// The steps of a spectrum pass that follow the pass grid: the further
// points of a nesting record, the per-spectrum field files, the cell types
// of the pass grid, the regrouping of the frequencies, and the end of the
// pass (boundary spectra, propagation, outputs).

#include "frame/real.h"

namespace xur {

struct model_run;
struct wave_pass;

// The points 2 .. points of a nesting record: their spectra join the first
// into a mean spectrum, the rows of the seaward side get their factors and
// the pass its target height. False when the spectrum input ended.
bool read_boundary_points(model_run& run);

// Friction, mud, current and wind fields of the pass, on the pass grid.
void read_pass_fields(model_run& run);

// Cell types, blocked cells and reflection lists of the pass grid.
void set_pass_cells(model_run& run);

// The frequency bins of the incident spectrum regrouped for the
// propagation; the wind direction turns into radians here.
void regroup_frequencies(model_run& run);

// Boundary spectra, propagation and outputs of the pass. `propagate` is
// false when the pass joins at the outputs (a calm time step, a second view
// that has nothing to show).
void end_spectrum_pass(model_run& run, bool propagate);

// Between the two views of a time step: with the swell and sea split
// (iwet -1 and -3) the first view's fields turn through 180 degrees with
// the grid.
void between_views(model_run& run);

// The frequency bin nearest `target` among freq(1..nf): the first of equal
// distances, and bin 1 when every frequency is 1 Hz or more away.
int nearest_frequency(const wave_pass& pass, real target);

}  // namespace xur
