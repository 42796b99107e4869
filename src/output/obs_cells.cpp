// Observation cells: time series of chosen grid-file cells in one text
// file per variable of a group,
//   % time(hrs)        12        37          (ids, at most 255 to a line)
//       1.0000 -1.2345E-02  6.7890E-03       (time, values at those cells)
// The records of a group are written at the first step at or past each
// multiple of the group's increment.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/input_files.h"
#include "frame/listing_files.h"
#include "frame/series_cut.h"
#include "frame/text.h"
#include "frame/text_output.h"
#include "output/interval_samples.h"
#include "output/out_files.h"
#include "output/point_outputs.h"
#include "output/text_outputs.h"
#include "run/finite_guard.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr real no_value = -999.0f;
const std::string header_start = "% time(hrs)";

// Whether a variable of a group has a file in this run ("velpro" and
// "Csuspro" have one that holds only its header).
bool has_file(const model_run& run, int k, const std::string& variable) {
  if (k != obs_transport) return true;
  if (variable == "Csus" || variable == "qtx" || variable == "qty") return run.sediment.settings.calc_sed;
  if (variable == "sal") return run.sal_params.calc_sal;
  return true;
}

void write_header(text_file& out, const obs_group& g) {
  const int n = g.cells.size();
  std::string line = header_start;
  for (int i = 1; i <= n; ++i) {
    line += ff::I(g.cells(i), 10);
    if (i % record_values_per_line == 0 && i < n) {
      out << line << "\n";
      line = header_start;
    }
  }
  out << line << "\n";
}

// Checks the listed cells against the grid file and finds their active
// cells (on a mesh its elements, by their numbers in the .2dm file). A land
// cell is warned of once, here.
void map_cells(model_run& run, obs_group& g) {
  const grid_geometry& geo = run.geometry;
  const int nfull = geo.file_cell_count();
  g.active = array1<int>(g.cells.size(), 0);
  for (int i = 1; i <= g.cells.size(); ++i) {
    const int id = g.cells(i);
    if (id < 1 || id > nfull) {
      const std::string place = i <= g.lines.size() ? "  Line " + std::to_string(g.lines(i)) + " of " + g.card_file
                                                    : std::string("  Listed in the card file");
      diag_error(run.diag, "Invalid observation cell ID: " + std::to_string(id),
                 "  Observation group: " + g.name + (g.block.empty() ? "" : " (" + g.block + ")"), place,
                 "  Cell IDs must lie between 1 and " + std::to_string(nfull));
    }
    g.active(i) = geo.active_cell(id);
    if (g.active(i) == 0) {
      diag_warning(run.diag, "Observation cell " + std::to_string(id) + " is not an active cell",
                   "  Observation group: " + g.name, "  Its values are written as -999.0");
    }
  }
}

// A record line of an observation series: its time opens it; header lines
// open with "%".
bool obs_record_time(const std::string& line, double& hours) {
  return line.rfind("%", 0) != 0 && leading_time(line, hours);
}

// Appends one record line: the time, then the value of each listed cell
// (-999.0 for a land cell), through the writer of every time series. The
// first record of a continued run in a file of the run before drops that
// run's records from the join on and begins with a header line of its own.
template <class Value>
void obs_write_record(model_run& run, const obs_group& g, int variable, Value value, std::vector<real>& values) {
  if (continued_series_cut(run, g.files(variable), continued_from(run), obs_record_time)) {
    text_file o(run.diag, g.files(variable), text_mode::append);
    write_header(o, g);
    o.end_record();
    o.close();
  }
  const int n = g.active.size();
  values.resize(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const int cell = g.active(i);
    values[static_cast<std::size_t>(i - 1)] = cell > 0 ? value(cell) : no_value;
  }
  // A series line is never written with a value that is no number.
  if (const int at = first_non_finite(values.data(), n)) {
    diag_error(run.diag, "Value not finite in an observation cell series: " + g.files(variable),
               "   Cell: " + std::to_string(g.cells(at)) + " (as the grid file numbers it)",
               "   Value: " + number_text(values[static_cast<std::size_t>(at - 1)]));
  }
  append_series_record(run.diag, g.files(variable), run.clock.time_hours, values);
}

