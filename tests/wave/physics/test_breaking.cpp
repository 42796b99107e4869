// Depth-limited breaking: the limiting height against its published form,
// the explicit fraction of breaking waves against Battjes and Janssen's
// implicit one (solved by numpy), the erf form against Python's math.erf,
// and the two formulas on a cell of the column.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "physics_fixture.h"
#include "wave/physics/breaking_battjes_janssen.h"
#include "wave/physics/breaking_formula.h"
#include "wave/physics/breaking_janssen_battjes.h"
#include "wave/physics/depth_limited_height.h"

namespace xur {
namespace {

using test::pi;

// Ruessink, Walstra and Southgate (2003): Hmax = (0.88 / k) tanh(gamma kh /
// 0.88), gamma = 0.29 + 0.76 kh; in deep water Miche's H / L = 0.14.
TEST(WaveHeightLimit, PublishedForm) {
  struct row {
    real h, k;
    double hmax;
  };
  const row rows[] = {{2, 0.143812f, 1.00792}, {5, 0.092856f, 3.09644}, {1, 1, 0.73178}, {100, 1, 0.88000}};
  for (const row& r : rows) EXPECT_NEAR(wave_height_limit(r.h, r.k), r.hmax, 1e-5 * r.hmax) << r.h << " m";
  EXPECT_NEAR(wave_height_limit(100.0f, 1.0f) / (2 * pi / 1.0), 0.14, 1e-3);
}

// The explicit fraction follows Battjes and Janssen's implicit one; below
// a fraction of 0.02 nothing breaks.
TEST(WaveBreakingDissipation, ExplicitFractionFollowsTheImplicitOne) {
  struct row {
    double ratio, implicit;
  };
  const row rows[] = {{0.6, 0.0770}, {0.7, 0.1924}, {0.8, 0.3789}, {0.9, 0.6457}, {1.0, 1.0}};
  for (const row& r : rows) {
    const breaking_rate b = wave_breaking_dissipation(1.0f, static_cast<real>(r.ratio), 0.1f);
    EXPECT_NEAR(b.qbf, r.implicit, 0.015) << r.ratio;
  }
  const breaking_rate none = wave_breaking_dissipation(1.0f, 0.5f, 0.1f);  // qbf would be 0.0146
  EXPECT_EQ(none.qbf, 0.0f);
  EXPECT_EQ(none.diss, 0.0f);
  EXPECT_EQ(none.flag, 0);
  EXPECT_EQ(none.q, 0.0f);
  const breaking_rate tiny = wave_breaking_dissipation(1.0f, 0.9e-4f, 0.1f);
  EXPECT_EQ(tiny.flag, 0);
  EXPECT_EQ(tiny.q, 0.0f);
}

TEST(WaveBreakingDissipation, AgreesWithNumpysImplicitFraction) {
  const auto lines = test::reference_lines("breaking");
  if (lines.empty() && !HasFailure()) GTEST_SKIP() << "no python3 with numpy";
  int n = 0;
  for (const auto& w : lines) {
    if (w[0] != "implicit") continue;
    const real ratio = std::stof(w[1]);
    EXPECT_NEAR(wave_breaking_dissipation(1.0f, ratio, 0.1f).qbf, std::stod(w[2]), 0.015) << w[1];
    ++n;
  }
  EXPECT_EQ(n, 5);
}

// D = -(g / 4) fr Qb Hm^2 with g = 9.81, and the rate q = 2 fr Qb (Hm / Hrms)^2.
TEST(WaveBreakingDissipation, BoreDissipationAndRate) {
  const breaking_rate b = wave_breaking_dissipation(1.0f, 0.8f, 0.1f);
  EXPECT_NEAR(b.qbf, 0.38232, 1e-5);
  EXPECT_NEAR(b.diss, -0.093764, 1e-6);
  EXPECT_NEAR(b.q, 0.119475, 1e-6);
  EXPECT_EQ(b.flag, 1);
  const breaking_rate all = wave_breaking_dissipation(0.7f, 0.7f, 0.125f);  // Hrms = Hm
  EXPECT_EQ(all.qbf, 1.0f);
  EXPECT_NEAR(all.q, 2 * 0.125, 1e-6);
}

// The truncated-Rayleigh form with the model's constants, against
// math.erf; a fraction of 0.05 or less gives nothing, and the fraction is
// limited to 1 where the constants would take it above.
TEST(WaveBreakingDissipationErf, AgreesWithPythonsErf) {
  const auto lines = test::reference_lines("breaking");
  if (lines.empty() && !HasFailure()) GTEST_SKIP() << "no python3 with numpy";
  int n = 0;
  for (const auto& w : lines) {
    if (w[0] != "erf") continue;
    SCOPED_TRACE("Hm " + w[2] + ", Hrms " + w[3]);
    const real h = std::stof(w[1]), hm = std::stof(w[2]), hrms = std::stof(w[3]), fr = std::stof(w[4]);
    const double p = std::stod(w[5]), diss = std::stod(w[6]);
    const breaking_rate b = wave_breaking_dissipation_erf(h, hm, hrms, fr);
    if (p <= 0.05) {
      EXPECT_EQ(b.flag, 0);
      EXPECT_EQ(b.diss, 0.0f);
      EXPECT_EQ(b.q, 0.0f);
    } else {
      // The series for erf is summed to 1e-4.
      EXPECT_NEAR(b.qbf, p, 2e-4);
      EXPECT_NEAR(b.diss, diss, 2e-4 * std::fabs(diss) / p);
      EXPECT_NEAR(b.q, -8.0 / 9.81 * b.diss / (hrms * hrms), 1e-6 * b.q);
      EXPECT_EQ(b.flag, 1);
    }
    ++n;
  }
  EXPECT_EQ(n, 5);
  EXPECT_EQ(wave_breaking_dissipation_erf(2.0f, 1.0f, 0.5e-4f, 0.1f).flag, 0);
  EXPECT_EQ(wave_breaking_dissipation_erf(2.0f, 1.0f, 1.0f, 0.1f).qbf, 1.0f);  // P would pass 1 at Hm / Hrms = 1
}

// A cell of the column: row 3 at position 2 of the run, in column 2.
struct breaking_cell : ::testing::Test {
  test::pass_fixture f{3, 4, 2.0f};
  static constexpr int i = 2, p = 2, j = 3;
  const real k = 0.143812f;  // hmax 1.00792 m in 2 m of water
  const real fr = 0.1f;

