// The flow side's wave formulas against independent values: the root of
// the dispersion relation (numpy), linear wave theory, Abramowitz and
// Stegun's tables of the elliptic integrals, the JONSWAP normalisation and
// its shallow-water limit.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "wave/physics/wave_formulas.h"
#include "coupling_fixture.h"
#include "support/captured_run.h"
#include "support/test_support.h"

namespace xur {
namespace {

const double pi = std::acos(-1.0);
real omega_of(double period) { return static_cast<real>(2.0 * pi / period); }
using test::rel_error;

struct WaveFormulas : ::testing::Test, test::captured_run {
  WaveFormulas() : captured_run("formulas") {}
  diag_state& d() { return run->diag; }
};

// Current along the wave (theta 0): the roots of (omega - kU)^2 = g k tanh(kh),
// g = 9.81, solved with numpy.
TEST_F(WaveFormulas, WavenumberMeetsTheRootWithACurrent) {
  struct row {
    double T, h, U, k;
  };
  for (const row& r : {row{10, 10, 0, 0.068019}, row{10, 10, 1, 0.060648}, row{10, 10, -1, 0.077941},
                       row{6, 2, -1, 0.333356}}) {
    SCOPED_TRACE(std::to_string(r.T) + " s, " + std::to_string(r.h) + " m, U " + std::to_string(r.U));
    const real k = wavenumber(d(), omega_of(r.T), 0.0f, static_cast<real>(r.h), static_cast<real>(r.U), 0.0f);
    EXPECT_LT(rel_error(k, r.k), 2e-5);
  }
  // The same current seen from a wave travelling the other way, as (0, U).
  EXPECT_LT(rel_error(wavenumber(d(), omega_of(10), static_cast<real>(pi / 2), 10.0f, 0.0f, -1.0f), 0.077941), 2e-5);
  EXPECT_NEAR(wave_length(d(), omega_of(10), 0.0f, 10.0f, 0.0f, 0.0f), 92.374, 92.374 * 1e-5);
  EXPECT_TRUE(lines().empty());
}

TEST_F(WaveFormulas, WavenumberAgreesWithNumpyOverATableOfCases) {
  const auto rows = test::coupling_reference("dispersion");
  if (rows.empty() && !HasFailure()) GTEST_SKIP() << "no python3 with numpy";
  ASSERT_EQ(rows.size(), 80u);
  for (const auto& w : rows) {
    SCOPED_TRACE(w[0] + " s in " + w[1] + " m, current " + w[2]);
    const real k = wavenumber(d(), omega_of(std::stod(w[0])), 0.0f, std::stof(w[1]), std::stof(w[2]), 0.0f);
    // The last Newton step was below the tolerance 0.001 rad/m; what is
    // left of the error is of its square: at most 1.3e-4 of k here.
    EXPECT_LT(rel_error(k, std::stod(w[3])), 2e-4);
  }
}

// An opposing current of 4 m/s against 6 s waves in 5 m of water sends an
// iterate out of range: twice Guo's start value comes back (k0 0.164158 by
// the explicit formula, g = 9.81), without a message.
TEST_F(WaveFormulas, OpposingCurrentThatTurnsTheWavesGivesTwiceTheStartValue) {
  const double x = 2.0 * pi / 6.0 * std::sqrt(5.0 / 9.81);
  const double k0 = x * x / std::pow(1.0 - std::exp(-std::pow(x, 2.4908)), 0.4015) / 5.0;
  EXPECT_NEAR(k0, 0.164158, 1e-6);
  EXPECT_LT(rel_error(wavenumber(d(), omega_of(6), 0.0f, 5.0f, -4.0f, 0.0f), 2.0 * k0), 1e-5);
  EXPECT_TRUE(lines().empty());
}

// A depth of zero has no wavenumber: the NaN iterate is reported, six
// list-directed lines on the console and in the diagnostic file, and the
// run goes on with the start value.
TEST_F(WaveFormulas, NanIterateIsReportedAndTheRunGoesOn) {
  const real k = wavenumber(d(), 0.5f, 0.25f, 0.0f, 0.0f, 0.0f);
  EXPECT_TRUE(std::isnan(k));
  const auto con = lines();
  ASSERT_EQ(con.size(), 6u);
  EXPECT_EQ(con[0], " ERROR: Calculated NaN value for wk in wavenumber");
  EXPECT_EQ(con[1].rfind(" wa=", 0), 0u);
  EXPECT_EQ(con[2].rfind(" wd=", 0), 0u);
  EXPECT_EQ(con[3].rfind(" h=", 0), 0u);
  EXPECT_EQ(con[5].rfind(" v=", 0), 0u);
  EXPECT_EQ(file(), con);
}

// Linear wave theory U_b = pi H / (T sinh kh), with the breaking limit
// 0.78 h and the period floor of 2 s; the representative velocity.
TEST_F(WaveFormulas, OrbitalVelocities) {
  EXPECT_LT(rel_error(wave_orbital_velocity(10.0f, 1.0f, 10.0f, 92.374f), 0.42809), 1e-5);
  const double ub = pi * 0.78 / (2.0 * std::sinh(2.0 * pi / 10.0));
  EXPECT_LT(rel_error(wave_orbital_velocity(1.0f, 1.0f, 1.0f, 10.0f), ub), 1e-5);
  EXPECT_LT(rel_error(ub, 1.82737), 1e-5);
  EXPECT_LT(rel_error(wave_tanh_factor(1.0f, 0.5f, 6.0f), 0.51453), 1e-5);
  EXPECT_EQ(wave_orbital_velocity(2.0f, 0.0f, 8.0f, 30.0f), 0.0f);
}

// The spectrum's normalisation gives m0 = H^2 / 16 (numpy: within 0.01 %),
// and in water this shallow Urms comes close to the long-wave limit
// (H / (2 sqrt 2)) sqrt(g / h).
TEST_F(WaveFormulas, JonswapOrbitalVelocityNearsTheShallowWaterLimit) {
  const jonswap_orbital j = orbital_velocity_jonswap(d(), 1.0f, 20.0f, 0.0f, 3.3f, 0.5f, 0.0f, 0.0f);
  EXPECT_LT(rel_error(j.Urms, 1.5619), 2e-5);
  const double limit = 1.0 / (2.0 * std::sqrt(2.0)) * std::sqrt(9.81 / 0.5);
  EXPECT_LT(rel_error(limit, 1.5660), 1e-4);
  EXPECT_LT(rel_error(j.Urms, limit), 0.005);
  EXPECT_GT(j.Tu, 0.5 * 20.0f);
  EXPECT_LT(j.Tu, 20.0f);

  const auto rows = test::coupling_reference("jonswap");
  if (rows.empty() && !HasFailure()) GTEST_SKIP() << "no python3 with numpy";
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_LT(std::fabs(std::stod(rows[0][0]) - 1.0), 1e-4);  // m0 / (H^2 / 16)
  EXPECT_LT(rel_error(j.Urms, std::stod(rows[0][1])), 1e-4);
}

// Abramowitz and Stegun, table 17.5: K(0.5) and E(0.5), and the limits
// K = E = pi / 2 at m = 0.
TEST_F(WaveFormulas, EllipticIntegralsMeetTheTables) {
  const elliptic_integrals half = complete_elliptic_integrals(0.5f);
  EXPECT_NEAR(half.K, 1.8540747, 3e-5);
  EXPECT_NEAR(half.E, 1.3506439, 4e-5);
  const elliptic_integrals zero = complete_elliptic_integrals(1.0f);
  EXPECT_NEAR(zero.K, pi / 2, 3e-5);
  EXPECT_NEAR(zero.E, pi / 2, 4e-5);
  // dK/dm1 of the approximation against a central difference.
  const double dk = (complete_elliptic_integrals(0.501f).K - complete_elliptic_integrals(0.499f).K) / 0.002;
  EXPECT_NEAR(half.dK, dk, 2e-3);
}

// Over the range of cnoidal waves (Ursell numbers from about 10 to the
// nearly solitary waves of long periods in shallow water): the energy coefficient
// never passes 1/8 (the linear value), m1 stays in (0, 1], the celerity
// is L / T and every progress line is written.
TEST_F(WaveFormulas, CnoidalParametersStayInRange) {
  struct row {
    real H, h, T;
  };
  for (const row& r : {row{0.2f, 4.0f, 10.0f}, row{0.5f, 5.0f, 8.0f}, row{1.0f, 3.0f, 12.0f},
                       row{1.5f, 2.0f, 16.0f}, row{0.8f, 1.0f, 20.0f}}) {
    SCOPED_TRACE(std::to_string(r.H) + " m in " + std::to_string(r.h) + " m, " + std::to_string(r.T) + " s");
    console.out.str("");
    const cnoidal_wave w = cnoidal_parameters(run->diag.console, r.H, r.h, r.T);
    EXPECT_TRUE(std::isfinite(w.L) && std::isfinite(w.Ur) && std::isfinite(w.energy_coef));
    EXPECT_LE(w.energy_coef, 0.125f);
    EXPECT_GT(w.energy_coef, 0.0f);
    EXPECT_NEAR(w.celerity, w.L / r.T, 1e-4 * w.celerity);
    EXPECT_NEAR(w.Ur, r.H * w.L * w.L / (r.h * r.h * r.h), 1e-4 * w.Ur);
    const auto con = lines();
    ASSERT_FALSE(con.empty());
    ASSERT_LE(con.size(), 10u);
    for (std::size_t i = 0; i < con.size(); ++i) {
      EXPECT_EQ(con[i].rfind(" i = ", 0), 0u) << con[i];
      const std::size_t at = con[i].find(", em1 = ");
      ASSERT_NE(at, std::string::npos) << con[i];
      const double m1 = std::stod(con[i].substr(at + 8));
      EXPECT_LE(m1, 1.0);
      EXPECT_GT(m1, 0.0);
    }
  }
}

// Battjes-Janssen style dissipation: nothing while fewer than half the
// waves break.
TEST_F(WaveFormulas, BreakingDissipationStartsAtHalfTheWavesBreaking) {
  EXPECT_EQ(breaking_dissipation(2.0f, 1.5f, 8.0f, 35.0f, 1025.0f), 0.0f);  // Qb 0.2013
  EXPECT_LT(rel_error(breaking_dissipation(2.0f, 2.0f, 8.0f, 35.0f, 1025.0f), 553.66), 1e-5);  // Qb 0.77401
}

}  // namespace
}  // namespace xur
