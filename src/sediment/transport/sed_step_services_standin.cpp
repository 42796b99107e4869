// Stand-ins for the sediment routines still to be built. The total-load
// correction leaves btk, the one-class bed change and the
// hard-bottom limiter do their whole work, several classes get each
// class's bed change by the one-class formula with their fractions kept,
// and the rest does nothing: no layer update, no wave-induced transport,
// totals, reports or balance.

#include "sediment/transport/sed_step_services.h"

#include "run/model_run.h"

namespace xur {

namespace {

// Bed change per unit of exchange: MORPH_ACCEL_FACTOR dt / ((1 - n) rho_s).
real bed_factor(const model_run& run) {
  const sed_params& s = run.sediment.settings;
  return s.morph_accel_factor * run.clock.dt / ((1.0f - s.sediment_porosity) * s.sediment_density);
}

}  // namespace

void sed_totcorr_exp(model_run&) {}
void sed_totcorr_rouse(model_run&) {}

void sed_bedchange_class(model_run& run) {
  const sed_conc_state& c = run.sediment.conc;
  array1<real>& dzb = run.sediment.bed.dzb;
  const real f = bed_factor(run);
  const real ws = run.sediment.classes.wsfall(1);
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    dzb(i) = f * (c.alphat(i) * ws * (c.Ctk(i, 1) - c.Ctkstar(i, 1)) + c.Sb(i, 1));
  }
}

void sed_bedcomp_update(model_run& run) {
  sed_params& s = run.sediment.settings;
  const sed_conc_state& c = run.sediment.conc;
  sed_bed_state& b = run.sediment.bed;
  const real f = bed_factor(run);
  const int n = run.geometry.ncellsD;
  if (b.dzbk.size1() != n || b.dzbk.size2() != s.nsed) b.dzbk.resize(n, s.nsed, 0.0f);
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    if (run.flow.iwet(i) != 1) continue;
    real total = 0.0f;
    for (int k = 1; k <= s.nsed; ++k) {
      const real ws = run.sediment.classes.wsfall(k);
      b.dzbk(i, k) = f * (c.alphat(i) * ws * (c.Ctk(i, k) - c.Ctkstar(i, k)) + c.Sb(i, k));
      total += b.dzbk(i, k);
    }
    b.dzb(i) = total;
  }
  s.errpbk = 0.0f;
}

void sed_hardbottom_limit(model_run& run) {
  const sed_bed_state& b = run.sediment.bed;
  sed_conc_state& c = run.sediment.conc;
  for (int m = 1; m <= b.hbcells.size(); ++m) {
    const int d = b.hbcells(m);
    if (!(b.zb1(d) + b.dzb(d) < b.hbelev(m))) continue;
    for (int k = 1; k <= run.sediment.settings.nsed; ++k) c.CtstarP(d, k) *= 0.7f;
  }
}

void sed_layer_update(model_run&) {}
void sed_mixlayer_thick(model_run&) {}
void sed_wave_induced(model_run&) {}
void sed_class_totals(model_run&) {}
void sed_print_extremes(model_run&) {}
void sed_mass_balance(model_run&) {}
void sed_debug_dump(model_run&, int, int) {}

}  // namespace xur
