#pragma once
// Depth-induced breaking of random waves in one cell of the column being
// marched. Two formulas can reach the march: the wave driver turns every
// breaking option other than 2 and 4 into 2 before each spectrum.
//
//   iwvbk 4: breaking_limited_erf, the truncated-Rayleigh bore dissipation
//            (breaking_janssen_battjes.h);
//   any other value: breaking_limited_frac, the bore dissipation of
//            Battjes and Janssen with an explicit fraction of breaking
//            waves (breaking_battjes_janssen.h).
//
// A formula is evaluated once per row of a run before the row's equations
// are assembled. It returns the breaking rate Qb (1/s), which enters the
// diagonal of the row's equations, and writes the cell's breaking flag and
// dissipation (brk_flag, brk_diss of wave_results). It reads the row's
// depth, wavelength and intrinsic frequency at position p of
// wave_column_work, and the row's height row_hgt(j) (Hrms = H / sqrt 2).

#include "frame/real.h"

namespace xur {

struct model_run;

// What a bore-dissipation model gives for one cell.
struct breaking_rate {
  real qbf = 0.0f;   // fraction of breaking waves
  real diss = 0.0f;  // dissipation per unit water density, m^3/s^3 (zero or negative)
  int flag = 0;      // 1 when the cell breaks
  real q = 0.0f;     // breaking rate -diss / (g Hrms^2 / 8), 1/s
};

// A breaking formula for cell (i, j) of the column, the row at position p
// of the run, cell_type its type on the pass grid.
using breaking_fn = real (*)(model_run& run, int cell_type, int i, int p, int j);

// The formula of the breaking option iwvbk.
breaking_fn breaking_formula_for(int iwvbk);

}  // namespace xur
