#pragma once
// The flow model's cell and face arrays: water level and pressure, depths,
// velocities, face fluxes, their previous time levels, gradients, the
// coefficients of the equation being assembled and the work arrays of the
// implicit pressure-correction scheme.
//
// Cell arrays run over the cells 1 to ncellsD (active cells, then the
// ghost cells); face arrays are (face slot k, cell i), k = 1 to nfacemax
// fastest, only k = 1 to ncface(i) meaningful. hydro_alloc
// (hydro/flow_alloc.h) makes them once the grid is known, by the settings
// of the run: an array of a set the run does not use stays empty. Nothing
// resizes them during the time loop. Where the hydrodynamic step's own
// documents use another name, it is given beside the field.
//
// The record stands in numerics, the lowest folder that reads it: the
// solvers, gradients, interpolation and smoothers take the wet flags from
// it, and the face fluxes and advection corrections work on its fields.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct flow_state {
  // Base set, in every run.
  array1<int> iwet;    // 1 wet, 0 dry
  array1<int> iwet1;   // iwet of the previous time level
  array1<int> ndry;    // 1 for a wet cell with at least two dry neighbours
  array2<real> flux;   // m^3/s through face k of cell i, positive out; opposite on the other side
  array2<real> flux1;  // flux of the previous time level
  array1<real> p;      // m^2/s^2, 9.81 x the water level: the primary water-level variable
  array1<real> p1;     // p of the previous time level
  array2<real> pface;  // water pressure at face k of cell i (pk)
  array1<real> dpx, dpy;  // gradient of p
  array1<real> eta;    // m, water level; -999 in dry cells after the start-up
  array1<real> uv;     // m/s, current speed
  array1<real> h;      // m, total depth, never below min_depth
  array1<real> h1;     // h of the previous time level
  array2<real> hk;     // m, depth at face k of cell i
  array1<real> u;      // m/s, depth-averaged current along x
  array1<real> u1;     // u of the previous time level
  array1<real> dux, duy;  // 1/s, gradient of u
  array1<real> v;      // m/s, depth-averaged current along y
  array1<real> v1;     // v of the previous time level
  array1<real> dvx, dvy;  // 1/s, gradient of v
  array1<real> su;     // explicit source of the equation being assembled (U momentum, scalars)
  array1<real> sv;     // explicit source of the V-momentum equation
  array1<real> sp;     // implicit (diagonal) part of the equation being assembled

  // Water balance, only with WATER_BALANCE on.
  array1<real> wb_start_depth;  // m, depth at the start of the run, not below min_depth (h0)

  // Implicit scheme (scheme_implicit).
  array2<real> acoef;          // neighbour coefficients of the equation being assembled
  array1<real> spu, spv;       // implicit parts of the U and V momentum equations
  array1<real> sp_trans;       // transient diagonal term of the momentum equations (spt)
  array1<real> su_trans;       // transient source of the U momentum equation (sut)
  array1<real> sv_trans;       // transient source of the V momentum equation (svt)
  array1<real> sp_trans_pc;    // transient diagonal term of the pressure correction (sppt)
  array1<real> su_trans_pc;    // transient source of the pressure correction (supt)
  array1<real> pp;             // m^2/s^2, pressure correction
  array1<real> dppx, dppy;     // gradient of pp
  array1<real> anb_ratio;      // momentum-interpolation factor x sum of acoef (dnb)
  array1<real> dcoef;          // momentum-interpolation coefficient
  array1<real> uhat, vhat;     // cell velocities the face fluxes are interpolated from
  array1<real> duhx, duhy, dvhx, dvhy;  // gradients of uhat and vhat
  array1<real> ddcx, ddcy;     // gradient of dcoef
  array1<real> pres_norm_res, vx_norm_res, vy_norm_res;  // normalised residuals per cell
  // Scratch kept for the whole run so that the outer iteration allocates
  // nothing: the deferred advection corrections per face (u or the scalar,
  // then v) and the deferred skewness terms of the pressure correction.
  array2<real> face_corr_u, face_corr_v;
  array2<real> pc_skew_work;

  // Second previous time level, only when the implicit scheme starts with
  // the three-level time derivative.
  array1<real> u2, v2, p2, h2;

  // Explicit and semi-implicit schemes (scheme_explicit, scheme_semi_implicit).
  array1<real> detax, detay;  // gradient of the water level

  // Eddy viscosity and waves, in every run.
  array1<real> vis;    // m^2/s, horizontal eddy viscosity
  array2<real> difk;   // face diffusivity of the scalar transport equations
  array2<real> visk;   // m^2/s, eddy viscosity at face k of cell i
  array2<real> visk_trans;  // visk of the last finished step, for the transport steps
  array1<real> dwall;  // m, distance to the nearest dry cell; mixing-length model only
  array1<real> us, vs;  // m/s, wave (and roller) mass-flux velocity

  // Made by the hydrodynamic initialisation.
  array1<real> fcor;  // 1/s, Coriolis parameter

  // Scratch of the wet and dry update, kept between calls.
  array1<int> pond_flag;       // connection flag of the pond rule
  array1<int> dry_cells;       // the dry cells, for the wall distance
  array1<real> dry_half_size;  // half the square root of their areas
};

}  // namespace xur
