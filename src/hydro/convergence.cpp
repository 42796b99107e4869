#include "hydro/convergence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "boundary/forcing/bnd_forcing.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "hydro/eddy_viscosity.h"
#include "hydro/friction.h"
#include "hydro/hydro_checks.h"
#include "hydro/wet_dry.h"
#include "numerics/gradient_evaluation.h"
#include "numerics/interpolation.h"
#include "output/diag_output.h"
#include "run/model_run.h"
#include "run/prev_levels.h"

namespace xur {

namespace {

constexpr real divergence_limit = 5.0f;   // on the largest residual
constexpr int first_exit_iteration = 6;   // no earlier iteration ends the loop but a divergence
constexpr real debug_divergence_limit = 0.1f;
constexpr real residual_floor = 1e-15f;
// A change of the residuals by less than this fraction over two iterations
// is no change: the step has levelled off.
constexpr real level_off_fraction = 0.1f;

// The smallest residuals that still mean something in single precision:
// the pressure correction and the velocity residual are measured in the
// units of p and of the velocities, and no correction smaller than the
// spacing of the floats at the field's largest value can move the field as
// a whole. Over the wet cells.
struct precision_floor {
  real p = 0.0f, uv = 0.0f;
};

precision_floor resolvable(const model_run& run) {
  const flow_state& f = run.flow;
  real pmax = 0.0f, umax = 0.0f;
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    if (f.iwet(i) == 0) continue;
    pmax = std::max(pmax, std::fabs(f.p(i)));
    umax = std::max(umax, std::max(std::fabs(f.u(i)), std::fabs(f.v(i))));
  }
  const real eps = std::numeric_limits<real>::epsilon();
  return {eps * pmax, eps * umax};
}

// True when both residuals changed by less than level_off_fraction, either
// way, since two iterations ago.
bool levelled_off(const outer_history& h, real rp, real ruv) {
  if (h.kept < 2) return false;
  return std::fabs(rp - h.rp[1]) <= level_off_fraction * h.rp[1] &&
         std::fabs(ruv - h.ruv[1]) <= level_off_fraction * h.ruv[1];
}

// The coded line of the debug mode: code, iteration, then the values.
template <class... V>
void coded_line(model_run& run, int code, V... values) {
  std::string line = ff::I(code, 3) + " " + ff::I(run.clock.iteration, 5);
  for (real v : {static_cast<real>(values)...}) line += "   " + ff::ES(v, 12, 5);
  diag_message(run.diag, line);
}

// The outcome of one test, and the coded line it writes in debug mode.
struct verdict {
  int state;
  int code = 0;  // 0: no line
};

verdict judge(model_run& run) {
  eq_solver_arrays& e = run.eq_solver;
  const hydro_params& hp = run.hydro.settings;
  const int it = run.clock.iteration;
  const int last = hp.hydro_max_iter;
  const bool variable = run.clock.variable_dt_on;
  const real rp = e.eq_residual(eq_pressure);
  const real ruv = std::max(e.eq_residual(eq_u), e.eq_residual(eq_v));
  const real rmax = std::max(rp, ruv);

  if (it <= 2) {
    for (int c = 1; c <= 3; ++c) e.eq_res_first(c) = std::max(e.eq_residual(c), residual_floor);
    for (int c = 1; c <= 5; ++c) e.eq_res_prev(c) = e.eq_res_first(c);
  }
  // Every comparison below is false for a NaN: a residual that is no finite
  // number must end the step as a divergence, not let it run on.
  for (int c = 1; c <= 3; ++c)
    if (!std::isfinite(e.eq_residual(c))) return {solve_failed};
  if (rmax > divergence_limit) return {solve_failed};
  if (it < first_exit_iteration) return {solve_done};
  if (run.diagnostics.debug_mode) {
    const hydro_maxima& m = run.hydro.maxima;
    if (rmax > debug_divergence_limit || std::fabs(m.max_u) > hp.velocity_max ||
        std::fabs(m.max_v) > hp.velocity_max || std::fabs(m.max_wse) > hp.wse_max)
      return {solve_failed};
  }
  e.rel_res_p = rp / e.eq_res_first(eq_pressure);
  e.rel_res_uv = std::max(e.eq_residual(eq_u) / e.eq_res_first(eq_u), e.eq_residual(eq_v) / e.eq_res_first(eq_v));
  const real rel_p = e.rel_res_p, rel_uv = e.rel_res_uv;
  const real lim_p = hp.pres_norm_lim, lim_uv = hp.vel_norm_lim;
  if ((rel_p >= 10.0f * lim_p || rel_uv >= 10.0f * lim_uv) && rp > hp.pres_target_res) return {solve_failed, 2};
  if (it == last) {
    if ((rel_p >= lim_p || rel_uv >= lim_uv) && rp > hp.pres_max_res) return {solve_failed, 4};
    if ((rel_p >= lim_p / 5.0f || rel_uv >= lim_uv / 5.0f) && rp > hp.pres_target_res)
      return {variable ? solve_not_converged : solve_failed, 12};
  }
  if (rp <= hp.pres_min_res && ruv <= hp.vel_min_res) return {solve_converged, 5};
  // The same exit where single precision cannot reach the thresholds.
  const precision_floor floor = resolvable(run);
  if (rp <= std::max(hp.pres_min_res, floor.p) && ruv <= std::max(hp.vel_min_res, floor.uv))
    return {solve_converged, 5};
  if (it == last) {
    if (rp > hp.pres_max_res || ruv > hp.vel_max_res) return {solve_failed, 8};
    if (rp > hp.pres_target_res || ruv > hp.vel_target_res) return {variable ? solve_not_converged : solve_failed, 13};
  }
  // Residuals within their targets that no longer fall: the step has
  // stopped changing at the precision it is computed in. A residual still
  // falling, or growing, by more than the fraction goes on.
  const outer_history& h = run.hydro.outer;
  if (rp <= hp.pres_target_res && ruv <= hp.vel_target_res && levelled_off(h, rp, ruv)) {
    e.dres_p = h.rp[1] - rp;
    e.dres_uv = h.ruv[1] - ruv;
    return {solve_converged, 9};
  }
  if (it <= last / 2) return {solve_done};
  if (it % 2 == 1) return {solve_done};
  // Stagnation: on even iterations of the second half, residuals that no
  // longer fall count as converged.
  e.dres_p = e.eq_res_prev(eq_pressure) - rp;
  e.dres_uv = std::max(e.eq_res_prev(eq_u), e.eq_res_prev(eq_v)) - ruv;
  if (e.dres_p < 0.0f || e.dres_uv < 0.0f) return {solve_done};
  if (e.dres_p <= hp.pres_min_res && e.dres_uv <= hp.vel_min_res) return {solve_converged, 9};
  for (int c = 1; c <= 5; ++c) e.eq_res_prev(c) = e.eq_residual(c);
  return {solve_done};
}

// Keeps the residuals of this iteration for the next tests of the step.
void keep_residuals(model_run& run) {
  outer_history& h = run.hydro.outer;
  const eq_solver_arrays& e = run.eq_solver;
  h.rp[1] = h.rp[0];
  h.ruv[1] = h.ruv[0];
  h.rp[0] = e.eq_residual(eq_pressure);
  h.ruv[0] = std::max(e.eq_residual(eq_u), e.eq_residual(eq_v));
  h.kept = std::min(h.kept + 1, 2);
}

}  // namespace

