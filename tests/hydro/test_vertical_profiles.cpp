// Vertical profiles of the current: eddy viscosity, and the dispersion
// integrals, surface values and evaluations of every profile family,
// checked against numerical quadrature of the profiles (numpy,
// Gauss-Legendre with the points clustered at both ends for the
// logarithms) and their closed forms.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "hydro/q3d_settings.h"
#include "hydro/vertical_profiles.h"

using namespace xur;

namespace {

q3d_settings defaults() {
  q3d_settings q;
  q.visc_base = 1.0e-4f;
  q.visc_shear = 0.067f;
  q.visc_slope_base = 0.05f;
  q.visc_slope_coef = 0.0085f;
  q.wave_current_factor = 0.5f;
  return q;
}

array1<real> levels(std::vector<real> s) {
  array1<real> a;
  a.resize(static_cast<int>(s.size()));
  for (int k = 1; k <= a.size(); ++k) a(k) = s[static_cast<std::size_t>(k - 1)];
  return a;
}

// Relative closeness at single precision, with an absolute floor.
void expect_close(double got, double want, double rel = 2e-5, double abs = 1e-9) {
  EXPECT_NEAR(got, want, rel * std::fabs(want) + abs);
}

struct disp3 {
  double xx, xy, yy;
};

}  // namespace

TEST(EddyViscosityLimited, BedValueNeverBelowMolecularViscosity) {
  const q3d_settings q = defaults();
  const real kv = 1.1812e-6f, h = 2.0f;
  real nu_b = -1, s = -1;
  eddy_viscosity_limited(q, kv, h, 0.5f, kv, nu_b, s);
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(nu_b, kv);

  eddy_viscosity_limited(q, kv, h, 0.5f, 0.5f * kv, nu_b, s);
  EXPECT_LT(s, 0.0f);
  EXPECT_FLOAT_EQ(nu_b, kv);

  // The slope of a large viscosity: c_s sqrt(9.81 h) / (0.7071 H / h) + s0.
  eddy_viscosity_limited(q, kv, h, 0.5f, 0.01f, nu_b, s);
  const double s_want = 0.0085 * std::sqrt(9.81 * 2.0) / (0.7071 * 0.5 / 2.0) + 0.05;
  expect_close(s, std::min(s_want, 2 * (0.01 - 1.1812e-6) / 2.0));
  EXPECT_GE(nu_b, 1.0e-6f);

  // Molecular viscosity 0: the floor 1.0e-6 holds; no wave: the limit decides.
  eddy_viscosity_limited(q, 0.0f, h, 0.5f, 1.0e-7f, nu_b, s);
  EXPECT_EQ(nu_b, 1.0e-6f);
  eddy_viscosity_limited(q, kv, h, 0.0f, 0.01f, nu_b, s);
  expect_close(s, 2 * (0.01 - 1.1812e-6) / 2.0);
  EXPECT_NEAR(nu_b, kv, 1e-9);
}

// Dispersion of the surf-zone QUAD profile u' = a (s^2 - 1/3) + b (s - 1/2).
TEST(ProfileDispersion, QuadMatchesQuadrature) {
  struct row {
    real h, ax, bx, ay, by;
    disp3 want;
  };
  const std::vector<row> rows = {
      {1.0f, 1.0f, 0.0f, 0.0f, 0.0f, {4.0 / 45.0, 0.0, 0.0}},
      {2.5f, 0.3f, -0.7f, -0.4f, 0.2f, {0.0345833333, 0.015, 0.0105555556}},
      {0.8f, -1.2f, 0.5f, 0.9f, 1.1f, {0.0390666667, -0.0981333333, 0.270266667}},
  };
  for (const row& r : rows) {
    real xx, xy, yy;
    profile_integrals_poly(r.h, r.ax, r.ay, r.bx, r.by, xx, xy, yy);
    expect_close(xx, r.want.xx);
    expect_close(xy, r.want.xy);
    expect_close(yy, r.want.yy);
  }
  real xx, xy, yy;
  profile_integrals_poly(2.0f, 0.5f, -0.25f, 0.0f, 0.0f, xx, xy, yy);
  expect_close(xy, 4.0 / 45.0 * 2.0 * 0.5 * -0.25);
}

