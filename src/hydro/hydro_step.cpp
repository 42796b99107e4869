/*
 * Runs one time step as a series of attempts: hydro_step repeats step_attempt until it reports
 * done, and a failure either shortens the step for another attempt or stops the run. An attempt
 * sets up forcing and transient terms once, then loops over outer_iteration, where acoef and su
 * serve first the momentum equations and then the pressure correction, so the order of assembly
 * and solves is fixed. Outcomes travel through run.solver.solver_state, which is read straight
 * after a solve or hydro_convergence. Helpers build the progress lines and the list of suspect
 * settings printed when a divergence stops the run.
 */
#include "hydro/hydro_step.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "boundary/forcing/bnd_forcing.h"
#include "coupling/wave_fields.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "hydro/convergence.h"
#include "hydro/eddy_viscosity.h"
#include "hydro/friction.h"
#include "hydro/hydro_checks.h"
#include "hydro/maxima_report.h"
#include "hydro/momentum_equations.h"
#include "hydro/pressure_correction.h"
#include "hydro/step_end.h"
#include "hydro/transient_terms.h"
#include "hydro/wet_dry.h"
#include "met/met_forcing.h"
#include "numerics/advection_corrections.h"
#include "numerics/convection_choice.h"
#include "numerics/gradient_evaluation.h"
#include "numerics/gradient_operators.h"
#include "numerics/interpolation.h"
#include "numerics/solver_driver.h"
#include "numerics/vector_kernels.h"
#include "output/diag_output.h"
#include "run/cell_dump.h"
#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

// Outcome of one attempt: done means the step ran to its end, converged or out of iterations; redo
// means dt was reduced and the whole attempt, forcing included, must run again.
enum class attempt { done, redo };

std::string progress_line(const model_run& run, int n) {
  const array1<real>& r = run.eq_solver.eq_residual;
  return hydro_progress_line(n, r(1), r(2), r(3));
}

// An interval of 0 or below turns the periodic lines off, and testing it first keeps the remainder
// from dividing by zero. With 5, iterations 5, 10 and 15 print. Callers also use it to avoid
// writing the same console line twice.
bool on_interval(const model_run& run) {
  const int every = run.hydro.settings.iter_print_interval;
  return every > 0 && run.clock.iteration % every == 0;
}

