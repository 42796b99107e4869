#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numerics/convection_choice.h"
#include "numerics/convection_schemes.h"

using namespace xur;

TEST(ConvectionSchemes, CoefficientFunctionsOverTable) {
  // Hybrid as the classical table; power law and exponential with the flow
  // ratio capped at 1.
  struct row {
    real d, f, upwind, hybrid, power, expo;
  };
  const row rows[] = {
      {1, 0, 1, 1, 1, 1},
      {1, -3, 4, 3, 3, 3.58198f},
      {1, 0.5f, 1, 0.75f, 0.96875f, 0.770747f},
      {1, 3, 1, 0, 0, 0.581977f},
      {0, 0, 0, 0, 0, 0},
      {0, -2, 2, 2, 2, 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("D=" + std::to_string(r.d) + " F=" + std::to_string(r.f));
    EXPECT_FLOAT_EQ(scheme_none(r.d, r.f), 0.0f);
    EXPECT_NEAR(scheme_upwind(r.d, r.f), r.upwind, 1e-6);
    EXPECT_NEAR(scheme_hybrid(r.d, r.f), r.hybrid, 1e-6);
    EXPECT_NEAR(scheme_power_law(r.d, r.f), r.power, 1e-6);
    EXPECT_NEAR(scheme_exponential(r.d, r.f), r.expo, 1e-5);
  }
}

TEST(ConvectionSchemes, ExponentialKeepsDiffusionForSmallFlows) {
  // D c/(e^c - 1) tends to D as the flow vanishes; it must follow the exact
  // ratio, evaluated in double, without a jump anywhere in c.
  EXPECT_NEAR(scheme_exponential(1.0f, 1e-7f), 1.0f, 1e-6);
  EXPECT_NEAR(scheme_exponential(2.5f, 0.0f), 2.5f, 1e-6);
  for (double c = 1e-8; c <= 1.0; c *= 1.7) {
    const double exact = c / std::expm1(c);
    const real f = static_cast<real>(c);
    EXPECT_NEAR(scheme_exponential(1.0f, f), exact, 2e-6) << "c=" << c;
    EXPECT_NEAR(scheme_exponential(1.0f, -f), exact + c, 2e-6) << "c=" << c;
  }
}

namespace {

// A scheme the batch forms do not know: it must still be worked out.
real doubled_upwind(real d, real f) { return 2.0f * scheme_upwind(d, f); }

}  // namespace

TEST(ConvectionSchemes, BatchedCoefficientsAreTheSchemesOwn) {
  // Cells with face counts that fill batches unevenly: none, a cell with
  // more faces than a batch holds, and enough faces to need several
  // batches. Every coefficient must be the very float the scheme's own
  // function gives for its face, stored at its own face.
  const int big = convection_batch::size;
  std::vector<int> counts;
  for (int r = 0; r < 60; ++r) {
    for (int n : {3, 0, 4, 5, 3, 6, 4, 1}) counts.push_back(n);
    if (r == 20) counts.push_back(big + 6);
    if (r == 40) counts.push_back(big);
  }
  const int ncells = static_cast<int>(counts.size());
  const int width = big + 6;
  std::vector<real> d(static_cast<std::size_t>(ncells * width)), f(d.size());
  for (std::size_t m = 0; m < d.size(); ++m) {
    // Flows either way, past D and below it, and faces without flow or
    // without diffusion.
    d[m] = m % 11 == 0 ? 0.0f : 0.37f * static_cast<real>(m % 13);
    f[m] = m % 7 == 0 ? 0.0f : 1.9f * std::sin(0.7f * static_cast<real>(m));
  }
  const auto at = [&](int k, int i) { return static_cast<std::size_t>((i - 1) * width + (k - 1)); };
  for (convection_fn fn : {scheme_none, scheme_upwind, scheme_hybrid, scheme_power_law, scheme_exponential,
                           static_cast<convection_fn>(doubled_upwind)}) {
    std::vector<real> a(d.size(), -1.0f);
    std::vector<int> visits(d.size(), 0);
    convection_coefficients(
        ncells, fn, [&](int i) { return counts[static_cast<std::size_t>(i - 1)]; },
        [&](int k, int i, real& dk, real& fk) {
          dk = d[at(k, i)];
          fk = f[at(k, i)];
        },
        [&](int k, int i, real value) {
          a[at(k, i)] = value;
          ++visits[at(k, i)];
        });
    for (int i = 1; i <= ncells; ++i) {
      for (int k = 1; k <= width; ++k) {
        const bool face = k <= counts[static_cast<std::size_t>(i - 1)];
        ASSERT_EQ(visits[at(k, i)], face ? 1 : 0) << "cell " << i << " face " << k;
        if (face) {
          ASSERT_EQ(a[at(k, i)], fn(d[at(k, i)], f[at(k, i)])) << "cell " << i << " face " << k;
        }
      }
    }
  }
}

TEST(ConvectionChoice, SelectionByScheme) {
  struct row {
    int code;
    convection_fn momentum, scalar;
    advection_correction mom_regular, mom_irregular, sc_regular, sc_irregular_skew;
    nvd_fn nvd;
  };
  using c = advection_correction;
  const row rows[] = {
      {0, scheme_none, scheme_upwind, c::none, c::none, c::none, c::adv_corr_scalar, nullptr},
      {1, scheme_upwind, scheme_upwind, c::none, c::adv_corr_mom, c::none, c::adv_corr_scalar, nullptr},
      {2, scheme_hybrid, scheme_hybrid, c::none, c::adv_corr_mom, c::none, c::adv_corr_scalar, nullptr},
      {3, scheme_power_law, scheme_power_law, c::none, c::adv_corr_mom, c::none, c::adv_corr_scalar, nullptr},
      {4, scheme_exponential, scheme_exponential, c::none, c::adv_corr_mom, c::none, c::adv_corr_scalar, nullptr},
      {5, scheme_upwind, scheme_upwind, c::hlpa_corr_mom, c::hlpa_corr_mom2, c::hlpa_corr_scalar, c::hlpa_corr_scalar2, nullptr},
      {6, scheme_upwind, scheme_upwind, c::nvd_corr_mom, c::nvd_corr_mom2, c::nvd_corr_scalar, c::nvd_corr_scalar2, nvd_gamma},
      {7, scheme_upwind, scheme_upwind, c::nvd_corr_mom, c::nvd_corr_mom2, c::nvd_corr_scalar, c::nvd_corr_scalar2, nvd_cubista},
      {8, scheme_upwind, scheme_upwind, c::nvd_corr_mom, c::nvd_corr_mom2, c::nvd_corr_scalar, c::nvd_corr_scalar2, nvd_alvsmart},
      {9, scheme_upwind, scheme_upwind, c::nvd_corr_mom, c::nvd_corr_mom2, c::nvd_corr_scalar, c::nvd_corr_scalar2, nvd_hoab},
      {13, scheme_upwind, scheme_upwind, c::none, c::adv_corr_mom, c::none, c::adv_corr_scalar, nullptr},
      {18, scheme_upwind, scheme_upwind, c::none, c::adv_corr_mom, c::none, c::adv_corr_scalar, nullptr},
  };
  for (const row& r : rows) {
    SCOPED_TRACE("code " + std::to_string(r.code));
    const advection_settings s{r.code};
    EXPECT_EQ(momentum_convection_fn(s), r.momentum);
    EXPECT_EQ(scalar_convection_fn(s), r.scalar);
    EXPECT_EQ(momentum_correction(s, true).routine, r.mom_regular);
    EXPECT_EQ(momentum_correction(s, false).routine, r.mom_irregular);
    EXPECT_EQ(scalar_correction(s, true, true).routine, r.sc_regular);
    EXPECT_EQ(scalar_correction(s, false, true).routine, r.sc_irregular_skew);
    EXPECT_EQ(momentum_correction(s, false).nvd, r.nvd);
    EXPECT_EQ(scalar_correction(s, true, true).nvd, r.nvd);
    // Without the skewness switch only the HLPA and NVD schemes correct the
    // scalars of an irregular grid.
    const bool own = r.code >= 5 && r.code <= 9;
    EXPECT_EQ(scalar_correction(s, false, false).routine,
              own ? r.sc_irregular_skew : advection_correction::none);
  }
  EXPECT_EQ(advection_settings{}.advection_scheme, 4);
  EXPECT_STREQ(advection_scheme_names[4], "EXPONENTIAL");
  EXPECT_STREQ(advection_scheme_names[13], "HCUS");
  EXPECT_STREQ(advection_scheme_names[18], "SMART");
}
