#pragma once
// A plane beach marched in the test's own process: an oriented pass grid of
// ni x nj cells whose depth falls along the columns, typed and cleaned as
// the driver does, one frequency of 0.1 Hz and 35 bins of 5 degrees with
// all the incident energy (Hs0 / 4)^2 in one bin; no current, wind,
// friction or mud. References from exact linear dispersion (Newton in
// double; Dean and Dalrymple 1991, ch. 4).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "physics_fixture.h"
#include "support/captured_run.h"
#include "wave/physics/column_state.h"
#include "wave/physics/incident_column.h"
#include "wave/physics/propagate_spectrum.h"
#include "wave/physics/radstress_work.h"

namespace xur::test {

constexpr double g = 9.806;

inline double wavenumber(double f, double h) {
  const double w = 2.0 * pi * f;
  double k = w * w / g / std::sqrt(std::tanh(w * w * h / g));
  for (int it = 0; it < 50; ++it) {
    const double F = g * k * std::tanh(k * h) - w * w;
    const double dF = g * std::tanh(k * h) + g * k * h / (std::cosh(k * h) * std::cosh(k * h));
    k -= F / dF;
  }
  return k;
}
inline double group_speed(double f, double h) {
  const double k = wavenumber(f, h);
  const double c = 2.0 * pi * f / k;
  return c * (0.5 + k * h / std::sinh(2.0 * k * h));
}
inline double phase_speed(double f, double h) { return 2.0 * pi * f / wavenumber(f, h); }

struct plane_beach : captured_run {
  int ni = 0, nj = 5;
  real dx = 10.0f;

  // depth(i) of column i; columns below -0.01 m become land.
  plane_beach(int columns, int rows, real cell, const std::function<double(int)>& depth, real hs0, int bin)
      : captured_run("beach") {
    ni = columns;
    nj = rows;
    dx = cell;
    wave_model& w = run->wave;
    w.grid.ni = ni;
    w.grid.nj = nj;
    w.grid.dx = dx;
    w.grid.max_depth = static_cast<real>(depth(1));
    w.spectrum.nd = 35;
    wave_options& o = w.options;
    o.akap = 0.0f;
    o.isolv = 0;
    o.iwvbk = 2;
    o.ibk = 2;
    o.irs = 1;
    wave_pass& p = w.pass;
    p.nf = 1;
    p.freq(1) = 0.1f;
    p.freq_width(1) = 0.01f;
    p.dir_first = 1;
    p.dir_last = 35;
    p.dir_width = 5.0f * w.consts.deg_to_rad;
    for (int b = 1; b <= 35; ++b) {
      p.dir_angle(b) = static_cast<real>(b) * p.dir_width - w.consts.half_pi;
      p.dir_cos(b) = std::cos(p.dir_angle(b));
      p.dir_sin(b) = std::sin(p.dir_angle(b));
      p.spec_density(1, b) = b == bin ? (hs0 / 4.0f) * (hs0 / 4.0f) : 0.0f;
    }
    p.hs_incident = hs0;
    p.row_energy.resize(nj, 1.0f);
    p.row_dir_shift.resize(nj, 0.0f);
    p.depth_oriented.resize(ni, nj);
    p.dx_oriented.resize(ni, dx);
    p.dy_oriented.resize(nj, dx);
    p.cell_type.resize(ni, nj);
    for (int i = 1; i <= ni; ++i) {
      double d = depth(i);
      if (std::fabs(d) < 1e-6) d = 0.0;
      real smallest = 999.0f;
      for (int j = 1; j <= nj; ++j) {
        p.depth_oriented(i, j) = d <= -0.01 ? -2.0002f : static_cast<real>(d);
        p.cell_type(i, j) = d <= 0.0 ? cell_land : (j == 1 || j == nj ? cell_side : cell_water);
        smallest = std::min(smallest, p.depth_oriented(i, j));
      }
      p.col_min_depth(i) = smallest;
    }
    w.results.prop_height.resize(ni, nj);
    w.results.Period.resize(ni, nj, 10.0f);
    w.results.Direction.resize(ni, nj);
    w.results.brk_flag.resize(ni, nj);
    w.results.brk_diss.resize(ni, nj);
    for (array2<real>* f : {&w.input_fields.fric_field, &w.input_fields.mud_field, &w.input_fields.cur_u,
                            &w.input_fields.cur_v, &w.input_fields.wind_u, &w.input_fields.wind_v}) {
      f->resize(ni, nj);
    }
    w.cell_lists.fwd_reflection.resize(10);
    start_radstress_pass(*run);

    march_inputs& in = run->wave_column.inputs;
    fit_march_inputs(in, 35);
    for (array2<real>* f : {&p.depth_corner, &p.cur_u_face, &p.cur_v_face}) f->resize(ni + 1, nj + 1);
    in.peak_period = 10.0f;
    in.ref_freq = 1;
    p.row_height_ref.fill(hs0);
    corner_depths();
  }

  // Corner depths: the mean of the cells around each corner, at least
  // 0.01 inside; the first and last node columns from their one column.
  void corner_depths() {
    const array2<real>& d = run->wave.pass.depth_oriented;
    array2<real>& z = run->wave.pass.depth_corner;
    auto edge_column = [&](int node, int c) {
      z(node, 1) = d(c, 1);
      z(node, nj + 1) = d(c, nj);
      for (int j = 2; j <= nj; ++j) z(node, j) = std::max(0.01f, 0.5f * (d(c, j - 1) + d(c, j)));
    };
    edge_column(1, 1);
    for (int i = 2; i <= ni; ++i) {
      z(i, 1) = 0.5f * (d(i - 1, 1) + d(i, 1));
      z(i, nj + 1) = 0.5f * (d(i - 1, nj) + d(i, nj));
      for (int j = 2; j <= nj; ++j) {
        z(i, j) = std::max(0.01f, 0.25f * (d(i - 1, j - 1) + d(i, j - 1) + d(i - 1, j) + d(i, j)));
      }
    }
    edge_column(ni + 1, ni);
  }

  // The driver's call: the incident column, then the march.
  void march() {
    incident_column_setup(*run);
    int source_column = 1;
    propagate_spectrum(*run, source_column);
  }

  real height(int i, int j) const { return run->wave.results.prop_height(i, j); }
  real depth(int i, int j) const { return run->wave.pass.depth_oriented(i, j); }
};

}  // namespace xur::test
