#pragma once
// Physical and mathematical constants that several layers use (the flow
// model, the Riemann fluxes, the friction laws, the wave model, the
// projections, the tidal forcing, the cell dump), defined once.
//
// Results depend on the exact value and type of each constant: a routine in
// single precision uses the 32-bit forms, one in double precision the double
// forms, and where a routine has always used a shorter decimal form that form
// has its own name here rather than a local copy.

#include "frame/real.h"

namespace xur {

// Acceleration due to gravity, m/s^2. The flow model's p is grav times the
// water level.
constexpr real grav = 9.81f;
// 1/grav in single precision: the water level per unit of p.
constexpr real gravinv = 0.101936795f;
// The water level of a pressure p, in m: the product p x gravinv (never a
// quotient by grav, which rounds differently). Every level the model forms
// from p is formed here.
constexpr real level_of_p(real p) { return p * gravinv; }
// The other way: the pressure p of a water level, grav x level, in
// m^2/s^2. Every p the model forms from a level is formed here.
constexpr real p_of_level(real level) { return grav * level; }
// The wave model's gravity, m/s^2 (its propagation, its breaking laws and
// its dispersion relation with currents).
constexpr real grav_wave = 9.806f;

// One cubic foot in cubic metres, in single precision (flows given in
// ft^3/s).
constexpr real cubic_foot = 0.028316848f;

// pi and its multiples rounded to 32-bit reals.
constexpr real pi = 3.1415927f;
constexpr real two_pi = 6.2831855f;
constexpr real half_pi = 1.5707964f;
// Degrees to radians and back in single precision: pi/180 and 180/pi
// rounded to 32-bit reals.
constexpr real deg_to_rad = 0.017453292f;
constexpr real rad_to_deg = 57.29578f;
// The tidal boundaries' degrees per radian, one unit in the last place
// below rad_to_deg (57.2957763671875): the phases and directions they store
// and print are formed with it.
constexpr real rad_to_deg_tidal = 57.295776f;

// pi and the degree factors in double precision (the projections, the
// tidal constituent tables, the boundary cards).
constexpr double pi_d = 3.141592653589793;
constexpr double deg_to_rad_d = pi_d / 180.0;
constexpr double rad_to_deg_d = 180.0 / pi_d;
// The same factors as the short decimals 0.017453292 and 57.29578, held in
// double precision: the tidal astronomy and the salinity points' rotation
// compute with these.
constexpr double deg_to_rad_short = 0.017453292;
constexpr double rad_to_deg_short = 57.29578;

}  // namespace xur
