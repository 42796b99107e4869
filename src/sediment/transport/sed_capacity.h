#pragma once
// The transport capacity of the configured formula over the whole grid, as
// the sediment step and the hot start completion need it (the hiding and
// exposure coefficients it divides by are in hiding_exposure.h).

namespace xur {

struct model_run;

// Formula capacity CtstarP and suspended fraction rsk of every active cell
// and class by transport formula `formula` (1 LUND-ORVA, 2 VAN_RIJN, 3
// WATANABE, 4 SOULSBY, 5 WU; anything else: none, both left as they are).
// The table of the five routines is in capacity_formulas.h.
void sed_capacity_update(model_run& run, int formula);

}  // namespace xur
