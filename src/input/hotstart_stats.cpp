// The statistics across a hot start: the state of every open statistics
// window travels in the hot start file, so that a continued run's
// statistics equal those of an uninterrupted run.

#include <cmath>
#include <string>
#include <vector>

#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "input/dataset_readers.h"
#include "input/hotstart.h"
#include "output/dataset_writers.h"
#include "output/statistics.h"
#include "run/model_run.h"

namespace xur {

bool hotstart_group_property(const std::string& file, const std::string& path, const char* name,
                             std::vector<double>& values, bool write) {
  const int count = static_cast<int>(values.size());
  nl_file_handle fid;
  if (fid.open(file, !write) < 0) return false;
  int done = -1;
  nl_group_handle gid;
  if (gid.open(fid.id(), path) >= 0) {
    nl_group_handle props;
    hid_t pid = -1, opened = -1;
    nl_open_property_group(gid.id(), pid, opened);
    // A plain group (not a dataset's) gets its property group at the first
    // property written to it.
    if (opened < 0 && write) nl_create_property_group(gid.id(), pid, opened);
    props.adopt(opened < 0 ? -1 : pid);
    if (opened >= 0) {
      if (write) {
        nl_prop_write_double(pid, name, count, values, 0, done);
      } else {
        int exists = 0;
        nl_prop_exists(pid, name, exists, done);
        if (done >= 0 && exists == 1) {
          nl_prop_read_double(pid, name, count, values, done);
        } else {
          done = -1;
        }
      }
      if (props.close() < 0) done = -1;
    }
    if (gid.close() < 0) done = -1;
  }
  // The close writes the property out: its failure is the write's.
  return fid.close() >= 0 && done >= 0;
}

namespace {

constexpr int group_count = 3;
const char* const state_property = "Statistics_Window";

std::string state_path(const stat_group_state& g) { return std::string("Statistics/") + g.name + "/"; }

// Whether a model data file holds the group at `path`.
bool file_has(const std::string& file, const std::string& path) {
  if (!path_exists(file)) return false;
  nl_file_handle fid;
  if (fid.open(file, true) < 0) return false;
  nl_group_handle gid;
  return gid.open(fid.id(), path) >= 0;
}

// The window property of a group's first accumulator: sample count, start,
// end and interval (s). Reading returns false when it is missing.
bool window_property(const std::string& file, const std::string& path, std::vector<double>& values, bool write) {
  return hotstart_group_property(file, path, state_property, values, write);
}

bool same_window(const std::vector<double>& saved, const stat_window& w) {
  return std::fabs(saved[1] - w.start) < 1e-3 && std::fabs(saved[2] - w.end) < 1e-3 &&
         std::fabs(saved[3] - w.interval) < 1e-3;
}

// The saved state of group g into its accumulators; false, with nothing
// changed, when the file holds no state for this window.
bool load_state(model_run& run, stat_group_state& g) {
  const std::string& file = run.hotstart.ic_file;
  const std::string path = state_path(g);
  std::vector<double> window(4, 0.0);
  if (!window_property(file, path + g.accumulators.front().first, window, false)) return false;
  if (!same_window(window, *g.window)) return false;
  const int n = run.geometry.ncellsD;
  std::vector<array1<real>> values;
  for (const auto& [name, acc] : g.accumulators) {
    array1<real> v(n, 0.0f);
    int ntimes = 0, status = 0;
    double reftime = 0.0;
    real time = 0.0f;
    if (grid_is_mesh(run.geometry))
      read_scal_cells_last_nolu(run, file, hotstart_cells_path(path) + name, ntimes, v, reftime, time, status);
    if (!grid_is_mesh(run.geometry) || status < 0)
      read_scal_dset_last_nolu(run, file, path + name, ntimes, v, reftime, time, status);
    if (status < 0) return false;
    values.push_back(std::move(v));
  }
  for (std::size_t k = 0; k < values.size(); ++k) *g.accumulators[k].second = std::move(values[k]);
  g.window->samples = static_cast<int>(window[0]);
  return true;
}

}  // namespace

void stat_write_hotstart(model_run& run, const std::string& file) {
  const real t = run.clock.time_hours;
  for (int k = 1; k <= group_count; ++k) {
    stat_group_state g = stat_group_of(run, k);
    if (!*g.on) continue;
    const std::string path = state_path(g);
    for (const auto& [name, acc] : g.accumulators) write_scalar_dataset(run, file, path, name, *acc, "none", t, 1);
    if (grid_is_mesh(run.geometry)) {
      for (const auto& [name, acc] : g.accumulators)
        write_scalar_cell_dataset(run, file, hotstart_cells_path(path), name, *acc, "none", t);
    }
    std::vector<double> window = {static_cast<double>(g.window->samples), g.window->start, g.window->end,
                                  g.window->interval};
    if (!window_property(file, path + g.accumulators.front().first, window, true)) {
      diag_error(run.diag, "Could not write hot start file: " + file, "  Path: " + path);
    }
  }
}

void stat_read_hotstart(model_run& run) {
  const real t = run.clock.time;
  constexpr real tolerance = 1.0e-4f;
  const stat_groups& s = run.stats;
  for (int k = 1; k <= group_count; ++k) {
    stat_group_state g = stat_group_of(run, k);
    if (!*g.on) continue;
    const stat_window& w = *g.window;
    const std::string group = std::string(g.name) + " statistics";
    if (w.end >= 0.0f && t > w.end + tolerance) {
      *g.on = false;
      diag_message(run.diag, group + " window ended before the start: not written in this run");
      continue;
    }
    if (file_has(s.file, s.path + g.written)) {
      *g.on = false;
      diag_message(run.diag, group + " already written: " + s.file);
      continue;
    }
    if (w.start < t - tolerance && !load_state(run, g)) {
      diag_warning(run.diag, "No " + lower_case(group) + " state in hot start file: " + run.hotstart.ic_file,
                   "  " + group + " start from zero at the start time");
    }
  }
}

}  // namespace xur
