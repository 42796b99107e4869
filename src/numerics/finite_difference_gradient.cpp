/*
 * Builds the x and y gradient weights of each listed cell from its four neighbours. The axis
 * lambda fills one direction of the shared work arrays, the weight sums are checked, and
 * store_stencil takes the result into op. The arrays are reset before each cell because the lambda
 * does not write every weight.
 */
#include "numerics/finite_difference_gradient.h"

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
using stencil::weight_list;
using stencil::work_arrays;
using stencil::work_size;

void gradient_coef_cbfd(const grad_inputs& in, grad_op& op, int n, const array1<int>& list) {
  const grid_geometry& g = in.g;
  if (g.ncellsimple != g.ncells || grid_is_mesh(g)) {
    diag_error(in.diag, "Cannot use CBFD scheme for Telescoping or Unstructured Grids");
  }
  work_arrays w(work_size(g));
  // One axis: the + neighbour at entry kp and the - neighbour at entry km.
  auto axis = [&](int c, int kp, int km, const array1<real>& pos, std::vector<real>& wt, std::vector<int>& ix) {
    const int np = g.cell2cell(kp, c), nm = g.cell2cell(km, c);
    const bool up = takes_part(in, op, np), down = takes_part(in, op, nm);
    const real hp = pos(np) - pos(c), hm = pos(c) - pos(nm);
    // A neighbour that takes no part keeps its index but is given no weight below; that entry
    // stays as reset left it.
    ix[kp] = np;
    ix[km] = nm;
    // With hp = 1 and hm = 2 the weights are 2/3 for the + neighbour, -1/6 for the - neighbour and
    // -1/2 for the cell; they sum to zero, so a constant field has no gradient.
    if (up && down) {
      wt[kp] = hm / (hp * (hp + hm));
      wt[km] = -hp / (hm * (hp + hm));
      wt[0] = -(wt[kp] + wt[km]);
    } else if (up) {
      wt[kp] = 1.0f / hp;
      wt[0] = -1.0f / hp;
    } else if (down) {
      wt[km] = -1.0f / hm;
      wt[0] = 1.0f / hm;
    }
  };
  for (int m = 1; m <= n; ++m) {
    const int c = list(m);
    if (skip_dry(in, op, c)) {
      op.nx(c) = op.ny(c) = 0;
      continue;
    }
    w.reset(c);
    axis(c, face_east, face_west, g.x, w.wx, w.ix);
    axis(c, face_north, face_south, g.y, w.wy, w.iy);
    real sumx = 0.0f, sumy = 0.0f;
    const int hi = g.ncface(c);
    const bool bad_x = relative_sum_fails(w.wx, hi, sumx);
    const bool bad_y = relative_sum_fails(w.wy, hi, sumy);
    if (bad_x || bad_y) {
      diag_error(in.diag, "Problem calculating gradient coefficients", (ff::list() << "Cell: " << c).str(),
                 (ff::list() << "sumwx,sumwy: " << sumx << sumy).str(), weight_list("wcxt(0:ncface(i)):", w.wx, hi),
                 weight_list("wcyt(0:ncface(i)):", w.wy, hi));
    }
    store_stencil(in, op, c, 4, w);
  }
}

}  // namespace xur
