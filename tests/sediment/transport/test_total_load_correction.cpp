// Total-load correction factor on hand-filled cells, both profiles: one
// class of 0.2 mm, ws 0.02 m/s, taucr 0.1 Pa, in sea water (g' 15.5524
// m/s^2), 2 m deep, current 1 m/s. The relative roughness of a drag 0.0025
// with uelwc = uv is the depth-averaged log law inverted,
// z0/h = exp(-1 - 0.4 / sqrt(0.0025)) = e^-9 = 1.2341e-4; the grain share
// of Manning 0.025 over d50 0.2 mm is n_r = 0.05 d50^(1/6) / 0.025 =
// 0.48366, and the grain stress n_r^1.5 = 0.33637 of the bed stress. Bed-load
// velocities are 1.64 sqrt(g' d (tau_g / taucr - 1)), numpy in float32.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "run/model_run.h"
#include "sediment/transport/formula_check.h"
#include "sediment/transport/total_load_correction.h"
#include "sediment/transport/totcorr_tables.h"

namespace {

using namespace xur;
using xur::test::near_rel;

constexpr real z_e9 = 1.2341e-4f;  // e^-9

// One cell per case.
enum cell_case { dry = 1, bed_load_below_critical, suspended, still_above_critical, at_rest, grain_share, smooth };

struct Totcorr : ::testing::Test {
  std::unique_ptr<model_run> run = std::make_unique<model_run>();
  sed_conc_state& c = run->sediment.conc;
  static constexpr int n = smooth;

  void SetUp() override {
    run->geometry.ncells = n;
    run->geometry.ncellsD = n;
    sed_params& s = run->sediment.settings;
    s.nsed = 1;
    s.subgrav = test::subgrav_of(test::sea_density);
    sed_class_props& p = run->sediment.classes;
    p.diam.resize(1, 2e-4f);
    p.wsfall.resize(1, 0.02f);
    p.taucr.resize(1, 0.1f);
    run->sediment.bed.d50.resize(n, 2e-4f);
    flow_state& f = run->flow;
    f.iwet.resize(n, 1);
    f.h.resize(n, 2.0f);
    f.uv.resize(n, 1.0f);
    friction_state& fr = run->hydro.friction;
    fr.cfrict.resize(n, 0.0025f);
    fr.uelwc.resize(n, 1.0f);
    fr.cmann.resize(n, 0.025f);
    fr.taub.resize(n, 1.0f);
    fr.ustar.resize(n, 0.05f);
    c.epsk.resize(n, 1, 0.04f);  // P = h ws / eps = 1
    c.rsk.resize(n, 1, 0.0f);
    c.btk.resize(n, 1, 0.3f);
    c.Beta_s.resize(n, 1, 0.3f);
    c.ubk.resize(n, 1, 0.5f);

    f.iwet(dry) = 0;
    fr.taub(bed_load_below_critical) = 0.2f;  // tau_g 0.067 Pa, below 0.1
    c.rsk(suspended, 1) = 1.0f;
    f.uv(still_above_critical) = 0.0f;
    fr.uelwc(still_above_critical) = 0.0f;
    f.uv(at_rest) = 0.0f;
    fr.uelwc(at_rest) = 0.0f;
    fr.taub(at_rest) = 0.0f;
    fr.cmann(smooth) = 0.01f;  // below the grains' 0.012092: all of the stress on the grains
  }
  void run_profile(int profile) {
    build_lookup_tables(run->sediment.tables, profile);
    if (profile == 1) {
      sed_totcorr_exp(*run);
    } else {
      sed_totcorr_rouse(*run);
    }
  }
};

TEST_F(Totcorr, BothProfilesCaseByCase) {
  for (int profile : {1, 2}) {
    run_profile(profile);
    SCOPED_TRACE(profile == 1 ? "exponential" : "Rouse");
    const sed_lookup_tables& t = run->sediment.tables;
    // The lookup at e^-9 with P = 1 (exponential) or R = 0.02 / (0.4 x 0.05) = 1 (Rouse).
    const real beta_s = profile == 1 ? table_lookup_a(t, z_e9, 1.0f) : table_lookup_b(t, z_e9, 1.0f);
    EXPECT_EQ(c.btk(dry, 1), 1.0f);
    EXPECT_EQ(c.Beta_s(dry, 1), 1.0f);
    EXPECT_EQ(c.ubk(dry, 1), 0.0f);
    EXPECT_TRUE(near_rel(c.btk(bed_load_below_critical, 1), 0.2, 1e-6));
    EXPECT_LT(c.ubk(bed_load_below_critical, 1), 3e-9f);
    EXPECT_TRUE(near_rel(c.Beta_s(suspended, 1), beta_s, 1e-4));
    EXPECT_TRUE(near_rel(c.btk(suspended, 1), std::min(std::max(beta_s, 0.1f), 1.0f), 1e-4));
    EXPECT_TRUE(near_rel(c.ubk(grain_share, 1), 0.140619, 1e-4));
    EXPECT_TRUE(near_rel(c.ubk(smooth, 1), 0.274397, 1e-4));
    // Still water with the grains moving: the exponential profile divides by
    // 1e-6 and takes beta_b 1; the Rouse profile holds ub to the current,
    // stores 1e-20 and takes 0.2.
    if (profile == 1) {
      EXPECT_TRUE(near_rel(c.ubk(still_above_critical, 1), 0.140619, 1e-4));
      EXPECT_FLOAT_EQ(c.btk(still_above_critical, 1), 1.0f);
    } else {
      EXPECT_EQ(c.ubk(still_above_critical, 1), 1e-20f);
      EXPECT_FLOAT_EQ(c.btk(still_above_critical, 1), 0.2f);
    }
    EXPECT_FLOAT_EQ(c.btk(at_rest, 1), 0.2f);
    for (int i = 1; i <= n; ++i) {
      EXPECT_GE(c.btk(i, 1), 0.1f) << i;
      EXPECT_LE(c.btk(i, 1), 1.0f) << i;
    }
  }
}

// The suspended factor of the table is held to [0.1, 1] in btk; a mix of
// the two loads lies between its ends, 1 / (r / Beta_s + (1 - r) / beta_b).
TEST_F(Totcorr, MixedLoadBlendsTheTwoFactors) {
  c.rsk(suspended, 1) = 0.5f;
  run_profile(1);
  const real beta_s = table_lookup_a(run->sediment.tables, z_e9, 1.0f);
  const double beta_b = 0.140619;  // ub / uv
  EXPECT_TRUE(near_rel(c.btk(suspended, 1), 1.0 / (0.5 / beta_s + 0.5 / std::max(beta_b, 0.2)), 1e-4));
}

}  // namespace
