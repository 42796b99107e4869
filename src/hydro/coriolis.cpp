/*
 * Evaluates the Coriolis parameter and its northward gradient from latitudes in degrees, at one
 * latitude or linearised over cell northings.
 */
#include "hydro/coriolis.h"
#include "frame/constants.h"

#include <cmath>

namespace xur {

namespace {

constexpr real two_omega = 1.4544411e-4f;  // 1/s
constexpr real earth_radius = 6371000.0f;  // m

}  // namespace

real coriolis_param(real latitude_deg) { return two_omega * std::sin(latitude_deg * deg_to_rad); }

real coriolis_beta(real latitude_deg) { return two_omega * std::cos(latitude_deg * deg_to_rad) / earth_radius; }

// f must already hold y.size() entries, since the loop assigns by index without resizing it.
void coriolis_beta_plane(real lat0_deg, real y0, const array1<real>& y, array1<real>& f) {
  const real lat0 = lat0_deg * deg_to_rad;
  for (int i = 1; i <= y.size(); ++i)
    f(i) = two_omega * std::sin(lat0) + (y(i) - y0) * two_omega * std::cos(lat0) / earth_radius;
}

}  // namespace xur
