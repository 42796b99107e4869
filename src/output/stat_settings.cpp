// Statistics settings: defaults, cards, set-up and summary.

#include <algorithm>
#include <cmath>

#include "frame/card_values.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/input_files.h"
#include "frame/text.h"
#include "frame/units.h"
#include "output/out_files.h"
#include "output/interval_samples.h"
#include "output/statistics.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The group a statistics keyword names; nullptr for any other keyword.
struct group_ref {
  // Both pointers aim into the stat_groups given to find_group, so they hold only as long as that
  // object does; stat_cards writes through them to switch the group on and to store its window.
  bool* on;
  stat_window* window;
};

// The trimmed keyword must match exactly. On false g is left as it was, so the caller tests the
// result before it follows the pointers.
bool find_group(stat_groups& s, const std::string& keyword, group_ref& g) {
  const std::string k = trimmed(keyword);
  if (k == "GLOBAL_STATISTICS") {
    g = {&s.global_on, &s.global};
  } else if (k == "HYDRO_STATISTICS" || k == "FLOW_STATISTICS") {
    g = {&s.flow_on, &s.flow};
  } else if (k == "SEDIMENT_STATISTICS" || k == "SED_STATISTICS") {
    g = {&s.sed_on, &s.sed};
  } else if (k == "SALINITY_STATISTICS" || k == "SALT_STATISTICS") {
    g = {&s.salt_on, &s.salt};
  } else if (k == "WAVE_STATISTICS") {
    g = {&s.wave_on, &s.wave};
  } else {
    return false;
  }
  return true;
}

std::string stat_file_name(const model_run& run) {
  // Nothing is put between the two names, so flow_path has to bring its own separator: "out/" and
  // "bay" give "out/bay_stat.h5".
  return trimmed(run.files.flow_path) + trimmed(run.files.project_name) + "_stat.h5";
}

// A group that takes no window of its own (no end) takes GLOBAL's;
// otherwise it samples no more often than the base step.
void resolve_window(const model_run& run, stat_window& w) {
  const stat_window& global = run.stats.global;
  // The end alone decides: a group with a start and an interval but a negative end loses both to
  // GLOBAL's. If GLOBAL has no end either, the end stays negative and check_window switches the
  // group off later.
  if (w.end < 0.0f) {
    w.start = global.start;
    w.end = global.end;
    w.interval = global.interval;
  } else {
    // An interval of 10 s with a base step of 60 s becomes 60 s. A window copied from GLOBAL skips
    // this, because stat_init has already raised GLOBAL's interval.
    w.interval = static_cast<real>(std::max(static_cast<double>(w.interval), run.clock.dt_base));
  }
}

void allocate(int n, std::initializer_list<array1<real>*> arrays) {
  // Zero serves as the empty sum and as the value the maxima climb from; sample_flow treats the
  // water level apart, since a level may be negative.
  for (array1<real>* a : arrays) a->resize(n, 0.0f);
}

// A window that can never be written in this run is reported; one that
// ends before it starts is switched off.
void check_window(model_run& run, const char* name, bool& on, const stat_window& w) {
  if (!on) return;
  const std::string group = std::string(name) + " statistics";
  if (w.end < 0.0f) {
    // Without an end the group would be written with nothing gathered into
    // it (maxima of -inf, averages over no sample): it is left out.
    diag_warning(run.diag, group + " window has no end", "  No " + lower_case(name) + " statistics are written");
    on = false;
  } else if (w.end <= w.start) {
    diag_warning(run.diag, group + " window does not end after its start",
                 "  " + group + " switched off");
    on = false;
  } else if (w.end > run.clock.duration + 1.0e-4f) {
    // Unlike the two cases above, the group stays on: its samples still gather, though the window
    // cannot close before the run stops.
    diag_warning(run.diag, group + " window ends after the run",
                 "  No " + lower_case(name) + " statistics are written in this run");
  }
  // Tested again because the branches above may have cleared the flag; a group just switched off
  // gets no sampling note.
  if (!on) return;
  const message_lines note = interval_sampling_note(run.clock, group, w.interval, w.start, w.end);
  if (!note.empty()) diag_message_lines(run.diag, note);
}

