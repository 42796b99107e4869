#pragma once
// The flow model's cell and face fields: the current time level and the
// stored previous ones, the gradients, coefficients and sources that the
// hydrodynamic step works with.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// The flow arrays that the card reader's start state and the driver's
// previous time levels touch, over the cells 1 to ncellsD (faces: slot by
// cell).
struct flow_state {
  array1<int> iwet, iwet1;  // 1 wet, 0 dry
  array1<real> u, u1, u2, v, v1, v2;
  array1<real> p, p1, p2;  // 9.81 times the water level
  array1<real> h, h1, h2;  // total depth
  array1<real> eta;        // water level; -999 in dry cells
  array1<real> pp, dppx, dppy;
  array1<real> uv;                    // current speed
  array1<real> su, sp;                // explicit and implicit source terms
  array1<real> vis;                   // eddy viscosity
  array1<real> dpx, dpy, dux, duy, dvx, dvy;  // gradients of p, u and v
  array1<real> us, vs;                // wave mass-flux velocities
  array2<real> acoef, hk, visk;       // per face: neighbour coefficient, depth, viscosity
  array1<real> wb_start_depth;
  array2<real> flux, flux1;
  bool ponding_on = false;  // WATER_PONDING
};

}  // namespace xur
