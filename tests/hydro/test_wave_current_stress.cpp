#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame/constants.h"
#include "hydro/bed_friction.h"
#include "hydro/wave_current_stress.h"

using namespace xur;

namespace {

constexpr real rho = 1025.0f;
constexpr real nu = 1.1812e-6f;

friction_state loaded(int model) {
  friction_state fr;
  fr.wavcur_model = model;
  set_wave_current_model(fr);
  return fr;
}

// Orbital velocity giving the excursion ratio A/z0 at period 10 s.
real uw_for(real a_over_z0, real z0) { return a_over_z0 * z0 * two_pi / 10.0f; }

}  // namespace

TEST(WaveCurrentStress, CurrentAndQuadStress) {
  const bed_stress c = bed_stress_current(rho, 0.003f, 0.6f, 0.8f);
  EXPECT_FLOAT_EQ(c.speed, 1.0f);
  EXPECT_FLOAT_EQ(c.eff_speed, 1.0f);
  EXPECT_FLOAT_EQ(c.tau, rho * 0.003f);
  EXPECT_NEAR(c.ustar, std::sqrt(0.003), 1e-6);

  friction_state fr;
  // Without waves QUAD is the current-only law of the relative velocity.
  const bed_stress q0 = bed_stress_quadratic(fr, rho, 0.003f, 1.0f, 1.2f, 0.4f, 0.4f, 0.0f);
  const bed_stress ref = bed_stress_current(rho, 0.003f, 0.6f, 0.8f);
  EXPECT_FLOAT_EQ(q0.speed, ref.speed);
  EXPECT_FLOAT_EQ(q0.eff_speed, ref.eff_speed);
  EXPECT_FLOAT_EQ(q0.tau, ref.tau);
  // With waves: velocity scale sqrt(cw Uw^2 + U^2), cw = 0.65.
  const bed_stress q = bed_stress_quadratic(fr, rho, 0.003f, 0.3f, 0.4f, 0.0f, 0.0f, 1.0f);
  EXPECT_NEAR(q.eff_speed, std::sqrt(0.65 + 0.25), 1e-6);
  EXPECT_NEAR(q.tau, rho * 0.003 * 0.5 * std::sqrt(0.9), 1e-4);
}

TEST(WaveCurrentStress, WaveFrictionFactorsAndTables) {
  // The rough law 1.39 (A/z0)^-0.52 where it exceeds the smooth one.
  const real z0 = 0.001f, uw = 0.5f, t = 8.0f;
  const double a = t * uw / two_pi;
  EXPECT_NEAR(wave_fw_soulsby(nu, z0, uw, t), 1.39 * std::pow(a / z0, -0.52), 2e-4);
  // Smooth bed: 2 / sqrt(Rw) below Rw = 5e5, 0.0521 Rw^-0.187 above.
  EXPECT_NEAR(wave_fw_soulsby(nu, 1e-9f, uw, t), 2.0 / std::sqrt(a * uw / nu), 1e-5);
  EXPECT_NEAR(wave_fw_soulsby(nu, 1e-9f, 2.0f, 10.0f),
              0.0521 * std::pow(10.0 * 4.0 / two_pi / nu, -0.187), 1e-5);
  // Swart: exp(5.213 (ks/A)^0.194 - 5.977) at A/ks = 100.
  EXPECT_NEAR(wave_fw_swart(0.001f, uw_for(3000.0f, 0.001f), 10.0f), 0.0214180, 1e-6);

  // GM79: ln fw interpolated in log10(A/z0), the last segment extended,
  // capped at 0.3.
  const friction_state gm = loaded(7);
  EXPECT_NEAR(wave_fw_table(gm.wc_coef_table, 0.001f, uw_for(100.0f, 0.001f), 10.0f), 0.10570, 2e-5);
  EXPECT_NEAR(wave_fw_table(gm.wc_coef_table, 0.001f, uw_for(std::pow(10.0f, 2.5f), 0.001f), 10.0f),
              std::exp(0.5 * (-2.24715 - 3.454598)), 2e-5);
  for (real ratio : {10.0f, 1.0f, 1e-3f})
    EXPECT_LE(wave_fw_table(gm.wc_coef_table, 0.001f, uw_for(ratio, 0.001f), 10.0f), 0.3f);
  real prev = 1.0f;
  for (real ratio : {1e5f, 1e6f, 1e8f}) {
    const real fw = wave_fw_table(gm.wc_coef_table, 1e-5f, uw_for(ratio, 1e-5f), 10.0f);
    EXPECT_LE(fw, 0.3f);
    EXPECT_LE(fw, prev);
    prev = fw;
  }
  // HT91's drag: halfway between G(2) and G(3) in ln CD at h/z0 = 10^3.5.
  const friction_state ht = loaded(4);
  EXPECT_NEAR(drag_coef_table(ht.wc_coef_table, 1.0f, std::pow(10.0f, -3.5f)), 0.0033799, 2e-7);
  EXPECT_NEAR(drag_coef_table(ht.wc_coef_table, 1.0f, 0.01f), std::exp(-4.397343), 1e-7);

  // Models without a table load nothing.
  for (int model : {1, 2, 8}) {
    const friction_state fr = loaded(model);
    EXPECT_EQ(fr.wc_coef_table.J, 0.0f);
    EXPECT_EQ(fr.wc_coef_table.F[0], 0.0f);
  }
  EXPECT_EQ(loaded(3).wc_coef_table.J, 8.8f);
}

