/*
 * Gives the critical Shields number either by one smooth formula or by a table of power laws.
 */
#include "sediment/transport/critical_shields.h"

#include <cmath>

namespace xur {

real critical_shields_number(real dstar) {
  return 0.3f / (1.0f + 1.2f * dstar) + 0.055f * (1.0f - std::exp(-0.02f * dstar));
}

real dstar_coefficients(real dstar) {
  struct range {
    double upper;       // exclusive upper bound of D*
    real coefficient;
    double exponent;
  };
  static constexpr range ranges[] = {
      {1.5, 0.126f, -0.44}, {10.0, 0.131f, -0.55}, {20.0, 0.0685f, -0.27},
      {40.0, 0.0173f, 0.19}, {150.0, 0.0115f, 0.30},
  };
  const double ds = static_cast<double>(dstar);
  // The bounds ascend, so the first match is the right range: D* = 10 fails 10 < 10 and takes the
  // third row, 0.0685 * 10^-0.27 = 0.0368.
  for (const range& r : ranges) {
    if (ds < r.upper) return r.coefficient * static_cast<real>(std::pow(ds, r.exponent));
  }
  return 0.052f;
}

}  // namespace xur