// A value as a user would write it on a card.
std::string card_number(real v) {
  char buf[32];
  // %g rounds to six significant digits, so 0.05f shows as 0.05 and not with the extra digits of
  // its double value.
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// The values the step's solve depends on that a card set far from their
// defaults (not a number, not positive, or off by more than a factor of
// ten), and structure sizes that are not positive: after a divergence they
// are the first suspects, so the stop names them by their cards.
message_lines suspect_settings(const model_run& run) {
  struct setting {
    const char* card;
    real value;
    real by_default;
  };
  const hydro_params& hp = run.hydro.settings;
  const eq_solver_arrays& eq = run.eq_solver;
  // An empty eq_relax is replaced by the default 0.8, so it is not listed as suspect.
  const setting settings[] = {
      {"DRYING_DEPTH", run.flow_constants.drying_depth, 0.05f},
      {"PRESSURE_RELAXATION", hp.pres_relax, 1.0f},
      {"VELOCITY_RELAXATION", eq.eq_relax.empty() ? 0.8f : eq.eq_relax(eq_u), 0.8f},
      {"PRESSURE_CORRECTION_FACTOR", hp.pres_cor_fac, 0.2f},
      {"SUCCESSIVE_OVER_RELAXATION_CONSTANT", eq.sor_constant, 1.8f},
  };
  message_lines lines;
  for (const setting& s : settings) {
    // A NaN would fail the comparisons and pass as ordinary, hence the isfinite test. For
    // DRYING_DEPTH, default 0.05, values above 0.5 or below 0.005 are listed.
    const bool far = !std::isfinite(s.value) || s.value <= 0.0f || s.value > 10.0f * s.by_default ||
                     s.value < 0.1f * s.by_default;
    if (far) {
      lines.push_back("    " + std::string(s.card) + " " + card_number(s.value) + " (default " +
                      card_number(s.by_default) + ")");
    }
  }
  const culvert_data& c = run.structures.culverts;
  for (int k = 1; k <= run.structures.nculvert; ++k) {
    for (const auto& [word, sizes] : {std::pair<const char*, const array1<real>*>{"WIDTH", &c.culvert_width},
                                      {"HEIGHT", &c.culvert_height},
                                      {"LENGTH", &c.culvert_length}}) {
      // A size array shorter than nculvert is not read past its end. Because the test skips sizes
      // greater than zero, a NaN is listed along with zero and negative ones.
      if (k > sizes->size() || (*sizes)(k) > 0.0f) continue;
      lines.push_back("    Culvert " + std::to_string(k) + " " + word + " " + card_number((*sizes)(k)) +
                      " (" + c.cards.defined_by + " on " + c.cards.place + ")");
    }
  }
  if (!lines.empty()) lines.insert(lines.begin(), "  Values far from their defaults, on which the solve depends:");
  return lines;
}

// Must not return: after it failed_solve has no value to give back, and step_attempt would go on
// to reduce a time step that is meant to be fixed.
[[noreturn]] void stop_divergent(model_run& run) {
  message_lines lines{"Model is divergent", "  Please check model setup and restart run"};
  for (std::string& line : suspect_settings(run)) lines.push_back(std::move(line));
  diag_error_lines(run.diag, lines);
}

// A solve that failed: with the variable time step the step runs again
// with half the step; without it the run stops.
attempt failed_solve(model_run& run) {
  if (run.clock.variable_dt_on) {
    timestep_reduce(run);
    return attempt::redo;
  }
  if (!on_interval(run)) diag_message(run.diag, progress_line(run, run.clock.iteration));
  print_max_values(run, 1);
  diag_output(run);
  stop_divergent(run);
}

// Debug check of the assembled momentum equations: values that are not a
// number, and flux or coupling across a face with a dry side. It only
// reports; the solve that follows sets the state anew.
void check_mom_nan(model_run& run) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  // A reference to the solver's own state word, so report marks the failure there directly.
  int& state = run.solver.solver_state;
  state = solve_done;
  auto report = [&](int i, int code, const std::string& l1, const std::string& l2) {
    if (l2.empty()) {
      diag_warning(run.diag, l1);
    } else {
      diag_warning(run.diag, l1, l2);
    }
    diag_dump_cell(run, i, code);
    state = solve_failed;
  };
  for (int i = 1; i <= g.ncells; ++i) {
    if (isnan_sp(f.su(i))) report(i, eq_u, "Source term su(i) = NaN", "for U velocity component");
    if (isnan_sp(f.sv(i))) report(i, eq_v, "Source term sv(i) = NaN", "for V velocity component");
    if (isnan_sp(f.spu(i))) report(i, eq_u, "Source term spu(i) = NaN", "for U velocity component");
    if (isnan_sp(f.spv(i))) report(i, eq_v, "Source term spv(i) = NaN", "for V velocity component");
    for (int k = 1; k <= g.ncface(i); ++k) {
      if (isnan_sp(f.acoef(k, i))) report(i, eq_u, "Coefficient term acoef(k,i) = NaN", "for velocity fields");
      // The product of the wet flags is zero when either side is dry. Such a face must carry
      // neither flux nor coefficient, or it would couple a wet cell to a dry one.
      if (f.iwet(i) * f.iwet(g.cell2cell(k, i)) != 0) continue;
      if (std::fabs(f.flux(k, i)) > 1e-15f) report(i, eq_u, "Non-zero flux between at dry boundary", "");
      if (std::fabs(f.acoef(k, i)) >= 1e-15f)
        report(i, eq_u, "Non-zero coefficient at dry boundary for velocity fields", "");
    }
  }
  if (state == solve_failed) diag_output(run);
}

// The order matters: the wet and dry update comes before der_update, which prepares the gradient
// operator for the wet cells, and the pressure curve before the barometric level at the
// boundaries. It runs at the start of an attempt, so a redone step gets its forcing and transient
// terms for the reduced dt.
void prepare(model_run& run) {
  bnd_update(run);
  wetdry_update(run, 0);
  der_update(run);
  if (run.control.wave_flag) wave_flow_update(run);
  const met_params& met = run.met.settings;
  if (met.wind_curve_on) wind_curve_update(run);
  if (met.pres_curve_on) {
    pres_curve_update(run);
    bnd_barometric_level(run);
  }
  if (met.wind_field_on || run.met.pressure.pres_field_on) met_field_update(run);
  if (met.met_stations_on) met_station_update(run);
  const run_clock& c = run.clock;
  diag_message(run.diag, " ",
               hydro_step_line(c.ntime, c.dt, c.time));
  hydro_transient_terms(run);
}

