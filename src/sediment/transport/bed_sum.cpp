/*
 * Accumulates dzb in double precision and rounds only the resulting bed level.
 */
#include "sediment/transport/bed_sum.h"

#include "run/model_run.h"

namespace xur {

void sed_bed_from_sum(model_run& run) {
  grid_geometry& g = run.geometry;
  sed_bed_state& b = run.sediment.bed;
  if (b.dzb_sum.size() != g.ncellsD) b.dzb_sum.resize(g.ncellsD, 0.0);
  for (int i = 1; i <= g.ncells; ++i) {
    const double zb0 = b.zb0(i);
    // Rounded just as zb is below, so an unmoved bed compares exactly equal and the sum is kept.
    if (static_cast<real>(zb0 + b.dzb_sum(i)) != b.zb1(i)) b.dzb_sum(i) = static_cast<double>(b.zb1(i)) - zb0;
    b.dzb_sum(i) += b.dzb(i);
    g.zb(i) = static_cast<real>(zb0 + b.dzb_sum(i));
  }
}

}  // namespace xur
