#pragma once
// An N x N all-active Cartesian grid of unit cells in a run object, with
// the equation arrays of one cell system, for the linear-solver tests.
//
// Cells are numbered with x fastest; faces 1 north, 2 east, 3 south, 4 west.
// One ghost cell stands behind every boundary face (numbers ncells + 1 on),
// holding a known value that is never solved for.
//
// The manufactured system: acoef = 1 on every face, sp = 0, ghost values 0
// and su(i,j) = (4 - 4 cos t) sin(i t) sin(j t), t = pi / (N + 1), whose
// exact discrete solution is sin(i t) sin(j t).

#include <cmath>
#include <memory>
#include <vector>

#include "numerics/solver_driver.h"
#include "numerics/solver_settings.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/grid_builder.h"

namespace xur::test {

struct solver_case : captured_run {
  int N = 0;
  array2<real> acoef;
  array1<real> su, sp, res, phi;

  explicit solver_case(int n) : captured_run("solver"), N(n) {
    build_rect_grid(*run, square_rects(N));
    solver_default(*run);
    const int nd = run->geometry.ncellsD;
    run->flow.iwet = array1<int>(nd, 1);
    acoef = array2<real>(4, nd, 1.0f);
    su = array1<real>(nd, 0.0f);
    sp = array1<real>(nd, 0.0f);
    res = array1<real>(nd, 0.0f);
    phi = array1<real>(nd, 0.0f);
    const double t = M_PI / (N + 1);
    for (int j = 1; j <= N; ++j)
      for (int i = 1; i <= N; ++i)
        su(cell(i, j)) = static_cast<real>((4.0 - 4.0 * std::cos(t)) * std::sin(i * t) * std::sin(j * t));
  }

  int cell(int i, int j) const { return (j - 1) * N + i; }
  int ncells() const { return run->geometry.ncells; }

  double exact(int c) const {
    const double t = M_PI / (N + 1);
    const int i = (c - 1) % N + 1, j = (c - 1) / N + 1;
    return std::sin(i * t) * std::sin(j * t);
  }
  // Largest error of phi against the exact solution.
  double max_error(const array1<real>& f) const {
    double e = 0.0;
    for (int c = 1; c <= ncells(); ++c) e = std::max(e, std::fabs(f(c) - exact(c)));
    return e;
  }
  void set_exact() {
    for (int c = 1; c <= ncells(); ++c) phi(c) = static_cast<real>(exact(c));
  }

  // Type and counts (codes 1 to 5), as the hydrodynamic initialisation
  // sets them, then the work space.
  void use(int type, const std::vector<int>& counts) {
    eq_solver_arrays& e = run->eq_solver;
    e.solver_type = type;
    int k = 1;
    for (int n : counts) {
      e.eq_iter(k) = n;
      e.eq_iter_saved(k) = n;
      ++k;
    }
    solver_alloc(*run);
  }

  // One solve_eq on a fresh copy of su (the caller assembles every time).
  void solve(int code) {
    array1<real> s = su;
    solve_eq(*run, acoef, s, sp, res, phi, code);
  }

  // The system's residual r = su + sum acoef phi_nb - ap phi (unrelaxed).
  array1<real> residual(const array1<real>& f) const {
    const grid_geometry& g = run->geometry;
    array1<real> r(ncells());
    for (int c = 1; c <= ncells(); ++c) {
      double s = su(c), ap = -sp(c);
      for (int k = 1; k <= 4; ++k) {
        s += acoef(k, c) * f(g.cell2cell(k, c));
        ap += acoef(k, c);
      }
      r(c) = static_cast<real>(s - ap * f(c));
    }
    return r;
  }
};

}  // namespace xur::test
