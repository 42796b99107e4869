/*
 * Computes the bed stress of one cell from a current, with or without waves, together with a
 * friction velocity and two speeds whose product with rho and cd gives that stress back.
 * set_wave_current_model has to run before the table-driven routines, which read the loaded
 * coefficients without looking at wavcur_model. The fitted routines leave early when waves are
 * negligible; otherwise they find a wave friction factor and hand mean_stress_of a rule for the
 * stress ratio. Nothing is kept between calls except the coefficient set in friction_state.
 */
#include "hydro/wave_current_stress.h"
#include "frame/constants.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace xur {

namespace {

// The early exit also keeps uw = 0 out of the friction factors, which divide by it or take its
// logarithm.
constexpr real no_waves = 0.001f;  // orbital velocities up to this count as none

// The wavcur_model codes that load a coefficient table.
enum table_model : int { model_data13 = 3, model_ht91 = 4, model_f84 = 5, model_dsk88 = 6, model_gm79 = 7 };

real current_speed(real u, real v) { return std::sqrt(u * u + v * v); }

real excursion(real uw, real t) { return t * uw / two_pi; }

// The small term keeps the result above zero, about 3.2e-8, when the stress is zero.
real friction_velocity(real tau, real rho) { return std::sqrt(tau / rho + 1.0e-15f); }

// Linear interpolation in log10 between the table entries at 2, 3, 4, 5,
// extended along the first and last segments.
real table_log_interp(const std::array<real, 4>& tab, real x) {
  // i is the upper-index segment choice: segment i joins x = i to x = i + 1, stored at i - 2 and i
  // - 1. Starting at 4 makes x of 5 or more extend the last segment.
  int i = 4;
  // Written as a negation so that NaN also lands here and is never cast to int; the result is then
  // NaN.
  if (!(x >= 2.0f))
    i = 2;
  else if (x < 5.0f)
    i = std::min(static_cast<int>(x), 4);
  // Weight of the lower entry. x = 3.25 gives i = 3 and w = 0.75; x = 5.5 gives i = 4 and w =
  // -0.5, which extrapolates.
  const real w = static_cast<real>(i + 1) - x;
  return w * tab[static_cast<std::size_t>(i - 2)] + (1.0f - w) * tab[static_cast<std::size_t>(i - 1)];
}

// Linear in c and in log_ratio. For b of HT91, c = 1 gives 0.78 at log_ratio 0 and 0.44 at
// log_ratio 1.
real coefficient(const std::array<real, 4>& x, real c, real log_ratio) {
  return x[0] + x[1] * c + (x[2] + x[3] * c) * log_ratio;
}

// Stress without waves, the first step of every wave-current model.
bed_stress no_wave_stress(real rho, real cd, real u, real v) {
  bed_stress r;
  r.speed = r.eff_speed = current_speed(u, v);
  r.tau = rho * cd * (u * u + v * v);
  r.ustar = friction_velocity(r.tau, rho);
  return r;
}

// The wave-current models under waves: y_of(tauc, tauw) gives the ratio of
// the mean stress to the current-alone stress.
template <class YFn>
bed_stress mean_stress_of(real rho, real cd, real fw, real u, real v, real us, real vs, real uw, YFn y_of) {
  bed_stress r;
  r.speed = current_speed(u - us, v - vs);
  const real tauc = rho * cd * r.speed * r.speed;
  const real tauw = 0.5f * rho * fw * uw * uw;
  const real y = y_of(tauc, tauw);
  r.tau = tauc * y;
  // The ratio goes into one speed only, so the product still equals tau: rho 1000, cd 0.0025,
  // speed 0.5 and y 1.2 give eff_speed 0.6 and tau 0.75.
  r.eff_speed = y * r.speed;
  r.ustar = friction_velocity(r.tau, rho);
  return r;
}

bed_stress parametric_stress(const wc_coef_set& tb, real rho, real cd, real fw, real u, real v,
                             real us, real vs, real uw, real thw) {
  // The angle needs no wrapping, because only |cos phi| is used: waves against the current count
  // like waves along it.
  const real phi = thw - std::atan2(v, u);
  return mean_stress_of(rho, cd, fw, u, v, us, vs, uw, [&](real tauc, real tauw) {
    return mean_stress_factor(tb, tauc, tauw, cd, fw, phi);
  });
}

}  // namespace

