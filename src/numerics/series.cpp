/*
 * Smooths, averages, rotates and analyses 1-based series in place or into caller's arguments. The
 * smoothers build each pass in a separate buffer, so a pass never reads its own output. Directions
 * are handled through Cartesian components, and smooth_magdir relies on smooth_moving_avg for both
 * of them.
 */
#include "numerics/series.h"
#include "frame/constants.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace xur {

namespace {
}

void smooth_moving_avg(int npass, int& width, int n, array1<real>& x) {
  if (width % 2 == 0) ++width;
  const int h = std::max(0, (width - 1) / 2);
  std::vector<real> next(static_cast<std::size_t>(std::max(n, 0)));
  for (int pass = 1; pass <= npass; ++pass) {
    for (int i = 1; i <= n; ++i) {
      // With n = 10 and width 5, h is 2; at i = 2 the left end limits k to 1, giving a mean of
      // three values.
      const int k = std::min({i - 1, n - i, h});
      real sum = 0.0f;
      for (int j = i - k; j <= i + k; ++j) sum += x(j);
      next[static_cast<std::size_t>(i - 1)] = sum / static_cast<real>(2 * k + 1);
    }
    for (int i = 1; i <= n; ++i) x(i) = next[static_cast<std::size_t>(i - 1)];
  }
}

void smooth_magdir(int npass, int& width, int n, array1<real>& mag, array1<real>& ang) {
  array1<real> u(n), v(n);
  for (int i = 1; i <= n; ++i) {
    // Averaging components avoids the jump at a full turn: equal vectors at 0.1 and 2 pi - 0.1
    // average to direction 0, not pi.
    u(i) = mag(i) * std::cos(ang(i));
    v(i) = mag(i) * std::sin(ang(i));
  }
  smooth_moving_avg(npass, width, n, u);
  smooth_moving_avg(npass, width, n, v);
  for (int i = 1; i <= n; ++i) {
    mag(i) = std::sqrt(u(i) * u(i) + v(i) * v(i));
    // Angles come back between -pi and pi, whatever range they had on entry.
    ang(i) = std::atan2(v(i), u(i));
  }
}

void vec_mean_dir(int n, const array1<real>& mag, const array1<real>& ang, real& mean_mag,
                  real& mean_ang) {
  real su = 0.0f, sv = 0.0f;
  for (int i = 1; i <= n; ++i) {
    su += mag(i) * std::cos(ang(i));
    sv += mag(i) * std::sin(ang(i));
  }
  // Needs n >= 1, since both sums are divided by n.
  const real ubar = su / static_cast<real>(n), vbar = sv / static_cast<real>(n);
  mean_mag = std::sqrt(ubar * ubar + vbar * vbar);
  mean_ang = std::atan2(vbar, ubar);
  if (mean_ang < 0.0f) mean_ang += two_pi;
  if (mean_ang > two_pi) mean_ang -= two_pi;
}

void rotate_vec(int n, real angle_deg, array1<real>& u, array1<real>& v) {
  if (std::fabs(angle_deg) < 1.0e-4f) return;
  const real t = angle_deg * deg_to_rad;
  const real c = std::cos(t), s = std::sin(t);
  for (int i = 1; i <= n; ++i) {
    // Both old values are saved because u(i) is overwritten before v(i) is formed. At 90 degrees
    // (1, 0) becomes (0, -1).
    const real ui = u(i), vi = v(i);
    u(i) = c * ui + s * vi;
    v(i) = -s * ui + c * vi;
  }
}

void mat_vec_product(int n, int m, const array2<real>& a, const array1<real>& c, array1<real>& y) {
  // The first column assigns rather than adds, which clears old contents of y; c(1) is read
  // regardless of m, so m must be at least 1.
  for (int j = 1; j <= n; ++j) y(j) = c(1) != 0.0f ? c(1) * a(j, 1) : 0.0f;
  for (int k = 2; k <= m; ++k) {
    if (c(k) == 0.0f) continue;
    for (int j = 1; j <= n; ++j) y(j) += c(k) * a(j, k);
  }
}

void smooth_conv_kernel(int width, const array1<real>& kernel, int n, array1<real>& x) {
  const int len = n + width - 1;
  std::vector<real> work(static_cast<std::size_t>(std::max(len, 0)));
  for (int j = 1; j <= len; ++j) {
    // Limits t so that j - t + 1 stays within 1..n. For n = 5 and width 3, j = 1 uses t = 1 only
    // and j = 4 uses all three weights.
    const int lo = std::max(1, j - n + 1), hi = std::min(width, j);
    real wsum = 0.0f;
    // The weights that overlap must not sum to zero, as they are divided by this sum.
    for (int t = lo; t <= hi; ++t) wsum += kernel(t);
    real acc = 0.0f;
    for (int t = lo; t <= hi; ++t) acc += kernel(t) / wsum * x(j - t + 1);
    work[static_cast<std::size_t>(j - 1)] = acc;
  }
  // Picks the centred part of the full convolution. Width 3 averages i-1..i+1; an even width
  // reaches one point further forward, so width 4 covers i-1..i+2.
  const int shift = width % 2 == 1 ? (width - 1) / 2 : width / 2;
  for (int i = 1; i <= n; ++i) x(i) = work[static_cast<std::size_t>(i + shift - 1)];
}

void smooth_conv_passes(int npass, int width, int n, array1<real>& x) {
  const array1<real> kernel(width, 1.0f / static_cast<real>(width));
  for (int pass = 1; pass <= npass; ++pass) smooth_conv_kernel(width, kernel, n, x);
}

vec_stats vec_series_stats(int n, const array1<real>& u, const array1<real>& v) {
  real su = 0.0f, sv = 0.0f;
  for (int i = 1; i <= n; ++i) {
    su += u(i);
    sv += v(i);
  }
  const real ubar = su / static_cast<real>(n), vbar = sv / static_cast<real>(n);
  real suu = 0.0f, svv = 0.0f, suv = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const real du = u(i) - ubar, dv = v(i) - vbar;
    suu += du * du;
    svv += dv * dv;
    suv += du * dv;
  }
  // Sample variances divide by n - 1.
  const real nm1 = static_cast<real>(n - 1);
  suu /= nm1;
  svv /= nm1;
  suv /= nm1;
  vec_stats st;
  // The half angle lies within -pi/2..pi/2. For u = v, suu = svv = suv = s gives pi/4, with
  // variances 2s and 0 along the two axes.
  st.axis_angle = 0.5f * std::atan2(2.0f * suv, suu - svv);
  st.opposite_angle = st.axis_angle + pi;
  // Both components must vary for this quotient to be defined.
  st.correlation = suv / (std::sqrt(suu) * std::sqrt(svv));
  const real dd = std::sqrt((suu - svv) * (suu - svv) + 4.0f * suv * suv);
  st.major_variance = 0.5f * (suu + svv + dd);
  st.minor_variance = 0.5f * (suu + svv - dd);
  return st;
}

}  // namespace xur
