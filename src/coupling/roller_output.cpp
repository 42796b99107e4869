#include "coupling/roller_output.h"

#include <cmath>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/output/data_file_step.h"
#include "wave/driver/wave_file_names.h"

namespace xur {

namespace {

// Centred and forward spacings of the points x(1..n); one point takes its
// own cell size d1.
void spacings(const array1<real>& x, real d1, array1<real>& centred, array1<real>& forward) {
  const int n = x.size();
  centred.resize(n, 0.0f);
  forward.resize(n, 0.0f);
  if (n == 1) {
    centred(1) = forward(1) = d1;
    return;
  }
  for (int i = 2; i <= n - 1; ++i) centred(i) = x(i + 1) - x(i - 1);
  centred(1) = x(2) - x(1);
  centred(n) = x(n) - x(n - 1);
  for (int i = 1; i <= n - 1; ++i) forward(i) = x(i + 1) - x(i);
  forward(n) = forward(n - 1);
}

// The roller's lines go to the console only. A stop waits for Enter after
// its line, except when the dissipation dataset cannot be made.
class roller_voice : public data_file_voice {
 public:
  explicit roller_voice(const console_io& con) : con_(con) {}
  void line(const std::string& text) override { con_.line(text); }
  [[noreturn]] void stop(const std::string& text, const std::string& reason, const char* dataset) override {
    con_.line(text);
    if (!reason.empty()) con_.line("  " + reason);
    if (dataset == nullptr || std::string(dataset) != "Dissipation") fatal_wait(con_, "Press Enter to continue.");
    con_.output().flush();
    throw fatal_stop();
  }
  std::string blank_line() const override { return ""; }

 private:
  const console_io& con_;
};

}  // namespace

void roller_grid_spacing(model_run& run) {
  const wave_grid_fields& e = run.coupling.wave_grid;
  roller_wave_fields& r = run.coupling.roller_fields;
  const real dx1 = e.dx_wg.size() > 0 ? e.dx_wg(1) : 0.0f;
  const real dy1 = e.dy_wg.size() > 0 ? e.dy_wg(1) : 0.0f;
  spacings(e.x_wg, dx1, r.roller_dxc, r.roller_dx);
  spacings(e.y_wg, dy1, r.roller_dyc, r.roller_dy);
  if (!run.coupling.roller.roller_on) {
    run.coupling.roller.roller_mass_flux = false;
    return;
  }
  for (array2<real>* f : {&r.eroll_wg, &r.frollx_wg, &r.frolly_wg, &r.droll_wg}) {
    f->resize(e.wave_ni, e.wave_nj, 0.0f);
  }
}

namespace {

// The record's time: that of the wave datasets of the same exchange.
double record_time(const model_run& run) {
  const real cycles = static_cast<real>(run.wave.hot_start_skipped + run.control.steering_cycle - 1);
  return static_cast<double>(cycles * run.control.steering_interval / 3600.0f);
}

// Appends one record of `n` points to the data file.
void append_record(model_run& run, double time, int n, const std::vector<real>& energy,
                   const std::vector<real>& magnitude, const std::vector<real>& dissipation,
                   const std::vector<real>& stress) {
  data_file_step step;
  step.file_name = trimmed(run.wave.file_names[slot_data_file]);
  step.time = time;
  step.n = n;
  step.reftime = reftime_stamp::before_location;
  step.reference_julian = run.output.reference_julian;
  step.checked = &run.wave.data_file_checked;
  roller_voice voice(run.diag.console);
  append_data_step(step,
                   {{"Roller_Energy", nl_dataset_kind::scalar, energy},
                    {"Roller_Stress_Mag", nl_dataset_kind::scalar, magnitude},
                    {"Dissipation", nl_dataset_kind::scalar, dissipation},
                    {"Roller_Stress", nl_dataset_kind::vector, stress, 3, 4}},
                   voice);
}

}  // namespace

void roller_write_nolu(model_run& run) {
  const wave_grid_fields& e = run.coupling.wave_grid;
  roller_wave_fields& r = run.coupling.roller_fields;
  const int ni = e.wave_ni, nj = e.wave_nj, n = ni * nj;
  std::vector<real> energy(n), magnitude(n), dissipation(n), stress(2 * static_cast<std::size_t>(n));
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      const std::size_t m = static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * ni;
      const real fx = r.frollx_wg(i, j), fy = r.frolly_wg(i, j);
      energy[m] = 0.5f * r.eroll_wg(i, j);
      magnitude[m] = std::sqrt(fx * fx + fy * fy);
      dissipation[m] = e.wavediss_wg(i, j);
      stress[2 * m] = fx;
      stress[2 * m + 1] = fy;
    }
  }
  const double time = record_time(run);
  append_record(run, time, n, energy, magnitude, dissipation, stress);
  if (!run.hotstart.hs_output) return;
  std::vector<real>& held = r.held_record;
  held.clear();
  held.push_back(static_cast<real>(time));
  for (const std::vector<real>* a : {&energy, &magnitude, &dissipation, &stress}) {
    held.insert(held.end(), a->begin(), a->end());
  }
}

void roller_write_join_record(model_run& run) {
  const wave_grid_fields& e = run.coupling.wave_grid;
  const std::vector<real>& held = run.coupling.roller_fields.held_record;
  const std::size_t n = static_cast<std::size_t>(e.wave_ni) * static_cast<std::size_t>(e.wave_nj);
  // A record of another grid is not this run's.
  if (!run.coupling.roller.roller_on || held.size() != 1 + 5 * n) return;
  const double time = static_cast<double>(held[0]);
  // A solve that diverged wrote no record: the one held then is of an
  // exchange before the join, which the straight run's folder holds where
  // a continued run's need not.
  if (time < static_cast<double>(run.hotstart.hs_start_time) - 1.0e-4) return;
  const std::string name = trimmed(run.wave.file_names[slot_data_file]);
  if (data_file_holds_step(name, "Roller_Energy", time)) return;
  const auto part = [&](std::size_t first, std::size_t count) {
    const auto from = held.begin() + static_cast<std::ptrdiff_t>(1 + first * n);
    return std::vector<real>(from, from + static_cast<std::ptrdiff_t>(count * n));
  };
  append_record(run, time, static_cast<int>(n), part(0, 1), part(1, 1), part(2, 1), part(3, 2));
}

}  // namespace xur
