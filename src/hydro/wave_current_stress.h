#pragma once
// Bed shear stress of one cell under a current and waves: the seven
// wave-current models of the friction settings (wavcur_model), the loading
// of each model's coefficient set and the wave friction factors they use.
//
// Every model starts from the current-alone stress of the velocity relative
// to the wave mass-flux velocity (us, vs) and the wave-alone stress,
//
//   tau_c = rho CD |U - Us|^2,   tau_w = rho fw Uw^2 / 2,
//
// and gives the mean stress tau_m = Y tau_c, kept as tau = rho CD speed
// eff_speed with speed = |U - Us| and eff_speed = Y speed. An orbital
// velocity Uw of 0.001 m/s or less counts as no waves: tau = rho CD |U|^2.
//
//   1 QUAD    tau = rho CD |U - Us| sqrt(cw Uw^2 + |U - Us|^2), cw = wavcur_coef
//   2 DATA2   Y = 1 + 1.2 (tau_w / (tau_c + tau_w))^3.2, fw of Soulsby
//   3 DATA13  Y = 1 + b x^p (1 - x)^q,  x = tau_c / (tau_c + tau_w),
//             X = X1 + X2 c + (X3 + X4 c) log10(fw / CD) for X = b, p, q,
//             c = |cos phi|^J, phi the angle between the waves and the
//             current; fw of Soulsby
//   4 HT91    the same fit with the model's coefficients, fw from its table
//             F (ln fw at log10(A / z0) = 2, 3, 4, 5, interpolated linearly
//             and extended, at most 0.3) and CD from its table G (ln CD at
//             log10(h / z0))
//   5 F84, 6 DSK88, 7 GM79
//             the same fit, fw from the model's table F, the run's CD
//
// The maximum stress is tau_max = (1 + a x^m (1 - x)^n) (tau_c + tau_w),
// with a, m, n from c = |cos phi|^I. The fits are Soulsby's: Soulsby,
// Hamm, Klopman, Myrhaug, Simons and Thomas (1993), Wave-current
// interaction within and outside the bottom boundary layer, Coastal
// Engineering 21, 41-69, and Soulsby (1997), Dynamics of Marine Sands,
// Thomas Telford; models 4 to 7 stand for the boundary-layer models of
// Huynh-Thanh and Temperville (1991), Fredsoe (1984), Davies, Soulsby and
// King (1988) and Grant and Madsen (1979), DATA2 and DATA13 for fits to
// measurements.
//
// The friction factor of DATA2 and DATA13 (Soulsby 1997), A = Uw T / (2 pi)
// the orbital excursion and Rw = A Uw / nu:
//   rough   fw = 1.39 (A / z0)^-0.52, written 0.237 (A / ks)^-0.52 with ks = 30 z0
//   smooth  fw = 2 Rw^-0.5 up to Rw = 5e5, 0.0521 Rw^-0.187 above
//   the larger of the two.
//
// rho water density, nu kinematic viscosity, cd drag coefficient, h depth
// (m), z0 roughness length (m), (u, v) the depth-averaged current, uw near-bed
// orbital velocity amplitude, t wave period (s), thw wave direction (radians,
// same frame as atan2(v, u)).

#include "frame/real.h"
#include "hydro/friction_state.h"

namespace xur {

struct bed_stress {
  real speed = 0;      // current speed used
  real eff_speed = 0;  // velocity scale: tau = rho cd speed eff_speed
  real tau = 0;        // mean bed shear stress (N/m^2)
  real ustar = 0;      // friction velocity sqrt(tau/rho + 1e-15)
};

bed_stress bed_stress_current(real rho, real cd, real u, real v);
// QUAD, with the coefficient wavcur_coef.
bed_stress bed_stress_quadratic(const friction_state& fr, real rho, real cd, real u, real v, real us, real vs,
                                real uw);
bed_stress wave_current_stress_data2(real rho, real nu, real cd, real z0, real u, real v, real us, real vs,
                                     real uw, real t);
bed_stress wave_current_stress_data13(const friction_state& fr, real rho, real nu, real cd, real z0, real u,
                                      real v, real us, real vs, real uw, real t, real thw);
// HT91, with its own drag coefficient from the depth and z0.
bed_stress wave_current_stress_ht91(const friction_state& fr, real rho, real h, real z0, real u, real v,
                                    real us, real vs, real uw, real t, real thw);
// F84, DSK88 and GM79: one routine, the model being the loaded table.
bed_stress wave_current_stress_fitted_model(const friction_state& fr, real rho, real cd, real z0, real u, real v,
                                            real us, real vs, real uw, real t, real thw);

// Loads the coefficient set of wavcur_model (models 3 to 7; others load
// nothing).
void set_wave_current_model(friction_state& fr);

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

}  // namespace xur
