/*
 * Evaluates friction and ripple formulas on scalars, keeping no state between calls except the
 * flag in run that limits the drag-bound warning to one. The two wrappers that take a run add this
 * warning to the drag laws of the same name; the other formulas call those laws directly, without
 * it. The orbital excursion feeds the Swart factor, which together with the log-law drag gives the
 * ripple predictor its wave and current Shields numbers.
 */
#include "hydro/bed_friction.h"

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr real kappa = 0.4f;
constexpr real third = 0.3333f;      // the exponent of the Manning conversions

void warn_bound_once(model_run& run, bool bounded) {
  if (!bounded || run.hydro.friction.drag_bound_warned) return;
  run.hydro.friction.drag_bound_warned = true;
  diag_warning(run.diag, "Roughness length too large for the water depth",
               "  The drag laws hold z0/h at or below exp(-2) where this occurs");
}

real excursion(real uw, real t) { return t * uw / two_pi; }

}  // namespace

// ---- Conversions -------------------------------------------------------------

real drag_coefficient_log(model_run& run, real h, real z0) {
  bool bounded = false;
  const real cd = drag_coefficient_log(h, z0, &bounded);
  warn_bound_once(run, bounded);
  return cd;
}

// Takes z0 before h, the reverse of drag_coefficient_log; both are real, so swapped arguments
// still compile.
real drag_coefficient_log_b(model_run& run, real z0, real h) {
  bool bounded = false;
  const real cd = drag_coefficient_log_b(z0, h, &bounded);
  warn_bound_once(run, bounded);
  return cd;
}

// Solves the log law for z0: cd = 0.0025 and h = 2 give 2 / exp(9), about 2.5e-4.
real roughness_from_drag(real cd, real h) {
  return std::max(h / std::exp(kappa / std::sqrt(cd) + 1.0f), 1.0e-6f);
}

real manning_from_drag(real cd, real h, real h_cap) {
  return std::sqrt(cd * std::pow(std::min(h, h_cap), third) * gravinv);
}

// For positive n the floor of 0.1 n keeps the divisor positive at zero or negative depth.
real drag_from_manning(real n, real h, real h_cap) {
  return grav * n * n / std::pow(std::max(std::min(h, h_cap), 0.1f * n), third);
}

// ---- Other called functions --------------------------------------------------------

real minus_two_log10(real x) { return -2.0f * std::log10(x); }

velocity_difference velocity_difference_components(real c, real ua, real va, real ub, real vb) {
  velocity_difference r;
  r.dx = ua - ub;
  r.dy = va - vb;
  // The floor makes equal velocities give ex = ey = 0 instead of 0 / 0.
  r.d = std::max(std::sqrt(r.dx * r.dx + r.dy * r.dy), 1.0e-8f);
  r.ex = c * r.dx / r.d;
  r.ey = c * r.dy / r.d;
  return r;
}

// ---- Further formulas ------------------------------------------------------------

real drag_transitional(const flow_constants& fc, real h, real z0, real u) {
  const real nu = fc.kin_viscosity;
  const real g0 = drag_coefficient_log(h, z0) * u;
  real g = g0, m = g0;
  // g holds CD U, so u g is the squared shear velocity. Passes repeat until g changes by under 0.1
  // percent; after ten the last value is returned as it stands.
  for (int it = 1; it <= 10; ++it) {
    const real ustar = std::sqrt(std::fabs(u * g));
    const real re = h * ustar / nu;
    if (re <= 11.63f) {
      m = nu / h;
    } else {
      const real ks = 30.0f * z0 * ustar / nu;
      // The sine rises from 0 at ks = 2.25 to 1 at ks = 90, so db joins its smooth and rough forms
      // without a jump.
      real db = 0.0f;
      if (ks >= 90.0f)
        db = 2.5f * std::log(ks) - 3.3f;
      else if (ks >= 2.25f)
        db = (2.5f * std::log(ks) - 3.3f) * std::sin(0.4258f * (std::log(ks) - 0.811f));
      m = kappa * ustar / std::log(std::max(re, 0.001f) * std::exp(kappa * (5.2f - db)));
    }
    // Outside 0 to 1 the iterate is dropped for the plain log-law value.
    if (m < 0.0f || m > 1.0f) return g0;
    if (std::fabs(m - g) / g < 0.001f) return g;
    g = m;
  }
  return m;
}

// The cap acts once A / (30 z0) falls below about 1.57; uw = 0 also gives 0.3.
real wave_fw_swart(real z0, real uw, real t) {
  const real a = excursion(uw, t);
  return std::min(std::exp(5.213f * std::pow(a / (30.0f * z0), -0.194f) - 5.977f), 0.3f);
}

real manning_from_roughness(real z, real h) {
  return std::pow(h, 1.0f / 6.0f) /
         (18.0f * std::log(kappa * h / std::max(std::min(z, h), 1.0e-5f)));
}

