/*
 * Locates target points in a curvilinear wind grid and carries node values over to them. The
 * search compares the areas of the four triangles a point forms with a cell's sides with the
 * cell's own area, and stores node indices and weights. The interpolators read those arrays for
 * each new field, so the search must have run first on the same grid and points. They leave out
 * corners that fail the validity limits and divide by the weight that remains.
 */
#include "met/wind_grid_interp.h"

#include <algorithm>
#include <cmath>

#include "frame/diag.h"
#include "frame/fortran_format.h"

namespace xur {

namespace {

// Half the absolute cross product of the edges from P, so the order of A and B does not matter and
// three points in line give 0.
double tri_area(double px, double py, double ax, double ay, double bx, double by) {
  return 0.5 * std::fabs((ax - px) * (by - py) - (bx - px) * (ay - py));
}

// A NaN fails these comparisons and so does not count.
bool counts(const wind_validity& ok, real v) {
  return std::fabs(v - ok.undef) > 0.001f && v > ok.vmin && v < ok.vmax;
}

}  // namespace

void find_wind_grid_cell(diag_state& d, const array2<real>& xg, const array2<real>& yg, int n,
                         const array1<real>& px, const array1<real>& py, array2<int>& cell, array3<real>& wgt) {
  const int rows = xg.size1(), cols = xg.size2();
  // With fewer than two rows or columns there is no cell: both searches below are empty, and cell
  // and wgt keep the caller's values. A zero index left there makes the interpolators return the
  // fallback.
  const int ci = std::max(rows - 1, 0), cj = std::max(cols - 1, 0);
  // Reference area of each cell: the quadrilateral's own area (triangles ABC
  // and ACD), to which the four triangles round an inner point add up; and
  // a box round it outside which no point can pass the containment test.
  array2<double> area(ci, cj, 0.0);
  array2<double> lox(ci, cj), hix(ci, cj), loy(ci, cj), hiy(ci, cj);
  for (int j = 1; j <= cj; ++j) {
    for (int i = 1; i <= ci; ++i) {
      const double xs[4] = {xg(i, j), xg(i + 1, j), xg(i + 1, j + 1), xg(i, j + 1)};
      const double ys[4] = {yg(i, j), yg(i + 1, j), yg(i + 1, j + 1), yg(i, j + 1)};
      area(i, j) = tri_area(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]) +
                   tri_area(xs[0], ys[0], xs[2], ys[2], xs[3], ys[3]);
      const double x0 = *std::min_element(xs, xs + 4), x1 = *std::max_element(xs, xs + 4);
      const double y0 = *std::min_element(ys, ys + 4), y1 = *std::max_element(ys, ys + 4);
      // Twice the cell's extent: far beyond the 1.001 tolerance of the test.
      const double margin = 2.0 * std::max(x1 - x0, y1 - y0);
      lox(i, j) = x0 - margin, hix(i, j) = x1 + margin, loy(i, j) = y0 - margin, hiy(i, j) = y1 + margin;
    }
  }
  for (int k = 1; k <= n; ++k) {
    const double x = px(k), y = py(k);
    bool found = false;
    // The first cell that passes wins, so a point on a shared edge goes to the lower i, then the
    // lower j.
    for (int i = 1; i <= ci && !found; ++i) {
      for (int j = 1; j <= cj && !found; ++j) {
        if (x < lox(i, j) || x > hix(i, j) || y < loy(i, j) || y > hiy(i, j)) continue;
        const double ax = xg(i, j), ay = yg(i, j), bx = xg(i + 1, j), by = yg(i + 1, j);
        const double cx = xg(i + 1, j + 1), cy = yg(i + 1, j + 1), dx = xg(i, j + 1), dy = yg(i, j + 1);
        const double tab = tri_area(x, y, ax, ay, bx, by), tbc = tri_area(x, y, bx, by, cx, cy);
        const double tcd = tri_area(x, y, cx, cy, dx, dy), tda = tri_area(x, y, dx, dy, ax, ay);
        // Outside the cell the triangles add up to more than its area: in a unit square the point
        // (1.2, 0.5) gives 0.25 + 0.1 + 0.25 + 0.6 = 1.2. The factor lets points on an edge pass
        // despite rounding, and a cell of zero area never passes, which keeps the divisions below
        // from its zero areas.
        if (!(area(i, j) * 1.001 > tab + tbc + tcd + tda)) continue;
        // s runs from side AB to side CD and r from side DA to side BC. In a unit square the point
        // (0.25, 0.5) has s = 0.5 and r = 0.25, so A and D get 0.375 each and B and C 0.125 each.
        const double s = tab / (tcd + tab), r = tda / (tbc + tda);
        cell(1, k) = i, cell(2, k) = j;
        wgt(1, 1, k) = static_cast<real>((1.0 - s) * (1.0 - r));
        wgt(2, 1, k) = static_cast<real>(r * (1.0 - s));
        wgt(1, 2, k) = static_cast<real>(s * (1.0 - r));
        wgt(2, 2, k) = static_cast<real>(s * r);
        found = true;
      }
    }
    if (found) continue;
    diag_warning(d, "No wind grid cell found for: ",
                 ff::list() << "  Cell=" << k << ", x=" << px(k) << "m, y=" << py(k) << "m",
                 "  Using nearest neighbor");
    double best = 1e20;
    // The last row and column are left out because the interpolators read the nodes i + 1 and j +
    // 1 even where their weight is 0.
    for (int i = 1; i <= ci; ++i) {
      for (int j = 1; j <= cj; ++j) {
        const double ex = x - xg(i, j), ey = y - yg(i, j);
        const double dist = std::sqrt(ex * ex + 1e-20 + ey * ey);
        if (dist < best) {
          best = dist;
          cell(1, k) = i, cell(2, k) = j;
          wgt(1, 1, k) = 1.0f;
          wgt(2, 1, k) = wgt(1, 2, k) = wgt(2, 2, k) = 0.0f;
        }
      }
    }
  }
}

