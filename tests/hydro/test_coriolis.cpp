#include <gtest/gtest.h>

#include "hydro/coriolis.h"

using namespace xur;

TEST(Coriolis, ParameterAndBetaPlane) {
  // f = 2 Omega sin(45 deg), beta = 2 Omega cos(45 deg) / R.
  EXPECT_NEAR(coriolis_param(45.0f), 1.02845e-4, 1e-8);
  array1<real> y(2), f(2);
  y(1) = 1000.0f;
  y(2) = 101000.0f;
  coriolis_beta_plane(45.0f, 1000.0f, y, f);
  EXPECT_NEAR(f(1), 1.02845e-4, 1e-8);
  EXPECT_NEAR((f(2) - f(1)) / 1.0e5, 1.61426e-11, 1e-14);
}
