// The CSR pattern and the ILUTP factorisation: with room for every entry
// and no dropping the factors are a complete LU of the cell matrix, with or
// without column exchanges; the factor storage grows rather than overflow.
// Also the Krylov solvers' monotone behaviour (GMRES does not let the
// residual grow; conjugate gradients lower the A-norm of the error every
// step).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/five_point_solvers.h"
#include "numerics/ilut.h"
#include "numerics/krylov_solvers.h"
#include "solver_fixture.h"

namespace {

using namespace xur;
using xur::test::solver_case;

// Dense copy of the CSR matrix (row-major, 0-based).
std::vector<double> dense_matrix(const solver_workspace& w, int n) {
  std::vector<double> a(static_cast<std::size_t>(n) * n, 0.0);
  for (int i = 1; i <= n; ++i)
    for (int p = w.csr_row_start(i); p < w.csr_row_start(i + 1); ++p)
      a[static_cast<std::size_t>(i - 1) * n + w.csr_columns(p) - 1] = w.csr_values(p);
  return a;
}

// y = A x with the dense matrix.
std::vector<real> times(const std::vector<double>& a, const std::vector<real>& x) {
  const int n = static_cast<int>(x.size());
  std::vector<real> y(x.size());
  for (int i = 0; i < n; ++i) {
    double s = 0;
    for (int j = 0; j < n; ++j) s += a[static_cast<std::size_t>(i) * n + j] * x[static_cast<std::size_t>(j)];
    y[static_cast<std::size_t>(i)] = static_cast<real>(s);
  }
  return y;
}

// A system on an N x N grid whose matrix is the cell matrix with the given
// implicit source; coefficients vary by face and cell so that it is not
// symmetric.
struct factor_case {
  solver_case sc;
  array1<real> ap;
  factor_case(int N, real sp, int fill, real droptol) : sc(N) {
    const grid_geometry& g = sc.run->geometry;
    ap = array1<real>(g.ncells);
    for (int i = 1; i <= g.ncells; ++i) {
      real s = 0;
      for (int k = 1; k <= 4; ++k) {
        sc.acoef(k, i) = 1.0f + 0.05f * k + 0.01f * static_cast<real>(i % 7);
        s += sc.acoef(k, i);
      }
      ap(i) = s - sp;
    }
    sc.run->eq_solver.solver_type = solver_gmres;
    solver_alloc(*sc.run);
    sc.run->solver.ilut_fill = fill;
    sc.run->solver.ilut_droptol = droptol;
    csr_values_gmres(sc.run->solver.work, g, sc.acoef, ap);
  }
  int n() const { return sc.run->geometry.ncells; }
  solver_workspace& w() { return sc.run->solver.work; }
  void factor() {
    int ierr = -1;
    ilut_factor(sc.run->solver, n(), ierr);
    EXPECT_EQ(ierr, 0);
  }
  // Largest error of lu_solve(A x) against x for a made-up x.
  double solve_error() {
    const int nn = n();
    std::vector<real> x(static_cast<std::size_t>(nn));
    for (int i = 0; i < nn; ++i) x[static_cast<std::size_t>(i)] = std::sin(0.7f * (i + 1)) + 0.3f;
    std::vector<real> y = times(dense_matrix(w(), nn), x);
    lu_solve(w(), nn, y.data(), y.data());
    double e = 0;
    for (int i = 0; i < nn; ++i) e = std::max(e, double(std::fabs(y[std::size_t(i)] - x[std::size_t(i)])));
    return e;
  }
};

TEST(Csr, PatternSortedWithFacePositions) {
  factor_case fc(3, -1.0f, 8, 0.001f);
  const solver_workspace& w = fc.w();
  EXPECT_EQ(fc.sc.run->solver.csr_nnz, 9 + 2 * 12);
  auto row = [&](int i) {
    std::vector<int> c;
    for (int p = w.csr_row_start(i); p < w.csr_row_start(i + 1); ++p) c.push_back(w.csr_columns(p));
    return c;
  };
  EXPECT_EQ(row(1), (std::vector<int>{1, 2, 4}));  // ghosts to the south and west
  EXPECT_EQ(row(5), (std::vector<int>{2, 4, 5, 6, 8}));
  EXPECT_EQ(row(9), (std::vector<int>{6, 8, 9}));
  EXPECT_EQ(w.csr_diag_pos(5), w.csr_row_start(5) + 2);
  // Face positions: face 3 (south) of cell 5 is column 2, face 1 (north) column 8.
  EXPECT_EQ(w.csr_columns(w.csr_face_pos(5, 3 + 1)), 2);
  EXPECT_EQ(w.csr_columns(w.csr_face_pos(5, 1 + 1)), 8);
  EXPECT_EQ(w.csr_face_pos(1, 3 + 1), 0);  // a ghost face has no entry
  // The row-by-row fill gives the same values as the position map.
  const std::vector<real> by_map(w.csr_values.begin(), w.csr_values.begin() + 33);
  csr_values_ilut(fc.w(), fc.sc.run->geometry, fc.sc.acoef, fc.ap);
  EXPECT_EQ(std::vector<real>(w.csr_values.begin(), w.csr_values.begin() + 33), by_map);
}

TEST(Ilut, CompleteFactorsReproduceMatrix) {
  factor_case fc(3, -1.0f, 20, 0.0f);  // diagonally dominant
  fc.factor();
  const solver_workspace& w = fc.w();
  EXPECT_FALSE(w.ilu_permuted);
  const int n = fc.n();
  std::vector<double> L(n * n, 0.0), U(n * n, 0.0);
  for (int i = 1; i <= n; ++i) {
    L[(i - 1) * n + i - 1] = 1.0;
    U[(i - 1) * n + i - 1] = 1.0 / w.ilu_values(i);
    for (int k = w.ilu_index(i); k < w.ilu_upper_start(i); ++k) L[(i - 1) * n + w.ilu_index(k) - 1] = w.ilu_values(k);
    for (int k = w.ilu_upper_start(i); k < w.ilu_index(i + 1); ++k) U[(i - 1) * n + w.ilu_index(k) - 1] = w.ilu_values(k);
  }
  const std::vector<double> a = dense_matrix(w, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double s = 0;
      for (int k = 0; k < n; ++k) s += L[i * n + k] * U[k * n + j];
      EXPECT_NEAR(s, a[i * n + j], 1e-5) << i << "," << j;
    }
  EXPECT_LT(fc.solve_error(), 1e-5);
}

// A positive implicit source leaves the diagonal (0.4) below half a
// neighbour coefficient: the factorisation exchanges columns. The result
// still comes back in cell numbering, and a second factorisation of the
// same matrix works the same, with the pattern untouched.
TEST(Ilut, ColumnExchangeKeepsCellNumbering) {
  factor_case fc(3, 4.2f, 20, 0.0f);
  const std::vector<int> columns(fc.w().csr_columns.begin(), fc.w().csr_columns.end());
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    fc.factor();
    EXPECT_TRUE(fc.w().ilu_permuted);
    EXPECT_LT(fc.solve_error(), 2e-4);
    EXPECT_EQ(std::vector<int>(fc.w().csr_columns.begin(), fc.w().csr_columns.end()), columns);
  }
}

