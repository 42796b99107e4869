// WATANABE capacity: the excess-stress rate of Watanabe (1987),
//   q       = watanabe_coef max(tau - xi tau_cr, 0) U,  watanabe_coef = A / (rho_w g)
//   CtstarP = min(rho_s q / max(U h, 1e-15), CONCENTRATION_CAPACITY_MAX)
// with tau the bed stress taub, or with waves its combination with the wave
// stress at the angle phi = |Wang - atan2(v, u)|. The capacity is a total
// load: the scale factors act only on its split,
//   rsk = Qs / max(Qb + Qs, 1e-15)
// with (qb, qs) from the van Rijn rates (class diameter as d50, the cell's
// d90). Cells with iwet U <= 1e-4 m/s carry nothing.

#include <algorithm>
#include <cmath>

#include "run/model_run.h"
#include "sediment/transport/capacity_formulas.h"
#include "sediment/transport/van_rijn_rates.h"
#include "sediment/transport/watanabe_rates.h"

namespace xur {

void sedcapac_watanabe(model_run& run) {
  const sed_params& s = run.sediment.settings;
  const sed_class_props& cls = run.sediment.classes;
  const sed_bed_state& b = run.sediment.bed;
  sed_conc_state& c = run.sediment.conc;
  const flow_state& f = run.flow;
  const wave_on_flow& w = run.coupling.waves;
  const array1<real>& taub = run.hydro.friction.taub;
  const bool waves = waves_on_flow_grid(run.control.run_mode) && !w.Worb.empty() && !w.Wper.empty() && !w.Wang.empty();
  const real rho_s = s.sediment_density, rho_w = run.flow_constants.water_density, cmax = s.concentration_capacity_max;

  for (int i = 1; i <= run.geometry.ncells; ++i) {
    const real h = f.h(i), U = f.uv(i);
    if (static_cast<real>(f.iwet(i)) * U <= 1e-4f) {
      no_capacity_cell(c, i, s.nsed);
      continue;
    }
    real tau = taub(i);
    if (waves) {
      const real phi = std::fabs(w.Wang(i) - std::atan2(f.v(i), f.u(i)));
      tau = combined_wave_current_stress(rho_w, b.d50(i), taub(i), phi, w.Worb(i), w.Wper(i));
    }
    for (int k = 1; k <= s.nsed; ++k) {
      const real d = cls.diam(k), vs = c.varsigma(i, k);
      const real q = erosion_rate(s.watanabe_coef, U, tau, cls.taucr(k), vs);
      c.CtstarP(i, k) = std::min(rho_s * q / std::max(U * h, 1e-15f), cmax);
      const load_rates split =
          waves ? van_rijn_capacity_waves(s.subgrav, h, U, w.Worb(i), w.Wper(i), d, b.d90(i), cls.dstar(k), vs)
                : van_rijn_capacity_current(s.subgrav, h, U, d, b.d90(i), cls.dstar(k), vs);
      const real Qb = s.bed_load_scale_factor * split.qb, Qs = s.susp_load_scale_factor * split.qs;
      c.rsk(i, k) = Qs / std::max(Qb + Qs, 1e-15f);
    }
  }
}

}  // namespace xur
