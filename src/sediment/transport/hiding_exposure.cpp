/*
 * Sets the hiding coefficient varsigma of each cell and class with one of five formulas. The
 * dispatcher picks a member by code, and the member passes its kernel to a shared frame, which
 * computes the cell quantity that the kernel needs, evaluates it per class and clips the result.
 * The coefficients are overwritten, not scaled, so a bed-slope factor multiplied into varsigma
 * must be applied after this step.
 */
#include "sediment/transport/hiding_exposure.h"

#include <algorithm>

#include "run/model_run.h"
#include "sediment/transport/hiding_functions.h"

namespace xur {

namespace {

// What a cell hands to the kernel of its formula.
enum class cell_input { mean_diameter, fractions, median_diameter };

// The frame of all five members: the cell quantity first, then every
// class, clipped to the limits. `xi` is the kernel, fixed per member, so
// the cell loop holds no choice.
template <cell_input input, typename Kernel>
void hiding_frame(model_run& run, Kernel xi) {
  const sed_params& s = run.sediment.settings;
  const array1<real>& d = run.sediment.classes.diam;
  const array3<real>& pbk = run.sediment.bed.pbk;
  const array1<real>& d50 = run.sediment.bed.d50;
  array2<real>& vs = run.sediment.conc.varsigma;
  array1<real>& p = run.sediment.work.hiding_p;
  const int nsed = s.nsed;
  const real cmin = s.hiding_exposure_minimum, cmax = s.hiding_exposure_maximum;
  // Sized before the cell loop because the kernel of hiding_wu reads this work array.
  if (p.size() != nsed) p.resize(nsed, 0.0f);
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    // Stays 0 for the fractions input, whose kernel ignores it.
    real q = 0.0f;
    if constexpr (input == cell_input::mean_diameter) {
      // The sum is not divided by the total of the fractions, so it is a mean diameter only when
      // they add up to 1.
      for (int k = 1; k <= nsed; ++k) q += pbk(i, k, 1) * d(k);
    } else if constexpr (input == cell_input::fractions) {
      // The kernel wants one cell's fractions as a plain array, so they are copied out of the
      // layered field before the class loop.
      for (int k = 1; k <= nsed; ++k) p(k) = pbk(i, k, 1);
    } else {
      q = d50(i);
    }
    // The lower limit is applied last and wins if the two limits ever cross.
    for (int k = 1; k <= nsed; ++k) vs(i, k) = std::max(std::min(xi(k, q), cmax), cmin);
  }
}

}  // namespace

void hiding_egiazaroff(model_run& run) {
  const array1<real>& d = run.sediment.classes.diam;
  hiding_frame<cell_input::mean_diameter>(run, [&d](int k, real dm) { return hiding_fn_egiazaroff(d(k), dm); });
}

void hiding_parker(model_run& run) {
  const array1<real>& d = run.sediment.classes.diam;
  const real m = run.sediment.settings.hiding_exposure_coefficient;
  hiding_frame<cell_input::median_diameter>(run, [&d, m](int k, real d50) { return power_ratio(d(k), d50, m); });
}

void hiding_wu(model_run& run) {
  const array1<real>& d = run.sediment.classes.diam;
  // Held by reference, so the kernel sees the fractions that the frame writes anew for each cell;
  // a copy taken here would stay at the old values.
  const array1<real>& p = run.sediment.work.hiding_p;
  const real m = run.sediment.settings.hiding_exposure_coefficient;
  const int n = run.sediment.settings.nsed;
  hiding_frame<cell_input::fractions>(run, [&d, &p, m, n](int k, real) { return hiding_fn_wu(n, d, k, p, m); });
}

void hiding_ashida(model_run& run) {
  const array1<real>& d = run.sediment.classes.diam;
  hiding_frame<cell_input::mean_diameter>(run, [&d](int k, real dm) { return hiding_fn_ashida(d(k), dm); });
}

void hiding_hayashi(model_run& run) {
  const array1<real>& d = run.sediment.classes.diam;
  hiding_frame<cell_input::mean_diameter>(run, [&d](int k, real dm) { return hiding_fn_hayashi(d(k), dm); });
}

void sed_hiding_update(model_run& run, int formula) {
  switch (formula) {
    case hiding_formula_egiazaroff: hiding_egiazaroff(run); break;
    case hiding_formula_parker: hiding_parker(run); break;
    case hiding_formula_wu: hiding_wu(run); break;
    case hiding_formula_ashida_michiue: hiding_ashida(run); break;
    case hiding_formula_hayashi: hiding_hayashi(run); break;
    // An unlisted code leaves varsigma as it was.
    default: break;
  }
}

}  // namespace xur
