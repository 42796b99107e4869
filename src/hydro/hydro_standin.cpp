#include "hydro/hydro_standin.h"

#include "frame/dates.h"
#include "hydro/flow_state.h"
#include "run/model_run.h"

namespace xur {

void fric_default(model_run&) {}
bool fric_cards(model_run&, card_stream&, const std::string&) { return false; }

void hydro_init(model_run& run) {
  run_clock& c = run.clock;
  c.time = 0.0f;
  c.time_dp = 0.0;
  c.time_hours = 0.0f;
  c.ntime = 0;
  c.dt_halvings = 0;
  c.steps_since_dt_change = 0;
  c.report_interval = 20;
  c.time_order = 1;
  if (c.ramp_duration < c.dt / 3600.0f) c.ramp_duration = c.dt / 3600.0f;
  if (c.ramp_duration > 0.0f) c.ramp_factor = ramp_function(c.time_hours, c.ramp_duration);
  hydro_alloc(run);
}

void fric_init(model_run&) {}
void hydro_print(model_run&) {}
void fric_print(model_run&) {}
void hydro_init_grad(model_run&) {}
void flux_init(model_run&) {}
void fric_update(model_run&) {}
void eddy_visc(model_run&) {}
void hydro_step(model_run& run) { run.solver.solver_state = 1; }

}  // namespace xur
