#pragma once
// Cell-based Green-Gauss gradient (CBGG) and its cell-reconstruction
// correction (CBGGCR).
//
// Green-Gauss: the divergence theorem over cell P of area A_P,
//
//   grad phi_P = (1 / A_P) sum_k phi_k S_k,   phi_k = (1 - f_k) phi_P + f_k phi_N,
//
// S_k = (dsx, dsy)(k, P) the outward face vector (normal times length),
// f_k = face_weight(k, P) the linear weight of the neighbour N across face k.
// In the wet-cells operator a dry neighbour is a wall: phi_k = phi_P. The
// weights of each derivative must sum to 0 within 1e-5 or the run stops.
//
// Cell reconstruction: on a face whose centre line misses the face mid-point
// (telescoping joints, polygon cells) the linear value is moved to the
// mid-point with the gradient of the previous evaluation (a deferred
// correction),
//
//   phi_k = (1 - f_k) (phi_P + rp_P . grad phi_P) + f_k (phi_N + rp_N . grad phi_N),
//
// rp_P = (rpx, rpy)(k, P) being the part of the centre-to-face vector along
// the face (rp_N the same from N's side). The correction weights multiply
// the previous gradient's components: on polygon cells all four (wc_xx,
// wc_xy, wc_yx, wc_yy); on telescoping joint cells only the cross terms,
// from the larger cell of the face (see green_gauss_gradient.cpp). See e.g.
// Blazek, Computational Fluid Dynamics: Principles and Applications (2015),
// chapter 5, for the Green-Gauss gradient and its skewness errors.

#include "frame/array.h"
#include "frame/real.h"
#include "numerics/gradient_operators.h"

namespace xur {

// Coefficient schemes: (re)compute the members of op for the cells
// list(1..n) and leave every other cell as it was.
void gradient_coef_gg(const grad_inputs& in, grad_op& op, int n, const array1<int>& list);
void gradient_corr_coef(const grad_inputs& in, grad_op& op, int n, const array1<int>& list);

// Adds the correction of op to the gradient (gx, gy) of the joint cells
// (grids without polygon cells) and of the polygon cells, from the previous
// gradient (gx0, gy0).
void add_reconstruction_correction(const grid_geometry& g, const grad_op& op, const array1<real>& gx0,
                                   const array1<real>& gy0, array1<real>& gx, array1<real>& gy);

}  // namespace xur
