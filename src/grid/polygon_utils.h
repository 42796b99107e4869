#pragma once
// Small planar geometry on 32-bit coordinates: the geometry of one polygon
// cell of a mesh, vertex ordering, point-in-triangle, -quadrilateral and
// -polygon tests with their areas, segment intersection, a triangle-mesh
// writer and a projection-record fill.
//
// Areas and centroids are formed on coordinates shifted by the smallest x
// and y of the points involved, so that large map coordinates lose little
// precision. Polygons are 1-based vertex lists x(1..n), y(1..n) in boundary
// order; face k runs from vertex k to k + 1, face n back to vertex 1.
// Callers that keep a test result in an integer store true as -1 and false
// as 0.

#include <optional>
#include <string>

#include "frame/array.h"
#include "frame/real.h"
#include "grid/projection.h"

namespace xur {

// Per-face results of cell_polygon_geometry, each with at least n entries.
struct polygon_faces {
  array1<real> fnx, fny;  // outward unit normal
  array1<real> ds;        // face length
  array1<real> dsx, dsy;  // normal times length
  array1<real> rx, ry;    // centroid to face midpoint
  array1<real> rnx, rny;  // part of (rx, ry) along the normal
  array1<real> rpx, rpy;  // the rest, moved inside the cell where needed
  void resize(int n);
};

// Area (positive, either vertex order), centroid and per-face geometry of a
// polygon cell of n vertices. (rnx, rny) + (rpx, rpy) = (rx, ry) on every
// face; where centroid + (rpx, rpy) would lie outside the cell, that point
// is moved to where the line towards the face midpoint crosses another face.
void cell_polygon_geometry(int n, const array1<real>& x, const array1<real>& y, real& area, real& xc, real& yc,
                           polygon_faces& faces);

// Reorders x(1..n), y(1..n) in place clockwise round their mean point,
// beginning with the vertex of the smallest bearing from +y towards +x.
void order_polygon_vertices(int n, array1<real>& x, array1<real>& y);

// Triangles (three vertices) and quadrilaterals (four), in arrays of their
// vertex coordinates.
real tri_area(const real x[3], const real y[3]);
// True when the point lies in the triangle (edges and vertices included,
// relative tolerance 1e-4); false for a triangle of area 1e-15 or less.
bool tri_weights(real px, real py, const real x[3], const real y[3], std::optional<real> area = std::nullopt);
real quad_area(const real x[4], const real y[4]);
// True when the point lies in the quadrilateral (relative tolerance 0.001).
bool point_in_quad(real px, real py, const real x[4], const real y[4], std::optional<real> area = std::nullopt);

real polygon_area(int n, const array1<real>& x, const array1<real>& y);
// Inside by the sum of the triangles from the point to every face.
bool point_in_polygon_area(real px, real py, int n, const array1<real>& x, const array1<real>& y,
                           std::optional<real> area = std::nullopt);
// Inside by counting crossings of the vertices ordered round their mean.
bool point_in_polygon(real px, real py, int n, const array1<real>& x, const array1<real>& y);

// Intersection of the lines through segment A (x1, y1)-(x2, y2) and
// segment B (x3, y3)-(x4, y4). Returns -1 for parallel lines (point (0, 0)),
// 0 when the point lies strictly inside both segments, else 1.
int line_intersection(real x1, real y1, real x2, real y2, real x3, real y3, real x4, real y4, real& xi,
                      real& yi);

// Writes the node and element part of an ADCIRC grid file: the title, the
// counts, the nodes with x, y and depth, the triangles (nodes(1..3, e)).
// The file must not exist yet: false when it exists or cannot be written
// (a file begun and not finished is removed).
bool write_mesh(const std::string& file, const std::string& title, int ne, int np, const array1<real>& x,
                const array1<real>& y, const array1<real>& depth, const array2<int>& nodes);

// Sets every code of the record and its vertical offset to `value`; the
// zone is kept.
void proj_record_fill(int value, proj_record& p);

}  // namespace xur
