#include "hydro/hydro_standin.h"

#include "coupling/wave_fields.h"
#include "run/model_run.h"

namespace xur {

void hydro_init_grad(model_run&) {}
// The step's wave fields follow its wet/dry update; the rest of the step is
// still to come, and the solver reports convergence.
void hydro_step(model_run& run) {
  if (run.control.wave_flag) wave_flow_update(run);
  run.solver.solver_state = 1;
}

}  // namespace xur
