// Bed change of an outer iteration on hand-filled cells: the one-class
// Exner step against its closed form, the several-class solve against the
// two balances it must satisfy together (Hirano 1971: Exner per class and
// the mixing layer's content), its floor and bookkeeping, and the
// hard-bottom limiter. Quartz of 2650 kg/m^3 at porosity 0.4, dt 60 s.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "run/model_run.h"
#include "sediment/transport/bed_change.h"
#include "sediment/transport/bed_sum.h"
#include "sediment/transport/formula_check.h"
#include "sediment/transport/hardbottom_limit.h"

namespace {

using namespace xur;
using xur::test::near_rel;

constexpr double B = 2650.0 * 0.6;  // kg/m^3 of sediment in the bed

struct BedChange : ::testing::Test {
  std::unique_ptr<model_run> run = std::make_unique<model_run>();
  sed_params& s = run->sediment.settings;
  sed_conc_state& c = run->sediment.conc;
  sed_bed_state& b = run->sediment.bed;

  // n cells of `nsed` classes, 5 layers, alphat 1; classes settle at 0.01,
  // 0.02, ... m/s.
  void make(int n, int nsed) {
    run->geometry.ncells = n;
    run->geometry.ncellsD = n;
    run->clock.dt = 60.0f;
    s.nsed = nsed;
    s.single_size = nsed == 1;
    s.morph_accel_factor = 1.0f;
    s.sediment_density = 2650.0f;
    s.sediment_porosity = 0.4f;
    s.one_minus_porosity = 0.6f;
    s.nlayers = 5;
    run->sediment.classes.wsfall.resize(nsed, 0.0f);
    for (int k = 1; k <= nsed; ++k) run->sediment.classes.wsfall(k) = 0.01f * static_cast<real>(k);
    run->flow.iwet.resize(n, 1);
    c.alphat.resize(n, 1.0f);
    for (array2<real>* a : {&c.Ctk, &c.Ctkstar, &c.CtstarP, &c.Sb}) a->resize(n, nsed, 0.0f);
    b.dzb.resize(n, 0.0f);
    b.dzbk.resize(n, nsed, 0.0f);
    b.pbkstar.resize(n, nsed, 0.0f);
    b.pbk.resize(n, nsed, 5, 1.0f / static_cast<real>(nsed));
    b.pbk1.resize(n, nsed, 1.0f / static_cast<real>(nsed));
    b.db.resize(n, 5, 0.1f);
    b.db1.resize(n, 5, 0.1f);
    b.zb1.resize(n, -5.0f);
  }
  // Ctkstar as the class solve sets it.
  void equilibrium() {
    for (int i = 1; i <= run->geometry.ncells; ++i)
      for (int k = 1; k <= s.nsed; ++k) c.Ctkstar(i, k) = b.pbk(i, k, 1) * c.CtstarP(i, k);
  }
};

TEST_F(BedChange, OneClassFollowsExner) {
  make(4, 1);
  // alphat ws (C - C*) = 0.002 kg/m^2/s on cell 1: 60 x 0.002 / 1590 m.
  c.Ctk(1, 1) = 0.3f;
  c.Ctkstar(1, 1) = 0.1f;
  // Cell 2 at capacity, cell 3 eroding, cell 4 dry but settling all the same.
  c.Ctk(2, 1) = c.Ctkstar(2, 1) = 0.5f;
  c.Ctkstar(3, 1) = 0.2f;
  c.Ctk(4, 1) = 0.2f;
  run->flow.iwet(4) = 0;
  sed_bedchange_class(*run);
  EXPECT_TRUE(near_rel(b.dzb(1), 7.5472e-5, 1e-4));
  EXPECT_EQ(b.dzb(2), 0.0f);
  EXPECT_TRUE(near_rel(b.dzb(3), -7.5472e-5, 1e-4));
  EXPECT_TRUE(near_rel(b.dzb(4), 7.5472e-5, 1e-4));
  s.morph_accel_factor = 0.0f;
  sed_bedchange_class(*run);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(b.dzb(i), 0.0f);
}

// Three classes on a cell whose mixing layer thins from 0.1 to 0.05 m
// while it takes sediment: the new bed change must close both balances.
TEST_F(BedChange, SeveralClassesCloseExnerAndTheMixingLayer) {
  make(1, 3);
  b.db(1, 1) = 0.05f;
  const real p1[3] = {0.2f, 0.3f, 0.5f}, cap[3] = {0.4f, 0.3f, 0.0f}, ctk[3] = {1.0f, 0.05f, 0.2f};
  for (int k = 1; k <= 3; ++k) {
    b.pbk1(1, k) = b.pbk(1, k, 1) = p1[k - 1];
    b.pbk(1, k, 2) = 0.1f * static_cast<real>(k);
    c.CtstarP(1, k) = cap[k - 1];
    c.Ctk(1, k) = ctk[k - 1];
  }
  c.Sb(1, 2) = 1e-4f;
  equilibrium();
  // Iterate as the step does, with the class solve resetting Ctkstar, until
  // the composition stops moving.
  real last = 1.0f;
  for (int it = 1; it <= 60; ++it) {
    s.errpbk = 0.0f;
    sed_bedcomp_update(*run);
    equilibrium();
    if (it > 1 && last > 1e-6f) {
      EXPECT_LT(s.errpbk, last) << "iteration " << it;
    }
    last = s.errpbk;
  }
  ASSERT_LT(last, 1e-7f);
  const double M = 60.0, L = 0.05, L1 = 0.1, dL = L - L1, dzb = b.dzb(1);
  EXPECT_LT(dL - dzb, 0.0);  // the boundary rises: the old mixing layer is exchanged
  double sum = 0.0, fractions = 0.0;
  for (int k = 1; k <= 3; ++k) {
    const double a = 0.01 * k, p = b.pbk(1, k, 1);
    sum += b.dzbk(1, k);
    fractions += p;
    EXPECT_EQ(b.pbkstar(1, k), b.pbk1(1, k));
    EXPECT_NEAR(B * b.dzbk(1, k), M * (a * (ctk[k - 1] - cap[k - 1] * p) + c.Sb(1, k)), 1e-6) << k;
    EXPECT_NEAR(p * L, p1[k - 1] * L1 + b.dzbk(1, k) + p1[k - 1] * (dL - dzb), 5e-8) << k;
  }
  EXPECT_NEAR(sum, dzb, 1e-6 * std::fabs(dzb));
  EXPECT_NEAR(fractions, 1.0, 1e-6);
}

TEST_F(BedChange, SeveralClassesEdgeCases) {
  make(4, 2);
  for (int i = 1; i <= 4; ++i) {
    b.pbk(i, 1, 2) = 0.9f;
    b.pbk(i, 2, 2) = 0.1f;
    b.dzb(i) = 0.01f;
  }
  // Cell 1 dry; cell 2 with D = dL - dzb exactly 0 (the layer thickens by
  // the old bed change); cell 3 eroding its first class away with its
  // boundary descending (D = 0.01 m); cell 4 with class 2 absent from the
  // mixing layer (fractions 1 and 0), where Ctkstar / pbk would be 0/0.
  run->flow.iwet(1) = 0;
  b.db(2, 1) = 0.11f;
  b.db1(2, 1) = 0.1f;
  b.dzb(2) = b.db(2, 1) - b.db1(2, 1);
  b.dzb(3) = -0.01f;
  c.CtstarP(3, 1) = 1e4f;
  b.pbk(4, 1, 1) = b.pbk1(4, 1) = 1.0f;
  b.pbk(4, 2, 1) = b.pbk1(4, 2) = 0.0f;
  c.CtstarP(4, 2) = 0.5f;
  c.Ctk(4, 1) = 0.1f;
  equilibrium();
  s.errpbk = 5.0f;
  sed_bedcomp_update(*run);
  EXPECT_EQ(s.errpbk, 5.0f);  // a call never lowers it
  EXPECT_EQ(b.dzb(1), 0.0f);
  EXPECT_EQ(b.dzbk(1, 1), 0.0f);
  EXPECT_EQ(b.pbk(1, 1, 1), 0.5f);
  EXPECT_EQ(b.pbkstar(2, 1), 0.5f);  // the previous mixing layer, not the second layer
  EXPECT_EQ(b.pbkstar(3, 1), 0.9f);  // D = -dzb(old) > 0: the second layer
  EXPECT_GT(b.pbk(3, 1, 1), 0.0f);  // driven below 0, lifted to 1e-20 and renormalised
  EXPECT_LT(b.pbk(3, 1, 1), 1e-19f);
  EXPECT_FLOAT_EQ(b.pbk(3, 2, 1), 1.0f);
  for (int i = 2; i <= 4; ++i) {
    EXPECT_TRUE(std::isfinite(b.dzb(i))) << i;
    EXPECT_NEAR(b.pbk(i, 1, 1) + b.pbk(i, 2, 1), 1.0f, 1e-6) << i;
    EXPECT_GT(b.pbk(i, 2, 1), 0.0f) << i;
  }
  // The absent class erodes nothing: its capacity acts on no material.
  EXPECT_EQ(b.dzbk(4, 2), 0.0f);
  EXPECT_GT(b.dzb(4), 0.0f);
  // No morphology: no bed change, the fractions move with the thickness only.
  s.morph_accel_factor = 0.0f;
  sed_bedcomp_update(*run);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(b.dzb(i), 0.0f) << i;
}

TEST_F(BedChange, HardBottomLimiterCompounds) {
  make(3, 2);
  b.hbcells.resize(2, 0);
  b.hbelev.resize(2, 0.0f);
  b.hbcells(1) = 1;  // its bed would end 1 cm below the hard bottom
  b.hbelev(1) = -5.0f;
  b.dzb(1) = -0.01f;
  b.hbcells(2) = 2;  // its bed stays 1 mm above
  b.hbelev(2) = -5.002f;
  b.dzb(2) = -0.001f;
  c.CtstarP.fill(1.0f);
  for (int it = 1; it <= 5; ++it) sed_hardbottom_limit(*run);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_TRUE(near_rel(c.CtstarP(1, k), 0.16807, 1e-5));
    EXPECT_EQ(c.CtstarP(2, k), 1.0f);
    EXPECT_EQ(c.CtstarP(3, k), 1.0f);  // no hard bottom
  }
}

}  // namespace

