// Transport rates, stresses, hiding, adaptation and size-class formulas
// against independent values: the published formulas (Soulsby 1997,
// van Rijn 2007, Egiazaroff 1965, Wu, Wang and Jia 2000, Armanini and
// Di Silvio 1988, Gallappatti 1983) evaluated in double precision with
// numpy, and hand values.

#include <gtest/gtest.h>

#include <cmath>

#include "sediment/transport/formula_check.h"
#include "sediment/transport/sed_formulas.h"

namespace {

using xur::array1;
using xur::load_rates;
using xur::real;
using xur::test::near_rel;
using namespace xur::test;

// h = 5 m, U = 1 m/s, d50 = d90 = 0.2 mm quartz in sea water, xi = 1.
struct case_5m {
  float g = subgrav_of(sea_density);
  float d = 2e-4f;
  float ds = d * dstar_factor_of(sea_density, sea_viscosity);
};

TEST(TransportRates, SoulsbyAndVanRijnFamilies) {
  const case_5m c;
  struct row {
    const char* name;
    load_rates got;
    double qb, qs;
  };
  const row rows[] = {
      {"SOULSBY, current", xur::soulsby_capacity_current(c.g, 5, 1, c.d, c.d, c.ds, 1), 3.8659e-5, 2.8642e-4},
      {"VAN_RIJN, current", xur::van_rijn_capacity_current(c.g, 5, 1, c.d, c.d, c.ds, 1), 1.3782e-5, 2.8642e-4},
      {"VAN_RIJN, Uw 0.5, T 8", xur::van_rijn_capacity_waves(c.g, 5, 1, 0.5f, 8, c.d, c.d, c.ds, 1), 2.4443e-5,
       7.1640e-4},
      // Cd of a log profile at h = 5 m, z0 = 6 mm (Soulsby 1997 eq. 37).
      {"SOULSBY, Cd 0.00488, Uw 0.5", xur::soulsby_capacity_waves(c.g, 5, 1, 0.00488f, 0.5f, c.d, c.d, c.ds, 1),
       1.2856e-4, 9.5245e-4},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_TRUE(near_rel(r.got.qb, r.qb, 1e-3));
    EXPECT_TRUE(near_rel(r.got.qs, r.qs, 1e-3));
  }
}

// At the threshold both loads are exactly 0; van Rijn's pair with waves
// also within 1e-6 m/s above it. Hiding raises the threshold by sqrt(xi).
TEST(TransportRates, ExactlyZeroAtTheThreshold) {
  const case_5m c;
  const float ucr = xur::critical_velocity_current(c.d, c.d, 5);
  for (const load_rates& r : {xur::soulsby_capacity_current(c.g, 5, ucr, c.d, c.d, c.ds, 1),
                              xur::soulsby_capacity_waves(c.g, 5, ucr, 0.005f, 0, c.d, c.d, c.ds, 1),
                              xur::van_rijn_capacity_current(c.g, 5, ucr, c.d, c.d, c.ds, 1),
                              xur::van_rijn_capacity_waves(c.g, 5, ucr + 5e-7f, 0, 8, c.d, c.d, c.ds, 1),
                              xur::soulsby_capacity_current(c.g, 5, 1.9f * ucr, c.d, c.d, c.ds, 4)}) {
    EXPECT_EQ(r.qb, 0.0f);
    EXPECT_EQ(r.qs, 0.0f);
  }
  const load_rates above = xur::van_rijn_capacity_waves(c.g, 5, ucr + 1e-4f, 0, 8, c.d, c.d, c.ds, 1);
  EXPECT_GT(above.qs, 0.0f);
}

TEST(WatanabeRates, CombinedStressAndExcessRate) {
  const float d = 2e-4f;
  const float pi = 3.14159265f;
  EXPECT_TRUE(near_rel(xur::combined_wave_current_stress(1025, d, 1.0f, 0.0f, 0.5f, 8), 1.8776, 1e-4));
  EXPECT_TRUE(near_rel(xur::combined_wave_current_stress(1025, d, 1.0f, pi / 2, 0.5f, 8), 1.3305, 1e-4));
  EXPECT_EQ(xur::combined_wave_current_stress(1025, d, 1.0f, 0.3f, 0.0f, 8), 1.0f);
  // A short excursion (A < 2.5 d) keeps the friction factor at exp(-0.8).
  const float Uw = 0.01f, T = 0.1f;
  EXPECT_TRUE(near_rel(xur::combined_wave_current_stress(1025, d, 0.0f, 0.0f, Uw, T),
                       0.5 * 1025 * std::exp(-0.8) * Uw * Uw, 1e-5));

  const float coef = 0.5f / 1025.0f * 0.101936795f;
  EXPECT_TRUE(near_rel(xur::erosion_rate(coef, 1, 1, 0.2f, 1), 3.9780e-5, 1e-4));
  EXPECT_EQ(xur::erosion_rate(coef, 1, 0.3f, 0.2f, 2), 0.0f);
}

// Below the threshold the bed load still moves, imperceptibly.
TEST(BedloadVelocity, NeverZero) {
  const float g = subgrav_of(sea_density);
  EXPECT_TRUE(near_rel(xur::bedload_velocity(g, 0.1f, 0.2f, 2e-4f), 1.64 * std::sqrt(15.5524 * 2e-4 * 1e-15), 1e-4));
  EXPECT_GT(xur::bedload_velocity(g, 0.2f, 0.2f, 2e-4f), 0.0f);
  EXPECT_TRUE(near_rel(xur::bedload_velocity(g, 0.8f, 0.2f, 2e-4f), 1.64 * std::sqrt(15.5524 * 2e-4 * 3), 1e-4));
}

TEST(BedslopeFactor, PowersAndTheReposeSlope) {
  const float t = std::tan(32.0f * 0.017453292f);
  EXPECT_TRUE(near_rel(xur::power_product_factor(t / 2, 0, t), 1.35540, 1e-5));
  EXPECT_TRUE(near_rel(xur::power_product_factor(0, -t / 2, t), 0.77378, 1e-5));
  // Beyond the repose slope: no NaN, no capacity.
  EXPECT_EQ(xur::power_product_factor(-1.5f * t, 0, t), 0.0f);
  EXPECT_EQ(xur::power_product_factor(0, 1.5f * t, t), 0.0f);
}

TEST(HidingFunctions, EgiazaroffAndTheModelsForms) {
  const double r[] = {0.5, 0.2, 2.0};
  const double egiazaroff[] = {1.7106, 4.8645, 0.65521};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(near_rel(xur::hiding_fn_egiazaroff(static_cast<float>(r[i]) * 3e-4f, 3e-4f), egiazaroff[i], 1e-4));
  }
  EXPECT_TRUE(near_rel(xur::hiding_fn_egiazaroff(1, 1), 1.0, 2e-6));
  // At 1/19 of the mean the logarithm is 0: a huge factor, which the
  // callers' clip holds at the maximum, and no fault.
  EXPECT_GT(xur::hiding_fn_egiazaroff(1.0f / 19.0f, 1.0f), 1e6f);

