// The steering start-up: the first wave record on the flow grid, from the
// first in-process wave run (run mode 3) or from the wave datasets (run
// mode 4).

#include <algorithm>
#include <cmath>
#include <vector>

#include "coupling/coef_files.h"
#include "coupling/exchange_setup.h"
#include "coupling/roller_output.h"
#include "coupling/steering/steer.h"
#include "coupling/steering/steer_records.h"
#include "coupling/tide_mean.h"
#include "coupling/wave_fields.h"
#include "coupling/wave_to_flow.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "input/carried_state.h"
#include "input/dataset_readers.h"
#include "run/model_run.h"
#include "wave/driver/output/wave_data_file.h"
#include "wave/driver/wave_run.h"

namespace xur {

namespace {

// The ramp the start fields take. A run's own start ramps linearly from
// its start (a zero ramp duration, a quotient that is not a number or
// infinite, gives the full forcing). A run that starts from a file goes on
// with the factor the time loop gives at its time, the cosine ramp that
// the run it continues had at that step.
void start_ramp(model_run& run) {
  run_clock& c = run.clock;
  c.time_hours = c.time / 3600.0f;
  if (!run.hotstart.cold_start) {
    c.ramp_factor = ramp_function(c.time_hours, c.ramp_duration);
    return;
  }
  const real r = c.time_hours / c.ramp_duration;
  c.ramp_factor = std::isfinite(r) ? std::min(r, 1.0f) : 1.0f;
}

// The exchange set-up of the wave grid once the wave model is set up:
// the record on the wave grid, the coefficients both ways, the roller's
// spacings.
void setup_exchange(model_run& run) {
  steer_setup(run);
  intp_coef_flwav(run);
  intp_coef_wavfl(run);
  roller_grid_spacing(run);
  steer_dealloc(run);
}

// A run continued from a hot start that carries the wave state goes on
// from the records and the clock of the run it continues: the wave model
// is only set up, past the spectra already treated, and runs at the next
// exchange as it would have in the uninterrupted run. Rerun at the join,
// its one field taken for both records, it put the waves 0.02 m and the
// surf-zone currents by their own size off until the next exchange.
// `clock` is the steering state the file carried (input/carried_state.h).
void resume_in_process(model_run& run, const std::vector<double>& clock) {
  const int treated = static_cast<int>(clock[steer_skipped]) + static_cast<int>(clock[steer_cycle]);
  const std::vector<double> spectrum = carried_numbers(run, piece::spectrum_state);
  diag_hold(run.diag);
  wave_model_resume(run, treated, spectrum.size() == 1 ? spectrum[0] : std::nan(""));
  diag_release(run.diag);
  setup_exchange(run);
  carried_state_take(run, carried_stage::steering);
  write_wave_join_record(run);
  roller_write_join_record(run);
  if (run.coupling.roller.roller_on && !carried_piece_read(run, piece::roller_fields)) {
    diag_message(run.diag, "The hot start holds no roller fields: the roller starts from none");
  }
  start_ramp(run);
  diag_message(run.diag, "*** Starting XUR-Flow Run ***");
}

void start_in_process(model_run& run) {
  run_control& c = run.control;
  const std::vector<double> clock = carried_numbers(run, piece::steering_state);
  const bool carried = clock.size() == steering_numbers && carried_piece_read(run, piece::wave_fields) &&
                       carried_piece_read(run, piece::wave_grid_depth);
  if (carried) {
    resume_in_process(run, clock);
    return;
  }
  if (!run.hotstart.cold_start) {
    diag_message(run.diag, "The hot start holds no wave fields: the wave model runs at the start");
  }
  ++c.steering_cycle;

  // The wave model writes part of its report into the diagnostic file.
  diag_hold(run.diag);
  wave_model_run(run);
  diag_release(run.diag);

  setup_exchange(run);
  interp_wave_to_flow(run);

  diag_message(run.diag, "*** Finished XUR-Wave Run ***", " ", "*** Starting XUR-Flow Run ***");

  start_ramp(run);
  steer_state& s = run.coupling.steering;
  s.wave_time_prev = s.wave_time_next = run.clock.time_dp;
  wave_grid_fields& x = run.coupling.wave_grid;
  x.tide_wave_time = tide_mean_at(run, static_cast<real>(s.wave_time_next));
  x.tide_flow_time = x.tide_wave_time;

  copy_next_to_previous(run);
  wave_on_flow& w = run.coupling.waves;
  const real r = run.clock.ramp_factor, sr = std::sqrt(r);
  const int n = run.geometry.ncellsD;
  for (int i = 1; i <= n; ++i) {
    w.Whgt(i) = w.Whgt2(i) * sr;
    w.Wper(i) = w.Wper2(i);
    w.wunitx(i) = w.wunitx2(i);
    w.wunity(i) = w.wunity2(i);
    w.wavestrx(i) = w.wavestrx2(i) * r;
    w.wavestry(i) = w.wavestry2(i) * r;
    w.wavediss(i) = w.wavediss2(i) * r;
    w.wavebrk(i) = w.wavebrk2(i);
  }
}

// A run continued from a hot start that carries the records goes on with
// them and with the clock of the run it continues: its next record is the
// dataset time step that the uninterrupted run reads next. False, after a
// line saying so, when the file holds none.
bool resume_from_datasets(model_run& run) {
  const std::vector<double> clock = carried_numbers(run, piece::steering_state);
  if (clock.size() != steering_numbers || !carried_piece_read(run, piece::wave_fields)) {
    diag_message(run.diag, "The hot start holds no wave records: the first two time steps of the datasets are read");
    return false;
  }
  carried_state_take(run, carried_stage::steering);
  // The series ran out where the time step of the next record cannot be
  // read: the uninterrupted run opens the datasets no more from there.
  steer_state& s = run.coupling.steering;
  array1<real> scratch(run.geometry.ncellsD, 0.0f);
  real t = 0.0f;
  int status = -1;
  read_scal_dset_step_nolu(run, run.files.grid_file, run.coupling.datasets.wave_height_dset,
                           run.control.steering_cycle, t, scratch, status);
  s.height_series_ended = status < 0;
  return true;
}

void start_from_datasets(model_run& run) {
  run_control& c = run.control;
  run_clock& clock = run.clock;
  steer_state& s = run.coupling.steering;
  wave_on_flow& w = run.coupling.waves;
  start_ramp(run);
  steer_alloc_flowgrid(run);
  read_dataset_time_units(run);
  s.height_series_ended = false;
  if (!run.hotstart.cold_start && resume_from_datasets(run)) return;
  ++c.steering_cycle;

  const wave_record prev = previous_record(w);
  read_dataset_record(run, prev, c.steering_cycle, s.wave_time_prev, false);
  form_record(run, prev);
  s.wave_time_next = std::max(s.wave_time_prev, clock.time_dp);
  s.wave_time_prev = std::min(s.wave_time_prev, clock.time_dp);
  smooth_record(run, prev);

  const int n = run.geometry.ncellsD;
  for (int i = 1; i <= n; ++i) {
    w.wunity(i) = w.wunity1(i);
    w.wunitx(i) = w.wunitx1(i);
    w.Wper(i) = w.Wper1(i);
  }
  gate_record(run, prev);
  const real r = clock.ramp_factor, sr = std::sqrt(r);
  for (int i = 1; i <= n; ++i) {
    w.Whgt(i) = w.Whgt1(i) * sr;
    w.wavestrx(i) = w.wavestrx1(i) * r;
    w.wavestry(i) = w.wavestry1(i) * r;
    w.wavediss(i) = w.wavediss1(i) * r;
    w.wavebrk(i) = w.wavebrk1(i);
  }

  ++c.steering_cycle;
  const wave_record next = next_record(w);
  if (read_dataset_record(run, next, c.steering_cycle, s.wave_time_next, true)) {
    form_record(run, next);
    smooth_record(run, next);
    gate_record(run, next);
  } else {
    // A single time step: the next record is the first one again.
    s.height_series_ended = true;
    copy_record(prev, next, n);
  }
}

}  // namespace

void steer_init(model_run& run) {
  switch (run.control.run_mode) {
    case mode_coupled: start_in_process(run); break;
    case mode_waves_from_datasets: start_from_datasets(run); break;
    default: break;
  }
}

}  // namespace xur
