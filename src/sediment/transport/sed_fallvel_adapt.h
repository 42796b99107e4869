#pragma once
// Fall velocity and adaptation of the total load. The transport equation
// relaxes the concentration towards the capacity at the rate alphat ws / h,
// with the adaptation length L tied to the coefficient by
//   alphat = h U / (ws L)
// (h total depth, U current speed, ws the cell's fall velocity). Once per
// sediment step, for every active cell, alphat is set by
// ADAPTATION_METHOD_TOTAL:
//   1 CONSTANT_LENGTH            L = ADAPTATION_LENGTH_TOTAL
//   2 CONSTANT_TIME              alphat = h / (ws T), T = ADAPTATION_TIME_TOTAL
//   3 SPATIAL_LENGTH             L = vLtot of the cell (from a dataset)
//   4 CONSTANT_EROS_DEPO_LENGTH  L = the deposition length where the bed rose
//                                in the last step (dzb > 0), else the erosion one
//   5 MAX_BED_SUSP_LENGTH        L = vLtot = max(vLbed, vLsus)
//   6 WGHT_AVG_BED_SUSP_LENGTH   L = vLtot = (1 - fsusp) vLbed + fsusp vLsus
// and is 0 in dry cells. Methods 5 and 6 first recompute the bed-load and
// suspended-load lengths of every active cell by their own methods; every
// length computed so is at least Lmin = 5 DRYING_DEPTH, while the constant
// lengths the CONSTANT_LENGTH methods keep are not raised.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// The cell fall velocities into ws_cell (the class fall velocity with one
// size class; from each cell's d50 with several), then alphat, and for
// the total methods 5 and 6 the three lengths. Allocates nothing.
void sed_fallvel_adapt(model_run& run);

// The bed-load length vLbed of every active cell, by ADAPTATION_METHOD_BED:
//   1 CONSTANT_LENGTH, 3 SPATIAL_LENGTH  unchanged
//   2 CONSTANT_TIME                      max(U T, Lmin), T = ADAPTATION_TIME_BED
//   4 CONSTANT_EROS_DEPO_LENGTH          max(deposition or erosion length, Lmin)
//   5 DEPTH_DEPENDANT                    max(h ADAPTATION_DEPTH_FACTOR_BED, Lmin)
void bed_adapt_length(model_run& run);

// The suspended-load length vLsus of every active cell, from the cell fall
// velocities ws, by ADAPTATION_METHOD_SUSPENDED (u* the bed shear velocity):
//   1 CONSTANT_LENGTH (and unknown codes)  unchanged
//   2 CONSTANT_TIME               max(U T, Lmin), T = ADAPTATION_TIME_SUSPENDED
//   3 CONSTANT_ALPHA              max(U h / (ws a), Lmin), a = ADAPTATION_COEFFICIENT_SUSPENDED
//   4 CONSTANT_EROS_DEPO_LENGTH   max(deposition or erosion length, Lmin)
//   5 ARMANINI_DISILVIO           max(U h / (a ws), Lmin), a = adapt_coef_armanini(h, d90, ws, u*)
//   6 LIN                         max(U h / (a ws), Lmin), a = log_coefficient(ws, u*)
//   7 GALLAPPATTI                 max(T U, Lmin), T = polynomial_exp_coefficient(h, U, ws, u*)
//   8 XBEACH                      max(T U, Lmin), T = max(0.05 h / ws, 0.2 s)
void sed_adapt_method(model_run& run, const array1<real>& ws);

}  // namespace xur