// Surf-zone LOG: u' = g s + m ln(1 + d s) - M, M the depth mean of the shape.
TEST(ProfileDispersion, SurfZoneLogMatchesQuadrature) {
  struct row {
    real h, gx, mx, gy, my, d;
    real Mx, My;  // g/2 + m * mean of ln(1 + d s)
    disp3 want;
    double cx, cy;  // u'(1)
  };
  const std::vector<row> rows = {
      {1.5f, 0.2f, 0.3f, -0.1f, 0.4f, 1.0f, 0.215888308f, 0.104517744f,
       {0.0205111937, 0.00880087645, 0.00381021499}, 0.192055846, 0.0727411278},
      {2.0f, -0.05f, 0.02f, 0.03f, 0.01f, 10.0f, 0.007753696f, 0.031376848f,
       {3.82122736e-05, -6.93725245e-05, 0.000425241074}, -0.00979579055, 0.0226021047},
      {3.0f, 0.01f, -0.004f, 0.02f, 0.003f, 100.0f, -0.00964508689f, 0.0209838152f,
       {7.0676073e-06, -1.30096071e-05, 0.000204601382}, 0.00118460482, 0.0128615464},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.d);
    const log_profile_coefs c{r.gx, r.gy, r.mx, r.my, r.Mx, r.My, r.d};
    real xx, xy, yy;
    profile_integrals_log(r.h, c, xx, xy, yy);
    expect_close(xx, r.want.xx, 2e-4);
    expect_close(xy, r.want.xy, 2e-4);
    expect_close(yy, r.want.yy, 2e-4);
    real cx, cy;
    profile_log_shift(c, cx, cy);
    expect_close(cx, r.cx, 1e-5, 1e-8);
    expect_close(cy, r.cy, 1e-5, 1e-8);
  }
}

// The coefficient routines solve nu(z) du/dz = tau(z) / rho with the stress
// linear from the bed stress to the surface stress: checked by central
// differences of the evaluated profiles, whose depth mean is ubar.
TEST(ProfileCoefficients, ProfilesSolveTheStressBalance) {
  const real rho = 1025.0f, h = 2.0f;
  const real tsx = 0.4f, tsy = -0.1f, tbx = 0.15f, tby = 0.05f;
  const std::vector<double> sig = {0.1, 0.3, 0.5, 0.7, 0.9};
  const double ds = 2e-3;
  array1<real> s3 = levels({0, 0, 0}), u, v;
  u.resize(3), v.resize(3);

  const real nu = 0.01f;
  real ax, ay, bx, by;
  profile_coef_a(rho, h, tsx, tsy, tbx, tby, nu, ax, ay, bx, by);
  const real nu_b = 0.002f, slope = 0.008f;
  const log_profile_coefs c = profile_coef_b(rho, h, tsx, tsy, tbx, tby, nu_b, slope);
  EXPECT_FLOAT_EQ(c.d, h * slope / nu_b);
  for (double s : sig) {
    s3(1) = static_cast<real>(s - ds), s3(2) = static_cast<real>(s), s3(3) = static_cast<real>(s + ds);
    const double taux = tbx + (tsx - tbx) * s, tauy = tby + (tsy - tby) * s;
    profile_arrays_a(3, s3, 0.0f, 0.0f, ax, ay, bx, by, u, v);
    expect_close(nu * (u(3) - u(1)) / (2 * ds) / h, taux / rho, 2e-3);
    expect_close(nu * (v(3) - v(1)) / (2 * ds) / h, tauy / rho, 2e-3);
    profile_arrays_b(3, s3, 0.0f, 0.0f, c, u, v);
    const double visc = nu_b + slope * h * s;
    expect_close(visc * (u(3) - u(1)) / (2 * ds) / h, taux / rho, 2e-3);
    expect_close(visc * (v(3) - v(1)) / (2 * ds) / h, tauy / rho, 2e-3);
  }
  // Depth means by the midpoint rule on 2000 levels.
  const real ubar = 0.3f, vbar = -0.2f;
  const int n = 2000;
  array1<real> s(n), ua(n), va(n), ub(n), vb(n);
  for (int k = 1; k <= n; ++k) s(k) = (k - 0.5f) / n;
  profile_arrays_a(n, s, ubar, vbar, ax, ay, bx, by, ua, va);
  profile_arrays_b(n, s, ubar, vbar, c, ub, vb);
  double ma = 0, mb = 0, mva = 0, mvb = 0;
  for (int k = 1; k <= n; ++k) ma += ua(k) / n, mb += ub(k) / n, mva += va(k) / n, mvb += vb(k) / n;
  EXPECT_NEAR(ma, ubar, 1e-5);
  EXPECT_NEAR(mb, ubar, 1e-5);
  EXPECT_NEAR(mva, vbar, 1e-5);
  EXPECT_NEAR(mvb, vbar, 1e-5);
  // Without a viscosity growth (s = 0) the profile stays finite and close
  // to the constant-viscosity one.
  const log_profile_coefs flat = profile_coef_b(rho, h, tsx, tsy, tbx, tby, nu, 0.0f);
  profile_arrays_b(n, s, ubar, vbar, flat, ub, vb);
  for (int k : {1, n / 2, n}) EXPECT_NEAR(ub(k), ua(k), 0.03 * std::fabs(ua(k) - ubar) + 1e-6);
}

