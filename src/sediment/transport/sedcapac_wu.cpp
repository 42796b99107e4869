// WU capacity: Wu, Wang and Jia (2000), J. Hydraulic Research 38(6),
// fractional bed and suspended loads scaled by sqrt((s - 1) g d^3):
//   tau_c,k = xi 0.03 (rho_s - rho_w) g d          (0.03 g held as 0.2943)
//   r_n     = n' / n,  n' = d50^(1/6) / 20 the grain Manning coefficient,
//             n the cell's Manning coefficient
//   Phi_b   = 0.0053 (r_n^1.5 tau / tau_c,k - 1)^2.2
//   Phi_s   = 2.62e-5 ((tau / tau_c,k - 1) U / ws)^1.74
// each excess taken as 0 below the threshold. Without waves tau = taub and
// r_n is not limited. With waves the bed load is the vector sum of the
// loads of the wave crest and trough half-cycles, driven by the combined
// velocities and a grain friction factor that weights the current's
// (2 min(r_n, 1)^1.5 cfrict) against the wave's (0.237 (A / (3 d90))^-0.52),
// and the suspended load takes the combined mean stress of the total
// roughness (grain and ripples). Then
//   CtstarP = min(rho_s (Qb + Qs) / (max(h, 3 min_depth) U + 1e-15), CONCENTRATION_CAPACITY_MAX)
//   rsk     = Qs / (Qb + Qs + 1e-15)
// Every load carries the factor iwet, so a dry cell gets 0 and rsk 0.

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "run/model_run.h"
#include "sediment/transport/capacity_formulas.h"

