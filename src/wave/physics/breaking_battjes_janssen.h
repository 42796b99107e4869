#pragma once
// Bore dissipation of breaking random waves after Battjes and Janssen
// (1978), Proc. 16th ICCE, with alpha = 1, per unit water density:
//
//   D = -(g / 4) fr Qb Hm^2,
//
// fr the frequency (Hz), Hm the depth-limited height (depth_limited_height.h)
// and Qb the fraction of breaking waves. Battjes and Janssen give Qb
// implicitly, (1 - Qb) / ln Qb = -(Hrms / Hm)^2; here it is the explicit fit
//
//   Qb = 15.7053 exp(-2.754 / (Hrms / Hm)^1.342),   Qb = 1 for Hrms >= Hm,
//
// within 0.015 of the implicit fraction for Hrms / Hm from 0.6 to 1.
// A fraction of 0.02 or less counts as no breaking. g is 9.81 m/s^2 here.
// The breaking rate handed to the column equations is the dissipation over
// the energy g Hrms^2 / 8: q = 2 fr Qb (Hm / Hrms)^2.

#include "frame/real.h"
#include "wave/physics/breaking_formula.h"

namespace xur {

struct model_run;

// hmax and hrms in m, fr in Hz. Heights below 1e-4 m do not break.
breaking_rate wave_breaking_dissipation(real hmax, real hrms, real fr);

// Breaking option 2 for cell (i, j), row position p of the run; returns the
// breaking rate and writes the cell's flag and dissipation. It looks neither
// at the cell type nor at the backward-reflection march.
real breaking_limited_frac(model_run& run, int cell_type, int i, int p, int j);

}  // namespace xur
