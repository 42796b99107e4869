#pragma once
// The builders of the interpolation coefficients between the flow grid and
// the wave grid: for every target point the source points around it and
// their weights, or, outside the source grid, a nearest source point and an
// extrapolation weight that fades with the distance d to it:
//
//   w(d) = 0.5 + 0.5 cos(pi min(d, D) / D)     (pi as 3.1415927)
//
// D is the extrapolation distance of the direction (run_control); D <= 0
// extrapolates nothing (w = 0).
//
// Three frames meet here, all single precision: the horizontal coordinates
// in which both grids lie; the frame of a Cartesian or telescoping flow grid,
// where (x, y) lies at
//   X = x_origin + x cos g - y sin g,  Y = y_origin + x sin g + y cos g
// (g = grid_angle; meshes give their centres in horizontal coordinates); and
// the wave grid's frame (wave_grid_fields.h), turned the same way by its
// azimuth about its origin.
//
// Every search runs over the whole source grid in a fixed order, and the
// first of equal candidates wins: a later one must be strictly nearer.
// Distances are sqrt(du^2 + 1e-15 + dv^2). The builders print their progress
// on the console only.
//
// Flow to wave (run.coupling.wave_grid.flwav_cells and flwav_weights), per wave
// point, the first that applies:
//   regular grids: a flow centre within 1 % of its cell size (n = 1);
//     the quadrilateral of an anchor cell k and its neighbours in +x, +x+y
//     and +y holding the point (n = 4, bilinear weights (1-p)(1-q),
//     p(1-q), pq, (1-p)q); a triangle of the centres of a cell whose
//     rectangle holds the point and two neighbours across consecutive faces
//     (n = 3, barycentric weights); else outside: the nearest active cell
//     when it lies on a boundary string (n = 0, w(d)), otherwise the nearest
//     ghost cell (n = -1, w(d); cell 0 and weight 0 without ghost cells).
//   meshes: a cell centre within a tenth of the smallest cell's side (1);
//     a triangle of cell centres (3); the polygon of the active cells around
//     a node (their count, inverse-distance weights); else the nearest
//     active cell (n = 1, w(d)). The kind of every point (1 matching,
//     2 triangle, 3 polygon, 4 extrapolated) goes to "Poly2cart.xyz" in the
//     working folder.
// Wave to flow (run.coupling.waves.wavfl_ij and wavfl_weights), per flow cell, ghost
// cells included: a wave point nearer than 1 mm ((i, j), weights (1, 0, 0,
// 0)); the four points around the cell ((i, j) the lower left, bilinear
// weights of (i, j), (i+1, j), (i+1, j+1), (i, j+1)); a point whose
// half-cell holds the cell ((i, j), (1, 0, 0, 0)); else the nearest point
// of the outer rows and columns ((-i, -j), (w(d), 0, 0, 0)).

#include "frame/real.h"

namespace xur {

struct model_run;

// The extrapolation weight w(d) above.
real extrapolation_weight(real d, real D);

// Regular grids (Cartesian and telescoping cells).
void flwav_build_regular(model_run& run);
void wavfl_build_regular(model_run& run);
// Unstructured meshes.
void flwav_build_polygon(model_run& run);
void wavfl_build_polygon(model_run& run);

}  // namespace xur
