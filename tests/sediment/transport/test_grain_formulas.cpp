// Fall velocity and threshold of motion of single grains against
// independent values: Soulsby (1997) eq. 102 and eq. 77, Wu and Wang
// (2006) and Stokes' law, each evaluated in double precision with numpy
// from the published formula.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sediment/transport/critical_shields.h"
#include "sediment/transport/critical_velocity.h"
#include "sediment/transport/settling_velocity.h"
#include "sediment/transport/formula_check.h"

namespace {

using xur::test::dstar_factor_of;
using xur::test::near_rel;
using xur::test::subgrav_of;
using namespace xur::test;

TEST(SettlingVelocity, SoulsbyInSeaAndFreshWater) {
  struct row {
    double d_mm, dstar, sea, fresh;
  };
  // D* in sea water, then ws in sea water and in fresh water (m/s).
  const row rows[] = {
      {0.1, 2.2338, 0.0064937, 0.0078941},
      {0.2, 4.4677, 0.0225196, 0.026169},
      {0.5, 11.169, 0.069100, 0.073721},
      {1.0, 22.338, 0.116076, 0.120357},
  };
  const float sea_factor = dstar_factor_of(sea_density, sea_viscosity);
  const float fresh_factor = dstar_factor_of(fresh_density, fresh_viscosity);
  EXPECT_TRUE(near_rel(subgrav_of(sea_density), 15.5524, 2e-4));
  EXPECT_TRUE(near_rel(sea_factor, 22338.3, 2e-4));
  for (const row& r : rows) {
    SCOPED_TRACE(r.d_mm);
    const float d = static_cast<float>(r.d_mm / 1000.0);
    EXPECT_TRUE(near_rel(d * sea_factor, r.dstar, 2e-4));
    EXPECT_TRUE(near_rel(xur::settling_velocity_hindered(sea_viscosity, d, d * sea_factor, 0.0f), r.sea, 2e-4));
    EXPECT_TRUE(near_rel(xur::settling_velocity_hindered(fresh_viscosity, d, d * fresh_factor, 0.0f), r.fresh, 2e-4));
  }
}

// Fine silt settles a little slower than Stokes' law says (Soulsby 1997:
// 0.00204 against 0.00225 m/s at 0.05 mm in fresh water); a suspension
// hinders settling.
TEST(SettlingVelocity, StokesLimitAndHindering) {
  const float d = 5e-5f;
  const float ws = xur::settling_velocity_hindered(fresh_viscosity, d, d * dstar_factor_of(fresh_density, fresh_viscosity), 0.0f);
  const double stokes = subgrav_of(fresh_density) * 5e-5 * 5e-5 / (18.0 * fresh_viscosity);
  EXPECT_TRUE(near_rel(stokes, 0.00225, 2e-3));
  EXPECT_TRUE(near_rel(ws, 0.00204, 5e-3));
  EXPECT_LT(ws, stokes);

  const float d2 = 2e-4f, ds = d2 * dstar_factor_of(sea_density, sea_viscosity);
  const float clear = xur::settling_velocity_hindered(sea_viscosity, d2, ds, 0.0f);
  const float hindered = xur::settling_velocity_hindered(sea_viscosity, d2, ds, 0.1f);
  EXPECT_LT(hindered, clear);
  EXPECT_GT(hindered, 0.5f * clear);
}

// Corey shape factor 0.7 (natural sand): slower than the Soulsby sphere
// equivalent.
TEST(SettlingVelocity, WuWangShapeFactor) {
  const float d = 2e-4f;
  EXPECT_TRUE(near_rel(xur::settling_velocity_shape(sea_viscosity, 0.7f, d, d * dstar_factor_of(sea_density, sea_viscosity)),
                       0.017083, 2e-4));
  EXPECT_TRUE(near_rel(xur::settling_velocity_shape(fresh_viscosity, 0.7f, d, d * dstar_factor_of(fresh_density, fresh_viscosity)),
                       0.020009, 2e-4));
}

// Stokes' law up to 0.1 mm, Zanke to 1 mm, the square-root law beyond.
TEST(SettlingVelocity, ThreeRanges) {
  const float g = subgrav_of(fresh_density);
  const double nu = fresh_viscosity;
  EXPECT_TRUE(near_rel(xur::settling_velocity_ranges(g, nu, 8e-5f), g * 8e-5 * 8e-5 / (18 * nu), 1e-5));
  EXPECT_TRUE(near_rel(xur::settling_velocity_ranges(g, nu, 5e-4f),
                       10 * nu / 5e-4 * (std::sqrt(1 + 0.01 * g * 1.25e-10 / (nu * nu)) - 1), 1e-5));
  EXPECT_TRUE(near_rel(xur::settling_velocity_ranges(g, nu, 2e-3f), 1.1 * std::sqrt(g * 2e-3), 1e-5));
}

TEST(CriticalShields, SoulsbyWhitehouse) {
  const double dstar[] = {1, 2, 5, 10, 20, 50, 100, 1000};
  const double want[] = {0.13745, 0.090392, 0.048091, 0.033047, 0.030132, 0.039685, 0.050036, 0.055250};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(dstar[i]);
    EXPECT_TRUE(near_rel(xur::critical_shields_number(static_cast<float>(dstar[i])), want[i], 5e-5));
  }
}

