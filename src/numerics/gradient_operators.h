#pragma once
// Gradient operators: per cell, each derivative of a cell field as a
// weighted sum of field values over a short stencil,
//
//   dphi/dx (i) = sum_{j=1..nx(i)} wx(j, i) phi(idx_x(j, i))   (y the same),
//
// the weights filled by the coefficient scheme of the gradient method
// (green_gauss_gradient.h, least_squares_gradient.h,
// finite_difference_gradient.h). grad_op_all ignores wetting and drying and
// is built once; grad_op_wet treats dry cells as absent (no stencil; a dry
// neighbour acts as a wall) and is rebuilt around every wet/dry change.
// Evaluation is in gradient_evaluation.h.

#include <vector>

#include "frame/array.h"
#include "frame/real.h"
#include "numerics/gradient_settings.h"

namespace xur {

struct model_run;
struct grid_geometry;
struct diag_state;

constexpr int next_stencil_max = 12;  // most extended neighbours of a mesh cell

struct grad_op {
  int kind = 0;  // 0 all cells, 1 wet cells
  gradient_method method = gradient_method::hybrid;  // der_method when built
  int ncell = 0;          // ncellsD
  int nstencil = 0;       // most points of one derivative of one cell
  int nstencil_corr = 0;  // nfacemax + 1, cell reconstruction only
  array1<int> nx, ny;
  array2<int> idx_x, idx_y;  // nstencil by ncell
  array2<real> wx, wy;
  // Cell-reconstruction correction: weights of the previous gradient's
  // components (green_gauss_gradient.h).
  array1<int> ncx, ncy;
  array2<int> idxc_x, idxc_y;  // nstencil_corr by ncell
  array2<real> wc_xy, wc_yx;
  array2<real> wc_xx, wc_yy;  // meshes only
};

struct der_state {
  grad_op grad_op_all, grad_op_wet;
  array1<int> update_cells;  // the active cells the next coefficient computation covers
  int nupdate_cells = 0;
  array1<real> spacing_ratio_x, spacing_ratio_y;  // only with a slope limiter
  // Scratch kept between steps so that the per-step routines allocate
  // nothing: the cells touched by a wet/dry change, and the previous
  // gradients that the deferred correction starts from.
  std::vector<char> update_tag;
  array1<real> prev_x, prev_y, prev_vx, prev_vy;
};

// What the coefficient schemes read beside the grid.
struct grad_inputs {
  const grid_geometry& g;
  const array2<real>& face_weight;
  const array1<int>& iwet;
  int inv_dist_power;
  diag_state& diag;
};

// Builds both operators, checks wet/dry changes and sets the spacing ratios.
void der_init(model_run& run);
// Rebuilds grad_op_wet around the cells whose wet/dry state changed.
void der_update(model_run& run);
// Rebuilds grad_op_wet for every active cell with the current wet flags.
void der_rebuild_wet(model_run& run);

// Points per derivative that an operator of `method` needs on grid g.
int grad_stencil_size(const grid_geometry& g, gradient_method method);
void grad_op_alloc(const grid_geometry& g, grad_op& op);

// The coefficient scheme(s) of op.method over the cells list(1..n), every
// other cell left as it was; the cell reconstruction runs Green-Gauss and
// then its correction. Methods without a scheme build nothing.
void gradient_coef_method(const grad_inputs& in, grad_op& op, int n, const array1<int>& list);

}  // namespace xur