bed_stress bed_stress_current(real rho, real cd, real u, real v) {
  bed_stress r;
  r.speed = r.eff_speed = current_speed(u, v);
  r.tau = rho * cd * r.speed * r.speed;
  r.ustar = friction_velocity(r.tau, rho);
  return r;
}

bed_stress bed_stress_quadratic(const friction_state& fr, real rho, real cd, real u, real v,
                                real us, real vs, real uw) {
  bed_stress r;
  r.speed = current_speed(u - us, v - vs);
  // Waves enter through this speed alone, so uw = 0 falls back to the current-only form without a
  // threshold.
  r.eff_speed = std::sqrt(fr.wavcur_coef * uw * uw + r.speed * r.speed);
  r.tau = rho * cd * r.speed * r.eff_speed;
  r.ustar = friction_velocity(r.tau, rho);
  return r;
}

bed_stress wave_current_stress_data2(real rho, real nu, real cd, real z0, real u, real v, real us, real vs,
                                     real uw, real t) {
  if (uw <= no_waves) return no_wave_stress(rho, cd, u, v);
  const real fw = wave_fw_soulsby(nu, z0, uw, t);
  return mean_stress_of(rho, cd, fw, u, v, us, vs, uw, [](real tauc, real tauw) {
    // The ratio runs from 1 towards 2.2 as waves dominate; equal stresses give about 1.13.
    return 1.0f + 1.2f * std::pow(tauw / (tauc + tauw), 3.2f);
  });
}

bed_stress wave_current_stress_data13(const friction_state& fr, real rho, real nu, real cd, real z0, real u,
                                      real v, real us, real vs, real uw, real t, real thw) {
  if (uw <= no_waves) return no_wave_stress(rho, cd, u, v);
  const real fw = wave_fw_soulsby(nu, z0, uw, t);
  return parametric_stress(fr.wc_coef_table, rho, cd, fw, u, v, us, vs, uw, thw);
}

bed_stress wave_current_stress_ht91(const friction_state& fr, real rho, real h, real z0, real u, real v,
                                    real us, real vs, real uw, real t, real thw) {
  // Found before the wave test, so this drag coefficient also applies when there are no waves.
  const real cd = drag_coef_table(fr.wc_coef_table, h, z0);
  return wave_current_stress_fitted_model(fr, rho, cd, z0, u, v, us, vs, uw, t, thw);
}

bed_stress wave_current_stress_fitted_model(const friction_state& fr, real rho, real cd, real z0, real u, real v,
                                            real us, real vs, real uw, real t, real thw) {
  if (uw <= no_waves) return no_wave_stress(rho, cd, u, v);
  const real fw = wave_fw_table(fr.wc_coef_table, z0, uw, t);
  return parametric_stress(fr.wc_coef_table, rho, cd, fw, u, v, us, vs, uw, thw);
}

// G is written for HT91 alone, the one model whose drag coefficient comes from a table.
void set_wave_current_model(friction_state& fr) {
  wc_coef_set& tb = fr.wc_coef_table;
  switch (fr.wavcur_model) {
    case model_data13:
      tb.J = 8.8f;
      tb.b = {0.47f, 0.69f, -0.09f, -0.08f};
      tb.p = {-0.53f, 0.47f, 0.07f, -0.02f};
      tb.q = {2.34f, -2.41f, 0.45f, -0.61f};
      break;
    case model_ht91:
      tb.F = {-2.590267f, -3.604538f, -4.41455f, -5.083206f};
      tb.G = {-4.397343f, -5.334981f, -6.044866f, -6.564166f};
      tb.I = 0.82f;
      tb.J = 2.7f;
      tb.a = {-0.07f, 1.87f, -0.34f, -0.12f};
      tb.m = {0.72f, -0.33f, 0.08f, 0.34f};
      tb.n = {0.78f, -0.23f, 0.12f, -0.12f};
      tb.b = {0.27f, 0.51f, -0.10f, -0.24f};
      tb.p = {-0.75f, 0.13f, 0.12f, 0.02f};
      tb.q = {0.89f, 0.40f, 0.50f, -0.28f};
      break;
    case model_f84:
      tb.F = {-2.826834f, -3.812178f, -4.585368f, -5.184988f};
      tb.I = 0.80f;
      tb.J = 3.0f;
      tb.a = {-0.06f, 1.70f, -0.29f, 0.29f};
      tb.m = {0.67f, -0.29f, 0.09f, 0.42f};
      tb.n = {0.75f, -0.27f, 0.11f, -0.02f};
      tb.b = {0.29f, 0.55f, -0.10f, -0.14f};
      tb.p = {-0.77f, 0.10f, 0.27f, 0.14f};
      tb.q = {0.91f, 0.25f, 0.50f, 0.45f};
      break;
    case model_dsk88:
      tb.F = {-2.657832f, -3.868006f, -4.422849f, -5.019172f};
      tb.I = 0.82f;
      tb.J = 2.7f;
      tb.a = {0.05f, 1.62f, -0.38f, 0.25f};
      tb.m = {1.05f, -0.72f, -0.08f, 0.59f};
      tb.n = {0.66f, -0.25f, 0.19f, -0.03f};
      tb.b = {0.22f, 0.73f, -0.05f, -0.35f};
      tb.p = {-0.86f, 0.26f, 0.34f, -0.07f};
      tb.q = {-0.89f, 2.33f, 2.60f, -2.50f};
      break;
    case model_gm79:
      tb.F = {-2.24715f, -3.454598f, -4.305066f, -4.976234f};
      tb.I = 0.67f;
      tb.J = 0.5f;
      tb.a = {0.11f, 1.95f, -0.49f, -0.28f};
      tb.m = {0.65f, -0.22f, 0.15f, 0.06f};
      tb.n = {0.71f, -0.19f, 0.17f, -0.15f};
      tb.b = {0.73f, 0.40f, -0.23f, -0.24f};
      tb.p = {-0.68f, 0.13f, 0.24f, -0.07f};
      tb.q = {1.04f, -0.56f, 0.34f, -0.27f};
      break;
    default:  // QUAD and DATA2 need no table
      break;
  }
}

