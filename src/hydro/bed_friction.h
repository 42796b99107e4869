#pragma once
// Bottom-friction formulas: conversions between a drag coefficient, Manning's
// n and a roughness length, and wave-boundary-layer and bed-form helpers.
// The bed shear stress under waves and currents is in wave_current_stress.h.
//
//   log laws              numerics/drag_laws.h; here with a warning
//   Manning               CD = g n^2 / h^(1/3), h capped at h_cap      (drag_from_manning)
//   Swart (1974)          fw = exp(5.213 (30 z0 / A)^0.194 - 5.977), at most 0.3,
//                         A = uw t / (2 pi) the orbital excursion     (wave_fw_swart)
//
// kappa = 0.4; the exponent 1/3 is the single-precision 0.3333. h depth (m),
// z0 roughness length (m), cd drag coefficient, u current speed, uw near-bed
// orbital velocity amplitude, t wave period (s), nu kinematic viscosity.

#include "frame/real.h"
#include "numerics/drag_laws.h"

namespace xur {

struct model_run;
struct flow_constants;

// ---- Conversions -------------------------------------------------------------
// The log laws, warning once per run when their bound on h/z0 acts.
real drag_coefficient_log(model_run& run, real h, real z0);
real drag_coefficient_log_b(model_run& run, real z0, real h);
// Inverse of drag_coefficient_log_b, at least 1e-6.
real roughness_from_drag(real cd, real h);
// The depth is capped at h_cap (10 m in the friction module).
real manning_from_drag(real cd, real h, real h_cap);
real drag_from_manning(real n, real h, real h_cap);

// ---- Other called functions --------------------------------------------------------

real minus_two_log10(real x);

struct velocity_difference {
  real dx = 0, dy = 0;  // a - b
  real d = 0;           // its length, at least 1e-8
  real ex = 0, ey = 0;  // c times the unit vector
};
velocity_difference velocity_difference_components(real c, real ua, real va, real ub, real vb);

// ---- Further formulas ------------------------------------------------------------

// CD U of a smooth-to-rough log law by fixed-point iteration.
real drag_transitional(const flow_constants& fc, real h, real z0, real u);
real wave_fw_swart(real z0, real uw, real t);
real manning_from_roughness(real z, real h);
// Ripple height eta and wavelength lambda (m) under waves and currents from
// the relative density s, grain size d, dimensionless grain size dstar and
// critical Shields number thcr. Without dt the equilibrium values are
// returned; with dt (s) eta and lambda relax towards them. Below the
// threshold of motion nothing changes.
void ripple_predictor(real s, real d, real dstar, real thcr, real h, real u, real uw, real t,
                      real& eta, real& lambda, const real* dt = nullptr);
void wave_ripple_dims(real s, real d, real uw, real t, real& eta, real& lambda);
void power_law_pair(real x, real& a, real& b);
real z0_from_ks(real ks);
real sqrt_excess_law(real a, real b, real c);
void log_ratio_law(real a, real h, real c, real d, real e, real& r1, real& r2);
real excursion_roughness_ratio(real z0, real uw, real t);
real wave_reynolds(real nu, real uw, real t);

}  // namespace xur
