#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frame/constants.h"
#include "hydro/bed_friction.h"
#include "run/model_run.h"
#include "support/captured_run.h"

using namespace xur;

namespace {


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
  test::captured_run cap("fric");
  model_run& run = *cap.run;
  drag_coefficient_log_b(run, 0.001f, 1.0f);
  EXPECT_TRUE(cap.lines().empty());
  drag_coefficient_log_b(run, 0.1f, 0.05f);
  drag_coefficient_log(run, 0.05f, 0.1f);
  drag_coefficient_log_b(run, 0.2f, 0.05f);
  const auto lines = cap.lines();
  int warnings = 0;
  for (const auto& l : lines) warnings += l.rfind("WARNING: ", 0) == 0;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(run.hydro.friction.drag_bound_warned);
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
  flow_constants fc;
  EXPECT_NEAR(streaming_dissipation(fc.water_density, 0.5f, 8.0f, 1.0f), 0.00505915, 1e-7);

  // Fully rough flow: the transitional law settles on the log law.
  EXPECT_NEAR(drag_transitional(fc, 10.0f, 0.01f, 1.0f), drag_coefficient_log(10.0f, 0.01f), 2e-5);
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
