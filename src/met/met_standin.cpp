#include "met/met_standin.h"

#include "met/met_forcing.h"

#include <algorithm>
#include <cmath>

namespace xur {

void met_init(model_run&) {}
void met_print(model_run&) {}
// No forcing is read yet: the fields keep what they hold.
void wind_curve_update(model_run&) {}
void pres_curve_update(model_run&) {}
void met_field_update(model_run&) {}
void met_station_update(model_run&) {}
void wind_drag_update(model_run&) {}

// Drag coefficient of the wind law: (k / (14.56 - 2 ln W))^2 up to 30 m/s,
// then falling linearly to 0.0015. k is the drag coefficient factor of the
// meteorological settings, 0.4 until their cards exist.
real wind_roughness_ratio(real wx, real wy) {
  constexpr real factor = 0.4f;
  const real w = std::sqrt(wx * wx + wy * wy);
  real cd;
  if (w <= 30.0f) {
    const real r = factor / (14.56f - 2.0f * std::log(std::max(w, 0.01f)));
    cd = r * r;
  } else {
    cd = std::max(0.00386f - 4.0e-5f * w, 0.0015f);
  }
  return std::exp(1.0f - 0.4f / std::sqrt(cd));
}

}  // namespace xur
