/*
 * Builds, for each listed cell, the stencil weights that turn field values into a least-squares
 * gradient. A cell is handled by itself: its neighbours are gathered, their offsets summed into a
 * 2 by 2 system, the system solved through its determinant, and the weights checked and stored.
 * Slot 0 of the weight arrays belongs to the cell itself, slots 1 to hi to its neighbours.
 */
#include "numerics/least_squares_gradient.h"

#include <cmath>
#include <vector>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "grid/grid_record.h"
#include "numerics/gradient_stencil.h"

namespace xur {

using stencil::relative_sum_fails;
using stencil::skip_dry;
using stencil::store_stencil;
using stencil::takes_part;
using stencil::work_arrays;
using stencil::work_size;

namespace {

constexpr real collinear_limit = 1.0e-4f;  // det against Sxx Syy

}  // namespace

void gradient_coef_wls(const grad_inputs& in, grad_op& op, int n, const array1<int>& list) {
  const grid_geometry& g = in.g;
  work_arrays w(work_size(g));
  const int p = in.inv_dist_power;
  for (int m = 1; m <= n; ++m) {
    const int c = list(m);
    if (skip_dry(in, op, c)) {
      op.nx(c) = op.ny(c) = 0;
      continue;
    }
    w.reset(c);
    // The stencil: face neighbours, then (meshes only) extended neighbours.
    int hi = g.ncface(c);
    for (int k = 1; k <= g.ncface(c); ++k) w.ix[k] = w.iy[k] = g.cell2cell(k, c);
    if (grid_is_mesh(g) && !g.ncell_ext.empty()) {
      for (int e = 1; e <= g.ncell_ext(c) && e <= next_stencil_max; ++e) {
        ++hi;
        w.ix[hi] = w.iy[hi] = g.cell_ext(e, c);
      }
    }
    real sxx = 0.0f, syy = 0.0f, sxy = 0.0f;
    std::vector<real> wt(static_cast<std::size_t>(hi) + 1, 0.0f), av(wt), bv(wt);
    std::vector<bool> part(static_cast<std::size_t>(hi) + 1, false);
    for (int j = 1; j <= hi; ++j) {
      const int nb = w.ix[j];
      if (!takes_part(in, op, nb)) continue;
      const real ex = g.x(nb) - g.x(c), ey = g.y(nb) - g.y(c);
      const real d = std::sqrt(ex * ex + ey * ey);
      real wj = 1.0f;
      for (int q = 0; q < p; ++q) wj /= d;
      // Marks who entered the sums, so that the solve below gives weights to exactly the same
      // neighbours.
      part[j] = true;
      wt[j] = wj;
      av[j] = wj * ex;
      bv[j] = wj * ey;
      sxx += av[j] * av[j];
      syy += bv[j] * bv[j];
      sxy += av[j] * bv[j];
    }
    // Offsets (1, 1) and (2, 2) with p = 0 give sxx = syy = sxy = 5 and det = 0. An empty stencil
    // compares 0 > 0 and is caught as well.
    const real det = sxx * syy - sxy * sxy;
    // A stencil without spread in two directions (collinear or empty): the
    // test is relative, so it holds for cells of any size.
    if (!(det > collinear_limit * sxx * syy)) {
      if (op.kind == 1) {
        op.nx(c) = op.ny(c) = 0;
        continue;
      }
      diag_error(in.diag, "Problem in Cell-based weighted least-squares method", "  Ill conditioned matrix");
    }
    for (int j = 1; j <= hi; ++j) {
      if (!part[j]) continue;
      // With unit neighbours on four sides and p = 0, sxx = syy = 2 and det = 4, so the two along
      // x get 0.5 and -0.5, the central difference.
      w.wx[j] = (syy * av[j] - sxy * bv[j]) * wt[j] / det;
      w.wy[j] = (sxx * bv[j] - sxy * av[j]) * wt[j] / det;
      // The cell's own weight is minus the sum of the others, so a constant field has gradient 0.
      w.wx[0] -= w.wx[j];
      w.wy[0] -= w.wy[j];
    }
    real sumx = 0.0f, sumy = 0.0f;
    // Both sums are formed before the decision because the message prints both.
    const bool bad_x = relative_sum_fails(w.wx, hi, sumx);
    const bool bad_y = relative_sum_fails(w.wy, hi, sumy);
    if (bad_x || bad_y) {
      ff::list weights;
      for (int j = 0; j <= hi; ++j) weights << w.wx[j];
      for (int j = 0; j <= hi; ++j) weights << w.wy[j];
      diag_error(in.diag, "Problem calculating gradient coefficients", (ff::list() << c << sumx << sumy).str(),
                 weights.str());
    }
    store_stencil(in, op, c, hi, w);
  }
}

}  // namespace xur