// The reciprocal of the Courant number that sample_flow gathers: d = 100 m, dt = 10 s, vel = 1 m/s
// and c = 4 m/s give 10 / 5 = 2, where the Courant number is 0.5. The sum of speed and c must be
// above zero.
real courant_of(real d, real dt, real vel, real c) { return (d / dt) / (std::fabs(vel) + c); }
// With the same numbers this gives 1 * 10 / 4 = 2.5. Both formulas are written out again in
// sample_flow, which takes maxima over these starting values, so a change here has to be made
// there too.
real froude_of(real d, real dt, real vel, real c) { return std::fabs(vel) * (d / dt) / c; }

}  // namespace

// Builds a list of pointers into run.stats without copying a field, so what is written through it
// lands in the accumulators themselves. A k other than 1 or 2 gives salinity.
stat_group_state stat_group_of(model_run& run, int k) {
  stat_groups& s = run.stats;
  if (k == 1) {
    stat_flow_acc& a = s.flow_acc;
    // These 28 entries fill the list's room exactly; one more makes its constructor throw unless
    // room grows as well. Current_Residual_Mag is left out because close_flow derives it from the
    // two components.
    return {"Flow", "Current_Max_Mag", &s.flow_on, &s.flow,
            {{"Current_Max_X", &a.cur_max_x}, {"Current_Max_Y", &a.cur_max_y}, {"Current_Max_Mag", &a.cur_max_mag},
             {"Water_Level_Max", &a.wl_max}, {"Current_Residual_X", &a.cur_res_x},
             {"Current_Residual_Y", &a.cur_res_y}, {"Flow_Curvature", &a.curvature}, {"Hydroperiod", &a.hydroperiod},
             {"Water_Level_Grad_Max_Mag", &a.wl_grad_max}, {"Cur_Grad_Max_Mag", &a.cur_grad_max},
             {"Pres_Norm_Res_Avg", &a.pres_res_avg}, {"Vx_Norm_Res_Avg", &a.vx_res_avg},
             {"Vy_Norm_Res_Avg", &a.vy_res_avg}, {"Pres_Norm_Res_Max", &a.pres_res_max},
             {"Vx_Norm_Res_Max", &a.vx_res_max}, {"Vy_Norm_Res_Max", &a.vy_res_max}, {"Courant_Max_X", &a.courant_x},
             {"Courant_Max_Y", &a.courant_y}, {"Froude_Max_X", &a.froude_x}, {"Froude_Max_Y", &a.froude_y},
             {"dudx_Max", &a.dudx_max}, {"dudy_Max", &a.dudy_max}, {"dvdx_Max", &a.dvdx_max},
             {"dvdy_Max", &a.dvdy_max}, {"Grid_Qual_Courant_X", &a.gq_courant_x},
             {"Grid_Qual_Courant_Y", &a.gq_courant_y}, {"Grid_Qual_Froude_X", &a.gq_froude_x},
             {"Grid_Qual_Froude_Y", &a.gq_froude_y}}};
  }
  if (k == 2) {
    stat_sed_acc& a = s.sed_acc;
    // The net and maximum magnitudes are absent, being worked out when the window closes. "Ones"
    // is a dataset written at that moment, not an accumulator.
    return {"Sediment", "Ones", &s.sed_on, &s.sed,
            {{"Sed_Transp_Max_X", &a.max_x}, {"Sed_Transp_Max_Y", &a.max_y}, {"Sed_Transp_Net_X", &a.net_x},
             {"Sed_Transp_Net_Y", &a.net_y}, {"Sed_Transp_Gross_Mag", &a.gross}, {"Conc_Norm_Res", &a.conc_res}}};
  }
  return {"Salinity", "Salinity_Avg", &s.salt_on, &s.salt,
          {{"Salinity_Avg", &s.salt_acc.avg}, {"Salinity_Norm_Res", &s.salt_acc.norm_res}}};
}

