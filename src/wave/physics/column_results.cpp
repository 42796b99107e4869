#include "wave/physics/column_results.h"

#include <algorithm>
#include <cmath>
#include <string>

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

// A dry cell close enough to (k, j) to flag it as breaking, H its height.
bool dry_cell_near(const wave_pass& pass, int ni, int nj, int k, int j, real H) {
  for (int c = k; c <= std::min(k + 3, ni); ++c) {
    for (int r = std::max(j - 3, 1); r <= std::min(j + 3, nj); ++r) {
      if (pass.depth_oriented(c, r) >= dry || pass.cell_type(c, r) == -1) continue;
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

  for (int j = 1; j <= nj; ++j) {
    real fp = f_top;
    real smax = 0.0f;
    for (int f = nf; f >= 1; --f) {
      real s = 0.0f;
      for (int d = d1; d <= d2; ++d) s += col.col_spectrum(j, f, d);
      col.row_freq_spectrum(j, f) = s;
      if (pass.freq(f) >= 0.04f && s > smax) {
        smax = s;
        fp = pass.freq(f);
      }
    }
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
    res.Direction(k, j) = theta / wave.consts.deg_to_rad;
  }
}

// The reference height each row carries, under wind.
void reference_heights(model_run& run, int k) {
  wave_column_state& col = run.wave_column;
  const array2<real>& depth = run.wave.pass.depth_oriented;
  const int nj = run.wave.grid.nj;
  array1<real>& Y = col.inputs.row_height_ref;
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
  const radstress_work& rs = run.wave_stresses;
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
  array2<real>& zn = col.inputs.depth_node;
  for (int j = 1; j <= nj; ++j) {
    const real e = eta(k, j);
    if (e > 0.0f && depth(k + 1, j) >= dry) depth(k + 1, j) += e;
  }
  for (int j = 1; j <= nj + 1; ++j) {
    const real e = 0.5f * (eta(k, std::max(j - 1, 1)) + eta(k, std::min(j, nj)));
    if (e > 0.0f && zn(k + 2, j) >= dry) zn(k + 2, j) += e;
  }
}

// A line on the console and, every tenth column, in the diagnostic file.
void progress_line(model_run& run, int k, const std::string& line) {
  run.diag.console.line(line);
  if (k % 10 == 0) diag_write_file(run.diag, {line});
}

}  // namespace

void start_column_results(model_run& run) {
  array2<real>& eta = run.wave_column.wave_setup_field;
  const int ni = run.wave.grid.ni, nj = run.wave.grid.nj;
  if (eta.size1() != ni || eta.size2() != nj) eta.resize(ni, nj);
  eta.fill(0.0f);
}

void column_results(model_run& run, int k) {
  wave_model& wave = run.wave;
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
  if (wave.options.ibk == 2) column_flux_sums(run, k);
}

}  // namespace xur
