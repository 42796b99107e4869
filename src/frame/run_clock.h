#pragma once
// The flow model's clock: model time, step and ramp.

#include "frame/real.h"

namespace xur {

struct run_clock {
  int ntime = 0;
  real dt = 0.0f;
  double dt_dp = 0.0;
  real dt_base = 0.0f;
  real time = 0.0f;      // seconds since the start
  double time_dp = 0.0;  // accumulator of the model time, seconds
  real time_hours = 0.0f;
  real duration = 0.0f;  // seconds of model time
  real ramp_factor = 0.0f;
  real ramp_duration = 0.0f;  // hours
};

}  // namespace xur
