// Point relaxation sweeps on the manufactured system of a 10 x 10 grid,
// against the Gauss-Seidel rate cos^2(pi/(N+1)) per sweep and the optimal
// SOR factor 2/(1 + sin(pi/(N+1))).

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/stationary_solvers.h"
#include "solver_fixture.h"

namespace {

using namespace xur;
using xur::test::solver_case;

struct sweep_system {
  solver_case sc{10};
  array1<real> ap = array1<real>(sc.ncells(), 4.0f);  // sp = 0: the face sum
  const grid_geometry& g() const { return sc.run->geometry; }
};

TEST(StationarySolvers, GaussSeidelAndSorRates) {
  sweep_system s;
  array1<real> phi = s.sc.phi;  // 0
  const double e0 = s.sc.max_error(phi);
  double e30 = 0, e50 = 0, e60 = 0;
  for (int sweep = 1; sweep <= 60; ++sweep) {
    gauss_seidel_solve(s.g(), 1, s.sc.acoef, s.ap, s.sc.su, phi);
    if (sweep == 30) e30 = s.sc.max_error(phi);
    if (sweep == 50) e50 = s.sc.max_error(phi);
    if (sweep == 60) e60 = s.sc.max_error(phi);
  }
  const double rate10 = std::pow(std::cos(M_PI / 11) * std::cos(M_PI / 11), 10);  // 0.4374
  EXPECT_NEAR(e60 / e50, rate10, 0.01 * rate10);
  EXPECT_NEAR(e30 / e0, 0.09, 0.01);  // Gauss-Seidel still leaves about 9 % after 30 sweeps

  array1<real> sor = s.sc.phi;
  const real w = static_cast<real>(2.0 / (1.0 + std::sin(M_PI / 11)));  // 1.5604
  point_sor_solve(s.g(), 30, w, s.sc.acoef, s.ap, s.sc.su, sor);
  EXPECT_LT(s.sc.max_error(sor), 1e-4 * e0);
}

// Counts: n = 0 does nothing; the symmetric members run n / 2 pairs; with
// w = 1 the SOR members are the Gauss-Seidel ones.
TEST(StationarySolvers, SweepCounts) {
  sweep_system s;
  const real w = 1.8f;
  auto gs = [&](int n, array1<real>& f) { gauss_seidel_solve(s.g(), n, s.sc.acoef, s.ap, s.sc.su, f); };
  auto psor = [&](int n, array1<real>& f) { point_sor_solve(s.g(), n, w, s.sc.acoef, s.ap, s.sc.su, f); };
  auto sgs = [&](int n, array1<real>& f) { sym_gauss_seidel_solve(s.g(), n, s.sc.acoef, s.ap, s.sc.su, f); };
  auto ssor = [&](int n, array1<real>& f) { ssor_solve(s.g(), n, w, s.sc.acoef, s.ap, s.sc.su, f); };
  auto run = [&](auto solver, int n) {
    array1<real> f = s.sc.phi;
    solver(n, f);
    return f.vec();
  };
  const auto start = s.sc.phi.vec();
  EXPECT_EQ(run(gs, 0), start);
  EXPECT_EQ(run(psor, 0), start);
  EXPECT_EQ(run(sgs, 0), start);
  EXPECT_EQ(run(ssor, 0), start);
  EXPECT_EQ(run(sgs, 1), start);
  EXPECT_EQ(run(ssor, 1), start);
  EXPECT_NE(run(gs, 1), start);
  // 15 runs 7 pairs, like 14, and 16 one more.
  EXPECT_EQ(run(sgs, 15), run(sgs, 14));
  EXPECT_NE(run(sgs, 15), run(sgs, 16));
  EXPECT_EQ(run(ssor, 15), run(ssor, 14));
  EXPECT_NE(run(ssor, 15), run(ssor, 16));
  // A pair is a forward and a backward sweep, not two forward ones.
  EXPECT_NE(run(sgs, 2), run(gs, 2));

  auto psor1 = [&](int n, array1<real>& f) { point_sor_solve(s.g(), n, 1.0f, s.sc.acoef, s.ap, s.sc.su, f); };
  auto ssor1 = [&](int n, array1<real>& f) { ssor_solve(s.g(), n, 1.0f, s.sc.acoef, s.ap, s.sc.su, f); };
  EXPECT_EQ(run(psor1, 7), run(gs, 7));
  EXPECT_EQ(run(ssor1, 8), run(sgs, 8));
}

}  // namespace
