#pragma once
// Slope limiters: each scales the gradient of a cell field, cell by cell, by
// a factor between 0 and 1 so that values extrapolated from the cell centre
// stay within what the neighbouring values span.
//
//   codes 1-4  ratio limiters, axis by axis from the ratio of the two
//              one-sided slopes (regular and joint cells only);
//   codes 5-6  Barth-Jespersen kind: extrapolations to the faces stay within
//              the extremes of the cell and its neighbours;
//   codes 7-8  face-local kind: the extrapolation to a face stays within the
//              difference to the neighbour across that face.
//
// Per-cell limiting looks at every face of the cell on the axis in question,
// so that a cell never misses a neighbour and the result does not depend on
// the numbering of the cells. The routines change only the gradient arrays.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct grid_geometry;

using limiter_fn = real (*)(real r);

// Factor functions. Codes 1-4 floor their argument at 0 (a NaN counts as 0).
real psi_minmod(real r);
real psi_van_leer(real r);
real psi_van_albada(real r);
real psi_muscl(real r);
real psi_bj(real r);
real psi_bjv(real r);

// The factor function of a limiter code 1 to 8; null for any other code.
limiter_fn limiter_factor(int code);

// spacing_x, spacing_y: the grid-spacing ratios of the regular and joint
// cells (see spacing_ratios); the ratio limiters need them.
void limit_ratio(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                 limiter_fn psi, const array1<real>& phi, array1<real>& dphidx, array1<real>& dphidy);
void limit_bj(const grid_geometry& g, limiter_fn psi, const array1<real>& phi, array1<real>& dphidx,
              array1<real>& dphidy);
void limit_lcd(const grid_geometry& g, limiter_fn psi, const array1<real>& phi, array1<real>& dphidx,
               array1<real>& dphidy);

// Two fields at once, each exactly as the scalar routine treats one.
void limit_ratio_uv(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                    limiter_fn psi, const array1<real>& u, const array1<real>& v, array1<real>& dudx,
                    array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy);
void limit_bj_uv(const grid_geometry& g, limiter_fn psi, const array1<real>& u, const array1<real>& v,
                 array1<real>& dudx, array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy);

// Limits a gradient by code 1 to 8; any other code leaves it as it is.
void apply_limiter(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                   const array1<real>& phi, int code, array1<real>& dphidx, array1<real>& dphidy);
// The same for two fields by code 1 to 6; codes 7 and 8 limit nothing.
void apply_limiter_uv(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                      const array1<real>& u, const array1<real>& v, int code, array1<real>& dudx,
                      array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy);

// Grid-spacing ratios of the regular and joint cells: (x(P) - x(W)) /
// (x(E) - x(P)) and the same along y; every other cell gets 1. Where a side
// has two neighbours the one across the later face counts.
void spacing_ratios(const grid_geometry& g, array1<real>& spacing_x, array1<real>& spacing_y);

}  // namespace xur
