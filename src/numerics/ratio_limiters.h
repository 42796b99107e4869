#pragma once
// Ratio limiters (limiter codes 1 to 4): each axis of a regular or joint
// cell P is limited by itself from the ratio of its two one-sided slopes,
//
//   r = (phi_E - phi_P) / (phi_P - phi_W) * sx,   dphidx <- dphidx psi(r)
//
// (E, W the neighbours on the + and - side, sx = (x_P - x_W) / (x_E - x_P)
// the spacing ratio, so r is the ratio of the slopes themselves; y the same
// with N, S and sy). A difference phi_P - phi_W of 1e-10 or less leaves the
// axis as it is. On a side with two neighbours (a joint cell) the one that
// deviates most from phi_P decides. Polygon cells are not limited.
//
// The factors are flux limiters psi_F(r) (Sweby 1984, SIAM J. Numer. Anal.
// 21, 995-1011) divided by (1 + r) / 2, so that the limited central slope
// is the limited one-sided slope. With x = max(r, 0) (a NaN gives 0):
//
//   minmod      min(2x / (1 + x), 2 / (1 + x))       from max(0, min(1, r))
//   van Leer    4x / (1 + x)^2                       from (r + |r|) / (1 + |r|)
//   van Albada  2x / (1 + x^2)                       from (r + r^2) / (1 + r^2)
//   MUSCL       min(4x / (1 + x), 4 / (1 + x), 1)    from the monotonised-central
//                                                    max(0, min(2r, (1 + r)/2, 2))
//
// All four give 1 at r = 1 and 0 for r <= 0.

#include "frame/array.h"
#include "frame/real.h"
#include "numerics/gradient_limiters.h"

namespace xur {

struct grid_geometry;

real ratio_limiter_minmod(real r);
real ratio_limiter_van_leer(real r);
real ratio_limiter_van_albada(real r);
real ratio_limiter_muscl(real r);

void limit_ratio(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                 limiter_fn psi, const array1<real>& phi, array1<real>& dphidx, array1<real>& dphidy);
// Two fields at once, each exactly as limit_ratio treats one.
void limit_ratio_uv(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                    limiter_fn psi, const array1<real>& u, const array1<real>& v, array1<real>& dudx,
                    array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy);

// Grid-spacing ratios of the regular and joint cells: (x(P) - x(W)) /
// (x(E) - x(P)) and the same along y; every other cell gets 1. Where a side
// has two neighbours the one across the later face counts.
void spacing_ratios(const grid_geometry& g, array1<real>& spacing_x, array1<real>& spacing_y);

}  // namespace xur
