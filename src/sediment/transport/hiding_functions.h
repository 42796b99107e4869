#pragma once
// Hiding and exposure functions of a mixture of grain sizes: the factor by
// which the critical stress (or velocity) of class k is raised when its
// grains hide among coarser ones, and lowered when they stand exposed among
// finer ones. dk is the class diameter, dm the mean diameter of the cell's
// mixing layer, r = dk / dm. The callers clip the results to
// [HIDING_EXPOSURE_MINIMUM, HIDING_EXPOSURE_MAXIMUM]; a logarithm of 0
// gives an infinite factor, which that clip holds at the maximum.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// Egiazaroff (1965): (log10 19 / log10(19 r))^2, with log10 19 = 1.278753,
// so that r = 1 gives 1.
real hiding_fn_egiazaroff(real dk, real dm);

// The ASHIDA_MICHIUE form as the model has it: (0.90309 / log10(19 r))^2 for
// r >= 0.4, r itself below. 0.90309 is log10 8, paired with the factor 19,
// so r = 1 does not give 1 (0.49876); it differs from the published form of
// Ashida and Michiue (1972), and no card selects it.
real hiding_fn_ashida(real dk, real dm);

// The HAYASHI form: (log10 8 / log10(8 r))^2 for r >= 1, r itself below
// (Hayashi, Ozaki and Ichibashi 1980, as the model has it; no card selects
// it).
real hiding_fn_hayashi(real dk, real dm);

// The power law of Parker (1990): (q / p)^e; the PARKER option passes
// p = dk, q = the cell's d50 and e = HIDING_EXPOSURE_COEFFICIENT.
real power_ratio(real p, real q, real e);

// Wu, Wang and Jia (2000), J. Hydraulic Research 38(6): the hidden and
// exposed probabilities of class k among classes j = 1..n of diameters d
// and fractions p,
//   wj = p(j) / (d(j) + d(k))
//   factor = (sum_j wj d(j) / (d(k) sum_j wj))^m
// A single class gives 1.
real hiding_fn_wu(int n, const array1<real>& d, int k, const array1<real>& p, real m);

}  // namespace xur
