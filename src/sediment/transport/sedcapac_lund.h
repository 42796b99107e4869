#pragma once
// Transport capacity by the LUND-ORVA formula: bed load after Camenen and
// Larson (2005, Estuarine Coastal Shelf Sci. 63:249), suspended load after
// Camenen and Larson (2008, J. Coastal Res. 24(3):615), with the bed
// roughness of ripples and of sediment transport, and optionally the
// wave-induced cross-shore terms (wave asymmetry, undertow, wave/roller
// mass flux).
//
// For a wet cell of depth h, current speed U and (with waves) orbital
// velocity Uw, period T and angle phi between waves and current:
//   friction  fc = min(2 (0.4 / (1 + ln(z / h)))^2, 0.3),  z = ks / 30
//             (Soulsby 1997, eq. 37, with ks the sum of the roughnesses);
//             fw = min(exp(5.2 r^-0.194 - 5.98), 0.3),  r = max(A / ks, 1),
//             A = T Uw / (2 pi)
//   stresses  tau_c = rho fc U^2 / 2, tau_w = rho fw Uw^2 / 2, their mean
//             and maximum combinations with c = |cos phi|; primed stresses
//             leave out the ripples and drive the bed load
//   bed load  qb = 12 sqrt(tau_c' / rho) tau_cw,m' exp(-4.5 tau_cr / tau_cw,max')
//                  / ((rho_s - rho) g),  when tau_cw,max' > 0.2 tau_cr
//   suspended qs = U cR (eps / ws) (1 - exp(-ws h / eps)),
//             cR = 0.0035 exp(-0.3 D*) theta_cw,m exp(-4.5 theta_cr / theta_cw,max)
//   capacity  CtstarP = rho_s (qb + qs) / (vs U h),  rsk = qs / (qb + qs),
//             vs the hiding and exposure coefficient.
// Every quantity is a 32-bit real, g = 9.81 m/s^2.

#include "frame/real.h"

namespace xur {

struct model_run;

// What bed_roughness derives for one cell.
struct lund_cell_stress {
  real fc = 0, fcp = 0;              // current friction factor, with and without ripples
  real fw = 0, fwp = 0;              // wave friction factor, with and without ripples
  real tau_c = 0, tau_cp = 0;        // Pa, current bed stress
  real tau_w = 0, tau_wp = 0;        // Pa, largest wave bed stress
  real tau_cwm = 0, tau_cwmax = 0;   // Pa, combined mean and largest stress
  real tau_cwmp = 0, tau_cwmaxp = 0; // Pa, the same without ripples
};

// Current friction factor of a roughness height ks (m) in depth h (m):
// min(2 (0.4 / (1 + ln(ks / (30 h))))^2, 0.3); 0 when h <= 0.
real lund_current_friction(real ks, real h);

// The bed-load kernel in Shields numbers: Phi = qb / sqrt((s - 1) g d^3) =
// 12 sqrt(theta_c) theta_cw,m exp(-4.5 theta_cr / theta_cw,max).
real lund_bedload_phi(real theta_c, real theta_cwm, real theta_cwmax, real theta_cr);

// Roughness, friction factors and stresses of one cell.
void bed_roughness(real U, real h, real Uw, real T, real phi, real d50, real rho_s, real rho_w,
                   lund_cell_stress& out);

// Fraction of breaking waves, breaker index 0.78: Qb = exp(-(Hm / Hrms)^2),
// Hm = (0.88 / k) tanh(0.78 k h / 0.88), k = 2 pi / L.
real breaking_fraction(real hrms, real wlen, real h);

// Mixing coefficient, reference concentration and suspended load of one
// class (Camenen and Larson 2008).
void sed_schmidt_coef(const lund_cell_stress& st, real U, real Uw, real h, real diss, real d, real ws, real dstar,
                      real tau_cr, real rho_s, real rho_w, real& eps, real& cref, real& qs);

// Current-related bed load of one class, m^2/s.
real bedload_current(const lund_cell_stress& st, real tau_cr, real rho_s, real rho_w);

// Undertow and wave/roller terms of one class: suspended offshore (q_su)
// and onshore (q_so) loads and the undertow bed load (q_bu), m^2/s.
void sedtrans_wave(const lund_cell_stress& st, real h, real hrms, real wlen, real T, real Qb, real eps, real cref,
                   real d, real ws, real tau_cr, real rho_s, real rho_w, real& q_su, real& q_so, real& q_bu);

// Wave-asymmetry bed load of one class, m^2/s.
real bedload_asymmetry(const lund_cell_stress& st, real h, real hrms, real T, real worbrep, real d, real tau_cr,
                       real rho_s, real rho_w);

// The formula over the active cells: CtstarP and rsk of every class, epsk
// and crefk of the wet cells, QwsP where the wave tests pass. A dry cell
// gets capacity 0 and rsk 1 and keeps the rest. Allocates nothing.
void sedcapac_lund(model_run& run);

}  // namespace xur
