// The flow-to-wave transfer on the rotated pair of the coefficient tests:
// a 20 x 12 flow grid of 10 m cells turned by the card angle 30 (grid_angle
// 330) and a 10 x 8 wave grid of 12 m turned by 10 degrees, whose points lie
// inside the flow grid, beyond its west string (extrapolated) or beyond
// reach. The flow stands at 0.3 m with u 0.5, v 0 and us 0.1 m/s.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "coupling/coef_files.h"
#include "coupling/flwav_transfer.h"
#include "coupling/wavfl_interp.h"
#include "exchange_fixture.h"

using namespace xur;

namespace {

struct FlwavTransfer : test::exchange_fixture {
  enum kind { inside, string, unserved };
  // The wave points of each kind, and one point's fixed coefficients.
  std::vector<std::pair<int, int>> points[3];

  void prepare(int zb_method = 0) {
    flow_grid({"ni=20", "nj=12", "dx=10", "dy=10", "x0=1000", "y0=2000", "angle=30", "depth=const:5"},
              test::west_string_block(dir, 20, 12));
    run->sediment.settings.calc_sed = zb_method > 0;
    run->control.zb_transfer_method = zb_method;
    set_up(test::rotated_wave);
    intp_coef_flwav(*run);
    const int nd = g().ncellsD;
    run->flow.p = array1<real>(nd, 0.3f * 9.81f);
    run->flow.u = array1<real>(nd, 0.5f);
    run->flow.v = array1<real>(nd, 0.0f);
    run->flow.us = array1<real>(nd, 0.1f);
    run->flow.vs = array1<real>(nd, 0.0f);
    run->flow.iwet = array1<int>(nd, 1);
    run->coupling.waves.wet_steer = array1<real>(nd, 1.0f);
    ex().tide_flow_time = -0.5f;
    ex().tide_wave_time = 0.25f;
    for (int j = 1; j <= 8; ++j) {
      for (int i = 1; i <= 10; ++i) {
        const int n = ex().flwav_cells(0, i, j);
        points[n >= 1 ? inside : n == 0 ? string : unserved].push_back({i, j});
      }
    }
    ASSERT_FALSE(points[inside].empty());
    ASSERT_FALSE(points[string].empty());
    ASSERT_FALSE(points[unserved].empty());
  }
  void transfer(int wse, int vel) {
    run->control.wse_transfer_method = wse;
    run->control.vel_transfer_method = vel;
    console.out.str("");
    flwav_interp(*run);
  }
  void dry_under_every_level(int zb) {
    prepare(zb);
    ASSERT_EQ(run->control.zb_transfer_method, zb);
    for (int c = 1; c <= g().ncellsD; ++c) run->flow.iwet(c) = 0;
    for (int wse = 0; wse <= 3; ++wse) {
      SCOPED_TRACE("level method " + std::to_string(wse));
      transfer(wse, 1);
      for (int k : {inside, string}) {
        for (auto [i, j] : points[k]) {
          expect_dry(i, j, 4.0f);
          EXPECT_EQ(ex().depth_wg(i, j), 4.0f);
        }
      }
    }
  }
  // The state of a point that the transfer made dry.
  void expect_dry(int i, int j, real own_depth) {
    SCOPED_TRACE("point " + std::to_string(i) + " " + std::to_string(j));
    EXPECT_EQ(ex().eta_wg(i, j), 0.0f);
    EXPECT_EQ(ex().u_wg(i, j), 0.0f);
    EXPECT_EQ(ex().v_wg(i, j), 0.0f);
    EXPECT_EQ(ex().htot_wg(i, j), 1e-5f);
    EXPECT_EQ(run->wave.flow_fields.flow_water_level(i, j), 0.0f);
    EXPECT_EQ(run->wave.flow_fields.flow_u(i, j), 0.0f);
    EXPECT_EQ(run->wave.flow_fields.flow_depth(i, j), own_depth);
  }
};

}  // namespace

TEST_F(FlwavTransfer, LevelMethodsLinesAndUntouchedPoints) {
  prepare();
  struct row {
    int method;
    std::vector<std::string> lines;
    real inside, unserved;
  };
  const std::string same = "   wse(wave_time,wave_grid) = wse(flow_time,flow_grid)";
  const std::vector<row> table = {
      {3,
       {same, "            + tide(wave_time) - tide(flow_time)",
        "    tide(flow_time) =  -0.500000000     tide(wave_time) =   0.250000000      m"},
       1.05f, 0.75f},
      {1, {same}, 0.3f, 0.0f},
      {2, {}, 0.25f, 0.25f},
      {0, {"   wse(wave_time,wave_grid) = 0.0 m"}, 0.0f, 0.0f},
  };
  for (const row& r : table) {
    SCOPED_TRACE("level method " + std::to_string(r.method));
    for (int pass = 0; pass < 3; ++pass) transfer(r.method, 1);  // untouched points are not scaled again
    std::vector<std::string> expected = {"", " Starting flow-to-wave interpolation"};
    expected.insert(expected.end(), r.lines.begin(), r.lines.end());
    expected.push_back("   vel(wave_time,wave_grid)=vel(flow_time,flow_grid)");
    expected.push_back(" Flow-to-wave interpolation complete");
    expected.push_back("");
    EXPECT_EQ(lines(), expected);
    for (auto [i, j] : points[inside]) {
      EXPECT_NEAR(ex().eta_wg(i, j), r.inside, 2e-7) << i << " " << j;
      EXPECT_NEAR(run->wave.flow_fields.flow_water_level(i, j), r.inside, 2e-7);
      EXPECT_NEAR(ex().htot_wg(i, j), 4.0f + r.inside, 1e-6);
    }
    for (auto [i, j] : points[string]) EXPECT_NEAR(ex().eta_wg(i, j), r.inside, 2e-7);  // the nearest cell's
    for (auto [i, j] : points[unserved]) EXPECT_NEAR(ex().eta_wg(i, j), r.unserved, 2e-7);
  }
  // The diagnostic file holds the method lines and none of the lines around them.
  const std::vector<std::string> f = file();
  ASSERT_FALSE(f.empty());
  const std::string text = test::read_file(run->diag.diag_file);
  EXPECT_TRUE(test::has_lines(text, {same, "            + tide(wave_time) - tide(flow_time)"}));
  for (const std::string& l : f) {
    EXPECT_NE(l, " Starting flow-to-wave interpolation");
    EXPECT_NE(l, " Flow-to-wave interpolation complete");
  }
}

