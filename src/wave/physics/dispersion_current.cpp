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

// Without a current the explicit start value stands. With one (U >= 0.01
// m/s, whatever its direction) the relation is solved on its physical
// branch, where the intrinsic frequency is positive:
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
wave_kinematics wavenumber_current(real theta, real h, real u, real v, real omega) {
  const real k0 = guo_wavenumber(omega, h);
  const real speed = std::sqrt(u * u + v * v);
  const real ud = u * std::cos(theta) + v * std::sin(theta);

  real k = k0;
  bool usable = true;
  if (speed >= 0.01f) {
    usable = false;
    if (ud < 0.0f) k = k0 / 1.01f;
    for (int step = 1; step <= 40; ++step) {
      const real t = std::tanh(std::min(k * h, 10.0f));
      const real sigma = std::sqrt(g * k * t);
      const real f = omega - k * ud - sigma;
      // 1 - tanh^2 is sech^2, and 0 where tanh is 1 (no overflow).
      const real cg = 0.5f * g * (t + k * h * (1.0f - t * t)) / sigma;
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
    const real kh = k * h;
    const real sigma = std::sqrt(g * k * std::tanh(std::min(kh, 10.0f)));
    const real c = sigma / k;
    const real cg = group_velocity_ratio(kh) * c;
    if (ud + cg > 0.0f) return {c, cg, sigma, k};
  }

  const real c0 = omega / k0;
  return {c0, group_velocity_ratio(k0 * h) * c0, omega, k0};
}

}  // namespace xur
