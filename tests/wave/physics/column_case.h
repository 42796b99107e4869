#pragma once
// A column of the march set up by hand, the way the column solve leaves it
// for the assembly: a pass grid of three columns (column 2 is solved,
// column 1 is the previous one) and nj rows of one depth, direction bins
// b at b dth - 90 degrees (dth = 180 / 36 degrees, as for 35 bins), one
// frequency of 0.1 Hz, the corner speeds and the rows' kinematics from the
// dispersion relation at the corners and cells, and a captured console for
// the iterations' failure lines. Sources are off unless a test turns them
// on: akap 0, no wind, friction or mud, breaking option 2.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "physics_fixture.h"
#include "support/captured_run.h"
#include "wave/physics/column_state.h"
#include "wave/physics/dispersion_current.h"
#include "wave/physics/march_inputs.h"

namespace xur::test {

struct column_case : captured_run {
  static constexpr int ni = 3;
  static constexpr int i = 2;  // the column solved
  static constexpr real freq = 0.1f;
  static constexpr real df = 0.01f;
  int nj = 0;

  column_case(int rows, int d1, int d2, real depth, real cell) : captured_run("column") {
    nj = rows;
    wave_model& w = run->wave;
    w.grid.ni = ni;
    w.grid.nj = nj;
    w.grid.dx = cell;
    w.grid.max_depth = depth;
    w.spectrum.nd = 35;
    w.options.akap = 0.0f;
    w.options.iwvbk = 2;
    wave_pass& p = w.pass;
    p.nf = 1;
    p.freq(1) = freq;
    p.dir_first = d1;
    p.dir_last = d2;
    p.hs_incident = 0.5f;
    p.depth_oriented.resize(ni, nj, depth);
    p.dx_oriented.resize(ni, cell);
    p.dy_oriented.resize(nj, cell);
    p.cell_type.resize(ni, nj, cell_water);
    for (int c = 1; c <= ni; ++c) {
      p.cell_type(c, 1) = cell_side;
      p.cell_type(c, nj) = cell_side;
    }
    w.results.Period.resize(ni, nj, 10.0f);
    w.results.prop_height.resize(ni, nj, 0.5f);
    w.results.brk_flag.resize(ni, nj);
    w.results.brk_diss.resize(ni, nj);
    for (array2<real>* f : {&w.input_fields.fric_field, &w.input_fields.mud_field, &w.input_fields.cur_u,
                            &w.input_fields.cur_v, &w.input_fields.wind_u, &w.input_fields.wind_v}) {
      f->resize(ni, nj);
    }
    w.cell_lists.fwd_reflection.resize(10);

    fit_column_state(col(), nj, 1, 35);
    fit_march_inputs(in(), 35);
    for (array2<real>* f : {&p.depth_corner, &p.cur_u_face, &p.cur_v_face}) f->resize(ni + 1, nj + 1);
    pass().dir_width = 5.0f * w.consts.deg_to_rad;
    pass().merge_flag = d1 == 1 && d2 == 35 ? 0 : 1;
    in().peak_period = 10.0f;
    pass().row_height_ref.fill(0.5f);
    pass().depth_corner.fill(depth);
    for (int b = 1; b <= 35; ++b) {
      const real t = static_cast<real>(b) * pass().dir_width - w.consts.half_pi;
      pass().dir_angle(b) = t;
      p.dir_cos(b) = std::cos(t);
      p.dir_sin(b) = std::sin(t);
    }
    col().row_hgt.fill(0.5f);
    col().march_distance = cell;
  }

  wave_column_state& col() { return run->wave_column; }
  march_inputs& in() { return run->wave_column.inputs; }
  wave_pass& pass() { return run->wave.pass; }
  real omega() const { return run->wave.consts.two_pi * freq; }

