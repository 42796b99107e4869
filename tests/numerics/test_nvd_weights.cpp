/*
 * Checks four weight functions of phi: the values they share, a table of points on their branches,
 * and single-precision rounding at one point and one branch bound.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/nvd_weights.h"

using namespace xur;

TEST(NvdWeights, BoundsAndBranches) {
  const nvd_fn all[] = {nvd_gamma, nvd_cubista, nvd_alvsmart, nvd_hoab};
  for (nvd_fn f : all) {
    EXPECT_EQ(f(0.5f), 1.0);
    // The upper end is inclusive: 1.0001 gives 0, while the table below expects nonzero weights at
    // 1.0.
    for (real phi : {0.0f, -0.2f, 1.0001f, 3.0f}) EXPECT_EQ(f(phi), 0.0) << phi;
  }
  struct row {
    nvd_fn f;
    real phi;
    double expect;
  };
  const row rows[] = {
      {nvd_gamma, 0.25f, 0.5},       {nvd_gamma, 1.0f, 1.0},
      {nvd_cubista, 0.25f, 0.5},     {nvd_cubista, 0.375f, 0.9},
      {nvd_cubista, 0.75f, 1.5},     {nvd_cubista, 0.9f, 1.5},
      {nvd_alvsmart, 0.25f, 0.8333333}, {nvd_alvsmart, 0.6f, 1.125},
      {nvd_alvsmart, 1.0f, 1.5},     {nvd_hoab, 0.1f, 0.5555556},
      {nvd_hoab, 0.3f, 1.0},         {nvd_hoab, 0.7f, 1.6666667},
      {nvd_hoab, 1.0f, 2.0},
  };
  for (const row& r : rows) EXPECT_NEAR(r.f(r.phi), r.expect, 1e-6) << r.phi;
  // Formula branches come back rounded to single precision.
  const double v = nvd_cubista(0.3f);
  EXPECT_EQ(v, static_cast<double>(static_cast<float>(v)));
  // The HOAB bound is the single 0.1667 widened, not 1/6.
  EXPECT_NEAR(nvd_hoab(0.1667f), 1.00024, 1e-5);
  // nextafter gives the very next float, so an exact 1.0 here pins the branch switch to directly
  // above 0.1667f.
  EXPECT_EQ(nvd_hoab(std::nextafter(0.1667f, 1.0f)), 1.0);
}