  EXPECT_TRUE(near_rel(xur::hiding_fn_ashida(1, 1), 0.49876, 1e-4));
  EXPECT_TRUE(near_rel(xur::hiding_fn_ashida(0.4f, 1), std::pow(0.90309 / std::log10(7.6), 2), 1e-5));
  EXPECT_EQ(xur::hiding_fn_ashida(0.3f, 1), 0.3f);
  EXPECT_EQ(xur::hiding_fn_hayashi(1, 1), 1.0f);
  EXPECT_TRUE(near_rel(xur::hiding_fn_hayashi(2, 1), std::pow(0.90309 / std::log10(16.0), 2), 1e-5));
  EXPECT_EQ(xur::hiding_fn_hayashi(0.5f, 1), 0.5f);
  EXPECT_TRUE(near_rel(xur::power_ratio(2e-4f, 5e-4f, 0.3f), std::pow(2.5, 0.3), 1e-6));
}

TEST(HidingFunctions, WuWangJia) {
  array1<real> diam(2), p(2, 0.5f);
  diam(1) = 0.2f;
  diam(2) = 0.8f;
  EXPECT_TRUE(near_rel(xur::hiding_fn_wu(2, diam, 1, p, 0.6f), 1.4498, 1e-4));
  EXPECT_TRUE(near_rel(xur::hiding_fn_wu(2, diam, 2, p, 0.6f), 0.68975, 1e-4));
  array1<real> one(1, 0.3f), all(1, 1.0f);
  EXPECT_EQ(xur::hiding_fn_wu(1, one, 1, all, 0.6f), 1.0f);
}

