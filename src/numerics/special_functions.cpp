#include "numerics/special_functions.h"
#include "frame/constants.h"

#include <algorithm>
#include <cmath>

namespace xur {

namespace {

constexpr real euler_gamma = 0.5772157f;
constexpr real sqrt_2pi = 2.5066283f;

}  // namespace

real lognormal_pdf(real x, real mu, real sigma) {
  const real d = (std::log(x) - mu) / sigma;
  return std::exp(-0.5f * d * d) / (x * sigma * sqrt_2pi);
}

real inv_erf(real x) {
  if (x == 0.0f) return 0.0f;
  constexpr real a = 0.140012f;
  constexpr real k = 4.5468941f;  // 2 / (pi a)
  const real l = std::log(1.0f - x * x);
  const real c = 0.5f * l;
  const real r = std::sqrt(std::sqrt((k + c) * (k + c) - l / a) - k - c);
  return x > 0.0f ? r : -r;
}

real lognormal_quantile(real p, real mu, real sigma) {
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
      c = c * x * static_cast<real>(k) / (kp1 * kp1);
      sum += c;
      if (std::fabs(c / sum) <= 1.0e-15f) break;
    }
    // ln|x|: the series holds for negative arguments as well.
    return sum * x + euler_gamma + std::log(std::fabs(x));
  }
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
  real ser = 1.0f;
  for (int j = 1; j <= 6; ++j) ser += c[j - 1] / (x + static_cast<real>(j));
  const real tmp = x + 5.5f;
  return (x + 0.5f) * std::log(tmp) - tmp + std::log(sqrt_2pi * ser / x);
}

real beta_fn(real a, real b) { return std::exp(log_gamma(a) + log_gamma(b) - log_gamma(a + b)); }

std::complex<float> exp_integral_e1_complex(std::complex<float> z) {
  using cf = std::complex<float>;
  const real az = std::abs(z);
  if (az == 0.0f) return cf(1.0e30f, 0.0f);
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
  for (int k = 120; k >= 1; --k) {
    const real kf = static_cast<real>(k);
    t = kf / (1.0f + kf / (z + t));
  }
  cf result = std::exp(-z) / (z + t);
  if (z.real() <= 0.0f && z.imag() == 0.0f) result -= cf(0.0f, pi);
  return result;
}

real exp_integral_e1(real x) { return exp_integral_e1_complex({x, 0.0f}).real(); }

}  // namespace xur
