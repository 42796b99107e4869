#pragma once
// Cell-based finite differences (CBFD), on Cartesian grids only. Along each
// axis the derivative at P from the neighbours at distances h+ (E) and h- (W):
//
//   dphi/dx = [h- / (h+ (h+ + h-))] phi_E - [h+ / (h- (h+ + h-))] phi_W
//             + [(h+ - h-) / (h+ h-)] phi_P,
//
// second order on a non-uniform spacing (central differences when h+ = h-);
// with one neighbour dry in the wet-cells operator the one-sided difference
// towards the other, (phi_E - phi_P) / h+ or (phi_P - phi_W) / h-, and with
// both dry no derivative. h+ = x(E) - x(P), h- = x(P) - x(W) from the cell
// centres (y the same with N and S). A telescoping grid or a mesh stops the
// run.

#include "frame/array.h"
#include "numerics/gradient_operators.h"

namespace xur {

// (Re)computes the members of op for the cells list(1..n) and leaves every
// other cell as it was.
void gradient_coef_cbfd(const grad_inputs& in, grad_op& op, int n, const array1<int>& list);

}  // namespace xur
