/*
 * Rates a grain against its mixture as a dimensionless factor, from diameters that must be
 * positive.
 */
#include "sediment/transport/hiding_functions.h"

#include <cmath>

namespace xur {

namespace {
constexpr real log10_19 = 1.278753f;
constexpr real log10_8 = 0.90309f;

real squared(real x) { return x * x; }
}  // namespace

real hiding_fn_egiazaroff(real dk, real dm) {
  const real r = dk / dm;
  return squared(log10_19 / std::log10(19.0f * r));
}

real hiding_fn_ashida(real dk, real dm) {
  const real r = dk / dm;
  // This branch keeps 19 r at 7.6 or more below, clear of the logarithm's zero at r = 1/19.
  if (r < 0.4f) return r;
  return squared(log10_8 / std::log10(19.0f * r));
}

real hiding_fn_hayashi(real dk, real dm) {
  const real r = dk / dm;
  // Both branches meet at 1 when r = 1.
  if (r < 1.0f) return r;
  return squared(log10_8 / std::log10(8.0f * r));
}

real power_ratio(real p, real q, real e) { return std::pow(q / p, e); }

real hiding_fn_wu(int n, const array1<real>& d, int k, const array1<real>& p, real m) {
  real weighted = 0.0f;
  real total = 0.0f;
  for (int j = 1; j <= n; ++j) {
    const real w = p(j) / (d(j) + d(k));
    weighted += w * d(j);
    total += w;
  }
  // Scaling all p alike changes nothing, since the scale cancels here.
  return std::pow(weighted / (d(k) * total), m);
}

}  // namespace xur
