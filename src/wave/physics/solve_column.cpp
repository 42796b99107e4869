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
      if (t(i, j) >= cell_lee && (t(i - 1, j) == cell_water || t(i - 1, j) == cell_side)) t(i, j) = t(i - 1, j);
    }
  }
  if (t(i, 1) == cell_water) t(i, 1) = cell_side;
  if (t(i, nj) == cell_water) t(i, nj) = cell_side;
  if (t(i, 1) == cell_land) {
    for (int j = 2; j <= nj; ++j) {
      if (t(i, j) != cell_land) {
        t(i, j) = cell_wall_below;
        break;
      }
    }
  }
  if (t(i, nj) == cell_land) {
    for (int j = nj - 1; j >= 1; --j) {
      if (t(i, j) != cell_land) {
        t(i, j) = cell_wall_above;
        break;
      }
    }
  }
}

// The end row of the run starting at q: the next row above it that is
// water but neither open nor in a plain lee; 0 when there is none.
int run_end(const array2<int>& t, int i, int q, int nj) {
  for (int j = q + 1; j <= nj; ++j) {
    const int ty = t(i, j);
    if (ty > cell_land && ty != cell_water && ty != cell_lee) return j;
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

namespace {

// What the stages of one column's march share: the column, the model's
// parts they read and the bins in use.
struct column_scope {
  model_run& run;
  wave_column_state& col;
  wave_pass& pass;
  const wave_options& opt;
  const wave_input_fields& fields;
  const array2<real>& depth;  // m, pass.depth_oriented
  int i = 0;                  // the column
  int ni = 0, nj = 0;
  int d1 = 0, d2 = 0;         // the bins in use
};

// Every row's action and intrinsic frequencies to their unset values
// before a frequency is marched.
void clear_frequency(const column_scope& c) {
  wave_column_state& col = c.col;
  for (int j = 1; j <= c.nj; ++j) {
    for (int d = c.d1; d <= c.d2; ++d) {
      col.row_action(j, d) = 0.0f;
      col.sigma_cur(j, d) = -1.0f;
      col.sigma_prev(j, d) = -1.0f;
    }
  }
}

// Intrinsic frequencies at this column (with the wavenumbers of frequency
// f) and the one behind, and the action N = E / sigma of the column
// behind, in rows q..r.
void action_from_energy(const column_scope& c, int f, real omega, int q, int r) {
  wave_column_state& col = c.col;
  const wave_input_fields& fields = c.fields;
  const int i = c.i, d1 = c.d1, d2 = c.d2;
  array2<real>& sig = col.sigma_cur;
  array2<real>& sig0 = col.sigma_prev;
  for (int j = q; j <= r; ++j) {
    point_bins(c.pass, c.depth(i, j), fields.cur_u(i, j), fields.cur_v(i, j), omega, d1, d2,
               [&](int d) -> real& { return sig(j, d); },
               [&](int d, real k) { col.col_wavenumber(j, f, d) = k; });
    if (i == 1) {
      for (int d = d1; d <= d2; ++d) sig0(j, d) = sig(j, d);
    } else {
      point_bins(c.pass, c.depth(i - 1, j), fields.cur_u(i - 1, j), fields.cur_v(i - 1, j), omega, d1, d2,
                 [&](int d) -> real& { return sig0(j, d); }, [](int, real) {});
    }
    for (int d = d1; d <= d2; ++d) {
      col.row_action(j, d) = sig0(j, d) >= 1.0e-10f ? col.col_spectrum(j, f, d) / sig0(j, d) : 1.0e-4f;
    }
  }
}

// The shadow-zone spreading behind structures (a lee cell from
// cell_lee_wall_below on, on either side) of the run's interior open rows, and the start action and total
// of every row of the run, which the growth limiter compares with.
void spread_and_keep_start(const column_scope& c, int q, int r) {
  wave_column_state& col = c.col;
  const wave_pass& pass = c.pass;
  const array2<int>& type = pass.cell_type;
  const int i = c.i, nj = c.nj, d1 = c.d1, d2 = c.d2;
  if (!col.backward_pass && c.opt.akap != 0.0f) {
    const wave_model& wave = c.run.wave;
    const real mid = 0.5f * static_cast<real>(pass.merge_flag == 2 ? d2 : wave.spectrum.nd);
    for (int j = q; j <= r; ++j) {
      if (j == 1 || j == nj || type(i, j) != cell_water) continue;
      shadow_spreading(col, j, d1, d2, type(i, j - 1) >= cell_lee_wall_below, type(i, j + 1) >= cell_lee_wall_below,
                       mid);
    }
  }
  for (int j = q; j <= r; ++j) {
    real total = 1.0e-6f;
    for (int d = d1; d <= d2; ++d) {
      col.start_action(j, d) = col.row_action(j, d);
      total += col.row_action(j, d);
    }
    col.start_total(j) = total;
  }
}

// The phase and group speeds at the corners of the run's two edges (node
// columns i and i + 1, node rows q..r + 1), for every bin.
void corner_kinematics(const column_scope& c, real omega, int q, int r) {
  const wave_pass& pass = c.pass;
  for (int k = 0; k <= r - q + 1; ++k) {
    const int nj_node = q + k;
    for (int edge = 1; edge <= 2; ++edge) {
      const int ni_node = c.i + edge - 1;
      const dispersion_point point =
          dispersion_at(std::max(0.01f, pass.depth_corner(ni_node, nj_node)), pass.cur_u_face(ni_node, nj_node),
                        pass.cur_v_face(ni_node, nj_node), omega);
      for (int d = c.d1; d <= c.d2; ++d) {
        const wave_kinematics kin = wavenumber_current(point, pass.dir_angle(d));
        c.col.corner_speeds(k + 1, edge, d) = {kin.c, kin.cg};
      }
    }
  }
}

// Each row's depth, wavelength, speeds and bed slope along the waves at
// its representative frequency, the one of the previous column's period.
// At a wall (with forward reflection) or before the dry edge (with
// backward reflection) the depth is the cell's, not its corners' mean.
void row_kinematics(const column_scope& c, int q, int r) {
  const wave_model& wave = c.run.wave;
  const wave_pass& pass = c.pass;
  const array2<int>& type = pass.cell_type;
  const array2<real>& depth = c.depth;
  const array2<real>& zn = pass.depth_corner;
  wave_column_state& col = c.col;
  const int i = c.i, ni = c.ni, nj = c.nj;
  const real two_pi = wave.consts.two_pi;
  const real cell = wave.grid.dx;
  const bool fref = pass.fref_on;
  // Backward reflection is on while its cells are in use, except in its own march.
  const bool bref = pass.bref_on && !col.backward_pass;
  for (int j = q; j <= r; ++j) {
    const int p = j - q + 1;
    const real omega_r = two_pi / wave.results.Period(i - 1, j);
    real h = 0.25f * (zn(i, j) + zn(i + 1, j) + zn(i, j + 1) + zn(i + 1, j + 1));
    const bool wall = fref && type(i, j) >= cell_wall_below;
    const bool back_edge = bref && depth(i, j) > 0.01f && (i + 1 > ni || depth(i + 1, j) <= 0.0f);
    if (wall || back_edge) h = depth(i, j);
    h = std::max(0.01f, h);
    const real th = col.row_dir(j);
    const wave_kinematics kin = wavenumber_current(th, h, c.fields.cur_u(i, j), c.fields.cur_v(i, j), omega_r);
    col.wave_column_work(p, work_depth) = h;
    col.wave_column_work(p, work_length) = two_pi / kin.k;
    col.wave_column_work(p, work_speed) = kin.c;
    col.wave_column_work(p, work_sigma) = kin.sigma;
    real slope = 0.0f;
    if (type(i, j) <= cell_wall_above) {
      const real a = zn(i, j), b = zn(i + 1, j), cc = zn(i, j + 1), e = zn(i + 1, j + 1);
      const real sx = ((a + cc) - (b + e)) / (pass.dx_oriented(i) + width_or(pass.dx_oriented, i + 1, ni, cell));
      const real sy = ((a + b) - (cc + e)) / (pass.dy_oriented(j) + width_or(pass.dy_oriented, j + 1, nj, cell));
      slope = sx * std::cos(th) + sy * std::sin(th);
    }
    col.wave_column_work(p, work_slope) = slope;
  }
}

// The run's system by the iteration that isolv chooses; returns its status.
int solve_run_system(const column_scope& c, int q, int r, int n) {
  int status = 0;
  const int isolv = c.opt.isolv;
  if (isolv == 0) {
    gsr_iterate(c.run, c.i, q, r, n, status);
  } else if (isolv == 1) {
    adi_column_solve(c.run, c.i, q, r, n, status);
  } else if (isolv == 2) {
    gsm_iterate(c.run, c.i, q, r, n, status);
  }
  return status;
}

// Three-point smoothing of the run's action across the rows, weighted by
// depth; the end rows take their one neighbour.
void smooth_across_rows(const column_scope& c, int q, int r) {
  array2<real>& N = c.col.row_action;
  array2<real>& S = c.col.start_action;
  const array2<real>& depth = c.depth;
  const int i = c.i, d1 = c.d1, d2 = c.d2;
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
}

// One run of rows q..r at frequency f: kinematics, assembly, solve,
// growth limiter and smoothing. The first column passes every run
// through unchanged.
void march_run_of_rows(const column_scope& c, int f, real omega, int q, int r, int source_column) {
  const wave_pass& pass = c.pass;
  action_from_energy(c, f, omega, q, r);
  if (c.i == 1) return;
  spread_and_keep_start(c, q, r);
  corner_kinematics(c, omega, q, r);
  row_kinematics(c, q, r);
  const int n = cell_source_terms(c.run, {c.i, q, r, pass.freq(f), pass.freq_width(f), f, source_column});
  const int status = solve_run_system(c, q, r, n);
  if (growth_limited(c.run.wave.spectrum.rec_wind_speed, status)) limit_growth(c.col, c.depth, c.i, q, r, c.d1, c.d2);
  smooth_across_rows(c, q, r);
}

// Back to energy with this column's intrinsic frequency; the first column
// hands its energies on untouched. Rows outside every run (sigma unset)
// end with no energy; no energy is negative.
void energy_from_action(const column_scope& c, int f) {
  wave_column_state& col = c.col;
  array2<real>& N = col.row_action;
  const array2<real>& sig = col.sigma_cur;
  for (int j = 1; j <= c.nj; ++j) {
    real sum = 0.0f;
    for (int d = c.d1; d <= c.d2; ++d) {
      const real kept = c.i == 1 ? col.col_spectrum(j, f, d) : N(j, d) * sig(j, d);
      const real e = sig(j, d) < 0.0f ? 0.0f : std::max(0.0f, kept);
      N(j, d) = e;
      col.col_spectrum(j, f, d) = e;
      sum += e;
    }
    col.row_energy_sum(j) += sum;
  }
}

}  // namespace

void solve_column(model_run& run, int i, int source_column) {
  wave_model& wave = run.wave;
  wave_pass& pass = wave.pass;
  const column_scope c{run,          run.wave_column, pass,           wave.options,   wave.input_fields,
                       pass.depth_oriented, i,        wave.grid.ni, wave.grid.nj, pass.dir_first,
                       pass.dir_last};
  for (int j = 1; j <= c.nj; ++j) c.col.row_energy_sum(j) = 0.0f;

  for (int f = 1; f <= pass.nf; ++f) {
    const real omega = wave.consts.two_pi * pass.freq(f);
    clear_frequency(c);
    column_types(pass, i, c.nj);
    // Runs of rows: each starts at a water row and ends at run_end.
    const array2<int>& type = pass.cell_type;
    int q = 1;
    while (q <= c.nj) {
      if (type(i, q) <= cell_land) {
        ++q;
        continue;
      }
      const int r = run_end(type, i, q, c.nj);
      if (r == 0) break;
      march_run_of_rows(c, f, omega, q, r, source_column);
      q = r + 1;
    }
    energy_from_action(c, f);
  }
}

}  // namespace xur
