// The LUND-ORVA capacity on a few hand-filled cells, against the published
// formulas (Camenen and Larson 2005 bed load, 2008 suspended load, Soulsby
// 1997 eq. 37) evaluated in double precision with numpy: sea water 1025
// kg/m^3, quartz 2650 kg/m^3, a 0.2 mm class (ws 0.0225196 m/s, tau_cr
// 0.16535 Pa, D* 4.46766) unless a row says otherwise.

#include <gtest/gtest.h>

#include <cmath>

#include "run/model_run.h"
#include "sediment/transport/capacity_cells.h"
#include "sediment/transport/sed_capacity.h"
#include "sediment/transport/sedcapac_lund.h"

namespace {

using namespace xur;
using xur::test::near_rel;

// The 0.2 mm class of these figures.
const test::capacity_grain lund_sand{2e-4f, 0.0225196f, 0.16535f, 4.467664f};

// At 2 m depth.
struct lund_cells : test::capacity_cells {
  explicit lund_cells(int n = 1, int nsed = 1) : capacity_cells(lund_sand, 2.0f, n, nsed) {}
};

TEST(CapacityLund, PublishedFormulaTable) {
  struct row {
    const char* what;
    real h, U;
    double capacity, rsk, epsk;  // epsk < 0: not compared
  };
  const row rows[] = {
      {"h 2 m, U 1 m/s", 2.0f, 1.0f, 0.65182, 0.94050, 0.011798},
      {"h 5 m, U 0.5 m/s", 5.0f, 0.5f, 0.057400, 0.99396, 0.032879},
      {"h 10 m, U 0.1 m/s, below 0.2 tau_cr", 10.0f, 0.1f, 0.0, 1.0, 0.0043201},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    lund_cells t;
    t.flow(1, r.h, r.U);
    sedcapac_lund(*t.run);
    if (r.capacity == 0.0) {
      EXPECT_EQ(t.c.CtstarP(1, 1), 0.0f);
    } else {
      EXPECT_TRUE(near_rel(t.c.CtstarP(1, 1), r.capacity, 2e-3));
    }
    EXPECT_TRUE(near_rel(t.c.rsk(1, 1), r.rsk, 2e-3));
    EXPECT_TRUE(near_rel(t.c.epsk(1, 1), r.epsk, 2e-3));
  }
  {
    SCOPED_TRACE("0.5 mm class");
    lund_cells t;
    t.run->sediment.classes.diam(1) = 5e-4f;
    t.run->sediment.bed.d50.fill(5e-4f);
    t.run->sediment.classes.wsfall(1) = 0.0691f;
    t.run->sediment.classes.taucr(1) = 0.253781f;
    t.run->sediment.classes.dstar(1) = 11.16916f;
    sedcapac_lund(*t.run);
    EXPECT_TRUE(near_rel(t.c.CtstarP(1, 1), 0.081975, 2e-3));
    EXPECT_TRUE(near_rel(t.c.rsk(1, 1), 0.53321, 2e-3));
  }
  {
    SCOPED_TRACE("waves along the current, Worb 0.5 m/s, T 8 s, h 2 m, U 0.5 m/s");
    lund_cells t;
    t.flow(1, 2.0f, 0.5f);
    t.waves(0.5f, 0.0f, 8.0f);
    sedcapac_lund(*t.run);
    EXPECT_TRUE(near_rel(t.c.CtstarP(1, 1), 0.30992, 2e-3));
    EXPECT_TRUE(near_rel(t.c.rsk(1, 1), 0.92163, 2e-3));
  }
}

TEST(CapacityLund, DryStillAndTinyDischarge) {
  lund_cells t(4);
  t.run->flow.iwet(1) = 0;
  t.flow(2, 2.0f, 0.0f);     // still water
  t.flow(3, 0.06f, 1e-9f);   // a vanishing unit discharge
  t.s.concentration_capacity_max = 1590.0f;
  t.c.varsigma(3, 1) = 1e-6f;
  sedcapac_lund(*t.run);
  EXPECT_EQ(t.c.CtstarP(1, 1), 0.0f);
  EXPECT_EQ(t.c.rsk(1, 1), 1.0f);
  EXPECT_EQ(t.c.epsk(1, 1), -7.0f);  // a dry cell keeps its mixing
  EXPECT_EQ(t.c.crefk(1, 1), -7.0f);
  EXPECT_EQ(t.c.CtstarP(2, 1), 0.0f);
  EXPECT_EQ(t.c.rsk(2, 1), 1.0f);
  EXPECT_GE(t.c.epsk(2, 1), 1e-6f);
  EXPECT_LE(t.c.CtstarP(3, 1), 1590.0f);
  EXPECT_EQ(t.c.CtstarP(5, 1), -7.0f);  // ghost cells are not touched
}

TEST(CapacityLund, KernelsAgainstTheirSources) {
  // Camenen and Larson (2005): Phi = 12 sqrt(theta_c) theta_cw exp(-4.5 theta_cr / theta_cw).
  EXPECT_TRUE(near_rel(lund_bedload_phi(0.5f, 0.5f, 0.5f, 0.05f), 2.7052, 2e-4));
  // Soulsby (1997) eq. 37: fc / 2 = (0.4 / (1 + ln(z0 / h)))^2, z0 = ks / 30.
  EXPECT_TRUE(near_rel(lund_current_friction(0.018f, 5.0f), 2 * 0.002483, 2e-4));
  EXPECT_EQ(lund_current_friction(11.0f, 1.0f), 0.3f);  // 1 + ln(ks / 30 h) near 0
  EXPECT_EQ(lund_current_friction(0.01f, 0.0f), 0.0f);
  // A wave mobility of 250 or more leaves no ripples: the same stresses
  // with and without them.
  lund_cell_stress st;
  bed_roughness(0.0f, 2.0f, 3.0f, 8.0f, 0.0f, 2e-4f, 2650.0f, 1025.0f, st);
  EXPECT_EQ(st.fw, st.fwp);
  EXPECT_LE(st.fw, 0.3f);
}

TEST(CapacityLund, FormulaTable) {
  for (int code : {0, 6}) {
    SCOPED_TRACE(code);
    lund_cells t;
    sed_capacity_update(*t.run, code);
    EXPECT_EQ(t.c.CtstarP(1, 1), -7.0f);
    EXPECT_EQ(t.c.rsk(1, 1), -7.0f);
  }
  lund_cells t;
  sed_capacity_update(*t.run, 1);
  EXPECT_TRUE(near_rel(t.c.CtstarP(1, 1), 0.65182, 2e-3));
}

}  // namespace