TEST_F(FlwavTransfer, CurrentsLoseTheMassFluxAndTurnIntoTheWaveAxes) {
  prepare();
  EXPECT_FLOAT_EQ(run->grid.grid_angle, 330.0f);
  transfer(3, 1);
  // (0.5 - 0.1, 0) turned by 330 - 10 = 320 degrees, as numpy has it.
  for (auto [i, j] : points[inside]) {
    EXPECT_NEAR(ex().u_wg(i, j), 0.306418, 1e-6);
    EXPECT_NEAR(ex().v_wg(i, j), -0.257115, 1e-6);
    EXPECT_EQ(run->wave.flow_fields.flow_u(i, j), ex().u_wg(i, j));
    EXPECT_EQ(run->wave.flow_fields.flow_v(i, j), ex().v_wg(i, j));
  }
  EXPECT_FLOAT_EQ(run->coupling.waves.u_flwav(1), 0.4f);
  transfer(3, 0);
  EXPECT_TRUE(console_has({"   vel(wave_time,wave_grid)=0.0"}));
  for (real v : ex().u_wg.vec()) EXPECT_EQ(v, 0.0f);
  for (real v : ex().v_wg.vec()) EXPECT_EQ(v, 0.0f);
}

// Every flow cell dry: points among cells get the fill value in their wet
// fraction; points beyond the string find their nearest cell dry. Both are
// dry under every level method and keep the set-up depth.
TEST_F(FlwavTransfer, DryCellsMakeDryPointsWithoutBedTransfer) { dry_under_every_level(0); }
TEST_F(FlwavTransfer, DryCellsMakeDryPointsWithBedMethodOne) { dry_under_every_level(1); }
TEST_F(FlwavTransfer, DryCellsMakeDryPointsWithBedMethodTwo) { dry_under_every_level(2); }

TEST_F(FlwavTransfer, BedMethodOneHandsOnTheFlowDepthWhereWetEnough) {
  prepare(1);
  // Three inside points read one cell each with weight 1, so that their
  // wet fraction is exactly that cell's wet_steer.
  ASSERT_GE(points[inside].size(), 3u);
  const real fractions[3] = {1.0f, 0.95f, 0.001f};
  for (int k = 0; k < 3; ++k) {
    auto [i, j] = points[inside][k];
    const int c = ex().flwav_cells(1, i, j);
    ex().flwav_cells(0, i, j) = 1;
    ex().flwav_weights(1, i, j) = 1.0f;
    run->coupling.waves.wet_steer(c) = fractions[k];
  }
  transfer(3, 1);
  const auto [i1, j1] = points[inside][0];
  const auto [i2, j2] = points[inside][1];
  const auto [i3, j3] = points[inside][2];
  EXPECT_EQ(ex().depth_wg(i1, j1), 5.0f);
  EXPECT_EQ(run->wave.flow_fields.flow_depth(i1, j1), 5.0f);  // B = 1 > 0.95
  EXPECT_EQ(ex().depth_wg(i2, j2), 5.0f);
  EXPECT_EQ(run->wave.flow_fields.flow_depth(i2, j2), 4.0f);  // B = 0.95 keeps the wave depth
  EXPECT_NEAR(ex().htot_wg(i3, j3), 5.0f + 1.05f, 1e-6);      // B = 0.001 is not dry
  EXPECT_EQ(run->wave.flow_fields.flow_depth(i3, j3), 4.0f);
}

// The wrappers the output uses: every wave point admitted, extrapolated
// cells scaled by their weight, vectors left in the wave grid's axes.
TEST_F(FlwavTransfer, WaveToFlowWrappersForTheOutput) {
  prepare();
  const int nd = g().ncellsD;
  array1<real> s(nd, 7.0f), x(nd, 7.0f), y(nd, 7.0f);
  wavfl_interp_scal(*run, array2<real>(10, 8, 2.0f), s);
  for (int k = 1; k <= nd; ++k) EXPECT_EQ(s(k), -999.0f);  // no coefficients yet
  intp_coef_wavfl(*run);
  wavfl_interp_scal(*run, array2<real>(10, 8, 2.0f), s);
  wavfl_interp_vec(*run, array2<real>(10, 8, 1.0f), array2<real>(10, 8, -3.0f), x, y);
  int among = 0, outside = 0;
  for (int k = 1; k <= nd; ++k) {
    const real w = run->coupling.waves.wavfl_ij(1, k) >= 1 ? 1.0f : run->coupling.waves.wavfl_weights(1, k);
    (run->coupling.waves.wavfl_ij(1, k) >= 1 ? among : outside)++;
    EXPECT_NEAR(s(k), 2.0f * w, 1e-6) << k;
    EXPECT_NEAR(x(k), w, 1e-6) << k;
    EXPECT_NEAR(y(k), -3.0f * w, 1e-6) << k;
  }
  EXPECT_GT(among, 0);
  EXPECT_GT(outside, 0);
}