// nu, z0, uw and t must be positive. With a = 0.5, uw = 0.5, nu = 1e-6 and z0 = 0.001, smooth
// gives 0.004 and rough about 0.055, so rough is returned.
real wave_fw_soulsby(real nu, real z0, real uw, real t) {
  const real a = excursion(uw, t);
  const real rw = a * uw / nu;
  const real fw_smooth = rw <= 5.0e5f ? 2.0f / std::sqrt(rw) : 0.0521f * std::pow(rw, -0.187f);
  const real fw_rough = 0.237f * std::pow(a / (30.0f * z0), -0.52f);
  return std::max(fw_smooth, fw_rough);
}

real wave_fw_table(const wc_coef_set& tb, real z0, real uw, real t) {
  const real x = std::log10(t * uw / (two_pi * z0));
  // The cap acts on short excursions over rough beds: for HT91, x = 0.5 extrapolates to about 0.34
  // and returns 0.3.
  return std::min(std::exp(table_log_interp(tb.F, x)), 0.3f);
}

real drag_coef_table(const wc_coef_set& tb, real h, real z0) {
  // The floor on h keeps the logarithm finite at zero or negative depth. h = 10 and z0 = 0.001
  // give y = 4, hence about 0.00237.
  const real y = -std::log10(z0 / std::max(h, 1.0e-5f));
  return std::exp(table_log_interp(tb.G, y));
}

real mean_stress_factor(const wc_coef_set& tb, real tauc, real tauw, real cd, real fw, real phi) {
  // p can be negative, so x = 0 would make the power infinite.
  if (tauc < 1.0e-15f) return 1.0f;
  const real c = std::pow(std::fabs(std::cos(phi)), tb.J);
  const real lr = std::log10(fw / cd);
  const real b = coefficient(tb.b, c, lr), p = coefficient(tb.p, c, lr),
             q = coefficient(tb.q, c, lr);
  // Share of the current in the summed stress. For HT91 with c = 1, fw = cd and x = 0.5, the
  // factor is about 1.49.
  const real x = tauc / (tauc + tauw);
  return 1.0f + b * std::pow(x, p) * std::pow(1.0f - x, q);
}

real max_bed_stress(const wc_coef_set& tb, real tauc, real tauw, real cd, real fw, real phi) {
  const real c = std::pow(std::fabs(std::cos(phi)), tb.I);
  const real lr = std::log10(fw / cd);
  const real a = coefficient(tb.a, c, lr), m = coefficient(tb.m, c, lr),
             n = coefficient(tb.n, c, lr);
  // The sum of the stresses must be positive. Unlike the mean factor, this one multiplies that
  // sum: the same HT91 case gives about 1.94 times it.
  const real x = tauc / (tauc + tauw);
  return (1.0f + a * std::pow(x, m) * std::pow(1.0f - x, n)) * (tauc + tauw);
}

}  // namespace xur
