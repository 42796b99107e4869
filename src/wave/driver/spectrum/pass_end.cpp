// The end of a spectrum pass: the period values of the pass, the last
// current rule, the seaward row spectra, the propagation with its wave
// forcing, the outputs, and what the next pass is.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "wave/driver/output/wave_data_file.h"
#include "wave/driver/output/wave_output.h"
#include "wave/driver/spectrum/pass_steps.h"
#include "wave/driver/wave_messages.h"
#include "wave/physics/incident_column.h"
#include "wave/physics/propagate_spectrum.h"
#include "wave/physics/radstress_forcing.h"
#include "wave/physics/radstress_work.h"

namespace xur {

namespace {

template <class T>
void size_to(array2<T>& f, int n1, int n2) {
  if (f.size1() != n1 || f.size2() != n2) f.resize(n1, n2);
}

std::array<array2<real>*, 6> partitions(wave_partitions& a) {
  return {&a.swell_height, &a.sea_height, &a.swell_period, &a.sea_period, &a.swell_dir, &a.sea_dir};
}

// The result fields take the pass grid's size; the second result set and
// the swell and sea split start empty with every time step, and the second
// view finds the first view's in them.
void fit_results(wave_model& w) {
  wave_results& r = w.results;
  const int ni = w.grid.ni, nj = w.grid.nj;
  for (array2<real>* f : {&r.prop_height, &r.Height, &r.Period, &r.Direction, &r.brk_diss, &r.force_x, &r.force_y,
                          &r.back_height, &r.back_dir, &r.view1_period}) {
    size_to(*f, ni, nj);
  }
  size_to(r.brk_flag, ni, nj);
  for (array2<real>* f : partitions(r.pass_accum)) size_to(*f, ni, nj);
  if (w.pass.view_pass != 2) {
    for (array2<real>* f : {&r.back_height, &r.back_dir, &r.view1_period}) f->fill(0.0f);
    for (array2<real>* f : partitions(r.pass_accum)) f->fill(0.0f);
  }
}

// Steps 3 to 7: periods, the pass without a second view, the current rule
// on steep slopes, the nearest frequency and the pass settings. False when
// the pass has nothing to propagate.
bool prepare_propagation(model_run& run) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  const wave_options& o = w.options;
  const wave_spectrum& s = w.spectrum;

  p.peak_period = 1.0f / s.rec_freq;
  const real ts = p.peak_period / 1.05f;
  wave_console(run, {ff::list() << "TS(=TP/1.05)" << ts, ""});
  p.deep_length = 1.56f * ts * ts;

  bool propagate = true;
  if (p.view_pass == 2 && p.hs_incident < 0.001f && (std::fabs(s.rec_wind_dir) >= 2.1f || s.rec_wind_speed < 0.1f)) {
    w.results.prop_height.fill(0.0f);
    w.results.Period.fill(0.0f);
    w.results.Direction.fill(0.0f);
    propagate = false;
  }

  const int ni = w.grid.ni, nj = w.grid.nj;
  if (p.hs_incident >= 0.001f && w.orientation == corner_lower_left && o.icur > 0 && p.fric_max < 0.005f) {
    const real q = s.rec_freq * s.rec_freq * p.hs_incident;
    wave_input_fields& in = w.input_fields;
    const bool faces = p.cur_u_face.size1() >= ni && p.cur_u_face.size2() >= nj && p.cur_v_face.size1() >= ni &&
                       p.cur_v_face.size2() >= nj;
    for (int j = 1; j <= nj; ++j) {
      for (int i = 1; i <= ni - 1; ++i) {
        const real slope =
            std::max(0.02f, (p.depth_oriented(i, j) - p.depth_oriented(i + 1, j)) / p.dx_oriented(i));
        if (q / (slope * slope) < 20.0f && std::fabs(in.cur_v(i, j)) > std::fabs(in.cur_u(i, j))) {
          in.cur_u(i, j) = -std::fabs(in.cur_v(i, j));
          if (faces) p.cur_u_face(i, j) = -std::fabs(p.cur_v_face(i, j));
        }
      }
    }
  }

  p.nearest_freq = nearest_frequency(p, s.rec_freq);
  p.fref_on = o.iark > 0;
  p.bref_on = o.iarkr > 0;

  march_inputs& in = run.wave_column.inputs;
  in.peak_period = p.peak_period;
  in.ref_freq = p.nearest_freq;
  in.rec_wind_dir = s.rec_wind_dir;
  return propagate;
}

}  // namespace

void between_views(model_run& run) {
  wave_model& w = run.wave;
  if (w.options.iwet != -1 && w.options.iwet != -3) return;
  const int ni = w.grid.ni, nj = w.grid.nj;
  for (array2<real>* f : partitions(w.results.pass_accum)) {
    array2<real>& a = *f;
    const long long cells = static_cast<long long>(ni) * nj;
    for (long long n = 0; n < cells / 2; ++n) {
      const int i = static_cast<int>(n % ni) + 1, j = static_cast<int>(n / ni) + 1;
      std::swap(a(i, j), a(ni + 1 - i, nj + 1 - j));
    }
  }
}

int nearest_frequency(const wave_pass& pass, real target) {
  int nearest = 1;
  real best = 1.0f;
  for (int f = 1; f <= pass.nf; ++f) {
    const real d = std::fabs(pass.freq(f) - target);
    if (d < best) {
      best = d;
      nearest = f;
    }
  }
  return nearest;
}

void end_spectrum_pass(model_run& run, bool propagate) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  const wave_options& o = w.options;

  fit_results(w);
  if (propagate) {
    if (p.view_pass != 2 || o.spec2_open) wave_console(run, {"*** Completion of Reading Spectrum ***", ""});
    w.input_fields.eta_field.fill(0.0f);
    const bool march = prepare_propagation(run);
    start_radstress_pass(run);
    run.wave_column.structure_met = false;
    if (march) {
      // The row spectra of the seaward column, turned per row with nesting
      // mode 2, are loaded once, by the march's own start.
      incident_column_setup(run);
      propagate_spectrum(run, p.deep_strip_end);
    }
    if (o.irs > 0) wave_radstress_forcing(run);
  }

  write_wave_output(run);

  if (p.view_pass == 1) {
    between_views(run);
    return;
  }
  if (o.inolu > 0) write_wave_nolu(run);
}

}  // namespace xur