// Each range begins at its lower bound; neighbouring ranges meet within 1 %.
TEST(CriticalShields, PiecewiseFitRanges) {
  const double bound[] = {1.5, 10, 20, 40, 150};
  const double at_bound[] = {0.10481, 0.036787, 0.030566, 0.034779, 0.052};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(bound[i]);
    const float b = static_cast<float>(bound[i]);
    const float here = xur::dstar_coefficients(b);
    EXPECT_TRUE(near_rel(here, at_bound[i], 5e-5));
    EXPECT_TRUE(near_rel(xur::dstar_coefficients(std::nextafter(b, 0.0f)), here, 0.01));
  }
  EXPECT_TRUE(near_rel(xur::dstar_coefficients(4.4677f), 0.057508, 1e-4));
  EXPECT_EQ(xur::dstar_coefficients(1e4f), 0.052f);
  EXPECT_EQ(xur::dstar_coefficients(std::numeric_limits<float>::quiet_NaN()), 0.052f);
}

// van Rijn (2007): h = 5 m, d50 = d90.
TEST(CriticalVelocity, CurrentAndWaves) {
  const float g = subgrav_of(sea_density);
  EXPECT_TRUE(near_rel(xur::critical_velocity_current(2e-4f, 2e-4f, 5.0f), 0.40535, 1e-4));
  EXPECT_TRUE(near_rel(xur::critical_velocity_current(1e-3f, 1e-3f, 5.0f), 0.57942, 1e-4));
  // 0.5 mm already takes the coarse form.
  EXPECT_TRUE(near_rel(xur::critical_velocity_current(5e-4f, 5e-4f, 5.0f), 0.40903, 1e-4));
  EXPECT_TRUE(near_rel(xur::critical_velocity_waves(g, 2e-4f, 8.0f), 0.17545, 1e-4));
  EXPECT_TRUE(near_rel(xur::critical_velocity_waves(g, 5e-4f, 8.0f), 0.23123, 1e-4));
  // Seventh-power profile: 7 (h/d)^(1/7) sqrt(subgrav d theta_cr).
  const float ds = 2e-4f * dstar_factor_of(sea_density, sea_viscosity);
  EXPECT_TRUE(near_rel(xur::critical_velocity_shields(g, 2e-4f, ds, 5.0f),
                       7 * std::pow(25000.0, 1.0 / 7) * std::sqrt(15.5524 * 2e-4 * 0.0518622), 2e-4));
}

}  // namespace
