/*
 * Computes areas, centroids and face vectors of mesh cells, tests whether points lie in them, and
 * writes a triangle mesh as text. Two kinds of point test are used: one compares the triangles
 * from the point to the faces with the cell's area, the other orders the vertices and counts
 * crossings. The cell geometry builds on the crossing test and the line intersection to keep each
 * face's split point inside the cell. No state is kept between calls; results go back through
 * return values and reference arguments.
 */
#include "grid/polygon_utils.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "frame/constants.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "frame/text_output.h"

namespace xur {

namespace {

// Area of the triangle (a, b, c) on coordinates shifted by its own minima.
real shifted_tri_area(real xa, real ya, real xb, real yb, real xc, real yc) {
  // In 32-bit reals a product such as 500000 * 4000000 is only resolved to steps of 131072, which
  // would swamp the area of a small cell; the differences from the minima keep the products small.
  const real mx = std::min({xa, xb, xc}), my = std::min({ya, yb, yc});
  xa -= mx, xb -= mx, xc -= mx;
  ya -= my, yb -= my, yc -= my;
  return std::fabs(xa * (yb - yc) + xb * (yc - ya) + xc * (ya - yb)) / 2.0f;
}

}  // namespace

void polygon_faces::resize(int n) {
  for (array1<real>* a : {&fnx, &fny, &ds, &dsx, &dsy, &rx, &ry, &rnx, &rny, &rpx, &rpy}) a->resize(n, 0.0f);
}

real tri_area(const real x[3], const real y[3]) { return shifted_tri_area(x[0], y[0], x[1], y[1], x[2], y[2]); }

// The three triangles from the point to the edges add up to the area inside and to more outside.
// For (0,0), (1,0), (0,1) the area is 0.5; the point (1,1) gives 0.5 + 0.5 + 0.5 = 1.5, a relative
// excess of 2, so false.
bool tri_weights(real px, real py, const real x[3], const real y[3], std::optional<real> area) {
  const real a = area ? *area : tri_area(x, y);
  if (a <= 1e-15f) return false;
  const real a1 = shifted_tri_area(px, py, x[1], y[1], x[2], y[2]);
  const real a2 = shifted_tri_area(px, py, x[0], y[0], x[2], y[2]);
  const real a3 = shifted_tri_area(px, py, x[0], y[0], x[1], y[1]);
  return std::fabs(a1 + a2 + a3 - a) / a <= 1e-4f;
}

real quad_area(const real x[4], const real y[4]) {
  const real mx = std::min({x[0], x[1], x[2], x[3]}), my = std::min({y[0], y[1], y[2], y[3]});
  real xs[4], ys[4];
  for (int i = 0; i < 4; ++i) xs[i] = x[i] - mx, ys[i] = y[i] - my;
  // Half the cross product of the two diagonals, which needs the vertices in boundary order. The
  // unit square gives ((-1)(-1) - (1)(-1)) / 2 = 1.
  return std::fabs((xs[0] - xs[2]) * (ys[1] - ys[3]) - (xs[1] - xs[3]) * (ys[0] - ys[2])) / 2.0f;
}

bool point_in_quad(real px, real py, const real x[4], const real y[4], std::optional<real> area) {
  const real f = area ? *area : quad_area(x, y);
  const real sum = shifted_tri_area(px, py, x[0], y[0], x[1], y[1]) + shifted_tri_area(px, py, x[2], y[2], x[1], y[1]) +
                   shifted_tri_area(px, py, x[2], y[2], x[3], y[3]) + shifted_tri_area(px, py, x[0], y[0], x[3], y[3]);
  // The strict comparison makes a quadrilateral of zero area contain no point.
  return std::fabs(sum - f) < 0.001f * f;
}

real polygon_area(int n, const array1<real>& x, const array1<real>& y) {
  if (n < 1) return 0.0f;
  real mx = x(1), my = y(1);
  for (int k = 2; k <= n; ++k) mx = std::min(mx, x(k)), my = std::min(my, y(k));
  real sum = 0.0f;
  for (int k = 1; k <= n; ++k) {
    const int l = k == n ? 1 : k + 1;
    sum += (x(k) - mx) * (y(l) - my) - (y(k) - my) * (x(l) - mx);
  }
  return std::fabs(sum) / 2.0f;
}

bool point_in_polygon_area(real px, real py, int n, const array1<real>& x, const array1<real>& y,
                           std::optional<real> area) {
  if (n < 1) return false;
  const real a = area ? *area : polygon_area(n, x, y);
  real sum = 0.0f, r = 0.0f;
  for (int k = 1; k <= n; ++k) {
    const int l = k == n ? 1 : k + 1;
    sum += shifted_tri_area(px, py, x(k), y(k), x(l), y(l));
    r = (sum - a) / a;
    // The triangle areas are never negative, so the sum only grows and an excess above 0.5 percent
    // settles the answer early. The final test is tighter: area 100 with sum 100.3 passes here but
    // fails at 0.1 percent.
    if (r > 0.005f) return false;
  }
  return std::fabs(r) < 0.001f;
}

void order_polygon_vertices(int n, array1<real>& x, array1<real>& y) {
  if (n < 1) return;
  real xm = 0.0f, ym = 0.0f;
  for (int k = 1; k <= n; ++k) xm += x(k), ym += y(k);
  xm /= static_cast<real>(n);
  ym /= static_cast<real>(n);
  array1<real> angle(n);
  for (int k = 1; k <= n; ++k) {
    // The x offset comes first, so the angle is a bearing from +y. Round the mean (0.5,0.5) of the
    // unit square, (0,0) has -135 degrees, (0,1) -45, (1,1) 45 and (1,0) 135, which is their final
    // order.
    real a = std::atan2(x(k) - xm, y(k) - ym);
    // Bearings lie in (-pi, pi]: a vertex due south (x offset -0) is at pi.
    if (a <= static_cast<real>(-pi_d)) a = static_cast<real>(pi_d);
    angle(k) = a;
  }
  // Ascending bearings by selection with swaps: the smallest remaining
  // bearing (the first of equal ones) changes place with position i, which
  // fixes the order of vertices on equal bearings.
  for (int i = 1; i <= n - 1; ++i) {
    int j = i;
    for (int k = i + 1; k <= n; ++k)
      if (angle(k) < angle(j)) j = k;
    if (j != i) {
      std::swap(angle(i), angle(j));
      std::swap(x(i), x(j));
      std::swap(y(i), y(j));
    }
  }
}

bool point_in_polygon(real px, real py, int n, const array1<real>& x, const array1<real>& y) {
  if (n < 1) return false;
  // Ordering works in place, so it is given copies. The ordered list matches the cell's outline
  // only if the vertices go round their mean in one sense.
  array1<real> xs(n), ys(n);
  for (int k = 1; k <= n; ++k) xs(k) = x(k), ys(k) = y(k);
  order_polygon_vertices(n, xs, ys);
  bool inside = false;
  for (int k = 1; k <= n; ++k) {
    const int l = k == n ? 1 : k + 1;
    const real xa = xs(k), ya = ys(k), xb = xs(l), yb = ys(l);
    // Each face holds its lower end but not its upper one, so a ray through a vertex between a
    // rising pair of faces counts once. Horizontal faces never pass, which keeps the divisor below
    // from being zero.
    if ((ya <= py && py < yb) || (yb <= py && py < ya)) {
      const real xi = xa + (xb - xa) * (py - ya) / (yb - ya);
      if (px < xi) inside = !inside;
    }
  }
  return inside;
}

int line_intersection(real x1, real y1, real x2, real y2, real x3, real y3, real x4, real y4, real& xi,
                      real& yi) {
  const real d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
  if (std::fabs(d) < 1e-10f) {
    xi = yi = 0.0f;
    return -1;
  }
  // These products use the coordinates as given, so large map coordinates should be shifted by the
  // caller, as cell_polygon_geometry does.
  const real a = x1 * y2 - y1 * x2, b = x3 * y4 - y3 * x4;
  xi = ((x3 - x4) * a - (x1 - x2) * b) / d;
  yi = ((y3 - y4) * a - (y1 - y2) * b) / d;
  // Inside both segments is decided by the parameters along them, so that
  // a segment parallel to an axis is judged like any other.
  const double dd = d;
  // t runs along segment A and u along B, from 0 to 1. For (0,0)-(2,0) and (1,-1)-(1,1), d is 4
  // and both are 0.5, so the answer is 0; a touch at an end gives 1.
  const double t = ((double(x1) - x3) * (double(y3) - y4) - (double(y1) - y3) * (double(x3) - x4)) / dd;
  const double u = -((double(x1) - x2) * (double(y1) - y3) - (double(y1) - y2) * (double(x1) - x3)) / dd;
  return t > 0.0 && t < 1.0 && u > 0.0 && u < 1.0 ? 0 : 1;
}

// Needs at least one vertex, a nonzero area and no zero-length face, since it divides by the area
// and by each face length.
void cell_polygon_geometry(int n, const array1<real>& x, const array1<real>& y, real& area, real& xc, real& yc,
                           polygon_faces& f) {
  // The arrays only grow, so one record can serve many cells; entries beyond n may be left from a
  // larger cell.
  if (f.fnx.size() < n) f.resize(n);
  real mx = x(1), my = y(1);
  for (int k = 2; k <= n; ++k) mx = std::min(mx, x(k)), my = std::min(my, y(k));
  array1<real> xs(n), ys(n);
  for (int k = 1; k <= n; ++k) xs(k) = x(k) - mx, ys(k) = y(k) - my;
  const auto next = [n](int k) { return k == n ? 1 : k + 1; };

  real a = 0.0f, sx = 0.0f, sy = 0.0f;
  for (int k = 1; k <= n; ++k) {
    const int l = next(k);
    const real c = xs(k) * ys(l) - xs(l) * ys(k);
    a += c;
    sx += c * (xs(k) + xs(l)) / 2.0f;
    sy += c * (ys(k) + ys(l)) / 2.0f;
  }
  a /= 2.0f;
  // The centroid in shifted coordinates; every vector below is formed there.
  const real cx = sx / a / 3.0f, cy = sy / a / 3.0f;
  xc = cx + mx;
  yc = cy + my;
  area = std::fabs(a);

  for (int k = 1; k <= n; ++k) {
    const int l = next(k);
    const real dx = x(l) - x(k), dy = y(l) - y(k);
    const real ds = std::sqrt(dx * dx + dy * dy);
    const real midx = (xs(k) + xs(l)) / 2.0f, midy = (ys(k) + ys(l)) / 2.0f;
    const real rx = midx - cx, ry = midy - cy;
    real nx = -dy / ds, ny = dx / ds;
    real along = nx * rx + ny * ry;
    // A negative projection means the normal points towards the centroid. Flipping it makes it
    // outward for either vertex order.
    if (along < 1e-7f) {
      nx = -nx, ny = -ny;
      along = nx * rx + ny * ry;
    }
    f.fnx(k) = nx, f.fny(k) = ny, f.ds(k) = ds;
    f.dsx(k) = nx * ds, f.dsy(k) = ny * ds;
    f.rx(k) = rx, f.ry(k) = ry;
    f.rnx(k) = along * nx, f.rny(k) = along * ny;
    f.rpx(k) = rx - f.rnx(k), f.rpy(k) = ry - f.rny(k);

    // The split point must lie in the cell: if it does not, move it to where
    // the line from it to the face midpoint crosses another face.
    const real px = cx + f.rpx(k), py = cy + f.rpy(k);
    if (point_in_polygon(px, py, n, xs, ys)) continue;
    for (int j = 1; j <= n; ++j) {
      if (j == k) continue;
      const int m = next(j);
      real ix = 0.0f, iy = 0.0f;
      // Only a crossing strictly inside both segments counts, and the first such face in index
      // order is taken. Without one, the split point stays where it was.
      if (line_intersection(px, py, midx, midy, xs(j), ys(j), xs(m), ys(m), ix, iy) != 0) continue;
      f.rpx(k) = ix - cx, f.rpy(k) = iy - cy;
      // Both parts are replaced together, so they still add up to (rx, ry).
      f.rnx(k) = midx - ix, f.rny(k) = midy - iy;
      break;
    }
  }
}

bool write_mesh(const std::string& file, const std::string& title, int ne, int np, const array1<real>& x,
                const array1<real>& y, const array1<real>& depth, const array2<int>& nodes) {
  if (path_exists(file)) return false;  // never replace a file we did not make
  // The caller hears of a failure by the answer; a mesh cut short is of no
  // use and is taken away.
  struct not_written {};
  try {
    text_file out([](text_failure, const std::string&, const std::string&) { throw not_written(); }, file,
                  text_mode::replace);
    out << title << '\n' << ff::I(ne, 6) << ff::I(np, 6) << '\n';
    out.end_record();
    for (int i = 1; i <= np; ++i) {
      out << ff::I(i, 6) << ' ' << ff::F(x(i), 20, 10) << ' ' << ff::F(y(i), 20, 10) << ' '
          << ff::F(depth(i), 20, 10) << '\n';
      out.end_record();
    }
    for (int i = 1; i <= ne; ++i) {
      out << ff::I(i, 6) << ' ' << ff::I(3, 3);
      for (int j = 1; j <= 3; ++j) out << ' ' << ff::I(nodes(j, i), 6);
      out << '\n';
      out.end_record();
    }
    // Closing inside the try lets a failure reported at this point also lead to removal.
    out.close();
  } catch (const not_written&) {
    // The file object has already been destroyed by unwinding when this runs. With the error code,
    // a failed removal does not throw and the answer is still false.
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return false;
  }
  return true;
}

void proj_record_fill(int value, proj_record& p) {
  p.hdatum = p.hsystem = p.hunits = p.vdatum = p.vunits = value;
  p.voffset = static_cast<real>(value);
}

}  // namespace xur
