/*
 * For each wet cell, turns flow, wave and bed data into the capacity, suspended fraction, mixing
 * coefficient and reference concentration of every size class, plus a wave-induced rate where the
 * wave fields allow it. sedcapac_lund calls bed_roughness once per cell, and the resulting
 * lund_cell_stress feeds all the class formulas. sed_schmidt_coef must run before sedtrans_wave,
 * which takes over its eps and cref. The formulas give volume rates per unit width; the driver
 * multiplies them by rho_s.
 */
#include "sediment/transport/sedcapac_lund.h"

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "run/model_run.h"
#include "sediment/transport/capacity_formulas.h"

namespace xur {

namespace {

// Transport roughness over the wave excursion, ks_wt = A exp(P_w(y)),
// y = ln(Uw / ((s - 1) g T)).
real fit_wave(real y) {
  if (y < -5.0f) return (0.03004f * y + 1.62956f) * y + 0.58184f;
  if (y < -3.0f) return (0.1411f * y + 2.70983f) * y + 3.23319f;
  return ((2.43875f * y + 19.85308f) * y + 56.02861f) * y + 51.59618f;
}

// Transport roughness over the depth, ks_ct = h exp(P_c(y)),
// y = ln(U^2 / ((s - 1) g h)).
real fit_current(real y) {
  if (y < -4.0f) return (0.0083f * y + 1.269405f) * y - 4.167248f;
  if (y < -1.0f) return (0.022333f * y + 1.376399f) * y - 3.95803f;
  return ((0.028461f * y + 0.086438f) * y + 1.461098f) * y - 3.907731f;
}

// Tends to a constant for very rough beds: r is held at 1 or more, where exp(5.2 - 5.98) = 0.46 is
// cut to 0.3. Without orbital motion the result is 0, so ks is not needed there.
real wave_friction(real A, real ks) {
  if (!(A > 0.0f)) return 0.0f;
  const real r = std::max(A / ks, 1.0f);
  return std::min(std::exp(5.2f * std::pow(r, -0.194f) - 5.98f), 0.3f);
}

// Combined stress of a wave stress a and a current stress b at an angle
// whose |cos| is c.
real combined(real a, real b, real c) { return std::sqrt(a * a + 2.0f * a * b * c + b * b); }

// Mixing efficiency of a friction velocity u against the fall velocity ws.
real mixing_efficiency(real u, real ws, real low, real low_slope, real high_slope) {
  // Tested first because both ratios below need a moving fluid. The two branches meet at ws = u
  // when low + low_slope = 1 + high_slope, as for both callers' sets: 0.4 + 3.5 = 1 + 2.9 and 0.15
  // + 1.5 = 1 + 0.65. A changed coefficient must keep that balance.
  if (u == 0.0f) return 0.0f;
  if (ws / u <= 1.0f) {
    const real s = std::sin(half_pi * ws / u);
    return low + low_slope * s * s;
  }
  const real s = std::sin(half_pi * u / ws);
  return 1.0f + high_slope * s * s;
}

// The asymmetry factor R(N) of the wave-asymmetry bed load.
real asymmetry_factor(real N) {
  // The pieces nearly join: about 0.245 on either side of N = 290, and about 0.2096 against the
  // constant 0.21 at N = 2000. The scaling of n differs between them, so coefficients cannot be
  // moved across.
  if (N < 290.0f) {
    const real n = N / 10.0f;
    return 0.0492113829f +
           n * (0.0468108356f +
                n * (-0.00505676353f + n * (0.000284123846f + n * (-7.93512754e-6f + n * 8.64946159e-8f))));
  }
  if (N < 2000.0f) {
    const real n = N / 100.0f;
    return 0.244265631f +
           n * (0.00232235179f +
                n * (-0.000995540526f + n * (9.04378467e-5f + n * (-3.67771486e-6f + n * 5.68851277e-8f))));
  }
  return 0.21f;
}

}  // namespace

// The logarithm is normally negative and squaring drops the sign: ks = 0.03 and h = 1 give 0.4 /
// (1 - 6.91) = -0.068 and a factor of 0.0092. The cap bounds the result where ks / h nears 30 / e
// and the denominator passes through zero. ks must be positive.
real lund_current_friction(real ks, real h) {
  if (!(h > 0.0f)) return 0.0f;
  const real a = 0.4f / (1.0f + std::log(ks / 30.0f / h));
  return std::min(2.0f * a * a, 0.3f);
}

real lund_bedload_phi(real theta_c, real theta_cwm, real theta_cwmax, real theta_cr) {
  return 12.0f * std::sqrt(theta_c) * theta_cwm * std::exp(-4.5f * theta_cr / theta_cwmax);
}

// Builds two sets of friction factors and stresses: the plain ones include ripple roughness, those
// ending in p leave it out and drive the bed load. Grain roughness 2 d50 is in every sum, which
// keeps ks above zero for a positive d50.
void bed_roughness(real U, real h, real Uw, real T, real phi, real d50, real rho_s, real rho_w, lund_cell_stress& out) {
  const real sg = (rho_s / rho_w - 1.0f) * grav;
  const real A = Uw > 0.0f ? T * Uw / (2.0f * pi) : 0.0f;

  real ks_wr = 0.0f;
  if (Uw > 0.0f) {
    const real psi = Uw * Uw / (sg * d50);
    real eta = 0.0f, lambda = 0.0f;
    // Wave ripples scale with the excursion A up to psi = 10, then shrink to nothing at 250. At
    // psi = 10 the second branch gives 0.223 A and 1.249 A, so the change is smooth. From 250 on
    // lambda stays 0, and the test below then avoids dividing by it.
    if (psi <= 10.0f) {
      eta = 0.22f * A;
      lambda = 1.25f * A;
    } else if (psi < 250.0f) {
      const real x = 250.0f - psi;
      eta = 2.8e-13f * std::pow(x, 5.0f) * A;
      lambda = 1.4e-6f * std::pow(x, 2.5f) * A;
    }
    if (lambda > 0.0f) ks_wr = 7.5f * eta * (eta / lambda);
  }
  real ks_cr = 0.0f;
  if (U > 0.0f) {
    // With d50 = 0.0002 m the ripples are 0.2 m long and 0.029 m high, giving a roughness of 0.031
    // m, or about 153 d50.
    const real lambda = 1000.0f * d50;
    const real eta = lambda / 7.0f;
    ks_cr = 7.5f * eta * (eta / lambda);
  }
  // The conditions here and on the next line keep zero out of the logarithms and the divisors.
  const real ks_wt = (Uw > 0.0f && T > 0.0f) ? A * std::exp(fit_wave(std::log(Uw / (sg * T)))) : 0.0f;
  const real ks_ct = (U > 0.001f && h >= 0.001f) ? h * std::exp(fit_current(std::log(U * U / (sg * h)))) : 0.0f;
  const real ks_g = 2.0f * d50;

  out.fc = lund_current_friction(ks_cr + ks_g + ks_ct, h);
  out.fcp = lund_current_friction(ks_g + ks_ct, h);
  out.fw = wave_friction(A, ks_wr + ks_g + ks_wt);
  out.fwp = wave_friction(A, ks_g + ks_wt);

  const real U2 = U * U, Uw2 = Uw * Uw;
  out.tau_c = 0.5f * rho_w * out.fc * U2;
  out.tau_cp = 0.5f * rho_w * out.fcp * U2;
  out.tau_w = 0.5f * rho_w * out.fw * Uw2;
  out.tau_wp = 0.5f * rho_w * out.fwp * Uw2;
  // The mean wave stress is half the maximum. The means enter tau_cwm and tau_cwmp, which scale
  // the transport; the maxima enter tau_cwmax and tau_cwmaxp, which decide whether grains move.
  const real tau_wm = 0.25f * rho_w * out.fw * Uw2;
  const real tau_wmp = 0.25f * rho_w * out.fwp * Uw2;
  const real c = std::fabs(std::cos(phi));
  out.tau_cwm = combined(tau_wm, out.tau_c, c);
  out.tau_cwmax = combined(out.tau_w, out.tau_c, c);
  out.tau_cwmp = combined(tau_wmp, out.tau_cp, c);
  out.tau_cwmaxp = combined(out.tau_wp, out.tau_cp, c);
}

// In shallow water Hm tends to 0.78 h, in deep water to 0.88 / k. Waves with hrms = Hm give
// exp(-1) = 0.37, and much smaller waves give practically 0.
real breaking_fraction(real hrms, real wlen, real h) {
  const real k = 2.0f * pi / wlen;
  const real Hm = (0.88f / k) * std::tanh(0.78f * k * h / 0.88f);
  const real r = Hm / hrms;
  return std::exp(-r * r);
}

void sed_schmidt_coef(const lund_cell_stress& st, real U, real Uw, real h, real diss, real d, real ws, real dstar,
                      real tau_cr, real rho_s, real rho_w, real& eps, real& cref, real& qs) {
  const real u_c = std::sqrt(0.5f * st.fc * U * U);
  const real u_w = std::sqrt(0.5f * st.fw * Uw * Uw);
  const real e_c = mixing_efficiency(u_c, ws, 0.4f, 3.5f, 2.9f);
  const real e_w = mixing_efficiency(u_w, ws, 0.15f, 1.5f, 0.65f);
  real k_c = 0.4f * e_c / 6.0f, k_w = 0.4f * e_w / 9.42f;
  // With both stresses present, current and waves share one efficiency weighted by stress: tau_c =
  // 3 and tau_w = 1 give 0.75 e_c + 0.25 e_w. Otherwise each keeps its own.
  if (st.tau_c > 0.0f && st.tau_w > 0.0f) {
    const real X = st.tau_c / (st.tau_c + st.tau_w);
    const real e = X * e_c + (1.0f - X) * e_w;
    k_c = 0.4f * e / 6.0f;
    k_w = 0.4f * e / 9.42f;
  }
  const real power = 1e-6f * diss + k_c * k_c * k_c * st.tau_c * u_c + k_w * k_w * k_w * st.tau_w * u_w;
  // The floor keeps eps usable as a divisor here and in sedtrans_wave.
  eps = std::max(h * std::cbrt(power / rho_w), 1e-6f);

  const real F = (rho_s - rho_w) * grav * d;
  const real th_m = st.tau_cwm / F, th_max = st.tau_cwmax / F, th_cr = tau_cr / F;
  // At the cutoff the exponential is already exp(-22.5), so little is lost, and th_max = 0 never
  // reaches the division.
  cref = th_max > 0.2f * th_cr ? 0.0035f * std::exp(-0.3f * dstar) * th_m * std::exp(-4.5f * th_cr / th_max) : 0.0f;
  // This is U times the depth integral of the profile cref exp(-ws z / eps).
  qs = (h > 0.0f && eps > 0.0f && ws > 0.0f) ? U * cref * (eps / ws) * (1.0f - std::exp(-ws * h / eps)) : 0.0f;
}

// Equals lund_bedload_phi times sqrt((rho_s / rho_w - 1) g d^3), written in stresses so that d
// cancels. It uses the same 0.2 cutoff as cref, but on the ripple-free maximum stress.
real bedload_current(const lund_cell_stress& st, real tau_cr, real rho_s, real rho_w) {
  if (!(st.tau_cwmaxp > 0.2f * tau_cr)) return 0.0f;
  return 12.0f * std::sqrt(st.tau_cp / rho_w) * st.tau_cwmp * std::exp(-4.5f * tau_cr / st.tau_cwmaxp) /
         ((rho_s - rho_w) * grav);
}

// Ur is a return velocity with a wave part and a part that grows with the breaking fraction Qb,
// spread over the trough depth ht. It drives q_su and q_bu below the trough, while q_so carries
// the same water volume back over the height hrms. ht, hrms and T must not be zero. Below the
// velocity threshold all three rates are 0.
void sedtrans_wave(const lund_cell_stress& st, real h, real hrms, real wlen, real T, real Qb, real eps, real cref,
                   real d, real ws, real tau_cr, real rho_s, real rho_w, real& q_su, real& q_so, real& q_bu) {
  const real c = wlen / T;
  const real ht = h - 0.5f * hrms;
  const real Ur = (0.596448f * hrms * hrms / c + 0.0896f * c * (0.78f * h) * Qb) / ht;
  q_su = q_so = q_bu = 0.0f;
  if (Ur < 1e-4f) return;
  const real x = ws * ht / eps;
  q_su = Ur * cref * (eps / ws) * (1.0f - std::exp(-x));
  // The limit of 10 stops sinh from overflowing for fast-settling grains or weak mixing.
  q_so =
      (Ur * ht / hrms) * cref * (eps / ws) * std::exp(-x) * 2.0f * std::sinh(std::min(0.5f * hrms * ws / eps, 10.0f));
  const real theta = st.tau_cwmp / ((rho_s - rho_w) * grav * d);
  q_bu = 12.0f * std::sqrt(0.5f * st.fc) * d * Ur * theta * std::exp(-4.5f * tau_cr / st.tau_cwmaxp);
}

real bedload_asymmetry(const lund_cell_stress& st, real h, real hrms, real T, real worbrep, real d, real tau_cr,
                       real rho_s, real rho_w) {
  const real N = grav * hrms * T * T / (h * h);
  const real theta = st.tau_cwmp / ((rho_s - rho_w) * grav * d);
  return 6.0f * std::sqrt(0.5f * st.fw) * d * (2.0f * (1.0f - 0.4f * hrms / h) * worbrep) * asymmetry_factor(N) *
         theta * std::exp(-4.5f * tau_cr / st.tau_cwmaxp);
}

void sedcapac_lund(model_run& run) {
  const sed_params& s = run.sediment.settings;
  const sed_class_props& cls = run.sediment.classes;
  sed_conc_state& c = run.sediment.conc;
  const flow_state& f = run.flow;
  const wave_on_flow& w = run.coupling.waves;
  const int nsed = s.nsed;
  // Waves count from run mode 3 on, once their fields exist (a hot start
  // may ask for capacities before the first wave record is in).
  const bool waves = waves_on_flow_grid(run.control.run_mode) && !w.Worb.empty() && !w.Wper.empty() && !w.Wang.empty();
  const bool wave_induced = waves && s.wave_induced_sed_trans && !w.Whgt.empty() && !w.Whgt2.empty() &&
                            !w.Wlen.empty() && !w.Worbrep.empty();
  const real rho_w = run.flow_constants.water_density;
  const real rho_s = s.sediment_density;
  const real hmin = run.flow_constants.min_depth;
  const real cmax = s.concentration_capacity_max;

  for (int i = 1; i <= run.geometry.ncells; ++i) {
    if (f.iwet(i) == 0) {
      no_capacity_cell(c, i, nsed);
      continue;
    }
    const real U = f.uv(i), h = f.h(i);
    // T = 10 only fills the argument when waves are off: with Uw = 0 the excursion and every wave
    // stress are 0 whatever T and phi are.
    real Uw = 0.0f, T = 10.0f, phi = 0.0f, diss = 0.0f;
    if (waves) {
      Uw = w.Worb(i);
      T = w.Wper(i);
      phi = std::fabs(w.Wang(i) - std::atan2(f.v(i), f.u(i)));
      if (!w.wavediss.empty()) diss = w.wavediss(i);
    }
    lund_cell_stress st;
    bed_roughness(U, h, Uw, T, phi, run.sediment.bed.d50(i), rho_s, rho_w, st);

    real hrms = 0.0f, Qb = 0.0f, fs = 0.0f;
    if (wave_induced) {
      hrms = w.Whgt(i) / std::sqrt(2.0f);
      Qb = breaking_fraction(hrms, w.Wlen(i), h);
      // Fades the roller and undertow terms out with depth relative to Whgt2: fs is 1 up to h =
      // Whgt2, 0.5 at twice that height and 0 from three times on.
      const real m = std::min(0.5f * std::max(h / std::max(w.Whgt2(i), 0.01f) - 1.0f, 0.0f), 1.0f);
      fs = 0.5f + 0.5f * std::cos(pi * m);
    }

    for (int k = 1; k <= nsed; ++k) {
      const real d = cls.diam(k), ws = cls.wsfall(k), tau_cr = cls.taucr(k);
      real eps = 0.0f, cref = 0.0f, qs = 0.0f;
      sed_schmidt_coef(st, U, Uw, h, diss, d, ws, cls.dstar(k), tau_cr, rho_s, rho_w, eps, cref, qs);
      c.epsk(i, k) = eps;
      c.crefk(i, k) = cref;
      const real qb = bedload_current(st, tau_cr, rho_s, rho_w);
      // Hiding divides both loads alike, so it changes the capacity but, apart from the tiny
      // floors, not the suspended fraction.
      const real vs = c.varsigma(i, k);
      const real Qb_k = s.bed_load_scale_factor * qb / vs;
      const real Qs_k = s.susp_load_scale_factor * qs / vs;
      const real load = rho_s * (Qb_k + Qs_k);
      // Dividing by the water discharge per unit width turns the load into a concentration: 0.1
      // kg/m/s at U = 0.5 and h = 2 gives 0.1 kg/m^3. The small constant covers still water, and
      // cmax bounds the result there.
      c.CtstarP(i, k) =
          waves ? std::min(load / (U * h + 1e-15f), cmax) : std::min(load / std::max(U * h, 1e-15f), cmax);
      // With no load at all the two floors cancel and the fraction is 1.
      c.rsk(i, k) = std::max(Qs_k, 1e-15f) / std::max(Qb_k + Qs_k, 1e-15f);

      // The height test also keeps hrms, a divisor in sedtrans_wave, above zero for a non-negative
      // hmin.
      if (wave_induced && w.Whgt(i) > 2.0f * hmin && h > 3.0f * hmin) {
        real q_su = 0.0f, q_so = 0.0f, q_bu = 0.0f;
        sedtrans_wave(st, h, hrms, w.Wlen(i), T, Qb, eps, cref, d, ws, tau_cr, rho_s, rho_w, q_su, q_so, q_bu);
        const real q_ba = bedload_asymmetry(st, h, hrms, T, w.Worbrep(i), d, tau_cr, rho_s, rho_w);
        // Asymmetry and roller transport count along the waves, both undertow parts against them,
        // so the sum can be negative. fs does not act on the asymmetry part.
        c.QwsP(i, k) = rho_s * (s.fac_asym_bed * q_ba + fs * (s.fac_roller_susp * q_so - s.fac_undertow_susp * q_su -
                                                              s.fac_undertow_bed * q_bu));
      }
    }
  }
}

}  // namespace xur
