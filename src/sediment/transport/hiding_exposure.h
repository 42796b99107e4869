#pragma once
// Hiding and exposure coefficients varsigma(i, k) of every active cell and
// size class: in a mixture the fine grains shelter behind the coarse ones
// (varsigma > 1, harder to move) and the coarse grains stand out into the
// flow (varsigma < 1). The capacity formulas divide by it.
//
// Five routines, one per formula, share one frame: per cell the quantity
// the formula needs (the mean diameter d_m = sum_k pbk(i,k,1) d_k of the
// mixing layer, the fractions of the mixing layer, or the cell's d50),
// then per class
//   varsigma(i,k) = max(min(xi, HIDING_EXPOSURE_MAXIMUM), HIDING_EXPOSURE_MINIMUM)
// with the upper limit first, so that the minimum wins when the limits
// cross. With r = d_k / d_m and m = HIDING_EXPOSURE_COEFFICIENT:
//   1 EGIAZAROFF      xi = (log10 19 / log10(19 r))^2           Egiazaroff (1965)
//   2 PARKER          xi = (d50(i) / d_k)^m                     Parker (1990)
//   3 WU              xi = (H_k / (E_k d_k))^m                  Wu, Wang and Jia (2000)
//   4 ASHIDA_MICHIUE  xi = (log10 8 / log10(19 r))^2, r < 0.4: r
//   5 HAYASHI         xi = (log10 8 / log10(8 r))^2,  r < 1: r
// (the kernels are in hiding_functions.h). Wet and dry cells alike; the
// arithmetic is single precision. Code 0 (NONE) runs no routine and
// leaves varsigma as the initialisation made it, 1.

namespace xur {

struct model_run;

void hiding_egiazaroff(model_run& run);
void hiding_parker(model_run& run);
void hiding_wu(model_run& run);
void hiding_ashida(model_run& run);
void hiding_hayashi(model_run& run);

// The routine of formula code `formula` (1 to 5); any other code runs none.
void sed_hiding_update(model_run& run, int formula);

}  // namespace xur
