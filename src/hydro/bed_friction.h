#pragma once
// Bottom-friction formulas: conversions between a drag coefficient, Manning's
// n and a roughness length; the current-only and wave-current bed shear
// stress of one cell under the seven wave-current models; the loading of
// each model's coefficient set; and wave-boundary-layer helpers.
//
// h depth (m), z0 roughness length (m), cd drag coefficient, (u, v) the
// depth-averaged current, (us, vs) the velocity subtracted from it for the
// stress (the wave mass-flux velocity), uw near-bed orbital velocity
// amplitude, t wave period (s), thw wave direction (radians, same frame as
// atan2(v, u)), rho water density, nu kinematic viscosity.

#include "frame/real.h"
#include "hydro/friction_state.h"

namespace xur {

struct model_run;
struct hydro_params;

// ---- Conversions -------------------------------------------------------------
// The log laws have no finite value once the roughness reaches the depth.
// They are evaluated with h/z0 raised to at least e^2 (CD at most 0.04 and
// 0.16); *bounded, when given, tells whether the bound acted. The overloads
// taking the run also warn once per run when it acts.

real drag_coefficient_log(real h, real z0, bool* bounded = nullptr);
real drag_coefficient_log(model_run& run, real h, real z0);
// Depth-averaged log law.
real drag_coefficient_log_b(real z0, real h, bool* bounded = nullptr);
real drag_coefficient_log_b(model_run& run, real z0, real h);
// Inverse of drag_coefficient_log_b, at least 1e-6.
real roughness_from_drag(real cd, real h);
// The depth is capped at h_cap (10 m in the friction module).
real manning_from_drag(real cd, real h, real h_cap);
real drag_from_manning(real n, real h, real h_cap);

// ---- Bed stress ----------------------------------------------------------------

struct bed_stress {
  real speed = 0;      // current speed used
  real eff_speed = 0;  // velocity scale: tau = rho cd speed eff_speed
  real tau = 0;        // mean bed shear stress (N/m^2)
  real ustar = 0;      // friction velocity sqrt(tau/rho + 1e-15)
};

bed_stress bed_stress_current(real rho, real cd, real u, real v);
// QUAD model with the coefficient wavcur_coef.
bed_stress bed_stress_quadratic(const friction_state& fr, real rho, real cd, real u, real v,
                                real us, real vs, real uw);
// DATA2.
bed_stress wave_current_stress_a(real rho, real nu, real cd, real z0, real u, real v, real us,
                                 real vs, real uw, real t);
// DATA13.
bed_stress wave_current_stress_b(const friction_state& fr, real rho, real nu, real cd, real z0,
                                 real u, real v, real us, real vs, real uw, real t, real thw);
// HT91, with its own drag coefficient from the depth and z0.
bed_stress wave_current_stress_d(const friction_state& fr, real rho, real h, real z0, real u,
                                 real v, real us, real vs, real uw, real t, real thw);
// F84, DSK88, GM79: one routine, the model being the loaded table.
bed_stress wave_current_stress_c(const friction_state& fr, real rho, real cd, real z0, real u,
                                 real v, real us, real vs, real uw, real t, real thw);
bed_stress wave_current_stress_e(const friction_state& fr, real rho, real cd, real z0, real u,
                                 real v, real us, real vs, real uw, real t, real thw);
bed_stress wave_current_stress_f(const friction_state& fr, real rho, real cd, real z0, real u,
                                 real v, real us, real vs, real uw, real t, real thw);

// Loads the coefficient set of wavcur_model (models 3 to 7; others load
// nothing).
void set_wave_current_model(friction_state& fr);

// ---- Other called functions --------------------------------------------------------

// Relative roughness z0/h of the apparent (wave-enhanced) drag, at most 0.01.
real apparent_roughness_ratio(real uelwc, real speed, real cd);
real minus_two_log10(real x);

struct velocity_difference {
  real dx = 0, dy = 0;  // a - b
  real d = 0;           // its length, at least 1e-8
  real ex = 0, ey = 0;  // c times the unit vector
};
velocity_difference velocity_difference_components(real c, real ua, real va, real ub, real vb);

real dissipation_formula(const hydro_params& hp, real a, real b, real c);

// ---- Wave friction factors and the model coefficients -------------------------

// fw of DATA2 and DATA13: the larger of the smooth and rough forms.
real wave_fw_soulsby(real nu, real z0, real uw, real t);
// fw of models 4 to 7 from the table F, at most 0.3.
real wave_fw_table(const wc_coef_set& tb, real z0, real uw, real t);
// CD of HT91 from the table G.
real drag_coef_table(const wc_coef_set& tb, real h, real z0);
// Y = tau_mean / tau_c of models 3 to 7; 1 when tau_c < 1e-15.
real mean_stress_factor(const wc_coef_set& tb, real tauc, real tauw, real cd, real fw, real phi);
// Maximum bed stress of models 3 to 7.
real max_bed_stress(const wc_coef_set& tb, real tauc, real tauw, real cd, real fw, real phi);

// ---- Further formulas ------------------------------------------------------------

// CD U of a smooth-to-rough log law by fixed-point iteration.
real drag_transitional(const hydro_params& hp, real h, real z0, real u);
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
