/*
 * Builds layer-1 fractions from percentile diameters, and reads percentile diameters back from
 * them. Both builders reduce a cell to a median and ln sigma_g and hand these to the same fill,
 * which works in double and stores single-precision fractions. The way back copies one cell's
 * fractions at a time and leaves the interpolation to percentile_diameter_cell.
 */
#include "sediment/transport/bed_composition.h"

#include <algorithm>
#include <cmath>

#include "sediment/transport/class_bounds.h"

namespace xur {

namespace {

// Fractions of a log-normal of median `median` and ln(sigma_g) `s` into
// layer 1 of cell i.
void lognormal_cell(int i, int nsed, const array1<real>& diam, const array1<real>& dlim, double median, double s,
                    array3<real>& pbk) {
  constexpr double root_two_pi = 2.5066282746310002;
  double sum = 0.0;
  for (int k = 1; k <= nsed; ++k) {
    const double d = diam(k);
    const double z = (std::log(d) - std::log(median)) / s;
    const double density = std::exp(-0.5 * z * z) / (d * s * root_two_pi);
    // The cast makes the subtraction of the limits run in double. The floor keeps every class
    // present and the sum above zero, even where the density underflows.
    const double f = std::max(density * (static_cast<double>(dlim(k + 1)) - dlim(k)), 1.0e-20);
    pbk(i, k, 1) = static_cast<real>(f);
    sum += f;
  }
  for (int k = 1; k <= nsed; ++k) pbk(i, k, 1) = static_cast<real>(pbk(i, k, 1) / sum);
}

}  // namespace

void gsd_lognormal_d50(int ncells, int nsed, const array1<real>& diam, const array1<real>& dlim,
                       const array1<real>& d50, real sigma_g, array3<real>& pbk) {
  // sigma_g must exceed 1, since its logarithm divides in the density.
  const double s = std::log(static_cast<double>(sigma_g));
  for (int i = 1; i <= ncells; ++i) lognormal_cell(i, nsed, diam, dlim, d50(i), s, pbk);
}

void gsd_lognormal_d35_d90(int ncells, int nsed, const array1<real>& diam, const array1<real>& dlim,
                           const array1<real>& d35, const array1<real>& d50, const array1<real>& d90,
                           array3<real>& pbk) {
  // Standard normal quantiles of 0.35, 0.5 and 0.9.
  constexpr double z[3] = {-0.38532046640756773, 0.0, 1.2815515655446004};
  // The quantiles are the same for every cell, so their mean and spread are formed once.
  const double zmean = (z[0] + z[1] + z[2]) / 3.0;
  double szz = 0.0;
  for (double q : z) szz += (q - zmean) * (q - zmean);
  for (int i = 1; i <= ncells; ++i) {
    const double y[3] = {std::log(static_cast<double>(d35(i))), std::log(static_cast<double>(d50(i))),
                         std::log(static_cast<double>(d90(i)))};
    const double ymean = (y[0] + y[1] + y[2]) / 3.0;
    double szy = 0.0;
    for (int j = 0; j < 3; ++j) szy += (z[j] - zmean) * (y[j] - ymean);
    const double s = szy / szz;
    // The line is evaluated at quantile 0, which is the median. Three points need not lie on one
    // line, so this can differ from the d50 passed in.
    const double median = std::exp(ymean - s * zmean);
    lognormal_cell(i, nsed, diam, dlim, median, s, pbk);
  }
}

void bed_percentile_diam(int ncells, int nsed, const array1<real>& dlim, const array3<real>& pbk, int percentile,
                         array1<real>& out) {
  array1<real> f(nsed);
  const real p = static_cast<real>(percentile) / 100.0f;
  for (int i = 1; i <= ncells; ++i) {
    for (int k = 1; k <= nsed; ++k) f(k) = pbk(i, k, 1);
    out(i) = percentile_diameter_cell(nsed, dlim, f, p);
  }
}

}  // namespace xur
