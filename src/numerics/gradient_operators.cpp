/*
 * Sizes, allocates and fills the two gradient operators and keeps the wet one in step with wetting
 * and drying. der_init settles the method, fills both operators over the active cells and then
 * runs der_update. Later calls of der_update refill only the cells around a wet/dry change, while
 * der_rebuild_wet refills every active cell. All of them pass their cells through update_cells and
 * nupdate_cells in der_state, which must be set before a scheme runs.
 */
#include "numerics/gradient_operators.h"

#include <vector>

#include "frame/diag.h"
#include "grid/grid_kind_effect.h"
#include "grid/grid_record.h"
#include "numerics/gradient_cards.h"
#include "numerics/finite_difference_gradient.h"
#include "numerics/green_gauss_gradient.h"
#include "numerics/least_squares_gradient.h"
#include "numerics/ratio_limiters.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Limiter codes 1 to 4 are the ratio limiters (gradient_limiters.h).
constexpr int last_ratio_limiter = 4;

// Falls back to flags of 1 when the run's own do not cover ncellsD. The result may refer to the
// caller's all_wet, so that array must outlive every use of it.
const array1<int>& wet_flags(model_run& run, array1<int>& all_wet) {
  if (run.flow.iwet.size() >= run.geometry.ncellsD) return run.flow.iwet;
  all_wet.resize(run.geometry.ncellsD, 1);
  return all_wet;
}

// Runs the scheme of the method on grad_op_wet over update_cells.
void rebuild_wet_over_update_cells(model_run& run) {
  der_state& d = run.der_state;
  array1<int> all_wet;
  const grad_inputs in{run.geometry, run.interp.face_weight, wet_flags(run, all_wet),
                       run.der_settings.inv_dist_power, run.diag};
  gradient_coef_method(in, d.grad_op_wet, d.nupdate_cells, d.update_cells);
}

}  // namespace

int grad_stencil_size(const grid_geometry& g, gradient_method method) {
  // The cell, its faces and the extended neighbours: nfacemax 6 gives 6 + 12 + 1 = 19 points.
  if (grid_is_mesh(g)) return g.nfacemax + next_stencil_max + 1;
  // Least squares on Cartesian and telescoping grids uses the cell and all
  // its face neighbours.
  if (method == gradient_method::cell_based_weighted_least_squares) return g.nfacemax + 1;
  if (g.ncellsimple == g.ncells) return g.nfaceaxis + 1;
  return g.nfacemax + 1;
}

// op.method, op.ncell and op.nstencil must be set before the call, since they size the arrays and
// decide whether the correction arrays exist. Point counts start at 0, so a cell that no scheme
// has filled has an empty stencil.
void grad_op_alloc(const grid_geometry& g, grad_op& op) {
  op.nx.resize(op.ncell, 0);
  op.ny.resize(op.ncell, 0);
  op.idx_x.resize(op.nstencil, op.ncell, 0);
  op.idx_y.resize(op.nstencil, op.ncell, 0);
  op.wx.resize(op.nstencil, op.ncell, 0.0f);
  op.wy.resize(op.nstencil, op.ncell, 0.0f);
  if (op.method == gradient_method::cell_based_green_gauss_cell_reconstruction) {
    op.nstencil_corr = g.nfacemax + 1;
    op.ncx.resize(op.ncell, 0);
    op.ncy.resize(op.ncell, 0);
    op.idxc_x.resize(op.nstencil_corr, op.ncell, 0);
    op.idxc_y.resize(op.nstencil_corr, op.ncell, 0);
    op.wc_xy.resize(op.nstencil_corr, op.ncell, 0.0f);
    op.wc_yx.resize(op.nstencil_corr, op.ncell, 0.0f);
    if (grid_is_mesh(g)) {
      op.wc_xx.resize(op.nstencil_corr, op.ncell, 0.0f);
      op.wc_yy.resize(op.nstencil_corr, op.ncell, 0.0f);
    }
  }
}

void gradient_coef_method(const grad_inputs& in, grad_op& op, int n, const array1<int>& list) {
  switch (op.method) {
    case gradient_method::cell_based_green_gauss: gradient_coef_gg(in, op, n, list); break;
    case gradient_method::cell_based_green_gauss_cell_reconstruction:
      gradient_coef_gg(in, op, n, list);
      gradient_corr_coef(in, op, n, list);
      break;
    case gradient_method::cell_based_weighted_least_squares: gradient_coef_wls(in, op, n, list); break;
    case gradient_method::cell_based_finite_difference: gradient_coef_cbfd(in, op, n, list); break;
    default: break;  // no scheme: the card turns such methods into CBGG
  }
}