TEST(WaveCurrentStress, WaveCurrentModels) {
  const real cd = 0.003f, z0 = 0.001f, h = 3.0f;
  const real u = 1.0f, v = 0.0f, us = 0.1f, vs = 0.05f;
  const friction_state fr[] = {loaded(3), loaded(4), loaded(5), loaded(6), loaded(7)};
  auto model = [&](int m, real uw, real uu, real vv, real uss, real vss) {
    const real t = 8.0f, thw = 0.3f;
    switch (m) {
      case 2: return wave_current_stress_data2(rho, nu, cd, z0, uu, vv, uss, vss, uw, t);
      case 3: return wave_current_stress_data13(fr[0], rho, nu, cd, z0, uu, vv, uss, vss, uw, t, thw);
      case 4: return wave_current_stress_ht91(fr[1], rho, h, z0, uu, vv, uss, vss, uw, t, thw);
      default: return wave_current_stress_fitted_model(fr[m - 3], rho, cd, z0, uu, vv, uss, vss, uw, t, thw);
    }
  };
  for (int m = 2; m <= 7; ++m) {
    SCOPED_TRACE("model " + std::to_string(m));
    const real cdm = m == 4 ? drag_coef_table(fr[1].wc_coef_table, h, z0) : cd;
    // Uw = 0.001 counts as no waves: the plain current, us and vs ignored.
    const bed_stress calm = model(m, 0.001f, u, v, us, vs);
    EXPECT_FLOAT_EQ(calm.speed, 1.0f);
    EXPECT_FLOAT_EQ(calm.eff_speed, 1.0f);
    EXPECT_FLOAT_EQ(calm.tau, rho * cdm);
    // With waves the mean stress exceeds the current-alone stress of the
    // relative velocity, and tau = rho cd speed eff_speed.
    const bed_stress w = model(m, 0.5f, u, v, us, vs);
    const real speed = std::sqrt((u - us) * (u - us) + (v - vs) * (v - vs));
    EXPECT_FLOAT_EQ(w.speed, speed);
    EXPECT_GT(w.tau, rho * cdm * speed * speed);
    EXPECT_NEAR(w.tau, rho * cdm * w.speed * w.eff_speed, 1e-4 * w.tau);
    EXPECT_NEAR(w.ustar, std::sqrt(w.tau / rho), 1e-6);
    // Still water under waves: no current stress, Y = 1, no NaN.
    const bed_stress still = model(m, 0.5f, 0.2f, 0.1f, 0.2f, 0.1f);
    EXPECT_EQ(still.tau, 0.0f);
    EXPECT_EQ(still.eff_speed, 0.0f);
  }
  // DATA2: tau_m = tau_c [1 + 1.2 (tau_w/(tau_c + tau_w))^3.2].
  const bed_stress d2 = wave_current_stress_data2(rho, nu, cd, z0, 1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 8.0f);
  EXPECT_NEAR(d2.tau, 4.092488, 2e-3);
  EXPECT_EQ(mean_stress_factor(fr[4].wc_coef_table, 1e-16f, 1.0f, cd, 0.1f, 0.0f), 1.0f);
  // The maximum stress is at least the larger of the two stresses alone.
  for (const friction_state& f : fr) {
    if (f.wc_coef_table.I == 0.0f) continue;  // DATA13 has no maximum-stress row
    const real mx = max_bed_stress(f.wc_coef_table, 2.0f, 3.0f, cd, 0.05f, 0.4f);
    EXPECT_GE(mx, 3.0f);
  }
}
