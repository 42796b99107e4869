// The exchange set-up on the wave grid: the bed transfer method, the
// arrays' shapes and starting values, and the point positions.

#include <gtest/gtest.h>

#include "exchange_fixture.h"

using namespace xur;

namespace {

struct ExchangeSetup : test::exchange_fixture {
  // A wave grid of variable spacings, its depth rising with i and j.
  void variable_grid(int ni, int nj) {
    place_wave_grid({ni, nj, 10.0f, 500.0f, 700.0f, 25.0f, 0.0f});
    for (int i = 1; i <= ni; ++i) run->wave.grid.width_x(i) = 10.0f + i;
    for (int j = 1; j <= nj; ++j) run->wave.grid.width_y(j) = 20.0f - j;
    for (int i = 1; i <= ni; ++i)
      for (int j = 1; j <= nj; ++j) run->wave.flow_fields.flow_depth(i, j) = real(i + 10 * j);
  }
};

}  // namespace

TEST_F(ExchangeSetup, BedTransferMethodFollowsTheSedimentSwitch) {
  const struct {
    bool sediment;
    int asked, kept;
  } cases[] = {{false, 1, 0}, {false, 2, 0}, {false, -1, 0}, {true, -1, 1}, {true, 2, 2}, {true, 0, 0}};
  for (const auto& c : cases) {
    SetUp();
    run->geometry.ncellmax = 4;
    run->sediment.settings.calc_sed = c.sediment;
    run->control.zb_transfer_method = c.asked;
    variable_grid(3, 2);
    steer_setup(*run);
    SCOPED_TRACE(std::to_string(c.sediment) + " " + std::to_string(c.asked));
    EXPECT_EQ(run->control.zb_transfer_method, c.kept);
    const auto& e = ex();
    if (c.kept > 0) {
      ASSERT_EQ(e.depth0_wg.size1(), 3);
      ASSERT_EQ(e.depth0_wg.size2(), 2);
      EXPECT_EQ(e.depth0_wg.vec(), run->wave.flow_fields.flow_depth.vec());
    } else {
      EXPECT_TRUE(e.depth0_wg.empty());
    }
  }
}

TEST_F(ExchangeSetup, ShapesPositionsAndStartingValues) {
  run->geometry.ncellmax = 4;
  run->files.flow_path = "/runs/flow";
  run->files.wave_path = "";
  variable_grid(4, 3);
  steer_setup(*run);
  const auto& e = ex();
  EXPECT_EQ(e.wave_ni, 4);
  EXPECT_EQ(e.wave_nj, 3);
  EXPECT_EQ(e.wave_npts, 12);
  EXPECT_EQ(e.wave_x0, 500.0f);
  EXPECT_EQ(e.wave_y0, 700.0f);
  EXPECT_EQ(e.wave_azimuth, 25.0f);
  // No separator of their own; a blank wave path is the flow path.
  EXPECT_EQ(e.coef_file_flwav, "/runs/flowIntpcoef_flwav.bin");
  EXPECT_EQ(e.coef_file_wavfl, "/runs/flowIntpcoef_wavfl.bin");
  // Centres of cells 11, 12, 13, 14 m wide and 19, 18, 17 m high.
  const real xs[4] = {5.5f, 17.0f, 29.5f, 43.0f}, ys[3] = {9.5f, 28.0f, 45.5f};
  for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(e.x_wg(i), xs[i - 1]);
  for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(e.y_wg(j), ys[j - 1]);
  EXPECT_EQ(e.dx_wg(4), 14.0f);
  EXPECT_EQ(e.dy_wg(3), 17.0f);
  EXPECT_EQ(e.depth_wg.vec(), run->wave.flow_fields.flow_depth.vec());
  EXPECT_EQ(e.htot_wg.vec(), run->wave.flow_fields.flow_depth.vec());
  for (const array2<real>* a : {&e.eta_wg, &e.u_wg, &e.v_wg, &e.whgt_wg, &e.wper_wg, &e.wavestrx_wg, &e.wunity_wg}) {
    ASSERT_EQ(a->size1(), 4);
    ASSERT_EQ(a->size2(), 3);
    for (real v : a->vec()) EXPECT_EQ(v, 0.0f);
  }
  // ncellmax 4: a count and four cells, four weights per point.
  EXPECT_EQ(e.flwav_cells.ncellmax(), 4);
  EXPECT_EQ(e.flwav_weights.size1(), 4);
  EXPECT_EQ(e.flwav_weights.size2(), 4);
  EXPECT_EQ(e.flwav_weights.size3(), 3);
  // The wave fields on the flow grid are allocated too.
  EXPECT_EQ(run->coupling.waves.wavfl_ij.size1(), 2);
}

TEST_F(ExchangeSetup, OneColumnAndOneRow) {
  run->geometry.ncellmax = 4;
  variable_grid(1, 1);
  steer_setup(*run);
  ASSERT_EQ(ex().x_wg.size(), 1);
  ASSERT_EQ(ex().y_wg.size(), 1);
  EXPECT_FLOAT_EQ(ex().x_wg(1), ex().dx_wg(1) / 2);
  EXPECT_FLOAT_EQ(ex().y_wg(1), ex().dy_wg(1) / 2);
}
