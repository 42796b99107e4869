#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numerics/series.h"
#include "support/real_array.h"

using namespace xur;
using xur::test::real_array;

namespace {

void expect_series(const array1<real>& got, const std::vector<real>& want) {
  ASSERT_EQ(got.size(), static_cast<int>(want.size()));
  for (int i = 1; i <= got.size(); ++i)
    EXPECT_NEAR(got(i), want[static_cast<std::size_t>(i - 1)], 1e-5) << "i=" << i;
}

}  // namespace

TEST(Series, MovingAverage) {
  struct row {
    std::vector<real> x;
    int npass, width, width_after;
    std::vector<real> expect;
  };
  const row rows[] = {
      {{0, 0, 0, 10, 0, 0, 0}, 1, 3, 3, {0, 0, 10.f / 3, 10.f / 3, 10.f / 3, 0, 0}},
      // Width 4 smooths with 5; the window shrinks symmetrically at the ends.
      {{0, 0, 0, 10, 0, 0, 0}, 1, 4, 5, {0, 0, 2, 2, 2, 0, 0}},
      // Each pass starts from the whole previous pass.
      {{0, 0, 0, 9, 0, 0, 0}, 2, 3, 3, {0, 1, 2, 3, 2, 1, 0}},
      // Shorter than the window: the widest symmetric window that fits.
      {{1, 5, 3}, 1, 9, 9, {1, 3, 3}},
      {{1, 5, 3}, 1, 1, 1, {1, 5, 3}},
      {{1, 5, 3}, 0, 5, 5, {1, 5, 3}},
  };
  for (const row& r : rows) {
    array1<real> x(static_cast<int>(r.x.size()));
    x.vec() = r.x;
    int width = r.width;
    smooth_moving_avg(r.npass, width, x.size(), x);
    EXPECT_EQ(width, r.width_after);
    expect_series(x, r.expect);
  }
  // A straight line comes back unchanged.
  array1<real> line(20);
  for (int i = 1; i <= 20; ++i) line(i) = 2.0f - 0.5f * static_cast<real>(i);
  const array1<real> orig = line;
  int width = 7;
  smooth_moving_avg(3, width, 20, line);
  expect_series(line, orig.vec());
}

TEST(Series, MagnitudeDirectionSmoothing) {
  array1<real> mag = real_array({1, 4, 1, 4, 1}), ang = real_array({0.7f, 0.7f, 0.7f, 0.7f, 0.7f});
  int width = 2;
  smooth_magdir(1, width, 5, mag, ang);
  EXPECT_EQ(width, 3);
  expect_series(mag, {1, 2, 3, 2, 1});
  expect_series(ang, {0.7f, 0.7f, 0.7f, 0.7f, 0.7f});
  // Angles come back in (-pi, pi].
  array1<real> m2 = real_array({1, 1, 1}), a2 = real_array({4.0f, 4.0f, 4.0f});
  width = 3;
  smooth_magdir(1, width, 3, m2, a2);
  EXPECT_NEAR(a2(2), 4.0f - 6.2831853f, 1e-5);
}

TEST(Series, MeanDirectionAndRotation) {
  real mm = 0, ma = 0;
  vec_mean_dir(2, real_array({1, 1}), real_array({0.0f, 1.5707964f}), mm, ma);
  EXPECT_NEAR(mm, std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(ma, 0.7853982, 1e-6);
  vec_mean_dir(1, real_array({2}), real_array({-1.5707964f}), mm, ma);
  EXPECT_NEAR(mm, 2.0f, 1e-6);
  EXPECT_NEAR(ma, 4.712389, 1e-5);
  // The length of the mean vector, not the mean of the lengths.
  vec_mean_dir(2, real_array({1, 1}), real_array({0.0f, 3.1415927f}), mm, ma);
  EXPECT_NEAR(mm, 0.0f, 1e-6);

  array1<real> u = real_array({1, 0, 3}), v = real_array({0, 1, 4});
  rotate_vec(3, 90.0f, u, v);
  EXPECT_NEAR(u(1), 0.0f, 1e-6);
  EXPECT_NEAR(v(1), -1.0f, 1e-6);
  EXPECT_NEAR(u(2), 1.0f, 1e-6);
  EXPECT_NEAR(v(2), 0.0f, 1e-6);
  EXPECT_NEAR(std::hypot(u(3), v(3)), 5.0f, 1e-5);
  // Only pairs 1..n turn; tiny angles change nothing.
  array1<real> a = real_array({1, 2}), b = real_array({0, 0});
  rotate_vec(1, 30.0f, a, b);
  EXPECT_EQ(a(2), 2.0f);
  EXPECT_EQ(b(2), 0.0f);
  array1<real> c = real_array({0.3f}), dd = real_array({0.7f});
  rotate_vec(1, 0.00005f, c, dd);
  EXPECT_EQ(c(1), 0.3f);
  EXPECT_EQ(dd(1), 0.7f);
}

TEST(Series, MatrixProductSkipsZeroColumns) {
  const real nan = std::numeric_limits<real>::quiet_NaN();
  array2<real> a(2, 3);
  a(1, 1) = 1; a(1, 2) = nan; a(1, 3) = 3;
  a(2, 1) = 4; a(2, 2) = nan; a(2, 3) = 6;
  array1<real> y(2);
  mat_vec_product(2, 3, a, real_array({1, 0, 2}), y);
  expect_series(y, {7, 16});
  a(1, 1) = a(2, 1) = nan;
  mat_vec_product(2, 3, a, real_array({0, 0, 1}), y);
  expect_series(y, {3, 6});
}

TEST(Series, ConvolutionSmoothers) {
  // Odd width: centred window, cut on one side near the ends.
  array1<real> x = real_array({3, 6, 9, 0});
  smooth_conv_passes(1, 3, 4, x);
  expect_series(x, {4.5f, 6, 5, 4.5f});
  // Even width 2: the window x(i .. i+1).
  x = real_array({3, 6, 9, 0});
  smooth_conv_passes(1, 2, 4, x);
  expect_series(x, {4.5f, 7.5f, 4.5f, 0});
  x = real_array({3, 6, 9, 0});
  smooth_conv_passes(2, 3, 4, x);
  expect_series(x, {5.25f, 5.1666667f, 5.1666667f, 4.75f});
  // A kernel is renormalised where it overhangs the series.
  x = real_array({2, 4, 6});
  smooth_conv_kernel(3, real_array({1, 2, 1}), 3, x);
  expect_series(x, {8.f / 3, 4, 16.f / 3});
}

TEST(Series, PrincipalAxisStatistics) {
  const vec_stats s = vec_series_stats(4, real_array({1, 2, 3, 4}), real_array({1, 2, 3, 4}));
  EXPECT_NEAR(s.axis_angle, 0.7853982, 1e-6);
  EXPECT_NEAR(s.opposite_angle, 0.7853982 + 3.1415927, 1e-6);
  EXPECT_NEAR(s.correlation, 1.0f, 1e-6);
  EXPECT_NEAR(s.minor_variance, 0.0f, 1e-5);
  EXPECT_NEAR(s.major_variance, 10.0f / 3.0f, 1e-5);
}
