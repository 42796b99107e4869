// Bed composition from percentile diameters and percentiles of a
// composition, against values worked by hand with Python's math module.

#include <gtest/gtest.h>

#include <cmath>

#include "sediment/transport/bed_composition.h"

using namespace xur;

namespace {

array1<real> values(std::initializer_list<real> v) {
  array1<real> a(static_cast<int>(v.size()));
  int i = 1;
  for (real x : v) a(i++) = x;
  return a;
}

}  // namespace

TEST(BedComposition, PercentilesByLogLinearInterpolation) {
  const array1<real> dlim = values({0.1f, 0.2f, 0.4f});
  array3<real> pbk(2, 2, 1, 0.0f);
  pbk(1, 1, 1) = 0.25f;
  pbk(1, 2, 1) = 0.75f;
  pbk(2, 1, 1) = 1.0f;  // everything in class 1
  array1<real> d50(2), d90(2), d0(2), d100(2);
  bed_percentile_diam(2, 2, dlim, pbk, 50, d50);
  bed_percentile_diam(2, 2, dlim, pbk, 90, d90);
  bed_percentile_diam(2, 2, dlim, pbk, 0, d0);
  bed_percentile_diam(2, 2, dlim, pbk, 100, d100);
  EXPECT_NEAR(d50(1), 0.2 * std::cbrt(2.0), 1e-6);             // 0.251984
  EXPECT_NEAR(d90(1), 0.2 * std::pow(2.0, 13.0 / 15.0), 1e-6);  // 0.364689
  EXPECT_NEAR(d50(2), std::sqrt(0.1 * 0.2), 1e-6);
  EXPECT_FLOAT_EQ(d0(1), 0.1f);
  EXPECT_FLOAT_EQ(d100(1), 0.4f);
}

// Python: f_k = exp(-(ln(d_k / d50))^2 / (2 ln(sg)^2)) / (d_k ln(sg) sqrt(2 pi)) (b_k+1 - b_k),
// normalised; d = 0.1, 0.2, 0.4 mm, bounds 0.0707, 0.1414, 0.2828, 0.5657,
// d50 0.2 mm, sg 2: 0.24684, 0.40698, 0.24684, normalised 0.27407, 0.45186, 0.27407.
TEST(BedComposition, LogNormalFromMedian) {
  const real r2 = std::sqrt(2.0f);
  const array1<real> diam = values({0.1f, 0.2f, 0.4f});
  const array1<real> dlim = values({0.1f / r2, 0.2f / r2, 0.4f / r2, 0.8f / r2});
  const array1<real> d50 = values({0.2f});
  array3<real> pbk(1, 3, 2, 0.0f);
  gsd_lognormal_d50(1, 3, diam, dlim, d50, 2.0f, pbk);
  const double s = std::log(2.0);
  double f[3], sum = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double d = diam(k + 1);
    const double z = std::log(d / 0.2) / s;
    f[k] = std::exp(-0.5 * z * z) / (d * s * std::sqrt(2.0 * M_PI)) * (dlim(k + 2) - dlim(k + 1));
    sum += f[k];
  }
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(pbk(1, k + 1, 1), f[k] / sum, 1e-6);
  EXPECT_NEAR(pbk(1, 1, 1), 0.274069, 1e-6);
  EXPECT_NEAR(pbk(1, 2, 1), 0.451863, 1e-6);
  EXPECT_NEAR(pbk(1, 3, 1), 0.274069, 1e-6);
  EXPECT_EQ(pbk(1, 1, 2), 0.0f);  // other layers are the caller's

  // Percentiles of an exact log-normal (median 0.2, sg 2) give back that
  // log-normal.
  const real z35 = -0.38532047f, z90 = 1.28155157f;
  const array1<real> d35 = values({0.2f * std::pow(2.0f, z35)}), d90 = values({0.2f * std::pow(2.0f, z90)});
  array3<real> fit(1, 3, 1, 0.0f);
  gsd_lognormal_d35_d90(1, 3, diam, dlim, d35, d50, d90, fit);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(fit(1, k, 1), pbk(1, k, 1), 1e-5);
}
