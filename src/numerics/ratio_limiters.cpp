/*
 * Limits gradients in place, one axis at a time, from the ratio of a cell's two one-sided slopes.
 * spacing_ratios prepares the grid part of that ratio, and limit_ratio combines it with the field
 * and multiplies each component by psi. Regular cells read their four neighbours directly, while
 * joint cells first reduce each side to one value. On a mesh the gradients stay as they came.
 */
#include "numerics/ratio_limiters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "grid/grid_record.h"

namespace xur {

namespace {

constexpr real ratio_tiny = 1e-10f;  // smallest one-sided difference

real floored(real r) { return r > 0.0f ? r : 0.0f; }  // a NaN gives 0

real ratio_at(const array1<real>& a, int i) { return a.empty() ? 1.0f : a(i); }

// The limited component of one axis: plus and minus are the neighbour
// values on the + and - side.
void ratio_axis(limiter_fn psi, real f, real plus, real minus, real spacing, real& grad) {
  const real d = f - minus;
  // A falling run 3, 2, 0 gives r = (0 - 2) / (2 - 3) = 2, just as a rising one would. At a local
  // peak or dip r is negative, and the factors floor it to a zero gradient.
  if (std::fabs(d) > ratio_tiny) {
    const real r = ((plus - f) / d) * spacing;
    grad = grad * psi(r);
  }
}

}  // namespace

real ratio_limiter_minmod(real r) {
  const real x = floored(r);
  // x is never negative, so the divisor is at least 1. For r = 0.25 the result is min(0.4, 1.6) =
  // 0.4.
  return std::min(2.0f * x / (1.0f + x), 2.0f / (1.0f + x));
}

real ratio_limiter_van_leer(real r) {
  const real x = floored(r);
  return 4.0f * x / ((1.0f + x) * (1.0f + x));
}

real ratio_limiter_van_albada(real r) {
  const real x = floored(r);
  return 2.0f * x / (1.0f + x * x);
}

real ratio_limiter_muscl(real r) {
  const real x = floored(r);
  // Only steep changes are reduced: r = 7 gives 4 / 8 = 0.5.
  return std::min(4.0f * x / (1.0f + x), std::min(4.0f / (1.0f + x), 1.0f));
}

void limit_ratio(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                 limiter_fn psi, const array1<real>& phi, array1<real>& dphidx, array1<real>& dphidy) {
  if (grid_is_mesh(g)) return;  // polygon cells are not limited by the ratio limiters
  for (int n = 1; n <= g.ncellsimple; ++n) {
    const int p = g.simple_cells(n);
    const real f = phi(p);
    ratio_axis(psi, f, phi(g.cell2cell(face_east, p)), phi(g.cell2cell(face_west, p)), ratio_at(spacing_x, p),
               dphidx(p));
    ratio_axis(psi, f, phi(g.cell2cell(face_north, p)), phi(g.cell2cell(face_south, p)), ratio_at(spacing_y, p),
               dphidy(p));
  }
  std::vector<real> e(static_cast<std::size_t>(std::max(g.nfacemax, 4)) + 1);
  for (int n = 1; n <= g.ncelljoint; ++n) {
    const int p = g.joint_cells(n);
    const real f = phi(p);
    // The buffer is shared by all joint cells; without the refill a side lacking a neighbour would
    // keep the previous cell's value.
    std::fill(e.begin(), e.end(), f);
    for (int k = 1; k <= g.ncface(p); ++k) {
      const int d = g.face_dir(k, p);
      if (d < 1 || d > 4) continue;
      const real v = phi(g.cell2cell(k, p));
      // Deviations count by size, not sign, so a neighbour 1 below wins over one 0.5 above.
      if (std::fabs(v - f) > std::fabs(e[d] - f)) e[d] = v;
    }
    ratio_axis(psi, f, e[face_east], e[face_west], ratio_at(spacing_x, p), dphidx(p));
    ratio_axis(psi, f, e[face_north], e[face_south], ratio_at(spacing_y, p), dphidy(p));
  }
}

void limit_ratio_uv(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                    limiter_fn psi, const array1<real>& u, const array1<real>& v, array1<real>& dudx,
                    array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy) {
  // A cell's limiting reads only the field, the grid and its own gradient,
  // so limiting the two components one after the other is the same.
  limit_ratio(g, spacing_x, spacing_y, psi, u, dudx, dudy);
  limit_ratio(g, spacing_x, spacing_y, psi, v, dvdx, dvdy);
}

void spacing_ratios(const grid_geometry& g, array1<real>& spacing_x, array1<real>& spacing_y) {
  spacing_x.resize(g.ncellsD, 1.0f);
  spacing_y.resize(g.ncellsD, 1.0f);
  if (grid_is_mesh(g)) return;
  auto ratios = [&](int c, const int nb[5]) {
    // Cell centres at 0, 2 and 3 give (2 - 0) / (3 - 2) = 2, which turns a ratio of differences
    // into a ratio of slopes.
    spacing_x(c) = (g.x(c) - g.x(nb[face_west])) / (g.x(nb[face_east]) - g.x(c));
    spacing_y(c) = (g.y(c) - g.y(nb[face_south])) / (g.y(nb[face_north]) - g.y(c));
  };
  for (int m = 1; m <= g.ncellsimple; ++m) {
    const int c = g.simple_cells(m);
    // The face constants index this array too, so slot k must hold the neighbour in direction k.
    const int nb[5] = {0, g.cell2cell(1, c), g.cell2cell(2, c), g.cell2cell(3, c), g.cell2cell(4, c)};
    ratios(c, nb);
  }
  for (int m = 1; m <= g.ncelljoint; ++m) {
    const int c = g.joint_cells(m);
    int nb[5] = {0, c, c, c, c};
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int d = g.face_dir(k, c);
      // The range test keeps the write inside nb, whose slots 1 to 4 are the directions.
      if (d >= 1 && d <= 4) nb[d] = g.cell2cell(k, c);
    }
    ratios(c, nb);
  }
}

}  // namespace xur
