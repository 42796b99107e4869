/*
 * Grows the work arrays of one column to the rows, frequencies and direction bins asked for. The
 * fit helpers leave an array alone when it is large enough, so its extents can exceed the current
 * grid and loops must take their bounds from the grid and the pass, not from the array.
 */
#include "wave/physics/column_state.h"

#include <algorithm>

namespace xur {

namespace {

template <class T>
void fit(array1<T>& a, int n) {
  if (a.size() < n) a.resize(n);
}

template <class T>
void fit(array2<T>& a, int n1, int n2) {
  // Each extent keeps the larger of old and new: a 50 x 10 array asked for 40 x 20 becomes 50 x
  // 20.
  if (a.size1() < n1 || a.size2() < n2) a.resize(std::max(a.size1(), n1), std::max(a.size2(), n2));
}

template <class T>
void fit(array3<T>& a, int n1, int n2, int n3) {
  if (a.size1() < n1 || a.size2() < n2 || a.size3() < n3) {
    a.resize(std::max(a.size1(), n1), std::max(a.size2(), n2), std::max(a.size3(), n3));
  }
}

}  // namespace

void fit_column_state(wave_column_state& col, int nj, int nf, int nbins) {
  // Counts of zero or less become 1, so nvar below is at least 1 too.
  nj = std::max(nj, 1);
  nf = std::max(nf, 1);
  nbins = std::max(nbins, 1);

  fit(col.col_spectrum, nj, nf, nbins);
  fit(col.col_spectrum_prev, nj, nf, nbins);
  fit(col.row_energy_sum, nj);
  fit(col.row_energy_prev, nj);
  fit(col.row_freq_spectrum, nj, nf);
  fit(col.col_wavenumber, nj, nf, nbins);
  fit(col.row_action, nj, nbins);
  fit(col.sigma_cur, nj, nbins);
  fit(col.sigma_prev, nj, nbins);

  fit(col.row_dir, nj);
  fit(col.row_peak_dir, nj);
  fit(col.row_peak_freq, nj);
  fit(col.row_hgt, nj);

  fit(col.start_action, nj, nbins);
  fit(col.start_total, nj);
  fit(col.ref_scratch, nj);
  fit(col.setup_scratch, nj);

  fit(col.corner_speeds, nj + 1, 2, nbins);
  fit(col.wave_column_work, nj, 6);
  for (array1<real>* a : {&col.trig.sin_lo, &col.trig.cos_lo, &col.trig.sin_hi, &col.trig.cos_hi,
                          &col.trig.wind_cos, &col.trig.wind_half_cos}) {
    fit(*a, nbins);
  }

  // A run spans at most every row and every bin in use.
  const int nvar = nj * nbins;
  fit(col.sys_coef, 5, nvar);
  fit(col.sys_link, 5, nvar);
  fit(col.sys_rhs, nvar);
  fit(col.sys_action, nvar);
  fit_adi_work(col.adi, nj, nbins);
}

}  // namespace xur
