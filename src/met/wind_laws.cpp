/*
 * Evaluates the drag coefficient and the roughness and height factors built on wind speed and
 * height; the lower bounds of 0.01 keep the logarithm and the division finite at zero.
 */
#include "met/wind_laws.h"

#include <algorithm>
#include <cmath>

namespace xur {

real wind_drag_coef(real w, real k) {
  if (w <= 30.0f) {
    const real r = k / (14.56f - 2.0f * std::log(std::max(w, 0.01f)));
    return r * r;
  }
  return std::max(0.00386f - 0.00004f * w, 0.0015f);
}

real wind_roughness_ratio(real wx, real wy, real k) {
  const real cd = wind_drag_coef(std::sqrt(wx * wx + wy * wy), k);
  return std::exp(1.0f - 0.4f / std::sqrt(cd));
}

real wind_height_correction(real z, real zref, real e) { return std::pow(zref / std::max(z, 0.01f), e); }

}  // namespace xur
