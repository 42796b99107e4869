// Until the bed set-up of several size classes and the hard bottom land:
// the class diameters that the grain properties need, and the bed arrays
// at their extents, with the composition, thicknesses and percentile
// diameters left at 0; no hard bottom.

#include <cmath>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "sediment/setup/sed_bed.h"
#include "sediment/setup/sed_tables.h"
#include "sediment/transport/class_bounds.h"

namespace xur {

void sed_bed_multiple_sizes(model_run& run) {
  sed_params& s = run.sediment.settings;
  sed_class_props& p = run.sediment.classes;
  sed_bed_state& b = run.sediment.bed;
  const int n = run.geometry.ncellsD;
  const int nsed = s.nsed;
  sed_layer_grow(run);
  p.diam.resize(nsed);
  for (int k = 1; k <= nsed; ++k) {
    const sed_class_record& r = run.sediment.class_table(k);
    if (r.diameter_kind == diameter_characteristic) {
      p.diam(k) = r.diameter / 1000.0f;
    } else if (r.diameter_kind == diameter_limits) {
      p.diam(k) = std::sqrt(r.lower_limit * r.upper_limit) / 1000.0f;
    } else {
      diag_error(run.diag, "Missing grain size for ", ff::list() << "  Size class: " << k);
    }
  }
  p.dlim.resize(nsed + 1);
  class_bounds_from_diameters(nsed, p.diam, p.dlim);
  p.dlimln.resize(nsed + 1);
  for (int j = 1; j <= nsed + 1; ++j) p.dlimln(j) = std::log(p.dlim(j));
  b.pbk.resize(n, nsed, s.nlayers, 0.0f);
  b.pbk1.resize(n, nsed, 0.0f);
  b.pbk2.resize(n, nsed, 0.0f);
  b.dzbk.resize(n, nsed, 0.0f);
  b.db.resize(n, s.nlayers, 0.0f);
  b.db1.resize(n, s.nlayers, 0.0f);
}

void sed_hardbottom_read(model_run&) {}

}  // namespace xur
