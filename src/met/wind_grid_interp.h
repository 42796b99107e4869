#pragma once
// From the nodes of a wind grid to the flow cells. find_wind_grid_cell finds
// once, at set-up, the wind-grid cell that holds each point and its four
// bilinear weights; interp_wind_a and interp_wind_b apply them to a snapshot
// of one or two fields, skipping corners whose values are undefined or out of
// bounds.
//
// Wind-grid cell (i, j), i < rows, j < cols, is the quadrilateral of the
// nodes A = (i, j), B = (i + 1, j), C = (i + 1, j + 1), D = (i, j + 1).

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct diag_state;

// cell (2 x n) and wgt (2 x 2 x n) receive the coefficients of the points
// px, py (1 .. n). A point outside every cell draws a warning and takes the
// nearest node of rows 1 .. rows - 1, columns 1 .. cols - 1 with weight 1.
void find_wind_grid_cell(diag_state& d, const array2<real>& xg, const array2<real>& yg, int n,
                         const array1<real>& px, const array1<real>& py, array2<int>& cell, array3<real>& wgt);

// Validity of the corner values of one quantity: a value counts when it is
// more than 0.001 from `undef` and strictly between vmin and vmax; a point
// without a counted corner takes `fallback`.
struct wind_validity {
  real undef, vmin, vmax, fallback;
};

void interp_wind_a(int n, const array2<int>& cell, const array3<real>& wgt, const wind_validity& ok,
                   const array2<real>& f, array1<real>& out);
// Both values of a corner must count for it to count.
void interp_wind_b(int n, const array2<int>& cell, const array3<real>& wgt, const wind_validity& ok,
                   const array2<real>& fx, array1<real>& outx, const array2<real>& fy, array1<real>& outy);

}  // namespace xur
