/*
 * Sets solver_state to 1; solver_alloc leaves the run untouched.
 */
#include "numerics/numerics_standin.h"

#include "run/model_run.h"

namespace xur {

void solver_default(model_run& run) { run.solver.solver_state = 1; }
void solver_alloc(model_run&) {}

}  // namespace xur
