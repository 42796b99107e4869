/*
 * Computes cell gradients as weighted sums over the stencils held in a grad_op. The field routines
 * work in a fixed order: keep the old gradient if the method reconstructs, form the sums, add the
 * reconstruction correction, then limit. The old gradients go into arrays of der_state, which
 * calls on the same state share and overwrite. The model_run overloads only pass on the run's
 * geometry and state.
 */
#include "numerics/gradient_evaluation.h"

#include "grid/grid_record.h"
#include "numerics/gradient_limiters.h"
#include "numerics/gradient_operators.h"
#include "numerics/green_gauss_gradient.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr gradient_method reconstruction = gradient_method::cell_based_green_gauss_cell_reconstruction;

// Column i of idx and w holds the stencil of cell i, so phi must cover every index listed there;
// an empty stencil gives 0.
real stencil_sum(int n, const array2<int>& idx, const array2<real>& w, int i, const array1<real>& phi) {
  real s = 0.0f;
  for (int j = 1; j <= n; ++j) s += w(j, i) * phi(idx(j, i));
  return s;
}

}  // namespace

void gradient_limited(const grid_geometry& g, der_state& d, const grad_op& op, int code,
                      const array1<real>& phi, array1<real>& dphidx, array1<real>& dphidy) {
  // For this method the output arrays are also input: they must arrive holding the previous
  // gradient, which is copied before the sums overwrite it.
  if (op.method == reconstruction) {
    d.prev_x = dphidx;
    d.prev_y = dphidy;
  }
  for (int i = 1; i <= g.ncells; ++i) {
    dphidx(i) = stencil_sum(op.nx(i), op.idx_x, op.wx, i, phi);
    dphidy(i) = stencil_sum(op.ny(i), op.idx_y, op.wy, i, phi);
  }
  // The correction comes before the limiter so that the limiter acts on the complete gradient.
  if (op.method == reconstruction) add_reconstruction_correction(g, op, d.prev_x, d.prev_y, dphidx, dphidy);
  // Code 0, or any other outside 1 to 8, leaves the gradient unlimited.
  if (code >= 1 && code <= 8) apply_limiter(g, d.spacing_ratio_x, d.spacing_ratio_y, phi, code, dphidx, dphidy);
}

void gradient_vector_limited(const grid_geometry& g, der_state& d, const grad_op& op, int code,
                             const array1<real>& u, const array1<real>& v, array1<real>& dudx,
                             array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy) {
  // Each velocity component needs its own saved gradient, hence four copies.
  if (op.method == reconstruction) {
    d.prev_x = dudx;
    d.prev_y = dudy;
    d.prev_vx = dvdx;
    d.prev_vy = dvdy;
  }
  // Both components use the same weights, x weights for the first pair and y weights for the
  // second.
  for (int i = 1; i <= g.ncells; ++i) {
    dudx(i) = stencil_sum(op.nx(i), op.idx_x, op.wx, i, u);
    dvdx(i) = stencil_sum(op.nx(i), op.idx_x, op.wx, i, v);
    dudy(i) = stencil_sum(op.ny(i), op.idx_y, op.wy, i, u);
    dvdy(i) = stencil_sum(op.ny(i), op.idx_y, op.wy, i, v);
  }
  if (op.method == reconstruction) {
    add_reconstruction_correction(g, op, d.prev_x, d.prev_y, dudx, dudy);
    add_reconstruction_correction(g, op, d.prev_vx, d.prev_vy, dvdx, dvdy);
  }
  apply_limiter_uv(g, d.spacing_ratio_x, d.spacing_ratio_y, u, v, code, dudx, dudy, dvdx, dvdy);
}

