/*
 * Turns target points into the stencils and weights with which values are later carried over from
 * a source. Both builders take each point on its own and try the tests from the most exact to the
 * loosest, with a flag that stops the search at the first success. For cells, the point is first
 * turned into the grid's local frame, where the blocks are aligned with the axes. A point that no
 * test accepts gets count 0 and its nearest source, weighted by the distance taper.
 */
#include "boundary/forcing/interp_coef.h"

#include <cmath>

#include "frame/constants.h"
#include "numerics/interp_weights.h"
#include "grid/polygon_utils.h"

namespace xur {

namespace {

real distance(real dx, real dy) { return std::sqrt(dx * dx + 1e-15f + dy * dy); }

// Cell j can be the south-west corner of a bilinear block: one northern and
// one eastern neighbour, the second listed (E) a cell with one northern
// neighbour of its own, listed first.
bool block_corner(const interp_cell_grid& g, int j) {
  // Counts the neighbours of c on one side. A side split between two smaller cells counts 2 and so
  // rules out a bilinear block.
  auto count_side = [&](int c, int code) {
    int k = 0;
    for (int m = 1; m <= g.nnbr(c); ++m) k += g.side(m, c) == code;
    return k;
  };
  if (count_side(j, 1) != 1 || count_side(j, 2) != 1 || g.nnbr(j) < 2) return false;
  const int e = g.nbr(2, j);
  if (e < 1 || e > g.nc) return false;
  return count_side(e, 1) == 1 && g.nnbr(e) >= 1 && g.nbr(1, e) > 0;
}

}  // namespace

real interp_taper_weight(real d, real R) {
  // A distance scale of zero or less leaves only the source itself.
  if (!(R > 0.0f)) return d > 0.0f ? 0.0f : 1.0f;
  // Capping d at R holds the angle at pi, so the cosine cannot rise again farther out. With R =
  // 100 and d = 25 the weight is 0.5 cos(pi/4) + 0.5, about 0.854.
  return 0.5f * std::cos(pi * std::fmin(d, R) / R) + 0.5f;
}

void interp_coef_mesh(const console_io& console, const interp_cell_grid& g, int n, const array1<real>& x,
                      const array1<real>& y, real R, array2<int>& icoef, array2<real>& wcoef) {
  icoef.resize(5, n, 0);
  wcoef.resize(4, n, 0.0f);
  const real th = g.theta * deg_to_rad;
  const real ct = std::cos(th), st = std::sin(th);
  // The corner test depends on the grid alone, so it is made once here and not again for every
  // point.
  array1<int> corner(g.nc, 0);
  for (int j = 1; j <= g.nc; ++j) corner(j) = block_corner(g, j) ? 1 : 0;

  for (int p = 1; p <= n; ++p) {
    // Shift to the local origin, then rotate by -theta. With theta = 90, a point 10 north of the
    // origin gets xl = 10, yl = 0.
    const real xl = ct * (x(p) - g.x0) + st * (y(p) - g.y0);
    const real yl = -st * (x(p) - g.x0) + ct * (y(p) - g.y0);

    bool done = false;
    for (int c = 1; c <= g.nc && !done; ++c) {
      if (distance(g.xc(c) - xl, g.yc(c) - yl) < 0.001f) {
        icoef(1, p) = 1;
        icoef(2, p) = c;
        wcoef(1, p) = 1.0f;
        done = true;
      }
    }

    for (int j = 1; j <= g.nc && !done; ++j) {
      if (!corner(j)) continue;
      const int nn = g.nbr(1, j), e = g.nbr(2, j);
      const int ne = g.nbr(1, e);
      if (nn > g.nc || e > g.nc || ne > g.nc || nn < 1) continue;
      if (!(g.xc(j) <= xl + 1e-15f && g.yc(j) <= yl + 1e-15f && xl - 1e-15f <= g.xc(e) &&
            yl - 1e-15f <= g.yc(nn))) {
        continue;
      }
      // Centres at 0 and 10 both ways and a point at (2.5, 5) give fx = 0.25, fy = 0.5 and weights
      // 0.375, 0.125, 0.125, 0.375.
      const real fx = (xl - g.xc(j)) / (g.xc(e) - g.xc(j));
      const real fy = (yl - g.yc(j)) / (g.yc(nn) - g.yc(j));
      icoef(1, p) = 4;
      icoef(2, p) = j;
      icoef(3, p) = e;
      icoef(4, p) = ne;
      icoef(5, p) = nn;
      wcoef(1, p) = (1.0f - fx) * (1.0f - fy);
      wcoef(2, p) = fx * (1.0f - fy);
      wcoef(3, p) = fx * fy;
      wcoef(4, p) = (1.0f - fx) * fy;
      done = true;
    }

    if (!done) {
      int c = 0;
      for (int k = 1; k <= g.nc; ++k) {
        // Doubled offsets against full sizes: a cell 10 wide reaches 5 either side of its centre.
        // On a shared edge the lower-numbered cell wins.
        if (2.0f * std::fabs(g.xc(k) - xl) <= g.dx(k) + 1e-5f && 2.0f * std::fabs(g.yc(k) - yl) <= g.dy(k) + 1e-5f) {
          c = k;
          break;
        }
      }
      // Only the first containing cell is tried.
      for (int m = 1; c > 0 && m <= g.nnbr(c) && !done; ++m) {
        // The last neighbour pairs with the first, which closes the ring of triangles around the
        // centre.
        const int a = g.nbr(m, c), b = g.nbr(m < g.nnbr(c) ? m + 1 : 1, c);
        if (a < 1 || b < 1 || a > g.nc || b > g.nc) continue;
        const real xt[3] = {g.xc(c), g.xc(a), g.xc(b)}, yt[3] = {g.yc(c), g.yc(a), g.yc(b)};
        if (!tri_weights(xl, yl, xt, yt)) continue;
        real w[3];
        interp_weights_triangle(console, xl, yl, xt, yt, w);
        icoef(1, p) = 3;
        icoef(2, p) = c;
        icoef(3, p) = a;
        icoef(4, p) = b;
        for (int k = 0; k < 3; ++k) wcoef(k + 1, p) = w[k];
        done = true;
      }
    }

    if (!done) {
      real best = 1e20f;
      int nearest = 0;
      for (int k = 1; k <= g.nc; ++k) {
        const real d = distance(g.xc(k) - xl, g.yc(k) - yl);
        if (d < best) {
          best = d;
          nearest = k;
        }
      }
      // Count 0 makes interp_parent_points skip the listed source and return its fill value.
      icoef(1, p) = 0;
      icoef(2, p) = nearest;
      wcoef(1, p) = nearest > 0 ? interp_taper_weight(best, R) : 0.0f;
    }
  }
}

void interp_coef_unstructured(const console_io& console, int nelem, int nnode, const array1<real>& xn,
                              const array1<real>& yn, const array2<int>& conn, int n, const array1<real>& x,
                              const array1<real>& y, real R, array2<int>& icoef, array2<real>& wcoef) {
  icoef.resize(4, n, 0);
  wcoef.resize(3, n, 0.0f);
  for (int p = 1; p <= n; ++p) {
    bool done = false;
    for (int e = 1; e <= nelem && !done; ++e) {
      real xt[3], yt[3];
      for (int k = 0; k < 3; ++k) {
        xt[k] = xn(conn(k + 1, e));
        yt[k] = yn(conn(k + 1, e));
      }
      if (!tri_weights(x(p), y(p), xt, yt)) continue;
      real w[3];
      interp_weights_triangle(console, x(p), y(p), xt, yt, w);
      icoef(1, p) = 3;
      for (int k = 0; k < 3; ++k) {
        // Row 1 holds the count, so nodes start at row 2 while their weights start at row 1.
        icoef(k + 2, p) = conn(k + 1, e);
        wcoef(k + 1, p) = w[k];
      }
      done = true;
    }
    if (done) continue;
    real best = 1e20f;
    int nearest = 0;
    for (int k = 1; k <= nnode; ++k) {
      const real d = distance(xn(k) - x(p), yn(k) - y(p));
      // The strict comparison keeps the lowest-numbered node on a tie; with no nodes, nearest
      // stays 0 and so does the weight.
      if (d < best) {
        best = d;
        nearest = k;
      }
    }
    icoef(2, p) = nearest;
    wcoef(1, p) = nearest > 0 ? interp_taper_weight(best, R) : 0.0f;
  }
}

}  // namespace xur
