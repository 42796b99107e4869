#pragma once
// Evaluation of the gradient operators on cell fields. The derivative of
// cell i is the stencil sum
//
//   dphi/dx (i) = sum_{j=1..nx(i)} wx(j, i) phi(idx_x(j, i))   (y the same);
//
// an operator built with the cell reconstruction then adds its deferred
// correction, computed from the gradient that the arrays hold on entry (the
// previous evaluation), and a limiter code of 1 to 8 limits the result
// (gradient_limiters.h). Only the active cells are written.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
struct grid_geometry;
struct grad_op;
struct der_state;

// Whole-field gradient of phi through op into dphidx, dphidy, with the
// correction and then the limiter of `code` (0: none).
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
// on both sides (the plain difference towards a ghost cell):
//   (phi_N + rp_N . grad phi_N - phi_i - rp_i . grad phi_i) / dn(k, i).
real face_normal_derivative(const grid_geometry& g, int i, int k, const array1<real>& phi,
                            const array1<real>& dphidx, const array1<real>& dphidy);

}  // namespace xur
