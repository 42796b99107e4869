#include "hydro/hydro_standin.h"

#include "frame/card_values.h"
#include "frame/dates.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"

namespace xur {

void hydro_default(model_run& run) {
  run.hydro = hydro_params{};
  run.flow.ponding_on = false;
  run_clock& c = run.clock;
  c.solution_scheme = 0;
  c.implicit_weight = -1.0f;
  c.ramp_duration = 0.0f;
  c.ramp_factor = 0.0f;
  c.report_interval = 20;
  c.time_order = 1;
  c.pres_target_res = 0.0001f;
  c.duration = 0.0f;
}

bool hydro_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  run_clock& c = run.clock;
  if (keyword == "HYDRO_TIMESTEP") {
    real dt = 0.0f;
    card_scalar(run.diag, cards, "sec", "sec", dt);
    if (dt < 1e-6f) diag_error(run.diag, "Invalid time step: ", (ff::list() << dt).str());
    c.dt = dt;
    c.dt_prev = dt;
    c.dt_base = dt;
    c.dt_dp = dt;
  } else if (keyword == "DURATION_RUN" || keyword == "SIMULATION_DURATION") {
    real hours = 0.0f;
    card_scalar(run.diag, cards, "hrs", "hrs", hours);
    c.duration = 3600.0f * hours;
  } else if (keyword == "DURATION_RAMP" || keyword == "RAMP_DURATION") {
    card_scalar(run.diag, cards, "days", "hrs", c.ramp_duration);
  } else {
    return false;
  }
  return true;
}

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

  // The flow arrays that the frame reads, over every cell and face slot;
  // arrays already of that size are kept.
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  for (array1<int>* a : {&f.iwet, &f.iwet1}) {
    if (a->size() != g.ncellsD) a->resize(g.ncellsD, 0);
  }
  for (array1<real>* a : {&f.u, &f.u1, &f.v, &f.v1, &f.p, &f.p1, &f.h, &f.h1, &f.eta}) {
    if (a->size() != g.ncellsD) a->resize(g.ncellsD, 0.0f);
  }
  for (array2<real>* a : {&f.flux, &f.flux1}) {
    if (a->size1() != g.nfacemax || a->size2() != g.ncellsD) a->resize(g.nfacemax, g.ncellsD, 0.0f);
  }
}

void fric_init(model_run&) {}
void hydro_print(model_run&) {}
void fric_print(model_run&) {}
void wetdry_update(model_run&, int) {}
void hydro_init_grad(model_run&) {}
void flux_init(model_run&) {}
void fric_update(model_run&) {}
void eddy_visc(model_run&) {}
void hydro_step(model_run& run) { run.solver.solver_state = 1; }
void hydro_dealloc(model_run&) {}

}  // namespace xur
