#pragma once
// Density and viscosity of water from the temperature T (degrees C) and the
// practical salinity S, the equation-of-state options of the hydrodynamic
// cards:
//
//   option 1  seawater_density_eckart: Eckart (1958), Am. J. Sci. 256,
//             225-240, rho = 1000 P / (0.698 P + L) with
//             P = 5890 + 38 T - 0.375 T^2 + 3 S,
//             L = 1779.5 + 11.25 T - 0.0745 T^2 - (3.8 + 0.01 T) S
//   option 2  seawater_density_b: the one-atmosphere equation of state of
//             UNESCO 1981, rho = rho_w(T) + A(T) S + B(T) S^1.5 + 4.8314e-4 S^2
//             (Fofonoff and Millard 1983, Unesco Technical Papers in Marine
//             Science 44, with its check values)
//   option 3  seawater_density: the same with 1.00168e-4 for the T^3
//             coefficient of rho_w instead of 1.001685e-4
//
// beside a quadratic fit (seawater_density_simple), the kinematic viscosity
// of fresh water (a quartic in T) and the dynamic viscosity of seawater (a
// cubic in T, quadratic in S). S^1.5 of a negative salinity is NaN: the
// callers keep S at or above 0.

#include "frame/real.h"

namespace xur {

real water_kinematic_viscosity(real t);           // m^2/s, fresh water
real seawater_dynamic_viscosity(real t, real s);  // Pa s
real seawater_density_simple(real t, real s);     // kg/m^3
real seawater_density(real t, real s);            // equation-of-state option 3
real seawater_density_eckart(real t, real s);     // option 1
real seawater_density_b(real t, real s);          // option 2: UNESCO 1981 at one atmosphere

}  // namespace xur