void der_init(model_run& run) {
  const grid_geometry& g = run.geometry;
  der_settings& s = run.der_settings;
  der_state& d = run.der_state;
  d.grad_op_all.kind = 0;
  d.grad_op_wet.kind = 1;
  // The cell reconstruction corrects joint and polygon cells only, and only
  // under the skewness switch; elsewhere it is plain Green-Gauss.
  if (s.der_method == gradient_method::cell_based_green_gauss_cell_reconstruction &&
      (grid_is_plain_cartesian(g) || !run.flow_constants.SKEWNESS_CORRECTION)) {
    // Only a method named on a card is reported; the default falls back silently, and so does a
    // run whose skewness switch is off on another grid.
    if (s.method_read && grid_is_plain_cartesian(g)) {
      warn_no_effect_on_grid(run, "SPATIAL_DERIVATIVE_METHOD CBGGCR",
                             "A Cartesian grid has no joint or polygon cells to reconstruct: CBGG acts");
    }
    // Written back before the operators are sized, so that op.method, the stencil size and the
    // allocation below all follow plain Green-Gauss.
    s.der_method = gradient_method::cell_based_green_gauss;
  }
  for (grad_op* op : {&d.grad_op_all, &d.grad_op_wet}) {
    op->method = s.der_method;
    op->ncell = g.ncellsD;
    op->nstencil = grad_stencil_size(g, s.der_method);
    grad_op_alloc(g, *op);
  }
  d.update_cells.resize(g.ncellsD);
  for (int i = 1; i <= g.ncellsD; ++i) d.update_cells(i) = i;
  // The list holds ncellsD entries, but the schemes read only the first ncells, the active cells.
  d.nupdate_cells = g.ncells;

  array1<int> all_wet;
  const grad_inputs in{g, run.interp.face_weight, wet_flags(run, all_wet), s.inv_dist_power, run.diag};
  if (s.der_method == gradient_method::cell_based_green_gauss_cell_reconstruction) {
    gradient_coef_gg(in, d.grad_op_all, d.nupdate_cells, d.update_cells);
    gradient_coef_gg(in, d.grad_op_wet, d.nupdate_cells, d.update_cells);
    gradient_corr_coef(in, d.grad_op_all, d.nupdate_cells, d.update_cells);
    gradient_corr_coef(in, d.grad_op_wet, d.nupdate_cells, d.update_cells);
  } else {
    gradient_coef_method(in, d.grad_op_all, d.nupdate_cells, d.update_cells);
    gradient_coef_method(in, d.grad_op_wet, d.nupdate_cells, d.update_cells);
  }
  // Narrows the list to the cells around a difference between iwet and iwet1, or sets its count to
  // 0, so the full list does not outlive der_init.
  der_update(run);

  // The ratio limiters compare a cell with its neighbours along the grid's
  // axes, which the cells of a mesh do not have: there they limit nothing,
  // and the run goes on without a limiter rather than name one it ignores.
  if (grid_is_mesh(g) && s.slope_limiter >= 1 && s.slope_limiter <= last_ratio_limiter) {
    const std::string limiter(rtrim(limiter_names[static_cast<std::size_t>(s.slope_limiter)]));
    warn_no_effect_on_grid(run, "SLOPE_LIMITER " + limiter, "The limiters that act on a mesh: BJ, BJV, LCD and LCDV");
    s.slope_limiter = 0;
  }
  // The ratio limiters need spacing ratios for every regular and joint cell.
  if (s.slope_limiter > 0 && !grid_is_mesh(g) && g.ncellsimple + g.ncelljoint > 0) {
    spacing_ratios(g, d.spacing_ratio_x, d.spacing_ratio_y);
  }
}

// Tags each active cell whose flag differs between iwet and iwet1 together with its face
// neighbours, because a neighbour's weights depend on whether this cell takes part. If only cell 5
// changes and its neighbours are 2, 4, 6 and 8, update_cells begins 2, 4, 5, 6, 8 and
// nupdate_cells is 5.
void der_update(model_run& run) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  der_state& d = run.der_state;
  d.nupdate_cells = 0;
  // Without both sets of flags there is nothing to compare: the count stays 0 and grad_op_wet is
  // left as it was.
  if (f.iwet.size() < g.ncellsD || f.iwet1.size() < g.ncellsD) return;
  if (d.update_cells.size() < g.ncellsD) d.update_cells.resize(g.ncellsD, 0);
  std::vector<char>& tag = d.update_tag;
  // Clears the tags of the last call. The size is ncellsD + 1 because cells count from 1 and
  // cell2cell may name a ghost cell above ncells; the collecting loop stops at ncells and so
  // passes over ghost tags.
  tag.assign(static_cast<std::size_t>(g.ncellsD) + 1, 0);
  for (int i = 1; i <= g.ncells; ++i) {
    if (f.iwet(i) == f.iwet1(i)) continue;
    tag[static_cast<std::size_t>(i)] = 1;
    for (int k = 1; k <= g.ncface(i); ++k) tag[static_cast<std::size_t>(g.cell2cell(k, i))] = 1;
  }
  for (int i = 1; i <= g.ncells; ++i) {
    if (tag[static_cast<std::size_t>(i)]) d.update_cells(++d.nupdate_cells) = i;
  }
  if (d.nupdate_cells > 0) rebuild_wet_over_update_cells(run);
}

// Does not look at iwet1, so it also picks up flag changes that a comparison of the two flag
// arrays would not show.
void der_rebuild_wet(model_run& run) {
  const grid_geometry& g = run.geometry;
  der_state& d = run.der_state;
  if (d.update_cells.size() < g.ncellsD) d.update_cells.resize(g.ncellsD, 0);
  for (int i = 1; i <= g.ncells; ++i) d.update_cells(i) = i;
  d.nupdate_cells = g.ncells;
  rebuild_wet_over_update_cells(run);
}

}  // namespace xur
