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

void roller_write_nolu(model_run& run) {
  const wave_grid_fields& e = run.coupling.wave_grid;
  const roller_wave_fields& r = run.coupling.roller_fields;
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
  const real cycles = static_cast<real>(run.wave.hot_start_skipped + run.control.steering_cycle - 1);
  const double time = static_cast<double>(cycles * run.control.steering_interval / 3600.0f);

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

}  // namespace xur
