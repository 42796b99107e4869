// The pieces of the sediment step on a small grid of the fixture tool
// (4 x 3 cells of 10 m, 2 m of still water), called one by one on states
// set by hand: the class equation, the bed-slope corrections and the
// bed-slope diffusion.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "frame/diag.h"
#include "numerics/convection_schemes.h"
#include "run/model_run.h"
#include "sediment/transport/avalanche.h"
#include "sediment/transport/bed_slope.h"
#include "sediment/transport/sed_coef.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

struct Terms : flow_run_fixture {
  grid_geometry& g() { return run->geometry; }
  flow_state& f() { return run->flow; }
  sed_conc_state& c() { return run->sediment.conc; }
  sed_bed_state& b() { return run->sediment.bed; }
  sed_params& s() { return run->sediment.settings; }

  void start(const std::vector<std::string>& shape = {"ni=4", "nj=3", "dx=10", "dy=10", "depth=const:2"},
             const std::string& text = "") {
    cards(shape,
          "WATER_DENSITY 1025\nWATER_VISCOSITY_KINEMATIC 1.1812e-6\nCALC_SEDIMENT_TRANSPORT ON\n"
          "CONSTANT_GRAIN_SIZE 0.2\nHYDRO_TIMESTEP 60\nDURATION_RUN 600 sec\n" +
              text + "END_PARAMETERS\n");
    options.start_level = [](double, double, double) { return 0.0; };
    flow_startup(*run, options);
    run->clock.dt = 60.0f;
    run->clock.time_order = 1;
  }
  // The neighbour across the face of direction `dir`.
  int across(int i, int dir) {
    for (int k = 1; k <= g().ncface(i); ++k)
      if (g().face_dir(k, i) == dir) return g().cell2cell(k, i);
    return 0;
  }
};

real returns_nan(real, real) { return std::nan(""); }
real returns_1e20(real, real) { return 1e20f; }

TEST_F(Terms, StorageAndHardBottomCapacity) {
  start();
  c().btk.fill(1.0f);
  c().btk1.fill(1.0f);
  c().Ctk1.fill(3.0f);
  c().alphat.fill(0.0f);
  f().h1.fill(1.5f);
  sed_coef(*run, scheme_upwind, 1);
  const double a = g().areap(1) / 60.0;
  EXPECT_NEAR(f().su(1), a * 1.5 * 3.0, 1e-3);
  EXPECT_NEAR(f().sp(1), -a * 1.5, 1e-4);

  // zb - hbot = 0.01 m, pbk 1, alphat 1, dt 60 s, no Ctk or Sb: at most
  // 1590 x 0.01 / (60 x 0.0225196) kg/m^3 may be taken up.
  c().alphat.fill(1.0f);
  c().Ctk.fill(0.0f);
  c().CtstarP.fill(100.0f);
  b().hbcells.resize(2);
  b().hbcells(1) = 5;
  b().hbcells(2) = 6;
  b().hbot(5) = g().zb(5) - 0.01f;
  b().hbot(6) = g().zb(6) + 0.001f;  // 1 mm below its hard bottom
  c().Ctk(6, 1) = 0.1f;
  sed_coef(*run, scheme_upwind, 1);
  EXPECT_NEAR(c().CtstarP(5, 1), 11.7675, 2e-3);
  EXPECT_EQ(c().CtstarP(6, 1), 0.0f);
  EXPECT_EQ(c().CtstarP(7, 1), 100.0f);
  EXPECT_EQ(c().Ctkstar(5, 1), c().CtstarP(5, 1));
}

TEST_F(Terms, DryCellsTakeTheirNeighboursValue) {
  start();
  // Cell 6 dry among wet cells: 1 towards each wet active neighbour.
  f().iwet(6) = 0;
  c().Ctk.fill(2.0f);
  sed_coef(*run, scheme_upwind, 1);
  for (int k = 1; k <= g().ncface(6); ++k) EXPECT_EQ(f().acoef(k, 6), 1.0f) << k;
  EXPECT_EQ(f().su(6), 0.0f);
  EXPECT_EQ(f().sp(6), 0.0f);
  // Its wet neighbours exchange nothing with it and pass it their value.
  const int west = across(6, face_west);
  for (int k = 1; k <= g().ncface(west); ++k) {
    if (g().cell2cell(k, west) == 6) {
      EXPECT_EQ(f().acoef(k, west), 0.0f);
    }
  }

  // Every cell dry: the dsxy-weighted mean of the active neighbours, no
  // coefficient towards a ghost cell.
  f().iwet.fill(0);
  sed_coef(*run, scheme_upwind, 1);
  for (int k = 1; k <= g().ncface(1); ++k) {
    const int n = g().cell2cell(k, 1);
    EXPECT_EQ(f().acoef(k, 1), n <= g().ncells ? g().dsxy(k, 1) : 0.0f) << k;
  }
}

// A dry cell with only ghost cells around it keeps its value. The grid
// readers refuse such a cell, so the test points every face of one cell
// at a ghost cell.
TEST_F(Terms, LoneDryCellKeepsItsValue) {
  start();
  f().iwet.fill(0);
  for (int k = 1; k <= g().ncface(6); ++k) g().cell2cell(k, 6) = g().ncells + 1;
  c().Ctk(6, 1) = 4.0f;
  sed_coef(*run, scheme_upwind, 1);
  EXPECT_EQ(f().sp(6), -1.0f);
  EXPECT_EQ(f().su(6), 4.0f);
  for (int k = 1; k <= g().ncface(6); ++k) EXPECT_EQ(f().acoef(k, 6), 0.0f);
}

