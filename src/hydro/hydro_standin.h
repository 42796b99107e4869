#pragma once
// Stand-in for the parts of the hydrodynamic core that have not landed:
// friction, eddy viscosity, the initial gradients and the step, which
// leaves the solver converging. Everything else does nothing.

#include <string>

namespace xur {

struct model_run;
class card_stream;

void fric_default(model_run& run);
bool fric_cards(model_run& run, card_stream& cards, const std::string& keyword);
void fric_init(model_run& run);
void fric_print(model_run& run);
void hydro_init_grad(model_run& run);
void fric_update(model_run& run);
void eddy_visc(model_run& run);
void hydro_step(model_run& run);

}  // namespace xur
