// The bed-layer stack and the mixing-layer thickness on hand-filled cells.
// The layer update is checked by what it must keep: each class's content
// sum_j pbk db changes by its bed change (plus the repeated bottom layer
// after a merge). Thicknesses are binary fractions, so that the limits are
// met exactly. Mixing-layer figures: numpy in float32 with g' 15.5524
// m/s^2 (quartz in sea water) and van Rijn's (1993) ripple height
// 2.8e-13 (250 - psi)^5 A.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>

#include "run/model_run.h"
#include "sediment/transport/bed_layers.h"
#include "sediment/transport/formula_check.h"
#include "sediment/transport/mixing_layer.h"

namespace {

using namespace xur;
using xur::test::near_rel;

constexpr int N = 5;
constexpr real tmin = 0.0625f, tmax = 0.5f, tnew = 0.15625f;

struct cell_setup {
  const char* name;
  real L1, L, T2, dzb;  // mixing layer before and after, second layer, bed change
  int expect_case;      // 3 stays, 4 new layer or split, 5 merge
};

struct Layers : ::testing::Test {
  std::unique_ptr<model_run> run = std::make_unique<model_run>();
  sed_params& s = run->sediment.settings;
  sed_bed_state& b = run->sediment.bed;

  void make(int n) {
    run->geometry.ncells = n;
    run->geometry.ncellsD = n;
    s.nsed = 2;
    s.nlayers = N;
    s.single_size = false;
    s.bed_layers_min_thickness = tmin;
    s.bed_layers_max_thickness = tmax;
    s.layer_split_thickness = tnew;
    s.subgrav = test::subgrav_of(test::sea_density);
    run->flow.iwet.resize(n, 1);
    b.db.resize(n, N, 0.25f);
    b.db1.resize(n, N, 0.25f);
    b.pbk.resize(n, 2, N, 0.5f);
    b.pbk1.resize(n, 2, 0.5f);
    b.pbkstar.resize(n, 2, 0.0f);
    b.dzb.resize(n, 0.0f);
    b.dzbk.resize(n, 2, 0.0f);
    b.d50.resize(n, 2e-4f);
  }
  // Cell i as the outer iterations leave it: layers 2 .. N of their own
  // composition, the bed change split 70 : 30, the mixing layer's
  // fractions from its balance with the material that crossed its boundary.
  void set(int i, const cell_setup& c) {
    b.db1(i, 1) = c.L1;
    b.db(i, 1) = c.L;
    b.db1(i, 2) = c.T2;
    for (int j = 3; j <= N; ++j) b.db1(i, j) = 0.125f * static_cast<real>(j);
    for (int j = 2; j <= N; ++j) b.db(i, j) = b.db1(i, j);
    for (int j = 2; j <= N; ++j) {
      b.pbk(i, 1, j) = 0.1f * static_cast<real>(j);
      b.pbk(i, 2, j) = 1.0f - 0.1f * static_cast<real>(j);
    }
    b.pbk1(i, 1) = 0.6f;
    b.pbk1(i, 2) = 0.4f;
    b.dzb(i) = c.dzb;
    b.dzbk(i, 1) = 0.7f * c.dzb;
    b.dzbk(i, 2) = c.dzb - b.dzbk(i, 1);
    const real D = c.L - c.L1 - c.dzb;
    for (int k = 1; k <= 2; ++k) {
      b.pbkstar(i, k) = D > 0.0f ? b.pbk(i, k, 2) : b.pbk1(i, k);
      b.pbk(i, k, 1) = (b.pbk1(i, k) * c.L1 + b.dzbk(i, k) + b.pbkstar(i, k) * D) / c.L;
    }
  }
  // Class k's content before the step (the previous mixing layer over the
  // saved layers) or after the update.
  double content(int i, int k, bool before) const {
    double sum = before ? double(b.pbk1(i, k)) * b.db1(i, 1) : double(b.pbk(i, k, 1)) * b.db(i, 1);
    for (int j = 2; j <= N; ++j) {
      sum += before ? double(saved(i, k, j)) * b.db1(i, j) : double(b.pbk(i, k, j)) * b.db(i, j);
    }
    return sum;
  }
  array3<real> saved;  // the fractions before the update
};

TEST_F(Layers, StackKeepsEveryClassContent) {
  const cell_setup cells[] = {
      {"deposit, second layer within limits", 0.125f, 0.0625f, 0.25f, 0.001f, 3},
      {"second layer ends exactly at t_min", 0.125f, 0.3125f, 0.25f, 0.0f, 3},
      {"second layer ends exactly at t_max", 0.125f, 0.125f, 0.25f, 0.25f, 3},
      {"deposit of exactly t_new splits", 0.125f, 0.125f, 0.5f, tnew, 4},
      {"deposit above t_new makes a layer", 0.125f, 0.125f, 0.5f, 0.25f, 4},
      {"erosion merges layers 2 and 3", 0.125f, 0.125f, 0.0625f, -0.03125f, 5},
  };
  const int n = static_cast<int>(std::size(cells));
  make(n);
  for (int i = 1; i <= n; ++i) set(i, cells[i - 1]);
  saved = b.pbk;
  const array2<real> db1 = b.db1;
  sed_layer_update(*run);
  for (int i = 1; i <= n; ++i) {
    const cell_setup& c = cells[i - 1];
    SCOPED_TRACE(c.name);
    const real H = c.T2 - (c.L - c.L1 - c.dzb);
    for (int k = 1; k <= 2; ++k) {
      double expected = b.dzbk(i, k);
      if (c.expect_case == 5) expected += double(saved(i, k, N)) * db1(i, N);
      EXPECT_NEAR(content(i, k, false) - content(i, k, true), expected, 1e-7) << "class " << k;
    }
    for (int j = 1; j <= N; ++j) {
      EXPECT_GT(b.db(i, j), 0.0f) << j;
      EXPECT_NEAR(b.pbk(i, 1, j) + b.pbk(i, 2, j), 1.0f, 1e-6) << j;
    }
    switch (c.expect_case) {
      case 3:
        EXPECT_FLOAT_EQ(b.db(i, 2), H);
        for (int j = 3; j <= N; ++j) EXPECT_EQ(b.db(i, j), db1(i, j));
        break;
      case 4:
        EXPECT_EQ(b.db(i, N), db1(i, N - 1) + db1(i, N));
        EXPECT_EQ(b.db(i, 4), db1(i, 3));
        if (c.dzb > tnew) {
          EXPECT_EQ(b.db(i, 2), c.dzb);
          EXPECT_EQ(b.db(i, 3), c.T2);
          EXPECT_EQ(b.pbk(i, 1, 2), b.pbk1(i, 1));
        } else {
          EXPECT_EQ(b.db(i, 2), 0.5f * H);
          EXPECT_EQ(b.db(i, 3), 0.5f * H);
        }
        EXPECT_EQ(b.pbk(i, 1, 3), saved(i, 1, 2));
        break;
      default:
        EXPECT_EQ(b.db(i, 2), H + db1(i, 3));
        EXPECT_EQ(b.db(i, N - 1), b.db(i, N));
        EXPECT_EQ(b.pbk(i, 1, N - 1), b.pbk(i, 1, N));
        break;
    }
  }
}

// 20,000 steps that each settle 1e-9 m of class 1 into a second layer of
// 0.1875 m: below half the float spacing there (7.45e-9 m), so the float
// stack alone would never move; its contents in double take all 2e-5 m.
TEST_F(Layers, SlowDepositAddsUpInTheSecondLayer) {
  make(1);
  set(1, {"slow", 0.125f, 0.125f, 0.1875f, 1e-9f, 3});
  b.pbk1(1, 1) = b.pbkstar(1, 1) = 1.0f;
  b.pbk1(1, 2) = b.pbkstar(1, 2) = 0.0f;
  const double class1 = double(b.pbk(1, 1, 2)) * b.db1(1, 2);
  for (int step = 1; step <= 20000; ++step) {
    sed_layer_update(*run);
    b.db1 = b.db;  // the level copy of the step's end
  }
  EXPECT_NEAR(b.db(1, 2) - 0.1875, 2e-5, 1e-8);
  EXPECT_NEAR(double(b.pbk(1, 1, 2)) * b.db(1, 2) - class1, 2e-5, 1e-8);
  EXPECT_NEAR(b.pbk(1, 1, 2) + b.pbk(1, 2, 2), 1.0f, 1e-6);
}

TEST_F(Layers, DryCellGetsItsStackBack) {
  make(1);
  set(1, {"dry", 0.125f, 0.0625f, 0.25f, 0.001f, 0});
  run->flow.iwet(1) = 0;
  const array3<real> before = b.pbk;
  sed_layer_update(*run);
  for (int j = 1; j <= N; ++j) EXPECT_EQ(b.db(1, j), b.db1(1, j));
  EXPECT_EQ(b.pbk.vec(), before.vec());
}

TEST_F(Layers, MixingLayerThickness) {
  make(3);
  s.bed_layers_min_thickness = 0.01f;
  s.bed_layers_max_thickness = 0.5f;
  // No waves: 500/7 d50 = 0.0142857 m for 0.2 mm.
  run->control.run_mode = mode_flow_alone;
  sed_mixlayer_thick(*run);
  EXPECT_TRUE(near_rel(b.db(1, 1), 0.0142857, 1e-5));
  // Constant: min(max(t_c, 2 d50), t_max).
  s.mixing_layer_constant = true;
  struct row {
    real tc, d50, want;
  };
  for (const row& r : {row{0.02f, 2e-4f, 0.02f}, row{0.001f, 2e-3f, 4e-3f}, row{0.8f, 2e-4f, 0.5f}}) {
    s.mixing_layer_constant_thickness = r.tc;
    b.d50(1) = r.d50;
    sed_mixlayer_thick(*run);
    EXPECT_FLOAT_EQ(b.db(1, 1), r.want) << r.tc << " " << r.d50;
  }
  // Waves of 0.3 m/s and 8 s: psi 28.934, A 0.38197 m, ripple 0.056467 m,
  // half of it 0.028234; beyond psi 250 the grain term 0.0142857 again.
  s.mixing_layer_constant = false;
  b.d50(1) = 2e-4f;
  run->control.run_mode = mode_coupled;
  run->coupling.waves.Worb.resize(3, 0.3f);
  run->coupling.waves.Wper.resize(3, 8.0f);
  run->coupling.waves.Worb(2) = 1.0f;  // psi 321
  sed_mixlayer_thick(*run);
  EXPECT_TRUE(near_rel(b.db(1, 1), 0.028234, 1e-4));
  EXPECT_TRUE(near_rel(b.db(2, 1), 0.0142857, 1e-5));
  // The ripple height at the ends of its middle range.
  EXPECT_FLOAT_EQ(wave_ripple_height(10.0f, 0.4f), 0.22f * 0.4f);
  EXPECT_TRUE(near_rel(wave_ripple_height(10.0001f, 0.4f), 2.8e-13 * std::pow(239.9999, 5) * 0.4, 1e-4));
  EXPECT_EQ(wave_ripple_height(250.0f, 0.4f), 0.0f);
  EXPECT_TRUE(near_rel(wave_ripple_height(28.93437f, 0.38197f), 0.0564671, 1e-4));
}

}  // namespace