// h = 2 m, U = 1 m/s, ws = 0.0225196 m/s (0.2 mm), u* = 0.05 m/s.
TEST(AdaptationCoefficients, ValuesAndClips) {
  const float ws = 0.0225196f, us = 0.05f;
  EXPECT_TRUE(near_rel(xur::log_coefficient(ws, us), 3.3153, 1e-4));
  EXPECT_TRUE(near_rel(xur::polynomial_exp_coefficient(2, 1, ws, us), 18.896, 2e-4));
  // With the natural logarithm h / z0 is huge and alpha clips at 30.
  EXPECT_EQ(xur::adapt_coef_armanini(2, 5e-4f, ws, us), 30.0f);
  EXPECT_EQ(xur::log_coefficient(1e-12f, us), 0.1f);
  EXPECT_EQ(xur::log_coefficient(1e25f, us), 30.0f);
  for (float h : {0.01f, 0.1f, 1.0f, 10.0f}) {
    for (float w : {0.001f, 0.02f, 0.1f}) {
      const float a = xur::adapt_coef_armanini(h, 2e-4f, w, us);
      EXPECT_GE(a, 0.1f);
      EXPECT_LE(a, 30.0f);
      EXPECT_GE(xur::polynomial_exp_coefficient(h, 1, w, us), 0.2f);
    }
  }
  // The roughness-height entry, r = 33 z0 / h: r = 1 gives alpha = 1.
  EXPECT_TRUE(near_rel(xur::adapt_coef_armanini_z0(3.3f, 0.1f, ws, us), 1.0, 1e-5));
}

TEST(ClassBounds, LimitsDiametersAndPercentiles) {
  array1<real> d(3), b(4), back(3);
  d(1) = 0.1f;
  d(2) = 0.2f;
  d(3) = 0.5f;
  xur::class_bounds_from_diameters(3, d, b);
  const double want[] = {0.070711, 0.14142, 0.31623, 0.79057};
  for (int j = 1; j <= 4; ++j) EXPECT_TRUE(near_rel(b(j), want[j - 1], 1e-4));
  xur::adjacent_geometric_mean(3, b, back);
  EXPECT_TRUE(near_rel(back(1), 0.1, 1e-6));
  EXPECT_TRUE(near_rel(back(3), 0.5, 1e-6));
  EXPECT_FALSE(near_rel(back(2), 0.2, 1e-3));  // neighbours not evenly spaced in logarithm
  array1<real> one(1, 0.2f), ends(2);
  xur::class_bounds_from_diameters(1, one, ends);
  EXPECT_TRUE(near_rel(ends(1), 0.2 / std::sqrt(2.0), 1e-6));
  EXPECT_TRUE(near_rel(ends(2), 0.2 * std::sqrt(2.0), 1e-6));

  array1<real> f(3);
  f(1) = 0.25f;
  f(2) = 0.0f;
  f(3) = 0.75f;
  EXPECT_EQ(xur::percentile_diameter_cell(3, b, f, 0.0f), b(1));
  EXPECT_EQ(xur::percentile_diameter_cell(3, b, f, 1.0f), b(4));
  // At the cumulative 0.25 the diameter is the first class's upper limit;
  // the empty class is never chosen.
  EXPECT_TRUE(near_rel(xur::percentile_diameter_cell(3, b, f, 0.25f), b(2), 1e-6));
  EXPECT_TRUE(near_rel(xur::percentile_diameter_cell(3, b, f, 0.625f), std::sqrt(b(3) * b(4)), 1e-5));
  f(3) = 0.5f;  // fractions summing to less than p: the largest limit
  EXPECT_EQ(xur::percentile_diameter_cell(3, b, f, 0.9f), b(4));
}

TEST(FormulaFits, HandValues) {
  EXPECT_TRUE(near_rel(xur::shifted_power_fit(0.998f), 0.13 + 0.21, 1e-5));
  const float a = 0.5f, b = 1.0f;
  const double f = std::sin(0.5) / std::sin(1.0);
  EXPECT_TRUE(near_rel(xur::angle_ratio_correction(a, b, 2, 3), 2 + (1 + 0.22 * std::pow(2.0 / 3, 0.15) * std::exp(2 * f)) * 3 * f, 1e-5));
  EXPECT_TRUE(near_rel(xur::angle_ratio_correction(-a, b, 2, 3), 2 - f * 3, 1e-5));
  EXPECT_TRUE(near_rel(xur::root_ratio_fit(4, 1, 1, 4), 10 * 0.5 * (1 - 0.35), 1e-6));
  EXPECT_EQ(xur::root_ratio_fit(4, 1, 4, 4), 0.0f);
}

}  // namespace
