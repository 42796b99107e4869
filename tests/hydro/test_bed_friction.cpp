#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "hydro/bed_friction.h"
#include "run/model_run.h"
#include "support/test_support.h"

using namespace xur;

namespace {

constexpr real rho = 1025.0f;
constexpr real nu = 1.1812e-6f;
constexpr real two_pi = 6.2831855f;

friction_state loaded(int model) {
  friction_state fr;
  fr.wavcur_model = model;
  set_wave_current_model(fr);
  return fr;
}

// Orbital velocity giving the excursion ratio A/z0 at period 10 s.
real uw_for(real a_over_z0, real z0) { return a_over_z0 * z0 * two_pi / 10.0f; }

}  // namespace

TEST(BedFriction, ManningConversions) {
  // g n^2 / h^(1/3), the depth capped at 10 m.
  struct row {
    real h;
    double cd;
  };
  for (const row& r : {row{1, 0.0061313}, row{2, 0.0048665}, row{20, 0.0028461}, row{10, 0.0028461}}) {
    const real cd = drag_from_manning(0.025f, r.h, 10.0f);
    EXPECT_NEAR(cd, r.cd, 2e-7) << r.h;
    EXPECT_NEAR(manning_from_drag(cd, r.h, 10.0f), 0.025f, 1e-6) << r.h;
  }
  // A very shallow cell is converted at no less than 0.1 n.
  EXPECT_FLOAT_EQ(drag_from_manning(0.025f, 0.0f, 10.0f), drag_from_manning(0.025f, 0.0025f, 10.0f));
}

TEST(BedFriction, LogLawsAndTheirInverse) {
  EXPECT_NEAR(drag_coefficient_log_b(0.001f, 1.0f), 0.0045843, 1e-7);
  EXPECT_NEAR(drag_coefficient_log(std::exp(3.0f), 1.0f), 0.4 * 0.4 / 9.0, 1e-7);
  // The roughness is floored at 1e-6 m in the plain log law.
  EXPECT_FLOAT_EQ(drag_coefficient_log(1.0f, 0.0f), drag_coefficient_log(1.0f, 1e-6f));
  for (real h : {0.2f, 1.0f, 15.0f})
    for (real z0 : {1e-6f, 1e-4f, 0.003f}) {
      const real cd = drag_coefficient_log_b(z0, h);
      EXPECT_NEAR(roughness_from_drag(cd, h) / z0, 1.0f, 1e-4) << h << " " << z0;
    }
  EXPECT_EQ(roughness_from_drag(1e-6f, 1.0f), 1e-6f);  // lower bound
}

TEST(BedFriction, LogLawsBoundedWhenRoughnessReachesDepth) {
  // h/z0 is held at e^2 or more: a finite drag at any depth, never NaN.
  bool bounded = false;
  struct row {
    real h, z0;
  };
  for (const row& r : {row{0.05f, 0.05f}, row{0.05f, 0.3f}, row{0.0f, 0.01f}, row{0.1f, 0.02f}}) {
    EXPECT_NEAR(drag_coefficient_log_b(r.z0, r.h, &bounded), 0.16f, 1e-6) << r.h << " " << r.z0;
    EXPECT_TRUE(bounded);
    EXPECT_NEAR(drag_coefficient_log(r.h, r.z0, &bounded), 0.04f, 1e-6);
    EXPECT_TRUE(bounded);
  }
  EXPECT_LT(drag_coefficient_log_b(0.01f, 1.0f, &bounded), 0.16f);
  EXPECT_FALSE(bounded);

  // The run is told once.
  model_run run;
  std::istringstream in;
  std::ostringstream out;
  test::scratch_dir dir("fric");
  run.diag.console.in = &in;
  run.diag.console.out = &out;
  run.diag.diag_file = dir.file("XUR_DIAG.txt");
  drag_coefficient_log_b(run, 0.001f, 1.0f);
  EXPECT_EQ(out.str(), "");
  drag_coefficient_log_b(run, 0.1f, 0.05f);
  drag_coefficient_log(run, 0.05f, 0.1f);
  drag_coefficient_log_b(run, 0.2f, 0.05f);
  const auto lines = test::split_lines(out.str());
  int warnings = 0;
  for (const auto& l : lines) warnings += l.rfind("WARNING: ", 0) == 0;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(run.friction.drag_bound_warned);
}