// The factor storage is made by the first factorisation and grows with
// what the factors need: 30 x 30 cells with fill 35 and no dropping need far
// more than the matrix, a drop tolerance about as much. Either way the
// storage holds the factors and at most half as much again.
TEST(Ilut, FactorStorageFollowsTheFactors) {
  for (const real droptol : {0.0f, 0.001f}) {
    SCOPED_TRACE(droptol);
    factor_case fc(30, -0.5f, 35, droptol);
    EXPECT_TRUE(fc.w().ilu_values.empty());
    fc.factor();
    const int used = fc.w().ilu_index(fc.n() + 1) - 1;
    EXPECT_GE(fc.w().ilu_values.size(), used);
    EXPECT_GE(fc.w().ilu_index.size(), used);
    EXPECT_LE(fc.w().ilu_values.size(), used + used / 2 + 3 * 35 + 2);  // a row's room ahead, grown by half
    if (droptol == 0.0f) {
      EXPECT_LT(fc.solve_error(), 1e-4);  // complete factors
    }
    // A second factorisation of the same matrix reuses the storage.
    const int size = fc.w().ilu_values.size();
    fc.factor();
    EXPECT_EQ(fc.w().ilu_values.size(), size);
  }
}

TEST(Ilut, QuickSplit) {
  struct row {
    std::vector<real> a;
    int ncut;
    std::vector<real> front;  // expected set of the first ncut magnitudes (sorted)
  };
  const row rows[] = {
      {{1, -5, 3, 0.5f, -4, 2}, 3, {3, 4, 5}},
      {{1, -5, 3, 0.5f, -4, 2}, 1, {5}},
      {{1, -5, 3, 0.5f, -4, 2}, 6, {0.5f, 1, 2, 3, 4, 5}},
  };
  for (const row& r : rows) {
    std::vector<real> a = r.a;
    std::vector<int> ind{1, 2, 3, 4, 5, 6};
    quick_split(a.data(), ind.data(), static_cast<int>(a.size()), r.ncut);
    std::vector<real> front;
    for (int k = 0; k < r.ncut; ++k) {
      front.push_back(std::fabs(a[std::size_t(k)]));
      EXPECT_EQ(a[std::size_t(k)], r.a[std::size_t(ind[std::size_t(k)] - 1)]);  // companions move along
    }
    std::sort(front.begin(), front.end());
    EXPECT_EQ(front, r.front);
  }
  std::vector<real> a{1, 2, 3};
  std::vector<int> ind{1, 2, 3};
  quick_split(a.data(), ind.data(), 3, 4);  // ncut > n: untouched
  quick_split(a.data(), ind.data(), 3, 0);
  EXPECT_EQ(a, (std::vector<real>{1, 2, 3}));
  EXPECT_EQ(ind, (std::vector<int>{1, 2, 3}));
}

