#include "wave/physics/dispersion_current.h"

namespace xur {

namespace {
constexpr real g = 9.806f;  // m/s^2, the wave model's gravity
}

real guo_wavenumber(real omega, real h) {
  const real x = omega * std::sqrt(h / g);
  // expm1 keeps 1 - exp(-x^2.5) exact for the small x of long waves in
  // shallow water, where 1 - exp would round to zero.
  const real kh = x * x / std::pow(-std::expm1(-std::pow(x, 2.5f)), 0.4f);
  return kh / h;
}

namespace {

// Phase and group speeds and the intrinsic frequency of the wavenumber k
// (at least 1e-5) in the depth h.
wave_kinematics speeds_of(real k, real h) {
  const real kh = k * h;
  const real sigma = std::sqrt(g * k * std::tanh(std::min(kh, 10.0f)));
  const real c = sigma / k;
  return {c, group_velocity_ratio(kh) * c, sigma, k};
}

// The values without current, where the relation has no usable root.
wave_kinematics without_current(const dispersion_point& p) {
  const real c0 = p.omega / p.k0;
  return {c0, group_velocity_ratio(p.k0 * p.h) * c0, p.omega, p.k0};
}

}  // namespace

// Without a current (below 0.01 m/s) the explicit start value stands, and
// the answer depends on the direction only through the blocking test.
// |u cos(theta) + v sin(theta)| never exceeds |u| + |v|, in floating point
// as well, so a group speed above that is blocked in no direction.
dispersion_point dispersion_at(real h, real u, real v, real omega) {
  dispersion_point p;
  p.h = h;
  p.u = u;
  p.v = v;
  p.omega = omega;
  p.k0 = guo_wavenumber(omega, h);
  p.iterate = std::sqrt(u * u + v * v) >= 0.01f;
  if (!p.iterate) {
    if (p.k0 >= 1.0e-5f) {
      p.result = speeds_of(p.k0, h);
      p.every_direction = p.result.cg > std::fabs(u) + std::fabs(v);
    } else {
      p.result = without_current(p);
      p.every_direction = true;
    }
  }
  return p;
}

// With a current (U >= 0.01 m/s, whatever its direction) Newton's method
// is run from the start value on
//
//   F(k)  = (omega - k Ud)^2 - g k tanh(kh)
//   F'(k) = -2 Ud (omega - k Ud) - g tanh(kh) - g kh sech^2(kh)
//
// with the hyperbolic functions re-evaluated at every step (arguments
// clipped at 10, where tanh is 1 and sech^2 nothing to single precision).
// At most 40 steps; converged when a step changes k by less than 1e-5 of
// it. A vanishing slope, an iterate with kh outside (0, 30), no convergence,
// or a root on the branch omega - k Ud <= 0 (waves that the current turns
// round) gives up and falls back to the values without current, as does
// blocking: Ud + cg <= 0, the current carrying the energy backwards at
// least as fast as the waves carry it forward.
wave_kinematics wavenumber_current(const dispersion_point& p, real theta) {
  if (p.every_direction) return p.result;
  const real h = p.h;
  const real omega = p.omega;
  const real ud = p.u * std::cos(theta) + p.v * std::sin(theta);

  real k = p.k0;
  bool usable = true;
  if (p.iterate) {
    usable = false;
    for (int step = 1; step <= 40; ++step) {
      const real kh = std::min(k * h, 10.0f);
      const real t = std::tanh(kh);
      const real ch = std::cosh(kh);
      const real w = omega - k * ud;
      const real f = w * w - g * k * t;
      const real df = -2.0f * ud * w - g * t - g * k * h / (ch * ch);
      if (std::fabs(df) < 1.0e-10f) break;
      const real k_new = k - f / df;
      if (std::fabs(k_new - k) < 1.0e-5f * std::fabs(k_new)) {
        k = k_new;
        usable = omega - k * ud > 0.0f;
        break;
      }
      // The window is tested in double: k h of a runaway iterate may not
      // be representable in single precision.
      const double kh_new = static_cast<double>(k_new) * static_cast<double>(h);
      if (std::fabs(kh_new) >= 30.0 || kh_new <= 0.0) break;
      k = k_new;
    }
  }

  if (usable && k >= 1.0e-5f) {
    const wave_kinematics w = speeds_of(k, h);
    if (ud + w.cg > 0.0f) return w;
  }
  return without_current(p);
}

}  // namespace xur