void gradient_limited_b(const grid_geometry& g, der_state& d, const grad_op& op, int code,
                        const array1<real>& phi, array1<real>& dphidx, array1<real>& dphidy) {
  // A mesh takes the full path over all cells, limiter included; other grids renew only the cells
  // listed in joint_cells.
  if (grid_is_mesh(g)) {
    gradient_limited(g, d, op, code, phi, dphidx, dphidy);
    return;
  }
  if (op.method == reconstruction) {
    d.prev_x = dphidx;
    d.prev_y = dphidy;
  }
  // n counts list entries while c is the actual cell; the sums leave the gradients of unlisted
  // cells untouched.
  for (int n = 1; n <= g.ncelljoint; ++n) {
    const int c = g.joint_cells(n);
    dphidx(c) = stencil_sum(op.nx(c), op.idx_x, op.wx, c, phi);
    dphidy(c) = stencil_sum(op.ny(c), op.idx_y, op.wy, c, phi);
  }
  if (op.method == reconstruction) add_reconstruction_correction(g, op, d.prev_x, d.prev_y, dphidx, dphidy);
}

void gradient_limited(model_run& run, const grad_op& op, int code, const array1<real>& phi,
                      array1<real>& dphidx, array1<real>& dphidy) {
  gradient_limited(run.geometry, run.der_state, op, code, phi, dphidx, dphidy);
}

void gradient_vector_limited(model_run& run, const grad_op& op, int code, const array1<real>& u,
                             const array1<real>& v, array1<real>& dudx, array1<real>& dudy, array1<real>& dvdx,
                             array1<real>& dvdy) {
  gradient_vector_limited(run.geometry, run.der_state, op, code, u, v, dudx, dudy, dvdx, dvdy);
}

void apply_limiter(model_run& run, const array1<real>& phi, int code, array1<real>& dphidx,
                   array1<real>& dphidy) {
  apply_limiter(run.geometry, run.der_state.spacing_ratio_x, run.der_state.spacing_ratio_y, phi, code, dphidx,
                dphidy);
}

// The single-cell routines return the bare stencil sum, without reconstruction correction or
// limiter.
void cell_ddx(const grad_op& op, int i, const array1<real>& phi, real& g) {
  g = stencil_sum(op.nx(i), op.idx_x, op.wx, i, phi);
}

void cell_ddy(const grad_op& op, int i, const array1<real>& phi, real& g) {
  g = stencil_sum(op.ny(i), op.idx_y, op.wy, i, phi);
}

void cell_gradient(const grad_op& op, int i, const array1<real>& phi, real& gx, real& gy) {
  cell_ddx(op, i, phi, gx);
  cell_ddy(op, i, phi, gy);
}

// Takes the x derivative of one field and the y derivative of another, the two parts of a
// divergence.
void cell_ddx_ddy(const grad_op& op, int i, const array1<real>& a, const array1<real>& b, real& ga, real& gb) {
  ga = stencil_sum(op.nx(i), op.idx_x, op.wx, i, a);
  gb = stencil_sum(op.ny(i), op.idx_y, op.wy, i, b);
}

void ddx_ddy_all(const grid_geometry& g, const grad_op& op, const array1<real>& a, const array1<real>& b,
                 array1<real>& ga, array1<real>& gb) {
  for (int i = 1; i <= g.ncells; ++i) cell_ddx_ddy(op, i, a, b, ga(i), gb(i));
}

real face_normal_derivative(const grid_geometry& g, int i, int k, const array1<real>& phi,
                            const array1<real>& dphidx, const array1<real>& dphidy) {
  const int n = g.cell2cell(k, i);
  const real d = g.dn(k, i);
  // A neighbour numbered above ncells has no gradient computed here, so a plain difference is used
  // and neither its gradient nor its back face is read.
  if (n > g.ncells) return (phi(n) - phi(i)) / d;
  // kb is the index of face k as counted from the neighbour, needed to read the neighbour's own
  // offsets.
  const int kb = g.face_back(k, i);
  // Both values are first shifted along their cell gradients by the rpx, rpy offsets. With phi(n)
  // = 5, phi(i) = 3, d = 2, a neighbour x offset of 0.5, dphidx(n) = 1 and the other offsets zero,
  // the result is 2.5 / 2 = 1.25.
  return (phi(n) + g.rpx(kb, n) * dphidx(n) + g.rpy(kb, n) * dphidy(n) - phi(i) - g.rpx(k, i) * dphidx(i) -
          g.rpy(k, i) * dphidy(i)) /
         d;
}

}  // namespace xur
