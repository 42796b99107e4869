#pragma once
// Size classes of a grain-size distribution: the limits between classes
// from their characteristic diameters, the diameters from the limits, and
// a percentile diameter of one cell's mixture. Diameters in any one unit.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// Limits b(1..n+1) of classes of diameters d(1..n), ascending: each inner
// limit is the geometric mean of its neighbours, b(i+1) = sqrt(d(i) d(i+1)),
// and each end limit lies as far (in logarithm) from its diameter as the
// inner limit does: b(1) = d(1)^2 / b(2), b(n+1) = d(n)^2 / b(n). A single
// class spans a factor of 2 around its diameter (d / sqrt 2 to d sqrt 2,
// half a phi unit either side).
void class_bounds_from_diameters(int n, const array1<real>& d, array1<real>& b);

// Diameters d(1..n) as the geometric means of neighbouring limits
// b(1..n+1): d(i) = sqrt(b(i) b(i+1)).
void adjacent_geometric_mean(int n, const array1<real>& b, array1<real>& d);

// The diameter below which the fraction p (0 to 1) of a mixture lies, for
// class limits b(1..n+1) and class fractions f(1..n): the cumulative
// fraction passes p in class k, F(k-1) < p <= F(k), and the diameter is
// interpolated there in the logarithm of the limits,
//   exp((1 - w) ln b(k+1) + w ln b(k)),  w = (F(k) - p) / (F(k) - F(k-1)).
// b(1) when p is 0 or less, b(n+1) when the fractions sum to p or less. A
// library routine: the bed set-up does the same over all cells at once.
real percentile_diameter_cell(int n, const array1<real>& b, const array1<real>& f, real p);

}  // namespace xur
