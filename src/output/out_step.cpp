/*
 * Runs the output of one time step and holds the test that tells whether a group's next list time
 * has come. One banner flag, false at the start of each step, is handed to both the dataset and
 * the ASCII writers, so the step announces itself at most once. Tecplot goes first, before a due
 * group can shift the clock onto its list time.
 */
#include "output/out_step.h"

#include <cmath>

#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "output/ascii_sets.h"
#include "output/point_outputs.h"
#include "output/tecplot_files.h"
#include "run/model_run.h"

namespace xur {

void out_step(model_run& run) {
  output_records& out = run.output;
  const out_settings& s = out.settings;
  const int ntime = run.clock.ntime;
  bool banner_written = false;
  if (s.tecplot_on) {
    if (ntime % 2 == 0) write_tecplot(run);
    if (ntime == 0) {
      tecplot_open_history(run);
      out.tecplot_history_open = true;
    }
    if (ntime % 12 == 0) {
      // A hot start may skip step 0: the history opens before its first zone.
      if (!out.tecplot_history_open) {
        tecplot_open_history(run);
        out.tecplot_history_open = true;
      }
      tecplot_write_zone(run);
    }
  }
  out_global_datasets(run, banner_written);
  if (s.super_files_on) out_super_ascii(run, banner_written);
  if (s.obs_cells_on) out_obs_cells(run);
  if (s.save_points_on) out_save_points(run);
}

bool out_time_due(model_run& run, int k) {
  out_group& g = run.output.groups(k);
  if (!g.active) return false;
  run_clock& c = run.clock;
  // dt is in seconds and the list in hours: an implicit step of 540 s gives 0.05 h, another scheme
  // 0.075 h.
  const real tolerance = c.solution_scheme == scheme_implicit ? c.dt / 10800.0f : c.dt / 7200.0f;
  int i = g.index;
  while (i <= g.count() && static_cast<double>(c.time_hours) > g.times(i) + static_cast<double>(tolerance)) ++i;
  // Stored even when nothing is due, so the next step resumes the search here.
  g.index = i;
  if (i > g.count()) return false;
  const real list_time = static_cast<real>(g.times(i));
  if (!(tolerance > std::fabs(c.time_hours - list_time))) return false;
  c.time_hours = list_time;
  c.time = 3600.0f * list_time;
  return true;
}

void out_banner(model_run& run, bool& banner_written) {
  if (banner_written) return;
  diag_message(run.diag, "", " WRITING GLOBAL OUTPUT - " + trimmed(time_sec2str(run.clock.time_dp)));
  banner_written = true;
}

}  // namespace xur
