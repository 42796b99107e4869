#include "sediment/sed_hotstart.h"

#include "run/model_run.h"
#include "sediment/transport/hiding_exposure.h"
#include "sediment/transport/sed_capacity.h"

namespace xur {

void sed_hotstart_complete(model_run& run) {
  sediment_records& sed = run.sediment;
  if (!run.hotstart.eq_conc_flag || !sed.settings.calc_sed) return;
  sed_conc_state& conc = sed.conc;
  const int n = run.geometry.ncellsD;
  const int nsed = sed.settings.nsed;
  sed_hiding_update(run, sed.settings.hiding_exposure_formula);
  sed_capacity_update(run, sed.settings.transport_formula);
  if (conc.Ctkstar.size1() != n || conc.Ctkstar.size2() != nsed) conc.Ctkstar.resize(n, nsed, 0.0f);
  for (int k = 1; k <= nsed; ++k)
    for (int i = 1; i <= n; ++i) conc.Ctkstar(i, k) = sed.bed.pbk(i, k, 1) * conc.CtstarP(i, k);
  conc.Ctk = conc.Ctkstar;
  conc.Ctk1 = conc.Ctk;
}

}  // namespace xur
