// The three column iterations on systems the assembly builds: a flat bed
// keeps the upstream action in every row and bin, and on a sloping bed
// with a current, breaking and a reflecting row they agree with a direct
// solve of the assembled matrix. Then their edge rules on small systems
// written by hand, and their failure lines against gfortran's
// list-directed output.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <utility>
#include <string>
#include <vector>

#include "column_case.h"
#include "frame/fortran_format.h"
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
  const int n = cell_source_terms(*c.run, {column_case::i, 1, 5, column_case::freq, column_case::df, 1, 0});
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
// (0.3, 0.2) m/s and breaking (Hrms / Hm about 0.69); optionally a run
// starting at row 2 whose first row is a reflecting wall cell. The
// iterations against a dense solve.
struct AgainstDirectSolve : ::testing::TestWithParam<std::tuple<real, bool>> {};

TEST_P(AgainstDirectSolve, IterationsAgree) {
  const auto [cell, reflect] = GetParam();
  const double tol = cell <= 0.5f ? 1e-5 : 5e-3;
  const int q = reflect ? 2 : 1, r = q + 2;
  column_case c(r, 15, 21, 5.0f, cell);
  c.set_current(0.3f, 0.2f);
  c.set_edge_depths(5.1f, 4.9f);
  c.col().row_hgt.fill(3.0f);
  if (reflect) {
    c.pass().cell_type(column_case::i, q) = cell_wall_below;
    c.add_reflection_cell(q, 0.5f, 0.0f);
  }
  c.kinematics(q, r);
  for (int j = q; j <= r; ++j) {
    for (int b = 15; b <= 21; ++b) c.col().row_action(j, b) = 0.01f * (1.0f + 0.1f * (b - 15)) / (j - q + 1);
  }
  const int n = cell_source_terms(*c.run, {column_case::i, q, r, column_case::freq, column_case::df, 1, 0});
  ASSERT_EQ(n, 21);
  EXPECT_EQ(c.run->wave.results.brk_flag(column_case::i, q + 1), 1);
  if (reflect) {
    // Bins 19 to 21 (5 to 15 degrees) mirror into bins 17 to 15 of the
    // same row through entry 2; bin 18 (0 degrees) is its own mirror.
    for (int b = 19; b <= 21; ++b) EXPECT_EQ(c.col().sys_link(2, c.var(q, q, b)), c.var(q, q, 36 - b)) << b;
  }
  for (int m = 1; m <= n; ++m) {
    for (int k = 2; k <= 5; ++k) EXPECT_LE(c.col().sys_coef(k, m), 0.0f) << m << " " << k;
  }
  const std::vector<double> x = test::direct_solve(c.col(), n);
  for (solver s : all_solvers) {
    EXPECT_EQ(solve(*c.run, s, 12, q, r, n), 0) << name(s);
    double worst = 0.0;
    for (int j = q; j <= r; ++j) {
      for (int b = 15; b <= 21; ++b) {
        const double want = x[static_cast<std::size_t>(c.var(q, j, b) - 1)];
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

// A system written by hand: `rows` rows (run q = 1) of `nd` bins, every
// equation empty until set; row_action starts at 99 so that a copy-back
// shows.
struct hand_system : test::captured_run {
  int rows, nd;
  hand_system(int rows_, int nd_, real dx = 10.0f) : captured_run("system"), rows(rows_), nd(nd_) {
    run->wave.pass.dir_first = 1;
    run->wave.pass.dir_last = nd;
    run->wave.grid.dx = dx;
    fit_column_state(col(), rows, 1, nd);
    for (int m = 1; m <= n(); ++m) set(m, 0.0f, 0.0f);
    col().row_action.fill(99.0f);
  }
  wave_column_state& col() { return run->wave_column; }
  int n() const { return rows * nd; }
  void set(int m, real diag, real rhs) {
    for (int k = 1; k <= 5; ++k) {
      col().sys_coef(k, m) = 0.0f;
      col().sys_link(k, m) = 0;
    }
    col().sys_coef(1, m) = diag;
    col().sys_link(1, m) = m;
    col().sys_rhs(m) = rhs;
  }
  void couple(int m, int k, int l, real c) {
    col().sys_coef(k, m) = c;
    col().sys_link(k, m) = l;
  }
  real action(int m) { return col().row_action((m - 1) / nd + 1, (m - 1) % nd + 1); }
  int solve(solver s) { return xur::solve(*run, s, 12, 1, rows, n()); }
};

// Equations without couplings (diagonal, right-hand side) and what each
// iteration leaves for them.
TEST(ColumnIterations, StartValuesAndClips) {
  struct row {
    const char* what;
    std::vector<std::pair<real, real>> eqs;
    std::vector<real> point, adi;  // GSR and GSM; ADI
  };
  const row rows[] = {
      {"no start value above 1e-20: the start values, no sweep",
       {{1, 1e-21f}, {1, -5}, {5e-5f, 1}, {1, 0}},
       {1e-21f, -5, 0, 0},
       {1e-21f, -5, 0, 0}},
      {"a negative diagonal starts at 0 in ADI only", {{-1, -1}, {1, 0}}, {1, 0}, {0, 0}},
      {"values above 5000 are cleared, 5000 stays", {{1, 5000.001f}, {1, 5000}}, {0, 5000}, {0, 5000}},
      {"ADI clears both signs while iterating; negatives pass the copy-back",
       {{1, 1}, {1, 6000}, {1, -6000}, {1, -3}},
       {1, 0, -6000, -3},
       {1, 0, 0, -3}},
  };
  for (const row& t : rows) {
    for (solver s : all_solvers) {
      hand_system h(1, static_cast<int>(t.eqs.size()));
      for (int m = 1; m <= h.n(); ++m) h.set(m, t.eqs[m - 1].first, t.eqs[m - 1].second);
      EXPECT_EQ(h.solve(s), 0) << t.what << " " << name(s);
      const std::vector<real>& want = s == solver::adi ? t.adi : t.point;
      for (int m = 1; m <= h.n(); ++m) {
        EXPECT_EQ(h.action(m), want[m - 1]) << t.what << " " << name(s) << " variable " << m;
        if (s != solver::adi) {
          EXPECT_EQ(h.col().sys_action(m), want[m - 1]) << t.what << " " << name(s);
        }
      }
      EXPECT_TRUE(h.lines().empty());
    }
  }
}

// The point iterations' guards on the coupling sum: a running sum beyond
// 100 is dropped before the next term; tiny coefficients, links outside the
// run and the variable itself couple nothing.
TEST(ColumnIterations, CouplingSumGuards) {
  for (solver s : {solver::gsr, solver::gsm}) {
    hand_system h(1, 4);
    h.set(1, 1, 10);
    h.couple(1, 2, 2, 150);
    h.couple(1, 3, 3, 2);
    h.set(2, 1, 1);
    h.set(3, 1, 1);
    h.set(4, 1, 1);
    h.couple(4, 2, 0, 1);    // the row below the run
    h.couple(4, 3, 5, 1);    // the row above the run
    h.couple(4, 4, 4, 1);    // itself
    h.couple(4, 5, 1, 5e-5f);  // too small
    EXPECT_EQ(h.solve(s), 0);
    EXPECT_EQ(h.action(1), 8.0f) << name(s);  // 10 - 2, not 10 - 152
    EXPECT_EQ(h.action(4), 1.0f) << name(s);
  }
}

TEST(ColumnIterations, StopRuleByCellSize) {
  const column_stop_rule fine = column_stop_rule_for(0.5f);
  EXPECT_EQ(fine.tolerance, 1e-6f);
  EXPECT_EQ(fine.point_cap, 10000);
  EXPECT_EQ(fine.adi_cap, 5000);
  const column_stop_rule coarse = column_stop_rule_for(0.51f);
  EXPECT_EQ(coarse.tolerance, 1e-3f);
  EXPECT_EQ(coarse.point_cap, 1000);
  EXPECT_EQ(coarse.adi_cap, 500);
}

// A chain x(m) = 1 + x(m + 1) of 1000 variables swept upwards gains one
// exact value per sweep: sweep 999 still changes by 1/999, sweep 1000, the
// last one allowed, by nothing. The tolerance decides, so both point
// iterations succeed on that last sweep.
TEST(ColumnIterations, ConvergingOnTheLastAllowedSweepSucceeds) {
  for (solver s : {solver::gsr, solver::gsm}) {
    hand_system h(1000, 1);
    for (int m = 1; m <= 1000; ++m) {
      h.set(m, 1, 1);
      if (m < 1000) h.couple(m, 3, m + 1, -1);
    }
    EXPECT_EQ(h.solve(s), 0) << name(s);
    EXPECT_EQ(h.action(1), 1000.0f) << name(s);
    EXPECT_EQ(h.action(600), 401.0f) << name(s);
    EXPECT_TRUE(h.lines().empty()) << name(s);
  }
}

// A row whose diagonal entry links another variable: GSR finishes the sweep
// and then reports, GSM stops at the row. Nothing is copied back.
TEST(ColumnIterations, MalformedRow) {
  for (solver s : {solver::gsr, solver::gsm}) {
    hand_system h(1, 3);
    h.set(1, 1, 1);
    h.set(2, 1, 1);
    h.col().sys_link(1, 2) = 3;
    h.set(3, 1, 1);
    h.couple(3, 4, 1, -1);
    EXPECT_EQ(h.solve(s), 1) << name(s);
    EXPECT_EQ(h.lines(), std::vector<std::string>{std::string(" ") + name(s) + " TYPE 1:          12"});
    EXPECT_EQ(h.col().sys_action(3), s == solver::gsr ? 2.0f : 1.0f) << name(s);
    for (int m = 1; m <= 3; ++m) EXPECT_EQ(h.action(m), 99.0f) << name(s);
  }
}

// Systems that do not settle within the cap. The point iterations on
// x1 = 1 + x2, x2 = 1 + 1.002 x1, which grows by 0.2 % a sweep; ADI on an
// indefinite system, x = 1 + 0.6 (row neighbour + bin neighbour) on two rows
// of two bins. The line is list-directed, as gfortran's print * writes
// " GSR TYPE 2:          12        1000   1.23456796E-03".
TEST(ColumnIterations, NoConvergenceWithinTheCap) {
  struct row {
    solver s;
    const char* label;
    int count;
  };
  const row rows[] = {{solver::gsr, "GSR TYPE 2:", 1000}, {solver::gsm, "GSM TYPE 2:", 1001},
                      {solver::adi, "ADI TYPE 2", 500}};
  for (const row& t : rows) {
    const bool adi = t.s == solver::adi;
    hand_system h(adi ? 2 : 1, 2);
    if (adi) {
      for (int m = 1; m <= 4; ++m) h.set(m, 1, 1);
      for (int b = 1; b <= 2; ++b) {
        h.couple(b, 3, b + 2, -0.6f);
        h.couple(b + 2, 2, b, -0.6f);
      }
      for (int j = 0; j <= 1; ++j) {
        h.couple(2 * j + 1, 5, 2 * j + 2, -0.6f);
        h.couple(2 * j + 2, 4, 2 * j + 1, -0.6f);
      }
    } else {
      h.set(1, 1, 1);
      h.couple(1, 5, 2, -1);
      h.set(2, 1, 1);
      h.couple(2, 4, 1, -1.002f);
    }
    EXPECT_EQ(h.solve(t.s), 2) << t.label;
    for (int m = 1; m <= h.n(); ++m) EXPECT_EQ(h.action(m), 99.0f) << t.label;
    ASSERT_EQ(h.lines().size(), 1u) << t.label;
    const std::string line = h.lines()[0];
    std::smatch got;
    const std::regex form(std::string("^ ") + t.label + " {10}12 {8,9}" + std::to_string(t.count) +
                          "   ([0-9]\\.[0-9]{8}E[-+][0-9]{2})$");
    ASSERT_TRUE(std::regex_match(line, got, form)) << line;
    const double measure = std::stod(got[1]);
    EXPECT_GT(measure, 1e-3) << line;
    if (!adi) {
      EXPECT_NEAR(measure, 0.0023, 0.0003) << line;
    }
    std::printf("%s\n", line.c_str());
  }
  EXPECT_EQ((ff::list() << "GSR TYPE 2:" << 12 << 1000 << 1.2345679e-3f).str(),
            " GSR TYPE 2:          12        1000   1.23456796E-03");
  EXPECT_EQ((ff::list() << "ADI TYPE 2" << 12 << 500 << 1.2345679e-3f).str(),
            " ADI TYPE 2          12         500   1.23456796E-03");
}

}  // namespace
}  // namespace xur
