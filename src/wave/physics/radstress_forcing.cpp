#include "wave/physics/radstress_forcing.h"

#include <algorithm>
#include <cmath>

#include "run/model_run.h"

namespace xur {

namespace {

constexpr real dry = 0.01f;  // m: shallower cells carry no force and pass on no roller

void fit(array2<real>& f, int ni, int nj) {
  if (f.size1() != ni || f.size2() != nj) f.resize(ni, nj);
}

// The surface roller marched across the pass grid from the breaking
// dissipation D (zero or negative): the flux c R cos(theta) of column i + 1
// is that of column i plus dx times the source
//   - d(c R sin(theta))/dy - 0.025 iroll g R / c + 0.25 iroll D,
// whose steady state 0.1 g R / c = D is Stive and De Vriend's roller balance
// (1994) with a slope of 0.1. No roller enters across the seaward column.
void roller(model_run& run) {
  wave_model& wave = run.wave;
  const wave_pass& pass = wave.pass;
  const wave_results& res = wave.results;
  radstress_work& rs = run.radstress_work;
  const int ni = wave.grid.ni, nj = wave.grid.nj;
  const real g = wave.consts.g, rad = wave.consts.deg_to_rad;
  const real strength = static_cast<real>(wave.options.iroll);
  const array2<real>& h = pass.depth_oriented;
  const array1<real>& dx = pass.dx_oriented;
  const array1<real>& dy = pass.dy_oriented;
  array2<real>& c = rs.roller_celerity;
  array2<real>& R = rs.roller_term;
  R.fill(0.0f);

  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) c(i, j) = std::sqrt(g * std::max(h(i, j), dry));
  }
  auto theta = [&](int i, int j) { return res.Direction(i, j) * rad; };

  for (int i = 1; i <= ni - 1; ++i) {
    for (int j = 2; j <= nj - 1; ++j) {
      if (h(i, j) < dry || res.prop_height(i, j) < dry) continue;
      const real lateral = (std::sin(theta(i, j + 1)) * c(i, j + 1) * R(i, j + 1) -
                            std::sin(theta(i, j - 1)) * c(i, j - 1) * R(i, j - 1)) /
                           ((dy(j - 1) + dy(j + 1)) / 2.0f + dy(j));
      real q = -lateral - 0.025f * strength * g * R(i, j) / c(i, j) + 0.25f * strength * res.brk_diss(i + 1, j);
      // On coarse grids the roller decays only where the cell and both its
      // lateral neighbours break.
      if (dx(i) > 10.0f) {
        if (res.brk_flag(i + 1, j) == 0) q = std::max(q, -1.0e-7f);
        if (res.brk_flag(i + 1, j - 1) * res.brk_flag(i + 1, j + 1) == 0) q = std::max(q, -1.0e-7f);
      }
      R(i + 1, j) = (R(i, j) * c(i, j) * std::cos(theta(i, j)) + dx(i) * q) /
                    std::max(0.5f, std::cos(theta(i + 1, j)) * c(i + 1, j));
    }
    if (nj >= 2) {
      R(i + 1, 1) = R(i + 1, 2);
      R(i + 1, nj) = R(i + 1, nj - 1);
    }
  }

  // A stress of magnitude |R| along theta: |R| cos^2, |R| sin cos, |R| sin^2.
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      const real s = std::sin(theta(i, j)), co = std::cos(theta(i, j));
      rs.sxx(i, j) -= co * co * R(i, j);
      rs.sxy(i, j) -= s * co * R(i, j);
      rs.syy(i, j) -= s * s * R(i, j);
    }
  }
}

// d f / dx along every row: central differences over the three cells inside,
// second-order one-sided ones at the ends; a grid of two columns has one
// two-point difference, a grid of one column no slope.
void x_derivative(const array2<real>& f, const array1<real>& dx, int ni, int nj, array2<real>& out) {
  for (int j = 1; j <= nj; ++j) {
    if (ni < 2) {
      out(1, j) = 0.0f;
      continue;
    }
    if (ni == 2) {
      out(1, j) = out(2, j) = (f(2, j) - f(1, j)) / ((dx(1) + dx(2)) / 2.0f);
      continue;
    }
    for (int i = 2; i <= ni - 1; ++i) {
      out(i, j) = (f(i + 1, j) - f(i - 1, j)) / ((dx(i - 1) + dx(i + 1)) / 2.0f + dx(i));
    }
    out(1, j) = (-3.0f * f(1, j) + 4.0f * f(2, j) - f(3, j)) / (dx(1) + dx(2));
    out(ni, j) = (3.0f * f(ni, j) - 4.0f * f(ni - 1, j) + f(ni - 2, j)) / (dx(ni - 1) + dx(ni));
  }
}

// d f / dy over the inner rows; the edge rows take their inner neighbour's
// (done for all four fields afterwards). Two rows share one two-point
// difference, one row has no slope.
void y_derivative(const array2<real>& f, const array1<real>& dy, int ni, int nj, array2<real>& out) {
  for (int i = 1; i <= ni; ++i) {
    if (nj < 2) {
      out(i, 1) = 0.0f;
      continue;
    }
    if (nj == 2) {
      out(i, 1) = out(i, 2) = (f(i, 2) - f(i, 1)) / ((dy(1) + dy(2)) / 2.0f);
      continue;
    }
    for (int j = 2; j <= nj - 1; ++j) {
      out(i, j) = (f(i, j + 1) - f(i, j - 1)) / ((dy(j - 1) + dy(j + 1)) / 2.0f + dy(j));
    }
  }
}

