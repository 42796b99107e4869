// Hiding and exposure coefficients on hand-filled cells: a mixture of
// 25 % 0.2 mm and 75 % 0.8 mm (d_m 0.65 mm) against the published forms
// evaluated in single precision with numpy (Egiazaroff 1965; Wu, Wang and
// Jia 2000; Parker 1990), the limits, and the cases that must give 1.

#include <gtest/gtest.h>

#include <memory>

#include "run/model_run.h"
#include "sediment/transport/formula_check.h"
#include "sediment/transport/hiding_exposure.h"

namespace {

using namespace xur;
using xur::test::near_rel;

// Two classes of 0.2 and 0.8 mm at 25 and 75 % with d50 0.5 mm; cell 2 is
// dry with the same bed.
struct Hiding : ::testing::Test {
  std::unique_ptr<model_run> run = std::make_unique<model_run>();
  sed_params& s = run->sediment.settings;

  void SetUp() override {
    run->geometry.ncells = 2;
    run->geometry.ncellsD = 3;
    s.nsed = 2;
    s.single_size = false;
    s.hiding_exposure_minimum = 0.01f;
    s.hiding_exposure_maximum = 100.0f;
    run->sediment.classes.diam.resize(2, 0.0f);
    run->sediment.classes.diam(1) = 0.2e-3f;
    run->sediment.classes.diam(2) = 0.8e-3f;
    sed_bed_state& b = run->sediment.bed;
    b.pbk.resize(3, 2, 5, 0.0f);
    for (int i = 1; i <= 3; ++i) {
      b.pbk(i, 1, 1) = 0.25f;
      b.pbk(i, 2, 1) = 0.75f;
    }
    b.d50.resize(3, 0.5e-3f);
    run->flow.iwet.resize(3, 1);
    run->flow.iwet(2) = 0;
    run->sediment.conc.varsigma.resize(3, 2, 1.0f);
  }
  real vs(int i, int k) const { return run->sediment.conc.varsigma(i, k); }
  void uniform() {
    run->sediment.classes.diam(2) = 0.2e-3f;
  }
};

TEST_F(Hiding, PublishedFormsOnAMixtureWetOrDry) {
  struct row {
    int formula;
    real m;
    double fine, coarse;
  };
  const row rows[] = {
      {hiding_formula_egiazaroff, 0.0f, 2.7805, 0.87259},
      {hiding_formula_wu, 0.6f, 1.7890, 0.83413},
      {hiding_formula_parker, 0.3f, 1.3164, 0.86849},
      {hiding_formula_ashida_michiue, 0.0f, 0.30769, 0.43521},
      {hiding_formula_hayashi, 0.0f, 0.30769, 0.82667},
  };
  for (const row& r : rows) {
    s.hiding_exposure_coefficient = r.m;
    sed_hiding_update(*run, r.formula);
    for (int i : {1, 2}) {
      EXPECT_TRUE(near_rel(vs(i, 1), r.fine, 1e-4)) << "formula " << r.formula << " cell " << i;
      EXPECT_TRUE(near_rel(vs(i, 2), r.coarse, 1e-4)) << "formula " << r.formula << " cell " << i;
    }
  }
}

TEST_F(Hiding, LimitsClipWithTheMinimumWinning) {
  struct row {
    real lo, hi;
    double fine, coarse;
  };
  const row rows[] = {{0.9f, 100.0f, 2.7805, 0.9}, {0.01f, 2.0f, 2.0, 0.87259}, {3.0f, 2.0f, 3.0, 3.0}};
  for (const row& r : rows) {
    s.hiding_exposure_minimum = r.lo;
    s.hiding_exposure_maximum = r.hi;
    sed_hiding_update(*run, hiding_formula_egiazaroff);
    EXPECT_TRUE(near_rel(vs(1, 1), r.fine, 1e-4)) << r.lo << " " << r.hi;
    EXPECT_TRUE(near_rel(vs(1, 2), r.coarse, 1e-4)) << r.lo << " " << r.hi;
  }
  // A class at 1/19 of d_m puts the logarithm at 0: the factor is held at
  // the maximum. All the weight on the 0.8 mm class makes d_m 0.8 mm.
  s.hiding_exposure_minimum = 0.01f;
  s.hiding_exposure_maximum = 100.0f;
  run->sediment.classes.diam(1) = 0.8e-3f / 19.0f;
  run->sediment.bed.pbk(1, 1, 1) = 0.0f;
  run->sediment.bed.pbk(1, 2, 1) = 1.0f;
  sed_hiding_update(*run, hiding_formula_egiazaroff);
  EXPECT_FLOAT_EQ(vs(1, 1), 100.0f);
  EXPECT_NEAR(vs(1, 2), 1.0f, 1e-5);
}

TEST_F(Hiding, OneWhereTheFormsHaveNothingToCorrect) {
  // m = 0: Parker and Wu give 1 for every class.
  s.hiding_exposure_coefficient = 0.0f;
  for (int formula : {hiding_formula_parker, hiding_formula_wu}) {
    sed_hiding_update(*run, formula);
    for (int k : {1, 2}) EXPECT_FLOAT_EQ(vs(1, k), 1.0f) << formula;
  }
  // A bed of one size: Egiazaroff and Wu give 1.
  uniform();
  s.hiding_exposure_coefficient = 0.6f;
  for (int formula : {hiding_formula_egiazaroff, hiding_formula_wu}) {
    sed_hiding_update(*run, formula);
    for (int k : {1, 2}) EXPECT_NEAR(vs(1, k), 1.0f, 1e-5) << formula;
  }
  // NONE runs nothing.
  run->sediment.conc.varsigma.fill(1.0f);
  sed_hiding_update(*run, hiding_formula_none);
  for (int k : {1, 2}) EXPECT_EQ(vs(1, k), 1.0f);
}

}  // namespace
