#include "sediment/transport/totcorr_tables.h"

#include <algorithm>
#include <cmath>

#include "numerics/special_functions.h"
#include "sediment/transport/totcorr_table_data.h"

namespace xur {

namespace {

struct uniform_axis {
  real first;  // the first node
  real step;
  int count;
};

constexpr uniform_axis x_axis{0.0001f, 0.0001f, totcorr_nx};
constexpr uniform_axis y_exponential{0.01f, 1.01f, totcorr_ny};
constexpr uniform_axis y_rouse{0.001f, 0.05f, totcorr_ny};

// The interval [i, i + 1] of the axis that holds v, and the weight of node
// i + 1 in it. The position is held to the nodes' range first, so that
// beyond the ends the end node's value holds (a NaN goes to the first).
void locate(const uniform_axis& a, real v, int& i, real& w) {
  real p = (v - a.first) / a.step + 1.0f;
  if (!(p > 1.0f)) p = 1.0f;
  const real last = static_cast<real>(a.count);
  if (p > last) p = last;
  i = std::min(static_cast<int>(p), a.count - 1);
  w = p - static_cast<real>(i);
}

real bilinear(const sed_lookup_tables& t, const uniform_axis& ya, real x, real y) {
  int ix = 1, iy = 1;
  real wx = 0.0f, wy = 0.0f;
  locate(x_axis, x, ix, wx);
  locate(ya, y, iy, wy);
  const array2<real>& T = t.T;
  return (T(ix, iy) * (1.0f - wx) + T(ix + 1, iy) * wx) * (1.0f - wy) +
         (T(ix, iy + 1) * (1.0f - wx) + T(ix + 1, iy + 1) * wx) * wy;
}

}  // namespace

void build_lookup_tables(sed_lookup_tables& t, int conc_profile) {
  const bool exponential = conc_profile == 1;
  const real* values = exponential ? totcorr_exponential_values : totcorr_rouse_values;
  t.profile = exponential ? 1 : 2;
  t.T.resize(totcorr_nx, totcorr_ny);
  for (int ix = 1; ix <= totcorr_nx; ++ix) {
    for (int iy = 1; iy <= totcorr_ny; ++iy) t.T(ix, iy) = values[(ix - 1) * totcorr_ny + (iy - 1)];
  }
}

real table_lookup_a(const sed_lookup_tables& t, real x, real y) { return bilinear(t, y_exponential, x, y); }

real table_lookup_b(const sed_lookup_tables& t, real x, real y) { return bilinear(t, y_rouse, x, y); }

real exp_profile_factor(real a, real P) {
  const real L = std::log(1.0f / a);
  const real X = 30.0f * a * P;
  const real D1 = -exp_integral_e1(X) - 3.4011974f * std::exp(-X);
  const real D2 = -exp_integral_e1(P) - L * std::exp(-P);
  const real f = std::exp(X) / ((L - 1.0f) * (1.0f - std::exp(X) / std::exp(P))) * (D2 - D1);
  return std::min(std::max(f, 0.1f), 1.0f);
}

}  // namespace xur
