/*
 * Computes water viscosity and density from temperature t and salinity s by closed-form fits that
 * keep no state and check no ranges; the two one-atmosphere densities share one helper.
 */
#include "hydro/water_properties.h"

#include <cmath>

namespace xur {

// The polynomial gives units of 1e-6 m^2/s: t = 20 sums to about 1.004.
real water_kinematic_viscosity(real t) {
  return (1.793f - 0.06149f * t + 0.001519f * t * t - 2.436e-5f * t * t * t +
          1.773e-7f * t * t * t * t) *
         1.0e-6f;
}

real seawater_dynamic_viscosity(real t, real s) {
  return 1.802863e-3f - 6.1086e-5f * t + 1.31419e-6f * t * t - 1.35576e-8f * t * t * t +
         2.15123e-6f * s + 3.59406e-11f * s * s;
}

real seawater_density_simple(real t, real s) {
  return 1028.14f - 0.0735f * t - 0.00469f * t * t + (0.802f - 0.002f * t) * (s - 35.0f);
}

real seawater_density_eckart(real t, real s) {
  // With t = 0 and s = 0, p is 5890 and the density about 999.88.
  const real p = 5890.0f + 38.0f * t - 0.375f * t * t + 3.0f * s;
  return 1000.0f * p /
         (1779.5f + 11.25f * t - 0.0745f * t * t - (3.8f + 0.01f * t) * s + 0.698f * p);
}

namespace {

// One-atmosphere equation of state; c3 is the T^3 coefficient of the pure
// water density, the one place where the two variants differ.
real unesco_density(real t, real s, real c3) {
  const real t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
  const real rho_w = 999.8426f + 6.793952e-2f * t - 9.095290e-3f * t2 + c3 * t3 -
                     1.120083e-6f * t4 + 6.536332e-9f * t5;
  const real a = 0.824493f - 4.0899e-3f * t + 7.6438e-5f * t2 - 8.2467e-7f * t3 + 5.3875e-9f * t4;
  const real b = -5.72466e-3f + 1.0227e-4f * t - 1.6546e-6f * t2;
  // s must not be negative, or the 1.5 power yields NaN; s = 0 leaves rho_w.
  return rho_w + a * s + b * std::pow(s, 1.5f) + 4.8314e-4f * s * s;
}

}  // namespace

// The variants differ by 5e-10 t^3, about 1.4e-5 at t = 30.
real seawater_density_b(real t, real s) { return unesco_density(t, s, 1.001685e-4f); }
real seawater_density(real t, real s) { return unesco_density(t, s, 1.00168e-4f); }

}  // namespace xur
