#include "wave/physics/dispersion_current.h"
#include "frame/constants.h"

namespace xur {

namespace {
}

real guo_wavenumber(real omega, real h) {
  const real x = omega * std::sqrt(h / grav_wave);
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
  const real sigma = std::sqrt(grav_wave * k * std::tanh(std::min(kh, 10.0f)));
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

// With a current (U >= 0.01 m/s, whatever its direction) the relation is
// solved on its physical branch, where the intrinsic frequency is positive:
//
//   f(k)  = omega - k Ud - sigma(k),   sigma(k) = sqrt(g k tanh(kh)),
//   f'(k) = -Ud - cg(k),               cg = g (tanh(kh) + kh sech^2(kh)) / (2 sigma),
//
// over the whole range of kh, deep water included (tanh is 1 to single
// precision from kh = 10 on). sigma is concave in k, so f is convex, and
// Newton's method started where f > 0 and f' < 0 climbs to the root
// without overshooting it. With a following current f falls everywhere:
// the iteration may start anywhere, and a first step from beyond the root
// lands before it. Against the current (Ud < 0) the root of no current
// lies before the wanted root and f > 0 up to it; the start value without
// current is within 0.8 % of that root, so k0 / 1.01 is a safe start. An
// iterate where f no longer falls (f' >= 0) has passed the least f with f
// still positive: the relation has no root, the waves are blocked. At
// most 40 steps; converged when a step changes k by less than 1e-5 of it.
// No convergence, like blocking (Ud + cg <= 0, the current carrying the
// energy backwards at least as fast as the waves carry it forward), falls
// back to the values without current.
wave_kinematics wavenumber_current(const dispersion_point& p, real theta) {
  if (p.every_direction) return p.result;
  const real h = p.h;
  const real omega = p.omega;
  const real ud = p.u * std::cos(theta) + p.v * std::sin(theta);

  real k = p.k0;
  bool usable = true;
  if (p.iterate) {
    usable = false;
    if (ud < 0.0f) k = p.k0 / 1.01f;
    for (int step = 1; step <= 40; ++step) {
      const real t = std::tanh(std::min(k * h, 10.0f));
      const real sigma = std::sqrt(grav_wave * k * t);
      const real f = omega - k * ud - sigma;
      // 1 - tanh^2 is sech^2, and 0 where tanh is 1 (no overflow).
      const real cg = 0.5f * grav_wave * (t + k * h * (1.0f - t * t)) / sigma;
      const real df = -ud - cg;
      if (!(df < 0.0f)) break;  // blocked: the least f is positive
      real k_new = k - f / df;
      // A first step from far beyond the root of a following current
      // may cross k = 0; the root lies between 0 and k.
      if (!(k_new > 0.0f)) k_new = 0.5f * k;
      if (std::fabs(k_new - k) < 1.0e-5f * k_new) {
        k = k_new;
        usable = true;
        break;
      }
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
