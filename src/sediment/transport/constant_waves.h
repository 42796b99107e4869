#pragma once
// Constant waves of the sediment cards (run mode 5): one wave height,
// period and direction over the whole grid, given to the wave fields on
// the flow grid so that every module that reads waves in run modes 3 and
// above finds them. The wave length and the orbital velocities follow the
// depth by linear wave theory.

namespace xur {

struct model_run;

// Creates every wave field on the flow grid over the ncellsD cells:
// Whgt = Whgt2 = CONSTANT_WAVE_HEIGHT, Wper = CONSTANT_WAVE_PERIOD, Wang =
// CONSTANT_WAVE_DIRECTION in radians with its unit vector, no forces,
// dissipation or roller; then the depth-dependent fields as below.
void constant_waves_init(model_run& run);

// Wlen, Worb and Worbrep of every cell from its total depth (at least the
// minimum depth): the wavenumber of the period without a current, then the
// linear-theory orbital velocity and its representative value.
void constant_waves_update(model_run& run);

}  // namespace xur