namespace {

// 20,000 steps of 1e-7 m on a bed 5 m below the datum: each is below half
// the float spacing there (2.4e-7 m), so zb1 + dzb alone never moves; the
// sum in double raises the bed by 2e-3 m.
TEST(BedSum, SlowDepositAddsUp) {
  auto run = std::make_unique<model_run>();
  run->geometry.ncells = 1;
  run->geometry.ncellsD = 2;
  run->geometry.zb.resize(2, -5.0f);
  sed_bed_state& b = run->sediment.bed;
  b.zb0 = b.zb1 = run->geometry.zb;
  b.dzb.resize(2, 1e-7f);
  EXPECT_EQ(b.zb1(1) + b.dzb(1), -5.0f);
  for (int step = 1; step <= 20000; ++step) {
    sed_bed_from_sum(*run);
    b.zb1 = run->geometry.zb;  // the level copy of the step's end
  }
  EXPECT_NEAR(run->geometry.zb(1) + 5.0, 2.0e-3, 1e-6);
  // A bed moved outside the step (here by 1 cm) is taken as found.
  b.zb1(1) += 0.01f;
  b.dzb(1) = 0.0f;
  sed_bed_from_sum(*run);
  EXPECT_EQ(run->geometry.zb(1), b.zb1(1));
}

}  // namespace
