#include "hydro/hydro_standin.h"

#include "run/model_run.h"

namespace xur {

void hydro_init_grad(model_run&) {}
void hydro_step(model_run& run) { run.solver.solver_state = 1; }

}  // namespace xur
