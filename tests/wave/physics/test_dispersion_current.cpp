// The dispersion relation with a current, against the root of the relation
// solved independently (the table values and numpy), Guo's published
// start value and the deep-water limit.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>

#include "physics_fixture.h"
#include "support/test_support.h"
#include "wave/physics/dispersion_current.h"

namespace xur {
namespace {

using test::pi;
using test::rel_error;

real omega_of(double period) { return static_cast<real>(2.0 * pi / period); }
real rad(double degrees) { return static_cast<real>(degrees * pi / 180.0); }

// Without a current the explicit start value stands: within Guo's 0.8 % of
// the root, the group speed within 0.6 %, and sigma taken from the k
// returned, not omega.
TEST(WavenumberCurrent, WithoutCurrentKeepsGuosStartValue) {
  struct row {
    double period, depth, k_root, cg_root;
  };
  const row rows[] = {{10, 10, 0.068035, 8.0676}, {8, 5, 0.118395, 5.9691},
                      {10, 2, 0.143812, 4.2531},  {2, 100, 1.006486, 1.5607}};
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.period) + " s in " + std::to_string(r.depth) + " m");
    const real h = static_cast<real>(r.depth);
    const wave_kinematics w = wavenumber_current(0.3f, h, 0.0f, 0.0f, omega_of(r.period));
    EXPECT_LT(rel_error(w.k, r.k_root), 0.008);
    EXPECT_LT(rel_error(w.cg, r.cg_root), 0.006);
    EXPECT_NEAR(w.sigma, std::sqrt(9.806 * w.k * std::tanh(w.k * r.depth)), 2e-6);
    EXPECT_NEAR(w.c, w.sigma / w.k, 1e-5 * w.c);
    EXPECT_EQ(w.k, guo_wavenumber(omega_of(r.period), h));
  }
  // Guo (2002) at 10 s in 10 m.
  EXPECT_NEAR(guo_wavenumber(omega_of(10), 10.0f), 0.067537, 2e-6);
}

// With a current the relation is solved in full, in every direction.
TEST(WavenumberCurrent, CurrentShiftsTheRoot) {
  struct row {
    double period, depth, u, v, theta_deg, k, sigma, c, cg;  // 0: not checked
  };
  const row rows[] = {
      {10, 10, 1, 0, 0, 0.060660, 0.56766, 0, 8.3808},
      {10, 10, -1, 0, 0, 0.077963, 0.70628, 0, 7.6376},
      {6, 2, -1, 0, 0, 0.333463, 0, 4.1404, 3.6337},
      {10, 10, 0, 1, 20, 0.065287, 0.60599, 0, 0},  // 70 degrees off the wave
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.period) + " s, current (" + std::to_string(r.u) + ", " +
                 std::to_string(r.v) + ")");
    const wave_kinematics w = wavenumber_current(rad(r.theta_deg), static_cast<real>(r.depth),
                                                 static_cast<real>(r.u), static_cast<real>(r.v),
                                                 omega_of(r.period));
    EXPECT_LT(rel_error(w.k, r.k), 1e-4);
    if (r.sigma > 0) {
      EXPECT_LT(rel_error(w.sigma, r.sigma), 2e-4);
    }
    if (r.c > 0) {
      EXPECT_LT(rel_error(w.c, r.c), 2e-4);
    }
    if (r.cg > 0) {
      EXPECT_LT(rel_error(w.cg, r.cg), 2e-4);
    }
  }
}

// A current square to the wave leaves the root of the relation without
// current, which the iteration finds (not Guo's value); the iteration
// starts at 0.01 m/s exactly.
TEST(WavenumberCurrent, IterationRunsFromOneCentimetrePerSecondInAnyDirection) {
  const real om = omega_of(10);
  EXPECT_LT(rel_error(wavenumber_current(0.0f, 10.0f, 0.0f, 0.5f, om).k, 0.068035), 1e-4);
  EXPECT_LT(rel_error(wavenumber_current(0.0f, 10.0f, 0.01f, 0.0f, om).k, 0.067951), 1e-4);
  EXPECT_EQ(wavenumber_current(0.0f, 10.0f, 0.0099f, 0.0f, om).k, guo_wavenumber(om, 10.0f));
}

// Blocking: an opposing current faster than the waves can carry their
// energy has no root; the values without current come back, with
// sigma = omega.
TEST(WavenumberCurrent, BlockedWavesGetTheValuesWithoutCurrent) {
  const wave_kinematics w = wavenumber_current(0.0f, 10.0f, -3.0f, 0.0f, omega_of(6));
  EXPECT_LT(rel_error(w.k, 0.130228), 1e-5);
  EXPECT_LT(rel_error(w.sigma, 1.04720), 1e-5);
  EXPECT_LT(rel_error(w.c, 8.0413), 1e-4);
  EXPECT_LT(rel_error(w.cg, 5.5777), 1e-4);
}

