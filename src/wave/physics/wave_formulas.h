#pragma once
// Small wave formulas of the flow side, on single values: near-bed orbital
// velocities, the dispersion relation with a current and the wave length,
// the near-bed orbital velocity of a JONSWAP spectrum, the parameters of a
// cnoidal wave and a breaking dissipation estimate. The per-step update of
// the wave fields on the flow grid uses the first two; the others are a
// library for the flow side's wave work. Single precision, g = 9.81 m/s^2
// (the wave model's own dispersion routine keeps 9.806), directions in
// radians, heights in metres, periods in seconds.

#include "frame/real.h"

namespace xur {

struct diag_state;
struct console_io;

// Linear wave theory, U_b = pi H / (T sinh(k h)) with k h = 2 pi h / L:
//   pi min(H, 0.78 h) / (max(T, 2) sinh(min(2 pi h / L, 10)))
// The height is bounded by breaking (0.78 h), the period from below by 2 s
// and the sinh argument at 10.
real wave_orbital_velocity(real h, real H, real T, real L);

// A representative near-bed orbital velocity of irregular waves, with
// s = sqrt(h / 9.81): 0.19 (1 + tanh(1.34 - 7.76 s / T)) H / s. h > 0.
real wave_tanh_factor(real h, real H, real T);

// The wavenumber k (rad/m) of waves of absolute angular frequency omega
// travelling in direction theta over depth h on a current (u, v), from
//   g k tanh(k h) = (omega - Ue k)^2,   Ue = u cos(theta) + v sin(theta):
// Guo's (2002, Coastal Engineering 45:71) explicit start value
//   k0 = x^2 / (1 - exp(-x^2.4908))^0.4015 / h,   x = omega sqrt(h / g),
// a relaxed first iterate 0.7 (omega - Ue k0)^2 / (g tanh(k0 h)) + 0.3 k0,
// then at most six Newton steps until two iterates differ by less than the
// tolerance (rad/m). An iterate outside [1e-6, 1e6] (an opposing current
// that turns the waves) gives 2 k0; a NaN iterate is reported on the
// console and in the diagnostic file and gives k0. Never fails.
real wavenumber(diag_state& d, real omega, real theta, real h, real u, real v, real tolerance = 0.001f);

// 2 pi / wavenumber with the same arguments (m).
real wave_length(diag_state& d, real omega, real theta, real h, real u, real v, real tolerance = 0.001f);

struct jonswap_orbital {
  real Urms = 0.0f;  // m/s, root-mean-square near-bed orbital velocity
  real Tu = 0.0f;    // s, its mean period m0 / m1 of the velocity spectrum
};

// The near-bed orbital velocity of a JONSWAP spectrum of height H (m), peak
// period Tp (s) and peak enhancement gamma, from linear wave theory per
// frequency: with fp = 1 / Tp and A = 0.20519374 H^2 fp^4 (so that
// m0 = H^2 / 16 for gamma = 3.3),
//   S(f)  = A f^-5 exp(-1.25 (fp / f)^4) gamma^exp(-(f/fp - 1)^2 / c),
//           c = 0.0162 above the peak, 0.0098 below,
//   Su(f) = S(f) (2 pi f / sinh(k h))^2,
// summed over f = r fp, r = 0.2, 0.25, ... 5.0 (97 points, df = 0.05 fp):
//   Urms = sqrt(2 df sum Su),  Tu = sum Su / sum f Su.
// k from wavenumber() with the current (u, v) and the direction theta.
jonswap_orbital orbital_velocity_jonswap(diag_state& d, real H, real Tp, real theta, real gamma, real h, real u,
                                         real v);

struct elliptic_integrals {
  real K = 0.0f;   // first kind
  real E = 0.0f;   // second kind
  real dK = 0.0f;  // dK / dm1 of the approximation
};

// The complete elliptic integrals K and E of the parameter m = 1 - m1
// (0 < m1 <= 1) by the polynomial approximations of Abramowitz and Stegun
// 17.3.34 and 17.3.36, second degree in m1 and ln m1 (errors at most 3e-5
// and 4e-5):
//   K = 1.3862944 + 0.1119723 m1 + 0.0725296 m1^2
//       - (0.5 + 0.1213478 m1 + 0.0288729 m1^2) ln m1
//   E = 1 + 0.4630151 m1 + 0.1077812 m1^2 - (0.2452727 m1 + 0.0412496 m1^2) ln m1
elliptic_integrals complete_elliptic_integrals(real m1);

struct cnoidal_wave {
  real Ur = 0.0f;          // Ursell number H L^2 / h^3
  real L = 0.0f;           // m, wave length
  real celerity = 0.0f;    // m/s, sqrt(g h (1 + D)) = L / T
  real energy_coef = 0.0f; // energy per unit area over rho g H^2, at most 0.125 (1/8, the linear value)
};

// The cnoidal wave of height H over depth h with period T (first-order
// theory), with K and E of complete_elliptic_integrals. Starting from
//   L = sqrt(1 + H/h) T sqrt(g h),  Ur = H L^2 / h^3,
//   m1 = min(1, exp(2 (ln 4 - sqrt(0.1875 Ur)))),
// each of at most 10 iterations takes one Newton step on m1 for
// m - 0.1875 Ur / K^2 = 0, then
//   D = (2/m - 1 - 3 E / (m K)) H / h,  L = sqrt(1 + D) T sqrt(g h),
// until Ur changes by at most 0.1 % of itself. Each iteration writes a
// progress line "i = ", ", em1 = ", ", Ur = " on the console. Cnoidal
// theory holds for long waves in shallow water (Ursell numbers of about 10
// and more); far below, towards sinusoidal waves in deeper water, 1 + D
// turns negative and the results are not numbers.
cnoidal_wave cnoidal_parameters(const console_io& console, real H, real h, real T);

// Breaking dissipation (W/m^2) of random waves of height H (m) and period T
// over depth h with wave length L, after the bore model of Battjes and
// Janssen (1978): the breaking height Hm = 0.14 L tanh(2 pi h / L 0.78/0.88),
// r = (H / sqrt 2)^2 / Hm^2, the fraction of breaking waves estimated as
// Qb = exp((0.9698 r - 1) / (0.6574 r)), and
//   D = 0.25 rho g Qb Hm^2 / T   when Qb >= 0.5, else 0.
real breaking_dissipation(real h, real H, real T, real L, real water_density);

}  // namespace xur
