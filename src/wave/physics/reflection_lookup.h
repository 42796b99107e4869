#pragma once
// The wall of a forward-reflecting cell, looked up in the driver's forward
// reflection list: the first entry whose column and row match gives the
// wall angle (degrees, pass-grid axes) and the reflection coefficient; a
// cell that is not listed gives 0 for both.

#include "frame/real.h"

namespace xur {

struct model_run;

real reflection_angle_at(const model_run& run, int i, int j);
real reflection_coef_at(const model_run& run, int i, int j);

}  // namespace xur
