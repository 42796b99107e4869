#pragma once
// Log-law drag coefficients of a rough boundary, and the dissipation of the
// wave bottom boundary layer:
//
//   log law               CD = (kappa / ln(h / z0))^2          (drag_coefficient_log)
//   depth-averaged log    CD = (kappa / (ln(h / z0) - 1))^2    (drag_coefficient_log_b)
//   wave boundary layer   D = 0.0637 rho 3.6147 (1.25e-5 / (a T))^0.52 a^3 L / T
//                                                              (streaming_dissipation)
//
// kappa = 0.4, h the distance from the boundary or the depth (m), z0 the
// roughness length (m). The laws have no finite value once the roughness
// reaches h: they are evaluated with h/z0 raised to at least e^2 (CD at most
// 0.04 and 0.16); *bounded, when given, tells whether the bound acted.

#include "frame/real.h"

namespace xur {

real drag_coefficient_log(real h, real z0, bool* bounded = nullptr);
real drag_coefficient_log_b(real z0, real h, bool* bounded = nullptr);

// Relative roughness z0/h of the apparent (wave-enhanced) drag: the
// depth-averaged log law inverted, z0/h = exp(-1 - kappa / sqrt(CD_a)),
// for the apparent drag CD_a = cd uelwc / speed (at least 1e-5, the speed
// at least 1e-6 m/s); at most 0.01.
real apparent_roughness_ratio(real uelwc, real speed, real cd);

// Energy dissipation of the wave bottom boundary layer (W/m^2) for the
// water density rho, the orbital velocity a (at least 1e-6 m/s), the period
// b and the wave length c; its streaming stress is this times the wave
// direction over the density (Longuet-Higgins 1953).
real streaming_dissipation(real rho, real a, real b, real c);

}  // namespace xur
