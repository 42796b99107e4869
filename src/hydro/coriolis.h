#pragma once
// The Coriolis parameter at latitude phi,
//
//   f = 2 Omega sin(phi),   2 Omega = 1.4544411e-4 1/s,
//
// and its beta-plane form about (phi0, y0) for cells at northing y,
//
//   f(y) = 2 Omega sin(phi0) + (y - y0) 2 Omega cos(phi0) / R,   R = 6371 km.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

real coriolis_param(real latitude_deg);
// beta = df/dy = 2 Omega cos(phi) / R, 1/(m s).
real coriolis_beta(real latitude_deg);
// Beta-plane parameter for every cell: f(i) from y(i) around (lat0, y0).
void coriolis_beta_plane(real lat0_deg, real y0, const array1<real>& y, array1<real>& f);

}  // namespace xur