void hydro_convergence(model_run& run) {
  if (run.clock.iteration <= 1) run.hydro.outer.kept = 0;
  verdict v = judge(run);
  keep_residuals(run);
  // Forced to the cap: only a divergence or the last iteration ends the loop.
  if (v.state == solve_converged && run.hydro.settings.outer_to_cap && run.clock.iteration < run.hydro.settings.hydro_max_iter) v = {solve_done};
  run.solver.solver_state = v.state;
  if (v.code == 0 || !run.diagnostics.debug_mode) return;
  const eq_solver_arrays& e = run.eq_solver;
  const real rp = e.eq_residual(eq_pressure);
  const real ruv = std::max(e.eq_residual(eq_u), e.eq_residual(eq_v));
  switch (v.code) {
    case 2:
    case 4:
    case 12:
      coded_line(run, v.code, e.rel_res_p, e.rel_res_uv, rp);
      break;
    case 5:
    case 8:
      coded_line(run, v.code, rp, ruv);
      break;
    case 13:
      coded_line(run, v.code, e.rel_res_p, e.rel_res_uv, rp, ruv);
      break;
    default:
      coded_line(run, v.code, e.dres_p, e.dres_uv, rp, ruv);
      break;
  }
}

void timestep_reduce(model_run& run) {
  // The step is redone with half the step, down to dt_base / 128: the
  // eighth halving, to dt_base / 256, stops the run.
  constexpr int max_halvings = 8;
  run_clock& c = run.clock;
  const double dt_old = c.dt_dp;
  halve_time_step(c, max_halvings);
  c.time_order = 1;
  c.steps_since_dt_change = 1;
  // Back to the start of the step, never before the start of the run, and
  // forward by the new step.
  c.time_dp = std::max(static_cast<double>(c.time_start), c.time_dp - dt_old) + c.dt_dp;
  c.time = static_cast<real>(c.time_dp);
  c.time_hours = c.time / 3600.0f;
  if (static_cast<double>(c.dt) <= c.dt_base / std::ldexp(1.0, max_halvings)) {
    diag_output(run);
    message_lines lines{"Model is divergent", "  Please check model setup and restart run"};
    if (std::string cell = first_non_finite_flow_cell(run); !cell.empty()) lines.push_back(std::move(cell));
    diag_error_lines(run.diag, lines);
  }
  run.diag.console.line("");
  run.diag.console.line(" Time Step Reduced. Recalculating ...");

  flow_state& f = run.flow;
  f.flux = f.flux1;
  f.iwet = f.iwet1;
  f.dppx.fill(0.0f);
  f.dppy.fill(0.0f);
  f.pp.fill(0.0f);
  f.h = f.h1;
  f.p = f.p1;
  f.v = f.v1;
  f.u = f.u1;

  restore_bed_and_salinity(run);

  wetdry_update(run, 0);
  bnd_face_flux(run);
  gradient_vector_limited(run, run.der_state.grad_op_wet, run.der_settings.slope_limiter, f.u, f.v, f.dux, f.duy,
                          f.dvx, f.dvy);
  cell_to_face_values(run, f.p, face_wet_side, f.pface);
  face_depths_and_pressure_gradient(run);
  fric_update(run);
  eddy_visc(run);
}

}  // namespace xur
