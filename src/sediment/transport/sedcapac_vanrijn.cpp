// VAN_RIJN capacity: van Rijn (2007) simplified bed and suspended loads.
//   (qb, qs) = van_rijn_capacity_waves(h, U, Worb, wper, d, d, D*, xi), or
//              van_rijn_capacity_current(h, U, d, d, D*, xi) without waves
//   CtstarP  = min(rho_s (Qb + Qs) / max(U h, 1e-15), CONCENTRATION_CAPACITY_MAX)
//   rsk      = Qs / (Qb + Qs + 1e-15)

#include <algorithm>

#include "run/model_run.h"
#include "sediment/transport/capacity_formulas.h"
#include "sediment/transport/van_rijn_rates.h"

namespace xur {

void sedcapac_vanrijn(model_run& run) {
  const sed_params& s = run.sediment.settings;
  const sed_class_props& cls = run.sediment.classes;
  sed_conc_state& c = run.sediment.conc;
  const flow_state& f = run.flow;
  const wave_on_flow& w = run.coupling.waves;
  const bool waves = waves_on_flow_grid(run.control.run_mode) && !w.Worb.empty() && !w.Wper.empty();
  const real rho_s = s.sediment_density, cmax = s.concentration_capacity_max;

  for (int i = 1; i <= run.geometry.ncells; ++i) {
    if (f.iwet(i) == 0) {
      no_capacity_cell(c, i, s.nsed);
      continue;
    }
    const real h = f.h(i), U = f.uv(i);
    for (int k = 1; k <= s.nsed; ++k) {
      const real d = cls.diam(k), vs = c.varsigma(i, k);
      const load_rates q = waves ? van_rijn_capacity_waves(s.subgrav, h, U, w.Worb(i), w.Wper(i), d, d, cls.dstar(k), vs)
                                 : van_rijn_capacity_current(s.subgrav, h, U, d, d, cls.dstar(k), vs);
      const real Qb = s.bed_load_scale_factor * q.qb, Qs = s.susp_load_scale_factor * q.qs;
      c.CtstarP(i, k) = std::min(rho_s * (Qb + Qs) / std::max(U * h, 1e-15f), cmax);
      c.rsk(i, k) = Qs / (Qb + Qs + 1e-15f);
    }
  }
}

}  // namespace xur
