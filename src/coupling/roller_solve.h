#pragma once
// The surface roller on the wave grid, solved once per wave run between the
// wave model's results and their transfer to the flow grid.
//
// roller_solve marches the roller energy eroll_wg to its steady state from
// the previous solution, using the exchange fields (htot_wg, whgt_wg, the
// wave direction, the current, wavediss_wg) and the spacings and fields
// that roller_grid_spacing made. On convergence it adds the roller
// dissipation droll_wg to wavediss_wg and the roller force (frollx_wg,
// frolly_wg) to wavestrx_wg, wavestry_wg, and appends the roller datasets
// to the wave data file. A solve still unconverged at the sweep cap, or
// whose error has stopped changing above the tolerance, warns and is used
// as it stands. A diverging solve (an error rising between
// checks every 50 sweeps, or one that is not finite) warns, zeroes the
// four roller fields and changes nothing else.

namespace xur {

struct model_run;

void roller_solve(model_run& run);

}  // namespace xur
