// The march over a plane beach, where every step is one column (the water is
// shallower than 25 m throughout), against linear shoaling, Snell's law with energy-flux conservation and
// the depth-limited height (Dean and Dalrymple 1991, Water Wave Mechanics
// for Engineers and Scientists, ch. 4).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "plane_beach.h"
#include "wave/physics/column_results.h"
#include "wave/physics/depth_limited_height.h"
#include "wave/physics/incident_column.h"
#include "wave/physics/solve_column.h"

namespace xur::test {

namespace {

// Case P: the plane beach of 20 m falling 1 in 50 to the shore.
struct beach : plane_beach {
  beach(real cell, real hs0, int bin)
      : plane_beach(static_cast<int>(std::lround(1100.0 / cell)), 5, cell,
                    [cell](int i) { return 20.0 - 0.02 * cell * (i - 1); }, hs0, bin) {}

  int column_at(double h) const { return static_cast<int>(std::lround((20.0 - h) / (0.02 * dx))) + 1; }
};

}  // namespace

struct ColumnMarch : ::testing::Test {};

TEST_F(ColumnMarch, ShoalingFollowsLinearTheory) {
  beach b(10.0f, 0.5f, 18);
  b.march();
  struct at {
    double h, tol;
  };
  for (const at a : {at{15.0, 0.01}, at{10.0, 0.01}, at{5.0, 0.01}, at{3.0, 0.01}, at{2.0, 0.015}}) {
    const int i = b.column_at(a.h);
    const double expect = 0.5 * std::sqrt(group_speed(0.1, 20.0) / group_speed(0.1, a.h));
    for (int j = 1; j <= b.nj; ++j) {
      EXPECT_NEAR(b.height(i, j), expect, a.tol * expect) << "h " << a.h << " row " << j;
      EXPECT_EQ(b.run->wave.results.brk_flag(i, j), 0) << "h " << a.h << " row " << j;
    }
  }
  // First order in dx: halving the cells brings the height at 2 m closer.
  beach fine(5.0f, 0.5f, 18);
  fine.march();
  const double expect = 0.5 * std::sqrt(group_speed(0.1, 20.0) / group_speed(0.1, 2.0));
  const double coarse_err = std::fabs(b.height(b.column_at(2.0), 3) - expect);
  const double fine_err = std::fabs(fine.height(fine.column_at(2.0), 3) - expect);
  EXPECT_LT(fine_err, 0.6 * coarse_err);
}

TEST_F(ColumnMarch, RefractionFollowsSnellsLaw) {
  beach b(10.0f, 0.5f, 24);  // 30 degrees
  b.march();
  const double c0 = 2.0 * pi * 0.1 / wavenumber(0.1, 20.0);
  const double s0 = std::sin(30.0 * pi / 180.0);
  const double flux0 = g * (0.5 / 4.0) * (0.5 / 4.0) * group_speed(0.1, 20.0) * std::cos(30.0 * pi / 180.0);
  for (const double h : {10.0, 5.0, 3.0}) {
    const int i = b.column_at(h);
    const double c = 2.0 * pi * 0.1 / wavenumber(0.1, h);
    const double th = std::asin(s0 * c / c0);
    const double hs = 0.5 * std::sqrt(group_speed(0.1, 20.0) / group_speed(0.1, h)) *
                      std::sqrt(std::cos(30.0 * pi / 180.0) / std::cos(th));
    EXPECT_NEAR(b.run->wave.results.Direction(i, 3), th * 180.0 / pi, 2.0) << h;
    EXPECT_NEAR(b.height(i, 3), hs, 0.015 * hs) << h;
    EXPECT_NEAR(b.run->radstress_work.eflux_x(i, 3), flux0, 0.02 * flux0) << h;
  }
}

TEST_F(ColumnMarch, SetDownFollowsTheRadiationStress) {
  // Longuet-Higgins and Stewart's set-down -Hrms^2 k / (8 sinh 2kh), Hrms
  // from linear shoaling, relative to its value at 20 m.
  auto set_down = [](double h) {
    const double hs = 1.0 * std::sqrt(group_speed(0.1, 20.0) / group_speed(0.1, h));
    const double k = wavenumber(0.1, h);
    return -(hs * hs / 2.0) * k / (8.0 * std::sinh(2.0 * k * h));
  };
  beach b(10.0f, 1.0f, 18);
  b.run->wave.options.irs = 2;
  b.march();
  for (const double h : {10.0, 5.0}) {
    const double expect = set_down(h) - set_down(20.0);
    EXPECT_NEAR(b.run->wave_column.wave_setup_field(b.column_at(h), 3), expect, 0.05 * std::fabs(expect)) << h;
  }
}

TEST_F(ColumnMarch, DepthLimitCapsBreakingWaves) {
  beach b(10.0f, 1.0f, 18);
  b.march();
  const wave_model& w = b.run->wave;
  for (int i = 2; i <= b.ni; ++i) {
    const real h = w.pass.depth_oriented(i, 3);
    if (h < 0.01f) continue;
    const real hmax = wave_height_limit(h, static_cast<real>(wavenumber(0.1, h)));
    EXPECT_LT(b.height(i, 3), 1.01f * 1.4142135f * hmax) << i;
  }
  for (const double h : {0.4, 0.2}) {
    const int i = b.column_at(h);
    const real hmax = wave_height_limit(static_cast<real>(h), static_cast<real>(wavenumber(0.1, h)));
    EXPECT_NEAR(b.height(i, 3), 1.4142135f * hmax, 0.005f * 1.4142135f * hmax) << h;
    EXPECT_EQ(w.results.brk_flag(i, 3), 1) << h;
  }
  // Against Battjes and Janssen's dissipation integrated as a 1-D energy
  // flux balance d(m0 cg)/dx = -q m0 (RK4 in 0.05 m steps of depth, exact
  // dispersion): 1.0500 m at 2 m and 0.5425 m at 1 m. The scheme's first
  // order upwinding loses height: within 15 %, and less at half the cells.
  const real at2 = b.height(b.column_at(2.0), 3);
  const real at1 = b.height(b.column_at(1.0), 3);
  EXPECT_NEAR(at2, 1.0500f, 0.15f * 1.0500f);
  EXPECT_NEAR(at1, 0.5425f, 0.15f * 0.5425f);
  beach fine(5.0f, 1.0f, 18);
  fine.march();
  EXPECT_LE(std::fabs(fine.height(fine.column_at(1.0), 3) - 0.5425f), 0.6f * std::fabs(at1 - 0.5425f));

  // The console: the progress and average lines of every column up to the
  // shore, the first dry column at or beyond the middle, where the march ends.
  const auto lines = b.lines();
  const int last = b.column_at(0.0);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Column 1");
  EXPECT_EQ(lines[1], "Average wave height =       1.00");
  EXPECT_EQ(static_cast<int>(lines.size()), 2 * last);
  // Every tenth column both lines also go into the diagnostic file.
  int tenth = 0;
  for (const std::string& l : b.file()) tenth += l == "Column 10" || l == "Column 20" || l.rfind("Average", 0) == 0;
  EXPECT_EQ(tenth, 2 + last / 10);
  for (const std::string& l : b.file()) EXPECT_NE(l, "Column 1");
}

TEST_F(ColumnMarch, DryCellNearbyFlagsBreaking) {
  struct near_case {
    real hs;
    int c, r;  // the dry cell
    int flag;  // of cell (1, 1)
  };
  // Three rows away: flagged when 10 H^2 >= (3 dy)^2 = 900; diagonal: always.
  for (const near_case nc : {near_case{10.0f, 1, 4, 1}, near_case{9.0f, 1, 4, 0}, near_case{0.5f, 2, 2, 1},
                             near_case{0.5f, 4, 1, 0}}) {
    beach b(10.0f, nc.hs, 18);
    b.run->wave.pass.depth_oriented(nc.c, nc.r) = 0.0f;
    incident_column_setup(*b.run);
    start_column_results(*b.run);
    solve_column(*b.run, 1, 1);
    column_results(*b.run, 1);
    EXPECT_EQ(b.run->wave.results.brk_flag(1, 1), nc.flag) << nc.hs << " " << nc.c << " " << nc.r;
  }
}

TEST_F(ColumnMarch, SecondViewWritesTheSeawardHeight) {
  beach b(10.0f, 1.0f, 18);
  b.run->wave.pass.view_pass = 2;
  b.march();
  EXPECT_EQ(b.lines()[1], "Seaward wave height =       1.00");
}

}  // namespace xur::test
