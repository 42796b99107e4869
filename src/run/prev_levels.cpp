/*
 * Shifts the stored time levels of flow, sediment and salinity back by one, and copies the bed,
 * concentrations and salinity forward again when a step is repeated. Restoring reads what the last
 * store wrote, so a store must come first. It leaves the stored level unchanged, so one step can
 * be restored repeatedly.
 */
#include "run/prev_levels.h"

#include <algorithm>

#include "run/model_run.h"

namespace xur {

void store_prev_levels(model_run& run) {
  run_clock& c = run.clock;
  flow_state& f = run.flow;
  const bool three = three_level(c);
  // Taken before the step changes: if 30 s is later halved to 15 s, dt_prev still holds 30.
  c.dt_prev = c.dt;
  // The second level exists only when the run started with the three-level
  // scheme; nothing is ever copied into an array the run did not make.
  if (three && !f.u2.empty()) {
    // The second level must be filled before u1 is overwritten below, or both levels would hold
    // the current field.
    f.u2 = f.u1;
    f.v2 = f.v1;
    f.h2 = f.h1;
    f.p2 = f.p1;
  }
  f.iwet1 = f.iwet;
  f.u1 = f.u;
  f.v1 = f.v;
  f.p1 = f.p;
  f.h1 = f.h;
  f.flux1 = f.flux;
  if (c.solution_scheme == scheme_implicit) {
    f.pp.fill(0.0f);
    f.dppx.fill(0.0f);
    f.dppy.fill(0.0f);
  }
  if (run.sediment.settings.calc_sed) {
    sed_bed_state& bed = run.sediment.bed;
    sed_conc_state& conc = run.sediment.conc;
    bed.zb1 = run.geometry.zb;
    if (three) conc.Ctk2 = conc.Ctk1;
    conc.Ctk1 = conc.Ctk;
    if (run.sediment.settings.conc_profile != 0) {
      if (three) conc.btk2 = conc.btk1;
      conc.btk1 = conc.btk;
    }
    if (!run.sediment.settings.single_size) {
      // The mixing layer's fractions: the top layer of the bed.
      const int n = bed.pbk.size1(), nsed = bed.pbk.size2();
      // Sized on first use, and again if the bed's dimensions change.
      if (bed.pbk1.size1() != n || bed.pbk1.size2() != nsed) bed.pbk1.resize(n, nsed);
      for (int k = 1; k <= nsed; ++k)
        for (int i = 1; i <= n; ++i) bed.pbk1(i, k) = bed.pbk(i, k, 1);
      bed.db1 = bed.db;
    }
  }
  if (run.sal_params.calc_sal) {
    if (three && !run.sal_state.sal2.empty()) run.sal_state.sal2 = run.sal_state.sal1;
    run.sal_state.sal1 = run.sal_state.sal;
  }
}

void restore_bed_and_salinity(model_run& run) {
  if (run.sediment.settings.calc_sed) {
    sed_bed_state& bed = run.sediment.bed;
    sed_conc_state& conc = run.sediment.conc;
    run.geometry.zb = bed.zb1;
    conc.Ctk = conc.Ctk1;
    if (run.sediment.settings.conc_profile > 0) conc.btk = conc.btk1;
    if (!run.sediment.settings.single_size) {
      // The smaller extents keep both arrays in bounds; an unsized pbk1 copies nothing.
      const int n = std::min(bed.pbk.size1(), bed.pbk1.size1());
      const int nsed = std::min(bed.pbk.size2(), bed.pbk1.size2());
      for (int k = 1; k <= nsed; ++k)
        for (int i = 1; i <= n; ++i) bed.pbk(i, k, 1) = bed.pbk1(i, k);
      bed.db = bed.db1;
    }
  }
  if (run.sal_params.calc_sal) run.sal_state.sal = run.sal_state.sal1;
}

}  // namespace xur
