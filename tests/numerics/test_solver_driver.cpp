// The equation solver driver: every solver type on the manufactured system,
// the relaxation and residual, HYBRID's rescaled counts, failure reporting
// and the choice of solver by grid.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numerics/five_point_solvers.h"
#include "numerics/krylov_solvers.h"
#include "numerics/stationary_solvers.h"
#include "solver_fixture.h"

namespace {

using namespace xur;
using xur::test::solver_case;

// Default counts by solver type (codes 1 to 5).
std::vector<int> default_counts(int type) {
  switch (type) {
    case 1: return {100, 30, 30, 15, 15};
    case 2: return {80, 20, 20, 15, 15};
    case 3: return {15, 5, 5, 5, 5};
    case 4:
    case 5: return {20, 5, 5, 3, 3};
    default: return {30, 7, 7, 5, 5};
  }
}

// Repeated solves from phi = 0 reach the exact discrete solution, for every
// solver type and both the pressure-correction and the momentum branch.
TEST(SolveEq, ManufacturedSystemEveryType) {
  struct row {
    int N;
    double tol;
  };
  for (const row r : {row{10, 1e-4}, row{40, 1e-3}}) {
    for (int type = 1; type <= 8; ++type) {
      for (int code : {1, 2}) {
        SCOPED_TRACE("N " + std::to_string(r.N) + " type " + std::to_string(type) + " code " +
                     std::to_string(code));
        solver_case sc(r.N);
        sc.use(type, default_counts(type));
        int calls = 0;
        // Under-relaxation 0.8 (code 2) adds the identity to the matrix:
        // on 40 x 40 cells each call leaves 1/(1 + 4(1 - cos(pi/41))) of
        // the smoothest error, so the calls run into the hundreds.
        while (sc.max_error(sc.phi) > r.tol && calls < 1000) {
          sc.solve(code);
          ASSERT_EQ(sc.run->solver.solver_state, 1);
          ++calls;
        }
        EXPECT_LE(sc.max_error(sc.phi), r.tol) << "after " << calls << " calls";
      }
    }
  }
}

double norm2(const array1<real>& r) {
  double s = 0;
  for (real x : r) s += double(x) * x;
  return std::sqrt(s);
}
double norm1(const array1<real>& r) {
  double s = 0;
  for (real x : r) s += std::fabs(x);
  return s;
}

// One call of GMRES, BiCGSTAB, SIP or PCG with room to spare lowers the
// residual by the stopping factor in the solver's own norm; with a count of
// 1 it uses the count up.
TEST(SolveEq, OneCallReachesStoppingFactor) {
  struct row {
    int type;
    double (*norm)(const array1<real>&);
  };
  for (const row r : {row{4, norm2}, row{3, norm1}, row{6, norm2}, row{7, norm1}}) {
    SCOPED_TRACE("type " + std::to_string(r.type));
    solver_case sc(40);
    sc.use(r.type, {200, 200, 200, 200, 200});
    const double before = r.norm(sc.residual(sc.phi));
    sc.solve(1);
    EXPECT_LE(r.norm(sc.residual(sc.phi)) / before, 1.05e-3);

    solver_case one(40);
    one.use(r.type, {1, 1, 1, 1, 1});
    one.solve(1);
    const double after_one = r.norm(one.residual(one.phi)) / before;
    EXPECT_LT(after_one, 1.0);
    EXPECT_GT(after_one, 1e-3);
  }
}

// eq_relax = 1 leaves su alone; otherwise su gains (1 - r) ap/r phi. The
// residual is scaled by the relaxed diagonal, zero in a dry cell, and the
// RMS divides by all active cells.
TEST(SolveEq, RelaxationAndResidual) {
  solver_case sc(3);
  sc.use(solver_gauss_seidel, {0, 0, 0, 0, 0});  // no sweeps: phi stays
  for (int c = 1; c <= 9; ++c) {
    sc.phi(c) = 0.1f * c;
    sc.sp(c) = -0.5f * c;
    sc.acoef(2, c) = 1.0f + 0.2f * c;
  }
  for (int k = 10; k <= sc.run->geometry.ncellsD; ++k) sc.phi(k) = 2.0f;  // ghost values
  sc.run->flow.iwet(5) = 0;
  const grid_geometry& g = sc.run->geometry;

  for (int code : {1, 2}) {
    SCOPED_TRACE(code);
    const double r = sc.run->eq_solver.eq_relax(code);
    array1<real> su = sc.su;
    solve_eq(*sc.run, sc.acoef, su, sc.sp, sc.res, sc.phi, code);
    double sumsq = 0;
    for (int c = 1; c <= 9; ++c) {
      double ap = -sc.sp(c), nb = 0;
      for (int k = 1; k <= 4; ++k) {
        ap += sc.acoef(k, c);
        nb += sc.acoef(k, c) * sc.phi(g.cell2cell(k, c));
      }
      const double su_rel = sc.su(c) + (1 - r) * ap / r * sc.phi(c);
      EXPECT_NEAR(su(c), su_rel, 1e-5);
      if (code == 1) {
        EXPECT_EQ(su(c), sc.su(c));
      }
      const double want = c == 5 ? 0.0 : r * (sc.su(c) + nb - ap * sc.phi(c)) / ap;
      EXPECT_NEAR(sc.res(c), want, 1e-5);
      sumsq += want * want;
    }
    EXPECT_EQ(sc.res(5), 0.0f);
    EXPECT_NEAR(sc.run->eq_solver.eq_residual(code), std::sqrt(sumsq / 9), 1e-5);
  }
}

// HYBRID with the default counts: U and V take 20 Gauss-Seidel sweeps, a
// sediment class and salinity 15; the pressure correction takes BiCGSTAB
// above a residual of 1e-4 and 80 point-SOR sweeps below. The counts come
// back afterwards, except the sediment and salinity ones.
TEST(SolveEq, HybridCounts) {
  struct row {
    int code;
    bool near_solution;
    int ref_type;   // reference: this type with
    int ref_count;  // this count
  };
  const row rows[] = {
      {2, false, solver_gauss_seidel, 20}, {3, false, solver_gauss_seidel, 20},
      {4, false, solver_gauss_seidel, 15}, {5, false, solver_gauss_seidel, 15},
      {1, false, solver_bicgstab, 20},     {1, true, -1, 80},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("code " + std::to_string(r.code));
    solver_case hy(10);
    hy.use(solver_hybrid, {20, 5, 5, 3, 3});
    if (r.near_solution) {
      hy.set_exact();
      hy.phi(37) += 1e-4f;  // residual above 0 and below 1e-4
    }
    solver_case ref(10);
    ref.phi = hy.phi;
    if (r.ref_type >= 0) {
      ref.use(r.ref_type, {r.ref_count, r.ref_count, r.ref_count, r.ref_count, r.ref_count});
      ref.solve(r.code);
    } else {  // relaxation 1: the system as assembled
      array1<real> ap(100, 4.0f);
      point_sor_solve(ref.run->geometry, r.ref_count, 1.8f, ref.acoef, ap, ref.su, ref.phi);
    }
    hy.solve(r.code);
    if (r.near_solution) {
      EXPECT_GT(hy.run->eq_solver.eq_residual(1), 0.0f);
      EXPECT_LE(hy.run->eq_solver.eq_residual(1), 1e-4f);
    }
    EXPECT_EQ(hy.phi.vec(), ref.phi.vec());
    const array1<int>& it = hy.run->eq_solver.eq_iter;
    const int after[5] = {20, 5, 5, r.code == 1 && !r.near_solution ? 3 : 15,
                          r.code == 1 && !r.near_solution ? 3 : 15};
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(it(k), after[k - 1]) << "eq_iter " << k;
  }
}

// GAUSS-SEIDEL-SOR over-relaxes the pressure correction only, and only
// below a residual of 0.001; a NaN residual takes the Gauss-Seidel branch.
TEST(SolveEq, GaussSeidelSorBranches) {
  struct row {
    int code;
    bool near_solution;
    bool sor;
  };
  for (const row r : {row{1, true, true}, row{1, false, false}, row{2, true, false}}) {
    SCOPED_TRACE(r.code);
    solver_case sc(10);
    sc.use(solver_gauss_seidel_sor, {8, 8, 8, 8, 8});
    if (r.near_solution) {
      sc.set_exact();
      sc.phi(37) += 1e-3f;
    }
    const array1<real> start = sc.phi;
    sc.solve(r.code);
    // The same system through the sweep routines.
    array1<real> ap(100, 4.0f / sc.run->eq_solver.eq_relax(r.code));
    array1<real> su = sc.su;
    array1<real> f = start;
    for (int c = 1; c <= 100; ++c) su(c) += (1.0f - sc.run->eq_solver.eq_relax(r.code)) * ap(c) * f(c);
    if (r.sor)
      ssor_solve(sc.run->geometry, 8, 1.8f, sc.acoef, ap, su, f);
    else
      sym_gauss_seidel_solve(sc.run->geometry, 8, sc.acoef, ap, su, f);
    EXPECT_EQ(sc.phi.vec(), f.vec());
  }
}

// A NaN or infinite residual is a failed solve for every type; in debug
// mode a NaN in the result is reported with one dump of its first cell.
TEST(SolveEq, NanAndInfiniteResidualsFail) {
  for (int type = 1; type <= 8; ++type) {
    for (real bad : {std::numeric_limits<real>::quiet_NaN(), std::numeric_limits<real>::infinity()}) {
      SCOPED_TRACE("type " + std::to_string(type));
      solver_case sc(6);
      sc.use(type, default_counts(type));
      sc.su(14) = bad;
      sc.solve(2);
      EXPECT_FALSE(std::isfinite(sc.run->eq_solver.eq_residual(2)));
      EXPECT_EQ(sc.run->solver.solver_state, 0);
      EXPECT_FALSE(sc.console_has({"isnan(phi(i))"}));  // not in debug mode
    }
  }
}

TEST(SolveEq, DebugModeDumpsFirstNanCell) {
  solver_case sc(6);
  sc.use(solver_gauss_seidel, {3, 3, 3, 3, 3});
  sc.run->diagnostics.debug_mode = true;
  sc.su(20) = std::numeric_limits<real>::quiet_NaN();
  sc.solve(1);
  EXPECT_EQ(sc.run->solver.solver_state, 0);
  int first = 0, count = 0;
  for (int c = 1; c <= 36; ++c)
    if (std::isnan(sc.phi(c))) {
      if (first == 0) first = c;
      ++count;
    }
  ASSERT_GT(count, 1);  // several NaN cells, one dump
  ASSERT_LT(first, 20);  // the sweeps carried the NaN to lower cells
  const auto lines = xur::test::as_written(sc.lines());
  int isnan_lines = 0, dumps = 0;
  std::string id;
  for (const auto& l : lines) {
    if (l == "isnan(phi(i))") ++isnan_lines;
    if (l.find("Cell ID:") != std::string::npos) {
      ++dumps;
      id = xur::test::tokens(l).back();
    }
  }
  EXPECT_EQ(isnan_lines, 1);
  EXPECT_EQ(dumps, 1);
  EXPECT_EQ(id, std::to_string(first));
  EXPECT_TRUE(sc.console_has({" ERROR in solving the pressure equation"}) ||
              sc.console_has({"ERROR in solving the pressure equation"}));
}

// SIP and PCG give up on an indefinite system, and the failure reaches
// the caller.
TEST(SolveEq, DivergenceReachesCaller) {
  struct row {
    int type, code;
  };
  for (const row r : {row{solver_sip, 1}, row{solver_iccg, 1}, row{solver_iccg, 2}, row{solver_iccgstab, 1}}) {
    SCOPED_TRACE("type " + std::to_string(r.type) + " code " + std::to_string(r.code));
    solver_case sc(10);
    sc.use(r.type, {30, 30, 30, 30, 30});
    for (int c = 1; c <= 100; ++c) sc.sp(c) = 3.9f;
    sc.solve(r.code);
    EXPECT_EQ(sc.run->solver.solver_state, 0);
  }
}

// solver_alloc keeps ADI and the five-point solvers off grids where they
// cannot run, with a warning, and makes the work space for the type then in
// force.
TEST(SolverAlloc, ChoiceByGrid) {
  struct row {
    int type, joint, poly;
    int final_type;
    bool warned;
    int fill;  // 0: no Krylov work space
  };
  const row rows[] = {
      {solver_adi, 0, 0, solver_gmres, true, 8},
      {solver_sip, 0, 0, solver_sip, false, 0},
      {solver_sip, 3, 0, solver_gmres, true, 8},
      {solver_iccg, 0, 5, solver_gmres, true, 8},
      {solver_iccgstab, 2, 0, solver_gmres, true, 8},
      {solver_iccgstab, 0, 0, solver_iccgstab, false, 0},
      {solver_gmres, 0, 0, solver_gmres, false, 8},
      {solver_bicgstab, 0, 0, solver_bicgstab, false, 35},
      {solver_hybrid, 2, 0, solver_hybrid, false, 35},
      {solver_gauss_seidel, 0, 3, solver_gauss_seidel, false, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("type " + std::to_string(r.type));
    solver_case sc(4);
    sc.run->geometry.ncelljoint = r.joint;
    sc.run->geometry.ncellpoly = r.poly;
    sc.run->eq_solver.solver_type = r.type;
    solver_alloc(*sc.run);
    EXPECT_EQ(sc.run->eq_solver.solver_type, r.final_type);
    const auto lines = xur::test::as_written(sc.lines());
    bool warned = false;
    for (const auto& l : lines)
      if (l.rfind("WARNING: Matrix Solver " + std::string(solver_name_table[r.type]), 0) == 0) warned = true;
    EXPECT_EQ(warned, r.warned);
    if (r.warned) {
      EXPECT_TRUE(sc.console_has({"  Using GMRES"}));
    }
    const solver_workspace& w = sc.run->solver.work;
    if (r.fill > 0) {
      EXPECT_EQ(sc.run->solver.ilut_fill, r.fill);
      EXPECT_EQ(w.csr_row_start.size(), 17);
      // The factor storage waits for the first factorisation.
      EXPECT_TRUE(w.ilu_values.empty());
      EXPECT_TRUE(w.ilu_index.empty());
    } else {
      EXPECT_TRUE(w.csr_row_start.empty());
    }
  }
}

TEST(SolverAlloc, DefaultsAndNoSolverFails) {
  solver_case sc(4);
  EXPECT_EQ(sc.run->eq_solver.solver_type, solver_gmres);
  EXPECT_EQ(sc.run->solver.solver_names[4], "GMRES" + std::string(27, ' '));
  EXPECT_EQ(sc.run->solver.solver_names[2].size(), 32u);
  EXPECT_EQ(sc.run->solver.ilut_fill, 8);
  // A type that selects no solver (only possible past solver_alloc) leaves
  // the field as it was but is not reported as a solve.
  sc.run->eq_solver.solver_type = solver_adi;
  sc.run->eq_solver.eq_iter(1) = 5;
  sc.solve(1);
  EXPECT_EQ(sc.run->solver.solver_state, 0);
  EXPECT_GT(sc.run->eq_solver.eq_residual(1), 0.0f);
  EXPECT_EQ(sc.phi.vec(), std::vector<real>(sc.phi.size(), 0.0f));
}

}  // namespace

// The solver's matrix is positioned by int: a grid whose pattern an int
// cannot position stops before anything is sized from it.
TEST(SolverAlloc, PatternBeyondTheIntRangeStops) {
  solver_case sc(4);
  sc.run->geometry.ncells = 400000000;  // as the count of a grid too large for the matrix
  sc.run->geometry.nfacemax = 6;
  EXPECT_THROW(krylov_alloc(*sc.run), xur::fatal_stop);
  EXPECT_TRUE(sc.console_has({"", "ERROR: Grid is too large", "  Cells: 400000000",
                              "  The solver's matrix needs 2800000000 entries, at most 2147483647"}));
  EXPECT_TRUE(sc.run->solver.work.csr_row_start.empty());
}

namespace {

long long factorisations(const solver_case& sc, int code) {
  return sc.run->solver.kept[static_cast<std::size_t>(code - 1)].factorisations;
}

// The Krylov solvers keep each equation's factors between solves and
// rebuild them only by the rules: first solve, changed time step, changed
// wet cells, the fixed count of solves, and a solve that the kept factors
// do not carry (redone with new ones, which then reaches the stopping
// factor as a solve with new factors does).
TEST(SolveEq, KeptFactorsRebuiltByTheRules) {
  struct row {
    int type;
    int count;  // GMRES cycles / BiCGSTAB steps
    double (*norm)(const array1<real>&);
  };
  for (const row r : {row{solver_gmres, 1, norm2}, row{solver_bicgstab, 200, norm1}}) {
    SCOPED_TRACE("type " + std::to_string(r.type));
    solver_case sc(20);
    sc.use(r.type, {r.count, r.count, r.count, r.count, r.count});
    // A diagonal like a step's storage term: new factors meet the
    // tolerance in one GMRES cycle.
    sc.sp.fill(-4.0f);
    // Each solve starts from zero, as a solve far from converged does.
    auto from_zero = [&sc](int code) {
      sc.phi.fill(0.0f);
      sc.solve(code);
    };
    sc.run->clock.dt = 10.0f;
    from_zero(1);
    EXPECT_EQ(factorisations(sc, 1), 1);
    from_zero(1);
    from_zero(2);  // another equation has its own
    EXPECT_EQ(factorisations(sc, 1), 1);
    EXPECT_EQ(factorisations(sc, 2), 1);

    sc.run->clock.dt = 5.0f;
    from_zero(1);
    EXPECT_EQ(factorisations(sc, 1), 2);
    sc.run->flow.iwet(7) = 0;
    from_zero(1);
    EXPECT_EQ(factorisations(sc, 1), 3);
    for (int k = 2; k <= kept_preconditioner::refactor_after_solves; ++k) from_zero(1);
    EXPECT_EQ(factorisations(sc, 1), 3);
    from_zero(1);
    EXPECT_EQ(factorisations(sc, 1), 4);

    // A strong diagonal (the wet cells as they were last factorised) makes
    // the kept factors of the plain Laplacian useless: the solve makes new ones and still reaches its stopping
    // factor, the first cycle with the old ones not counted.
    for (int c = 1; c <= sc.ncells(); ++c) sc.sp(c) = -1000.0f * static_cast<real>(c % 3);
    sc.phi.fill(0.0f);
    const double before = r.norm(sc.residual(sc.phi));
    const long long made = factorisations(sc, 1);
    sc.solve(1);
    EXPECT_EQ(factorisations(sc, 1), made + 1);
    EXPECT_LE(r.norm(sc.residual(sc.phi)) / before, 1.05e-3);
  }
}

}  // namespace
