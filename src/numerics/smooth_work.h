#pragma once
// Scratch of the flow-grid smoothers (smoothing.h): one value per active
// cell, sized on first use and kept, since the gridded wind and pressure
// are smoothed in every time step.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct smooth_work {
  array1<real> cells;
};

}  // namespace xur
