/*
 * Pins five two-slope limiters to hand-worked values, compared exactly except for van Albada,
 * which gets a tolerance.
 */
#include <gtest/gtest.h>

#include "numerics/slope_limiters.h"

using namespace xur;

TEST(SlopeLimiters, TwoSlopeCases) {
  EXPECT_EQ(slope_limiter_minmod(1.0f, 2.0f), 1.0f);
  EXPECT_EQ(slope_limiter_minmod(-3.0f, -2.0f), -2.0f);
  EXPECT_EQ(slope_limiter_minmod(-1.0f, 2.0f), 0.0f);
  EXPECT_EQ(slope_limiter_mean(1.0f, 2.0f), 1.5f);
  EXPECT_EQ(slope_limiter_harmonic(1.0f, 3.0f), 1.5f);
  EXPECT_EQ(slope_limiter_harmonic(0.0f, 3.0f), 0.0f);
  EXPECT_EQ(slope_limiter_mc(1.0f, 3.0f), 2.0f);
  // The mean, -5.5, is limited to twice the smaller slope, 2 * -1 = -2.
  EXPECT_EQ(slope_limiter_mc(-1.0f, -10.0f), -2.0f);
  EXPECT_NEAR(slope_limiter_van_albada(2.0f, 2.0f), 2.0f, 1e-6);
  EXPECT_NEAR(slope_limiter_van_albada(1.0f, -1.0f), 0.0f, 1e-6);
}