void interp_wind_a(int n, const array2<int>& cell, const array3<real>& wgt, const wind_validity& ok,
                   const array2<real>& f, array1<real>& out) {
  for (int k = 1; k <= n; ++k) {
    const int i = cell(1, k), j = cell(2, k);
    if (i * j == 0) {
      out(k) = ok.fallback;
      continue;
    }
    real sum = 0.0f, wsum = 0.0f;
    auto corner = [&](int ii, int jj, real w) {
      const real v = f(ii, jj);
      if (counts(ok, v)) sum += v * w, wsum += w;
    };
    corner(i, j, wgt(1, 1, k));
    corner(i, j + 1, wgt(1, 2, k));
    corner(i + 1, j, wgt(2, 1, k));
    corner(i + 1, j + 1, wgt(2, 2, k));
    // If a corner of weight 0.125 is rejected, the sum is divided by 0.875. A nearest-node point
    // whose one weighted node is rejected has wsum 0 and takes the fallback, whatever its other
    // corners hold.
    out(k) = wsum > 1e-6f ? sum / wsum : ok.fallback;
  }
}

void interp_wind_b(int n, const array2<int>& cell, const array3<real>& wgt, const wind_validity& ok,
                   const array2<real>& fx, array1<real>& outx, const array2<real>& fy, array1<real>& outy) {
  for (int k = 1; k <= n; ++k) {
    const int i = cell(1, k), j = cell(2, k);
    if (i * j == 0) {
      outx(k) = outy(k) = ok.fallback;
      continue;
    }
    real sx = 0.0f, sy = 0.0f, wsum = 0.0f;
    auto corner = [&](int ii, int jj, real w) {
      const real vx = fx(ii, jj), vy = fy(ii, jj);
      // One weight sum serves both components, so they must come from the same corners.
      if (counts(ok, vx) && counts(ok, vy)) sx += vx * w, sy += vy * w, wsum += w;
    };
    corner(i, j, wgt(1, 1, k));
    corner(i, j + 1, wgt(1, 2, k));
    corner(i + 1, j, wgt(2, 1, k));
    corner(i + 1, j + 1, wgt(2, 2, k));
    if (wsum > 1e-6f) {
      outx(k) = sx / wsum, outy(k) = sy / wsum;
    } else {
      outx(k) = outy(k) = ok.fallback;
    }
  }
}

}  // namespace xur
