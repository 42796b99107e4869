// The SOULSBY, VAN_RIJN, WATANABE and WU capacities on hand-filled cells,
// against their published formulas evaluated in double precision with
// numpy: Soulsby (1997) section 9.3, van Rijn (2007), Watanabe (1987), Wu,
// Wang and Jia (2000). Sea water (1025 kg/m^3, 1.1812e-6 m^2/s), quartz
// (2650 kg/m^3), one class of 0.2 mm (d50 = d90 = d, D* 4.46766), no hiding.
// SOULSBY takes z0 = 0.0006 m in its drag coefficient; with Soulsby's 0.006 m
// the wave case below would give 0.57284 kg/m^3.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "run/model_run.h"
#include "sediment/transport/capacity_cells.h"
#include "sediment/transport/capacity_formulas.h"
#include "sediment/transport/sed_capacity.h"

namespace {

using namespace xur;
using xur::test::near_rel;

// The 0.2 mm class of these figures, with a critical stress of 0.2 Pa.
const test::capacity_grain figure_sand{2e-4f, 0.0225f, 0.2f,
                                       test::dstar_factor_of(test::sea_density, test::sea_viscosity) * 2e-4f};

// At 5 m depth.
struct cells : test::capacity_cells {
  explicit cells(int n = 1) : capacity_cells(figure_sand, 5.0f, n) {}

  // The WU case: h 1 m, U 0.5 m/s, taub three times the critical stress
  // 0.03 (rho_s - rho_w) g d, and the grain Manning coefficient as the
  // cell's, d50^(1/6) / 20.
  void wu_case() {
    flow(1.0f, 0.5f);
    run->hydro.friction.taub.fill(0.28694f);
    run->hydro.friction.cmann.fill(0.012091f);
  }
};

TEST(CapacityFormulas, PublishedFormulaTable) {
  struct row {
    const char* what;
    int formula;
    std::function<void(cells&)> setup;
    double capacity, rsk;
  };
  const row rows[] = {
      {"SOULSBY h 5 m, U 1 m/s", formula_soulsby, [](cells&) {}, 0.17229, 0.88108},
      {"VAN_RIJN h 5 m, U 1 m/s", formula_van_rijn, [](cells&) {}, 0.15911, 0.95409},
      {"WATANABE taub 1 Pa, taucr 0.2 Pa, A 0.5", formula_watanabe, [](cells&) {}, 0.021083, 0.95409},
      {"WU h 1 m, U 0.5 m/s, taub 3 tau_c (Phi_b 0.02435)", formula_wu, [](cells& t) { t.wu_case(); }, 0.0025805,
       0.44210},
      {"SOULSBY waves, Urms 0.5 m/s", formula_soulsby, [](cells& t) { t.waves(0.0f, 0.70711f, 8.0f); }, 1.06804, 0.88108},
      {"VAN_RIJN waves, Worb 0.5 m/s, T 8 s", formula_van_rijn, [](cells& t) { t.waves(0.5f, 0.0f, 8.0f); }, 0.39264,
       0.96701},
      {"WU waves, h 2 m, U 0.5 m/s, Worbrep 0.5 m/s, T 8 s", formula_wu,
       [](cells& t) {
         t.flow(2.0f, 0.5f);
         t.waves(0.0f, 0.5f, 8.0f);
       },
       0.18106, 0.84291},
      // Edge cases of the same formulas.
      {"SOULSBY floors U h at 1e-5", formula_soulsby,
       [](cells& t) {
         t.flow(5.0f, 1e-7f);
         t.waves(0.0f, 0.70711f, 8.0f);
       },
       0.025919, 0.88108},
      {"WU floors the depth at 3 min_depth", formula_wu,
       [](cells& t) {
         t.wu_case();
         t.run->flow.h.fill(0.01f);
       },
       0.0025805 / 0.15, 0.44210},
      {"WATANABE: the scale factors act on the split only", formula_watanabe,
       [](cells& t) {
         t.s.bed_load_scale_factor = 2.0f;
         t.s.susp_load_scale_factor = 0.5f;
       },
       0.021083, 0.83859},
      {"WU without waves leaves the Manning ratio 2 unlimited", formula_wu,
       [](cells& t) {
         t.wu_case();
         t.run->hydro.friction.cmann.fill(0.012091f / 2.0f);
       },
       0.027398, 0.041639},
      {"WU with waves limits the Manning ratio 2 to 1", formula_wu,
       [](cells& t) {
         t.flow(2.0f, 0.5f);
         t.waves(0.0f, 0.5f, 8.0f);
         t.run->hydro.friction.cmann.fill(0.012091f / 2.0f);
       },
       0.22909, 0.66617},
      {"WU with waves of no orbital velocity keeps A = 0.01 m", formula_wu,
       [](cells& t) {
         t.flow(2.0f, 0.5f);
         t.waves(0.0f, 0.0f, 8.0f);
       },
       0.0065753, 0.77441},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    cells t;
    r.setup(t);
    sed_capacity_update(*t.run, r.formula);
    EXPECT_TRUE(near_rel(t.c.CtstarP(1, 1), r.capacity, 1e-3));
    EXPECT_TRUE(near_rel(t.c.rsk(1, 1), r.rsk, 1e-3));
    EXPECT_EQ(t.c.CtstarP(2, 1), -7.0f);  // ghost cells are not touched
  }
}

TEST(CapacityFormulas, DryStillAndCappedCells) {
  struct row {
    int formula;
    real dry_rsk, still;
  };
  // WU's wave bed load over a vanishing discharge reaches the cap.
  for (const row r :
       {row{formula_soulsby, 1.0f, 0.0f}, row{formula_van_rijn, 1.0f, 0.0f}, row{formula_watanabe, 1.0f, 0.0f}, row{formula_wu, 0.0f, 0.01f}}) {
    SCOPED_TRACE(r.formula);
    cells t(4);
    t.waves(0.5f, 0.5f, 8.0f);
    t.run->flow.iwet(1) = 0;
    t.run->flow.uv(2) = t.run->flow.u(2) = 0.0f;   // still water under waves
    t.run->flow.uv(3) = t.run->flow.u(3) = 1e-4f;  // WATANABE's threshold speed
    t.s.concentration_capacity_max = 0.01f;
    sed_capacity_update(*t.run, r.formula);
    EXPECT_EQ(t.c.CtstarP(1, 1), 0.0f);
    EXPECT_EQ(t.c.rsk(1, 1), r.dry_rsk);
    for (int i = 2; i <= 4; ++i) {
      EXPECT_TRUE(std::isfinite(t.c.CtstarP(i, 1)) && std::isfinite(t.c.rsk(i, 1))) << i;
      EXPECT_GE(t.c.CtstarP(i, 1), 0.0f) << i;
      EXPECT_LE(t.c.CtstarP(i, 1), 0.01f) << i;
    }
    EXPECT_EQ(t.c.CtstarP(2, 1), r.still);
    EXPECT_EQ(t.c.CtstarP(4, 1), 0.01f);  // the full cell reaches the cap
    if (r.formula == formula_watanabe) {
      EXPECT_EQ(t.c.CtstarP(3, 1), 0.0f);
      EXPECT_EQ(t.c.rsk(3, 1), 1.0f);
    }
  }
  cells t;
  t.s.bed_load_scale_factor = t.s.susp_load_scale_factor = 0.0f;
  sed_capacity_update(*t.run, formula_watanabe);
  EXPECT_TRUE(near_rel(t.c.CtstarP(1, 1), 0.021083, 1e-3));
  EXPECT_EQ(t.c.rsk(1, 1), 0.0f);
}

}  // namespace
