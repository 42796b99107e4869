#pragma once
// Bore dissipation over a truncated Rayleigh distribution of wave heights,
// of the form of Janssen and Battjes (2007), Coastal Engineering 54:711,
// per unit water density:
//
//   P = 1 + a (3/2 b + b^3) exp(-b^2) - erf(b),   b = Hm / Hrms,
//   D = -c fr P Hrms^3 / h,
//
// with the depth h (m, floored at 1e-4), the frequency fr (Hz) and the
// depth-limited height Hm (depth_limited_height.h). P, limited to 0..1, is
// the fraction of breaking waves; 0.05 or less counts as no breaking.
//
// The constants are the model's own: a = 0.942809 = 4 / (3 sqrt 2) and
// c = 2.601269 = 3 sqrt 2 g / 16 (g = 9.81), where Janssen and Battjes have
// sqrt(pi) for sqrt 2. With them P exceeds 1 for Hm / Hrms below about
// 1.04, and the limit to 1 takes over there.
//
// The breaking rate handed to the column equations is D over the energy
// g Hrms^2 / 8.

#include "frame/real.h"
#include "wave/physics/breaking_formula.h"

namespace xur {

struct model_run;

// h, hmax and hrms in m, fr in Hz. Heights below 1e-4 m do not break.
breaking_rate wave_breaking_dissipation_erf(real h, real hmax, real hrms, real fr);

// Breaking option 4 for cell (i, j), row position p of the run; returns the
// breaking rate and writes the cell's flag and dissipation. Cells in a lee
// (cell_lee_wall_below and above) and the backward-reflection march do not
// break.
real breaking_limited_erf(model_run& run, int cell_type, int i, int p, int j);

}  // namespace xur
