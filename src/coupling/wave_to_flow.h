#pragma once
// The wave-to-flow transfer: after each wave model run of a coupled run the
// results of the spectrum just propagated become the next wave record on
// the flow grid (Whgt2 ... wavebrk2 of wave_on_flow.h).
//
// The wave model leaves its results on the grid as it turned it for the
// spectrum (wave_model::orientation, the corner taken as origin). The
// transfer copies them into the exchange arrays on the wave grid's own
// points and axes, forms the breaking indicator and the dissipation,
// optionally corrects the forces for the wave-driven mass transport,
// smooths, confines the forces to breaking, optionally solves the roller,
// interpolates the eight fields to the flow cells, bounds them and turns
// the vectors into the flow grid's frame.
//
// Exchange point (I, J), ni = wave_ni, nj = wave_nj, reads the result at
//   corner 0: (I, J)            corner 1: (J, ni + 1 - I)
//   corner 2: (ni + 1 - I, nj + 1 - J)   corner 3: (nj + 1 - J, I)
// and its direction and force, given along the turned grid's axes, are
// turned into the wave grid's own axes right there (by -90, -180 or +90
// degrees for corners 1 to 3), so that the mass-transport correction and
// the roller, which difference along the wave grid's rows and columns, see
// one frame; the last turn into the flow grid is then grid_angle minus the
// wave grid's azimuth for every corner.

#include "frame/array.h"

namespace xur {

struct model_run;

// Scratch kept between transfers so that later calls do not allocate it.
struct wave_to_flow_work {
  array2<int> mask_all;  // (wave_ni, wave_nj): 1 at every point, every point feeds the flow cells
};

void interp_wave_to_flow(model_run& run);

}  // namespace xur