namespace xur {

namespace {

// What the wave branch derives once per cell.
struct wu_wave_cell {
  real tau_crest = 0, tau_trough = 0;  // Pa, grain stresses of the two half-cycles
  real gamma = 0;                      // rad, gamma_c + gamma_t
  real tau_cw = 0;                     // Pa, combined mean stress of the total roughness
};

// Angle at the current's corner of the triangle with sides U, Ucw and Uw
// (Uw opposite), by the half-angle rule.
real triangle_angle(real U, real Ucw, real Uw) {
  const real s = std::max({(Uw + U + Ucw) / 2.0f, Ucw, U});
  return 2.0f * std::asin(std::min(std::sqrt((s - U) * (s - Ucw) / ((Ucw + 1e-15f) * (U + 1e-15f))), 1.0f));
}

wu_wave_cell wave_cell(real U, real Uw, real T, real phi, real d50, real d90, real cfrict, real r_n, real rho_w) {
  wu_wave_cell out;
  const real A = std::max(Uw * T / two_pi, 0.01f);
  // Ripple length and height.
  const real lambda = A / (1.0f + 0.00187f * (A / d50) * (1.0f - std::exp(-std::pow(0.0002f * A / d50, 1.5f))));
  const real eta = 0.15f * lambda * (1.0f - std::exp(-std::pow(5000.0f * d50 / A, 3.5f)));
  // Half cycles of equal length: Tc = Tt = T / 2, a = b = pi / 2.
  const real Tc = T / 2.0f, Tt = T / 2.0f;
  const real a = pi * Tc / T, b = pi * Tt / T;
  const real Uwc2 = 0.5f * Uw * Uw * std::fabs(1.0f + std::sin(2.0f * a) / (12.0f * a));
  const real Uwt2 = 0.5f * Uw * Uw * std::fabs(-1.0f - std::sin(2.0f * b) / (12.0f * b));
  const real Uwc = std::sqrt(Uwc2), Uwt = std::sqrt(Uwt2);
  const real Ucwc2 = Uwc2 + U * U + 2.0f * U * Uwc * std::cos(phi);
  const real Ucwt2 = Uwt2 + U * U + 2.0f * U * Uwt * std::cos(pi - phi);
  // Grain friction of waves and current together.
  const real fw = 0.237f * std::pow(A / (3.0f * d90), -0.52f);
  const real X = U * U / (U * U + 0.5f * Uw * Uw + 1e-15f);
  const real fp = X * 2.0f * std::pow(std::min(r_n, 1.0f), 1.5f) * cfrict + (1.0f - X) * fw;
  out.tau_crest = 0.5f * rho_w * fp * Ucwc2;
  out.tau_trough = 0.5f * rho_w * fp * Ucwt2;
  out.gamma = triangle_angle(U, std::sqrt(Ucwc2), Uwc) + triangle_angle(U, std::sqrt(Ucwt2), Uwt);
  // Total roughness: grain and ripples.
  const real ks = 3.0f * d90 + 12.0f * eta * eta / lambda;
  const real tau_wm = 0.25f * rho_w * 0.237f * std::pow(A / ks, -0.52f) * Uw * Uw;
  const real tau_c = rho_w * cfrict * U * U;
  out.tau_cw = std::sqrt(tau_wm * tau_wm + 2.0f * tau_wm * tau_c * std::cos(phi) + tau_c * tau_c);
  return out;
}

// Excess of a stress over the critical one, never below 0.
real excess(real tau, real tau_c) { return std::max(tau / tau_c - 1.0f, 0.0f); }

}  // namespace

void sedcapac_wu(model_run& run) {
  const sed_params& s = run.sediment.settings;
  const sed_class_props& cls = run.sediment.classes;
  const sed_bed_state& b = run.sediment.bed;
  sed_conc_state& c = run.sediment.conc;
  const flow_state& f = run.flow;
  const wave_on_flow& w = run.coupling.waves;
  const friction_state& fr = run.hydro.friction;
  const bool waves =
      waves_on_flow_grid(run.control.run_mode) && !w.Worbrep.empty() && !w.Wper.empty() && !w.Wang.empty();
  const real rho_s = s.sediment_density, rho_w = run.flow_constants.water_density, cmax = s.concentration_capacity_max;
  const real h_floor = 3.0f * run.flow_constants.min_depth;

  for (int i = 1; i <= run.geometry.ncells; ++i) {
    const real h = f.h(i), U = f.uv(i), wet = static_cast<real>(f.iwet(i));
    const real r_n = std::pow(b.d50(i), 1.0f / 6.0f) / 20.0f / fr.cmann(i);
    wu_wave_cell wc;
    if (waves) {
      real phi = w.Wang(i) - std::atan2(f.v(i), f.u(i));
      if (phi < 0.0f) phi += two_pi;
      wc = wave_cell(U, w.Worbrep(i), w.Wper(i), phi, b.d50(i), b.d90(i), fr.cfrict(i), r_n, rho_w);
    }
    const real denom = std::max(h, h_floor) * U + 1e-15f;
    for (int k = 1; k <= s.nsed; ++k) {
      const real d = cls.diam(k);
      const real tau_ck = c.varsigma(i, k) * 0.2943f * (rho_s - rho_w) * d;
      const real scale = std::sqrt(s.subgrav * d * d * d);
      real phi_b = 0.0f, phi_s = 0.0f;
      if (waves) {
        const real qc = 0.0053f * 0.5f * std::pow(excess(wc.tau_crest, tau_ck), 2.2f);
        const real qt = 0.0053f * 0.5f * std::pow(excess(wc.tau_trough, tau_ck), 2.2f);
        phi_b = std::sqrt(std::max(qc * qc + 2.0f * qc * qt * std::cos(wc.gamma) + qt * qt, 0.0f));
        if (std::isnan(phi_b)) phi_b = 0.0f;
        phi_s = 2.62e-5f * std::pow(excess(wc.tau_cw, tau_ck) * U / cls.wsfall(k), 1.74f);
      } else {
        phi_b = 0.0053f * std::pow(excess(std::pow(r_n, 1.5f) * fr.taub(i), tau_ck), 2.2f);
        phi_s = 2.62e-5f * std::pow(excess(fr.taub(i), tau_ck) * U / cls.wsfall(k), 1.74f);
      }
      const real Qb = s.bed_load_scale_factor * scale * wet * phi_b;
      const real Qs = s.susp_load_scale_factor * scale * wet * phi_s;
      c.CtstarP(i, k) = std::min(cmax, rho_s * (Qb + Qs) / denom);
      c.rsk(i, k) = Qs / (Qb + Qs + 1e-15f);
    }
  }
}

}  // namespace xur
