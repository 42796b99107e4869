#pragma once
// Lagrange interpolation in time over a window of order + 1 consecutive
// abscissae x(s), ..., x(s + order) around xi:
//
//   w_i = prod_{k != i} (xi - x(s + k)) / (x(s + i) - x(s + k)),   i = 0..order,
//   y(xi) = sum_i w_i y(s + i),
//
// the weights normalised to sum 1. Outside the abscissae the end value is
// taken (no extrapolation).

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct diag_state;

// Weights w(1..nw) of order up to m at xi on the strictly increasing
// abscissae x(1..n). order receives the order used; istart (in/out) is the
// first abscissa of the window, kept by each caller from call to call so
// that stepping forward finds the window at once. A window search that
// fails (a step backwards) warns on the console and falls back to
// bisection.
void plagr_fit(diag_state& d, int n, const array1<real>& x, real xi, int nw, array1<real>& w, int m, int& order,
               int& istart);
real plagr_eval(int n, const array1<real>& y, int nw, const array1<real>& w, int order, int istart);
// The first row i (2..n) whose abscissa does not exceed that of row i - 1,
// or 0 when x(1..n) is strictly increasing. Curve readers check their times
// with it before any interpolation.
int first_nonincreasing(int n, const array1<real>& x);

}  // namespace xur
