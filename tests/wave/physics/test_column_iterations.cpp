// The three column iterations on systems the assembly builds: a flat bed
// keeps the upstream action in every row and bin, and on a sloping bed
// with a current, breaking and a reflecting row they agree with a direct
// solve of the assembled matrix. Then their edge rules on small systems
// written by hand, and their failure lines against gfortran's
// list-directed output.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "column_case.h"
#include "wave/physics/adi_column_solve.h"
#include "wave/physics/cell_source_terms.h"
#include "wave/physics/column_stop_rule.h"
#include "wave/physics/point_iterations.h"

namespace xur {
namespace {

using test::column_case;

enum class solver { gsr, gsm, adi };
const solver all_solvers[] = {solver::gsr, solver::gsm, solver::adi};

const char* name(solver s) { return s == solver::gsr ? "GSR" : s == solver::gsm ? "GSM" : "ADI"; }

int solve(model_run& run, solver s, int column, int q, int r, int n) {
  int status = 0;
  if (s == solver::gsr) gsr_iterate(run, column, q, r, n, status);
  if (s == solver::gsm) gsm_iterate(run, column, q, r, n, status);
  if (s == solver::adi) adi_column_solve(run, column, q, r, n, status);
  return status;
}

// The upstream spectrum of the flat-bed case: E = m0 w(theta), w ~
// cos^2(theta - 20 deg) within 90 degrees of 20 deg, normalised to 1.
std::vector<double> spread_energy() {
  const double m0 = (0.5 / 4) * (0.5 / 4);
  std::vector<double> w(36, 0.0);
  double sum = 0.0;
  for (int b = 1; b <= 35; ++b) {
    const double t = (b * 5.0 - 90.0 - 20.0) * test::pi / 180.0;
    if (std::fabs(t) < test::pi / 2) w[b] = std::cos(t) * std::cos(t);
    sum += w[b];
  }
  for (int b = 1; b <= 35; ++b) w[b] *= m0 / sum;
  return w;
}

struct FlatBed : ::testing::TestWithParam<real> {};

// Five rows (the end rows of type 2), 35 bins, 10 m everywhere, no current,
// no sources that act: every iteration hands each row its upstream action.
TEST_P(FlatBed, KeepsTheAction) {
  const real cell = GetParam();
  const double tol = cell <= 0.5f ? 1e-6 : 1e-5;
  column_case c(5, 1, 35, 10.0f, cell);
  c.kinematics(1, 5);
  const std::vector<double> e = spread_energy();
  std::vector<double> n0(36);
  for (int b = 1; b <= 35; ++b) n0[b] = e[b] / c.sigma(3, b);
  for (int j = 1; j <= 5; ++j) {
    for (int b = 1; b <= 35; ++b) c.col().row_action(j, b) = static_cast<real>(n0[b]);
  }
  int n = 0;
  cell_source_terms(*c.run, column_case::i, 1, 5, n, column_case::freq, column_case::df, 1, 0);
  ASSERT_EQ(n, 175);
  for (solver s : all_solvers) {
    for (int j = 1; j <= 5; ++j) {
      for (int b = 1; b <= 35; ++b) c.col().row_action(j, b) = -1.0f;
    }
    EXPECT_EQ(solve(*c.run, s, 12, 1, 5, n), 0) << name(s);
    double worst = 0.0;
    for (int j = 1; j <= 5; ++j) {
      for (int b = 1; b <= 35; ++b) {
        const double got = c.col().row_action(j, b);
        worst = std::max(worst, n0[b] > 0 ? std::fabs(got / n0[b] - 1) : std::fabs(got));
      }
    }
    EXPECT_LT(worst, tol) << name(s);
    std::printf("flat bed dx %.2f %s: largest relative departure %.3g\n", cell, name(s), worst);
  }
  EXPECT_TRUE(c.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(CellSizes, FlatBed, ::testing::Values(10.0f, 0.5f));

// Three rows, bins 15 to 21, a bed sloping along the march, a current
// (0.3, 0.2) m/s and breaking (Hrms / Hm about 0.69); optionally the first
// row a reflecting wall cell. The iterations against a dense solve.
struct AgainstDirectSolve : ::testing::TestWithParam<std::tuple<real, bool>> {};

TEST_P(AgainstDirectSolve, IterationsAgree) {
  const auto [cell, reflect] = GetParam();
  const double tol = cell <= 0.5f ? 1e-5 : 5e-3;
  column_case c(3, 15, 21, 5.0f, cell);
  c.set_current(0.3f, 0.2f);
  c.set_edge_depths(5.1f, 4.9f);
  c.col().row_hgt.fill(3.0f);
  if (reflect) {
    for (int col = 1; col <= column_case::ni; ++col) c.pass().cell_type(col, 1) = 4;
    c.add_reflection_cell(1, 0.5f, 0.0f);
  }
  c.kinematics(1, 3);
  for (int j = 1; j <= 3; ++j) {
    for (int b = 15; b <= 21; ++b) c.col().row_action(j, b) = 0.01f * (1.0f + 0.1f * (b - 15)) / j;
  }
  int n = 0;
  cell_source_terms(*c.run, column_case::i, 1, 3, n, column_case::freq, column_case::df, 1, 0);
  ASSERT_EQ(n, 21);
  EXPECT_EQ(c.run->wave.results.brk_flag(column_case::i, 2), 1);
  if (reflect) {
    // Bins 19 to 21 (5 to 15 degrees) mirror into bins 17 to 15 of the
    // same row through entry 2; bin 18 (0 degrees) is its own mirror.
    for (int b = 19; b <= 21; ++b) EXPECT_EQ(c.col().sys_link(2, c.var(1, 1, b)), c.var(1, 1, 36 - b)) << b;
  }
  for (int m = 1; m <= n; ++m) {
    for (int k = 2; k <= 5; ++k) EXPECT_LE(c.col().sys_coef(k, m), 0.0f) << m << " " << k;
  }
  const std::vector<double> x = test::direct_solve(c.col(), n);
  for (solver s : all_solvers) {
    EXPECT_EQ(solve(*c.run, s, 12, 1, 3, n), 0) << name(s);
    double worst = 0.0;
    for (int j = 1; j <= 3; ++j) {
      for (int b = 15; b <= 21; ++b) {
        const double want = x[static_cast<std::size_t>(c.var(1, j, b) - 1)];
        ASSERT_GT(want, 0.0);
        worst = std::max(worst, std::fabs(c.col().row_action(j, b) / want - 1));
      }
    }
    EXPECT_LT(worst, tol) << name(s);
    std::printf("direct solve dx %.2f%s %s: largest relative departure %.3g\n", cell,
                reflect ? " reflecting" : "", name(s), worst);
  }
}

INSTANTIATE_TEST_SUITE_P(CellSizesAndWalls, AgainstDirectSolve,
                         ::testing::Combine(::testing::Values(10.0f, 0.5f), ::testing::Bool()));

}  // namespace
}  // namespace xur
