#pragma once
// Spatial derivatives: the settings of the derivative cards, the gradient
// operators built from them, the coefficient schemes that fill an operator
// and the evaluators that apply one to a cell field.
//
// An operator stores, per cell, the derivative as a weighted sum of field
// values over a short stencil. grad_op_all ignores wetting and drying and is
// built once; grad_op_wet treats dry cells as absent (no stencil; a dry
// neighbour acts as a wall) and is rebuilt around every wet/dry change.

#include <array>
#include <string>
#include <vector>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
struct grid_geometry;
struct diag_state;
class card_stream;

struct der_settings {
  int der_method = 2;      // 1 CBGG, 2 CBGGCR, 6 CBWLSFS, 8 CBFD (3, 4, 5, 7 fall back to 1)
  int inv_dist_power = 2;  // p of the least-squares weight 1/d^p, 0 to 2
  int slope_limiter = 0;   // 0 none, 1 to 8 (limiter_names)
};

// Indexed by der_method; 7 characters, blank-filled.
extern const std::array<std::string, 9> der_method_names;
// Indexed by slope_limiter; 10 characters, blank-filled.
extern const std::array<std::string, 9> limiter_names;

constexpr int next_stencil_max = 12;  // most extended neighbours of a mesh cell

struct grad_op {
  int kind = 0;           // 0 all cells, 1 wet cells
  int method = 0;         // der_method when built
  int ncell = 0;          // ncellsD
  int nstencil = 0;       // most points of one derivative of one cell
  int nstencil_corr = 0;  // nfacemax + 1, method 2 only
  array1<int> nx, ny;
  array2<int> idx_x, idx_y;  // nstencil by ncell
  array2<real> wx, wy;
  // CBGGCR correction: weights of the previous gradient's components.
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

void der_default(model_run& run);
bool der_cards(model_run& run, card_stream& cards, const std::string& keyword);
// Builds both operators, checks wet/dry changes and sets the spacing ratios.
void der_init(model_run& run);
// Rebuilds grad_op_wet around the cells whose wet/dry state changed.
void der_update(model_run& run);
// Rebuilds grad_op_wet for every active cell with the current wet flags.
void der_rebuild_wet(model_run& run);

// Points per derivative that an operator of `method` needs on grid g.
int grad_stencil_size(const grid_geometry& g, int method);
void grad_op_alloc(const grid_geometry& g, grad_op& op);

// Coefficient schemes: (re)compute the members of op for the cells
// list(1..n) and leave every other cell as it was. Stops on inconsistent
// weights (and a least-squares stencil without spread in grad_op_all).
void gradient_coef_gg(const grad_inputs& in, grad_op& op, int n, const array1<int>& list);
void gradient_corr_coef(const grad_inputs& in, grad_op& op, int n, const array1<int>& list);
void gradient_coef_cbfd(const grad_inputs& in, grad_op& op, int n, const array1<int>& list);
void gradient_coef_wls(const grad_inputs& in, grad_op& op, int n, const array1<int>& list);
// The scheme(s) of op.method over list(1..n); method 2 runs Green-Gauss and
// then the correction.
void gradient_coef_method(const grad_inputs& in, grad_op& op, int n, const array1<int>& list);

// Whole-field gradient of phi through op into dphidx, dphidy (active cells
// only), with the deferred CBGGCR correction from the arrays' incoming
// values, then the slope limiter of `code` (0: none).
void gradient_limited(const grid_geometry& g, der_state& d, const grad_op& op, int code,
                      const array1<real>& phi, array1<real>& dphidx, array1<real>& dphidy);
// Two fields at once; only limiter codes 1 to 6 limit.
void gradient_vector_limited(const grid_geometry& g, der_state& d, const grad_op& op, int code,
                             const array1<real>& u, const array1<real>& v, array1<real>& dudx,
                             array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy);
// As gradient_limited on meshes; elsewhere the joint cells only, unlimited.
void gradient_limited_b(const grid_geometry& g, der_state& d, const grad_op& op, int code,
                        const array1<real>& phi, array1<real>& dphidx, array1<real>& dphidy);
void gradient_limited(model_run& run, const grad_op& op, int code, const array1<real>& phi,
                      array1<real>& dphidx, array1<real>& dphidy);
void gradient_vector_limited(model_run& run, const grad_op& op, int code, const array1<real>& u,
                             const array1<real>& v, array1<real>& dudx, array1<real>& dudy, array1<real>& dvdx,
                             array1<real>& dvdy);
// Limits a gradient computed elsewhere with the run's spacing ratios.
void apply_limiter(model_run& run, const array1<real>& phi, int code, array1<real>& dphidx,
                   array1<real>& dphidy);

// Plain stencil sums at one cell: no correction, no limiter.
void cell_ddx(const grad_op& op, int i, const array1<real>& phi, real& g);
void cell_ddy(const grad_op& op, int i, const array1<real>& phi, real& g);
void cell_gradient(const grad_op& op, int i, const array1<real>& phi, real& gx, real& gy);
// x derivative of a and y derivative of b at cell i, and for every active cell.
void cell_ddx_ddy(const grad_op& op, int i, const array1<real>& a, const array1<real>& b, real& ga, real& gb);
void ddx_ddy_all(const grid_geometry& g, const grad_op& op, const array1<real>& a, const array1<real>& b,
                 array1<real>& ga, array1<real>& gb);
// Derivative of phi normal to face k of cell i from the values reconstructed
// on both sides (the plain difference towards a ghost cell).
real face_normal_derivative(const grid_geometry& g, int i, int k, const array1<real>& phi,
                            const array1<real>& dphidx, const array1<real>& dphidy);

}  // namespace xur
