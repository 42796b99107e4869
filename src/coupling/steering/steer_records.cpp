/*
 * Fills and prepares a wave record, the set of eight wave fields that the flow grid holds once for
 * the previous and once for the next time. For waves from datasets, the time units are read first,
 * then read_dataset_record loads the raw fields and form_record turns them into dissipation,
 * breaking flag and direction vector. Smoothing works on those formed fields, and gate_record then
 * applies the threshold and the breaking factor. The direction passes from reading to forming
 * through the shared array Wang, so a record must be formed before another one is read.
 */
#include "coupling/steering/steer_records.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "numerics/smoothing.h"
#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "input/dataset_readers.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Marks a time stamp that was not read. The value is exact in single precision, so comparing with
// == is reliable.
constexpr real null_time = -999.0f;

// The five datasets in the order of steer_state::dataset_time_scale.
enum dataset_index : int { ds_height = 0, ds_period, ds_direction, ds_dissipation, ds_stress };

// The stress dataset, index 4, is served by the default branch.
const std::string& dataset_path(const model_run& run, int k) {
  const wave_dataset_paths& p = run.coupling.datasets;
  switch (k) {
    case ds_height: return p.wave_height_dset;
    case ds_period: return p.wave_period_dset;
    case ds_direction: return p.wave_dir_dset;
    case ds_dissipation: return p.wave_diss_dset;
    default: return p.wave_rstress_dset;
  }
}

// Seconds per unit of a "TimeUnits" text; seconds, an unknown word and no
// attribute leave the times as they are.
double seconds_per_unit(std::string units) {
  // Only the start of the word counts, after trimming and lower-casing: "Hours", "hrs" and "h" all
  // give 3600. Minutes need the three letters "min", so a bare "m" gives 1.
  units = trimmed(units);
  // The cast to unsigned char is needed because tolower is undefined for negative character
  // values.
  for (char& ch : units) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (units.rfind("h", 0) == 0) return 3600.0;
  if (units.rfind("min", 0) == 0) return 60.0;
  if (units.rfind("d", 0) == 0) return 86400.0;
  return 1.0;
}

// Callers carry on as if the read had succeeded once this call is behind them, so it must never
// return.
[[noreturn]] void unreadable_step(model_run& run, int k, int step) {
  diag_error(run.diag, "Could not read wave dataset time step from", "   File: " + trimmed(run.files.grid_file),
             "   Path: " + trimmed(dataset_path(run, k)), "   Time step: " + std::to_string(step));
}

}  // namespace

// The record refers to the arrays inside w and holds no copies: writing through it changes the
// run's own fields, and it must not outlive w.
wave_record previous_record(wave_on_flow& w) {
  return {w.Whgt1, w.Wper1, w.wunitx1, w.wunity1, w.wavestrx1, w.wavestry1, w.wavediss1, w.wavebrk1};
}
wave_record next_record(wave_on_flow& w) {
  return {w.Whgt2, w.Wper2, w.wunitx2, w.wunity2, w.wavestrx2, w.wavestry2, w.wavediss2, w.wavebrk2};
}

// Cells are numbered from 1 and ncellsD is included. Values are copied, so the two records stay
// independent afterwards.
void copy_record(const wave_record& from, const wave_record& to, int ncellsD) {
  for (int i = 1; i <= ncellsD; ++i) {
    to.whgt(i) = from.whgt(i);
    to.wper(i) = from.wper(i);
    to.wunitx(i) = from.wunitx(i);
    to.wunity(i) = from.wunity(i);
    to.wavestrx(i) = from.wavestrx(i);
    to.wavestry(i) = from.wavestry(i);
    to.wavediss(i) = from.wavediss(i);
    to.wavebrk(i) = from.wavebrk(i);
  }
}

// The next record is left unchanged, so both are equal until new results are written into it.
void copy_next_to_previous(model_run& run) {
  copy_record(next_record(run.coupling.waves), previous_record(run.coupling.waves), run.geometry.ncellsD);
}

// Must run before the first read_dataset_record, which multiplies each stamp by these factors.
// They start at 1, so a dataset that fails to open or has no units keeps its times as they are.
void read_dataset_time_units(model_run& run) {
  steer_state& s = run.coupling.steering;
  s.dataset_time_scale.fill(1.0);
  nl_file_handle fid;
  // A file or dataset that cannot be opened is reported by the first read.
  if (fid.open(trimmed(run.files.grid_file), true) < 0) return;
  for (int k = 0; k < 5; ++k) {
    nl_group_handle group;
    if (group.open(fid.id(), trimmed(dataset_path(run, k))) < 0) continue;
    std::string units;
    int read = -1;
    nl_dset_read_time_units(group.id(), units, read);
    if (read >= 0) s.dataset_time_scale[static_cast<std::size_t>(k)] = seconds_per_unit(units);
  }
}

