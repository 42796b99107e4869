#pragma once
// Sorting and the mean of the first n entries of an array, for the sediment
// size classes and the ordering of polygon vertices.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// Sorts x(1..n) ascending in place (selection sort by swaps; equal values
// need not keep their order). index(i), when given, receives the position
// that the value now in x(i) held before the sort.
void sort_index(int n, array1<real>& x, array1<int>* index = nullptr);
real array_mean(int n, const array1<real>& x);

}  // namespace xur
