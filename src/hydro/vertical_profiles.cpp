#include "hydro/vertical_profiles.h"

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "hydro/q3d_settings.h"
#include "numerics/special_functions.h"

namespace xur {

namespace {

constexpr real wind_scale_eval = 0.035355337f;   // wind-layer scale of the evaluations
constexpr real wind_scale_integ = 0.034921516f;  // wind-layer scale of the integrals and surface values

// The surf-zone LOG profile needs a viscosity that grows with height: with
// d = h s / nu_b near 0 its coefficients cancel each other. Below this the
// growth is taken as 1 % over the depth, the profile then differing from
// the constant-viscosity one by about as much.
constexpr real min_log_growth = 0.01f;

// Moments of ln(1 + d sigma) over the depth, in double precision because
// they are differences of terms up to 1/d^2 times larger.
struct log_moments {
  double h0;  // ln(1 + d)
  double l1;  // integral of ln(1 + d sigma)
  double m;   // twice the integral of sigma ln(1 + d sigma)
  double l2;  // integral of ln^2(1 + d sigma)
};
log_moments moments_of(real d_in) {
  const double d = d_in;
  const double h0 = std::log1p(d);
  const double r = 1.0 + 1.0 / d;
  return {h0, r * h0 - 1.0, (1.0 - 1.0 / (d * d)) * h0 - 0.5 + 1.0 / d, r * h0 * h0 - 2.0 * r * h0 + 2.0};
}

}  // namespace

real eddy_viscosity(const q3d_settings& q, real h, real a, real b) {
  return (q.visc_celerity * std::sqrt(grav * h) + q.visc_shear * (a + b)) * h + q.visc_base;
}

void eddy_viscosity_limited(const q3d_settings& q, real kin_visc, real h, real H, real nu, real& nu_b, real& s) {
  // 0.7071 is the breaker ratio factor as the formula holds it. Without a
  // wave the first slope grows without bound and the limit below decides.
  const real limit = 2.0f * (nu - kin_visc) / h;
  s = H > 0.0f ? std::min(q.visc_slope_coef * std::sqrt(grav * h) / (0.7071f * H / h) + q.visc_slope_base, limit)
               : limit;
  nu_b = std::max(nu - s * h / 2.0f, 1.0e-6f);
}

// ---- QUAD ---------------------------------------------------------------------------------

void profile_coef_a(real rho, real h, real tsx, real tsy, real tbx, real tby, real nu, real& ax, real& ay, real& bx,
                    real& by) {
  const real q = h / rho / nu;
  ax = 0.5f * q * (tsx - tbx);
  ay = 0.5f * q * (tsy - tby);
  bx = q * tbx;
  by = q * tby;
}

void profile_arrays_a(int n, const array1<real>& sigma, real ubar, real vbar, real ax, real ay, real bx, real by,
                      array1<real>& u, array1<real>& v) {
  for (int k = 1; k <= n; ++k) {
    const real s = sigma(k);
    const real s2 = s * s - 0.33333334f;
    u(k) = ubar + ax * s2 + bx * (s - 0.5f);
    v(k) = vbar + ay * s2 + by * (s - 0.5f);
  }
}

void profile_integrals_poly(real h, real ax, real ay, real bx, real by, real& dxx, real& dxy, real& dyy) {
  constexpr real c45 = 0.08888889f, c12 = 0.083333336f;
  dxx = h * (c45 * ax * ax + (2.0f * ax + bx) * bx * c12);
  dxy = h * (c45 * ax * ay + (ax * by + ay * bx + bx * by) * c12);
  dyy = h * (c45 * ay * ay + (2.0f * ay + by) * by * c12);
}

void profile_combination(real ax, real ay, real bx, real by, real& cx, real& cy) {
  cx = 0.6666667f * ax + 0.5f * bx;
  cy = 0.6666667f * ay + 0.5f * by;
}

void profile_hyperbolic_a(real h, real ax, real ay, real bx, real by, real k, real& cx, real& cy) {
  const real A = std::min(2.0f * k * h, 20.0f);
  real fa, fb;
  if (A < 0.05f) {
    // Near A = 0 the closed forms cancel to their leading terms (and the
    // weight becomes uniform: no deviation survives at A = 0).
    fa = 2.0f * A * A / 45.0f;
    fb = A * A / 24.0f;
  } else {
    const real ch = std::cosh(A), as = A * std::sinh(A);
    fa = 2.0f / 3.0f + 2.0f / (A * A) - 2.0f * ch / as;
    fb = 0.5f - (ch - 1.0f) / as;
  }
  cx = ax * fa + bx * fb;
  cy = ay * fa + by * fb;
}

// ---- Surf-zone LOG -------------------------------------------------------------------------

log_profile_coefs profile_coef_b(real rho, real h, real tsx, real tsy, real tbx, real tby, real nu_b, real s) {
  log_profile_coefs c;
  c.d = h * s / nu_b;
  if (!(c.d >= min_log_growth)) {
    c.d = min_log_growth;
    s = min_log_growth * nu_b / h;
  }
  const real f = rho * s;
  c.gx = (tsx - tbx) / f;
  c.gy = (tsy - tby) / f;
  c.mx = tbx / f - c.gx / c.d;
  c.my = tby / f - c.gy / c.d;
  // D = ((ln(1 + d) - 1)(1 + d) + 1) / d, the depth mean of ln(1 + d sigma).
  const real D = static_cast<real>(moments_of(c.d).l1);
  c.Mx = 0.5f * c.gx + c.mx * D;
  c.My = 0.5f * c.gy + c.my * D;
  return c;
}

void profile_arrays_b(int n, const array1<real>& sigma, real ubar, real vbar, const log_profile_coefs& c,
                      array1<real>& u, array1<real>& v) {
  for (int k = 1; k <= n; ++k) {
    const real s = sigma(k);
    const real l = std::log1p(c.d * s);
    u(k) = ubar - c.Mx + c.gx * s + c.mx * l;
    v(k) = vbar - c.My + c.gy * s + c.my * l;
  }
}

void profile_integrals_log(real h, const log_profile_coefs& c, real& dxx, real& dxy, real& dyy) {
  const log_moments mo = moments_of(c.d);
  const real M = static_cast<real>(mo.m), L2 = static_cast<real>(mo.l2);
  dxx = h * (c.gx * c.gx / 3.0f + c.gx * c.mx * M + c.mx * c.mx * L2 - c.Mx * c.Mx);
  dxy = h * (c.gx * c.gy / 3.0f + (c.gx * c.my + c.gy * c.mx) * M / 2.0f + c.mx * c.my * L2 - c.Mx * c.My);
  dyy = h * (c.gy * c.gy / 3.0f + c.gy * c.my * M + c.my * c.my * L2 - c.My * c.My);
}

void profile_log_shift(const log_profile_coefs& c, real& cx, real& cy) {
  const real l = std::log1p(c.d);
  cx = c.gx - c.Mx + c.mx * l;
  cy = c.gy - c.My + c.my * l;
}

void profile_hyperbolic_b(real h, const log_profile_coefs& c, real k, real& cx, real& cy) {
  // ln(1 + d sigma) expanded to second order about mid-depth. The ratios of
  // cosh and sinh are taken through tanh(A/2), which stays finite for any
  // A: (cosh A - 1) / sinh A = tanh(A/2), (cosh A + 1) / sinh A = 1 / tanh(A/2).
  // Long waves (small A) make the last terms large and cancelling; they are
  // summed in double precision.
  const double A = 2.0 * k * h;
  const double th = std::tanh(0.5 * A);
  const double t = th / A;
  const double Dp = 1.0 / (A * th);
  const double d = c.d, e = 2.0 + d;
  const double o = std::log1p(d / 2.0) + d / e - 2.0 * d * d * (A * A / 4.0 + 2.0) / (A * A * e * e);
  const double q = 2.0 * d * d * Dp / (e * e);
  cx = static_cast<real>(c.mx * o + c.gx - c.Mx - (c.gx + 2.0 * c.mx * d / e) * t + c.mx * q);
  cy = static_cast<real>(c.my * o + c.gy - c.My - (c.gy + 2.0 * c.my * d / e) * t + c.my * q);
}

// ---- Streamwise LOG and POWER ------------------------------------------------------------------

void profile_arrays_c(int n, const array1<real>& sigma, real ubar, real vbar, real tx, real ty, real zb, real wx,
                      real wy, real zs, array1<real>& u, array1<real>& v) {
  if (n <= 0) return;
  const real zb1 = std::min(zb, sigma(1));
  const real gden = std::log(1.0f / zb1) - 1.0f;
  const real jden = 1.0f - std::log(1.0f / zs);
  const real Wx = wind_scale_eval * wx, Wy = wind_scale_eval * wy;
  for (int k = 1; k <= n; ++k) {
    const real s = sigma(k);
    const real G = std::log(s / zb1) / gden - 1.0f;
    const real J = 1.0f + std::log((1.0f - s) / zs) / jden;
    const real lin = 2.0f * s - 1.0f;
    u(k) = ubar * (1.0f + G) + Wx * J + tx * lin;
    v(k) = vbar * (1.0f + G) + Wy * J + ty * lin;
  }
}

void profile_integrals_log_b(real h, real ubar, real vbar, real tx, real ty, real zb, real wx, real wy, real zs,
                             real& dxx, real& dxy, real& dyy) {
  const real m = std::log(zb) + 1.0f, o = std::log(zs) + 1.0f;
  const real t = 0.64493406f / (m * o);  // (pi^2/6 - 1) / (m o)
  const real cx = wind_scale_integ * wx, cy = wind_scale_integ * wy;
  dxx = h * (tx * tx / 3.0f + tx * ubar / m + cx * tx / o + ubar * ubar / (m * m) + cx * cx / (o * o) +
             2.0f * t * ubar * cx);
  dxy = h * (tx * ty / 3.0f + ((tx * vbar + ubar * ty) / m + (cx * ty + tx * cy) / o) / 2.0f + ubar * vbar / (m * m) +
             cx * cy / (o * o) + t * (cx * vbar + ubar * cy));
  dyy = h * (ty * ty / 3.0f + ty * vbar / m + cy * ty / o + vbar * vbar / (m * m) + cy * cy / (o * o) +
             2.0f * t * vbar * cy);
}

void profile_log_c(real ubar, real vbar, real tx, real ty, real zb, real wx, real wy, real zs, real& cx, real& cy) {
  // -11.511568 = ln of the relative distance below the surface (about
  // 1.0e-5) at which the wind layer's surface value is taken.
  const real lb = std::log(zb), ls = std::log(zs);
  const real fb = lb / (lb + 1.0f) - 1.0f;
  const real fs = (-11.511568f - ls) / (ls + 1.0f) + 1.0f;
  cx = ubar * fb + tx + wind_scale_integ * wx * fs;
  cy = vbar * fb + ty + wind_scale_integ * wy * fs;
}

void profile_arrays_d(int n, const array1<real>& sigma, real ubar, real vbar, real tx, real ty, real nb, real wx,
                      real wy, real ns, array1<real>& u, array1<real>& v) {
  const real Wx = wind_scale_eval * wx, Wy = wind_scale_eval * wy;
  for (int k = 1; k <= n; ++k) {
    const real s = sigma(k);
    const real G = (1.0f + 1.0f / nb) * std::pow(s, 1.0f / nb) - 1.0f;
    const real H = (1.0f + 1.0f / ns) * std::pow(s, 1.0f / ns) - 1.0f;
    const real lin = 2.0f * s - 1.0f;
    u(k) = ubar * (1.0f + G) + Wx * H + tx * lin;
    v(k) = vbar * (1.0f + G) + Wy * H + ty * lin;
  }
}

void profile_integrals_power(real h, real ubar, real vbar, real tx, real ty, real nb, real wx, real wy, real ns,
                             real& dxx, real& dxy, real& dyy) {
  const real B = beta_fn(1.0f + 1.0f / nb, 1.0f + 1.0f / ns);
  const real F = ((nb + 1.0f) * (ns + 1.0f) * B - nb * ns) / (nb * ns);
  const real cx = wind_scale_integ * wx, cy = wind_scale_integ * wy;
  const real gb = 1.0f / (nb * (nb + 2.0f)), gs = 1.0f / (ns * (ns + 2.0f));
  const real lb = 1.0f / (2.0f * nb + 1.0f), ls = 1.0f / (2.0f * ns + 1.0f);
  dxx = h * (tx * tx / 3.0f + ubar * ubar * gb + cx * cx * gs + 2.0f * (tx * ubar * lb + cx * tx * ls + cx * ubar * F));
  dxy = h * (tx * ty / 3.0f + ubar * vbar * gb + cx * cy * gs + (tx * vbar + ubar * ty) * lb +
             (cx * ty + tx * cy) * ls + (ubar * cy + cx * vbar) * F);
  dyy = h * (ty * ty / 3.0f + vbar * vbar * gb + cy * cy * gs + 2.0f * (ty * vbar * lb + cy * ty * ls + cy * vbar * F));
}

void profile_linear_c(real ubar, real vbar, real tx, real ty, real nb, real wx, real wy, real& cx, real& cy) {
  cx = ubar / nb + tx + wind_scale_integ * wx;
  cy = vbar / nb + ty + wind_scale_integ * wy;
}

// ---- Secondary flow, wave-current correction, sediment flux ----------------------------------------

void profile_log_d(real h, real ubar, real vbar, real f, real zb, real kappa, real& tx, real& ty) {
  const real gt = 6.25f * (1.5f - 3.0f / (std::log(1.0f / zb) - 1.0f));
  const real su = ubar < 0.0f ? -1.0f : 1.0f, sv = vbar < 0.0f ? -1.0f : 1.0f;
  tx = (std::fabs(vbar) * kappa + sv * f / 2.0f) * h * gt;
  ty = (-su * f / 2.0f - std::fabs(ubar) * kappa) * h * gt;
}

void profile_update(const q3d_settings& q, real h, real cx, real cy, real qx, real qy, real& dxx, real& dxy,
                    real& dyy) {
  const real a = q.wave_current_factor * h;
  dxx = dxx - 2.0f * a * qx * cx;
  dxy = dxy - a * (qx * cy + cx * qy);
  dyy = dyy - 2.0f * a * qy * cy;
}

void profile_integrals_exp(real h, real ax, real ay, real bx, real by, real c_ref, real w_s, real eps, real& sx,
                           real& sy) {
  // I2 and I1 are the integrals of e^(-beta sigma) (sigma^2 - 1/3) and
  // e^(-beta sigma) (sigma - 1/2): e^(-beta) times the closed forms
  //   L2 = 2 (e^beta - 1)/beta^3 - 2/beta^2 - (2 + e^beta)/(3 beta),
  //   L1 = (e^beta - 1)/beta^2 - (e^beta + 1)/(2 beta),
  // written with e^(-beta) so that no exponential overflows. For small beta
  // those terms cancel; there the power series is summed (beta = 0, a
  // uniform concentration, gives 0).
  const double beta = static_cast<double>(h) * w_s / eps;
  double i2 = 0.0, i1 = 0.0;
  if (beta < 1.0) {
    double term = 1.0;  // (-beta)^j / j!
    for (int j = 0; j <= 20; ++j) {
      i2 += term * (1.0 / (j + 3) - 1.0 / (3.0 * (j + 1)));
      i1 += term * (1.0 / (j + 2) - 1.0 / (2.0 * (j + 1)));
      term *= -beta / (j + 1);
    }
  } else {
    const double em = std::exp(-beta);
    i2 = 2.0 * (1.0 - em) / (beta * beta * beta) - 2.0 * em / (beta * beta) - (2.0 * em + 1.0) / (3.0 * beta);
    i1 = (1.0 - em) / (beta * beta) - (1.0 + em) / (2.0 * beta);
  }
  sx = static_cast<real>(c_ref * (ax * i2 + bx * i1));
  sy = static_cast<real>(c_ref * (ay * i2 + by * i1));
}

}  // namespace xur
