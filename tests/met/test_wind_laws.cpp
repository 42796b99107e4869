// The drag and height laws against Hsu's logarithmic law evaluated
// independently, Wu's linear law as a plausibility band, and the 1/7 power
// law by hand.

#include <gtest/gtest.h>

#include <cmath>

#include "met/wind_laws.h"

using namespace xur;

namespace {

// Hsu (1988): Cd = (0.4 / (14.56 - 2 ln W))^2, in double.
double hsu(double w) { return std::pow(0.4 / (14.56 - 2.0 * std::log(w)), 2.0); }

}  // namespace

TEST(WindLaws, DragCoefficientFollowsHsuThenTheLinearBranch) {
  struct row {
    real w, cd;
  };
  // Values of Hsu's law (numpy) and of the linear branch.
  const row hsu_rows[] = {{0.0f, 2.831713e-4f},  {1.0f, 7.54740e-4f},   {5.0f, 1.243964e-3f},
                          {10.0f, 1.614553e-3f}, {20.0f, 2.179248e-3f}, {30.0f, 2.658671e-3f}};
  for (const row& r : hsu_rows) EXPECT_NEAR(wind_drag_coef(r.w), r.cd, 1e-6 * r.cd) << r.w;
  // The linear branch, in single precision (0.00386 - 0.00004 x 30.0001).
  const row linear_rows[] = {{30.0001f, 2.66000e-3f}, {31.0f, 2.62e-3f}, {50.0f, 1.86e-3f},
                             {59.0f, 1.5e-3f},        {70.0f, 1.5e-3f},  {500.0f, 1.5e-3f}};
  for (const row& r : linear_rows) EXPECT_NEAR(wind_drag_coef(r.w), r.cd, 1e-5 * r.cd) << r.w;
  for (real w : {1.0f, 5.0f, 10.0f, 20.0f, 30.0f}) EXPECT_NEAR(wind_drag_coef(w), hsu(w), 1e-6 * hsu(w)) << w;
  // Below 0.01 m/s the law is held at 0.01 m/s: finite, never a log of 0.
  EXPECT_EQ(wind_drag_coef(0.0f), wind_drag_coef(0.005f));
  EXPECT_EQ(wind_drag_coef(-3.0f), wind_drag_coef(0.01f));
}

TEST(WindLaws, DoublingTheFactorQuadruplesOnlyTheLogarithmicBranch) {
  for (real w : {0.0f, 5.0f, 30.0f}) EXPECT_NEAR(wind_drag_coef(w, 0.8f), 4.0f * wind_drag_coef(w), 1e-9f) << w;
  for (real w : {31.0f, 45.0f, 80.0f}) EXPECT_EQ(wind_drag_coef(w, 0.8f), wind_drag_coef(w)) << w;
}

// Wu (1982): Cd = (0.8 + 0.065 W) 1e-3. At 5, 10, 15, 20, 25 and 30 m/s the
// law lies within 12 %; the largest departure, 12.1 %, is near 7.5 m/s.
TEST(WindLaws, DragCoefficientLiesNearWusLaw) {
  auto departure = [](real w) {
    const double wu = (0.8 + 0.065 * w) * 1e-3;
    return std::fabs(wind_drag_coef(w) - wu) / wu;
  };
  for (real w : {5.0f, 10.0f, 15.0f, 20.0f, 25.0f, 30.0f}) EXPECT_LT(departure(w), 0.12) << w;
  for (real w = 5.0f; w <= 30.0f; w += 0.25f) EXPECT_LT(departure(w), 0.125) << w;
}

TEST(WindLaws, RoughnessRatioAndHeightCorrection) {
  EXPECT_NEAR(wind_roughness_ratio(6.0f, 8.0f), 1.29112e-4f, 1e-5f * 1.29112e-4f * 10);
  EXPECT_NEAR(wind_roughness_ratio(30.0f, 0.0f), 1.16201e-3f, 1e-4f * 1.16201e-3f);
  // The 1/7 power law: (10 / z)^(1/7); heights of 0 or below count as 0.01 m.
  struct row {
    real z, factor;
  };
  for (const row& r : {row{2.0f, 1.2585f}, row{20.0f, 0.905724f}, row{0.0f, 2.6827f}, row{-1.0f, 2.6827f}}) {
    EXPECT_NEAR(wind_height_correction(r.z), r.factor, 1e-4f) << r.z;
    EXPECT_NEAR(wind_height_correction(r.z), std::pow(10.0 / std::max(r.z, 0.01f), 1.0 / 7.0), 1e-6) << r.z;
  }
  EXPECT_EQ(wind_height_correction(10.0f), 1.0f);
}
