#pragma once
// Interpolation weights of a target point from a few source points. The
// coordinates are first scaled to the unit square spanned by the source
// points, so that weights of points far from the origin (geographic or
// projected coordinates) keep their precision in single precision.

#include "frame/diag.h"
#include "frame/real.h"

namespace xur {

// Barycentric weights of the point (xi, yi) in the triangle (xt, yt):
//   d  = (y2 - y3) x1 + (y3 - y1) x2 + (y1 - y2) x3
//   a1 = ((y2 - y3) xi + (x3 - x2) yi + x2 y3 - x3 y2) / d, a2 and a3 in turn,
//   w(k) = ak / (a1 + a2 + a3).
// The point is not tested for containment: outside the triangle one or two
// weights are negative. When the raw weights do not sum to 1 within 1e-5
// (a degenerate triangle, not a number) the inputs are dumped on the
// console, and the run waits for a line and stops.
void interp_weights_triangle(const console_io& console, real xi, real yi, const real xt[3], const real yt[3],
                             real w[3]);

// Inverse-distance weights of the point (xi, yi) from np source points, in
// the scaled coordinates: dk = the distance to point k (at least 1e-6, so a
// target on a source point takes nearly all the weight), then
//   w(k) = (1 / dk) / sum over j of (1 / dj).
// An axis along which the sources have no extent is left unscaled. w has
// nw >= np elements; those beyond np are 0. When the weights do not sum to 1
// within 1e-4, or one is not finite, the inputs are dumped on the console,
// and the run waits for a line and stops.
void interp_weights_polygon(const console_io& console, real xi, real yi, int nw, int np, const real xp[],
                            const real yp[], real w[]);

// The same for exactly four points, with its own dump.
void interp_weights_quad(const console_io& console, real xi, real yi, const real xq[4], const real yq[4], real w[4]);

}  // namespace xur
