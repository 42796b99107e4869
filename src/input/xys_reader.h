#pragma once
// XYS curve files: a header (a word, an identifier, the number of points)
// and then the points x1 y1 x2 y2 ..., read free-format.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct diag_state;

// Reads the curve of `file` into two new arrays, replacing what they held;
// n is the count as the header gives it (the arrays hold max(n, 0) points).
// Any failure stops the run.
void read_xys(diag_state& d, const std::string& file, int& n, array1<real>& curve_x, array1<real>& curve_y);

}  // namespace xur
