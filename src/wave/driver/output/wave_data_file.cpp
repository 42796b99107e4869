#include "wave/driver/output/wave_data_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "output/out_files.h"
#include "run/model_run.h"
#include "wave/driver/input/sim_file.h"
#include "wave/driver/output/data_file_step.h"
#include "wave/driver/output/output_files.h"
#include "wave/driver/output/wave_output.h"
#include "wave/driver/spectrum/grid_orientation.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

// The value arrays of one call, in the input orientation.
struct nolu_values {
  std::vector<real> wave, radstress, height, period, direction, breaking, depth, level, currents;
};

// A world direction in degrees: 360 added once below 0, taken off once above 360.
real world_direction(real grid_dir, real azimuth) {
  real d = grid_dir + azimuth;
  if (d < 0.0f) d += 360.0f;
  if (d > 360.0f) d -= 360.0f;
  return d;
}

// The grid's points in the input orientation.
std::size_t record_points(const model_run& run) {
  const wave_model& w = run.wave;
  return static_cast<std::size_t>(w.grid.ni) * static_cast<std::size_t>(w.grid.nj);
}

// The value arrays of a record of the run, sized, each as the run writes it.
nolu_values sized_values(const model_run& run, std::size_t n) {
  const wave_model& w = run.wave;
  nolu_values v;
  v.wave.resize(2 * n);
  v.height.resize(n);
  v.period.resize(n);
  v.direction.resize(n);
  if (w.options.irs > 0) v.radstress.resize(2 * n);
  if (w.options.ibk > 0) v.breaking.resize(n);
  if (wave_coupled(run)) {
    if (bed_goes_to_wave(run.control.zb_transfer_method)) v.depth.resize(n);
    v.level.resize(n);
    v.currents.resize(2 * n);
  }
  return v;
}

nolu_values build_values(const model_run& run) {
  const wave_model& w = run.wave;
  const wave_results& r = w.results;
  const int k = w.orientation;
  const bool swapped = corner_turns_grid(k);
  const int ni = swapped ? w.grid.nj : w.grid.ni;
  const int nj = swapped ? w.grid.ni : w.grid.nj;
  const real a = w.grid.azimuth * w.consts.deg_to_rad;
  const real ca = std::cos(a), sa = std::sin(a);
  const bool coupled = wave_coupled(run);

  nolu_values v = sized_values(run, record_points(run));
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      const std::size_t m = static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * ni;
      const pass_cell c = input_to_pass(k, ni, nj, i, j);
      const real h = r.Height(c.i, c.j);
      const real d = world_direction(r.Direction(c.i, c.j), w.grid.azimuth);
      v.height[m] = h;
      v.period[m] = r.Period(c.i, c.j);
      v.direction[m] = d;
      v.wave[2 * m] = h * std::cos(d * w.consts.deg_to_rad);
      v.wave[2 * m + 1] = h * std::sin(d * w.consts.deg_to_rad);
      if (!v.radstress.empty()) {
        // The forcing lies along the pass grid's axes: back to the grid's
        // own axes first, then into the world frame.
        real fx = 0.0f, fy = 0.0f;
        turn_vector_back(k, r.force_x(c.i, c.j), r.force_y(c.i, c.j), fx, fy);
        v.radstress[2 * m] = fx * ca - fy * sa;
        v.radstress[2 * m + 1] = fx * sa + fy * ca;
      }
      if (!v.breaking.empty()) {
        v.breaking[m] = w.options.ibk == 1 ? static_cast<real>(r.brk_flag(c.i, c.j)) : r.brk_diss(c.i, c.j);
      }
      if (coupled) {
        const wave_flow_fields& f = w.flow_fields;
        // The flow model's depth, except for the corners that exchange the
        // axes, whose pass depth (with the water level) is written instead:
        // kept so, as the files written so far hold it.
        if (!v.depth.empty()) v.depth[m] = swapped ? w.pass.depth_oriented(c.i, c.j) : f.flow_depth(i, j);
        v.level[m] = f.flow_water_level(i, j);
        const real u = f.flow_u(i, j), vv = f.flow_v(i, j);
        v.currents[2 * m] = u * ca - vv * sa;
        v.currents[2 * m + 1] = u * sa + vv * ca;
      }
    }
  }
  return v;
}

// The datasets of a record in the order written.
std::vector<step_dataset> record_datasets(const model_run& run, const nolu_values& v) {
  std::vector<step_dataset> datasets;
  datasets.push_back({"Wave", nl_dataset_kind::vector, v.wave});
  if (!v.radstress.empty()) datasets.push_back({"RadStress", nl_dataset_kind::vector, v.radstress});
  datasets.push_back({"Height", nl_dataset_kind::scalar, v.height});
  datasets.push_back({"Period", nl_dataset_kind::scalar, v.period});
  datasets.push_back({"Direction", nl_dataset_kind::scalar, v.direction});
  if (!v.breaking.empty()) datasets.push_back({"Breaking_Dissipation", nl_dataset_kind::scalar, v.breaking});
  if (!v.depth.empty()) datasets.push_back({"Depth", nl_dataset_kind::scalar, v.depth});
  if (wave_coupled(run)) {
    datasets.push_back({"Water_Level", nl_dataset_kind::scalar, v.level});
    datasets.push_back({"Currents", nl_dataset_kind::vector, v.currents, 0, 4});
  }
  return datasets;
}

