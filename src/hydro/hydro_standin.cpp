#include "hydro/hydro_standin.h"

#include "run/model_run.h"

namespace xur {

void fric_default(model_run&) {}
bool fric_cards(model_run&, card_stream&, const std::string&) { return false; }
void fric_init(model_run&) {}
void fric_print(model_run&) {}
void hydro_init_grad(model_run&) {}
void fric_update(model_run&) {}
void eddy_visc(model_run&) {}
void hydro_step(model_run& run) { run.solver.solver_state = 1; }

}  // namespace xur
