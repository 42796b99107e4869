/*
 * Derives class limits from a D50 field, fills a bed layer with log-normal fractions, and recovers
 * percentile diameters from the top layer. The three fraction routines differ only in the small
 * function that supplies mu and sigma per cell; one shared loop does the rest. The percentile
 * routines read the fractions and the class limits held by the run, so both must be set before
 * they are called.
 */
#include "sediment/transport/bed_gradation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numerics/special_functions.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr real fraction_floor = 1e-20f;

// Fills layer `layer` of every active cell from the cell's mu and sigma.
template <class MuSigma>
void lognormal_fractions(int ncells, int nsed, const array1<real>& diam, const array1<real>& dlim,
                         array3<real>& pbk, int layer, MuSigma mu_sigma) {
  for (int i = 1; i <= ncells; ++i) {
    real mu = 0.0f, sigma = 0.0f;
    mu_sigma(i, mu, sigma);
    real sum = 0.0f;
    for (int k = 1; k <= nsed; ++k) {
      // The floor also guarantees a positive sum for the division below.
      const real q = std::max(lognormal_pdf(diam(k), mu, sigma) * (dlim(k + 1) - dlim(k)), fraction_floor);
      pbk(i, k, layer) = q;
      sum += q;
    }
    for (int k = 1; k <= nsed; ++k) pbk(i, k, layer) /= sum;
  }
}

}  // namespace

void class_limits_from_d50(int ncells, int nsed, const array1<real>& d50, real sigma_g, array1<real>& limits) {
  // Starting values outside any plausible diameter, so the first cell replaces both.
  real dmin = 1000.0f, dmax = -1000.0f;
  for (int i = 1; i <= ncells; ++i) {
    dmin = std::min(dmin, d50(i));
    dmax = std::max(dmax, d50(i));
  }
  const real sigma = std::log(sigma_g);
  const real lower = std::max(lognormal_quantile(0.001f, std::log(dmin), sigma), 0.05f);
  const real upper = lognormal_quantile(0.98f, std::log(dmax), sigma);
  limits.resize(nsed + 1);
  // One class has no step between class diameters: it spans the two ends.
  if (nsed == 1) {
    limits(1) = lower;
    limits(2) = upper;
    return;
  }
  const real a = std::log(lower);
  const real s = (std::log(upper) - a) / static_cast<real>(nsed - 1);
  // The half-step shift puts class diameters midway between limits in ln d. With lower = 0.1,
  // upper = 1.6 and five classes the step is ln 2: the diameters are 0.1, 0.2, 0.4, 0.8 and 1.6,
  // and the limits run from 0.071 to 2.26, beyond both ends.
  for (int j = 1; j <= nsed + 1; ++j) limits(j) = std::exp(a + (static_cast<real>(j) - 1.5f) * s);
}

void gsd_lognormal_d50(int ncells, int nsed, const array1<real>& diam, const array1<real>& dlim,
                       const array1<real>& d50, real sigma_g, array3<real>& pbk, int layer) {
  const real sigma = std::log(sigma_g);
  lognormal_fractions(ncells, nsed, diam, dlim, pbk, layer, [&](int i, real& mu, real& sg) {
    mu = std::log(d50(i));
    sg = sigma;
  });
}

void gsd_lognormal_d16_d84(int ncells, int nsed, const array1<real>& diam, const array1<real>& dlim,
                           const array1<real>& d16, const array1<real>& d50, const array1<real>& d84,
                           array3<real>& pbk, int layer) {
  lognormal_fractions(ncells, nsed, diam, dlim, pbk, layer, [&](int i, real& mu, real& sg) {
    mu = std::log(d50(i));
    // D84 / D16 spans about one standard deviation on either side of the median, hence the root:
    // 0.4 / 0.1 gives sigma_g = 2.
    sg = std::log(std::sqrt(d84(i) / d16(i)));
  });
}

void gsd_lognormal_d35_d90(int ncells, int nsed, const array1<real>& diam, const array1<real>& dlim,
                           const array1<real>& d35, const array1<real>& d50, const array1<real>& d90,
                           array3<real>& pbk, int layer) {
  lognormal_fractions(ncells, nsed, diam, dlim, pbk, layer, [&](int i, real& mu, real& sg) {
    mu = std::log(d50(i));
    sg = std::log(std::pow(d90(i) / d35(i), 0.61f));
  });
}

void bed_percentile_diam(const model_run& run, int percentile, array1<real>& diameter) {
  const int nsed = run.sediment.settings.nsed;
  const array3<real>& pbk = run.sediment.bed.pbk;
  const array1<real>& dlim = run.sediment.classes.dlim;
  const array1<real>& dlimln = run.sediment.classes.dlimln;
  const real p = static_cast<real>(percentile) / 100.0f;
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    // Stays in force for percentile 0, as no class satisfies below < p.
    real result = dlim(1);
    real below = 0.0f;
    bool found = false;
    for (int k = 1; k <= nsed; ++k) {
      const real upto = below + pbk(i, k, 1);
      if (!found && below < p && p <= upto) {
        // The weight belongs to the lower limit. With fractions 0.4 and 0.6, the median falls in
        // class 2 with w = 0.5 / 0.6 = 0.83; between limits 1 and 2 that gives 2^0.17 = 1.12.
        const real w = (upto - p) / (upto - below);
        result = std::exp((1.0f - w) * dlimln(k + 1) + w * dlimln(k));
        found = true;
      }
      below = upto;
    }
    // Here below is the total of all fractions, which rounding can leave slightly under 1.
    if (p >= below) result = dlim(nsed + 1);
    diameter(i) = result;
  }
}

void bed_output_percentiles(model_run& run) {
  const sed_params& s = run.sediment.settings;
  sed_bed_state& b = run.sediment.bed;
  const int n = run.geometry.ncellsD;
  for (int slot = 1; slot <= percentile_count; ++slot) {
    const int p = percentile_list[static_cast<std::size_t>(slot - 1)];
    // These four are computed whatever the output flags say; other slots are skipped unless
    // flagged, and their arrays are then left as they were.
    const bool diagnostic = p == 16 || p == 35 || p == 84 || p == 90;
    if (!diagnostic && !s.pct_output[static_cast<std::size_t>(slot - 1)]) continue;
    array1<real>& d = b.pct_diam[static_cast<std::size_t>(slot - 1)];
    if (d.size() != n) d.resize(n, 0.0f);
    bed_percentile_diam(run, p, d);
  }
}

}  // namespace xur
