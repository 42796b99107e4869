/*
 * Derives the speed ratio of total load to current for each cell and class, in one template that
 * serves both concentration profiles. It reads the capacity's suspended share rsk, and epsk for
 * the exponential profile, so these must be current before the call. The lookup table must have
 * been built for the same profile, because nothing here checks it.
 */
#include "sediment/transport/total_load_correction.h"

#include <algorithm>
#include <cmath>

#include "numerics/drag_laws.h"
#include "run/model_run.h"
#include "sediment/transport/bedload_velocity.h"

namespace xur {

namespace {

enum class profile { exponential, rouse };

template <profile prof>
void totcorr(model_run& run) {
  const sed_params& s = run.sediment.settings;
  const sed_class_props& cl = run.sediment.classes;
  const array1<real>& d50 = run.sediment.bed.d50;
  const sed_lookup_tables& table = run.sediment.tables;
  const friction_state& fr = run.hydro.friction;
  const flow_state& f = run.flow;
  sed_conc_state& c = run.sediment.conc;
  const int nsed = s.nsed;
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    if (f.iwet(i) == 0) {
      for (int k = 1; k <= nsed; ++k) {
        c.btk(i, k) = 1.0f;
        c.Beta_s(i, k) = 1.0f;
        c.ubk(i, k) = 0.0f;
      }
      continue;
    }
    const real uv = f.uv(i);
    const real z = apparent_roughness_ratio(fr.uelwc(i), uv, fr.cfrict(i));
    const real nr = std::min(0.05f * std::pow(d50(i), 1.0f / 6.0f) / fr.cmann(i), 1.0f);
    // Together the two factors make nr^1.5: nr = 0.25 leaves 0.5 * 0.25 = 0.125 of taub on the
    // grains.
    const real tau_g = std::sqrt(nr) * fr.taub(i) * nr;
    const real speed = std::max(uv, 1e-6f);
    for (int k = 1; k <= nsed; ++k) {
      const real ws = cl.wsfall(k);
      const real ub = bedload_velocity(s.subgrav, tau_g, cl.taucr(k), cl.diam(k));
      if constexpr (prof == profile::exponential) {
        c.Beta_s(i, k) = table_lookup_a(table, z, f.h(i) * ws / std::max(c.epsk(i, k), 1e-6f));
        c.ubk(i, k) = ub;
      } else {
        c.Beta_s(i, k) = table_lookup_b(table, z, ws / (0.4f * fr.ustar(i)));
        c.ubk(i, k) = std::max(std::min(ub, uv), 1e-20f);
      }
      // The exponential branch stores ub without a cap, so the ratio is limited here.
      const real beta_b = std::min(c.ubk(i, k) / speed, 1.0f);
      const real r = c.rsk(i, k);
      // Travel times add, hence the harmonic mean: r = 0.5, Beta_s = 0.8 and beta_b = 0.1 (raised
      // to 0.2) give 1 / (0.625 + 2.5) = 0.32.
      const real b = 1.0f / (r / c.Beta_s(i, k) + (1.0f - r) / std::max(beta_b, 0.2f));
      c.btk(i, k) = std::min(std::max(b, 0.1f), 1.0f);
    }
  }
}

}  // namespace

void sed_totcorr_exp(model_run& run) { totcorr<profile::exponential>(run); }
void sed_totcorr_rouse(model_run& run) { totcorr<profile::rouse>(run); }

}  // namespace xur
