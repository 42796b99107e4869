#pragma once
// The set-up of the exchange on the wave grid, once per coupled run, right
// after the first wave model run has read the wave grid and its depth:
//
// - the coefficient files are named after the flow path
//   ("Intpcoef_flwav.bin") and the wave path ("Intpcoef_wavfl.bin", the
//   flow path when the wave path is blank), whole, with no separator of
//   their own;
// - the wave fields on the flow grid are allocated (steer_alloc_flowgrid);
// - run.coupling.wave_grid (wave_grid_fields.h) takes the wave grid's counts,
//   origin and azimuth, its spacings and the point positions
//     x_wg(1) = dx_wg(1) / 2,  x_wg(i) = x_wg(i-1) + (dx_wg(i-1) + dx_wg(i)) / 2
//   (y_wg likewise), the exchange fields (depth_wg and htot_wg the wave
//   model's depth, the rest 0) and the flow-to-wave coefficients, zeroed,
//   sized (0:ncellmax, wave_ni, wave_nj);
// - the bed transfer method: a negative one becomes 1; without sediment
//   transport it becomes 0 whatever was asked, so such a run never moves
//   the wave model's bed; with sediment and a method above 0, depth0_wg
//   keeps the wave model's depth as the base of the bed transfer.

namespace xur {

struct model_run;

void steer_setup(model_run& run);

}  // namespace xur
