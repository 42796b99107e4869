#pragma once
// Fields of the wave grid carried onto the flow grid by the wave-to-flow
// coefficients (wavfl_ij, wavfl_weights), every wave point admitted, with
// the fill value -999.0 and extrapolation code 1: a cell that only
// extrapolation reaches takes w times its nearest point's value. Vectors
// keep the wave grid's axes. Used for the roller's fields that output
// writes.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// out(i), i = 1..ncellsD: -999.0 where no wave point contributes (and
// everywhere before the coefficients exist).
void wavfl_interp_scal(model_run& run, const array2<real>& wave_field, array1<real>& out);
void wavfl_interp_vec(model_run& run, const array2<real>& wave_x, const array2<real>& wave_y, array1<real>& out_x,
                      array1<real>& out_y);

// The roller's stress and dissipation of the wave grid (run.coupling.roller_fields)
// on the flow grid, into run.coupling.waves.roller_stressx, roller_stressy and
// roller_diss, each while its output is on (sized ncellsD on first use).
// Called before every output, so that output writes them as they stand.
void roller_fields_on_flow(model_run& run);

}  // namespace xur
