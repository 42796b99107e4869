/*
 * Evaluates wave formulas on plain numbers and keeps no state between calls. The root finder for
 * the wavenumber is the shared base: the wave length is its inverse times 2 pi, and the JONSWAP
 * sum runs it once for each of its 97 frequencies. The cnoidal solver instead alternates between a
 * Newton step, fresh elliptic integrals and a new wave length. Both iterations have a fixed step
 * limit and return their last values without reporting that the limit was reached.
 */
#include "wave/physics/wave_formulas.h"

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"

namespace xur {

// The cap of 10 keeps sinh finite in single precision, so deep water gives a tiny velocity. With h
// = 2 and H = 2 the height used is 1.56.
real wave_orbital_velocity(real h, real H, real T, real L) {
  return pi * std::min(H, 0.78f * h) / (std::max(T, 2.0f) * std::sinh(std::min(two_pi * h / L, 10.0f)));
}

real wave_tanh_factor(real h, real H, real T) {
  // s is a time: the result is half of 0.38 H / s where s / T = 0.173, and longer periods raise
  // it.
  const real s = std::sqrt(h / grav);
  return 0.19f * (1.0f + std::tanh(1.34f - 7.76f * s / T)) * H / s;
}

// Newton's method on f(k) = g k tanh(kh) - (omega - Ue k)^2,
// f'(k) = g (tanh(kh) + kh sech^2(kh)) + 2 (omega - Ue k) Ue.
real wavenumber(diag_state& d, real omega, real theta, real h, real u, real v, real tolerance) {
  const real Ue = u * std::cos(theta) + v * std::sin(theta);
  const real x = omega * std::sqrt(h / grav);
  // For large x the bracket tends to 1 and k0 to omega^2 / g, the deep-water value; for small x,
  // k0 tends to omega / sqrt(g h), the long-wave value.
  const real k0 = x * x / std::pow(1.0f - std::exp(-std::pow(x, 2.4908f)), 0.4015f) / h;
  const real sigma0 = omega - Ue * k0;
  real k = 0.7f * sigma0 * sigma0 / (grav * std::tanh(k0 * h)) + 0.3f * k0;
  for (int step = 1; step <= 6; ++step) {
    const real t = std::tanh(k * h);
    const real sigma = omega - Ue * k;
    const real f = grav * k * t - sigma * sigma;
    const real df = grav * (t + k * h * (1.0f - t * t)) + 2.0f * sigma * Ue;
    const real next = k - f / df;
    // A NaN fails both comparisons and so reaches the next test; negative and infinite iterates
    // are caught here.
    if (next < 1e-6f || next > 1e6f) return 2.0f * k0;
    if (std::isnan(next)) {
      diag_write_block(d, {ff::list() << "ERROR: Calculated NaN value for wk in wavenumber",
                           ff::list() << "wa=" << omega, ff::list() << "wd=" << theta, ff::list() << "h=" << h,
                           ff::list() << "u=" << u, ff::list() << "v=" << v});
      return k0;
    }
    if (std::fabs(next - k) < tolerance) return next;
    k = next;
  }
  return k;
}

real wave_length(diag_state& d, real omega, real theta, real h, real u, real v, real tolerance) {
  return two_pi / wavenumber(d, omega, theta, h, u, v, tolerance);
}

jonswap_orbital orbital_velocity_jonswap(diag_state& d, real H, real Tp, real theta, real gamma, real h, real u,
                                         real v) {
  const real fp = 1.0f / Tp;
  const real A = 0.20519374f * H * H * fp * fp * fp * fp;
  real sum1 = 0.0f, sum2 = 0.0f;
  // The lowest terms add nothing: at r = 0.2 the exponent is -1.25 / 0.0016 = -781, which
  // underflows to zero.
  for (int m = 0; m <= 96; ++m) {
    const real r = 0.2f + 0.05f * static_cast<real>(m);
    const real f = r * fp;
    const real k = wavenumber(d, two_pi * f, theta, h, u, v);
    // These are 2 s^2 for the usual peak widths s = 0.09 and 0.07.
    const real c = r > 1.0f ? 0.0162f : 0.0098f;
    const real S = A * std::pow(f, -5.0f) * std::exp(-1.25f / (r * r * r * r)) *
                   std::pow(gamma, std::exp(-(r - 1.0f) * (r - 1.0f) / c));
    const real velocity = two_pi * f / std::sinh(k * h);
    const real Su = S * velocity * velocity;
    sum1 += Su;
    sum2 += f * Su;
  }
  return {std::sqrt(2.0f * 0.05f * fp * sum1), sum1 / sum2};
}

elliptic_integrals complete_elliptic_integrals(real m1) {
  // m1 must be positive for the logarithm. At m1 = 1 it vanishes and the coefficients of K and E
  // each add up to 1.5707963, pi / 2.
  const real lm = std::log(m1);
  const real a = 0.5f + 0.1213478f * m1 + 0.0288729f * m1 * m1;
  elliptic_integrals e;
  e.K = 1.3862944f + 0.1119723f * m1 + 0.0725296f * m1 * m1 - a * lm;
  e.E = 1.0f + 0.4630151f * m1 + 0.1077812f * m1 * m1 - (0.2452727f * m1 + 0.0412496f * m1 * m1) * lm;
  e.dK = 0.1119723f + 2.0f * 0.0725296f * m1 - (0.1213478f + 2.0f * 0.0288729f * m1) * lm - a / m1;
  return e;
}

cnoidal_wave cnoidal_parameters(const console_io& console, real H, real h, real T) {
  // The Newton step may overshoot below zero, where ln m1 has no value:
  // m1 is kept at a tiny positive floor (m just below 1, a solitary wave).
  constexpr real m1_floor = 1e-30f;
  const real c0 = std::sqrt(grav * h);
  cnoidal_wave w;
  w.L = std::sqrt(1.0f + H / h) * T * c0;
  w.Ur = H * w.L * w.L / (h * h * h);
  // For small m1, K is close to ln(4 / sqrt(m1)); setting K^2 = 0.1875 Ur with m near 1 gives this
  // start value.
  real m1 = std::min(1.0f, std::exp(2.0f * (std::log(4.0f) - std::sqrt(0.1875f * w.Ur))));
  m1 = std::max(m1, m1_floor);
  real D = H / h;
  elliptic_integrals e = complete_elliptic_integrals(m1);
  for (int it = 1; it <= 10; ++it) {
    const real a = 0.1875f * w.Ur;
    const real fm = (1.0f - m1) - a / (e.K * e.K);
    // Ur is held fixed in this derivative; its dependence on m1 enters through the update of L
    // below.
    const real dfm = -1.0f + 2.0f * a * e.dK / (e.K * e.K * e.K);
    m1 = std::clamp(m1 - fm / dfm, m1_floor, 1.0f);
    // D needs K and E at the new m1, and the next Newton step reuses them.
    e = complete_elliptic_integrals(m1);
    const real m = 1.0f - m1;
    D = (2.0f / m - 1.0f - 3.0f * e.E / (m * e.K)) * H / h;
    w.L = std::sqrt(1.0f + D) * T * c0;
    const real previous = w.Ur;
    w.Ur = H * w.L * w.L / (h * h * h);
    console.line((ff::list() << "i = " << it << ", em1 = " << m1 << ", Ur = " << w.Ur).str());
    if (std::fabs(previous - w.Ur) / std::fabs(w.Ur) <= 0.001f) break;
  }
  const real m = 1.0f - m1;
  const real ek = e.E / e.K;
  w.celerity = std::sqrt(grav * h * (1.0f + D));
  const real rest = 1.0f - m - ek;
  const real coef = (((3.0f * m - 5.0f) * m + (4.0f * m - 2.0f) * ek + 2.0f) / 3.0f - rest * rest) / (m * m);
  w.energy_coef = std::min(0.125f, coef);
  return w;
}

real breaking_dissipation(real h, real H, real T, real L, real water_density) {
  // In shallow water this tends to 0.78 h, in deep water to 0.14 L.
  const real Hm = 0.14f * L * std::tanh(two_pi * h / L * 0.78f / 0.88f);
  const real Hrms = H / std::sqrt(2.0f);
  const real r = Hrms * Hrms / (Hm * Hm);
  const real Qb = std::exp((0.9698f * r - 1.0f) / (0.6574f * r));
  // The threshold corresponds to r of about 0.70. Zero height gives r = 0, an exponent of minus
  // infinity and Qb = 0, so it returns here.
  if (Qb < 0.5f) return 0.0f;
  return 0.25f * water_density * grav * Qb * Hm * Hm / T;
}

}  // namespace xur