// Returns false only when the height cannot be read and height_may_end is set; time is then
// untouched. Once the height has been read, a failure in any other dataset stops the run.
bool read_dataset_record(model_run& run, const wave_record& rec, int step, double& time, bool height_may_end) {
  const std::string& file = run.files.grid_file;
  const steer_state& s = run.coupling.steering;
  // A stamp that could not be read stays the null time.
  auto keep_time = [&](int k, real t) {
    // A stamp of 1.5 in hours becomes 5400 s. The null time is passed on unscaled, since -999
    // times 3600 would no longer be recognised. Each call overwrites time, so the caller receives
    // the stamp of the stress dataset, read last.
    const double scale = s.dataset_time_scale[static_cast<std::size_t>(k)];
    time = t == null_time ? static_cast<double>(t) : static_cast<double>(t) * scale;
  };
  int status = 0;
  real t = 0.0f;

  read_scal_dset_step_nolu(run, file, run.coupling.datasets.wave_height_dset, step, t, rec.whgt, status);
  if (status < 0) {
    if (height_may_end) return false;
    unreadable_step(run, ds_height, step);
  }
  keep_time(ds_height, t);

  read_scal_dset_step_nolu(run, file, run.coupling.datasets.wave_period_dset, step, t, rec.wper, status);
  if (status < 0) unreadable_step(run, ds_period, step);
  keep_time(ds_period, t);

  // A record has no field for an angle, so the direction in degrees waits in Wang until
  // form_record uses it.
  read_scal_dset_step_nolu(run, file, run.coupling.datasets.wave_dir_dset, step, t, run.coupling.waves.Wang, status);
  if (status < 0) unreadable_step(run, ds_direction, step);
  keep_time(ds_direction, t);

  read_scal_dset_step_nolu(run, file, run.coupling.datasets.wave_diss_dset, step, t, rec.wavediss, status);
  if (status < 0) unreadable_step(run, ds_dissipation, step);
  keep_time(ds_dissipation, t);

  read_vec_dset_step_nolu(run, file, run.coupling.datasets.wave_rstress_dset, step, t, rec.wavestrx, rec.wavestry,
                          status);
  if (status < 0) unreadable_step(run, ds_stress, step);
  keep_time(ds_stress, t);
  return true;
}

void form_record(model_run& run, const wave_record& rec) {
  const real rho = run.flow_constants.water_density;
  const real threshold = run.control.wave_breaking_threshold;
  const real angle = run.grid.grid_angle;
  const array1<real>& dir = run.coupling.waves.Wang;
  const int n = run.geometry.ncellsD;
  for (int i = 1; i <= n; ++i) {
    // Changes sign and multiplies by density in place: -0.02 at a density of 1000 becomes 20. A
    // second call on the same record would flip the sign again, so form each record once.
    rec.wavediss(i) = -rho * rec.wavediss(i);
    rec.wavebrk(i) = rec.wavediss(i) > threshold ? 1.0f : 0.0f;
    // The direction is taken relative to the grid: 120 degrees with a grid angle of 30 leaves 90,
    // the vector (0, 1).
    const real a = (dir(i) - angle) * deg_to_rad;
    rec.wunitx(i) = std::cos(a);
    rec.wunity(i) = std::sin(a);
  }
}

void smooth_record(model_run& run, const wave_record& rec) {
  const run_control& c = run.control;
  const array1<int>& iwet = run.flow.iwet;
  const int n = std::min(run.geometry.ncellsD, iwet.size());
  // Dry cells count as breaking before every pass.
  for (int pass = 0; pass < c.smooth_iter_breaking; ++pass) {
    for (int i = 1; i <= n; ++i) {
      if (iwet(i) == 0) rec.wavebrk(i) = 1.0f;
    }
    // One pass per call, so that the dry cells can be reset to 1 between passes; the other fields
    // hand over their whole count at once.
    smooth_wet(run, rec.wavebrk, 1);
  }
  if (c.smooth_iter_diss > 0) smooth_wet(run, rec.wavediss, c.smooth_iter_diss);
  if (c.smooth_iter_stress > 0) smooth_flow_pair(run, rec.wavestrx, rec.wavestry, c.smooth_iter_stress);
  if (c.smooth_iter_period > 0) smooth_wet(run, rec.wper, c.smooth_iter_period);
}

// Runs after smoothing, which can lift or lower values across the threshold and turn the 0 or 1
// flag into a fraction. A stress of 5 with a factor of 0.4 becomes 2, and a second call would
// reduce it again.
void gate_record(model_run& run, const wave_record& rec) {
  const real threshold = run.control.wave_breaking_threshold;
  const int n = run.geometry.ncellsD;
  for (int i = 1; i <= n; ++i) {
    // A dissipation equal to the threshold is kept, although form_record gives such a cell a
    // breaking flag of 0.
    if (rec.wavediss(i) < threshold) rec.wavediss(i) = 0.0f;
    rec.wavestrx(i) *= rec.wavebrk(i);
    rec.wavestry(i) *= rec.wavebrk(i);
  }
}

}  // namespace xur
