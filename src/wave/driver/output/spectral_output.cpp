// The spectra of the nesting output cells (nest.out, nst.dat, wav.spc) and
// of the observation cells (spec.out), put back onto the spectrum file's
// frequencies and direction bins so that a nesting file reads as a
// spectrum input of another run.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/constants.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/output/field_lines.h"
#include "wave/driver/output/output_files.h"
#include "wave/driver/output/wave_output.h"
#include "wave/driver/output/wave_output_steps.h"
#include "wave/driver/spectrum/grid_orientation.h"

namespace xur {

namespace {

// The model's density of a recorded cell; zero where the propagation left
// no value.
real model_density(const model_run& run, int slot, int f, int d) {
  const array3<real>& s = run.wave_column.results.cell_out_spectra;
  if (slot < 1 || slot > s.size1() || f < 1 || f > s.size2() || d < 1 || d > s.size3()) return 0.0f;
  return s(slot, f, d);
}

// The file bins of model frequency f of a recorded cell.
void file_bins(const model_run& run, int slot, int f, std::vector<real>& out) {
  const wave_pass& p = run.wave.pass;
  const int nd = static_cast<int>(out.size());
  const int nb = p.dir_last;
  if (p.merge_flag < 2 || nb < 2) {
    for (int m = 1; m <= nd; ++m) out[static_cast<std::size_t>(m - 1)] = model_density(run, slot, f, m);
    return;
  }
  const double r = static_cast<double>(nd - 1) / (nb - 1);
  const double scale = static_cast<double>(nd + 1) / (nb + 1);
  for (int m = 1; m <= nd; ++m) {
    const int k0 = static_cast<int>((m - 1) / r);
    const double w = ((k0 + 1) * r - (m - 1)) / r;
    const double v = model_density(run, slot, f, k0 + 1) * w +
                     model_density(run, slot, f, std::min(k0 + 2, nb)) * (1.0 - w);
    out[static_cast<std::size_t>(m - 1)] = static_cast<real>(v * scale);
  }
}

// One spectrum in the file's layout: per file frequency a record of the
// file's bins, 17(1X,F8.3).
void write_spectrum(const model_run& run, int slot, wave_output_unit* first, wave_output_unit* second) {
  const wave_model& w = run.wave;
  const wave_pass& p = w.pass;
  const int nd = w.spectrum.nd, nf = p.nf;
  std::vector<real> values(static_cast<std::size_t>(nd)), lo(values), hi(values);
  for (int k = 0; k < w.spectrum.nf; ++k) {
    const real f = w.spectrum.freqs[static_cast<std::size_t>(k)];
    std::fill(values.begin(), values.end(), 0.0f);
    if (nf >= 1 && f == p.freq(1)) {
      file_bins(run, slot, 1, values);
    } else if (nf >= 1 && f > p.freq(nf)) {
      const real last = w.spectrum.freqs[static_cast<std::size_t>(w.spectrum.nf - 1)];
      const real t = (last - f) / (last - p.freq(nf));
      file_bins(run, slot, nf, values);
      for (real& v : values) v *= t;
    } else if (nf >= 1 && f > p.freq(1)) {
      // Without a bracket (frequencies out of order) the record stays zero,
      // so that the later records keep their places.
      for (int m = 1; m <= nf - 1; ++m) {
        const real f1 = p.freq(m), f2 = p.freq(m + 1);
        if (f1 < f && f <= f2) {
          const real a = (f2 - f) / (f2 - f1), b = (f - f1) / (f2 - f1);
          file_bins(run, slot, m, lo);
          file_bins(run, slot, m + 1, hi);
          for (std::size_t n = 0; n < values.size(); ++n) values[n] = a * lo[n] + b * hi[n];
          break;
        }
      }
    }
    std::string line;
    for (int m = 1; m <= nd; ++m) {
      line += ff::X(1) + ff::F(values[static_cast<std::size_t>(m - 1)], 8, 3);
      if (m % 17 == 0 || m == nd) {
        put_line(*first, line);
        if (second != nullptr) put_line(*second, line);
        line.clear();
      }
    }
  }
}

// World position of the centre of cell (i, j) of the grid's own indices.
void cell_centre(const wave_grid& g, int i, int j, double& x, double& y) {
  double xl = 0.0, yl = 0.0;
  for (int m = 1; m < i; ++m) xl += g.width_x(m);
  for (int m = 1; m < j; ++m) yl += g.width_y(m);
  xl += 0.5 * g.width_x(i);
  yl += 0.5 * g.width_y(j);
  const double a = static_cast<double>(g.azimuth) * static_cast<double>(deg_to_rad);
  x = g.x0 + xl * std::cos(a) - yl * std::sin(a);
  y = g.y0 + xl * std::sin(a) + yl * std::cos(a);
}

// The input grid's size, the depth file's order.
void input_size(const wave_model& w, int& ni, int& nj) {
  const bool swapped = corner_turns_grid(w.orientation);
  ni = swapped ? w.grid.nj : w.grid.ni;
  nj = swapped ? w.grid.ni : w.grid.nj;
}

}  // namespace

void write_nesting_spectra(model_run& run) {
  wave_model& w = run.wave;
  wave_units& u = w.units;
  const wave_cell_lists& lists = w.cell_lists;
  const int kout = std::abs(w.options.kout);
  int ni = 0, nj = 0;
  input_size(w, ni, nj);
  const bool second_view = w.pass.view_pass == 2;
  wave_output_unit* first = second_view ? &u.wav_spc : &u.nest_out;
  wave_output_unit* second = !second_view && u.nst_dat.is_open() ? &u.nst_dat : nullptr;
  if (!first->is_open()) return;
  const real wind_dir =
      w.pass.plane_mode == plane_no_wind ? w.spectrum.rec_wind_dir : w.spectrum.rec_wind_dir / deg_to_rad;
  for (int n = 1; n <= lists.nest.size(); ++n) {
    const grid_cell c = lists.nest(n);
    const pass_cell q = input_to_pass(w.orientation, ni, nj, c.i, c.j);
    const real period = w.results.Period(q.i, q.j);
    // A pass without propagation leaves the period 0: the child then takes
    // its own peak frequency.
    const real freq = period > 0.0f ? 1.0f / period : 0.0f;
    double x = 0.0, y = 0.0;
    cell_centre(w.grid, c.i, c.j, x, y);
    const std::string head = wave_wide_label(run) + ff::F(w.spectrum.rec_wind_speed, 8, 2) + ff::F(wind_dir, 8, 2) +
                             ff::F(freq, 8, 4) + ff::F(w.spectrum.rec_wl, 8, 2) + ff::F(x, 15, 2) + ff::F(y, 15, 2) +
                             ff::F(w.results.prop_height(q.i, q.j), 8, 3);
    put_line(*first, head);
    if (second != nullptr) put_line(*second, head);
    write_spectrum(run, kout + n, first, second);
    first->end_record();
    if (second != nullptr) second->end_record();
  }
  first->flush();
  if (second != nullptr) second->flush();
}

void write_observation_spectrum(model_run& run, int k) {
  wave_model& w = run.wave;
  wave_output_unit& unit = w.units.obs_spec;
  if (!unit.is_open()) return;
  int ni = 0, nj = 0;
  input_size(w, ni, nj);
  const grid_cell c = w.cell_lists.obs(k);
  const pass_cell q = input_to_pass(w.orientation, ni, nj, c.i, c.j);
  put_line(unit, wave_wide_label(run) + ff::I(c.i, 5) + ff::I(c.j, 5) + ff::I(w.orientation * 90, 5) +
                     ff::F(w.results.Height(q.i, q.j), 8, 3));
  write_spectrum(run, k, &unit, nullptr);
  unit.flush();
}

}  // namespace xur