void stat_default(model_run& run) {
  stat_groups& s = run.stats;
  // Assigning a fresh object clears flags, windows, sample counts and accumulators together.
  s = stat_groups{};
  s.file = stat_file_name(run);
}

bool stat_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  group_ref g{};
  // Returns before the card stream is touched, so a keyword of another kind leaves the line
  // unread.
  if (!find_group(run.stats, keyword, g)) return false;
  const std::string& line = cards.line();
  free_input in(line);
  in.start_read();
  std::string word;
  in.item(word);
  real values[3] = {g.window->start, g.window->end, g.window->interval};
  std::string unit = "hrs";
  // No values at all, or start, end and interval with an optional unit.
  int status = in.item(values[0]);
  // An empty card is valid and only switches the group on. Once a first value is present, the
  // other two are required.
  if (status != read_end) {
    if (status != read_ok) card_value_error(run.diag, line, status);
    for (int k = 1; k < 3; ++k) {
      status = in.item(values[k]);
      // A read that succeeds but was ended by a slash counts as a missing value and is reported
      // like one.
      if (status == read_ok && in.slash_ended()) status = read_end;
      if (status != read_ok) card_value_error(run.diag, line, status);
    }
    std::string given;
    // A word opening with ! or # is a remark, not a unit: "0 48 1 ! two days" is still read in
    // hours.
    if (in.item(given) == read_ok && !given.empty() && given[0] != '!' && given[0] != '#') {
      unit = given;
    }
  }
  // All three values convert, given or not: an unset -1 stays negative.
  const unit_conversion to_sec = unit_factor(run.diag, unit, "sec", line);
  // A card of 24, 72 and 0.5 hours becomes 86400, 259200 and 1800 s; an unset -1 becomes -3600.
  for (real& v : values) v = v * to_sec.factor + to_sec.offset;
  *g.on = true;
  g.window->start = values[0];
  g.window->end = values[1];
  g.window->interval = values[2];
  return true;
}

