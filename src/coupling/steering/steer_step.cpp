// The steering step: the exchange with the in-process wave model (run
// mode 3) or the next dataset record (run mode 4), then every step the
// wave fields between the two records, the roller field and the ramp.

#include <algorithm>
#include <cmath>

#include "coupling/flwav_transfer.h"
#include "coupling/interp_apply.h"
#include "coupling/steering/steer.h"
#include "coupling/steering/steer_records.h"
#include "coupling/tide_mean.h"
#include "coupling/wave_to_flow.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "wave/driver/wave_run.h"

namespace xur {

namespace {

constexpr real fill_value = -999.0f;

// A. The wave model runs for the end of the interval the flow is about to
// cross.
void exchange(model_run& run) {
  diag_state& d = run.diag;
  run_control& c = run.control;
  steer_state& s = run.coupling.steering;
  wave_grid_fields& x = run.coupling.wave_grid;

  diag_message(d, " ", "*** XUR-Flow run succesful ***");
  ++c.steering_cycle;
  s.wave_time_prev = s.wave_time_next;
  x.tide_flow_time = tide_mean_at(run, run.clock.time);
  copy_next_to_previous(run);
  s.wave_time_next += static_cast<double>(c.steering_interval);
  x.tide_wave_time = tide_mean_at(run, static_cast<real>(s.wave_time_next));

  flwav_interp(run);

  diag_message(d, "*** Starting XUR-Wave run ***", " ");
  // The wave model writes part of its report into the diagnostic file.
  diag_hold(d);
  wave_model_run(run);
  diag_release(d);
  diag_message(d, " ", "*** XUR-Wave run succesful ***");

  interp_wave_to_flow(run);
  if (run.sediment.settings.calc_sed) run.coupling.waves.wet_steer.fill(0.0f);
  diag_message(d, " ", "*** Starting XUR-Flow Run ***");

  if (s.wave_time_prev > s.wave_time_next) {
    diag_error(d, "Wave boundary input time series is wrong at: ", (ff::list() << run.clock.time).str());
  }
}

// B. Once the height series has run out no step opens the file again: the
// records stay and steering_cycle counts on.
void next_dataset_record(model_run& run) {
  run_control& c = run.control;
  steer_state& s = run.coupling.steering;
  ++c.steering_cycle;
  s.wave_time_prev = s.wave_time_next;
  copy_next_to_previous(run);
  if (s.height_series_ended) return;
  const wave_record next = next_record(run.coupling.waves);
  if (!read_dataset_record(run, next, c.steering_cycle, s.wave_time_next, true)) {
    s.height_series_ended = true;
    return;
  }
  form_record(run, next);
  smooth_record(run, next);
  gate_record(run, next);
}

// D. The roller field of the wave grid on the flow cells.
void roller_to_flow(model_run& run) {
  wave_grid_fields& x = run.coupling.wave_grid;
  const array2<real>& eroll = run.coupling.roller_fields.eroll_wg;
  if (eroll.empty()) return;
  const array2<int>& mask = every_wave_point(x);
  wave_on_flow& w = run.coupling.waves;
  interp_apply_scalar_extrap(eroll, mask, w.wavfl_ij, w.wavfl_weights, run.geometry.ncellsD, w.wave_roller_fl,
                             fill_value, 1);
}

// C and E in one pass: the fields between the records, then the ramp of
// the active cells.
void interpolate_and_ramp(model_run& run, bool ramp_roller) {
  const steer_state& s = run.coupling.steering;
  wave_on_flow& w = run.coupling.waves;
  const double t = run.clock.time_dp;
  const double t1 = s.wave_time_prev, t2 = s.wave_time_next;
  // 0 takes the previous record, 1 the next.
  double f = 0.0;
  if (t <= t1) {
    f = 0.0;
  } else if (t < t2) {
    f = run.control.wave_time_interp ? (t - t1) / ((1e-15 - t1) + t2) : 0.0;
  } else {
    f = 1.0;
  }
  const real fr = static_cast<real>(f);
  const bool take_prev = f == 0.0, take_next = f == 1.0;
  auto between = [&](real a, real b) { return take_prev ? a : take_next ? b : a + (b - a) * fr; };

  const real r = run.clock.ramp_factor;
  const real sr = r >= 1e-10f ? std::sqrt(r) : 0.0f;
  const int ncells = run.geometry.ncells, n = run.geometry.ncellsD;
  for (int i = 1; i <= n; ++i) {
    real strx = between(w.wavestrx1(i), w.wavestrx2(i));
    real stry = between(w.wavestry1(i), w.wavestry2(i));
    real hgt = between(w.Whgt1(i), w.Whgt2(i));
    real per = between(w.Wper1(i), w.Wper2(i));
    w.wavebrk(i) = between(w.wavebrk1(i), w.wavebrk2(i));
    w.wavediss(i) = between(w.wavediss1(i), w.wavediss2(i));
    const real ux = between(w.wunitx1(i), w.wunitx2(i));
    const real uy = between(w.wunity1(i), w.wunity2(i));
    const real m = std::max(std::sqrt(ux * ux + uy * uy), 1e-5f);
    w.wunitx(i) = ux / m;
    w.wunity(i) = uy / m;
    w.Wang(i) = std::atan2(w.wunity(i), w.wunitx(i));
    if (i <= ncells) {
      per = std::max(per, 1.0f);
      strx *= r;
      stry *= r;
      hgt *= sr;
      if (ramp_roller) w.wave_roller_fl(i) *= r;
    }
    w.wavestrx(i) = strx;
    w.wavestry(i) = stry;
    w.Whgt(i) = hgt;
    w.Wper(i) = per;
  }
}

}  // namespace

void steer_step(model_run& run) {
  const run_control& c = run.control;
  // Only the coupled modes keep wave records; constant waves (run mode 5)
  // keep the fields the sediment module set.
  if (c.run_mode != mode_coupled && c.run_mode != mode_waves_from_datasets) return;
  const double t = run.clock.time_dp;
  if (c.run_mode == mode_coupled && t > run.coupling.steering.wave_time_next) exchange(run);
  if (c.run_mode == mode_waves_from_datasets && t > run.coupling.steering.wave_time_next - 1e-6) next_dataset_record(run);

  // The roller lives on the wave grid of the in-process wave model only.
  const bool roller = run.coupling.roller.roller_on && run.flow_constants.wave_mass_flux_on && c.run_mode == mode_coupled;
  if (roller) roller_to_flow(run);
  interpolate_and_ramp(run, roller);
}

}  // namespace xur
