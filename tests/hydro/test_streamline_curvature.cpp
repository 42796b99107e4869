#include <gtest/gtest.h>

#include "hydro/streamline_curvature.h"

using namespace xur;

TEST(StreamlineCurvature, SolidBodyRotationAndStraightFlow) {
  // Solid-body rotation u = -W y, v = W x seen at (r, 0): curvature 1/r.
  const real w = 0.2f, r = 50.0f;
  const real u = 0.0f, v = w * r;
  EXPECT_NEAR(streamline_curvature(u, v, u * u + v * v, 0.0f, -w, w, 0.0f), 1.0f / r, 1e-6);
  // Straight uniform flow and still water: none.
  EXPECT_EQ(streamline_curvature(1.0f, 0.5f, 1.25f, 0, 0, 0, 0), 0.0f);
  EXPECT_EQ(streamline_curvature(0, 0, 0, 0.1f, 0.2f, 0.3f, 0.4f), 0.0f);
}
