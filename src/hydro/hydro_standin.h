#pragma once
// Stand-in for the hydrodynamic cards, set-up and step until the
// hydrodynamic core lands. hydro_cards claims HYDRO_TIMESTEP, DURATION_RUN
// and DURATION_RAMP; hydro_init sets the clock's start values; hydro_step
// leaves the solver converging. Everything else does nothing.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
class card_stream;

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

// The numerical switches of the hydrodynamic cards that other modules read.
struct hydro_numerics {
  bool SKEWNESS_CORRECTION = true;  // card SKEWNESS_CORRECTION
};

void hydro_default(model_run& run);
bool hydro_cards(model_run& run, card_stream& cards, const std::string& keyword);
void fric_default(model_run& run);
bool fric_cards(model_run& run, card_stream& cards, const std::string& keyword);
void hydro_init(model_run& run);
void fric_init(model_run& run);
void hydro_print(model_run& run);
void fric_print(model_run& run);
void wetdry_update(model_run& run, int code);
void hydro_init_grad(model_run& run);
void flux_init(model_run& run);
void fric_update(model_run& run);
void eddy_visc(model_run& run);
void hydro_step(model_run& run);
void hydro_dealloc(model_run& run);

}  // namespace xur
