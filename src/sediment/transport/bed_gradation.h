#pragma once
// Between the two descriptions of a bed mixture: class fractions per cell,
// and a log-normal grain-size distribution or percentile diameters.
//
// The routines convert no units: every diameter of one call is in the same
// unit (the initialisation works in millimetres, the percentile routine on
// the class limits in metres). Cell fields have one value per cell; only
// the active cells 1 .. ncells are visited. Fractions are written into one
// bed layer of an (cell, class, layer) array. None of them reports errors:
// the callers pass positive diameters, sigma_g > 1, D84 > D16, D90 > D35.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// nsed + 1 ascending class limits spanning the D50 field: the class
// diameters run in equal steps of ln d from the 0.001 quantile around the
// smallest D50 (at least 0.05) to the 0.98 quantile around the largest.
void class_limits_from_d50(int ncells, int nsed, const array1<real>& d50, real sigma_g, array1<real>& limits);

// Fractions of a log-normal distribution: density at the class diameter
// times the class width, floored at 1e-20, normalised per cell. The three
// differ in where mu and sigma of a cell come from: ln D50 and ln sigma_g;
// ln D50 and ln sqrt(D84 / D16); ln D50 and ln (D90 / D35)^0.61.
void gsd_lognormal_d50(int ncells, int nsed, const array1<real>& diam, const array1<real>& dlim,
                       const array1<real>& d50, real sigma_g, array3<real>& pbk, int layer);
void gsd_lognormal_d16_d84(int ncells, int nsed, const array1<real>& diam, const array1<real>& dlim,
                           const array1<real>& d16, const array1<real>& d50, const array1<real>& d84,
                           array3<real>& pbk, int layer);
void gsd_lognormal_d35_d90(int ncells, int nsed, const array1<real>& diam, const array1<real>& dlim,
                           const array1<real>& d35, const array1<real>& d50, const array1<real>& d90,
                           array3<real>& pbk, int layer);

// The diameter (unit of dlim) below which `percentile` % of the top layer
// of the bed lies, per active cell: interpolated in ln d inside the class
// that holds it; the smallest limit for 0, the largest when the fractions
// sum to the percentile or less.
void bed_percentile_diam(const model_run& run, int percentile, array1<real>& diameter);

// The percentile diameters that output writes, into the bed's pct_diam per
// slot of percentile_list, by bed_percentile_diam from the top layer as it
// stands: each percentile written as output, and D16, D35, D84 and D90,
// which the diagnostic datasets hold. Ghost cells keep 0. Called wherever
// the top layer has changed before output may read it: the bed set-up, the
// hot start, the end of the sediment step and before the step's own
// diagnostic datasets.
void bed_output_percentiles(model_run& run);

}  // namespace xur
