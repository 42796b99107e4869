// The statistics across a hot start: the state of every open statistics
// window travels in the hot start file as pieces of the carried-state
// table, so that a continued run's statistics equal those of an
// uninterrupted run; and what a continued run makes of them when its
// window is another than the one saved.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "datafile/model_side/nl_step_appender.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "frame/fortran_format.h"
#include "input/carried_state.h"
#include "input/dataset_readers.h"
#include "input/hotstart.h"
#include "output/statistics.h"
#include "run/model_run.h"

namespace xur {

bool hotstart_group_property(const std::string& file, const std::string& path, const char* name,
                             std::vector<double>& values, bool write) {
  nl_file_handle fid;
  if (fid.open(file, !write) < 0) return false;
  const bool done = nl_group_property(fid.id(), path, name, values, write);
  // The close writes the property out: its failure is the write's.
  return fid.close() >= 0 && done;
}

namespace {

constexpr int group_count = 3;

// Group k's pieces of the table (1 flow, 2 sediment, 3 salinity): its
// accumulators and its window.
struct stat_piece_names {
  carried_name values, window;
};
constexpr stat_piece_names stat_pieces[group_count] = {
    {piece::flow_statistics, piece::flow_statistics_window},
    {piece::sediment_statistics, piece::sediment_statistics_window},
    {piece::salinity_statistics, piece::salinity_statistics_window}};
const char* const legacy_window_property = "Statistics_Window";

// A window's numbers as a hot start carries them: sample count, start, end
// and interval (s).
enum window_number : int { window_samples, window_start, window_end, window_interval, window_numbers };

// Whether the saved samples serve the window of this run: the same start
// and interval sample at the same times, whatever the end.
bool same_samples(const std::vector<double>& saved, const stat_window& w) {
  return std::fabs(saved[window_start] - w.start) < 1e-3 && std::fabs(saved[window_interval] - w.interval) < 1e-3;
}

// Hours, as "0.600".
std::string hours_of(double hours) {
  const std::string f = ff::F(hours, 12, 3);
  return f.substr(f.find_first_not_of(' '));
}
std::string hours_text(double seconds) { return hours_of(seconds / 3600.0); }

// The times (h) of the group's dataset `name` in the statistics file, when
// it holds it: the window it was written for.
bool written_window(const model_run& run, const std::string& name, std::vector<double>& times) {
  const stat_groups& s = run.stats;
  times.clear();
  if (!path_exists(s.file)) return false;
  nl_file_handle fid;
  if (fid.open(s.file, true) < 0) return false;
  nl_group_handle gid;
  if (gid.open(fid.id(), s.path + name) < 0) return false;
  int count = 0, status = -1;
  nl_get_dataset_num_times(gid.id(), count, status);
  if (status < 0 || count < 1) return false;
  times.assign(static_cast<std::size_t>(count), 0.0);
  nl_read_dataset_times(gid.id(), count, times, status);
  return status >= 0;
}

// Group k's window and switch (1 flow, 2 sediment, 3 salinity).
const stat_window& window_of(const model_run& run, int k) {
  return k == 1 ? run.stats.flow : k == 2 ? run.stats.sed : run.stats.salt;
}

template <int k>
void get_window(const model_run& run, std::vector<double>& out) {
  const stat_window& w = window_of(run, k);
  out = {static_cast<double>(w.samples), w.start, w.end, w.interval};
}
// The window itself is this run's (its cards): only the samples taken
// carry on.
template <int k>
void put_window(model_run& run, const std::vector<double>& in) {
  constexpr double most = std::numeric_limits<int>::max() - 1;
  const std::string piece = std::string(stat_group_of(run, k).name) + "_Statistics_Window";
  stat_group_of(run, k).window->samples =
      carried_count(run, piece.c_str(), window_samples + 1, "samples taken", in[window_samples], 0.0, most);
}

// The accumulators one after the other, each over the cells 1..ncells.
template <int k>
void get_accumulators(model_run& run, std::vector<real>& out) {
  const int n = run.geometry.ncells;
  out.clear();
  for (const auto& [name, acc] : stat_group_of(run, k).accumulators) {
    if (acc->size() < n) {
      out.clear();
      return;
    }
    for (int i = 1; i <= n; ++i) out.push_back((*acc)(i));
  }
}
template <int k>
void put_accumulators(model_run& run, const std::vector<real>& in) {
  stat_group_state g = stat_group_of(run, k);
  const std::size_t n = static_cast<std::size_t>(run.geometry.ncells);
  if (in.size() != g.accumulators.size() * n) {
    diag_error(run.diag, "Dataset does not fit the grid", "   File: " + trimmed(run.hotstart.ic_file),
               "   Path: " + hotstart_cells_path(run.hotstart.ic_path) + g.name + "_Statistics",
               "   It holds " + std::to_string(in.size()) + " values per time step; the run has " +
                   std::to_string(g.accumulators.size() * n) + " (" + std::to_string(g.accumulators.size()) +
                   " fields of " + std::to_string(n) + " cells)",
               "   A dataset belongs to the grid it was written on");
  }
  std::size_t at = 0;
  for (const auto& [name, acc] : g.accumulators) {
    for (std::size_t i = 1; i <= n; ++i) (*acc)(static_cast<int>(i)) = in[at++];
  }
}

template <int k>
bool group_on(const model_run& run) {
  return k == 1 ? run.stats.flow_on : k == 2 ? run.stats.sed_on : run.stats.salt_on;
}

// A file written before the statistics joined the carried state holds each
// accumulator as a dataset under "Statistics/<group>/" (on a mesh its
// cells' own values under Cells/ below), and the window as a property of
// the first: read into the form of the table's pieces.
bool read_legacy(model_run& run, stat_group_state& g, std::vector<double>& window, std::vector<real>& values) {
  const std::string& file = run.hotstart.ic_file;
  const std::string path = std::string("Statistics/") + g.name + "/";
  window.assign(window_numbers, 0.0);
  if (!hotstart_group_property(file, path + g.accumulators.begin()->first, legacy_window_property, window, false))
    return false;
  const int n = run.geometry.ncells;
  values.clear();
  array1<real> v(run.geometry.ncellsD, 0.0f);
  for (const auto& [name, acc] : g.accumulators) {
    if (!read_hotstart_record(run, path, name, v).found) return false;
    for (int i = 1; i <= n; ++i) values.push_back(v(i));
  }
  return true;
}

}  // namespace

std::vector<carried_piece> stat_carried_pieces() {
  std::vector<carried_piece> t;
  auto add = [&t](const stat_piece_names& names, bool (*on)(const model_run&),
                  void (*get)(model_run&, std::vector<real>&), void (*put)(model_run&, const std::vector<real>&),
                  void (*get_w)(const model_run&, std::vector<double>&),
                  void (*put_w)(model_run&, const std::vector<double>&)) {
    carried_piece v{names.values, "none", carried_form::values, on_every_grid, on, "  Read statistics: "};
    v.get_values = get;
    v.put_values = put;
    t.push_back(v);
    carried_piece w{names.window, "none", carried_form::numbers, on_every_grid, on, "  Read statistics window: "};
    w.get_numbers = get_w;
    w.put_numbers = put_w;
    w.count = window_numbers;
    t.push_back(w);
  };
  add(stat_pieces[0], group_on<1>, get_accumulators<1>, put_accumulators<1>,
      get_window<1>, put_window<1>);
  add(stat_pieces[1], group_on<2>, get_accumulators<2>, put_accumulators<2>,
      get_window<2>, put_window<2>);
  add(stat_pieces[2], group_on<3>, get_accumulators<3>, put_accumulators<3>,
      get_window<3>, put_window<3>);
  return t;
}

void stat_read_legacy_state(model_run& run) {
  for (int k = 1; k <= group_count; ++k) {
    stat_group_state g = stat_group_of(run, k);
    if (!*g.on) continue;
    const carried_name values = stat_pieces[k - 1].values;
    const carried_name window = stat_pieces[k - 1].window;
    if (carried_piece_read(run, window)) continue;
    std::vector<double> w;
    std::vector<real> v;
    if (!read_legacy(run, g, w, v)) continue;
    diag_message(run.diag, "  Read statistics: Statistics/" + std::string(g.name) + "/");
    carried_piece_set(run, values, v);
    carried_piece_set(run, window, w);
  }
}

void stat_read_hotstart(model_run& run) {
  const real t = run.clock.time;
  constexpr real tolerance = 1.0e-4f;
  for (int k = 1; k <= group_count; ++k) {
    stat_group_state g = stat_group_of(run, k);
    if (!*g.on) continue;
    const stat_window& w = *g.window;
    const std::string group = std::string(g.name) + " statistics";
    const carried_name values = stat_pieces[k - 1].values;
    const carried_name window = stat_pieces[k - 1].window;
    const std::vector<double> saved = carried_numbers(run, window);
    // The saved samples serve a window of the same start and interval,
    // lengthened or shortened, so long as it is still open.
    const bool carried = saved.size() == window_numbers && carried_piece_read(run, values);
    const bool takes = carried && w.start < t - tolerance && same_samples(saved, w);
    if (!takes) {
      carried_piece_drop(run, values);
      carried_piece_drop(run, window);
    }
    if (w.end >= 0.0f && t > w.end + tolerance) {
      *g.on = false;
      diag_message(run.diag, group + " window ended before the start: not written in this run");
      continue;
    }
    if (takes || w.start >= t - tolerance) {
      if (carried && takes && std::fabs(saved[window_end] - w.end) >= 1e-3) {
        diag_message(run.diag, group + " window changed to " + hours_text(w.start) + "-" + hours_text(w.end) +
                                   " hours: it goes on from the samples the hot start carries");
      }
      continue;
    }
    // The window began before the join and the hot start carries no
    // samples of it: a window the statistics file holds, written by the
    // run before, is kept as it is.
    std::vector<double> times;
    if (written_window(run, g.written, times)) {
      *g.on = false;
      diag_message(run.diag,
                   group + " already written: " + run.stats.file + " keeps the window " +
                       hours_of(times.front()) + "-" + hours_of(times.back()) + " hours",
                   "  The hot start at " + hours_text(t) + " hours carries no samples of the window " +
                       hours_text(w.start) + "-" + hours_text(w.end) + " hours");
      continue;
    }
    diag_warning(run.diag, "No " + lower_case(group) + " state in hot start file: " + run.hotstart.ic_file,
                 "  " + group + " start from zero at the start time");
  }
}

}  // namespace xur
