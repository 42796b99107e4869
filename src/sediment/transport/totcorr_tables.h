#pragma once
// Tables of the suspended-load correction factor Beta_s: how much faster or
// slower the suspended sediment travels than the depth-averaged current,
//   Beta_s = int u c dz / (U int c dz),
// for a logarithmic velocity profile of roughness height z0 = x h and a
// concentration profile of parameter y. The factor is read by bilinear
// interpolation from 120 x 100 stored values on uniform axes:
//
//   lookup          profile       x = z0/h            y
//   table_lookup_a  exponential   0.0001 .. 0.012     h ws / eps   0.01 .. 100 (step 1.01)
//   table_lookup_b  Rouse         0.0001 .. 0.012     ws / (0.4 u*) 0.001 .. 4.951 (step 0.05)
//
// x nodes lie every 0.0001. The indices come straight from the uniform
// axes, so a lookup is a handful of operations and no search. Outside the
// nodes of an axis the end value holds: below the first node the weight is
// 0, at or beyond the last it is 1 (so x = 0.00005 reads T(1, iy) and
// x = 0.012 reads T(120, iy)). Only the table of the profile that the
// run chose is built; its lookup is the one to call.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct sed_lookup_tables {
  int profile = 0;  // the profile of the values held: 1 exponential, 2 Rouse; 0 none built
  array2<real> T;   // (ix, iy), 120 x 100: the correction factor at node (ix, iy)
};

// Fills the table of the concentration profile `conc_profile`: 1 the
// exponential profile, any other code the Rouse profile.
void build_lookup_tables(sed_lookup_tables& t, int conc_profile);

// The factor at (x, y) on the exponential (a) and the Rouse (b) y axis.
real table_lookup_a(const sed_lookup_tables& t, real x, real y);
real table_lookup_b(const sed_lookup_tables& t, real x, real y);

// The exponential-profile factor in closed form, with a = x and P = y:
//   L = ln(1/a), X = 30 a P
//   D1 = -E1(X) - ln(30) e^-X,  D2 = -E1(P) - L e^-P
//   factor = e^X / ((L - 1)(1 - e^X / e^P)) (D2 - D1), held to [0.1, 1]
// (E1 the exponential integral, ln 30 = 3.4011974). It integrates the
// exponential profile from 30 z0 to the surface; the stored values lie at
// most 0.072 below it (0.01 from x = 0.0026 on). A library routine: the
// model reads the tables.
real exp_profile_factor(real a, real P);

}  // namespace xur
