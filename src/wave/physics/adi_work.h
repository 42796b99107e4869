#pragma once
// Work storage of the ADI column iteration, kept with the column system so
// that no call allocates. A run of rows q..r and bins d1..d2 is held by
// position: row p = j - q + 1 (1..nrow) and bin m = d - d1 + 1 (1..nd).

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct adi_work {
  // The system rearranged by row and bin, the couplings with their sign
  // changed: D x - Bm x(m-1) - Bp x(m+1) - Am x(p-1) - Ap x(p+1) = R.
  array2<real> diag;      // D (p, m)
  array2<real> below;     // Am, the same bin in the row below
  array2<real> above;     // Ap, the same bin in the row above
  array2<real> bin_down;  // Bm, bin m - 1 of the row
  array2<real> bin_up;    // Bp, bin m + 1 of the row
  array2<real> rhs;       // R (p, m)
  // The solution with a border: x(p + 1, m + 1) holds row p, bin m for
  // p = 0..nrow+1 and m = 0..nd+1.
  array2<real> x;
  array2<real> x_old;  // (p, m): the values at the start of the iteration
  // The variable a reflecting coupling of the first row (entry 2) or the
  // last row (entry 3) names, per bin m; 0 where there is none.
  array1<int> partner_below;
  array1<int> partner_above;
  // Elimination vectors c(k + 1), e(k + 1) for k = 0..max(nrow, nd).
  array1<real> c;
  array1<real> e;
};

// Grows the storage to runs of up to nj rows and nbins bins.
void fit_adi_work(adi_work& w, int nj, int nbins);

}  // namespace xur
