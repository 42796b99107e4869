/*
 * Collects numerical helpers that keep no state between calls; whatever must persist travels
 * through in/out arguments. Some routines build on others: the lognormal quantile on the inverse
 * error function, the beta function on log-gamma, and real E1 on the complex version. For
 * interpolation, plagr_fit must run first, because plagr_eval only applies the weights, order and
 * window start it produced. The array1 arguments are indexed from 1.
 */
#include "numerics/function_library.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "frame/diag.h"

namespace xur {

namespace {
constexpr real euler_gamma = 0.5772157f;
constexpr real sqrt_2pi = 2.5066283f;
constexpr real pi_f = 3.1415927f;
constexpr real deg2rad = 0.017453292f;
constexpr real two_omega = 1.4544411e-4f;  // 1/s
constexpr real earth_radius = 6371000.0f;  // m
}  // namespace

// ---- Special functions ------------------------------------------------------

real lognormal_pdf(real x, real mu, real sigma) {
  // x must be positive and sigma nonzero, since x goes into a logarithm and both divide.
  const real d = (std::log(x) - mu) / sigma;
  return std::exp(-0.5f * d * d) / (x * sigma * sqrt_2pi);
}

real inv_erf(real x) {
  if (x == 0.0f) return 0.0f;
  constexpr real a = 0.140012f;
  constexpr real k = 4.5468941f;  // 2 / (pi a)
  const real l = std::log(1.0f - x * x);
  const real c = 0.5f * l;
  // The root carries no sign, so the result is odd in x only through the sign put back on return.
  const real r = std::sqrt(std::sqrt((k + c) * (k + c) - l / a) - k - c);
  return x > 0.0f ? r : -r;
}

real lognormal_quantile(real p, real mu, real sigma) {
  // p must lie strictly between 0 and 1 to keep q inside the range of inv_erf. p = 0.5 gives q = 0
  // and the median exp(mu).
  const real q = 1.0f - 2.0f * p;
  return std::exp(mu - 1.4142135f * sigma * inv_erf(q));
}

real erf_series(real x) {
  // The series is used on |x| <= 3 only; beyond, erf is 1 to single
  // precision and the alternating series would diverge in rounding.
  if (x > 3.0f) return 1.0f;
  if (x < -3.0f) return -1.0f;
  const real b = 2.0f * x / 1.7724539f;
  const real bound = 1.0e-4f / b;  // negative for x < 0: every term is added
  const real x2 = x * x;
  real sum = 1.0f, t = 1.0f;
  for (int i = 1; i <= 40; ++i) {
    // With 2x / sqrt(pi) factored out, term i is (-1)^i x^(2i) / (i! (2i + 1)), built from the one
    // before; the first is -x^2 / 3.
    t = -t * x2 * static_cast<real>(2 * i - 1) / static_cast<real>(i * (2 * i + 1));
    if (std::fabs(t) <= bound) break;
    sum += t;
  }
  return std::min(1.0f, b * sum);
}

real exp_integral_ei(real x) {
  if (x == 0.0f) return -1.0e25f;
  if (x <= 40.0f) {
    real sum = 1.0f, c = 1.0f;
    for (int k = 1; k <= 100; ++k) {
      const real kp1 = static_cast<real>(k + 1);
      // One factor x is kept outside the sum, so term k is x^k / ((k + 1) (k + 1)!); the first is
      // x / 4.
      c = c * x * static_cast<real>(k) / (kp1 * kp1);
      sum += c;
      if (std::fabs(c / sum) <= 1.0e-15f) break;
    }
    // ln|x|: the series holds for negative arguments as well.
    return sum * x + euler_gamma + std::log(std::fabs(x));
  }
  // Above 40 the asymptotic series of i! / x^i is used. Twenty terms stay in its shrinking part,
  // as each factor i / x is below 0.5.
  real sum = 1.0f, term = 1.0f;
  for (int i = 1; i <= 20; ++i) {
    term = term * static_cast<real>(i) / x;
    sum += term;
  }
  return sum * std::exp(x) / x;
}

real log_gamma(real x) {
  static constexpr real c[6] = {76.180092f,  -86.505318f,  24.014099f,
                                -1.2317395f, 1.2086510e-3f, -5.3952394e-6f};
  // Lanczos approximation for x > 0; dividing by x inside the last logarithm turns ln gamma(x + 1)
  // into ln gamma(x).
  real ser = 1.0f;
  for (int j = 1; j <= 6; ++j) ser += c[j - 1] / (x + static_cast<real>(j));
  const real tmp = x + 5.5f;
  return (x + 0.5f) * std::log(tmp) - tmp + std::log(sqrt_2pi * ser / x);
}

// Combining logarithms avoids overflow in the separate gamma values: gamma(36) already exceeds
// single precision.
real beta_fn(real a, real b) { return std::exp(log_gamma(a) + log_gamma(b) - log_gamma(a + b)); }

std::complex<float> exp_integral_e1_complex(std::complex<float> z) {
  using cf = std::complex<float>;
  const real az = std::abs(z);
  if (az == 0.0f) return cf(1.0e30f, 0.0f);
  // The series also covers the left half plane up to |z| = 20, because the continued fraction
  // converges poorly near the negative real axis.
  if (az <= 10.0f || (z.real() < 0.0f && az < 20.0f)) {
    // The alternating series cancels heavily as |z| grows (its terms reach
    // thousands where E1(10) is 4e-6): it is summed in double precision and
    // until the terms no longer matter to the result, not just to the sum.
    using cd = std::complex<double>;
    const cd zd(z);
    cd s(1.0, 0.0), r(1.0, 0.0);
    for (int k = 1; k <= 150; ++k) {
      const double kp1 = static_cast<double>(k + 1);
      r = -r * static_cast<double>(k) * zd / (kp1 * kp1);
      s += r;
      if (std::abs(r) <= 1.0e-15 * std::abs(s)) break;
    }
    const cd e1 = -0.5772156649015329 - std::log(zd) + zd * s;
    return cf(static_cast<float>(e1.real()), static_cast<float>(e1.imag()));
  }
  cf t(0.0f, 0.0f);
  // The continued fraction is evaluated from its innermost level outwards, t being the tail
  // already summed, so its depth is fixed at 120.
  for (int k = 120; k >= 1; --k) {
    const real kf = static_cast<real>(k);
    t = kf / (1.0f + kf / (z + t));
  }
  cf result = std::exp(-z) / (z + t);
  // On the negative real axis the fraction stays real; subtracting i pi gives the same branch as
  // the logarithm in the series.
  if (z.real() <= 0.0f && z.imag() == 0.0f) result -= cf(0.0f, pi_f);
  return result;
}

// For negative x the real part equals -Ei(-x).
real exp_integral_e1(real x) { return exp_integral_e1_complex({x, 0.0f}).real(); }

// ---- Sorting and means ------------------------------------------------------

void sort_index(int n, array1<real>& x, array1<int>* index) {
  // Starting from the identity and repeating every swap of x keeps each position attached to its
  // value: (3, 1, 2) ends with index (2, 3, 1).
  if (index)
    for (int i = 1; i <= n; ++i) (*index)(i) = i;
  for (int i = 1; i <= n - 1; ++i) {
    int j = i;
    for (int k = i + 1; k <= n; ++k)
      if (x(k) < x(j)) j = k;
    if (j != i) {
      std::swap(x(i), x(j));
      if (index) std::swap((*index)(i), (*index)(j));
    }
  }
}

// n must be at least 1, since the sum is divided by it.
real array_mean(int n, const array1<real>& x) {
  real sum = 0.0f;
  for (int i = 1; i <= n; ++i) sum += x(i);
  return sum / static_cast<real>(n);
}

// ---- Coriolis ---------------------------------------------------------------

real coriolis_param(real latitude_deg) { return two_omega * std::sin(latitude_deg * deg2rad); }

// Linear expansion of the sine about lat0; f needs at least y.size() entries. At the equator only
// the slope remains, about 2.28e-11 per metre of y - y0.
void coriolis_beta_plane(real lat0_deg, real y0, const array1<real>& y, array1<real>& f) {
  const real lat0 = lat0_deg * deg2rad;
  for (int i = 1; i <= y.size(); ++i)
    f(i) = two_omega * std::sin(lat0) + (y(i) - y0) * two_omega * std::cos(lat0) / earth_radius;
}

// ---- Water properties ---------------------------------------------------------

real water_kinematic_viscosity(real t) {
  return (1.793f - 0.06149f * t + 0.001519f * t * t - 2.436e-5f * t * t * t +
          1.773e-7f * t * t * t * t) *
         1.0e-6f;
}

real seawater_dynamic_viscosity(real t, real s) {
  return 1.802863e-3f - 6.1086e-5f * t + 1.31419e-6f * t * t - 1.35576e-8f * t * t * t +
         2.15123e-6f * s + 3.59406e-11f * s * s;
}

// The salinity term vanishes at s = 35, so t = 10 there gives 1028.14 - 0.735 - 0.469 = 1026.936.
real seawater_density_simple(real t, real s) {
  return 1028.14f - 0.0735f * t - 0.00469f * t * t + (0.802f - 0.002f * t) * (s - 35.0f);
}

real seawater_density_eckart(real t, real s) {
  const real p = 5890.0f + 38.0f * t - 0.375f * t * t + 3.0f * s;
  return 1000.0f * p /
         (1779.5f + 11.25f * t - 0.0745f * t * t - (3.8f + 0.01f * t) * s + 0.698f * p);
}

namespace {

// One-atmosphere equation of state; c3 is the T^3 coefficient of the pure
// water density, the one place where the two variants differ.
real unesco_density(real t, real s, real c3) {
  // s must not be negative, because the power 1.5 would give NaN; s = 0 leaves the pure water
  // polynomial.
  const real t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
  const real rho_w = 999.8426f + 6.793952e-2f * t - 9.095290e-3f * t2 + c3 * t3 -
                     1.120083e-6f * t4 + 6.536332e-9f * t5;
  const real a = 0.824493f - 4.0899e-3f * t + 7.6438e-5f * t2 - 8.2467e-7f * t3 + 5.3875e-9f * t4;
  const real b = -5.72466e-3f + 1.0227e-4f * t - 1.6546e-6f * t2;
  return rho_w + a * s + b * std::pow(s, 1.5f) + 4.8314e-4f * s * s;
}

}  // namespace

real seawater_density_b(real t, real s) { return unesco_density(t, s, 1.001685e-4f); }
real seawater_density(real t, real s) { return unesco_density(t, s, 1.00168e-4f); }

// ---- Streamline curvature ----------------------------------------------------

real streamline_curvature(real u, real v, real s, real dudx, real dudy, real dvdx, real dvdy) {
  // s^1.5 is the speed cubed. The floor prevents a division by zero in still water. For u = 0, v =
  // 1, dudy = -1 and dvdx = 1, a unit-radius counterclockwise rotation, the result is +1.
  const real sp = std::max(s, 1.0e-6f);
  return (dvdx * u * u + (dvdy - dudx) * u * v - dudy * v * v) / std::pow(sp, 1.5f);
}

// ---- Lagrange interpolation --------------------------------------------------

void plagr_fit(diag_state& d, int n, const array1<real>& x, real xi, int nw, array1<real>& w,
               int m, int& order, int& istart) {
  assert(w.size() >= nw && x.size() >= n);
  // A polynomial of this order needs order + 1 points, so both the curve length and the weight
  // array cap it; a single point gives order 0, a constant.
  order = std::min({n - 1, nw - 1, m});
  for (int j = 1; j <= nw; ++j) w(j) = 0.0f;
  if (n < 1) {  // no curve: nothing to weight, plagr_eval gives 0
    istart = 1;
    return;
  }
  // Outside the curve nothing is extrapolated: the whole weight goes to the first value here and
  // to the last one below, where istart + order = n.
  if (xi < x(1)) {
    w(1) = 1.0f;
    istart = 1;
    return;
  }
  if (xi > x(n)) {
    w(order + 1) = 1.0f;
    istart = n - order;
    return;
  }
  const int last = n - order;  // last possible window start
  // The search only moves forward from the caller's start. With x = (0, 10, 20, 30), order 1, xi =
  // 25 and istart = 1, it stops at 3, the window from 20 to 30.
  int s = std::max(istart, 1);
  while (s <= last && x(s + order) < xi) ++s;
  if (s <= last && x(s) <= xi && xi <= x(s + order)) {
    istart = s;
  } else {
    d.console.line(" WARNING: Problem calculating starting location in plagr_fit");
    d.console.line("   Using Bisection search");
    if (last == 1) {
      istart = 1;
    } else {
      // hi is exclusive and x(lo) <= xi holds throughout, so lo ends on the last permitted window
      // start not beyond xi.
      int lo = 1, hi = last + 1;
      while (lo + 1 < hi) {
        const int mid = (lo + hi) / 2;
        if (xi < x(mid))
          hi = mid;
        else
          lo = mid;
      }
      istart = lo;
    }
  }
  real sum = 0.0f;
  for (int i = 0; i <= order; ++i) {
    // Lagrange basis product; equal abscissae in a window would divide by zero. For points 10 and
    // 20 with xi = 12.5 the weights are 0.75 and 0.25.
    real wi = 1.0f;
    const real xi_i = x(istart + i);
    for (int k = 0; k <= order; ++k) {
      if (k == i) continue;
      const real xk = x(istart + k);
      wi *= (xi - xk) / (xi_i - xk);
    }
    w(i + 1) = wi;
    sum += wi;
  }
  // The weights sum to 1 except for rounding; dividing by the sum removes that drift, so a
  // constant curve is reproduced.
  for (int j = 1; j <= nw; ++j) w(j) /= sum;
}

// One fit can serve several curves on the same abscissae; the unnamed lengths are not checked.
real plagr_eval(int, const array1<real>& y, int, const array1<real>& w, int order, int istart) {
  real sum = 0.0f;
  for (int j = 0; j <= order; ++j) sum += w(j + 1) * y(istart + j);
  return sum;
}

int first_nonincreasing(int n, const array1<real>& x) {
  // The negated comparison also reports a NaN abscissa, which a plain <= would let through.
  for (int i = 2; i <= n; ++i)
    if (!(x(i) > x(i - 1))) return i;
  return 0;
}

// ---- Secant root ----------------------------------------------------------------

void secant_root(param_fn f, real target, real param, std::array<real, 3>& xs,
                 std::array<real, 2>& res, real& xtol, real& ftol, int& maxit) {
  res[0] = target - f(param, xs[0]);
  res[1] = target - f(param, xs[1]);
  int i = 1;
  real d = 0.0f;
  if (maxit >= 1) {
    for (;;) {
      if (res[0] == res[1]) {
        // No secant through two equal residuals: stay at the last point.
        xs[2] = xs[1];
        d = 0.0f;
        break;
      }
      // For target 4, f = x^2 and starts 1 and 3 the residuals are 3 and -5, and the next point is
      // 1.75.
      xs[2] = xs[1] - (xs[0] - xs[1]) * res[1] / (res[0] - res[1]);
      d = std::fabs(xs[1] - xs[2]);
      // Leaving here skips evaluating f at the new point, so the returned residual belongs to
      // xs[1], not xs[2].
      if (d < xtol) break;
      xs[0] = xs[1];
      xs[1] = xs[2];
      res[0] = res[1];
      res[1] = target - f(param, xs[1]);
      if (std::fabs(res[1]) < ftol) break;
      ++i;
      // Running out of iterations leaves i at maxit + 1, so a returned count above the one passed
      // in marks a search that met neither tolerance.
      if (i > maxit) break;
    }
  }
  // The tolerances and the limit are overwritten with results, so a caller must set them again
  // before the next call.
  xtol = d;
  ftol = res[1];
  maxit = i;
}

}  // namespace xur
