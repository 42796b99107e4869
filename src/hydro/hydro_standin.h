#pragma once
// Stand-in for the hydrodynamic cards, set-up and step until the
// hydrodynamic core lands. hydro_cards claims HYDRO_TIMESTEP, DURATION_RUN
// and DURATION_RAMP; hydro_init sets the clock's start values; hydro_step
// leaves the solver converging. Everything else does nothing. The records
// live in flow_state.h, hydro_params.h and friction_state.h.

#include <string>

namespace xur {

struct model_run;
class card_stream;

void hydro_default(model_run& run);
bool hydro_cards(model_run& run, card_stream& cards, const std::string& keyword);
void fric_default(model_run& run);
bool fric_cards(model_run& run, card_stream& cards, const std::string& keyword);
void hydro_init(model_run& run);
void fric_init(model_run& run);
void hydro_print(model_run& run);
void fric_print(model_run& run);
void wetdry_update(model_run& run, int code);
void hydro_init_grad(model_run& run);
void flux_init(model_run& run);
void fric_update(model_run& run);
void eddy_visc(model_run& run);
void hydro_step(model_run& run);
void hydro_dealloc(model_run& run);

}  // namespace xur
