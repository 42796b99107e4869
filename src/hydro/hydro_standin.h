#pragma once
// Stand-in for the parts of the hydrodynamic core that have not landed:
// the initial gradients and the step, which leaves the solver converging.

namespace xur {

struct model_run;

void hydro_init_grad(model_run& run);
void hydro_step(model_run& run);

}  // namespace xur
