/*
 * Lowers the capacity in listed hard-bottom cells whose predicted bed is too low.
 */
#include "sediment/transport/hardbottom_limit.h"

#include "run/model_run.h"

namespace xur {

void sed_hardbottom_limit(model_run& run) {
  const sed_bed_state& b = run.sediment.bed;
  sed_conc_state& c = run.sediment.conc;
  const int nsed = run.sediment.settings.nsed;
  for (int m = 1; m <= b.hbcells.size(); ++m) {
    const int i = b.hbcells(m);
    // A bed exactly at the hard bottom keeps its capacity.
    if (!(b.hbelev(m) > b.zb1(i) + b.dzb(i))) continue;
    for (int k = 1; k <= nsed; ++k) c.CtstarP(i, k) *= 0.7f;
  }
}

}  // namespace xur
