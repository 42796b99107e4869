#pragma once
// Cell-based weighted least squares (CBWLSFS). The gradient of cell P is the
// one that fits the differences to its stencil best,
//
//   minimise sum_j w_j^2 (phi_j - phi_P - grad phi_P . d_j)^2,   w_j = 1 / |d_j|^p,
//
// d_j = (x_j - x_P, y_j - y_P), p = inv_dist_power (0 to 2). With a_j = w_j
// dx_j, b_j = w_j dy_j and Sxx = sum a^2, Syy = sum b^2, Sxy = sum a b,
//
//   dphi/dx = sum_j w_j (Syy a_j - Sxy b_j) (phi_j - phi_P) / det,
//   dphi/dy = sum_j w_j (Sxx b_j - Sxy a_j) (phi_j - phi_P) / det,
//   det = Sxx Syy - Sxy^2.
//
// The stencil is the face neighbours and, on meshes, the extended
// neighbours (cells sharing a node, at most next_stencil_max). A stencil
// without spread in two directions (det <= 1e-4 Sxx Syy, a test that holds
// for cells of any size) gets no gradient in the wet-cells operator and
// stops the run in the all-cells one. See Mavriplis, Revisiting the
// least-squares procedure for gradient reconstruction on unstructured
// meshes, AIAA paper 2003-3986.

#include "frame/array.h"
#include "numerics/gradient_operators.h"

namespace xur {

// (Re)computes the members of op for the cells list(1..n) and leaves every
// other cell as it was.
void gradient_coef_wls(const grad_inputs& in, grad_op& op, int n, const array1<int>& list);

}  // namespace xur