TEST(ProfileDispersion, QuadAndSurfZoneLogAreNeverNegative) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> stress(-1.0f, 1.0f), visc(1e-5f, 0.05f), slope(0.0f, 0.1f),
      depth(0.1f, 10.0f);
  for (int t = 0; t < 2000; ++t) {
    const real h = depth(gen), nu = visc(gen);
    const real tsx = stress(gen), tsy = stress(gen), tbx = stress(gen), tby = stress(gen);
    real ax, ay, bx, by, xx, xy, yy;
    profile_coef_a(1025.0f, h, tsx, tsy, tbx, tby, nu, ax, ay, bx, by);
    profile_integrals_poly(h, ax, ay, bx, by, xx, xy, yy);
    ASSERT_GE(xx, 0.0f);
    ASSERT_GE(yy, 0.0f);
    const log_profile_coefs c = profile_coef_b(1025.0f, h, tsx, tsy, tbx, tby, nu, slope(gen));
    profile_integrals_log(h, c, xx, xy, yy);
    ASSERT_GE(xx, 0.0f) << c.d;
    ASSERT_GE(yy, 0.0f) << c.d;
  }
}

// Streamwise LOG, zb = 0.001, zs = 1e-4: the integrals of
// ubar G + c J - T (2 s - 1), G = -(1 + ln s)/m, J = (1 + ln(1 - s))/o.
TEST(ProfileDispersion, StreamwiseLogAndPowerMatchQuadrature) {
  const real h = 2.0f, ub = 0.5f, vb = -0.2f, tx = 0.03f, ty = -0.01f, wx = 8.0f, wy = 3.0f;
  real xx, xy, yy;
  profile_integrals_log_b(h, ub, vb, tx, ty, 0.001f, wx, wy, 1e-4f, xx, xy, yy);
  expect_close(xx, 0.0175512201, 5e-5);
  expect_close(xy, -0.00333547011, 5e-5);
  expect_close(yy, 0.00114820444, 5e-5);
  real cx, cy;
  profile_log_c(ub, vb, tx, ty, 0.001f, wx, wy, 1e-4f, cx, cy);
  expect_close(cx, 0.4723102000353113, 1e-5);

  // POWER, nb = 6, ns = 8; its cross term of the two layers takes the wind
  // layer from the surface. F against B(a, b) from lgamma: -0.0122478681.
  profile_integrals_power(h, ub, vb, tx, ty, 6.0f, wx, wy, 8.0f, xx, xy, yy);
  expect_close(xx, 0.0127118835, 5e-5);
  expect_close(xy, -0.00520064003, 5e-5);
  expect_close(yy, 0.00340311729, 5e-5);
  profile_linear_c(ub, vb, tx, ty, 6.0f, wx, wy, cx, cy);
  expect_close(cx, 0.5 / 6.0 + 0.03 + 0.034921516 * 8.0);
  expect_close(cy, -0.2 / 6.0 - 0.01 + 0.034921516 * 3.0);
}

// Dispersion of one sediment class: c_ref times the integral of
// e^(-beta s) times the QUAD deviation.
TEST(ProfileDispersion, ExponentialSedimentProfileMatchesQuadrature) {
  struct row {
    real eps;  // beta = h w_s / eps with h = 2, w_s = 0.01
    double sx, sy;
  };
  const std::vector<row> rows = {{0.04f, -0.00518164905, -0.0193363597},
                                 {0.01f, -0.00851982809, -0.039516329},
                                 {0.002f, -0.000908014742, -0.0223285087}};
  for (const row& r : rows) {
    real sx, sy;
    profile_integrals_exp(2.0f, 0.4f, 0.1f, -0.3f, 0.25f, 1.7f, 0.01f, r.eps, sx, sy);
    expect_close(sx, r.sx, 2e-6);
    expect_close(sy, r.sy, 2e-6);
  }
  // A uniform concentration (w_s = 0) carries no dispersion; a very
  // steep one stays finite.
  real sx, sy;
  profile_integrals_exp(2.0f, 0.4f, 0.1f, -0.3f, 0.25f, 1.7f, 0.0f, 0.01f, sx, sy);
  EXPECT_EQ(sx, 0.0f);
  EXPECT_EQ(sy, 0.0f);
  profile_integrals_exp(2.0f, 0.4f, 0.1f, -0.3f, 0.25f, 1.7f, 1.0f, 1e-6f, sx, sy);
  EXPECT_TRUE(std::isfinite(sx) && std::isfinite(sy));
}

