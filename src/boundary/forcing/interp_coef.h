#pragma once
// Interpolation stencils that carry values from a source (a grid of cells,
// or a mesh of triangles) to target points, built once at set-up for the
// tidal databases and the parent simulations.
//
// The stencil of target point p is column p of two arrays:
//   icoef(1, p)      count: 1 coincident centre, 3 triangle, 4 bilinear
//                    block, 0 none (the nearest source is listed all the same)
//   icoef(1 + m, p)  source cell or node m, m = 1..K
//   wcoef(m, p)      its weight; the weights of counts 1, 3 and 4 sum to 1
// with K = 4 for grids of cells and K = 3 for triangle meshes. Entries that
// the search does not set are 0.
//
// Without a stencil a point lists its nearest source with the taper weight
//   w = 0.5 cos(pi min(d, R) / R) + 0.5
// (1 at the source, 0.5 at R/2, 0 from R on).

#include "frame/array.h"
#include "frame/diag.h"
#include "frame/real.h"

namespace xur {

// A grid of cells in its local frame: cells 1..nc with centres (xc, yc),
// sizes (dx, dy) and neighbours nbr(m, j), m = 1..nnbr(j), each with its
// side code side(m, j) (1 north, 2 east, 3 south, 4 west); a neighbour
// above nc is no cell. The local x axis points theta degrees anticlockwise
// from the global x axis, with the local origin at (x0, y0).
struct interp_cell_grid {
  int nc = 0;
  real x0 = 0.0f, y0 = 0.0f, theta = 0.0f;
  array1<real> xc, yc;  // centres in the local frame
  array1<real> dx, dy;  // sizes
  array2<int> nbr;      // (row length, nc)
  array2<int> side;     // side code of each neighbour
  array1<int> nnbr;     // neighbours listed per cell
};

// Stencils of the n points (x, y), in global coordinates, on a grid of
// cells; icoef is resized to (5, n) and wcoef to (4, n). The first test that
// succeeds decides: a centre within 0.001; the bilinear block of four
// neighbouring centres around the point (fx, fy its position in the block)
//   weights ((1 - fx)(1 - fy), fx (1 - fy), fx fy, (1 - fx) fy) on (j, E, NE, N);
// the triangle of the containing cell's centre and two consecutive
// neighbours' centres; else the nearest centre with the taper weight.
void interp_coef_mesh(const console_io& console, const interp_cell_grid& grid, int n, const array1<real>& x,
                      const array1<real>& y, real R, array2<int>& icoef, array2<real>& wcoef);

// Stencils of the n points on a mesh of nelem triangles conn(1..3, e) over
// the nodes (xn, yn); icoef is resized to (4, n) and wcoef to (3, n). The
// first element in list order that contains the point gives its three
// nodes with their barycentric weights; else the nearest node with the
// taper weight.
void interp_coef_unstructured(const console_io& console, int nelem, int nnode, const array1<real>& xn,
                              const array1<real>& yn, const array2<int>& conn, int n, const array1<real>& x,
                              const array1<real>& y, real R, array2<int>& icoef, array2<real>& wcoef);

// The taper weight of a point at distance d from its nearest source.
real interp_taper_weight(real d, real R);

}  // namespace xur
