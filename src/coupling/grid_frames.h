#pragma once
// A rotated frame in the horizontal coordinates: the frame's point (u, v)
// lies at (x0 + u cos a - v sin a, y0 + u sin a + v cos a). The flow grid's
// frame (origin and grid_angle) and the wave grid's (origin and azimuth) are
// both of this kind. Single precision throughout, angles in degrees.

#include <cmath>

#include "frame/constants.h"
#include "frame/real.h"

namespace xur {

struct grid_frame {
  real x0 = 0.0f, y0 = 0.0f;
  real cos_a = 1.0f, sin_a = 0.0f;

  grid_frame() = default;
  grid_frame(real x_origin, real y_origin, real angle_deg) : x0(x_origin), y0(y_origin) {
    const real a = angle_deg * deg_to_rad;
    cos_a = std::cos(a);
    sin_a = std::sin(a);
  }
  void to_world(real u, real v, real& X, real& Y) const {
    X = x0 + u * cos_a - v * sin_a;
    Y = y0 + u * sin_a + v * cos_a;
  }
  void to_frame(real X, real Y, real& u, real& v) const {
    u = (X - x0) * cos_a + (Y - y0) * sin_a;
    v = -(X - x0) * sin_a + (Y - y0) * cos_a;
  }
};

// The distance of the builders' searches.
inline real search_distance(real du, real dv) { return std::sqrt(du * du + 1e-15f + dv * dv); }

}  // namespace xur
