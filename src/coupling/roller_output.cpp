#include "coupling/roller_output.h"

#include <cmath>
#include <string>
#include <vector>

#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "run/model_run.h"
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

// A stop of the roller output: its lines on the console, then (when asked)
// the prompt and the wait.
[[noreturn]] void output_stop(const console_io& con, const std::string& line, bool wait = true) {
  con.line(line);
  if (wait) fatal_wait(con, "Press Enter to continue.");
  con.output().flush();
  throw fatal_stop();
}

enum class kind { scalar, vector };

void append(model_run& run, hid_t group, const std::string& name, kind k, double time, int n,
            const std::vector<real>& values) {
  const console_io& con = run.diag.console;
  hid_t dataset = -1, status = -1;
  int done = 0;
  nl_open_group(group, name, dataset, status);
  if (status < 0) {
    if (k == kind::scalar) {
      nl_create_scalar_dataset(group, name, "none", "Hours", 0, dataset, status);
    } else {
      nl_create_vector_dataset(group, name, "none", "Hours", 0, dataset, status);
    }
    if (status < 1) output_stop(con, "COULD NOT CREATE DATASET - " + name, name != "Dissipation");
    con.line("CREATED DATASET - " + name);
    nl_write_dataset_reftime(dataset, run.output.reference_julian, done);
    if (k == kind::scalar) {
      nl_set_scalar_data_location(dataset, 0, done);
    } else {
      nl_set_vector_data_location_ij(dataset, 3, 4, done);
    }
  }
  const nl_span<const nl_real> span(values.data(), values.size());
  if (k == kind::scalar) {
    nl_write_scalar_timestep_float(dataset, time, n, span, done);
  } else {
    nl_write_vector_timestep_float(dataset, time, n, 2, span, done);
  }
  nl_close_group(dataset, done);
}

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

  const console_io& con = run.diag.console;
  const std::string name = trimmed(run.wave.file_names[slot_data_file]);
  int done = 0;
  nl_initialize(done);
  hid_t file = -1, status = -1;
  nl_open_file(name, 0, file, status);
  if (status < 0) {
    nl_create_file(name, 0, file, status);
    con.line("");
    if (status < 0) output_stop(con, "ERROR CREATING NOLU FILE " + name);
    con.line("BINARY FILE CREATED: " + name);
  }
  hid_t group = -1;
  nl_open_group(file, "Dataset", group, status);
  if (status < 0) {
    nl_create_generic_group(file, "Dataset", group, status);
    if (status < 0) {
      nl_close_file(file, done);
      output_stop(con, "COULD NOT CREATE DATASET - Dataset");
    }
  }
  append(run, group, "Roller_Energy", kind::scalar, time, n, energy);
  append(run, group, "Roller_Stress_Mag", kind::scalar, time, n, magnitude);
  append(run, group, "Dissipation", kind::scalar, time, n, dissipation);
  append(run, group, "Roller_Stress", kind::vector, time, n, stress);
  nl_close_group(group, done);
  nl_close_file(file, done);
}

}  // namespace xur
