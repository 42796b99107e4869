/*
 * Compares special functions, sea water formulas and small array helpers with tabulated values,
 * closed forms and hand-made cases. Arrays are indexed from 1 and are mostly built by one local
 * helper. The Lagrange tests share a fixture that captures console text, so they can check both
 * the interpolated values and whether a warning was printed. There plagr_fit has to run before
 * plagr_eval, because it supplies the weights, order and start index that the evaluation takes,
 * and the start index is also carried into the next fit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "frame/diag.h"
#include "numerics/function_library.h"
#include "support/test_support.h"

using namespace xur;

namespace {

// array1 counts from 1, so the running index starts there and the first list value lands in a(1).
array1<real> arr(std::initializer_list<real> v) {
  array1<real> a(static_cast<int>(v.size()));
  int i = 1;
  for (real x : v) a(i++) = x;
  return a;
}

}  // namespace

TEST(SpecialFunctions, AgainstReferenceValues) {
  // Error function: values of Python's math.erf.
  const double erf_ref[][2] = {{-2.9, -0.9999589021}, {-1.0, -0.8427007929}, {-0.3, -0.3286267595},
                               {0.1, 0.1124629160},   {0.5, 0.5204998778},   {1.0, 0.8427007929},
                               {2.0, 0.9953222650},   {2.9, 0.9999589021}};
  for (const auto& r : erf_ref) EXPECT_NEAR(erf_series(static_cast<real>(r[0])), r[1], 1e-4) << r[0];
  // Inverse error function (the inverse of math.erf, by bisection).
  const double inv_ref[][2] = {{-0.9, -1.1630872}, {0.1, 0.0888560}, {0.5, 0.4769363},
                               {0.9, 1.1630872},   {0.99, 1.8213864}};
  // The tolerance is relative to the reference, 0.3 percent of it, since this inverse is
  // approximate: at 0.99 that allows about 0.0055 around 1.8213864.
  for (const auto& r : inv_ref)
    EXPECT_NEAR(inv_erf(static_cast<real>(r[0])), r[1], 3e-3 * std::fabs(r[1])) << r[0];
  EXPECT_NEAR(inv_erf(0.5f), 0.47694, 1e-4);
  EXPECT_EQ(inv_erf(0.0f), 0.0f);
  // E1 and Ei: Abramowitz & Stegun, Table 5.1; the negative arguments of E1
  // through E1(-x) = -Ei(x) for the real part.
  const double e1_ref[][2] = {{0.5, 0.5597736},    {1.0, 0.2193839},    {2.0, 0.04890051},
                              {5.0, 1.148296e-3},  {10.0, 4.156969e-6}, {12.0, 4.751082e-7},
                              {25.0, 5.348900e-13}, {-1.0, -1.8951178}, {-25.0, -3.0059509e9}};
  // These values run from about 5e-13 to 3e9, so no single absolute tolerance could serve them;
  // each row is allowed 2e-5 of its own size.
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
  // B(a, b) = G(a) G(b) / G(a + b), with G the gamma function. For (2, 3) that is 1 * 2 / 24 =
  // 1/12, for (0.5, 0.5) it is pi, and for (2.5, 1.5) it is pi / 16.
  EXPECT_NEAR(beta_fn(2.0f, 3.0f), 1.0 / 12.0, 1e-6);
  EXPECT_NEAR(beta_fn(0.5f, 0.5f), 3.1415927, 1e-4);
  EXPECT_NEAR(beta_fn(2.5f, 1.5f), 0.1963495, 1e-6);
}

TEST(SpecialFunctions, EndValues) {
  // Beyond 3 the result has to be exactly 1, so equality is tested and not closeness.
  for (real x : {3.0001f, 4.0f, 100.0f}) EXPECT_EQ(erf_series(x), 1.0f);
  // Below -3 the series would diverge in rounding; the mirror of the above.
  for (real x : {-3.0001f, -5.0f, -100.0f}) EXPECT_EQ(erf_series(x), -1.0f);
  // Inside the series range rounding could carry the sum slightly above 1, which code taking erf
  // as a bounded fraction would not expect.
  for (real x = 0.0f; x <= 3.0f; x += 0.05f) EXPECT_LE(erf_series(x), 1.0f);
  EXPECT_EQ(erf_series(0.0f), 0.0f);
  // Both integrals are singular at 0. The functions return large finite numbers there, so callers
  // get no infinity, and these exact constants are part of the behaviour.
  EXPECT_EQ(exp_integral_ei(0.0f), -1.0e25f);
  EXPECT_EQ(exp_integral_e1(0.0f), 1.0e30f);
}

TEST(SpecialFunctions, Lognormal) {
  const real mu = 0.3f, sigma = 0.5f;
  // At p = 0.5 the inverse error function is taken at 2p - 1 = 0 and vanishes, which leaves
  // exp(mu) whatever sigma is.
  EXPECT_NEAR(lognormal_quantile(0.5f, mu, sigma), std::exp(mu), 1e-6);
  // exp(mu + sqrt(2) sigma erfinv(2p - 1)) from the exact inverse.
  EXPECT_NEAR(lognormal_quantile(0.001f, mu, sigma), 0.2879075, 2e-3);
  EXPECT_NEAR(lognormal_quantile(0.98f, mu, sigma), 3.7692440, 1e-2);
  // The density peaks at exp(mu - sigma^2) and equals 1/(x sigma sqrt(2 pi))
  // at the median.
  const real med = std::exp(mu);
  EXPECT_NEAR(lognormal_pdf(med, mu, sigma), 1.0 / (med * sigma * std::sqrt(2 * M_PI)), 1e-6);
  const real mode = std::exp(mu - sigma * sigma);
  // Comparing the density 1 percent to either side brackets the peak without needing its height;
  // here the mode is exp(0.3 - 0.25), about 1.051.
  EXPECT_GT(lognormal_pdf(mode, mu, sigma), lognormal_pdf(mode * 1.01f, mu, sigma));
  EXPECT_GT(lognormal_pdf(mode, mu, sigma), lognormal_pdf(mode * 0.99f, mu, sigma));
}

TEST(FunctionLibrary, SortIndexAndMean) {
  array1<real> x = arr({3, 1, 2});
  array1<int> idx(3);
  // The index holds the position each sorted value had before the sort. In {3, 1, 2} the value 1
  // stood second, 2 third and 3 first, hence {2, 3, 1}.
  sort_index(3, x, &idx);
  EXPECT_EQ(x.vec(), (std::vector<real>{1, 2, 3}));
  EXPECT_EQ(idx.vec(), (std::vector<int>{2, 3, 1}));

  const array1<real> orig = arr({5, -1, 5, 0, 2.5f, -1, 7});
  array1<real> y = orig;
  array1<int> iy(7);
  sort_index(7, y, &iy);
  for (int i = 1; i <= 7; ++i) {
    if (i > 1) {
      EXPECT_LE(y(i - 1), y(i));
    }
    // Looking values up through the original array lets the duplicates 5 and -1 come out in either
    // order, so the test does not demand a stable sort.
    EXPECT_EQ(orig(iy(i)), y(i));
  }
  array1<real> z = arr({2, 1});
  sort_index(2, z);  // without an index
  EXPECT_EQ(z.vec(), (std::vector<real>{1, 2}));
  array1<real> one = arr({4});
  sort_index(1, one);
  EXPECT_EQ(one(1), 4.0f);

  EXPECT_FLOAT_EQ(array_mean(4, arr({1, 2, 3, 6})), 3.0f);
  EXPECT_FLOAT_EQ(array_mean(2, arr({1, 2, 3, 6})), 1.5f);  // first n only
}

TEST(FunctionLibrary, CoriolisAndCurvature) {
  // f = 2 Omega sin(45 deg), beta = 2 Omega cos(45 deg) / R.
  EXPECT_NEAR(coriolis_param(45.0f), 1.02845e-4, 1e-8);
  array1<real> y = arr({1000.0f, 101000.0f}), f(2);
  // The first y equals the reference 1000, so f(1) is the plain Coriolis parameter. The second
  // lies 1e5 further on, which makes the difference over 1e5 the beta term.
  coriolis_beta_plane(45.0f, 1000.0f, y, f);
  EXPECT_NEAR(f(1), 1.02845e-4, 1e-8);
  EXPECT_NEAR((f(2) - f(1)) / 1.0e5, 1.61426e-11, 1e-14);

  // Solid-body rotation u = -W y, v = W x seen at (r, 0): curvature 1/r.
  const real w = 0.2f, r = 50.0f;
  const real u = 0.0f, v = w * r;
  // The last four arguments are du/dx, du/dy, dv/dx and dv/dy, here 0, -W, W and 0. With v = 10
  // the result is 10^2 * 0.2 / 10^3 = 0.02 = 1/50.
  EXPECT_NEAR(streamline_curvature(u, v, u * u + v * v, 0.0f, -w, w, 0.0f), 1.0f / r, 1e-6);
  // Straight uniform flow and still water: none.
  EXPECT_EQ(streamline_curvature(1.0f, 0.5f, 1.25f, 0, 0, 0, 0), 0.0f);
  // Speed is the divisor in the curvature, so still water has to be caught before the division
  // even though the velocity gradients are not zero.
  EXPECT_EQ(streamline_curvature(0, 0, 0, 0.1f, 0.2f, 0.3f, 0.4f), 0.0f);
}

TEST(WaterProperties, DensityAndViscosity) {
  // UNESCO 1981 one-atmosphere check values (Fofonoff & Millard 1983).
  struct row {
    real t, s;
    double rho;
  };
  for (const row& r : {row{15, 35, 1025.973}, row{5, 35, 1027.675}, row{25, 35, 1023.343},
                       row{5, 0, 999.967}})
    EXPECT_NEAR(seawater_density_b(r.t, r.s), r.rho, 2e-3) << r.t << " " << r.s;
  EXPECT_NEAR(seawater_density_eckart(15, 35), 1025.949, 2e-3);
  // Option 3 differs from option 2 only by 5e-9 T^3.
  EXPECT_NEAR(seawater_density(15, 35), 1025.973 - 5e-9 * 3375, 2e-3);
  // The cubic term vanishes at T = 0. Near 1028 neighbouring floats lie about 1.2e-4 apart, so
  // this tolerance in effect asks for the same float from both options.
  EXPECT_NEAR(seawater_density(0, 35), seawater_density_b(0, 35), 1e-4);
  EXPECT_NEAR(seawater_density_simple(15, 35), 1025.98, 0.01);
  // The formula contains salinity to the power 3/2, which is not a number for a negative salinity.
  EXPECT_TRUE(std::isnan(seawater_density_b(15, -1)));  // the caller guards salinity

  EXPECT_NEAR(water_kinematic_viscosity(20), 1.00429e-6, 1e-10);
  const real mu = seawater_dynamic_viscosity(15, 35);
  EXPECT_NEAR(mu, 1.21185e-3, 1e-7);
  EXPECT_NEAR(mu / seawater_density_b(15, 35), 1.1812e-6, 1e-10);
}

TEST(FunctionLibrary, SecantRootForSalinity) {
  struct row {
    real target, salinity;
    int iterations;
  };
  // Density is nearly linear in salinity, so from the guesses 25 and 35 two secant steps are
  // enough, even for a root as far off as 1.161.
  for (const row& r : {row{1025, 33.738f, 2}, row{1000, 1.161f, 2}}) {
    std::array<real, 3> xs = {25, 35, 0};
    std::array<real, 2> res{};
    // The tolerances and the iteration limit are also outputs: on return they hold the last step,
    // the last residual and the iterations used. They must be set again before each call.
    real xtol = 0.001f, ftol = 0.001f;
    int maxit = 100;
    secant_root(seawater_density_b, r.target, 15.0f, xs, res, xtol, ftol, maxit);
    EXPECT_NEAR(xs[2], r.salinity, 1e-3);
    EXPECT_EQ(maxit, r.iterations);
    EXPECT_TRUE(xtol < 0.001f || std::fabs(ftol) < 0.001f);
    EXPECT_NEAR(seawater_density_b(15, xs[2]), r.target, 0.01);
  }
  // No iteration allowed: only the residuals are formed.
  std::array<real, 3> xs = {25, 35, -7};
  std::array<real, 2> res{};
  real xtol = 0.001f, ftol = 0.001f;
  int maxit = 0;
  secant_root(seawater_density_b, 1025, 15, xs, res, xtol, ftol, maxit);
  EXPECT_EQ(xtol, 0.0f);
  EXPECT_NEAR(res[0], 1025 - seawater_density_b(15, 25), 1e-3);
  EXPECT_EQ(xs[2], -7.0f);
  // A flat function gives two equal residuals: no secant, no NaN.
  xs = {1, 2, 0};
  // The previous call overwrote all three, so they are restored here. Both residuals are then 5 -
  // 3 = 2, and their difference, the secant's divisor, is 0.
  xtol = ftol = 0.001f;
  maxit = 10;
  secant_root([](real, real) { return 3.0f; }, 5.0f, 0.0f, xs, res, xtol, ftol, maxit);
  EXPECT_FALSE(std::isnan(xs[2]));
}

// Points the console at string streams, so a test can read what was printed and begins with empty
// output. The streams are declared before d and therefore outlive it, which matters because d
// keeps their addresses.
struct lagrange_fixture : ::testing::Test {
  std::istringstream in;
  std::ostringstream out;
  diag_state d;
  void SetUp() override {
    d.console.in = &in;
    d.console.out = &out;
  }
};

TEST_F(lagrange_fixture, ReproducesPolynomialsSteppingForward) {
  // Uneven abscissae; each order must reproduce every polynomial up to it.
  const array1<real> x = arr({0.0f, 0.7f, 1.5f, 2.0f, 3.2f, 4.1f, 5.0f});
  const int n = x.size();
  // Horner's scheme, with the highest power taking the smallest coefficient: degree 2 gives 0.25
  // t^2 + 0.5 t + 0.75.
  auto poly = [](int deg, real t) {
    real p = 0.0f;
    for (int k = 0; k <= deg; ++k) p = p * t + static_cast<real>(k + 1) * 0.25f;
    return p;
  };
  for (int m : {1, 2, 3}) {
    const int nw = 4;
    for (int deg = 0; deg <= m; ++deg) {
      array1<real> y(n), w(nw);
      for (int i = 1; i <= n; ++i) y(i) = poly(deg, x(i));
      // Declared outside the sweep because each fit starts its search from the previous istart.
      // The impossible order -9 shows that the call really writes the order.
      int order = -9, istart = 0;
      for (int k = 0; k <= 100; ++k) {
        const real xi = static_cast<real>(k) / 20.0f;
        plagr_fit(d, n, x, xi, nw, w, m, order, istart);
        ASSERT_EQ(order, m);
        // Summing over all nw weights, and not just the order + 1 in use, also catches stale
        // values left behind the stencil.
        real sum = 0.0f;
        for (int j = 1; j <= nw; ++j) sum += w(j);
        EXPECT_NEAR(sum, 1.0f, 1e-5);
        EXPECT_NEAR(plagr_eval(n, y, nw, w, order, istart), poly(deg, xi), 2e-4)
            << "m=" << m << " deg=" << deg << " xi=" << xi;
        EXPECT_LE(x(istart), xi);
        EXPECT_GE(x(istart + order), xi);
      }
      // Exact at every abscissa, the end points included.
      istart = 0;
      for (int i = 1; i <= n; ++i) {
        plagr_fit(d, n, x, x(i), nw, w, m, order, istart);
        EXPECT_NEAR(plagr_eval(n, y, nw, w, order, istart), y(i), 1e-5);
      }
    }
  }
  EXPECT_EQ(out.str(), "");  // stepping forward never warns
}

TEST_F(lagrange_fixture, OrderAndEnds) {
  array1<real> w(3);
  int order = 0, istart = 1;
  // Two points allow at most a straight line, so the requested order 2 becomes 1. At 1.25 the
  // weights are 2 - 1.25 = 0.75 and 1.25 - 1 = 0.25, and the unused third is cleared.
  plagr_fit(d, 2, arr({1, 2}), 1.25f, 3, w, 2, order, istart);
  EXPECT_EQ(order, 1);
  EXPECT_NEAR(w(1), 0.75f, 1e-6);
  EXPECT_NEAR(w(2), 0.25f, 1e-6);
  EXPECT_EQ(w(3), 0.0f);

  const array1<real> x = arr({0, 1, 2, 3, 4, 5});
  // Here the room for weights sets the limit: three weights carry order 2 at most, although 5 was
  // asked for and six points exist.
  plagr_fit(d, 6, x, 2.5f, 3, w, 5, order, istart);
  EXPECT_EQ(order, 2);

  istart = 3;
  // Outside the abscissae the end value is held and not extrapolated: the whole weight goes to the
  // nearest end point. On the right the stencil is points 4 to 6, so istart is 4 and the value is
  // y(6) = 7.
  plagr_fit(d, 6, x, -0.001f, 3, w, 2, order, istart);
  EXPECT_EQ(w.vec(), (std::vector<real>{1, 0, 0}));
  EXPECT_EQ(istart, 1);
  plagr_fit(d, 6, x, 5.001f, 3, w, 2, order, istart);
  EXPECT_EQ(w.vec(), (std::vector<real>{0, 0, 1}));
  EXPECT_EQ(istart, 4);
  const array1<real> y = arr({0, 0, 0, 0, 1, 7});
  EXPECT_EQ(plagr_eval(6, y, 3, w, order, istart), 7.0f);

  // A single point: order 0, weight 1.
  array1<real> w1(4);
  istart = 1;
  plagr_fit(d, 1, arr({2}), 2.0f, 4, w1, 3, order, istart);
  EXPECT_EQ(order, 0);
  EXPECT_EQ(w1(1), 1.0f);
  EXPECT_EQ(plagr_eval(0, y, 4, w1, -1, 1), 0.0f);  // an order below 0 gives 0
  EXPECT_EQ(out.str(), "");
}

TEST_F(lagrange_fixture, BackwardJumpWarnsOnceAndBisects) {
  const array1<real> x = arr({0, 1, 2, 3, 4, 5, 6, 7});
  array1<real> y(8), w(4);
  for (int i = 1; i <= 8; ++i) y(i) = x(i) * x(i);
  int order = 0, istart = 0;
  // Moves istart to the right-hand end without a warning, so that the following fit at 1.5 has to
  // go back past its starting point.
  plagr_fit(d, 8, x, 6.5f, 4, w, 2, order, istart);
  ASSERT_EQ(out.str(), "");
  plagr_fit(d, 8, x, 1.5f, 4, w, 2, order, istart);
  EXPECT_EQ(test::split_lines(out.str()),
            (std::vector<std::string>{" WARNING: Problem calculating starting location in plagr_fit",
                                      "   Using Bisection search"}));
  EXPECT_LE(x(istart), 1.5f);
  EXPECT_GE(x(istart + order), 1.5f);
  // An order 2 fit reproduces x^2 exactly, so 1.5^2 = 2.25 shows that the bisection found a usable
  // stencil.
  EXPECT_NEAR(plagr_eval(8, y, 4, w, order, istart), 2.25f, 1e-5);
}

TEST(FunctionLibrary, FirstNonIncreasingRow) {
  struct row {
    std::initializer_list<real> x;
    int expect;
  };
  // The result is the position, counted from 1, of the first value not above its predecessor, and
  // 0 if there is none. Equal neighbours count: {0, 1, 1, 3} gives 3. A single value has no
  // predecessor.
  for (const row& r : {row{{0, 1, 2.5f, 3}, 0}, row{{0, 1, 1, 3}, 3}, row{{2, 1, 3}, 2},
                       row{{0, 1, 2, 1.5f}, 4}, row{{7}, 0}}) {
    const array1<real> x = arr(r.x);
    EXPECT_EQ(first_nonincreasing(x.size(), x), r.expect);
  }
}