void stat_init(model_run& run) {
  stat_groups& s = run.stats;
  const grid_geometry& geo = run.geometry;
  const flow_state& f = run.flow;
  // The writers append a dataset name straight to this path, hence the closing slash.
  s.path = trimmed(run.output.settings.sim_label) + "/";
  s.file = stat_file_name(run);
  // The wave group is never written (below): it claims no file.
  if (s.global_on || s.flow_on || s.sed_on || s.salt_on) {
    refuse_output_over_input(run.diag, run.files.inputs, "GLOBAL_STATISTICS", s.file);
  }
  // A continued run keeps its file; stat_file_writer then drops the earlier datasets one by one as
  // it replaces them.
  if (run.hotstart.cold_start) replace_at_first_write(run, s.file, "GLOBAL_STATISTICS");

  const bool calc_sed = run.sediment.settings.calc_sed;
  const bool calc_sal = run.sal_params.calc_sal;
  if (s.global_on) {
    // GLOBAL only adds groups here. The tests of calc_sed, calc_sal and the run mode further down
    // can still take a group off, even one its own card asked for.
    s.flow_on = true;
    if (waves_on_flow_grid(run.control.run_mode)) s.wave_on = true;
    // Has to come before the resolve_window calls, which copy this interval as it stands.
    s.global.interval = static_cast<real>(std::max(static_cast<double>(s.global.interval), run.clock.dt_base));
    if (calc_sed) s.sed_on = true;
    if (calc_sal) s.salt_on = true;
  }
  // Arrays span ncellsD cells while sampling covers 1 to ncells, so the cells beyond keep their
  // zero.
  const int n = geo.ncellsD;
  if (s.flow_on) {
    resolve_window(run, s.flow);
    stat_flow_acc& a = s.flow_acc;
    allocate(n, {&a.cur_max_x, &a.cur_max_y, &a.cur_max_mag, &a.wl_max, &a.cur_res_x, &a.cur_res_y, &a.cur_res_mag,
                 &a.curvature, &a.hydroperiod, &a.wl_grad_max, &a.cur_grad_max, &a.pres_res_avg, &a.vx_res_avg,
                 &a.vy_res_avg, &a.pres_res_max, &a.vx_res_max, &a.vy_res_max, &a.courant_x, &a.courant_y,
                 &a.froude_x, &a.froude_y, &a.dudx_max, &a.dudy_max, &a.dvdx_max, &a.dvdy_max, &a.gq_courant_x,
                 &a.gq_courant_y, &a.gq_froude_x, &a.gq_froude_y});
    // The grid-quality values start from the initial flow, not from zero, so geometry and flow
    // must be set up by now. A mesh is passed over, as these formulas need a dx and dy per cell.
    if (!grid_is_mesh(geo)) {
      const real dt = run.clock.dt;
      for (int i = 1; i <= geo.ncells; ++i) {
        const real c = std::sqrt(grav * f.h(i));
        a.gq_courant_x(i) = courant_of(geo.dx(i), dt, f.u(i), c);
        a.gq_courant_y(i) = courant_of(geo.dy(i), dt, f.v(i), c);
        a.gq_froude_x(i) = froude_of(geo.dx(i), dt, f.u(i), c);
        a.gq_froude_y(i) = froude_of(geo.dy(i), dt, f.v(i), c);
      }
    }
  }
  if (!calc_sed) s.sed_on = false;
  if (s.sed_on) {
    resolve_window(run, s.sed);
    stat_sed_acc& a = s.sed_acc;
    allocate(n, {&a.max_x, &a.max_y, &a.max_mag, &a.net_x, &a.net_y, &a.net_mag, &a.gross, &a.conc_res});
  }
  if (!calc_sal) s.salt_on = false;
  if (s.salt_on) {
    resolve_window(run, s.salt);
    allocate(n, {&s.salt_acc.avg, &s.salt_acc.norm_res});
  }
  if (!waves_on_flow_grid(run.control.run_mode)) s.wave_on = false;
  if (s.wave_on) {
    // Nothing gathers the wave statistics: the group is switched off, so
    // that neither the file nor the summary holds a group of nothing.
    diag_warning(run.diag, "Wave statistics are not computed", "  No wave statistics are written");
    s.wave_on = false;
  }
  // Comes after resolve_window, so a window taken from GLOBAL is judged as the group's own.
  check_window(run, "Flow", s.flow_on, s.flow);
  check_window(run, "Sediment", s.sed_on, s.sed);
  check_window(run, "Salinity", s.salt_on, s.salt);
}

void stat_print(model_run& run) {
  const stat_groups& s = run.stats;
  message_lines lines;
  // Dividing by 3600 supposes windows in seconds, so the summary must be printed before any group
  // closes and turns its window into hours.
  auto group = [&lines](bool on, const char* title, const stat_window& w) {
    if (!on) return;
    lines.push_back("");
    lines.push_back(title);
    lines.push_back("  Starting at:                " + ff::F(w.start / 3600.0f, 7, 2) + " hrs");
    lines.push_back("  Ending at:                  " + ff::F(w.end / 3600.0f, 7, 2) + " hrs");
    lines.push_back("  Interval:                   " + ff::F(w.interval / 3600.0f, 7, 2) + " hrs");
  };
  group(s.flow_on, "Flow Statistics:                ON", s.flow);
  group(s.sed_on, "Sediment Statistics:            ON", s.sed);
  group(s.salt_on, "Salinity Statistics:            ON", s.salt);
  group(s.wave_on, "Wave Statistics:                ON", s.wave);
  if (!lines.empty()) diag_write_block(run.diag, lines);
}

}  // namespace xur
