// Stand-in until the coupling's smoother lands: the same smoothing, with its
// scratch in the gridded forcing's record.

#include "met/smooth_flow_pair.h"

#include "run/model_run.h"

namespace xur {

// Both fields are smoothed with the same wet neighbours and the same divisor.
void smooth_flow_pair(model_run& run, array1<real>& a, array1<real>& b, int passes) {
  const grid_geometry& g = run.geometry;
  const array1<int>& wet = run.flow.iwet;
  const int n = g.ncells;
  if (passes < 1 || n < 1) return;
  // A cell past the end of the flag array counts as wet, so an empty flag array smooths all active
  // cells.
  auto wet_flag = [&](int i) { return i <= wet.size() ? wet(i) : 1; };
  array1<real>& na = run.met_grid.smooth_a;
  array1<real>& nb = run.met_grid.smooth_b;
  if (na.size() < n) na.resize(n);
  if (nb.size() < n) nb.resize(n);
  for (int pass = 0; pass < passes; ++pass) {
    for (int i = 1; i <= n; ++i) {
      if (wet_flag(i) == 0) continue;
      real sa = a(i), sb = b(i);
      int count = 1;
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int nbr = g.cell2cell(k, i);
        if (nbr < 1 || nbr > n || wet_flag(nbr) != 1) continue;
        sa += a(nbr), sb += b(nbr), ++count;
      }
      // The mean goes to scratch because later cells of this pass must still read the old value.
      // The count starts at 1, so the divisor is never zero: 2 with wet neighbours 4 and 6 gives
      // 12 / 3 = 4.
      na(i) = sa / static_cast<real>(count);
      nb(i) = sb / static_cast<real>(count);
    }
    for (int i = 1; i <= n; ++i) {
      if (wet_flag(i) == 0) continue;
      a(i) = na(i), b(i) = nb(i);
    }
  }
}

}  // namespace xur
