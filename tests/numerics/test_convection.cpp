/*
 * Checks the building blocks of the convection terms one at a time: the coefficient functions of
 * diffusion and flow, the choice of functions and corrections by scheme code, the NVD weights, the
 * flux and slope limiters, and the Riemann fluxes. Expected values are literals or short formulas
 * worked out in the tests, so the functions are not compared with each other. The tests share no
 * state and can run in any order. Only the Riemann test builds a model run, which its HLL and HLLC
 * calls take as an argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numerics/convection.h"
#include "run/model_run.h"

using namespace xur;

TEST(Convection, CoefficientFunctionsOverTable) {
  // Hybrid as Patankar's Table 5.2; power law and exponential with the
  // flow ratio capped at 1.
  struct row {
    // The flow f is signed: a negative one adds -f to the coefficient, a positive one adds
    // nothing. Upwind thus gives 1 + 3 = 4 for (1, -3) but stays 1 for (1, 3).
    real d, f, upwind, hybrid, power, expo;
  };
  // Worked for the exponential column: (1, 0.5) gives 0.5 / (e^0.5 - 1) = 0.770747. At (1, 3) the
  // ratio is capped at 1, giving 1 / (e - 1) = 0.581977, and (1, -3) adds the inflow 3 to that.
  // The hybrid value at (1, 0.5) is 1 - 0.5 / 2 = 0.75. The rows with d = 0 have no finite flow
  // ratio, so only the inflow part may remain.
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

TEST(Convection, ExponentialKeepsDiffusionForSmallFlows) {
  // D c/(e^c - 1) tends to D as the flow vanishes; it must follow the exact
  // ratio, evaluated in double, without a jump anywhere in c.
  EXPECT_NEAR(scheme_exponential(1.0f, 1e-7f), 1.0f, 1e-6);
  EXPECT_NEAR(scheme_exponential(2.5f, 0.0f), 2.5f, 1e-6);
  // The factor 1.7 gives 35 values, the last about 0.68, so the ratio stays below the cap of 1 and
  // the uncapped formula holds throughout.
  for (double c = 1e-8; c <= 1.0; c *= 1.7) {
    // expm1 keeps the digits that e^c - 1 would lose to cancellation at small c, so the reference
    // is itself reliable near 1e-8.
    const double exact = c / std::expm1(c);
    const real f = static_cast<real>(c);
    EXPECT_NEAR(scheme_exponential(1.0f, f), exact, 2e-6) << "c=" << c;
    // Reversing the flow adds exactly c, because c / (1 - e^-c) = c / (e^c - 1) + c.
    EXPECT_NEAR(scheme_exponential(1.0f, -f), exact + c, 2e-6) << "c=" << c;
  }
}

TEST(Convection, SelectionByScheme) {
  struct row {
    int code;
    convection_fn momentum, scalar;
    // Regular and irregular refer to the grid flag passed to the selectors; the skew column is the
    // scalar choice with the skewness switch on.
    advection_correction mom_regular, mom_irregular, sc_regular, sc_irregular_skew;
    nvd_fn nvd;
  };
  using c = advection_correction;
  // Codes 6 to 9 share their routines and differ only in the weight function, so the nvd column is
  // what tells them apart. Code 0 drops convection from momentum alone: scalars still get upwind.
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
  // The default must stay the exponential scheme, and the name table is indexed by the scheme code
  // itself.
  EXPECT_EQ(advection_settings{}.advection_scheme, 4);
  EXPECT_STREQ(advection_scheme_names[4], "EXPONENTIAL");
  EXPECT_STREQ(advection_scheme_names[13], "HCUS");
  EXPECT_STREQ(advection_scheme_names[18], "SMART");
}

TEST(Convection, NvdWeights) {
  const nvd_fn all[] = {nvd_gamma, nvd_cubista, nvd_alvsmart, nvd_hoab};
  for (nvd_fn f : all) {
    EXPECT_EQ(f(0.5f), 1.0);
    // The weight vanishes outside the range 0 < phi <= 1. Zero itself is outside, while 1 is
    // inside, as the rows for 1.0 below show.
    for (real phi : {0.0f, -0.2f, 1.0001f, 3.0f}) EXPECT_EQ(f(phi), 0.0) << phi;
  }
  // The weight scales the central step (1 - phi) / 2. For CUBISTA at 0.375 the face value is 7/4 *
  // 0.375 = 0.65625, a step of 0.28125 against a central step of 0.3125, hence 0.9. The points
  // 0.375 and 0.75 are where its branches meet.
  struct row {
    nvd_fn f;
    real phi;
    double expect;
  };
  // GAMMA with beta_m = 1/2 (Jasak et al. 1999); CUBISTA (Alves et al. 2003).
  const row rows[] = {
      {nvd_gamma, 0.25f, 0.5},       {nvd_gamma, 1.0f, 1.0},
      {nvd_cubista, 0.25f, 0.5},     {nvd_cubista, 0.375f, 0.9},
      {nvd_cubista, 0.75f, 1.5},     {nvd_cubista, 0.9f, 1.5},
      {nvd_alvsmart, 0.25f, 0.8333333}, {nvd_alvsmart, 0.6f, 1.125},
      {nvd_alvsmart, 1.0f, 1.5},     {nvd_hoab, 0.1f, 0.5555556},
      {nvd_hoab, 0.3f, 1.0},         {nvd_hoab, 0.7f, 1.6666667},
      {nvd_hoab, 1.0f, 2.0},
  };
  for (const row& r : rows) EXPECT_NEAR(r.f(r.phi), r.expect, 1e-6) << r.phi;
  // Formula branches come back rounded to single precision.
  const double v = nvd_cubista(0.3f);
  // The weight here is 0.45 / 0.7, which has no finite binary form, so a result left in double
  // precision would fail the round trip through float.
  EXPECT_EQ(v, static_cast<double>(static_cast<float>(v)));
  // The HOAB bound is the single 0.1667 widened, not 1/6.
  EXPECT_NEAR(nvd_hoab(0.1667f), 1.00024, 1e-5);
  // The next float above the bound already takes the central branch, exactly 1, so the bound
  // belongs to the lower branch.
  EXPECT_EQ(nvd_hoab(std::nextafter(0.1667f, 1.0f)), 1.0);
}

TEST(Convection, FluxAndSlopeLimiters) {
  // Every flux limiter passes through (1, 1), the second-order point, and
  // vanishes at r = 0.
  using lim = real (*)(real);
  const lim second_order[] = {limiter_superbee, limiter_minmod, limiter_clip2,
                              limiter_van_leer, limiter_charm,  limiter_hcus,
                              limiter_hquick,   limiter_ospre,  limiter_koren,
                              limiter_van_albada, limiter_smart};
  for (lim f : second_order) {
    EXPECT_NEAR(f(1.0f), 1.0f, 1e-6);
    EXPECT_NEAR(f(0.0f), 0.0f, 1e-7);
  }
  struct row {
    lim f;
    real r, expect;
  };
  // These rows probe the caps, the zero for negative r and the branch corners. Koren at 0.25 is
  // where 2r and (1 + 2r) / 3 meet, both 0.5. HQUICK only approaches 4, as 4r / (r + 3), hence the
  // huge r and the tolerance.
  const row rows[] = {
      {limiter_superbee, 0.5f, 1.0f}, {limiter_superbee, 3.0f, 2.0f},
      {limiter_superbee, -1.0f, 0.0f}, {limiter_minmod, 5.0f, 1.0f},
      {limiter_clip2, 5.0f, 2.0f},    {limiter_van_leer, 3.0f, 1.5f},
      {limiter_van_leer, -2.0f, 0.0f}, {limiter_charm, -1.0f, 0.0f},
      {limiter_koren, 0.25f, 0.5f},   {limiter_koren, 10.0f, 2.0f},
      {limiter_smart, 0.1f, 0.2f},    {limiter_smart, 10.0f, 4.0f},
      {limiter_hquick, 1e7f, 4.0f},
  };
  for (const row& r : rows) EXPECT_NEAR(r.f(r.r), r.expect, 1e-5) << r.r;

  EXPECT_EQ(slope_minmod(1.0f, 2.0f), 1.0f);
  EXPECT_EQ(slope_minmod(-3.0f, -2.0f), -2.0f);
  EXPECT_EQ(slope_minmod(-1.0f, 2.0f), 0.0f);
  EXPECT_EQ(slope_mean(1.0f, 2.0f), 1.5f);
  EXPECT_EQ(slope_harmonic(1.0f, 3.0f), 1.5f);
  EXPECT_EQ(slope_harmonic(0.0f, 3.0f), 0.0f);
  EXPECT_EQ(slope_mc(1.0f, 3.0f), 2.0f);
  // The bound of twice the smaller slope wins here: 2 against a mean of 5.5, with the common sign
  // kept.
  EXPECT_EQ(slope_mc(-1.0f, -10.0f), -2.0f);
  EXPECT_NEAR(slope_van_albada(2.0f, 2.0f), 2.0f, 1e-6);
  EXPECT_NEAR(slope_van_albada(1.0f, -1.0f), 0.0f, 1e-6);
}

TEST(Convection, RiemannFluxes) {
  model_run run;
  const real h = 2.0f, u = 0.5f, v = -0.3f, nx = 0.6f, ny = 0.8f;
  // The normal (0.6, 0.8) has unit length, so q = 2 * (0.3 - 0.24) = 0.12. The momentum parts are
  // q times the velocity, with no pressure term.
  const real q = h * (u * nx + v * ny);
  const riemann_flux physical = {q, q * u, q * v};
  // Equal states on both sides give the physical flux.
  const riemann_flux fl[] = {riemann_hll(run, h, h, h, h, u, u, v, v, nx, ny),
                             riemann_hllc(run, h, h, h, h, u, u, v, v, nx, ny),
                             riemann_roe(h, h, h, h, u, u, v, v, nx, ny)};
  for (const riemann_flux& f : fl)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(f[k], physical[k], 1e-5) << k;

  // Both sides dry: no flux.
  const real dry = 0.5f * run.hydro.drying_depth;
  // The velocity of 1 would give a small non-zero flux if the thin layer counted as water, so
  // exact zeros show the drying depth is applied. The Roe flux takes no run and is left out.
  for (const riemann_flux& f : {riemann_hll(run, dry, dry, 0, 0, 1, 1, 0, 0, 1, 0),
                                riemann_hllc(run, dry, dry, 0, 0, 1, 1, 0, 0, 1, 0)})
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f[k], 0.0f);

  // Supercritical flow to the right: the left flux, whatever the right.
  const real fast = 10.0f;
  // At depth 1 gravity waves travel at about 3.1 m/s, well below 10, so none runs upstream. The
  // right state alone would carry a mass flux of 0.5 instead of 10, so any share of it would show.
  const riemann_flux left = {1.0f * fast, fast * fast, 0.0f};
  for (const riemann_flux& f : {riemann_hll(run, 1, 0.5f, 1, 0.5f, fast, 1, 0, 0, 1, 0),
                                riemann_hllc(run, 1, 0.5f, 1, 0.5f, fast, 1, 0, 0, 1, 0)})
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(f[k], left[k], 1e-4) << k;

  // A dam break at rest: mass flows from the deep side to the shallow one.
  EXPECT_GT(riemann_hll(run, 2, 1, 2, 1, 0, 0, 0, 0, 1, 0)[0], 0.0f);
  EXPECT_GT(riemann_hllc(run, 2, 1, 2, 1, 0, 0, 0, 0, 1, 0)[0], 0.0f);
  EXPECT_GT(riemann_roe(2, 1, 2, 1, 0, 0, 0, 0, 1, 0)[0], 0.0f);
}
