#pragma once
// The composition of a cell's bed from percentile diameters, and the
// percentile diameters of a composition. Size classes k = 1..nsed with
// diameters diam(k) and limits dlim(1..nsed + 1), ascending, all in one
// unit; per-cell inputs and outputs cover the active cells 1..ncells. The
// fractions go to bed layer 1 of pbk (cell, class, layer).

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// A log-normal mixture of median d50 (per cell) and geometric standard
// deviation sigma_g: each class takes the log-normal density at its
// diameter times the width of its limits, at least 1e-20, and the
// fractions are divided by their sum.
void gsd_lognormal_d50(int ncells, int nsed, const array1<real>& diam, const array1<real>& dlim,
                       const array1<real>& d50, real sigma_g, array3<real>& pbk);

// The same for a log-normal fitted to three percentiles per cell: ln d
// against the standard normal quantiles of 0.35, 0.5 and 0.9 by least
// squares gives the median (exp of the intercept) and ln sigma_g (the
// slope).
void gsd_lognormal_d35_d90(int ncells, int nsed, const array1<real>& diam, const array1<real>& dlim,
                           const array1<real>& d35, const array1<real>& d50, const array1<real>& d90,
                           array3<real>& pbk);

// The diameter at which the cumulative fraction of bed layer 1, summed in
// class order, reaches `percentile` per cent: interpolated linearly in the
// logarithm of the limits of the class where it is reached; dlim(1) for 0,
// dlim(nsed + 1) at or above the total.
void bed_percentile_diam(int ncells, int nsed, const array1<real>& dlim, const array3<real>& pbk, int percentile,
                         array1<real>& out);

}  // namespace xur