// In deep water (tanh(kh) = 1) the relation on the branch omega - k Ud > 0
// reads omega - k Ud = sqrt(g k); with s = sqrt(k) it is the quadratic
//   Ud s^2 + sqrt(g) s - omega = 0,
// whose positive root (the smaller one against the current) is
//   s = 2 omega / (sqrt(g) + sqrt(g + 4 Ud omega)),
// real while g + 4 Ud omega >= 0: an opposing current beyond g / (4 omega)
// (a quarter of the phase speed without current) blocks the waves. By hand
// for 2 s in 100 m with 1 m/s following: omega = pi, sqrt(g + 4 pi) =
// 4.72996, s = 0.79926, k = 0.63881 (the root without current, 1.00649, is
// what a solve that drops the current returns).
TEST(WavenumberCurrent, DeepWaterFeelsTheCurrent) {
  struct row {
    double period, depth, u, v, theta_deg;
  };
  const row rows[] = {
      {2, 100, 1, 0, 0},      // following, kh 64
      {2, 100, -0.5, 0, 0},   // opposing, kh 157
      {4, 200, 0, -1, 90},    // opposing along y, kh 79
      {4, 200, -1.5, 0, 0},   // close to blocking (1.5607 m/s), kh 140
      {1, 50, 0.3, 0.4, 30},  // following at an angle, Ud 0.4598
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.period) + " s in " + std::to_string(r.depth) + " m, current (" +
                 std::to_string(r.u) + ", " + std::to_string(r.v) + ")");
    const double om = 2.0 * pi / r.period, g = 9.806;
    const double ud = r.u * std::cos(r.theta_deg * pi / 180.0) + r.v * std::sin(r.theta_deg * pi / 180.0);
    const double s = 2.0 * om / (std::sqrt(g) + std::sqrt(g + 4.0 * ud * om));
    const double k = s * s;
    ASSERT_GT(k * r.depth, 30.0);
    const wave_kinematics w = wavenumber_current(rad(r.theta_deg), static_cast<real>(r.depth),
                                                 static_cast<real>(r.u), static_cast<real>(r.v), omega_of(r.period));
    EXPECT_LT(rel_error(w.k, k), 1e-4);
    EXPECT_LT(rel_error(w.sigma, om - k * ud), 2e-4);
    EXPECT_LT(rel_error(w.c, std::sqrt(g / k)), 2e-4);
  }
  const real k_following = wavenumber_current(0.0f, 100.0f, 1.0f, 0.0f, omega_of(2)).k;
  std::cout << "[ figures ] 2 s in 100 m with 1 m/s following: k " << k_following << " (expected 0.63881)\n";
  EXPECT_LT(rel_error(k_following, 0.63881), 1e-4);
  // Beyond g / (4 omega) = 1.5607 m/s at 4 s there is no root: blocked,
  // the values without current.
  const real om = omega_of(4);
  const wave_kinematics b = wavenumber_current(0.0f, 200.0f, -1.6f, 0.0f, om);
  EXPECT_EQ(b.k, guo_wavenumber(om, 200.0f));
  EXPECT_EQ(b.sigma, om);
}

// In deep water n tends to 1/2: the group speed is half the phase speed.
TEST(WavenumberCurrent, DeepWaterGroupSpeedIsHalfThePhaseSpeed) {
  const wave_kinematics w = wavenumber_current(0.0f, 100.0f, 0.0f, 0.0f, omega_of(2));
  EXPECT_LT(rel_error(w.cg, 1.5621), 1e-4);
  EXPECT_LT(rel_error(w.cg, 0.5 * w.c), 0.002);
  EXPECT_NEAR(group_velocity_ratio(50.0f), 0.50045, 1e-5);
  EXPECT_NEAR(group_velocity_ratio(4.9f), 0.5 + 4.9 / std::sinh(9.8), 1e-6);
}

// A table of periods, depths, currents and directions against numpy's
// Newton solve of the full relation.
TEST(WavenumberCurrent, AgreesWithNumpyOverATableOfCases) {
  const auto lines = test::reference_lines("dispersion");
  if (lines.empty() && !HasFailure()) GTEST_SKIP() << "no python3 with numpy";
  ASSERT_GT(lines.size(), 80u);
  for (const auto& w : lines) {
    ASSERT_EQ(w.size(), 9u);
    const double period = std::stod(w[0]), depth = std::stod(w[1]);
    SCOPED_TRACE(std::to_string(period) + " s in " + std::to_string(depth) + " m, current (" + w[2] +
                 ", " + w[3] + "), wave towards " + w[4]);
    const wave_kinematics got =
        wavenumber_current(rad(std::stod(w[4])), static_cast<real>(depth), std::stof(w[2]),
                           std::stof(w[3]), omega_of(period));
    EXPECT_LT(rel_error(got.k, std::stod(w[5])), 1e-4);
    EXPECT_LT(rel_error(got.sigma, std::stod(w[6])), 2e-4);
    EXPECT_LT(rel_error(got.c, std::stod(w[7])), 2e-4);
    // Beyond 2 kh = 10 the model's n stays at 0.50045 where the exact one
    // is 1/2.
    const double kh = std::stod(w[5]) * depth;
    EXPECT_LT(rel_error(got.cg, std::stod(w[8])), kh <= 5.0 ? 2e-4 : 1e-3);
  }
}

}  // namespace
}  // namespace xur
