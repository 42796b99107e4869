#include "wave/driver/output/wave_data_file.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "run/model_run.h"
#include "wave/driver/input/sim_file.h"
#include "wave/driver/output/output_files.h"
#include "wave/driver/output/wave_output.h"
#include "wave/driver/spectrum/grid_orientation.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

enum class dataset_kind { scalar, vector };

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

nolu_values build_values(const model_run& run) {
  const wave_model& w = run.wave;
  const wave_results& r = w.results;
  const int k = w.orientation;
  const bool swapped = k == 1 || k == 3;
  const int ni = swapped ? w.grid.nj : w.grid.ni;
  const int nj = swapped ? w.grid.ni : w.grid.nj;
  const std::size_t n = static_cast<std::size_t>(ni) * static_cast<std::size_t>(nj);
  const real a = w.grid.azimuth * w.consts.deg_to_rad;
  const real ca = std::cos(a), sa = std::sin(a);
  const bool coupled = wave_coupled(run);

  nolu_values v;
  v.wave.resize(2 * n);
  v.height.resize(n);
  v.period.resize(n);
  v.direction.resize(n);
  if (w.options.irs > 0) v.radstress.resize(2 * n);
  if (w.options.ibk > 0) v.breaking.resize(n);
  if (coupled) {
    if (run.control.zb_transfer_method > 0) v.depth.resize(n);
    v.level.resize(n);
    v.currents.resize(2 * n);
  }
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
    hid_t file = -1, opened = -1;
    nl_open_file(name, 1, file, opened);
    if (opened < 0) {
      wave_stop(run, {"!ERROR - The data file " + wave_quoted(name) + " named by " +
                      wave_slot_entry(slot_data_file) + " is no model data file: it is kept"});
    }
    int closed = 0;
    nl_close_file(file, closed);
    removed = std::filesystem::remove(name, ec) && !ec;
  }
  if (removed) return;
  wave_notice(run, {"ERROR: Could not access: " + name});
  fatal_wait(run.diag.console, "Press <RETURN> to continue");
}

void write_dataset(model_run& run, hid_t parent, const std::string& name, dataset_kind kind, int location_j,
                   double time, int n, const std::vector<real>& values) {
  hid_t dataset = -1, status = -1;
  int done = 0;
  nl_open_group(parent, name, dataset, status);
  if (status < 0) {
    if (kind == dataset_kind::scalar) {
      nl_create_scalar_dataset(parent, name, "none", "Hours", 0, dataset, status);
    } else {
      nl_create_vector_dataset(parent, name, "none", "Hours", 0, dataset, status);
    }
    if (status < 1) wave_stop(run, {"COULD NOT CREATE DATASET - " + name});
    wave_notice(run, {"CREATED DATASET - " + name});
    if (kind == dataset_kind::scalar) {
      nl_set_scalar_data_location(dataset, 0, done);
    } else {
      nl_set_vector_data_location_ij(dataset, 0, location_j, done);
    }
    // The reference time of a coupled run's datasets is the run's start,
    // which never changes during the run.
    if (wave_coupled(run)) nl_write_dataset_reftime(dataset, run.output.reference_julian, done);
  }
  const nl_span<const nl_real> span(values.data(), values.size());
  if (kind == dataset_kind::scalar) {
    nl_write_scalar_timestep_float(dataset, time, n, span, done);
  } else {
    nl_write_vector_timestep_float(dataset, time, n, 2, span, done);
  }
  nl_close_group(dataset, done);
}

}  // namespace

void write_wave_nolu(model_run& run) {
  wave_model& w = run.wave;
  const nolu_values v = build_values(run);
  const int n = static_cast<int>(v.height.size());
  const double time = step_time(run);
  const std::string& name = w.file_names[slot_data_file];

  int done = 0;
  nl_initialize(done);
  // A hot start continues the data file of the run it starts from.
  const bool continued = wave_coupled(run) && !run.hotstart.cold_start;
  if (w.itms == 1 && !continued) remove_old_file(run, name);

  hid_t file = -1, status = -1;
  nl_open_file(name, 0, file, status);
  if (status < 0) {
    nl_create_file(name, 0, file, status);
    wave_notice(run, {" "});
    if (status < 0) wave_stop(run, {"ERROR CREATING NOLU FILE " + name});
    wave_notice(run, {"BINARY FILE CREATED: " + name});
  }
  hid_t group = -1;
  nl_open_group(file, "Dataset", group, status);
  if (status < 0) {
    nl_create_generic_group(file, "Dataset", group, status);
    if (status < 0) {
      nl_close_file(file, done);
      wave_stop(run, {"COULD NOT CREATE DATASET - Dataset"});
    }
  }

  auto put = [&](const char* dataset, dataset_kind kind, int location_j, const std::vector<real>& values) {
    write_dataset(run, group, dataset, kind, location_j, time, n, values);
  };
  put("Wave", dataset_kind::vector, 0, v.wave);
  if (!v.radstress.empty()) put("RadStress", dataset_kind::vector, 0, v.radstress);
  put("Height", dataset_kind::scalar, 0, v.height);
  put("Period", dataset_kind::scalar, 0, v.period);
  put("Direction", dataset_kind::scalar, 0, v.direction);
  if (!v.breaking.empty()) put("Breaking_Dissipation", dataset_kind::scalar, 0, v.breaking);
  if (!v.depth.empty()) put("Depth", dataset_kind::scalar, 0, v.depth);
  if (wave_coupled(run)) {
    put("Water_Level", dataset_kind::scalar, 0, v.level);
    put("Currents", dataset_kind::vector, 4, v.currents);
  }
  nl_close_group(group, done);
  nl_close_file(file, done);
}

}  // namespace xur
