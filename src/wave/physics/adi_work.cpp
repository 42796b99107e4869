/*
 * Grows the column iteration's arrays together, with the size of diag standing for all of them.
 */
#include "wave/physics/adi_work.h"

#include <algorithm>

namespace xur {

void fit_adi_work(adi_work& w, int nj, int nbins) {
  if (w.diag.size1() >= nj && w.diag.size2() >= nbins) return;
  // A run with more rows but fewer bins must not shrink the bin extent.
  nj = std::max(nj, w.diag.size1());
  nbins = std::max(nbins, w.diag.size2());
  for (array2<real>* a : {&w.diag, &w.below, &w.above, &w.bin_down, &w.bin_up, &w.rhs, &w.x_old}) {
    a->resize(nj, nbins);
  }
  w.x.resize(nj + 2, nbins + 2);
  w.partner_below.resize(nbins);
  w.partner_above.resize(nbins);
  w.c.resize(std::max(nj, nbins) + 1);
  w.e.resize(std::max(nj, nbins) + 1);
}

}  // namespace xur
