#include "wave/physics/column_results.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "wave/physics/column_energy_flux.h"
#include "wave/physics/column_radiation_stress.h"
#include "wave/physics/depth_limited_height.h"
#include "wave/physics/radstress_work.h"

namespace xur {

namespace {

constexpr real dry = 0.01f;  // m: a shallower cell is dry
constexpr real sqrt2 = 1.4142135f;

// The cells of a list sorted by column that lie in column k.
template <class T>
std::pair<const T*, const T*> in_column(const array1<T>& list, int k) {
  const T* first = list.vec().data();
  const T* last = first + list.size();
  const T* lo = std::lower_bound(first, last, k, [](const T& c, int col) { return c.i < col; });
  const T* hi = std::upper_bound(lo, last, k, [](int col, const T& c) { return col < c.i; });
  return {lo, hi};
}

template <class T>
void sort_by_column(array1<T>& list) {
  std::stable_sort(list.vec().begin(), list.vec().end(), [](const T& a, const T& b) { return a.i < b.i; });
}

// The pass cell of input cell (a, b) for the grid corner of the pass; ni and
// nj are the pass grid's.
grid_cell to_pass(int orientation, int ni, int nj, int a, int b) {
  switch (orientation) {
    case corner_lower_right: return {b, nj + 1 - a};
    case corner_upper_right: return {ni + 1 - a, nj + 1 - b};
    case corner_upper_left: return {ni + 1 - b, a};
    default: return {a, b};
  }
}

// Fitted to ni x nj; cleared when `clear`.
void fit_field(array2<real>& f, int ni, int nj, bool clear) {
  if (f.size1() != ni || f.size2() != nj) {
    f.resize(ni, nj);
  } else if (clear) {
    f.fill(0.0f);
  }
}

// Transmission through the structures of column k: each structure cell's
// row loses its energy by a factor F.
//
// Below type 6 the energy passes through the gap under the structure
// (draft or crest a) as in Macagno's transmission under a fixed body:
//   F = 1 + (sinh(kh) dx k / cosh(k |h - a|))^2, kh and k|h - a| at most 10,
// with k at the row's mean direction and the frequency nearest the period
// of the cell in front. Types 6 and above (porous and permeable
// breakwaters) take F = 1 / Kt^2 with
//   Kt = 0.64 (Hp/dx)^0.31 + 0.4 max(0, c)/(Hp + 0.01), within 0.01..0.99,
// Hp the height in front and c the depth over the breakwater; a wave high
// against the one in front (R = 4 sqrt(m0)/(Hp + 0.01) above 0.9 for type 6,
// 1.01 for type 7) takes F = 1.25 R^2 or 1.5 R^2 instead.
void structures(model_run& run, int k) {
  wave_model& wave = run.wave;
  wave_column_state& col = run.wave_column;
  const wave_pass& pass = wave.pass;
  const int nj = wave.grid.nj, nf = pass.nf, d1 = pass.dir_first, d2 = pass.dir_last;
  const real dth = pass.dir_width;
  const auto [first, last] = in_column(col.results.structures, k);
  for (const march_structure* s = first; s != last; ++s) {
    const int j = s->j;
    if (j < 1 || j > nj || nf < 1 || d2 < d1) continue;
    const real hp = k >= 2 ? wave.results.prop_height(k - 1, j) : col.row_hgt(j);
    real F = 1.0f;
    if (s->type < structure_porous) {
      col.structure_met = true;
      const int b = std::clamp(static_cast<int>((wave.consts.half_pi + col.row_dir(j) - dth) / dth + 1.5f), d1, d2);
      const real period = k >= 2 ? wave.results.Period(k - 1, j) : col.inputs.peak_period;
      const real target = period > 0.0f ? 1.0f / period : 0.0f;
      int fb = 1;
      for (int f = 2; f <= nf; ++f) {
        if (std::fabs(pass.freq(f) - target) < std::fabs(pass.freq(fb) - target)) fb = f;
      }
      const real kk = std::fabs(col.col_wavenumber(j, fb, b));
      const real h = pass.depth_oriented(k, j);
      const real dx = corner_turns_grid(wave.orientation) ? pass.dy_oriented(j) : pass.dx_oriented(k);
      const real gap = std::cosh(std::min(kk * std::fabs(h - s->a), 10.0f));
      const real x = std::sinh(std::min(kk * h, 10.0f)) * dx * kk / gap;
      F = 1.0f + x * x;
    } else {
      const real dx = pass.dx_oriented(k);
      const real kt = std::clamp(0.64f * std::pow(hp / dx, 0.31f) + 0.4f * std::max(0.0f, s->c) / (hp + 0.01f),
                                 0.01f, 0.99f);
      F = 1.0f / (kt * kt);
      const real R = 4.0f * std::sqrt(std::max(col.row_energy_sum(j), 0.0f)) / (hp + 0.01f);
      if (s->type == structure_porous && R > 0.9f) F = 1.25f * R * R;
      if (s->type == structure_permeable && R > 1.01f) F = 1.5f * R * R;
    }
    col.row_energy_sum(j) /= F;
    for (int d = d1; d <= d2; ++d) {
      for (int f = 1; f <= nf; ++f) col.col_spectrum(j, f, d) /= F;
    }
  }
}

// The spectra of the observation and nesting cells of column k, as
// densities per frequency and direction bin width.
void output_spectra(model_run& run, int k) {
  wave_column_state& col = run.wave_column;
  const wave_pass& pass = run.wave.pass;
  const int nj = run.wave.grid.nj;
  if (pass.dir_width <= 0.0f) return;
  const auto [first, last] = in_column(col.results.outputs, k);
  for (const march_output_cell* o = first; o != last; ++o) {
    if (o->j < 1 || o->j > nj) continue;
    for (int d = pass.dir_first; d <= pass.dir_last; ++d) {
      for (int f = 1; f <= pass.nf; ++f) {
        const real w = pass.freq_width(f);
        col.results.cell_out_spectra(o->slot, f, d) = w > 0.0f ? col.col_spectrum(o->j, f, d) / w / pass.dir_width
                                                               : 0.0f;
      }
    }
  }
}

// A dry cell close enough to (k, j) to flag it as breaking, H its height.
bool dry_cell_near(const wave_pass& pass, int ni, int nj, int k, int j, real H) {
  for (int c = k; c <= std::min(k + 3, ni); ++c) {
    for (int r = std::max(j - 3, 1); r <= std::min(j + 3, nj); ++r) {
      if (pass.depth_oriented(c, r) >= dry || pass.cell_type(c, r) == cell_blocked) continue;
      const int di = c - k, dj = r - j;
      if (di * di + dj * dj < 3) return true;
      const real x = static_cast<real>(di) * pass.dx_oriented(k);
      const real y = static_cast<real>(dj) * pass.dy_oriented(j);
      if (static_cast<real>(static_cast<int>(x * x + y * y)) <= 10.0f * H * H) return true;
    }
  }
  return false;
}

// Heights and breaking flags of column k; returns the sum and count of the
// heights above 0.005 m.
void heights(model_run& run, int k, real& sum, real& count) {
  wave_model& wave = run.wave;
  wave_column_state& col = run.wave_column;
  const wave_pass& pass = wave.pass;
  wave_results& res = wave.results;
  const int ni = wave.grid.ni, nj = wave.grid.nj, nf = pass.nf;
  const int d1 = pass.dir_first, d2 = pass.dir_last;
  const real dth = pass.dir_width;
  const int ref = std::clamp(col.inputs.ref_freq, 1, std::max(nf, 1));

  col.col_max_hgt = 0.0f;
  col.col_max_row = std::max(nj / 2, 1);
  sum = 0.0f;
  count = 0.0f;
  for (int j = 1; j <= nj; ++j) {
    const real h = pass.depth_oriented(k, j);
    if (h < dry) continue;
    real H = 4.0f * std::sqrt(std::max(col.row_energy_sum(j), 1.0e-15f));
    bool limited = false;
    if (k >= 2 && d2 >= d1) {
      const real theta = res.Direction(k, j) * wave.consts.deg_to_rad;
      // The bin of the cell's direction, kept within the bins in use.
      const int b = std::clamp(static_cast<int>((wave.consts.half_pi + theta - dth) / dth + 1.5f), d1, d2);
      const real kk = std::fabs(col.col_wavenumber(j, ref, b));
      const real hmax = wave_height_limit(h, kk);
      if (H / sqrt2 >= 1.01f * hmax) {
        const real scale = (hmax / (H / sqrt2)) * (hmax / (H / sqrt2));
        for (int d = d1; d <= d2; ++d) {
          for (int f = 1; f <= nf; ++f) col.col_spectrum(j, f, d) *= scale;
        }
        col.row_energy_sum(j) *= scale;
        H = sqrt2 * hmax;
        res.brk_flag(k, j) = 1;
        limited = true;
      }
    }
    if (!limited && res.brk_flag(k, j) != 1 && dry_cell_near(pass, ni, nj, k, j, H)) res.brk_flag(k, j) = 1;
    res.prop_height(k, j) = H;
    if (pass.view_pass == 1) res.back_height(k, j) = H;
    if (H > col.col_max_hgt) {
      col.col_max_hgt = H;
      col.col_max_row = j;
    }
    if (H > 0.005f) {
      sum += H;
      count += 1.0f;
    }
    col.row_hgt(j) = H;
  }
}

// The swell and sea of row j of column k, split at bin m: with the peak
// above 0.09 Hz at the first frequency above 0.09 Hz (no swell when that is
// the first bin), else at the peak bin, or the next one when it lies at
// most at 0.11 Hz and below the last. Each band has the height 4 sqrt(m0)
// and the mean period m0/m1 (10 s for an empty swell band, 1 s for an
// empty sea band). A second view adds its bands to the first's by energy.
void swell_and_sea(model_run& run, int k, int j, int kp, real fp) {
  const wave_pass& pass = run.wave.pass;
  const array2<real>& S = run.wave_column.row_freq_spectrum;
  wave_partitions& out = run.wave.results.pass_accum;
  const int nf = pass.nf;
  int m = kp;
  if (fp > 0.09f) {
    m = nf;
    for (int f = 1; f <= nf; ++f) {
      if (pass.freq(f) > 0.09f) {
        m = f;
        break;
      }
    }
    if (m == 1) m = 0;
  } else if (kp + 1 < nf && pass.freq(kp + 1) <= 0.11f) {
    m = kp + 1;
  }
  auto band = [&](int from, int to, real empty_period, real& H, real& T) {
    real m0 = 0.0f, m1 = 0.0f;
    for (int f = from; f <= to; ++f) {
      m0 += S(j, f);
      m1 += S(j, f) * pass.freq(f);
    }
    H = 4.0f * std::sqrt(std::max(m0, 0.0f));
    T = m0 > 0.0001f ? m0 / m1 : empty_period;
  };
  real hs = 0.0f, ts = 0.0f, he = 0.0f, te = 0.0f;
  band(1, m, 10.0f, hs, ts);
  band(m + 1, nf, 1.0f, he, te);
  if (pass.view_pass < 2) {
    out.swell_height(k, j) = hs;
    out.swell_period(k, j) = ts;
    out.sea_height(k, j) = he;
    out.sea_period(k, j) = te;
    return;
  }
  auto combine = [](real h_new, real t_new, real& h, real& t) {
    t = (t * h * h + t_new * h_new * h_new) / (h_new * h_new + 0.01f + h * h);
    h = std::sqrt(h_new * h_new + h * h);
  };
  combine(hs, ts, out.swell_height(k, j), out.swell_period(k, j));
  combine(he, te, out.sea_height(k, j), out.sea_period(k, j));
}

// Peak frequency, period and directions of every row of column k.
void row_statistics(model_run& run, int k) {
  wave_model& wave = run.wave;
  wave_column_state& col = run.wave_column;
  const wave_pass& pass = wave.pass;
  wave_results& res = wave.results;
  const int nj = wave.grid.nj, nf = pass.nf;
  const int d1 = pass.dir_first, d2 = pass.dir_last;
  const real W = wave.spectrum.rec_wind_speed;
  if (nf < 1) return;
  const real f_top = pass.freq(nf);

  const bool split = wave.options.iwet < 0;
  const bool first_view = pass.view_pass == 1;
  for (int j = 1; j <= nj; ++j) {
    real fp = f_top;
    int kp = nf;
    real smax = 0.0f;
    for (int f = nf; f >= 1; --f) {
      real s = 0.0f;
      for (int d = d1; d <= d2; ++d) s += col.col_spectrum(j, f, d);
      col.row_freq_spectrum(j, f) = s;
      if (pass.freq(f) >= 0.04f && s > smax) {
        smax = s;
        fp = pass.freq(f);
        kp = f;
      }
    }
    if (split) swell_and_sea(run, k, j, kp, fp);
    real T = 1.0f / fp;
    if (!col.structure_met && pass.hs_incident < 0.3f && W > 0.1f) {
      T = std::min(1.0f / fp, std::max(1.0f, 0.5f * (std::sqrt(col.row_hgt(j) / 0.04f) + 1.0f / f_top)));
      fp = 1.0f / T;
    }
    col.row_peak_freq(j) = fp;
    res.Period(k, j) = T;

    col.row_peak_dir(j) = col.inputs.rec_wind_dir;
    real emax = 0.0f, es = 0.0f, ec = 0.0f;
    for (int d = d1; d <= d2; ++d) {
      real e = 0.0f;
      for (int f = 1; f <= nf; ++f) e += col.col_spectrum(j, f, d);
      if (e > emax) {
        emax = e;
        col.row_peak_dir(j) = pass.dir_angle(d);
      }
      es += e * pass.dir_sin(d);
      ec += e * pass.dir_cos(d);
    }
    const real theta = d2 >= d1 ? std::atan2(es, ec) : 0.0f;
    col.row_dir(j) = theta;
    if (first_view) {
      res.back_dir(k, j) = theta;
      res.view1_period(k, j) = T;
    }
    res.Direction(k, j) = theta / wave.consts.deg_to_rad;
  }

  // The spectra that the backward-reflection march sends back from this
  // column's reflecting cells.
  if (!pass.bref_on || col.backward_pass) return;
  const wave_cell_lists& lists = wave.cell_lists;
  const int n = std::min(lists.n_bwd_reflection, col.results.bwd_source_spectra.size1());
  for (int e = 1; e <= n; ++e) {
    const reflection_cell& c = lists.bwd_reflection(e);
    if (c.i != k || c.j < 1 || c.j > nj) continue;
    for (int d = d1; d <= d2; ++d) {
      for (int f = 1; f <= nf; ++f) col.results.bwd_source_spectra(e, f, d) = col.col_spectrum(c.j, f, d);
    }
  }
}

// The reference height each row carries, under wind.
void reference_heights(model_run& run, int k) {
  wave_column_state& col = run.wave_column;
  const array2<real>& depth = run.wave.pass.depth_oriented;
  const int nj = run.wave.grid.nj;
  array1<real>& Y = run.wave.pass.row_height_ref;
  array1<real>& X = col.ref_scratch;
  if (nj < 2) return;
  for (int j = 1; j <= nj; ++j) {
    const real h = depth(k, j);
    if (h > 2.5f) {
      X(j) = Y(j);
      continue;
    }
    const real q = 5.0f / (std::max(h, 0.01f) + 2.5f);
    if (j == 1) {
      X(j) = Y(2) / q;
    } else if (j == nj) {
      X(j) = Y(nj - 1) / q;
    } else if (depth(k, j - 1) < 0.5f && depth(k, j + 1) < 0.5f) {
      X(j) = 0.0f;
    } else {
      real s = Y(j), n = 1.0f;
      for (const int r : {j - 1, j + 1}) {
        if (depth(k, r) < 2.5f) {
          s += Y(r);
          n += 1.0f;
        }
      }
      X(j) = n > 1.0f ? s / n / q : Y(j);
    }
  }
  for (int j = 2; j <= nj - 1; ++j) Y(j) = (X(j - 1) + X(j) + X(j + 1)) / 3.0f;
  Y(1) = 0.5f * (X(1) + X(2));
  Y(nj) = 0.5f * (X(nj) + X(nj - 1));
}

// Set-up of column k from the stresses of columns k - 1 and k.
void setup_in_march(model_run& run, int k) {
  wave_model& wave = run.wave;
  wave_column_state& col = run.wave_column;
  wave_pass& pass = wave.pass;
  const radstress_work& rs = run.radstress_work;
  array2<real>& eta = col.wave_setup_field;
  array2<real>& depth = pass.depth_oriented;
  const array2<real>& H = wave.results.prop_height;
  const int ni = wave.grid.ni, nj = wave.grid.nj;
  if (k < 2 || k >= ni || nj < 3) return;
  const real dx = pass.dx_oriented(k);
  const real hmin = wave.grid.max_depth <= 1.0f ? 0.05f : 0.5f;
  const real g = wave.consts.g;

  for (int j = 2; j <= nj - 1; ++j) {
    const real h = depth(k, j);
    if (h <= 0.001f) continue;
    const real hp = depth(k - 1, j);
    const real hm = std::max({h, hmin, hp - 0.05f * dx});
    // The stresses carry g: dividing by it gives metres.
    const real force = (rs.sxy(k, j + 1) - rs.sxy(k, j - 1)) * dx / pass.dy_oriented(j) / 2.0f + rs.sxx(k, j) -
                       rs.sxx(k - 1, j);
    const real delta = std::clamp(force / hm / g, -0.001f, 0.001f);
    real e = eta(k - 1, j) - delta;
    if (wave.results.brk_flag(k, j) == 1) e = std::max(0.0f, eta(k - 1, j) + (hp - h) / 5.0f);
    if (h > 2.0f) e = std::min(e, 0.01f);
    eta(k, j) = e;
  }
  for (int j = 2; j <= nj - 1; ++j) {
    if (depth(k, j) <= 0.001f) continue;
    if (depth(k, j - 1) <= 0.001f) eta(k, j) = eta(k, j + 1);
    if (depth(k, j + 1) <= 0.001f) eta(k, j) = eta(k, j - 1);
    if (depth(k + 1, j) <= 0.001f) eta(k, j) = ((H(k - 1, j) + H(k, j)) * 0.085f + eta(k - 1, j)) / 2.0f;
  }
  eta(k, 1) = eta(k, 2);
  eta(k, nj) = eta(k, nj - 1);

  array1<real>& s = col.setup_scratch;
  for (int j = 1; j <= nj; ++j) s(j) = eta(k, j);
  eta(k, 1) = 0.5f * (s(1) + s(2));
  eta(k, nj) = 0.5f * (s(nj) + s(nj - 1));
  for (int j = 2; j <= nj - 1; ++j) eta(k, j) = 0.25f * s(j - 1) + 0.5f * s(j) + 0.25f * s(j + 1);

  // A positive set-up deepens the wet cells of the next column and the
  // corners on their far edge.
  array2<real>& zn = pass.depth_corner;
  for (int j = 1; j <= nj; ++j) {
    const real e = eta(k, j);
    if (e > 0.0f && depth(k + 1, j) >= dry) depth(k + 1, j) += e;
  }
  for (int j = 1; j <= nj + 1; ++j) {
    const real e = 0.5f * (eta(k, std::max(j - 1, 1)) + eta(k, std::min(j, nj)));
    if (e > 0.0f && zn(k + 2, j) >= dry) zn(k + 2, j) += e;
  }
}

// Run-up on the cells of column k + 1 listed as run-up cells, from the
// height H of the cell in front: a wet cell is deepened by H/2 (less on a
// shallow cell) and the cell behind rises to it unless the entry is fixed; a
// dry cell (the dry depth 0.01 m) takes the run-up depth 0.89 H (type 4) or
// 0.73 H (type 5) plus the set-up and the bank value, and a bank too high
// for that keeps a thin film, H/5/q (type 4) or H/20/q (type 5), q the bank
// over H, when q exceeds 0.5. The corners between the cell and the next
// column take the mean of that depth and the next cell's, and the dry cells
// behind, up to thirty columns on, take 0.38 H (type 4) or 0.27 H (type 5),
// at most the run-up depth. Nothing is done beyond the grid.
void runup_cells(model_run& run, int k) {
  wave_model& wave = run.wave;
  wave_column_state& col = run.wave_column;
  wave_pass& pass = wave.pass;
  array2<real>& depth = pass.depth_oriented;
  array2<real>& zn = pass.depth_corner;
  const array2<real>& eta = col.wave_setup_field;
  const int ni = wave.grid.ni, nj = wave.grid.nj;
  if (k + 1 > ni) return;
  const auto [first, last] = in_column(col.results.runup, k + 1);
  for (const march_runup_cell* u = first; u != last; ++u) {
    const int r = u->j;
    if (r < 1 || r > nj) continue;
    const bool beach = u->type != structure_mound_rough;
    const real hc = wave.results.prop_height(k, r);
    real dn = depth(k + 1, r);
    // A land cell below the dry depth runs up like a dry one.
    if (dn > dry) {
      dn += 0.5f * hc * std::min(1.0f, 0.5f * hc / dn);
      if (k + 2 <= ni && !u->fixed && depth(k + 2, r) <= dn) depth(k + 2, r) = dn;
    } else {
      const real level = eta(k, r) + u->bank;
      dn = (beach ? 0.89f : 0.73f) * hc + level;
      if (dn < dry) {
        const real q = std::fabs(level) / (0.01f + hc);
        dn = q > 0.5f ? hc / (beach ? 5.0f : 20.0f) / q : dry;
      }
    }
    if (k + 2 > ni) continue;
    const real mean = 0.5f * (dn + depth(k + 2, r));
    zn(k + 2, r) = mean;
    zn(k + 2, r + 1) = mean;
    zn(k + 3, r) = std::max(zn(k + 3, r), mean);
    zn(k + 3, r + 1) = std::max(zn(k + 3, r + 1), mean);
    const real wash = std::min((beach ? 0.38f : 0.27f) * hc, dn);
    for (int c = k + 2; c <= std::min(k + 31, ni) && depth(c, r) == dry; ++c) depth(c, r) = wash;
  }
}

// A line on the console and, every tenth column, in the diagnostic file.
void progress_line(model_run& run, int k, const std::string& line) {
  run.diag.console.line(line);
  if (k % 10 == 0) diag_write_file(run.diag, {line});
}

}  // namespace

void start_column_results(model_run& run) {
  wave_model& wave = run.wave;
  wave_column_state& col = run.wave_column;
  march_results& out = col.results;
  const wave_cell_lists& lists = wave.cell_lists;
  const int ni = wave.grid.ni, nj = wave.grid.nj, o = wave.orientation;
  const int nf = std::max(wave.pass.nf, 1), nb = std::max(wave.pass.dir_last, 1);

  fit_field(col.wave_setup_field, ni, nj, true);
  // The second view adds to the first view's fields.
  const bool first = wave.pass.view_pass < 2;
  wave_results& res = wave.results;
  wave_partitions& a = res.pass_accum;
  for (array2<real>* f : {&res.back_height, &res.view1_period, &res.back_dir, &a.swell_height, &a.swell_period,
                          &a.swell_dir, &a.sea_height, &a.sea_period, &a.sea_dir}) {
    fit_field(*f, ni, nj, first);
  }
  out.cell_out_spectra.resize(lists.obs.size() + lists.nest.size(), nf, nb);
  out.bwd_source_spectra.resize(std::max(lists.n_bwd_reflection, 0), nf, nb);

  out.structures.resize(0);
  for (const breakwater_cell& b : lists.breakwater.vec()) {
    const grid_cell c = to_pass(o, ni, nj, b.i, b.j);
    out.structures.vec().push_back({c.i, c.j, b.type, b.value, b.depth_before});
  }
  for (const mound_cell& m : lists.mound.vec()) {
    const grid_cell c = to_pass(o, ni, nj, m.i, m.j);
    out.structures.vec().push_back({c.i, c.j, m.type, m.crest, 0.0f});
  }
  sort_by_column(out.structures);

  out.outputs.resize(0);
  int slot = 0;
  for (const array1<grid_cell>* list : {&lists.obs, &lists.nest}) {
    for (const grid_cell& g : list->vec()) {
      const grid_cell c = to_pass(o, ni, nj, g.i, g.j);
      out.outputs.vec().push_back({c.i, c.j, ++slot});
    }
  }
  sort_by_column(out.outputs);

  // A run-up cell on a bottom mound takes the mound's type.
  out.runup.resize(0);
  std::vector<std::pair<long long, int>> mounds;
  auto key = [](int i, int j) { return static_cast<long long>(i) * 100000 + j; };
  for (const mound_cell& m : lists.mound.vec()) {
    if (m.type == structure_mound || m.type == structure_mound_rough) mounds.push_back({key(m.i, m.j), m.type});
  }
  std::sort(mounds.begin(), mounds.end());
  for (const runup_cell& r : lists.runup.vec()) {
    const auto at = std::lower_bound(mounds.begin(), mounds.end(), std::pair<long long, int>{key(r.i, r.j), 0});
    const int type = at != mounds.end() && at->first == key(r.i, r.j) ? at->second : structure_mound;
    const grid_cell c = to_pass(o, ni, nj, r.i, r.j);
    out.runup.vec().push_back({c.i, c.j, type, -r.height, false});
  }
  sort_by_column(out.runup);
}

void column_results(model_run& run, int k) {
  wave_model& wave = run.wave;
  structures(run, k);
  output_spectra(run, k);
  progress_line(run, k, "Column " + std::to_string(k));

  real sum = 0.0f, count = 0.0f;
  heights(run, k, sum, count);
  row_statistics(run, k);
  if (wave.spectrum.rec_wind_speed >= 0.1f) reference_heights(run, k);

  const real average = count > 0.5f ? sum / count : sum;
  const char* text = wave.pass.view_pass >= 2 ? "Seaward wave height = " : "Average wave height = ";
  progress_line(run, k, std::string(text) + ff::F(average, 10, 2));

  if (wave.options.irs > 0) column_radiation_stress(run, k);
  if (wave.options.irs >= 2) setup_in_march(run, k);
  if (!run.wave_column.results.runup.vec().empty()) runup_cells(run, k);
  if (wave.options.ibk == 2) column_flux_sums(run, k);
}

}  // namespace xur
