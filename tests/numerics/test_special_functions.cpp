#include <gtest/gtest.h>

#include <cmath>

#include "numerics/special_functions.h"

using namespace xur;

TEST(SpecialFunctions, AgainstReferenceValues) {
  // Error function: values of Python's math.erf.
  const double erf_ref[][2] = {{-2.9, -0.9999589021}, {-1.0, -0.8427007929}, {-0.3, -0.3286267595},
                               {0.1, 0.1124629160},   {0.5, 0.5204998778},   {1.0, 0.8427007929},
                               {2.0, 0.9953222650},   {2.9, 0.9999589021}};
  for (const auto& r : erf_ref) EXPECT_NEAR(erf_series(static_cast<real>(r[0])), r[1], 1e-4) << r[0];
  // Inverse error function (the inverse of math.erf, by bisection).
  const double inv_ref[][2] = {{-0.9, -1.1630872}, {0.1, 0.0888560}, {0.5, 0.4769363},
                               {0.9, 1.1630872},   {0.99, 1.8213864}};
  for (const auto& r : inv_ref)
    EXPECT_NEAR(inv_erf(static_cast<real>(r[0])), r[1], 3e-3 * std::fabs(r[1])) << r[0];
  EXPECT_NEAR(inv_erf(0.5f), 0.47694, 1e-4);
  EXPECT_EQ(inv_erf(0.0f), 0.0f);
  // E1 and Ei: Abramowitz & Stegun, Table 5.1; the negative arguments of E1
  // through E1(-x) = -Ei(x) for the real part.
  const double e1_ref[][2] = {{0.5, 0.5597736},    {1.0, 0.2193839},    {2.0, 0.04890051},
                              {5.0, 1.148296e-3},  {10.0, 4.156969e-6}, {12.0, 4.751082e-7},
                              {25.0, 5.348900e-13}, {-1.0, -1.8951178}, {-25.0, -3.0059509e9}};
  for (const auto& r : e1_ref)
    EXPECT_NEAR(exp_integral_e1(static_cast<real>(r[0])), r[1], 2e-5 * std::fabs(r[1])) << r[0];
  const double ei_ref[][2] = {{0.5, 0.4542199}, {1.0, 1.8951178}, {2.0, 4.9542344},
                              {20.0, 2.5615653e7}, {45.0, 7.9439160e17}, {50.0, 1.0585637e20},
                              {-2.0, -0.04890051}};
  for (const auto& r : ei_ref)
    EXPECT_NEAR(exp_integral_ei(static_cast<real>(r[0])), r[1], 2e-5 * std::fabs(r[1])) << r[0];
  // E1 of a complex argument on the negative real axis carries -i pi.
  EXPECT_NEAR(exp_integral_e1_complex({-25.0f, 0.0f}).imag(), -3.1415927, 1e-5);
  // Log-gamma against math.lgamma, beta through it.
  const double lg_ref[][2] = {{0.5, 0.5723649}, {1.5, -0.1207822}, {2.5, 0.2846829}, {7.3, 7.1478925}};
  for (const auto& r : lg_ref) EXPECT_NEAR(log_gamma(static_cast<real>(r[0])), r[1], 2e-5) << r[0];
  EXPECT_NEAR(beta_fn(2.0f, 3.0f), 1.0 / 12.0, 1e-6);
  EXPECT_NEAR(beta_fn(0.5f, 0.5f), 3.1415927, 1e-4);
  EXPECT_NEAR(beta_fn(2.5f, 1.5f), 0.1963495, 1e-6);
}

TEST(SpecialFunctions, EndValues) {
  for (real x : {3.0001f, 4.0f, 100.0f}) EXPECT_EQ(erf_series(x), 1.0f);
  // Below -3 the series would diverge in rounding; the mirror of the above.
  for (real x : {-3.0001f, -5.0f, -100.0f}) EXPECT_EQ(erf_series(x), -1.0f);
  for (real x = 0.0f; x <= 3.0f; x += 0.05f) EXPECT_LE(erf_series(x), 1.0f);
  EXPECT_EQ(erf_series(0.0f), 0.0f);
  EXPECT_EQ(exp_integral_ei(0.0f), -1.0e25f);
  EXPECT_EQ(exp_integral_e1(0.0f), 1.0e30f);
}

TEST(SpecialFunctions, Lognormal) {
  const real mu = 0.3f, sigma = 0.5f;
  EXPECT_NEAR(lognormal_quantile(0.5f, mu, sigma), std::exp(mu), 1e-6);
  // exp(mu + sqrt(2) sigma erfinv(2p - 1)) from the exact inverse.
  EXPECT_NEAR(lognormal_quantile(0.001f, mu, sigma), 0.2879075, 2e-3);
  EXPECT_NEAR(lognormal_quantile(0.98f, mu, sigma), 3.7692440, 1e-2);
  // The density peaks at exp(mu - sigma^2) and equals 1/(x sigma sqrt(2 pi))
  // at the median.
  const real med = std::exp(mu);
  EXPECT_NEAR(lognormal_pdf(med, mu, sigma), 1.0 / (med * sigma * std::sqrt(2 * M_PI)), 1e-6);
  const real mode = std::exp(mu - sigma * sigma);
  EXPECT_GT(lognormal_pdf(mode, mu, sigma), lognormal_pdf(mode * 1.01f, mu, sigma));
  EXPECT_GT(lognormal_pdf(mode, mu, sigma), lognormal_pdf(mode * 0.99f, mu, sigma));
}
