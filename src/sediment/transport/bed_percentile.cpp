/*
 * Copies each cell's top-layer class fractions into one reused work array and hands them to the
 * percentile routine.
 */
#include "sediment/transport/bed_percentile.h"

#include "run/model_run.h"
#include "sediment/transport/class_bounds.h"

namespace xur {

void bed_percentile_diam(const model_run& run, real percent, array1<real>& d) {
  const int n = run.sediment.settings.nsed;
  const sed_bed_state& bed = run.sediment.bed;
  array1<real> f(n);
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    for (int k = 1; k <= n; ++k) f(k) = bed.pbk(i, k, 1);
    // The routine takes a fraction, so a percent of 50 goes in as 0.5.
    d(i) = percentile_diameter_cell(n, run.sediment.classes.dlim, f, percent / 100.0f);
  }
}

}  // namespace xur
