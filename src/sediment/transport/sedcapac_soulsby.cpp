// SOULSBY capacity: the Soulsby-van Rijn total load.
//   Cd   = (0.4 / (ln(h / z0) - 1))^2,  z0 = min(0.0006, h)   (0.16 for h <= z0)
//   Urms = Worbrep / sqrt(2)
//   (qb, qs) = soulsby_capacity_waves(h, U, Cd, Urms, d, d, D*, xi), or
//              soulsby_capacity_current(h, U, d, d, D*, xi) without waves
//   CtstarP  = min(rho_s (Qb + Qs) / max(U h, 1e-5), CONCENTRATION_CAPACITY_MAX)
//   rsk      = Qs / (Qb + Qs + 1e-15)
// The roughness z0 = 0.0006 m is the model's choice; Soulsby (1997) lists
// 0.006 m for rippled sand.

#include <algorithm>
#include <cmath>

#include "run/model_run.h"
#include "sediment/transport/capacity_formulas.h"
#include "sediment/transport/soulsby_van_rijn_rates.h"

namespace xur {

void sedcapac_soulsby(model_run& run) {
  const sed_params& s = run.sediment.settings;
  const sed_class_props& cls = run.sediment.classes;
  sed_conc_state& c = run.sediment.conc;
  const flow_state& f = run.flow;
  const wave_on_flow& w = run.coupling.waves;
  const bool waves = waves_on_flow_grid(run.control.run_mode) && !w.Worbrep.empty();
  const real rho_s = s.sediment_density, cmax = s.concentration_capacity_max;

  for (int i = 1; i <= run.geometry.ncells; ++i) {
    if (f.iwet(i) == 0) {
      no_capacity_cell(c, i, s.nsed);
      continue;
    }
    const real h = f.h(i), U = f.uv(i);
    real Cd = 0.0f, Urms = 0.0f;
    if (waves) {
      const real z0 = std::min(0.0006f, h);
      const real a = 0.4f / (std::log(h / z0) - 1.0f);
      Cd = a * a;
      Urms = w.Worbrep(i) / std::sqrt(2.0f);
    }
    for (int k = 1; k <= s.nsed; ++k) {
      const real d = cls.diam(k), vs = c.varsigma(i, k);
      const load_rates q = waves ? soulsby_capacity_waves(s.subgrav, h, U, Cd, Urms, d, d, cls.dstar(k), vs)
                                 : soulsby_capacity_current(s.subgrav, h, U, d, d, cls.dstar(k), vs);
      const real Qb = s.bed_load_scale_factor * q.qb, Qs = s.susp_load_scale_factor * q.qs;
      c.CtstarP(i, k) = std::min(rho_s * (Qb + Qs) / std::max(U * h, 1e-5f), cmax);
      c.rsk(i, k) = Qs / (Qb + Qs + 1e-15f);
    }
  }
}

}  // namespace xur