// The force -div S of every cell: zero where the cell is nearly dry, and
// next to land its magnitude capped at 0.0005 times the cell's diagonal over
// the number of dry neighbours (the direct ones, else the diagonal ones).
void force(model_run& run) {
  wave_model& wave = run.wave;
  const wave_pass& pass = wave.pass;
  radstress_work& rs = run.radstress_work;
  wave_results& res = wave.results;
  const int ni = wave.grid.ni, nj = wave.grid.nj;
  const array2<real>& h = pass.depth_oriented;
  auto is_dry = [&](int i, int j) {
    return h(std::clamp(i, 1, ni), std::clamp(j, 1, nj)) <= 0.0f ? 1 : 0;
  };
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      if (h(i, j) < dry) {
        res.force_x(i, j) = res.force_y(i, j) = 0.0f;
        continue;
      }
      real fx = -(rs.dsxx_dx(i, j) + rs.dsxy_dy(i, j));
      real fy = -(rs.dsxy_dx(i, j) + rs.dsyy_dy(i, j));
      int n = is_dry(i + 1, j) + is_dry(i - 1, j) + is_dry(i, j + 1) + is_dry(i, j - 1);
      if (n == 0) n = is_dry(i + 1, j + 1) + is_dry(i + 1, j - 1) + is_dry(i - 1, j + 1) + is_dry(i - 1, j - 1);
      if (n >= 1) {
        const real dx = pass.dx_oriented(i), dy = pass.dy_oriented(j);
        const real a = 0.0005f * std::sqrt(dx * dx + dy * dy) / static_cast<real>(n) /
                       std::sqrt(fx * fx + fy * fy + 1.0e-10f);
        if (a < 1.0f) {
          fx *= a;
          fy *= a;
        }
      }
      res.force_x(i, j) = fx;
      res.force_y(i, j) = fy;
    }
  }
}

}  // namespace

void wave_radstress_forcing(model_run& run) {
  wave_model& wave = run.wave;
  const wave_pass& pass = wave.pass;
  radstress_work& rs = run.radstress_work;
  wave_results& res = wave.results;
  const int ni = wave.grid.ni, nj = wave.grid.nj;
  if (ni < 1 || nj < 1) return;
  for (array2<real>* f : {&rs.sxx, &rs.sxy, &rs.syy, &rs.roller_celerity, &rs.dsxx_dx, &rs.dsxy_dx, &rs.dsxy_dy,
                          &rs.dsyy_dy, &rs.roller_term, &rs.force_save_x, &rs.force_save_y}) {
    fit(*f, ni, nj);
  }
  fit(res.force_x, ni, nj);
  fit(res.force_y, ni, nj);

  if (wave.options.ibk > 1 && wave.options.iroll != 0) roller(run);

  x_derivative(rs.sxx, pass.dx_oriented, ni, nj, rs.dsxx_dx);
  x_derivative(rs.sxy, pass.dx_oriented, ni, nj, rs.dsxy_dx);
  y_derivative(rs.sxy, pass.dy_oriented, ni, nj, rs.dsxy_dy);
  y_derivative(rs.syy, pass.dy_oriented, ni, nj, rs.dsyy_dy);
  if (nj >= 3) {
    for (array2<real>* f : {&rs.dsxx_dx, &rs.dsxy_dx, &rs.dsxy_dy, &rs.dsyy_dy}) {
      for (int i = 1; i <= ni; ++i) {
        (*f)(i, 1) = (*f)(i, 2);
        (*f)(i, nj) = (*f)(i, nj - 1);
      }
    }
  }

  if (pass.view_pass == 2) {
    rs.force_save_x.vec() = res.force_x.vec();
    rs.force_save_y.vec() = res.force_y.vec();
  }
  force(run);
  if (pass.view_pass == 2) {
    for (std::size_t n = 0; n < res.force_x.vec().size(); ++n) {
      res.force_x.vec()[n] += rs.force_save_x.vec()[n];
      res.force_y.vec()[n] += rs.force_save_y.vec()[n];
    }
  } else if (pass.view_pass == 1) {
    // Into the second view's frame: the grid turned through 180 degrees.
    for (std::size_t n = 0; n < res.force_x.vec().size(); ++n) {
      rs.force_save_x.vec()[n] = -res.force_x.vec()[n];
      rs.force_save_y.vec()[n] = -res.force_y.vec()[n];
    }
    for (int j = 1; j <= nj; ++j) {
      for (int i = 1; i <= ni; ++i) {
        res.force_x(i, j) = rs.force_save_x(ni + 1 - i, nj + 1 - j);
        res.force_y(i, j) = rs.force_save_y(ni + 1 - i, nj + 1 - j);
      }
    }
  }
}

}  // namespace xur
