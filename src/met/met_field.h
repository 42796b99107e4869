#pragma once
// The gridded wind and pressure forcing: its set-up and the interpolation in
// time of its two records. The per-step update is met_field_update
// (met_forcing.h).

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// Once per flow run, when the gridded wind or pressure is on: defines the
// wind grid (first Oceanweather date line, grid-parameter cards or a
// coordinate file), brings its nodes into the flow grid's projection, writes
// the wind grid file if asked, reads the wind-to-flow coefficients from
// their file when it was written for these grids or searches and saves
// them, allocates the records, opens the files and makes the first update.
void met_field_init(model_run& run);

// out(k) for k = 1 .. n: a(k) x factor up to t1, b(k) x factor after t2,
// linear in time between them (weight clamped to [0, 1]).
void time_interp_fields(real t, real t1, real t2, real factor, int n, array1<real>& out, const array1<real>& a,
                        const array1<real>& b);
void time_interp_fields(real t, real t1, real t2, real factor, int n, array1<real>& out1, const array1<real>& a1,
                        const array1<real>& b1, array1<real>& out2, const array1<real>& a2, const array1<real>& b2);

}  // namespace xur