  // A uniform current at the cells and the corners.
  void set_current(real u, real v) {
    run->wave.input_fields.cur_u.fill(u);
    run->wave.input_fields.cur_v.fill(v);
    pass().cur_u_face.fill(u);
    pass().cur_v_face.fill(v);
  }
  // Corner depths of node columns i (edge 1) and i + 1 (edge 2).
  void set_edge_depths(real edge1, real edge2) {
    for (int j = 1; j <= nj + 1; ++j) {
      pass().depth_corner(i, j) = edge1;
      pass().depth_corner(i + 1, j) = edge2;
    }
  }
  // Corner speeds of rows q..r from the dispersion relation at the corner
  // depths and currents (or at `depth` on both edges when it is positive),
  // and the rows' kinematics at the cell.
  void kinematics(int q, int r, real depth = 0.0f) {
    const int d1 = pass().dir_first, d2 = pass().dir_last;
    for (int k = 0; k <= r - q + 1; ++k) {
      for (int edge = 1; edge <= 2; ++edge) {
        const int node_i = i + edge - 1, node_j = q + k;
        const real h = depth > 0.0f ? depth : pass().depth_corner(node_i, node_j);
        for (int b = d1; b <= d2; ++b) {
          const wave_kinematics kin = wavenumber_current(pass().dir_angle(b), h, pass().cur_u_face(node_i, node_j),
                                                         pass().cur_v_face(node_i, node_j), omega());
          col().corner_speeds(k + 1, edge, b) = {kin.c, kin.cg};
        }
      }
    }
    for (int j = q; j <= r; ++j) {
      const int p = j - q + 1;
      const real h = pass().depth_oriented(i, j);
      const wave_kinematics kin = wavenumber_current(0.0f, h, run->wave.input_fields.cur_u(i, j),
                                                     run->wave.input_fields.cur_v(i, j), 2.0f * 3.1415927f / 10.0f);
      col().wave_column_work(p, work_depth) = h;
      col().wave_column_work(p, work_length) = 2.0f * 3.1415927f / kin.k;
      col().wave_column_work(p, work_speed) = kin.c;
      col().wave_column_work(p, work_sigma) = kin.sigma;
    }
  }
  // The intrinsic frequency of bin b at the cell (i, j).
  real sigma(int j, int b) {
    return wavenumber_current(pass().dir_angle(b), pass().depth_oriented(i, j), run->wave.input_fields.cur_u(i, j),
                              run->wave.input_fields.cur_v(i, j), omega())
        .sigma;
  }
  void add_reflection_cell(int j, real coef, real angle) {
    wave_cell_lists& l = run->wave.cell_lists;
    l.fwd_reflection(++l.n_fwd_reflection) = {i, j, coef, angle};
    pass().fref_on = true;
  }
  // Variable of row j and bin b in the run starting at row q.
  int var(int q, int j, int b) const {
    return (j - q) * (run->wave.pass.dir_last - run->wave.pass.dir_first + 1) + (b - run->wave.pass.dir_first) + 1;
  }
};

// The run's system as a dense matrix in double, by the link rule, solved by
// Gaussian elimination with partial pivoting.
inline std::vector<double> direct_solve(const wave_column_state& col, int n) {
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  for (int m = 1; m <= n; ++m) {
    a[m - 1][m - 1] += col.sys_coef(1, m);
    for (int k = 2; k <= 5; ++k) {
      const int l = col.sys_link(k, m);
      if (l >= 1 && l <= n && l != m) a[m - 1][l - 1] += col.sys_coef(k, m);
    }
    a[m - 1][n] = col.sys_rhs(m);
  }
  for (int c = 0; c < n; ++c) {
    int piv = c;
    for (int rr = c + 1; rr < n; ++rr) {
      if (std::fabs(a[rr][c]) > std::fabs(a[piv][c])) piv = rr;
    }
    std::swap(a[c], a[piv]);
    for (int rr = c + 1; rr < n; ++rr) {
      const double f = a[rr][c] / a[c][c];
      for (int k = c; k <= n; ++k) a[rr][k] -= f * a[c][k];
    }
  }
  std::vector<double> x(n);
  for (int c = n - 1; c >= 0; --c) {
    double s = a[c][n];
    for (int k = c + 1; k < n; ++k) s -= a[c][k] * x[k];
    x[c] = s / a[c][c];
  }
  return x;
}

}  // namespace xur::test