void ripple_predictor(real s, real d, real dstar, real thcr, real h, real u, real uw, real t,
                      real& eta, real& lambda, const real* dt) {
  const real sgd = (s - 1.0f) * grav * d;
  const real cd = drag_coefficient_log_b(d / 12.0f, h);
  const real thc = cd * u * u / sgd;
  const real a = excursion(uw, t);
  // 2.5 d / 30 equals the d / 12 of the current drag, so both Shields numbers use the same grain
  // roughness.
  const real fw = wave_fw_swart(2.5f * d / 30.0f, uw, t);
  const real thw = 0.5f * fw * uw * uw / sgd;
  if (thcr >= std::max(thc, thw)) return;

  // Wave ripples.
  const real rel = a / d;
  // At rel = 6000 the divisor below reaches about 9.206, so the wavelength is continuous there.
  real lw = a / 9.2063f, hw = 0.0f;
  if (rel < 6000.0f) {
    lw = a / (1.0f + 0.00187f * rel * (1.0f - std::exp(-std::pow(2.0e-4f * rel, 1.5f))));
    hw = 0.15f * lw * (1.0f - std::exp(-std::pow(5000.0f / rel, 3.5f)));
  }
  // Current ripples, washed out between the two Shields numbers.
  const real lc = (500.0f + 1881.0f * std::pow(dstar, -1.5f)) * d;
  real hc = 202.0f * std::pow(dstar, -0.554f) * d;
  real th_lo = 0.916f, th_hi = 1.25f;
  if (dstar > 1.58f) {
    th_lo = 1.66f * std::pow(dstar, -1.3f);
    th_hi = 2.26f * std::pow(dstar, -1.3f);
  }
  // With limits 0.916 and 1.25, thc = 1.083 leaves half the current ripple height.
  if (thc > th_hi)
    hc = 0.0f;
  else if (thc > th_lo)
    hc *= (th_hi - thc) / (th_hi - th_lo);

  const real eta_eq = std::max(hc, hw), lambda_eq = std::max(lc, lw);
  if (!dt) {
    eta = eta_eq;
    lambda = lambda_eq;
    return;
  }
  const real step = *dt;
  const real p = std::pow(uw * uw / sgd, 1.07f);
  // Washed-out current ripples have hc = 0, and the time scale then falls back to the wave period.
  const real ts = std::max(hc * lc / std::sqrt(sgd * d * d), t);
  // Excess of the current Shields number; none when the waves alone move
  // the bed (a negative power 1.5 has no real value).
  const real e = std::pow(std::max(thc - thcr, 0.0f), 1.5f);
  // The 1.6 ts / step term holds the exponent at 1.6 or more, so one call closes at least 80
  // percent of the gap.
  const real r0 = std::max(2.996f * p / (p + 21700.0f), 1.6f * ts / step);
  eta += (eta_eq - eta) * (1.0f - std::exp(-step * std::max(20.0f * e / (2.5f + e), r0) / ts));
  lambda +=
      (lambda_eq - lambda) * (1.0f - std::exp(-step * std::max(12.0f * e / (2.5f + e), r0) / ts));
}

void wave_ripple_dims(real s, real d, real uw, real t, real& eta, real& lambda) {
  const real psi = uw * uw / ((s - 1.0f) * grav * d);
  const real a = excursion(uw, t);
  if (psi < 10.0f) {
    eta = 0.22f * a;
    lambda = 1.25f * a;
  } else if (psi < 250.0f) {
    eta = 2.8e-13f * std::pow(250.0f - psi, 5.0f) * a;
    lambda = 1.4e-6f * std::pow(250.0f - psi, 2.5f) * a;
  } else {
    eta = 0.0f;
    lambda = 0.0f;
  }
  // These minimum sizes also apply to the flat-bed branch: d = 0.0002 gives lambda = 0.2.
  eta = std::max(1000.0f * d / 7.0f, eta);
  lambda = std::max(1000.0f * d, lambda);
}

void power_law_pair(real x, real& a, real& b) {
  // b comes first because a is scaled from it.
  b = 2.7489f * std::pow(x, 0.35f);
  a = 0.0129f * b * std::pow(x, -0.253f);
}

real z0_from_ks(real ks) { return ks / 30.0f; }

real sqrt_excess_law(real a, real b, real c) { return 5.67f * a * std::sqrt(b - c); }

void log_ratio_law(real a, real h, real c, real d, real e, real& r1, real& r2) {
  const real l = std::log(h / (d + e)) - 1.0f;
  r1 = a / (1.5625f * h / c * l * l + 1.0f);
  r2 = r1 * (8.0f * h / c + 1.0f);
}

real excursion_roughness_ratio(real z0, real uw, real t) { return excursion(uw, t) / (30.0f * z0); }

real wave_reynolds(real nu, real uw, real t) {
  return uw * excursion(uw, t) / std::max(nu, 1.0e-20f);
}

}  // namespace xur
