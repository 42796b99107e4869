// The column solve: cell types, runs of rows, the first column, the
// limiter, the smoothing across rows and the shadow-zone spreading.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "column_case.h"
#include "wave/physics/solve_column.h"

namespace xur::test {

namespace {

// A column case whose iteration is switched off (isolv 9), so that the
// limiter and the smoothing act on the start action; one energy per row in
// bin 18, depths per row in both columns.
struct solve_case : column_case {
  solve_case(const std::vector<real>& depths, const std::vector<real>& energy)
      : column_case(static_cast<int>(depths.size()), 1, 35, 5.0f, 10.0f) {
    run->wave.options.isolv = 9;
    for (int j = 1; j <= nj; ++j) {
      for (int c = 1; c <= ni; ++c) pass().depth_oriented(c, j) = depths[static_cast<std::size_t>(j - 1)];
      col().col_spectrum(j, 1, 18) = energy[static_cast<std::size_t>(j - 1)];
    }
  }
};

}  // namespace

struct SolveColumn : ::testing::Test {};

TEST_F(SolveColumn, FirstColumnHandsEveryEnergyOnUnchanged) {
  solve_case c({3.0f, 2.0f, 1.0f, 2.0f}, {0.1f, 0.2f, 0.3f, 0.4f});
  c.pass().cell_type(1, 3) = cell_lee_wall_below;  // a structure splits the column into two runs
  c.col().col_spectrum(2, 1, 5) = 1.0e-3f;
  c.run->wave.options.isolv = 0;
  c.col().march_distance = -1.0f;  // an assembly would divide by it
  solve_column(*c.run, 1, 1);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(c.col().col_spectrum(j, 1, 18), 0.1f * static_cast<real>(j)) << j;
  // Row 4 starts a run that no end row closes: it is not solved.
  EXPECT_EQ(c.col().col_spectrum(4, 1, 18), 0.0f);
  EXPECT_EQ(c.col().col_spectrum(2, 1, 5), 1.0e-3f);
  EXPECT_FLOAT_EQ(c.col().row_energy_sum(2), 0.201f);
  EXPECT_EQ(c.col().wave_column_work(1, work_depth), 0.0f);  // no kinematics
  EXPECT_TRUE(c.console.out.str().empty());
}

TEST_F(SolveColumn, CellTypesOfTheColumn) {
  struct row_case {
    std::vector<int> in, out;
  };
  const int L = cell_land, W = cell_water, S = cell_side, B = cell_wall_below, A = cell_wall_above;
  const std::vector<row_case> cases = {
      {{W, W, W, W, W}, {S, W, W, W, S}},  // water on the edge rows
      {{L, L, W, W, W}, {L, L, B, W, S}},  // land in row 1
      {{W, W, W, L, L}, {S, W, A, L, L}},  // land in row nj
      {{L, W, W, W, L}, {L, B, W, A, L}},  // both
  };
  for (const row_case& rc : cases) {
    solve_case c({5, 5, 5, 5, 5}, {0, 0, 0, 0, 0});
    for (int j = 1; j <= 5; ++j) c.pass().cell_type(2, j) = rc.in[static_cast<std::size_t>(j - 1)];
    solve_column(*c.run, 2, 1);
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(c.pass().cell_type(2, j), rc.out[static_cast<std::size_t>(j - 1)]) << j;
  }
  // A plain lee cell follows water behind it.
  solve_case c({5, 5, 5}, {0, 0, 0});
  c.pass().cell_type(2, 2) = cell_lee;
  c.pass().cell_type(1, 2) = cell_water;
  solve_column(*c.run, 2, 1);
  EXPECT_EQ(c.pass().cell_type(2, 2), cell_water);
}

TEST_F(SolveColumn, LandColumnHasNoRunAndNoEnergy) {
  solve_case c({0, 0, 0, 0}, {1, 1, 1, 1});
  for (int j = 1; j <= 4; ++j) c.pass().cell_type(2, j) = cell_land;
  solve_column(*c.run, 2, 1);
  for (int j = 1; j <= 4; ++j) {
    EXPECT_EQ(c.col().row_energy_sum(j), 0.0f);
    EXPECT_EQ(c.col().col_spectrum(j, 1, 18), 0.0f);
  }
}

TEST_F(SolveColumn, SmoothingAcrossRowsWeightsByDepth) {
  // Three rows at 1, 2, 3 m holding 0, 10, 0: the middle keeps 20.001 / 6.0001.
  solve_case three({1.0f, 2.0f, 3.0f}, {0.0f, 10.0f, 0.0f});
  solve_column(*three.run, 2, 1);
  EXPECT_NEAR(three.col().col_spectrum(2, 1, 18), 3.3334f, 1e-4f);

  // A run of two rows has only the end-row formulas.
  solve_case two({2.0f, 2.0f}, {6.0f, 0.0f});
  solve_column(*two.run, 2, 1);
  EXPECT_NEAR(two.col().col_spectrum(1, 1, 18), 6.0f * 2.0f / 4.0001f, 1e-4f);
  EXPECT_NEAR(two.col().col_spectrum(2, 1, 18), 6.0f * 2.0001f / 4.0001f, 1e-4f);
}

TEST_F(SolveColumn, GrowthLimiter) {
  solve_case c({5.0f, 5.0f, 0.0f}, {1, 1, 1});
  wave_column_state& s = c.col();
  s.start_action(1, 18) = 1.0f;
  s.start_total(1) = 1.0f + 1.0e-6f;
  s.row_action(1, 18) = 1.4f;
  s.start_action(3, 18) = 1.0f;
  s.start_total(3) = 1.0f + 1.0e-6f;
  s.row_action(3, 18) = 1.4f;  // at depth 0 no growth at all
  limit_growth(s, c.pass().depth_oriented, 2, 1, 3, 1, 35);
  EXPECT_NEAR(s.row_action(1, 18), 1.3808f, 1e-4f);
  EXPECT_FLOAT_EQ(s.row_action(3, 18), 1.0f);
}

TEST_F(SolveColumn, GrowthLimiterActsUnderWindOrAfterAFailedSolve) {
  struct when {
    real wind;
    int status;
    bool limited;
  };
  for (const when w : {when{0.1f, 0, true}, when{0.0999f, 0, false}, when{0.0999f, 1, true}, when{0.0999f, 2, true},
                       when{0.0f, 0, false}}) {
    EXPECT_EQ(growth_limited(w.wind, w.status), w.limited) << w.wind << " " << w.status;
  }
  // A solved column whose corners fall from 20 m to 0.5 m shoals its action
  // about fourfold (4.23); at a cell depth of 5 m a wind of 0.1 m/s caps the growth
  // at 1 + 0.5 tanh(1), one of 0.0999 m/s lets it through.
  for (const real wind : {0.1f, 0.0999f}) {
    solve_case c({5.0f, 5.0f, 5.0f}, {1.0e-3f, 1.0e-3f, 1.0e-3f});
    c.run->wave.options.isolv = 0;
    c.run->wave.spectrum.rec_wind_speed = wind;
    c.pass().freq_width(1) = 0.01f;
    c.set_edge_depths(20.0f, 0.5f);
    solve_column(*c.run, 2, 1);
    const real ratio = c.col().col_spectrum(2, 1, 18) / 1.0e-3f;
    if (wind >= 0.1f) {
      EXPECT_NEAR(ratio, 1.3808f, 1e-3f);
    } else {
      EXPECT_GT(ratio, 2.0f);
    }
  }
}

TEST_F(SolveColumn, EnergiesHandedOnAreNeverNegative) {
  // Negative energies coming in, and a current against the waves strong
  // enough to block the higher bins, leave no negative energy behind.
  for (const int isolv : {0, 1, 2, 9}) {
    solve_case c({4.0f, 3.0f, 2.0f, 3.0f}, {-1.0f, 2.0f, -0.5f, 1.0f});
    c.run->wave.options.isolv = isolv;
    c.pass().freq_width(1) = 0.01f;
    c.col().col_spectrum(2, 1, 10) = -3.0f;
    c.set_current(-2.0f, 0.5f);
    solve_column(*c.run, 2, 1);
    for (int j = 1; j <= c.nj; ++j) {
      EXPECT_GE(c.col().row_energy_sum(j), 0.0f) << isolv << " " << j;
      for (int d = 1; d <= 35; ++d) EXPECT_GE(c.col().col_spectrum(j, 1, d), 0.0f) << isolv << " " << j << " " << d;
    }
  }
}

// A current whose components are each below 0.01 m/s but whose speed is
// not (0.009 m/s each way: 0.0127 m/s) shifts every bin by its own Doppler
// term: sigma + k (u cos theta + v sin theta) = omega in every bin, the
// current's own included, at this column and the one behind.
TEST_F(SolveColumn, WeakDiagonalCurrentShiftsEveryBinByItsOwnDirection) {
  solve_case c({5, 5, 5}, {0, 0, 0});
  const real u = 0.009f, v = 0.009f;
  c.set_current(u, v);
  solve_column(*c.run, 2, 1);
  const double omega = c.omega();
  double lowest = omega, highest = 0.0;
  for (int j = 1; j <= 3; ++j) {
    for (int d = 1; d <= 35; ++d) {
      SCOPED_TRACE("row " + std::to_string(j) + ", bin " + std::to_string(d));
      const double t = c.pass().dir_angle(d);
      const double ud = u * std::cos(t) + v * std::sin(t);
      const double sigma = c.col().sigma_cur(j, d);
      EXPECT_NEAR(sigma + c.col().col_wavenumber(j, 1, d) * ud, omega, 1e-5 * omega);
      EXPECT_EQ(c.col().sigma_prev(j, d), c.col().sigma_cur(j, d));  // the same cell behind
      lowest = std::min(lowest, sigma);
      highest = std::max(highest, sigma);
    }
  }
  EXPECT_GT(highest - lowest, 1e-3 * omega);
}

TEST_F(SolveColumn, ShadowSpreadingBehindAStructure) {
  solve_case c({5, 5, 5}, {0, 0, 0});
  wave_column_state& s = c.col();
  for (int d = 1; d <= 5; ++d) s.row_action(2, d) = d == 3 ? 6.0f : 0.0f;
  shadow_spreading(s, 2, 1, 5, true, false, 2.5f);
  EXPECT_FLOAT_EQ(s.row_action(2, 1), 60.0f);
  EXPECT_FLOAT_EQ(s.row_action(2, 2), 30.0f);
  // The peak and above: 100 t 6 / (3 4 7) / (|3 - 2.5| + 1), kept where larger.
  EXPECT_FLOAT_EQ(s.row_action(2, 3), 6.0f);
  EXPECT_FLOAT_EQ(s.row_action(2, 5), 300.0f * 6.0f / 84.0f / 1.5f);
}

}  // namespace xur::test