// GMRES never raises the residual from one cycle to the next; PCG lowers
// the A-norm of the error at every step on the symmetric positive definite
// system; a field that already solves the system stays as it is; and a
// count of 0 leaves the field alone.
TEST(Krylov, MonotoneAndFixedPoints) {
  solver_case base(12);
  base.use(solver_gmres, {0, 0, 0, 0, 0});
  const array1<real> ap(144, 4.0f);
  auto norm2 = [](const array1<real>& r) {
    double s = 0;
    for (real x : r) s += double(x) * x;
    return std::sqrt(s);
  };
  double last = norm2(base.residual(base.phi));
  for (int cycles = 1; cycles <= 6; ++cycles) {
    array1<real> f = base.phi;
    gmres_solve(*base.run, cycles, base.acoef, ap, base.su, f);
    const double now = norm2(base.residual(f));
    EXPECT_LE(now, last * (1 + 1e-5)) << cycles;
    last = now;
  }

  auto a_norm_error = [&](const array1<real>& f) {
    array1<real> e(base.run->geometry.ncellsD, 0.0f);
    for (int c = 1; c <= 144; ++c) e(c) = static_cast<real>(f(c) - base.exact(c));
    double s = 0;
    for (int c = 1; c <= 144; ++c) {
      double ae = 4.0 * e(c);
      for (int k = 1; k <= 4; ++k) ae -= e(base.run->geometry.cell2cell(k, c));
      s += e(c) * ae;
    }
    return std::sqrt(s);
  };
  const double start = a_norm_error(base.phi);
  last = start;
  for (int steps = 1; steps <= 8; ++steps) {
    array1<real> f = base.phi;
    solve_pcg(*base.run, steps, base.acoef, ap, base.su, f);
    const double now = a_norm_error(f);
    // Once the stopping rule ends the iteration early the error stays.
    EXPECT_LE(now, last) << steps;
    if (steps <= 3) {
      EXPECT_LT(now, 0.9 * last) << steps;
    }
    last = now;
  }
  EXPECT_LT(last, 1e-2 * start);

  // Fixed points and zero counts.
  using solver_fn = void (*)(model_run&, int, const array2<real>&, const array1<real>&, const array1<real>&,
                             array1<real>&);
  const solver_fn solvers[] = {gmres_solve, solve_bicgstab, solve_sip, solve_pcg, solve_iccgstab};
  for (solver_fn fn : solvers) {
    array1<real> zero_rhs(base.run->geometry.ncellsD, 0.0f);
    array1<real> f(base.run->geometry.ncellsD, 0.0f);
    fn(*base.run, 5, base.acoef, ap, zero_rhs, f);  // phi = 0 solves su = 0
    // BiCGSTAB adds 1e-15 to every residual entry, so moves by that much.
    for (int c = 1; c <= 144; ++c) EXPECT_NEAR(f(c), 0.0f, 1e-12f);
    array1<real> g = base.phi;
    fn(*base.run, 0, base.acoef, ap, base.su, g);
    EXPECT_EQ(g.vec(), base.phi.vec());
  }
}

}  // namespace
