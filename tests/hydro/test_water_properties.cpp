/*
 * Checks water density and viscosity at fixed temperatures and salinities, then runs the density
 * function backwards: a secant search varies salinity at 15 degrees until the density meets a
 * target. The search reports through its in-out arguments, so the tests set the tolerances and the
 * iteration limit again before each call.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "hydro/water_properties.h"
#include "numerics/secant_root.h"

using namespace xur;

TEST(WaterProperties, DensityAndViscosity) {
  // The published check values of the one-atmosphere equation of state.
  struct row {
    real t, s;
    double rho;
  };
  for (const row& r : {row{15, 35, 1025.973}, row{5, 35, 1027.675}, row{25, 35, 1023.343},
                       row{5, 0, 999.967}})
    EXPECT_NEAR(seawater_density_b(r.t, r.s), r.rho, 2e-3) << r.t << " " << r.s;
  EXPECT_NEAR(seawater_density_eckart(15, 35), 1025.949, 2e-3);
  // Option 3 differs from option 2 only by 5e-9 T^3.
  EXPECT_NEAR(seawater_density(15, 35), 1025.973 - 5e-9 * 3375, 2e-3);
  // At T = 0 the cubic term vanishes, so the two options must agree more closely than the checks
  // at 15 degrees ask.
  EXPECT_NEAR(seawater_density(0, 35), seawater_density_b(0, 35), 1e-4);
  EXPECT_NEAR(seawater_density_simple(15, 35), 1025.98, 0.01);
  EXPECT_TRUE(std::isnan(seawater_density_b(15, -1)));  // the caller guards salinity

  EXPECT_NEAR(water_kinematic_viscosity(20), 1.00429e-6, 1e-10);
  const real mu = seawater_dynamic_viscosity(15, 35);
  EXPECT_NEAR(mu, 1.21185e-3, 1e-7);
  // Dynamic viscosity over density gives the kinematic one: 1.21185e-3 / 1025.973 = 1.1812e-6.
  EXPECT_NEAR(mu / seawater_density_b(15, 35), 1.1812e-6, 1e-10);
}

TEST(WaterProperties, SalinityFromDensityBySecant) {
  struct row {
    real target, salinity;
    int iterations;
  };
  for (const row& r : {row{1025, 33.738f, 2}, row{1000, 1.161f, 2}}) {
    // The first two entries are the starting salinities; the root comes back in the third.
    std::array<real, 3> xs = {25, 35, 0};
    std::array<real, 2> res{};
    real xtol = 0.001f, ftol = 0.001f;
    int maxit = 100;
    secant_root(seawater_density_b, r.target, 15.0f, xs, res, xtol, ftol, maxit);
    EXPECT_NEAR(xs[2], r.salinity, 1e-3);
    // On return maxit holds the iterations used, not the limit of 100.
    EXPECT_EQ(maxit, r.iterations);
    EXPECT_TRUE(xtol < 0.001f || std::fabs(ftol) < 0.001f);
    EXPECT_NEAR(seawater_density_b(15, xs[2]), r.target, 0.01);
  }
  // No iteration allowed: only the residuals are formed.
  std::array<real, 3> xs = {25, 35, -7};
  std::array<real, 2> res{};
  real xtol = 0.001f, ftol = 0.001f;
  int maxit = 0;
  secant_root(seawater_density_b, 1025, 15, xs, res, xtol, ftol, maxit);
  EXPECT_EQ(xtol, 0.0f);
  EXPECT_NEAR(res[0], 1025 - seawater_density_b(15, 25), 1e-3);
  EXPECT_EQ(xs[2], -7.0f);
  // A flat function gives two equal residuals: no secant, no NaN.
  xs = {1, 2, 0};
  xtol = ftol = 0.001f;
  maxit = 10;
  // Both residuals are 5 - 3 = 2, so a secant step would divide by zero.
  secant_root([](real, real) { return 3.0f; }, 5.0f, 0.0f, xs, res, xtol, ftol, maxit);
  EXPECT_FALSE(std::isnan(xs[2]));
}
