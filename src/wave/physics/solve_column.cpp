#include "wave/physics/solve_column.h"

#include <algorithm>
#include <cmath>

#include "run/model_run.h"
#include "wave/physics/adi_column_solve.h"
#include "wave/physics/cell_source_terms.h"
#include "wave/physics/dispersion_current.h"
#include "wave/physics/point_iterations.h"

namespace xur {

namespace {

// Intrinsic frequencies (and wavenumbers, when k is given) of every bin at
// one point. The point is prepared once: without a current the relation
// gives every bin the same answer at no further cost.
template <class Sigma, class K>
void point_bins(const wave_pass& pass, real h, real u, real v, real omega, int d1, int d2, Sigma sigma, K k) {
  const dispersion_point point = dispersion_at(std::max(0.01f, h), u, v, omega);
  for (int d = d1; d <= d2; ++d) {
    const wave_kinematics kin = wavenumber_current(point, pass.dir_angle(d));
    sigma(d) = kin.sigma;
    k(d, kin.k);
  }
}

// The cell types of column i.
void column_types(wave_pass& pass, int i, int nj) {
  array2<int>& t = pass.cell_type;
  if (i >= 2) {
    for (int j = 1; j <= nj; ++j) {
      if (t(i, j) >= 8 && (t(i - 1, j) == 1 || t(i - 1, j) == 2)) t(i, j) = t(i - 1, j);
    }
  }
  if (t(i, 1) == 1) t(i, 1) = 2;
  if (t(i, nj) == 1) t(i, nj) = 2;
  if (t(i, 1) == 0) {
    for (int j = 2; j <= nj; ++j) {
      if (t(i, j) != 0) {
        t(i, j) = 4;
        break;
      }
    }
  }
  if (t(i, nj) == 0) {
    for (int j = nj - 1; j >= 1; --j) {
      if (t(i, j) != 0) {
        t(i, j) = 5;
        break;
      }
    }
  }
}

// The end row of the run starting at q: the next row above it whose type
// is positive and neither 1 nor 8; 0 when there is none.
int run_end(const array2<int>& t, int i, int q, int nj) {
  for (int j = q + 1; j <= nj; ++j) {
    const int ty = t(i, j);
    if (ty > 0 && ty != 1 && ty != 8) return j;
  }
  return 0;
}

// Width of column c or height of row c, the grid's cell size beyond it.
real width_or(const array1<real>& w, int c, int n, real fallback) { return c <= n ? w(c) : fallback; }

}  // namespace

void shadow_spreading(wave_column_state& col, int j, int d1, int d2, bool below, bool above, real mid) {
  array2<real>& N = col.row_action;
  auto peak = [&](int& dp, real& emax) {
    dp = d1;
    emax = 0.0f;
    for (int d = d1; d <= d2; ++d) {
      if (N(j, d) > emax) {
        emax = N(j, d);
        dp = d;
      }
    }
  };
  auto raise = [&](int d, real v) { N(j, d) = std::max(N(j, d), v); };
  int dp = d1;
  real emax = 0.0f;
  if (below) {
    peak(dp, emax);
    if (dp > d1) {
      const real n = static_cast<real>(dp - 1);
      for (int d = d1; d <= dp - 1; ++d) {
        raise(d, 150.0f * static_cast<real>(dp - d) * emax / (n * (n + 1.0f) * (2.0f * n + 1.0f)));
      }
      const real m = static_cast<real>(d2 - dp + 1);
      const real off = std::fabs(static_cast<real>(dp) - mid) + 1.0f;
      for (int d = dp; d <= d2; ++d) {
        raise(d, 100.0f * static_cast<real>(d - dp + 1) * emax / (m * (m + 1.0f) * (2.0f * m + 1.0f)) / off);
      }
    }
  }
  if (above) {
    peak(dp, emax);
    if (dp < d2) {
      const real n = static_cast<real>(d2 - dp);
      for (int d = dp + 1; d <= d2; ++d) {
        raise(d, 150.0f * static_cast<real>(d - dp) * emax / (n * (n + 1.0f) * (2.0f * n + 1.0f)));
      }
      const real m = static_cast<real>(dp - d1 + 1);
      const real off = std::fabs(static_cast<real>(dp) - mid) + 1.0f;
      for (int d = d1; d <= dp; ++d) {
        raise(d, 100.0f * static_cast<real>(dp - d + 1) * emax / (m * (m + 1.0f) * (2.0f * m + 1.0f)) / off);
      }
    }
  }
}

void limit_growth(wave_column_state& col, const array2<real>& depth, int i, int q, int r, int d1, int d2) {
  array2<real>& N = col.row_action;
  const array2<real>& S = col.start_action;
  for (int j = q; j <= r; ++j) {
    if (col.start_total(j) < 1.0e-5f) continue;
    real sum = 0.0f;
    for (int d = d1; d <= d2; ++d) sum += N(j, d);
    const real ratio = sum / col.start_total(j);
    const real limit = 1.0f + 0.5f * std::tanh(depth(i, j) / 5.0f);
    if (ratio > limit) {
      for (int d = d1; d <= d2; ++d) N(j, d) = S(j, d) * limit;
    } else if (ratio < 0.0f) {
      for (int d = d1; d <= d2; ++d) N(j, d) = S(j, d);
    }
  }
}

bool growth_limited(real wind_speed, int status) { return wind_speed >= 0.1f || status > 0; }

void solve_column(model_run& run, int i, int source_column) {
  wave_model& wave = run.wave;
  wave_column_state& col = run.wave_column;
  wave_pass& pass = wave.pass;
  const wave_options& opt = wave.options;
  const wave_input_fields& fields = wave.input_fields;
  const array2<real>& depth = pass.depth_oriented;
  const int ni = wave.grid.ni;
  const int nj = wave.grid.nj;
  const int nf = pass.nf;
  const int d1 = pass.dir_first;
  const int d2 = pass.dir_last;
  const real two_pi = wave.consts.two_pi;
  const real cell = wave.grid.dx;
  const bool fref = pass.fref_on;
  // Backward reflection is on while its cells are in use, except in its own march.
  const bool bref = pass.bref_on && !col.backward_pass;
  const real mid = 0.5f * static_cast<real>(pass.merge_flag == 2 ? d2 : wave.spectrum.nd);

  array2<real>& N = col.row_action;
  array2<real>& S = col.start_action;
  array2<real>& sig = col.sigma_cur;
  array2<real>& sig0 = col.sigma_prev;

  for (int j = 1; j <= nj; ++j) col.row_energy_sum(j) = 0.0f;

  for (int f = 1; f <= nf; ++f) {
    const real omega = two_pi * pass.freq(f);
    for (int j = 1; j <= nj; ++j) {
      for (int d = d1; d <= d2; ++d) {
        N(j, d) = 0.0f;
        sig(j, d) = -1.0f;
        sig0(j, d) = -1.0f;
      }
    }
    column_types(pass, i, nj);
    const array2<int>& type = pass.cell_type;

    int q = 1;
    while (q <= nj) {
      if (type(i, q) <= 0) {
        ++q;
        continue;
      }
      const int r = run_end(type, i, q, nj);
      if (r == 0) break;

      // Intrinsic frequencies at this column and the one behind.
      for (int j = q; j <= r; ++j) {
        point_bins(pass, depth(i, j), fields.cur_u(i, j), fields.cur_v(i, j), omega, d1, d2,
                   [&](int d) -> real& { return sig(j, d); },
                   [&](int d, real k) { col.col_wavenumber(j, f, d) = k; });
        if (i == 1) {
          for (int d = d1; d <= d2; ++d) sig0(j, d) = sig(j, d);
        } else {
          point_bins(pass, depth(i - 1, j), fields.cur_u(i - 1, j), fields.cur_v(i - 1, j), omega, d1, d2,
                     [&](int d) -> real& { return sig0(j, d); }, [](int, real) {});
        }
        for (int d = d1; d <= d2; ++d) {
          N(j, d) = sig0(j, d) >= 1.0e-10f ? col.col_spectrum(j, f, d) / sig0(j, d) : 1.0e-4f;
        }
      }

      // The first column passes every run through unchanged.
      if (i == 1) {
        q = r + 1;
        continue;
      }
      if (!col.backward_pass && opt.akap != 0.0f) {
        for (int j = q; j <= r; ++j) {
          if (j == 1 || j == nj || type(i, j) != 1) continue;
          shadow_spreading(col, j, d1, d2, type(i, j - 1) >= 6, type(i, j + 1) >= 6, mid);
        }
      }

      for (int j = q; j <= r; ++j) {
        real total = 1.0e-6f;
        for (int d = d1; d <= d2; ++d) {
          S(j, d) = N(j, d);
          total += N(j, d);
        }
        col.start_total(j) = total;
      }

      // Kinematics: the speeds at the corners of the run's two edges, and
      // each row's at its representative frequency.
      for (int k = 0; k <= r - q + 1; ++k) {
        const int nj_node = q + k;
        for (int edge = 1; edge <= 2; ++edge) {
          const int ni_node = i + edge - 1;
          const dispersion_point point =
              dispersion_at(std::max(0.01f, pass.depth_corner(ni_node, nj_node)), pass.cur_u_face(ni_node, nj_node),
                            pass.cur_v_face(ni_node, nj_node), omega);
          for (int d = d1; d <= d2; ++d) {
            const wave_kinematics kin = wavenumber_current(point, pass.dir_angle(d));
            col.corner_speeds(k + 1, edge, d) = {kin.c, kin.cg};
          }
        }
      }
      const array2<real>& zn = pass.depth_corner;
      for (int j = q; j <= r; ++j) {
        const int p = j - q + 1;
        const real omega_r = two_pi / wave.results.Period(i - 1, j);
        real h = 0.25f * (zn(i, j) + zn(i + 1, j) + zn(i, j + 1) + zn(i + 1, j + 1));
        const bool wall = fref && type(i, j) >= 4;
        const bool back_edge = bref && depth(i, j) > 0.01f && (i + 1 > ni || depth(i + 1, j) <= 0.0f);
        if (wall || back_edge) h = depth(i, j);
        h = std::max(0.01f, h);
        const real th = col.row_dir(j);
        const wave_kinematics kin = wavenumber_current(th, h, fields.cur_u(i, j), fields.cur_v(i, j), omega_r);
        col.wave_column_work(p, work_depth) = h;
        col.wave_column_work(p, work_length) = two_pi / kin.k;
        col.wave_column_work(p, work_speed) = kin.c;
        col.wave_column_work(p, work_sigma) = kin.sigma;
        real slope = 0.0f;
        if (type(i, j) <= 5) {
          const real a = zn(i, j), b = zn(i + 1, j), c = zn(i, j + 1), e = zn(i + 1, j + 1);
          const real sx = ((a + c) - (b + e)) / (pass.dx_oriented(i) + width_or(pass.dx_oriented, i + 1, ni, cell));
          const real sy = ((a + b) - (c + e)) / (pass.dy_oriented(j) + width_or(pass.dy_oriented, j + 1, nj, cell));
          slope = sx * std::cos(th) + sy * std::sin(th);
        }
        col.wave_column_work(p, work_slope) = slope;
      }

      int n = cell_source_terms(run, {i, q, r, pass.freq(f), pass.freq_width(f), f, source_column});

      int status = 0;
      if (opt.isolv == 0) {
        gsr_iterate(run, i, q, r, n, status);
      } else if (opt.isolv == 1) {
        adi_column_solve(run, i, q, r, n, status);
      } else if (opt.isolv == 2) {
        gsm_iterate(run, i, q, r, n, status);
      }

      if (growth_limited(wave.spectrum.rec_wind_speed, status)) limit_growth(col, depth, i, q, r, d1, d2);

      // Smoothing across the rows, weighted by depth.
      for (int j = q; j <= r; ++j) {
        for (int d = d1; d <= d2; ++d) S(j, d) = N(j, d);
      }
      for (int j = q + 1; j <= r - 1; ++j) {
        const real hb = depth(i, j - 1), h = depth(i, j) + 0.0001f, ha = depth(i, j + 1);
        const real w = hb + h + ha;
        for (int d = d1; d <= d2; ++d) N(j, d) = (S(j - 1, d) * hb + S(j, d) * h + S(j + 1, d) * ha) / w;
      }
      {
        const real h = depth(i, q), h1 = depth(i, q + 1) + 0.0001f;
        for (int d = d1; d <= d2; ++d) N(q, d) = (S(q, d) * h + S(q + 1, d) * h1) / (h + h1);
      }
      {
        const real h = depth(i, r), h1 = depth(i, r - 1) + 0.0001f;
        for (int d = d1; d <= d2; ++d) N(r, d) = (S(r, d) * h + S(r - 1, d) * h1) / (h + h1);
      }
      q = r + 1;
    }

    // Back to energy with this column's intrinsic frequency.
    for (int j = 1; j <= nj; ++j) {
      real sum = 0.0f;
      for (int d = d1; d <= d2; ++d) {
        // The first column hands its energies on untouched.
        const real kept = i == 1 ? col.col_spectrum(j, f, d) : N(j, d) * sig(j, d);
        const real e = sig(j, d) < 0.0f ? 0.0f : std::max(0.0f, kept);
        N(j, d) = e;
        col.col_spectrum(j, f, d) = e;
        sum += e;
      }
      col.row_energy_sum(j) += sum;
    }
  }
}

}  // namespace xur