// The value arrays of a record in the order written (const with `v`).
template <class Values>
auto record_arrays(Values& v) {
  using values_array = std::conditional_t<std::is_const_v<Values>, const std::vector<real>, std::vector<real>>;
  std::vector<values_array*> arrays;
  for (values_array* a : {&v.wave, &v.radstress, &v.height, &v.period, &v.direction, &v.breaking, &v.depth, &v.level,
                          &v.currents}) {
    if (!a->empty()) arrays.push_back(a);
  }
  return arrays;
}

// The time of the step in hours: the exchange's model time in a coupled
// run (the spectra a hot start skipped count), else the spectrum index.
double step_time(const model_run& run) {
  if (wave_coupled(run)) {
    const real cycles = static_cast<real>(run.wave.hot_start_skipped + run.control.steering_cycle - 1);
    const real hours = cycles * run.control.steering_interval / 3600.0f;
    return static_cast<double>(hours);
  }
  return static_cast<double>(static_cast<real>(run.wave.spec_index));
}

// The data file of an earlier run goes at the first spectrum. Only a model
// data file is ever removed: a regular file of another kind was not written
// by the model, is kept, and stops the run; anything else in its place
// cannot be removed and stops it too.
void remove_old_file(model_run& run, const std::string& name) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(name, ec);
  if (ec || !std::filesystem::exists(status)) return;
  check_output_slot(run, slot_data_file);
  bool removed = false;
  if (std::filesystem::is_regular_file(status)) {
    {
      nl_file_handle file;
      if (file.open(name, true) < 0) {
        wave_stop(run, {"!ERROR - The data file " + wave_quoted(name) + " named by " +
                        wave_slot_entry(slot_data_file) + " is no model data file: it is kept"});
      }
    }
    removed = std::filesystem::remove(name, ec) && !ec;
  }
  if (removed) return;
  wave_notice(run, {"ERROR: Could not access: " + name});
  fatal_wait(run.diag.console, "Press <RETURN> to continue");
}

// The record as the hot start carries it: its time, then its values in the
// order written.
void hold_record(wave_model& w, double time, const nolu_values& v) {
  std::vector<real>& held = w.held_record;
  held.clear();
  held.push_back(static_cast<real>(time));
  for (const std::vector<real>* a : record_arrays(v)) held.insert(held.end(), a->begin(), a->end());
}

// The wave model's lines go to the console and, in a coupled run, to the
// diagnostic file; a stop does not wait.
class wave_voice : public data_file_voice {
 public:
  explicit wave_voice(model_run& run) : run_(run) {}
  void line(const std::string& text) override { wave_notice(run_, {text}); }
  [[noreturn]] void stop(const std::string& text, const std::string& reason, const char*) override {
    if (reason.empty()) wave_stop(run_, {text});
    wave_stop(run_, {text, "  " + reason});
  }

 private:
  model_run& run_;
};

// Appends the record `v` of `time` to the run's data file.
void append_record(model_run& run, double time, const nolu_values& v) {
  wave_model& w = run.wave;
  data_file_step step;
  step.file_name = w.file_names[slot_data_file];
  step.time = time;
  step.n = static_cast<int>(v.height.size());
  // The reference time of a coupled run's datasets is the run's start,
  // which never changes during the run.
  if (wave_coupled(run)) step.reftime = reftime_stamp::after_location;
  step.reference_julian = run.output.reference_julian;
  step.checked = &w.data_file_checked;
  const std::vector<step_dataset> datasets = record_datasets(run, v);
  wave_voice voice(run);
  append_data_step(step, datasets, voice);
}

}  // namespace

void write_wave_nolu(model_run& run) {
  wave_model& w = run.wave;
  const nolu_values v = build_values(run);
  const double time = step_time(run);
  const std::string& name = w.file_names[slot_data_file];

  int done = 0;
  nl_initialize(done);
  // A hot start continues the data file of the run it starts from.
  const bool continued = wave_coupled(run) && !run.hotstart.cold_start;
  if (w.itms == 1 && !continued) remove_old_file(run, name);
  // A record serves the exchange it is stamped with, which may lie after
  // the join: the earlier run's records from this run's first one on go.
  if (w.itms == 1 && continued) replace_records_from(run, name, time - 1.0e-4);

  append_record(run, time, v);
  if (wave_coupled(run) && run.hotstart.hs_output) hold_record(w, time, v);
}

void write_wave_join_record(model_run& run) {
  wave_model& w = run.wave;
  const std::vector<real>& held = w.held_record;
  if (held.empty() || !wave_coupled(run)) return;
  nolu_values v = sized_values(run, record_points(run));
  const auto arrays = record_arrays(v);
  std::size_t total = 1;
  for (const std::vector<real>* a : arrays) total += a->size();
  // A record of another grid or other options is not this run's.
  if (held.size() != total) return;
  const double time = static_cast<double>(held[0]);
  const std::string& name = w.file_names[slot_data_file];
  int done = 0;
  nl_initialize(done);
  if (data_file_holds_step(name, "Height", time)) return;
  auto from = held.begin() + 1;
  for (std::vector<real>* a : arrays) {
    std::copy(from, from + static_cast<std::ptrdiff_t>(a->size()), a->begin());
    from += static_cast<std::ptrdiff_t>(a->size());
  }
  append_record(run, time, v);
}

}  // namespace xur