TEST_F(Terms, InvalidFaceCoefficientStops) {
  start();
  sed_coef(*run, returns_1e20, 1);  // exactly 1e20 passes
  EXPECT_THROW(sed_coef(*run, returns_nan, 1), fatal_stop);
  int said = 0;
  for (const auto& l : lines()) said += l.find("Problem calculating transport capacity") != std::string::npos;
  EXPECT_EQ(said, 1);
}

TEST_F(Terms, DeyFactor) {
  start();
  const real t = s().repose_angle;  // tan 32 deg
  struct row {
    const char* what;
    real zbx, zby;
    double factor;
  };
  for (const row& r :
       {row{"along-flow slope tan/2", t / 2, 0.0f, 1.35540}, row{"cross slope tan/2", 0.0f, t / 2, 0.77378},
        row{"beyond the repose slope", -2 * t, 0.0f, 0.01}, row{"across beyond it", 0.0f, 3 * t, 0.01}}) {
    SCOPED_TRACE(r.what);
    f().u.fill(1.0f);
    f().v.fill(0.0f);
    f().uv.fill(1.0f);
    g().zbx.fill(r.zbx);
    g().zby.fill(r.zby);
    c().varsigma.fill(1.0f);
    bedslope_capac_factor(*run);
    EXPECT_NEAR(c().varsigma(1, 1), r.factor, 2e-5);
  }
  // Still cells are left alone.
  f().uv.fill(1e-4f);
  c().varsigma.fill(1.0f);
  bedslope_capac_factor(*run);
  EXPECT_EQ(c().varsigma(1, 1), 1.0f);
}

TEST_F(Terms, BailardSplit) {
  start();
  f().u.fill(1.0f);
  f().v.fill(0.0f);
  f().uv.fill(1.0f);
  run->hydro.friction.uelwc.fill(1.0f);
  c().CtstarP.fill(1.0f);
  c().rsk.fill(0.5f);
  c().CtstarP(2, 1) = 9e-6f;  // below 1e-5: untouched
  // Gentle uphill slope: the bed part shrinks by 1 - 1.6 sa, the suspended
  // part by 1 - uelwc 0.02 sa / ws.
  g().zbx.fill(0.1f);
  bedslope_capac_split(*run);
  const double S = (1.0 - 0.02 * 0.1 / 0.0225196) * 0.5, C = 0.5 * (1.0 - 0.16) + S;
  EXPECT_NEAR(c().CtstarP(1, 1), C, 1e-5);
  EXPECT_NEAR(c().rsk(1, 1), S / C, 1e-5);
  EXPECT_EQ(c().CtstarP(2, 1), 9e-6f);
  EXPECT_EQ(c().rsk(2, 1), 0.5f);
  // Steeper than 1 / eps_b: nothing negative, rsk within [0, 1].
  c().CtstarP.fill(1.0f);
  c().rsk.fill(0.5f);
  g().zbx.fill(0.5f);
  bedslope_capac_split(*run);
  for (int i = 1; i <= g().ncells; ++i) {
    EXPECT_GE(c().CtstarP(i, 1), 0.0f);
    EXPECT_GE(c().rsk(i, 1), 0.0f);
    EXPECT_LE(c().rsk(i, 1), 1.0f);
  }
}

TEST_F(Terms, SlopeDiffusionIsClosedAndNeedsBedLoadOnBothSides) {
  start();
  f().uv.fill(0.5f);
  c().rsk.fill(0.25f);
  for (int i = 1; i <= g().ncellsD; ++i) {
    c().Ctk(i, 1) = 0.1f + 0.01f * static_cast<real>(i % 5);
    b().zb1(i) = -2.0f + 0.1f * std::sin(static_cast<real>(i));
  }
  sed_face_coef(*run);
  double sum = 0.0, size = 0.0;
  for (int i = 1; i <= g().ncells; ++i) {
    sum += static_cast<double>(g().areap(i)) * c().Sb(i, 1);
    size += std::fabs(static_cast<double>(g().areap(i)) * c().Sb(i, 1));
  }
  EXPECT_GT(size, 0.0);
  EXPECT_LT(std::fabs(sum), 1e-6 * size);
  // No bed load in cell 6: nothing crosses its faces.
  c().Ctk(6, 1) = 0.0f;
  sed_face_coef(*run);
  EXPECT_EQ(c().Sb(6, 1), 0.0f);
  for (int k = 1; k <= g().ncface(6); ++k) EXPECT_EQ(f().acoef(k, 6), 0.0f);
}

// Two cells of 1 m, beds at 1 and 0 m, R = 1: one exchange brings the face
// to tan 32 deg = 0.62487 at constant volume; a cell on its hard bottom
// gives nothing.
TEST_F(Terms, AvalancheOfTwoCells) {
  start({"ni=2", "nj=1", "dx=1", "dy=1", "depth=const:2"},
        "USE_AVALANCHING ON\nREPOSE_ANGLE 32\nAVALANCHE_RELAX 1\n");
  const int west = g().x(1) < g().x(2) ? 1 : 2, east = 3 - west;
  for (const real hard : {-999.0f, 1.0f}) {
    SCOPED_TRACE(hard);
    g().zb(west) = 1.0f;
    g().zb(east) = 0.0f;
    b().dzb.fill(0.0f);
    b().hbot(west) = hard;
    avalanche(*run);
    if (hard < 0.0f) {
      EXPECT_NEAR(g().zb(west), 0.812435, 2e-6);
      EXPECT_NEAR(g().zb(east), 0.187565, 2e-6);
      EXPECT_NEAR((g().zb(west) - g().zb(east)) / g().dcc(1, 1), 0.62487, 2e-6);
      EXPECT_NEAR(b().dzb(east), 0.187565, 2e-6);
    } else {
      EXPECT_EQ(g().zb(west), 1.0f);
      EXPECT_EQ(g().zb(east), 0.0f);
    }
  }
}

}  // namespace
