#pragma once
// Forchheimer resistance of a rubble mound, i = a u + b u^2 (i hydraulic
// gradient, u seepage velocity), from the rock diameter d (m), the
// porosity n and the kinematic viscosity nu (m^2/s). g = 9.81 m/s^2.

#include "frame/real.h"

namespace xur {

// Method 1, Sidiropoulou, Moutsopoulos and Tsihrintzis (2007), Hydrological
//   Processes 21:534: a = 0.00333 d^-1.5 n^0.06, b = 0.194 d^-1.265 n^-1.14.
// Method 2, Kadlec and Knight (1996), Treatment Wetlands:
//   a = 255 nu (1 - n) / (g n^3.7 d^2), b = 2 (1 - n) / (g n^3 d).
// Method 3, Ward (1964), J. Hydraulics Div. ASCE 90(HY5), with the
//   permeability K = d^2 / 360: a = (360 nu / g) / d^2, b = 1.06422 / d.
// Method 4: a = nu n / d, b = n^2 / sqrt(d).
// False for any other method (a and b untouched).
bool forchheimer_coefficients(int method, real d, real n, real nu, real& a, real& b);

}  // namespace xur
