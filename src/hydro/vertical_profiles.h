#pragma once
// Vertical profiles of the horizontal current in a water column, rebuilt
// from depth-averaged quantities, and the depth integrals the depth-averaged
// model can use (the dispersion coefficients Dxx, Dxy, Dyy; the surface
// value and the wave-weighted mean of the deviation; the vertical eddy
// viscosity; the flux of an exponential sediment profile).
//
// sigma is the relative height above the bed (0 bed, 1 surface), h the
// depth (m), rho the water density, tau a stress (N/m^2). A profile u(sigma)
// has the depth mean ubar; its deviation is u' = u - ubar and
// Dxx = h * integral of u'u' over sigma (Dxy, Dyy alike). Every vector comes
// as an x and a y component; formulas are written for x.
//
// Families:
//   QUAD   (surf zone, constant viscosity)  u' = a (sigma^2 - 1/3) + b (sigma - 1/2)
//   LOG    (surf zone, viscosity nu_b + s z) u' = g sigma + m ln(1 + d sigma) - M
//   LOG    (streamwise)  bed layer ubar G(sigma), wind layer W J(sigma), secondary flow T (2 sigma - 1)
//   POWER  (streamwise)  the same with power-law layers of exponents 1/nb and 1/ns
//
// The streamwise inputs: zb = z0/h of the bed (at most 0.01), zs the
// roughness ratio of the wind layer, w the wind relative to the current
// (scaled by 0.035355337 in the evaluations but by 0.034921516 in the
// integrals and surface values), T the secondary-flow amplitude
// (profile_log_d), nb = -2 log10 zb and ns = -2 log10 zs.
//
// Preconditions, as the quasi-3D module meets them: h > 0, zb and zs in
// (0, 0.01], levels strictly between 0 and 1, k h > 0, eps > 0. Outside them
// the logarithms and quotients have no value; where a limit exists it is
// used instead (see the routines).

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct q3d_settings;

// ---- Vertical eddy viscosity ----------------------------------------------------

// Depth-mean vertical eddy viscosity (m^2/s) from two friction velocities:
// (c_cel sqrt(9.81 h) + c_shear (a + b)) h + nu0 with the module's
// coefficients. Callers pass the bed and the surface friction velocity
// (m/s). A caller holding the mean bed stress taub (N/m^2) passes
// sqrt(taub / water_density), not the stress itself.
real eddy_viscosity(const q3d_settings& q, real h, real a, real b);

// Bed value nu_b and slope s of an eddy viscosity nu_b + s z with the depth
// mean nu, never below the molecular viscosity kin_visc at the bed (and
// never below 1.0e-6). H is the wave height; H = 0 takes the slope limit
// of a vanishing wave.
void eddy_viscosity_limited(const q3d_settings& q, real kin_visc, real h, real H, real nu, real& nu_b, real& s);

// ---- Surf zone: QUAD ------------------------------------------------------------

void profile_coef_a(real rho, real h, real tsx, real tsy, real tbx, real tby, real nu, real& ax, real& ay,
                    real& bx, real& by);
// Profile at sigma(1..n); n <= 0 writes nothing.
void profile_arrays_a(int n, const array1<real>& sigma, real ubar, real vbar, real ax, real ay, real bx, real by,
                      array1<real>& u, array1<real>& v);
void profile_integrals_poly(real h, real ax, real ay, real bx, real by, real& dxx, real& dxy, real& dyy);
// Surface value of the deviation.
void profile_combination(real ax, real ay, real bx, real by, real& cx, real& cy);
// Mean of the deviation weighted by A cosh(A sigma) / sinh(A), A = 2 k h
// (taken as 20 above 20).
void profile_hyperbolic_a(real h, real ax, real ay, real bx, real by, real k, real& cx, real& cy);

// ---- Surf zone: LOG -------------------------------------------------------------

struct log_profile_coefs {
  real gx = 0, gy = 0;  // linear part
  real mx = 0, my = 0;  // logarithmic part
  real Mx = 0, My = 0;  // depth mean of the shape
  real d = 0;           // h s / nu_b
};
log_profile_coefs profile_coef_b(real rho, real h, real tsx, real tsy, real tbx, real tby, real nu_b, real s);
void profile_arrays_b(int n, const array1<real>& sigma, real ubar, real vbar, const log_profile_coefs& c,
                      array1<real>& u, array1<real>& v);
void profile_integrals_log(real h, const log_profile_coefs& c, real& dxx, real& dxy, real& dyy);
void profile_log_shift(const log_profile_coefs& c, real& cx, real& cy);
void profile_hyperbolic_b(real h, const log_profile_coefs& c, real k, real& cx, real& cy);

// ---- Streamwise LOG and POWER ----------------------------------------------------

// The bed layer is cut at the first level when zb lies above it.
void profile_arrays_c(int n, const array1<real>& sigma, real ubar, real vbar, real tx, real ty, real zb, real wx,
                      real wy, real zs, array1<real>& u, array1<real>& v);
// Integrals of the deviation ubar G + c J - T (2 sigma - 1), the layers
// integrated from the bed and from the surface: the secondary flow enters
// with the opposite sign from profile_arrays_c.
void profile_integrals_log_b(real h, real ubar, real vbar, real tx, real ty, real zb, real wx, real wy, real zs,
                             real& dxx, real& dxy, real& dyy);
void profile_log_c(real ubar, real vbar, real tx, real ty, real zb, real wx, real wy, real zs, real& cx, real& cy);
void profile_arrays_d(int n, const array1<real>& sigma, real ubar, real vbar, real tx, real ty, real nb, real wx,
                      real wy, real ns, array1<real>& u, array1<real>& v);
// The cross term of the two layers takes the wind layer from the surface,
// (1 + 1/ns)(1 - sigma)^(1/ns) - 1, while profile_arrays_d measures it
// from the bed.
void profile_integrals_power(real h, real ubar, real vbar, real tx, real ty, real nb, real wx, real wy, real ns,
                             real& dxx, real& dxy, real& dyy);
void profile_linear_c(real ubar, real vbar, real tx, real ty, real nb, real wx, real wy, real& cx, real& cy);

// ---- Secondary flow, wave-current correction, sediment flux ----------------------------

// Secondary-flow amplitudes from the Coriolis parameter f and the
// streamline curvature kappa; a zero component counts as positive.
void profile_log_d(real h, real ubar, real vbar, real f, real zb, real kappa, real& tx, real& ty);
// D -= F_wc h (Q C + C Q) with the wave mass-flux velocity Q and the
// current deviation C chosen by the caller.
void profile_update(const q3d_settings& q, real h, real cx, real cy, real qx, real qy, real& dxx, real& dxy,
                    real& dyy);
// Depth mean of c_ref e^(-beta sigma), beta = h w_s / eps, times the QUAD
// deviation: the dispersion of one sediment size class.
void profile_integrals_exp(real h, real ax, real ay, real bx, real by, real c_ref, real w_s, real eps, real& sx,
                           real& sy);

}  // namespace xur
