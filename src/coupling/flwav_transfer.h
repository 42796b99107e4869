#pragma once
// The flow-to-wave transfer: before each wave model run the flow model
// hands the wave model its bed, water level and currents on the wave grid,
// through the flow-to-wave coefficients (interp_apply.h), every
// interpolation with the flow model's wet flags as mask and the fill value
// -999.0.
//
//   wet fraction B  wet_steer (code 0); 1 at points outside the flow grid
//   bed, method 1   depth_wg = -zb (code 2, blending from the set-up depth)
//           method 2   depth_wg = depth0_wg - (zb - zb_start) (code 1)
//           else       depth_wg kept
//   level, method 0   eta_wg = 0
//          method 1   eta_wg = p / 9.81 (code 3)
//          method 2   eta_wg = tide_wave_time
//          else       eta_wg = p / 9.81 + tide_wave_time - tide_flow_time
//   current, method 1 (u - us, v - vs) (code 1), turned from the flow
//                     grid's axes into the wave grid's by grid_angle minus
//                     the wave grid's azimuth
//            method 0 zero; else kept
// A point is dry when depth_wg + eta_wg < drying_depth or B < 0.001: it
// gets level 0, current 0 and total depth htot_wg = 1e-5; elsewhere
// htot_wg = depth_wg + eta_wg. The wave model's input takes the level and
// current of every point, and the bed only where B > 0.95 (with a bed
// method), so partly wet points never move its bed.
//
// Two guards against the fill value: eta_wg starts each transfer at 0, so
// points that no flow cell reaches hold 0 (plus the tide difference under
// method 3) rather than a level scaled again at every transfer; and a point
// that receives the fill value in its bed, level or current (outside the
// grid, its nearest flow cell dry) is dry and keeps the set-up depth.
//
// The method lines go to the console and the diagnostic file, the lines
// around them to the console only. One work array on each grid per call.

namespace xur {

struct model_run;

void flwav_interp(model_run& run);

}  // namespace xur
