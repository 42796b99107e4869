#include "sediment/sed_hotstart.h"

#include <cmath>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "sediment/sed_step.h"
#include "sediment/transport/bed_gradation.h"
#include "sediment/transport/hiding_exposure.h"
#include "sediment/transport/sed_capacity.h"

namespace xur {

namespace {

void ensure(array1<real>& a, int n) {
  if (a.size() != n) a.resize(n, 0.0f);
}

// The class diameters and limits times `factor`: the log-normal fits work
// in millimetres, as the percentile datasets are.
void scale_class_diameters(sed_class_props& c, real factor) {
  for (real& d : c.diam) d *= factor;
  for (real& d : c.dlim) d *= factor;
}

// The top layer's fitted composition in every layer below it; the
// percentiles and class diameters back in metres.
void finish_percentile_fit(sediment_records& sed, int n) {
  sed_bed_state& bed = sed.bed;
  for (int l = 2; l <= sed.settings.nlayers; ++l)
    for (int k = 1; k <= sed.settings.nsed; ++k)
      for (int i = 1; i <= n; ++i) bed.pbk(i, k, l) = bed.pbk(i, k, 1);
  for (real& d : bed.d50) d /= 1000.0f;
  for (real& d : bed.d90) d /= 1000.0f;
  scale_class_diameters(sed.classes, 0.001f);
}

// A log-normal composition about D50, of the first layer's standard
// deviation. The cards give that deviation only with a D50 composition; a
// layer given another way has none (-999), and a fit with it would make
// every fraction NaN: the run stops here as a cold start stops when the
// layer's D50 comes without it.
void fit_lognormal_d50(model_run& run) {
  sediment_records& sed = run.sediment;
  sed_bed_state& bed = sed.bed;
  const real sigma = sed.layer_table.size() >= 1 ? sed.layer_table(1).sigma : -999.0f;
  if (!(sigma >= 1.0f)) {
    diag_error(run.diag, "Could not determine bed layer composition mode for ",
               ff::list() << "  Bed Layer: " << 1,
               "  The hot start file gives D50 but the layer has no SIGMA (SEDIMENT_STANDARD_DEVIATION)",
               "  File: " + trimmed(run.hotstart.ic_file));
  }
  scale_class_diameters(sed.classes, 1000.0f);
  gsd_lognormal_d50(run.geometry.ncells, sed.settings.nsed, sed.classes.diam, sed.classes.dlim, bed.d50, sigma,
                    bed.pbk, 1);
  finish_percentile_fit(sed, run.geometry.ncellsD);
}

// A log-normal composition through D35, D50 and D90.
void fit_lognormal_d35_d90(model_run& run, const array1<real>& d35) {
  sediment_records& sed = run.sediment;
  sed_bed_state& bed = sed.bed;
  scale_class_diameters(sed.classes, 1000.0f);
  gsd_lognormal_d35_d90(run.geometry.ncells, sed.settings.nsed, sed.classes.diam, sed.classes.dlim, d35, bed.d50,
                        bed.d90, bed.pbk, 1);
  finish_percentile_fit(sed, run.geometry.ncellsD);
}

// A total concentration over the classes in the top layer's proportions;
// the capacity concentration starts there too.
void spread_total_concentration(sediment_records& sed, int n, const hotstart_bed_read& read) {
  sed_conc_state& conc = sed.conc;
  const int nsed = sed.settings.nsed;
  if (conc.Ctkstar.size1() != n || conc.Ctkstar.size2() != nsed) conc.Ctkstar.resize(n, nsed, 0.0f);
  if (!read.total_conc_read) return;
  for (int k = 1; k <= nsed; ++k)
    for (int i = 1; i <= n; ++i) conc.Ctkstar(i, k) = sed.bed.pbk(i, k, 1) * read.total_conc(i);
  conc.Ctk = conc.Ctkstar;
}

// What follows from the bed: log class limits, d50 and d90, the percentiles
// that output writes, and the previous time level of the concentrations,
// the top layer and the layers.
void bed_percentiles_and_previous_level(model_run& run) {
  sediment_records& sed = run.sediment;
  sed_bed_state& bed = sed.bed;
  sed_class_props& c = sed.classes;
  const int n = run.geometry.ncellsD;
  const int nsed = sed.settings.nsed;
  ensure(c.dlimln, c.dlim.size());
  for (int j = 1; j <= c.dlim.size(); ++j) c.dlimln(j) = std::log(c.dlim(j));
  ensure(bed.d50, n);
  ensure(bed.d90, n);
  if (c.dlim.size() == nsed + 1) {
    bed_percentile_diam(run, 50, bed.d50);
    bed_percentile_diam(run, 90, bed.d90);
    bed_output_percentiles(run);
  }
  sed.conc.Ctk1 = sed.conc.Ctk;
  if (bed.pbk1.size1() != n || bed.pbk1.size2() != nsed) bed.pbk1.resize(n, nsed, 0.0f);
  for (int k = 1; k <= nsed; ++k)
    for (int i = 1; i <= n; ++i) bed.pbk1(i, k) = bed.pbk(i, k, 1);
  bed.db1 = bed.db;
}

}  // namespace

void sed_hotstart_bed(model_run& run) {
  hotstart_bed_read& read = run.hotstart.bed_read;
  if (!read.read) return;
  switch (read.form) {
    case hotstart_bed_form::d50_sigma: fit_lognormal_d50(run); break;
    case hotstart_bed_form::d35_d50_d90: fit_lognormal_d35_d90(run, read.d35); break;
    case hotstart_bed_form::fractions: break;
  }
  spread_total_concentration(run.sediment, run.geometry.ncellsD, read);
  bed_percentiles_and_previous_level(run);
  read = hotstart_bed_read{};
}

namespace {

// The totals over the classes that the output reads, as the step closes
// with them: the record a continued run writes at its start holds the
// concentration it starts from.
void class_totals_at_start(model_run& run) {
  sed_conc_state& c = run.sediment.conc;
  const int nsed = run.sediment.settings.nsed, n = run.geometry.ncells;
  if (c.Ct.size() < n || c.Ctstar.size() < n || c.Ctkstar.size1() < n || c.Ctkstar.size2() < nsed) return;
  for (int i = 1; i <= n; ++i) {
    real ct = 0.0f, ctstar = 0.0f;
    for (int k = 1; k <= nsed; ++k) {
      ct += c.Ctk(i, k);
      ctstar += c.Ctkstar(i, k);
    }
    c.Ct(i) = ct;
    c.Ctstar(i) = ctstar;
  }
}

}  // namespace

void sed_hotstart_complete(model_run& run) {
  sediment_records& sed = run.sediment;
  if (!sed.settings.calc_sed) return;
  sed_conc_state& conc = sed.conc;
  if (run.hotstart.eq_conc_flag) {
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
  class_totals_at_start(run);
  // The switches of the step that wrote the hot start, which the first
  // flow step reads as the straight run's would (none before a first step).
  if (run.clock.time_hours > 0.0f) sed_time_switches(sed.settings, run.clock.time_hours);
}

}  // namespace xur
