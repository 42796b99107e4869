/*
 * Orders the first n entries with at most n - 1 swaps, each mirrored in the optional index, and
 * averages them in a separate pass.
 */
#include "numerics/sorting.h"

#include <utility>

namespace xur {

void sort_index(int n, array1<real>& x, array1<int>* index) {
  if (index)
    for (int i = 1; i <= n; ++i) (*index)(i) = i;
  for (int i = 1; i <= n - 1; ++i) {
    int j = i;
    for (int k = i + 1; k <= n; ++k)
      if (x(k) < x(j)) j = k;
    if (j != i) {
      std::swap(x(i), x(j));
      if (index) std::swap((*index)(i), (*index)(j));
    }
  }
}

real array_mean(int n, const array1<real>& x) {
  real sum = 0.0f;
  for (int i = 1; i <= n; ++i) sum += x(i);
  // n must be at least 1.
  return sum / static_cast<real>(n);
}

}  // namespace xur
