// The flow driver: the card reader sets the model up, then the time loop
// advances it one step at a time until the model time reaches the duration.

#include "driver/flow_driver.h"

#include <cmath>
#include <limits>
#include <string>

#include "coupling/steering/steer.h"
#include "coupling/wavfl_interp.h"
#include "driver/card_reader.h"
#include "driver/model_main.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "hydro/flow_alloc.h"
#include "hydro/hydro_step.h"
#include "input/hotstart.h"
#include "output/statistics.h"
#include "output/out_step.h"
#include "output/tecplot_files.h"
#include "run/model_run.h"
#include "run/prev_levels.h"
#include "sediment/sed_step.h"
#include "salinity/sal_module.h"
#include "structures/structures.h"
#include "wave/driver/output/output_files.h"

namespace xur {

namespace {

constexpr int max_time_steps = std::numeric_limits<int>::max();

// The output and statistics due at the current model time. A continued
// run writes its records from the join on, the join's own included: the
// records an earlier run left from there on are replaced at the run's first
// write to each file (out_files_continue), whether the hot start is the
// folder's last output or an earlier one; its statistics carry on from the
// state saved with the hot start, which precedes the statistics of that
// step, so they run from the start time on.
void output_step(model_run& run) {
  roller_fields_on_flow(run);
  out_step(run);
  if (run.stats.flow_on) stat_write_flow(run);
  if (run.stats.sed_on) stat_write_sed(run);
  if (run.stats.salt_on) stat_write_sal(run);
}

// Elapsed clock time, computational speed and the clock time still needed.
// The speed counts the model time advanced in this run, so that a hot start
// is not credited with the time before it.
void clock_report(model_run& run) {
  const run_clock& c = run.clock;
  const double elapsed = clock_seconds(run.wall_clock) - run.timing.clock_start;
  const double advanced = static_cast<double>(c.time) - c.time_start;
  // A run too young to time shows a speed of 0 and no remaining time.
  const double speed = elapsed > 0.0 ? advanced / elapsed : 0.0;
  const double remaining = speed > 0.0 ? (static_cast<double>(c.duration) - c.time) / speed : 0.0;
  diag_message(run.diag, "", "Elapsed Clock Time:  " + time_sec2str(elapsed));
  diag_message(run.diag, "Computational Speed: " + ff::F(speed, 10, 3));
  diag_message(run.diag, "Remaining Clock Time: " + time_sec2str(remaining));
}

// Halves the step after a flow step that did not converge (down to dt_base/16:
// the next steps go on with it, unlike the hydrodynamic step's redo of a
// diverged step, which goes further down); doubles it back after quiet
// steps, but only onto a time that lies on the grid of the doubled step.
void adapt_time_step(model_run& run) {
  constexpr int max_halvings = 4;
  run_clock& c = run.clock;
  if (run.solver.hydro_solver_state == solve_not_converged && halve_time_step(c, max_halvings)) {
    run.diag.console.line("Time Step Reduced");
    c.steps_since_dt_change = 0;
  } else if (c.dt_halvings > 0) {
    const real target = run.hydro.settings.pres_target_res;
    const bool quiet = (c.steps_since_dt_change >= 2 && run.eq_solver.eq_residual(eq_pressure) < target / 100.0f) ||
                       (c.steps_since_dt_change >= 4 && run.eq_solver.eq_residual(eq_pressure) < target / 10.0f);
    if (quiet && double_time_step(c)) c.steps_since_dt_change = 0;
  }
  ++c.steps_since_dt_change;
}

// The lines of a stop on the run's duration: `head`, the duration card's
// line when a card file gave it, then `tail`.
message_lines with_duration_place(const run_clock& c, message_lines head, const message_lines& tail) {
  if (!c.duration_place.empty()) head.push_back(c.duration_place);
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The loop must end: a duration that is no finite number, a step of 0 or
// less, or a run of more steps than the step counter counts would never
// reach the end (or count it wrongly on the way). A step longer than the
// run is allowed, with a warning.
void check_run_ends(model_run& run) {
  const run_clock& c = run.clock;
  if (!std::isfinite(c.duration)) {
    diag_error_lines(run.diag, with_duration_place(c, {"Invalid run duration: ", (ff::list() << c.duration).str(),
                                                       "  Card: DURATION_RUN"},
                                                   {"  The duration in seconds is not a finite number"}));
  }
  if (!run_time_left(c)) return;
  if (!(c.dt_dp > 0.0 && c.dt > 0.0f) || !std::isfinite(c.dt_dp)) {
    diag_error(run.diag, "Invalid time step: ", (ff::list() << c.dt).str(), "  Card: HYDRO_TIMESTEP");
  }
  const double remaining = static_cast<double>(c.duration) - c.time;
  // The loop takes whole steps: a step longer than the rest of the run
  // carries the model past its end in one step.
  const auto seconds = [](double v) {
    const std::string f = ff::F(v, 24, 1);
    return f.substr(f.find_first_not_of(' ')) + " s";
  };
  if (c.dt_dp > remaining) {
    diag_warning(run.diag, "Time step longer than the run: " + seconds(c.dt_dp), "  Card: HYDRO_TIMESTEP",
                 "  The run of " + seconds(remaining) + " takes one step, to " + seconds(c.time_dp + c.dt_dp));
  }
  const double steps = std::ceil(remaining / c.dt_dp);
  // Either card may be the one mistyped: the stop names both.
  if (steps > static_cast<double>(max_time_steps - c.ntime)) {
    diag_error_lines(run.diag,
                     with_duration_place(c, {"Run too long for its time step: ",
                                             (ff::list() << c.duration_hours).str() + " hrs",
                                             "  Cards: DURATION_RUN and HYDRO_TIMESTEP (" + seconds(c.dt_dp) + ")"},
                                         {"  The run of " + trimmed((ff::list() << c.duration).str()) +
                                          " s would take more than " + std::to_string(max_time_steps) + " steps"}));
  }
}

// A run from a file that ends at or before the file's time would take no
// step and write no hot start: it stops instead, naming both times.
void check_run_after_start_file(model_run& run) {
  const hotstart_settings& hs = run.hotstart;
  if (hs.cold_start || run_time_left(run.clock)) return;
  const auto hours = [](real v) {
    const std::string f = ff::F(v, 14, 3);
    return f.substr(f.find_first_not_of(' ')) + " hours";
  };
  diag_error(run.diag, "The run ends at or before the time it starts from",
             "  Card: DURATION_RUN " + hours(run.clock.duration_hours),
             "  Hot Start Time:    " + hours(hs.hs_start_time) + " (" + trimmed(hs.ic_file) + ")",
             "  DURATION_RUN is the end of the run in hours from the start of the simulation");
}

}  // namespace

void flow_time_step(model_run& run) {
  run_clock& c = run.clock;
  // Steps halved on the way can still exhaust the step counter.
  if (c.ntime >= max_time_steps) {
    diag_error(run.diag, "Too many time steps: " + std::to_string(c.ntime), "  Card: HYDRO_TIMESTEP");
  }
  ++c.ntime;
  if (c.ntime == 11 || (c.report_interval > 0 && c.ntime % c.report_interval == 0)) clock_report(run);
  adapt_time_step(run);

  c.time_dp += c.dt_dp;
  c.time = static_cast<real>(c.time_dp);
  c.time_hours = c.time / 3600.0f;
  c.ramp_factor = ramp_function(c.time_hours, c.ramp_duration);
  c.time_order = (c.ntime > 1 && three_level(c) && std::fabs(c.dt - c.dt_prev) < 0.0001f) ? 2 : 1;

  if (run.control.wave_flag) steer_step(run);
  hydro_step(run);
  if (run.sediment.settings.calc_sed) sed_step(run);
  if (run.sal_params.calc_sal) sal_step(run);
  if (run.hotstart.hs_output) hotstart_write(run);
  output_step(run);
  store_prev_levels(run);
}

void flow_start(model_run& run, const driver_options& options) {
  flow_startup(run, options);
  require_duration_card(run);
  check_run_after_start_file(run);
  print_start_banner(run);
  output_step(run);
  structure_flow_join(run);
  run.clock.time_start = run.clock.time;
  check_run_ends(run);
}

void flow_end(model_run& run) {
  // The wave model's text outputs stay open from one exchange to the next.
  if (run.control.wave_flag) close_output_units(run);
  // So do the Tecplot history and the structures' flow files.
  tecplot_close_history(run);
  structure_flow_files_close(run);
  print_end_banner(run);
  hydro_dealloc(run);
}

void flow_main(model_run& run, const driver_options& options) {
  flow_start(run, options);
  while (run_time_left(run.clock)) flow_time_step(run);
  flow_end(run);
}

}  // namespace xur