  void SetUp() override {
    array2<real>& work = f.col().wave_column_work;
    work(p, work_depth) = 2.0f;
    work(p, work_length) = static_cast<real>(2 * pi) / k;
    work(p, work_sigma) = static_cast<real>(2 * pi) * fr;
    f.run->wave.results.brk_flag(i, j) = 1;
    f.run->wave.results.brk_diss(i, j) = -5.0f;
  }
  void set_hrms(real hrms) { f.col().row_hgt(j) = hrms * std::sqrt(2.0f); }
  int flag() const { return f.run->wave.results.brk_flag(i, j); }
  real diss() const { return f.run->wave.results.brk_diss(i, j); }
};

TEST_F(breaking_cell, FractionFormulaWritesTheCell) {
  set_hrms(0.8f * 1.00792f);  // Hrms / Hm = 0.8 as in the bore case above
  const real qb = breaking_limited_frac(*f.run, cell_water, i, p, j);
  EXPECT_NEAR(qb, 0.119475, 2e-5);
  EXPECT_EQ(flag(), 1);
  EXPECT_NEAR(diss(), -0.093764 * 1.00792 * 1.00792, 2e-5);
  // Neither the cell type nor the backward march matter to it.
  f.col().reflection_pass_flag = true;
  EXPECT_EQ(breaking_limited_frac(*f.run, cell_lee_wall_above, i, p, j), qb);
}

TEST_F(breaking_cell, ErfFormulaWritesTheCell) {
  set_hrms(0.8f);
  const real qb = breaking_limited_erf(*f.run, cell_water, i, p, j);
  const breaking_rate b = wave_breaking_dissipation_erf(2.0f, wave_height_limit(2.0f, k), 0.8f, fr);
  EXPECT_GT(b.flag, 0);
  EXPECT_NEAR(qb, b.q, 1e-6);
  EXPECT_EQ(flag(), 1);
  EXPECT_NEAR(diss(), b.diss, 1e-6);
}

// Structures and the backward-reflection march do not break with the erf
// form; a row without waves breaks with neither, and the cell is cleared.
TEST_F(breaking_cell, CellsThatDoNotBreak) {
  set_hrms(0.8f);
  EXPECT_EQ(breaking_limited_erf(*f.run, cell_lee_wall_below, i, p, j), 0.0f);
  EXPECT_EQ(flag(), 0);
  EXPECT_EQ(diss(), 0.0f);
  f.col().reflection_pass_flag = true;
  EXPECT_EQ(breaking_limited_erf(*f.run, cell_water, i, p, j), 0.0f);
  f.col().reflection_pass_flag = false;

  f.col().row_hgt(j) = 0.0f;
  for (breaking_fn formula : {breaking_limited_frac, breaking_limited_erf}) {
    f.run->wave.results.brk_flag(i, j) = 1;
    EXPECT_EQ(formula(*f.run, 1, i, p, j), 0.0f);
    EXPECT_EQ(flag(), 0);
    EXPECT_EQ(diss(), 0.0f);
  }
}

// The erf form for option 4; every other option takes the fraction formula.
TEST(BreakingFormula, OptionSelectsTheFormula) {
  EXPECT_EQ(breaking_formula_for(4), &breaking_limited_erf);
  for (int iwvbk : {0, 1, 2, 3, 5, -1}) EXPECT_EQ(breaking_formula_for(iwvbk), &breaking_limited_frac) << iwvbk;
}

}  // namespace
}  // namespace xur