// Momentum, pressure correction and the fields that follow from them.
// Returns false when a solve failed.
bool outer_iteration(model_run& run, convection_fn convection) {
  flow_state& f = run.flow;
  // Bound by reference so that the tests below see what the preceding solve wrote.
  const int& state = run.solver.solver_state;
  const bool debug = run.diagnostics.debug_mode;
  const int limiter = run.der_settings.slope_limiter;

  flux_distribute(run);
  if (run.met.settings.ref_frame == frame_lagrangian) wind_drag_update(run);
  mom_eq_coef(run, convection);
  momentum_advection_correction(run);
  bnd_momentum(run);
  if (debug) check_mom_nan(run);
  // U and V share acoef but have their own sources and sp terms. Both must be solved before
  // pcorr_coef, which reads the momentum acoef and then overwrites it together with su and sp.
  solve_eq(run, f.acoef, f.su, f.spu, f.vx_norm_res, f.u, eq_u);
  if (state == solve_failed) return false;
  solve_eq(run, f.acoef, f.sv, f.spv, f.vy_norm_res, f.v, eq_v);
  if (state == solve_failed) return false;

  pcorr_coef(run);
  bnd_pcorr(run);
  if (debug) check_eq_nan(run, eq_pressure);
  solve_eq(run, f.acoef, f.su, f.sp, f.pres_norm_res, f.pp, eq_pressure);
  if (state == solve_failed) return false;
  pcorr_update(run);

  gradient_vector_limited(run, run.der_state.grad_op_wet, limiter, f.u, f.v, f.dux, f.duy, f.dvx, f.dvy);
  // pcorr_update has moved p but not dpx and dpy, which still hold the earlier gradient. They are
  // limited against the corrected p and used to carry it to the faces; the next call then renews
  // the pressure gradient.
  if (limiter > 0) apply_limiter(run, f.p, limiter, f.dpx, f.dpy);
  cell_to_face_values(run, f.p, face_wet_side, f.pface, &f.dpx, &f.dpy);
  face_depths_and_pressure_gradient(run);
  flux_distribute(run);
  bnd_face_flux(run);
  fric_update(run);
  eddy_visc(run);
  if (debug) print_max_values(run, 0);
  return true;
}

// Iterates until hydro_convergence reports convergence or failure, or the cap is reached. Running
// out of iterations is not treated as a failure here: the step is still finished and the state
// word tells the caller how it ended.
attempt step_attempt(model_run& run) {
  run_clock& c = run.clock;
  const int max_iter = run.hydro.settings.hydro_max_iter;
  prepare(run);
  const convection_fn convection = momentum_convection_fn(run.advection);

  c.iteration = 1;
  while (c.iteration <= max_iter) {
    if (!outer_iteration(run, convection)) return failed_solve(run);
    if (c.iteration == 2) run.diag.console.line(progress_line(run, 1));
    if (on_interval(run)) run.diag.console.line(progress_line(run, c.iteration));

    hydro_convergence(run);
    const int state = run.solver.solver_state;
    const std::string line = progress_line(run, c.iteration);
    if (state == solve_failed) {
      if (!on_interval(run)) run.diag.console.line(line);
      diag_write_file(run.diag, message_lines{line});
      // The extremes and the output are written before timestep_reduce, which rolls the step back,
      // so that they show the state that failed.
      print_max_values(run, 1);
      diag_output(run);
      if (!c.variable_dt_on) stop_divergent(run);
      timestep_reduce(run);
      return attempt::redo;
    }
    if (state == solve_converged) {
      if (!on_interval(run) && !run.diagnostics.debug_mode) run.diag.console.line(line);
      diag_write_file(run.diag, message_lines{line});
      break;
    }
    if (c.iteration == max_iter) {
      if (!on_interval(run)) run.diag.console.line(line);
      diag_write_file(run.diag, message_lines{line});
    }
    // Running out leaves the counter one past the cap, at 21 for a cap of 20; convergence leaves
    // it at the iteration that converged.
    ++c.iteration;
  }

  if (run.met.pressure.precip_evap_on) precip_update(run);
  hydro_step_finish(run);
  // Friction is renewed because precipitation and the end-of-step update ran after the last
  // iteration's fric_update.
  fric_update(run);
  culvert_report(run);
  print_max_values(run, 1);
  if (run.hydro.settings.water_balance) water_balance(run);
  return attempt::done;
}

}  // namespace

std::string hydro_step_line(int ntime, real dt, real time) {
  return "ntime=" + ff::I(ntime, 8) + ",  dt=" + ff::F(dt, 8, 3) + ", time=" + ff::ES(time, 12, 5);
}

std::string hydro_progress_line(int iteration, real rp, real ru, real rv) {
  return " " + ff::I(iteration, 8) + "   " + ff::ES(rp, 12, 4) + "   " + ff::ES(ru, 12, 4) + "   " + ff::ES(rv, 12, 4);
}

void hydro_step(model_run& run) {
  // Nothing to advance without active cells; the state word stays.
  if (run.geometry.ncells == 0) return;
  // The work is in the condition. The number of passes is bounded because timestep_reduce stops
  // the run at the eighth halving.
  while (step_attempt(run) == attempt::redo) {
  }
  run.solver.hydro_solver_state = run.solver.solver_state;
}

}  // namespace xur
