#pragma once
// Stand-in for the solver and spatial-derivative set-up until the numerical
// methods land: defaults only, no cards, nothing to set up on an empty grid.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
class card_stream;

struct solver_settings {
  // 1 iterating, 2 converged, 0 failed, 3 the last hydrodynamic step did not
  // converge with the variable time step on (the driver then halves the step)
  int solver_state = 1;
};

void solver_default(model_run& run);
void solver_alloc(model_run& run);

}  // namespace xur