void write_group(model_run& run, int k) {
  const obs_group& g = run.output.obs_groups(k);
  std::vector<real> values;
  const flow_state& f = run.flow;
  const bool sed_on = run.sediment.settings.calc_sed;
  switch (k) {
    case obs_time_series:
      obs_write_record(run, g, 1, [&](int i) { return f.u(i); }, values);
      obs_write_record(run, g, 2, [&](int i) { return f.v(i); }, values);
      obs_write_record(run, g, 3, [&](int i) { return f.eta(i); }, values);
      break;
    case obs_flow_rate:
      obs_write_record(run, g, 1, [&](int i) { return f.u(i) * f.h(i); }, values);
      obs_write_record(run, g, 2, [&](int i) { return f.v(i) * f.h(i); }, values);
      break;
    case obs_transport: {
      const sed_conc_state& c = run.sediment.conc;
      if (sed_on) {
        obs_write_record(
            run, g, 1, [&](int i) { return c.fsusp(i) * c.Ct(i) * static_cast<real>(f.iwet(i)); }, values);
        obs_write_record(run, g, 2, [&](int i) { return c.qtx(i); }, values);
        obs_write_record(run, g, 3, [&](int i) { return c.qty(i); }, values);
      }
      if (run.sal_params.calc_sal) obs_write_record(run, g, 4, [&](int i) { return run.sal_state.sal(i); }, values);
      break;
    }
    case obs_bed_composition: {
      if (!sed_on) break;
      const sed_bed_state& b = run.sediment.bed;
      for (int s = 1; s <= run.sediment.settings.nsed; ++s) {
        obs_write_record(run, g, 1, [&](int i) { return b.pbk(i, s, 1); }, values);
      }
      break;
    }
    default: break;
  }
}

}  // namespace

void obs_files_init(model_run& run) {
  output_records& out = run.output;
  const std::string prefix = trimmed(run.files.flow_path) + trimmed(run.files.project_name) + "_";
  for (int k = 1; k <= obs_group_count; ++k) {
    obs_group& g = out.obs_groups(k);
    if (!g.on) {
      g.increment = -1.0f;
      continue;
    }
    g.increment = std::max(g.increment, static_cast<real>(run.clock.dt_base));
    g.files = array1<std::string>(g.variables.size());
    for (int j = 1; j <= g.variables.size(); ++j) g.files(j) = prefix + trimmed(g.variables(j)) + ".txt";
    map_cells(run, g);
  }
  constexpr const char* increment_cards[obs_group_count] = {"TIME_SERIES_INCREMENT", "FLOW_RATE_INCREMENT",
                                                            "Q_TRANS_RATE_INCREMENT", "BED_COMPOSITION_INCREMENT"};
  for (int k = 1; k <= obs_group_count; ++k) {
    const obs_group& g = out.obs_groups(k);
    if (!g.on) continue;
    const message_lines note = interval_sampling_note(
        run.clock, "Observation cells (" + std::string(increment_cards[k - 1]) + ")", g.increment, 0.0, -1.0);
    if (!note.empty()) diag_message_lines(run.diag, note);
  }

  // The block of each group, for messages.
  constexpr const char* block_cards[obs_group_count] = {"ELEV_OBS_CELLS_BEGIN", "FLOW_OBS_CELLS_BEGIN",
                                                        "Q_TRANS_OBS_CELLS_BEGIN", "BED_OBS_CELLS_BEGIN"};
  // A cold start replaces only the run's own files: every file is checked
  // before the first is touched.
  const bool cold = run.hotstart.cold_start;
  for (int pass = cold ? 1 : 2; pass <= 2; ++pass) {
    for (int k = 1; k <= obs_group_count; ++k) {
      const obs_group& g = out.obs_groups(k);
      if (!g.on) continue;
      for (int j = 1; j <= g.variables.size(); ++j) {
        if (!has_file(run, k, g.variables(j))) continue;
        const std::string& file = g.files(j);
        if (pass == 1 || !cold) refuse_output_over_input(run.diag, run.files.inputs, block_cards[k - 1], file);
        if (pass == 1) {
          refuse_foreign_listing(run.diag, block_cards[k - 1], "an observation series of XUR", file,
                                 [](const std::string& line) { return line.rfind(header_start, 0) == 0; });
          continue;
        }
        // A continued run appends, after a header line of its own; to a
        // file of the run before it, at its first record, once the join
        // is known.
        if (!cold && path_exists(file)) {
          continue_series(run, file);
          continue;
        }
        text_file o(run.diag, file, cold ? text_mode::replace : text_mode::append);
        write_header(o, g);
        o.end_record();
        o.close();
      }
    }
  }
}

void out_obs_cells(model_run& run) {
  const run_clock& c = run.clock;
  for (int k = 1; k <= obs_group_count; ++k) {
    const obs_group& g = run.output.obs_groups(k);
    if (!g.on || !(g.increment > 0.0f)) continue;
    if (interval_sample_due(c, g.increment)) write_group(run, k);
  }
}

}  // namespace xur
