#pragma once
// Small wave formulas of the flow side, on single values: the near-bed
// orbital velocities and the dispersion relation. Single precision,
// g = 9.81 m/s^2, directions in radians.

#include "frame/real.h"

namespace xur {

struct diag_state;

// Linear wave theory, U_b = pi H / (T sinh(k h)) with k h = 2 pi h / L:
//   pi min(H, 0.78 h) / (max(T, 2) sinh(min(2 pi h / L, 10)))
// The height is bounded by breaking (0.78 h), the period from below by 2 s
// and the sinh argument at 10.
real wave_orbital_velocity(real h, real H, real T, real L);

// A representative near-bed orbital velocity of irregular waves, with
// s = sqrt(h / 9.81): 0.19 (1 + tanh(1.34 - 7.76 s / T)) H / s.
real wave_tanh_factor(real h, real H, real T);

// The wavenumber k (rad/m) of waves of absolute angular frequency omega
// travelling in direction theta over depth h on a current (u, v), from
// (omega - Ue k)^2 = g k tanh(k h), Ue = u cos(theta) + v sin(theta):
// Guo's (2002) explicit start value k0 = x^2 / (1 - exp(-x^2.4908))^0.4015 / h
// with x = omega sqrt(h / g), one relaxed first iterate, then at most six
// Newton steps until two iterates differ by less than the tolerance. An
// iterate outside [1e-6, 1e6] gives 2 k0; a NaN iterate is reported (on
// the console and in the diagnostic file) and gives k0.
real wavenumber(diag_state& d, real omega, real theta, real h, real u, real v, real tolerance = 0.001f);

}  // namespace xur