TEST(ProfileEdges, WaveWeightedMeans) {
  // QUAD weighted by A cosh(A s) / sinh(A), A = 3 (k h = 1.5): 0.028078428.
  real cx, cy;
  profile_hyperbolic_a(1.5f, 0.4f, 0.0f, -0.3f, 0.0f, 1.0f, cx, cy);
  expect_close(cx, 0.028078428, 1e-5);
  EXPECT_EQ(cy, 0.0f);
  // 2kh above 20 counts as 20.
  real c20x, c20y, c60x, c60y;
  profile_hyperbolic_a(1.0f, 0.4f, 0.2f, -0.3f, 0.1f, 10.0f, c20x, c20y);
  profile_hyperbolic_a(1.0f, 0.4f, 0.2f, -0.3f, 0.1f, 30.0f, c60x, c60y);
  EXPECT_EQ(c20x, c60x);
  EXPECT_EQ(c20y, c60y);
  // Shallow-water waves weight the depth uniformly: no deviation survives.
  profile_hyperbolic_a(1.0f, 0.4f, 0.2f, -0.3f, 0.1f, 1e-4f, cx, cy);
  EXPECT_NEAR(cx, 0.0f, 1e-7);
  // The LOG family stays finite where cosh and sinh overflow.
  const log_profile_coefs c{0.1f, 0.05f, 0.02f, 0.01f, 0.06f, 0.03f, 5.0f};
  profile_hyperbolic_b(10.0f, c, 10.0f, cx, cy);
  EXPECT_TRUE(std::isfinite(cx) && std::isfinite(cy));
}

TEST(ProfileEdges, SecondaryFlowUpdateAndEvaluations) {
  // G_T = 6.25 (1.5 - 3 / (ln 1000 - 1)) = 6.2012057; zero components count as positive.
  real tx, ty;
  profile_log_d(2.0f, 0.0f, 0.0f, 1e-4f, 0.001f, 0.0f, tx, ty);
  expect_close(tx, 0.5e-4 * 2.0 * 6.201205705);
  expect_close(ty, -0.5e-4 * 2.0 * 6.201205705);
  profile_log_d(2.0f, -0.3f, -0.4f, 1e-4f, 0.001f, 0.01f, tx, ty);
  expect_close(tx, (0.4 * 0.01 - 0.5e-4) * 2.0 * 6.201205705);
  expect_close(ty, (0.5e-4 - 0.3 * 0.01) * 2.0 * 6.201205705);

  q3d_settings q = defaults();
  real xx = 1.0f, xy = 2.0f, yy = 3.0f;
  profile_update(q, 2.0f, 0.1f, 0.2f, 0.3f, 0.4f, xx, xy, yy);
  expect_close(xx, 1.0 - 2 * 1.0 * 0.3 * 0.1);
  expect_close(xy, 2.0 - 1.0 * (0.3 * 0.2 + 0.1 * 0.4));
  expect_close(yy, 3.0 - 2 * 1.0 * 0.4 * 0.2);
  q.wave_current_factor = 0.0f;
  xx = 1.0f, xy = 2.0f, yy = 3.0f;
  profile_update(q, 2.0f, 0.1f, 0.2f, 0.3f, 0.4f, xx, xy, yy);
  EXPECT_EQ(xx, 1.0f);
  EXPECT_EQ(xy, 2.0f);
  EXPECT_EQ(yy, 3.0f);

  // zb above the first level: the bed layer is cut there, u(1) = W J + T (2 s - 1).
  array1<real> s = levels({0.004f, 0.5f}), u, v;
  u.resize(2), v.resize(2);
  profile_arrays_c(2, s, 0.7f, 0.7f, 0.2f, 0.2f, 0.01f, 5.0f, 5.0f, 1e-4f, u, v);
  expect_close(u(1), -0.21984468466434057, 1e-5);
  expect_close(v(1), -0.21984468466434057, 1e-5);

  // n <= 0 writes nothing, whichever family.
  array1<real> none, keep = levels({9.0f, 9.0f}), keep_v = levels({9.0f, 9.0f});
  const log_profile_coefs c{0.1f, 0.05f, 0.02f, 0.01f, 0.06f, 0.03f, 5.0f};
  for (int n : {0, -1}) {
    profile_arrays_a(n, none, 1, 1, 1, 1, 1, 1, keep, keep_v);
    profile_arrays_b(n, none, 1, 1, c, keep, keep_v);
    profile_arrays_c(n, none, 1, 1, 1, 1, 0.001f, 1, 1, 1e-4f, keep, keep_v);
    profile_arrays_d(n, none, 1, 1, 1, 1, 6, 1, 1, 8, keep, keep_v);
  }
  EXPECT_EQ(keep(1), 9.0f);
  EXPECT_EQ(keep_v(2), 9.0f);
}
