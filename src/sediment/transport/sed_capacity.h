#pragma once
// The hiding and exposure coefficients and the transport capacity of the
// configured formulas over the whole grid, as the hot start completion
// needs them for equilibrium concentrations.

namespace xur {

struct model_run;

// Hiding and exposure coefficient of every cell and class by formula
// `formula` (1 Egiazaroff, 2 Parker, 3 Wu, 4 Ashida and Michiue,
// 5 Hayashi; anything else: none).
void sed_hiding_update(model_run& run, int formula);
// Formula capacity CtstarP and suspended fraction rsk of every active cell
// and class by transport formula `formula` (1 LUND-ORVA, 2 VAN_RIJN, 3
// WATANABE, 4 SOULSBY, 5 WU; anything else: none, both left as they are).
// The table of the five routines is in capacity_formulas.h.
void sed_capacity_update(model_run& run, int formula);

}  // namespace xur
