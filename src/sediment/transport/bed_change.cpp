/*
 * Turns the imbalance between concentration and capacity, plus the bed-load term, into a bed
 * change per cell. The single-class form is explicit; the multi-class form solves all classes of a
 * cell together and also renews the mixing-layer fractions, reading the dzb left by the previous
 * call to choose the exchanged material.
 */
#include "sediment/transport/bed_change.h"

#include <algorithm>
#include <cmath>

#include "run/model_run.h"

namespace xur {

void sed_bedchange_class(model_run& run) {
  const sed_params& s = run.sediment.settings;
  const sed_conc_state& c = run.sediment.conc;
  array1<real>& dzb = run.sediment.bed.dzb;
  const real F = ((s.morph_accel_factor * run.clock.dt) / s.one_minus_porosity) / s.sediment_density;
  const real ws = run.sediment.classes.wsfall(1);
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    dzb(i) = F * (c.alphat(i) * ws * (c.Ctk(i, 1) - c.Ctkstar(i, 1)) + c.Sb(i, 1));
  }
}

void sed_bedcomp_update(model_run& run) {
  sed_params& s = run.sediment.settings;
  const sed_conc_state& c = run.sediment.conc;
  const array1<real>& ws = run.sediment.classes.wsfall;
  sed_bed_state& b = run.sediment.bed;
  sed_step_work& w = run.sediment.work;
  const int nsed = s.nsed;
  for (array1<real>* a : {&w.bc_cap, &w.bc_a, &w.bc_s, &w.bc_r, &w.bc_q, &w.bc_rs, &w.bc_qs, &w.bc_p0}) {
    if (a->size() != nsed) a->resize(nsed, 0.0f);
  }
  const real M = s.morph_accel_factor * run.clock.dt;
  const real B = s.sediment_density * s.one_minus_porosity;
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    if (run.flow.iwet(i) == 0) {
      b.dzb(i) = 0.0f;
      for (int k = 1; k <= nsed; ++k) b.dzbk(i, k) = 0.0f;
      continue;
    }
    const real L = b.db(i, 1), L1 = b.db1(i, 1);
    const real dL = L - L1;
    const real D = dL - b.dzb(i);
    // With L = 0.06, L1 = 0.05 and an earlier dzb of 0.02, D is -0.01 and the previous mixing
    // layer supplies the fractions.
    const int star = D > 0.0f ? 2 : 0;  // the second layer, or the previous mixing layer
    real P = 0.0f, Q = 0.0f;
    for (int k = 1; k <= nsed; ++k) {
      b.pbkstar(i, k) = star == 2 ? b.pbk(i, k, 2) : b.pbk1(i, k);
      w.bc_cap(k) = c.CtstarP(i, k);
      w.bc_a(k) = c.alphat(i) * ws(k);
      w.bc_s(k) = w.bc_a(k) * M * w.bc_cap(k) + B * L;
      w.bc_r(k) = M * (c.Sb(i, k) * L +
                       w.bc_a(k) * (c.Ctk(i, k) * L - w.bc_cap(k) * (b.pbkstar(i, k) * dL + b.pbk1(i, k) * L1)));
      w.bc_q(k) = b.pbkstar(i, k) * M * w.bc_a(k) * w.bc_cap(k);
      w.bc_rs(k) = w.bc_r(k) / w.bc_s(k);
      w.bc_qs(k) = w.bc_q(k) / w.bc_s(k);
      P += w.bc_rs(k);
      Q += w.bc_qs(k);
    }
    // Each Q_k / S_k is pbkstar times a factor below 1 while L is positive, so with pbkstar
    // summing to 1 the divisor stays positive.
    b.dzb(i) = P / (1.0f - Q);
    real sum = 0.0f;
    for (int k = 1; k <= nsed; ++k) {
      // Uses the new total, so the class changes add up to dzb.
      b.dzbk(i, k) = (w.bc_q(k) * b.dzb(i) + w.bc_r(k)) / w.bc_s(k);
      w.bc_p0(k) = b.pbk(i, k, 1);
      const real balance = (b.pbkstar(i, k) * D + b.pbk1(i, k) * L1 + b.dzbk(i, k)) / L;
      const real p = std::max(0.5f * (balance + w.bc_p0(k)), 1e-20f);
      b.pbk(i, k, 1) = p;
      sum += p;
    }
    for (int k = 1; k <= nsed; ++k) {
      b.pbk(i, k, 1) /= sum;
      // Only ever raised here, so it holds the maximum over cells and classes since its last
      // reset.
      s.errpbk = std::max(s.errpbk, std::fabs(b.pbk(i, k, 1) - w.bc_p0(k)));
    }
  }
}

}  // namespace xur
