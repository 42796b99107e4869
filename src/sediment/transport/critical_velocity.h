#pragma once
// Critical velocities for the threshold of motion of sand, after van Rijn
// (2007), J. Hydraulic Eng. 133(6). Logarithms are base 10; grains of
// d50 < 0.5 mm take the fine forms, d50 = 0.5 mm already the coarse ones.
//
// Symbols: d50, d90 grain diameters (m), h depth (m), T wave period (s),
// subgrav (s - 1) g (m/s^2).

#include "frame/real.h"

namespace xur {

// Depth-averaged current:
//   0.19 d50^0.1 log10(4 h / d90)   (fine)
//   8.5  d50^0.6 log10(4 h / d90)   (coarse)
real critical_velocity_current(real d50, real d90, real h);

// Near-bed wave orbital velocity:
//   0.24 subgrav^0.66 d50^0.33 T^0.33   (fine)
//   0.95 subgrav^0.57 d50^0.43 T^0.14   (coarse)
real critical_velocity_waves(real subgrav, real d50, real T);

// Depth-averaged velocity at the threshold from the seventh-power velocity
// profile: 7 (h/d)^(1/7) u*cr with u*cr = sqrt(subgrav d theta_cr) and
// theta_cr by critical_shields_number(D*). A library routine: nothing in
// the model calls it.
real critical_velocity_shields(real subgrav, real d, real dstar, real h);

}  // namespace xur
