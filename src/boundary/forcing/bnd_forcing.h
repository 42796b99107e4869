#pragma once
// What the flow model calls of the boundary forcing in its own steps: the
// forcing of every open boundary at the model time, and the terms through
// which it acts on the momentum and pressure-correction equations, the
// boundary face fluxes and the ghost cells.
//
// A boundary value enters an assembled equation through the ghost cell g
// beyond the open face k of a boundary cell c: the face's neighbour
// coefficient a moves into the source with a fixed ghost value q(g),
//   su(c) += a q(g),  sp(c) -= a,  acoef(k, c) = 0,
// which keeps the solver's diagonal (sum of acoef minus sp) unchanged.
//
// Behind this header: flux_distribute.cpp, forcing_update.cpp, ghost_cells.cpp, momentum_terms.cpp, pcorr_terms.cpp.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
struct run_clock;

// Evaluates the forcing of every boundary at the current time; the first
// call of each hydrodynamic step.
void bnd_update(model_run& run);

// Raises the level that bnd_update forced on the boundaries of the kinds
// that take the barometric level by the atmospheric pressure curve's rise
// now (met's pres_curve_update, called before); nothing without the curve.
void bnd_barometric_level(model_run& run);

// Hours from 00:00 on 1 January of the start year to the start of the run,
// from the start date's fields in double precision; 0 without a start date.
double tidal_start_hours(const run_clock& c);

// Spreads the total flow of each flux boundary over its cells.
void flux_distribute(model_run& run);

// Adds the boundary, wall-friction and structure terms to the U and V
// equations, forms their diagonals spu and spv from sp, and pins the
// velocities of dry cells at zero.
void bnd_momentum(model_run& run);

// The face routines of bnd_momentum, for one list of boundary cells and
// their outward faces: the faces of flux boundaries; of the water-level
// boundaries that take the level from a series, a tide or a parent
// (tidal, harmonic, multiple, nested and tidal-database levels); of the
// boundaries with prescribed velocities; and of single water-level
// boundaries.
void flux_face_terms(model_run& run, int n, const array1<int>& cells, const array1<int>& faces);
void level_face_terms(model_run& run, int n, const array1<int>& cells, const array1<int>& faces);
void velocity_face_terms(model_run& run, int n, const array1<int>& cells, const array1<int>& faces,
                    const array1<real>& ubnd, const array1<real>& vbnd);
void single_level_face_terms(model_run& run, int n, const array1<int>& cells, const array1<int>& faces);

// Adds the boundary and structure terms to the pressure-correction
// equation.
void bnd_pcorr(model_run& run);

// Fixes the corrected ghost pressure beyond each listed face at 9.81 times
// level(j).
void bnd_wse_dirichlet(model_run& run, int n, const array1<int>& cells, const array1<int>& faces,
                       const array1<real>& level);

// Sets the face fluxes of the flux and cross-shore boundaries from their
// ghost velocities, then those of the structure faces.
void bnd_face_flux(model_run& run);

// Face flux of each listed boundary face from the ghost velocities:
//   F = iwet(c) ds hk (fnx u(g) + fny v(g)),  flux(k, c) = F, back face -F.
void bnd_list_face_flux(model_run& run, int n, const array1<int>& cells, const array1<int>& faces);

// Copies the value of every cell of every boundary string into the ghost
// cell across its outward face.
void bnd_scalar_ghost(model_run& run, array1<real>& values);

}  // namespace xur
