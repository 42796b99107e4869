#pragma once
// Linear dispersion of surface gravity waves on a depth-averaged current,
// for one wave component (one direction, one frequency) at one point:
//
//   (omega - k Ud)^2 = g k tanh(k h),   Ud = u cos(theta) + v sin(theta),
//
// with omega the absolute angular frequency (rad/s), k the wavenumber
// (rad/m), h the depth (m), (u, v) the current along the grid's axes (m/s)
// and theta the direction of propagation from the grid's x axis (radians).
// The intrinsic frequency sigma = omega - k Ud = sqrt(g k tanh kh); the
// speeds c = sigma / k and cg = n c are relative to the current. g is
// 9.806 m/s^2 here.
//
// The routine sits in the innermost loop of the wave march (per cell,
// frequency and bin) and of the flow side's per-cell update: it allocates
// nothing and never fails. Where the relation has no usable root (blocking
// by an opposing current, a diverging iteration) it returns the values
// without the current.

#include <algorithm>
#include <cmath>

#include "frame/real.h"

namespace xur {

struct wave_kinematics {
  real c = 0.0f;      // m/s, phase speed relative to the current
  real cg = 0.0f;     // m/s, group speed relative to the current
  real sigma = 0.0f;  // rad/s, intrinsic angular frequency
  real k = 0.0f;      // rad/m, wavenumber
};

// n = cg / c = 1/2 + kh / sinh(2 kh), with both kh and 2 kh clipped (at 5
// and 10) where the hyperbolic sine would overflow in single precision; the
// clip changes nothing for 2 kh <= 10 and leaves n = 0.50045 beyond, close
// to its deep-water limit 1/2. kh must be positive.
inline real group_velocity_ratio(real kh) {
  return 0.5f + std::min(kh, 5.0f) / std::sinh(std::min(2.0f * kh, 10.0f));
}

// The explicit wavenumber without current of Guo (2002), Coastal
// Engineering 45:71, within 0.8 % of the root (largest near kh = 0.56):
//   x = omega sqrt(h / g),  k h = x^2 / (1 - exp(-x^2.5))^0.4.
real guo_wavenumber(real omega, real h);

// What the relation holds at one point for one frequency whatever the
// direction: the start value, the values without current that every
// failure falls back to and, when the current is too weak to shift the
// root (below 0.01 m/s) and too weak to block the waves in any direction,
// the answer for every direction. The wave march prepares a point once and
// asks it for each direction bin, so that the start value and the
// hyperbolic functions are not evaluated again for every bin.
struct dispersion_point {
  real h = 0.0f;      // m, positive
  real u = 0.0f;      // m/s, current along x
  real v = 0.0f;      // m/s, current along y
  real omega = 0.0f;  // rad/s
  real k0 = 0.0f;     // rad/m, the explicit start value
  bool iterate = false;          // the current reaches 0.01 m/s: Newton's method runs per direction
  bool every_direction = false;  // `result` holds in every direction
  wave_kinematics result;        // the answer in every direction, when every_direction
};

// h m (positive), u and v m/s, omega rad/s.
dispersion_point dispersion_at(real h, real u, real v, real omega);

// The relation at a prepared point in the direction theta (radians).
wave_kinematics wavenumber_current(const dispersion_point& p, real theta);

// theta radians, h m (positive), u and v m/s, omega rad/s.
inline wave_kinematics wavenumber_current(real theta, real h, real u, real v, real omega) {
  return wavenumber_current(dispersion_at(h, u, v, omega), theta);
}

}  // namespace xur
