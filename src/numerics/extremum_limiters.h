#pragma once
// Extremum limiters (limiter codes 5 to 8): one factor alpha per cell (per
// axis on regular cells) keeps every face extrapolation
//
//   D = dphidx rx + dphidy ry   (rx, ry: centre to face k)
//
// within bounds, alpha = min over the faces of psi(r), starting from 1:
//
//   Barth-Jespersen kind (codes 5, 6; Barth and Jespersen 1989, AIAA paper
//   89-0366): the bounds are the extremes of the cell and its neighbours,
//     r = (max - phi_P) / D if D > 1e-6,  (min - phi_P) / D if D < -1e-6;
//   face-local kind (codes 7, 8): the bounds are the difference to the
//   neighbour across that face alone, mx = max(dphi, 0), mn = min(dphi, 0),
//     r = mx / D if D > mx,  mn / D if D < mn  (a face within them is
//     skipped; joint cells use the 1e-6 thresholds instead).
//
// Regular cells are limited axis by axis over the faces on that axis, joint
// and polygon cells with one factor for both components. The factors:
//
//   Barth-Jespersen   psi(r) = max(0, min(1, r))
//   Venkatakrishnan   psi(r) = max(0, (r^2 + 2r + 0.001) / (r^2 + r + 2.001))
//                     (Venkatakrishnan 1995, J. Comput. Phys. 118, 120-130:
//                     a smooth limiter that keeps convergence; the constants
//                     keep it finite and give 0.0004998 at r = 0)
//
// Per-cell limiting looks at every face of the cell on the axis in question,
// so a cell never misses a neighbour and the result does not depend on the
// numbering of the cells.

#include "frame/array.h"
#include "frame/real.h"
#include "numerics/gradient_limiters.h"

namespace xur {

struct grid_geometry;

real barth_jespersen_factor(real r);
real venkatakrishnan_factor(real r);

void limit_bj(const grid_geometry& g, limiter_fn psi, const array1<real>& phi, array1<real>& dphidx,
              array1<real>& dphidy);
void limit_lcd(const grid_geometry& g, limiter_fn psi, const array1<real>& phi, array1<real>& dphidx,
               array1<real>& dphidy);
// Two fields at once, each exactly as limit_bj treats one.
void limit_bj_uv(const grid_geometry& g, limiter_fn psi, const array1<real>& u, const array1<real>& v,
                 array1<real>& dudx, array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy);

}  // namespace xur