TEST(BedFriction, CurrentAndQuadStress) {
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

TEST(BedFriction, WaveFrictionFactorsAndTables) {
  // Soulsby's rough law 1.39 (A/z0)^-0.52 where it exceeds the smooth one.
  const real z0 = 0.001f, uw = 0.5f, t = 8.0f;
  const double a = t * uw / two_pi;
  EXPECT_NEAR(wave_fw_soulsby(nu, z0, uw, t), 1.39 * std::pow(a / z0, -0.52), 2e-4);
  // Smooth bed: 2 / sqrt(Rw) below Rw = 5e5, 0.0521 Rw^-0.187 above.
  EXPECT_NEAR(wave_fw_soulsby(nu, 1e-9f, uw, t), 2.0 / std::sqrt(a * uw / nu), 1e-5);
  EXPECT_NEAR(wave_fw_soulsby(nu, 1e-9f, 2.0f, 10.0f),
              0.0521 * std::pow(10.0 * 4.0 / two_pi / nu, -0.187), 1e-5);
  // Swart (1974): exp(5.213 (ks/A)^0.194 - 5.977) at A/ks = 100.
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

TEST(BedFriction, WaveCurrentModels) {
  const real cd = 0.003f, z0 = 0.001f, h = 3.0f;
  const real u = 1.0f, v = 0.0f, us = 0.1f, vs = 0.05f;
  const friction_state fr[] = {loaded(3), loaded(4), loaded(5), loaded(6), loaded(7)};
  auto model = [&](int m, real uw, real uu, real vv, real uss, real vss) {
    const real t = 8.0f, thw = 0.3f;
    switch (m) {
      case 2: return wave_current_stress_a(rho, nu, cd, z0, uu, vv, uss, vss, uw, t);
      case 3: return wave_current_stress_b(fr[0], rho, nu, cd, z0, uu, vv, uss, vss, uw, t, thw);
      case 4: return wave_current_stress_d(fr[1], rho, h, z0, uu, vv, uss, vss, uw, t, thw);
      case 5: return wave_current_stress_c(fr[2], rho, cd, z0, uu, vv, uss, vss, uw, t, thw);
      case 6: return wave_current_stress_e(fr[3], rho, cd, z0, uu, vv, uss, vss, uw, t, thw);
      default: return wave_current_stress_f(fr[4], rho, cd, z0, uu, vv, uss, vss, uw, t, thw);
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
  // DATA2 follows Soulsby's tau_m = tau_c [1 + 1.2 (tau_w/(tau_c + tau_w))^3.2].
  const bed_stress d2 = wave_current_stress_a(rho, nu, cd, z0, 1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 8.0f);
  EXPECT_NEAR(d2.tau, 4.092488, 2e-3);
  EXPECT_EQ(mean_stress_factor(fr[4].wc_coef_table, 1e-16f, 1.0f, cd, 0.1f, 0.0f), 1.0f);
  // The maximum stress is at least the larger of the two stresses alone.
  for (const friction_state& f : fr) {
    if (f.wc_coef_table.I == 0.0f) continue;  // DATA13 has no maximum-stress row
    const real mx = max_bed_stress(f.wc_coef_table, 2.0f, 3.0f, cd, 0.05f, 0.4f);
    EXPECT_GE(mx, 3.0f);
  }
}

TEST(BedFriction, HelperFormulas) {
  // Without waves the apparent roughness is the log-law roughness of CD.
  for (real cd : {0.002f, 0.004f}) {
    const real h = 5.0f;
    EXPECT_NEAR(apparent_roughness_ratio(1.3f, 1.3f, cd), roughness_from_drag(cd, h) / h, 1e-7);
  }
  EXPECT_EQ(apparent_roughness_ratio(10.0f, 1.0f, 0.05f), 0.01f);  // capped
  EXPECT_FLOAT_EQ(minus_two_log10(0.01f), 4.0f);
  const velocity_difference vd = velocity_difference_components(2.0f, 4.0f, 3.0f, 1.0f, -1.0f);
  EXPECT_FLOAT_EQ(vd.d, 5.0f);
  EXPECT_FLOAT_EQ(vd.ex, 1.2f);
  EXPECT_FLOAT_EQ(vd.ey, 1.6f);
  EXPECT_EQ(velocity_difference_components(1.0f, 1, 1, 1, 1).ex, 0.0f);
  hydro_params hp;
  EXPECT_NEAR(dissipation_formula(hp, 0.5f, 8.0f, 1.0f), 0.00505915, 1e-7);

  // Fully rough flow: the transitional law settles on the log law.
  EXPECT_NEAR(drag_transitional(hp, 10.0f, 0.01f, 1.0f), drag_coefficient_log(10.0f, 0.01f), 2e-5);
}

TEST(BedFriction, Ripples) {
  // Nielsen's wave ripples: 0.22 A and 1.25 A at low mobility, none above 250.
  const real d = 2e-4f, s = 2.65f;
  real eta = 0, lambda = 0;
  const real uw = 0.17f, t = 12.0f;  // mobility about 9
  wave_ripple_dims(s, d, uw, t, eta, lambda);
  EXPECT_NEAR(eta, 0.22f * uw * t / two_pi, 1e-6);
  EXPECT_NEAR(lambda, 1.25f * uw * t / two_pi, 1e-6);
  wave_ripple_dims(s, d, 3.0f, t, eta, lambda);
  EXPECT_FLOAT_EQ(eta, 1000.0f * d / 7.0f);
  EXPECT_FLOAT_EQ(lambda, 1000.0f * d);

  // Below the threshold of motion nothing changes.
  eta = 0.01f;
  lambda = 0.1f;
  ripple_predictor(s, d, 5.0f, 0.05f, 2.0f, 0.01f, 0.01f, t, eta, lambda);
  EXPECT_EQ(eta, 0.01f);
  EXPECT_EQ(lambda, 0.1f);
  // Waves alone above the threshold: equilibrium ripples, and a relaxation
  // towards them over a time step that stays finite.
  real eq_eta = 0, eq_lambda = 0;
  ripple_predictor(s, d, 5.0f, 0.05f, 2.0f, 0.01f, 0.5f, t, eq_eta, eq_lambda);
  EXPECT_GT(eq_eta, 0.0f);
  EXPECT_GT(eq_lambda, eq_eta);
  real r_eta = 0.0f, r_lambda = 0.0f;
  const real dt = 60.0f;
  ripple_predictor(s, d, 5.0f, 0.05f, 2.0f, 0.01f, 0.5f, t, r_eta, r_lambda, &dt);
  EXPECT_TRUE(std::isfinite(r_eta) && std::isfinite(r_lambda));
  EXPECT_GT(r_eta, 0.0f);
  EXPECT_LE(r_eta, eq_eta);
  EXPECT_LE(r_lambda, eq_lambda);
}
