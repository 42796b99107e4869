#pragma once
// One step of the wave march: the spectrum of column i - 1, held in
// col_spectrum, becomes that of column i. For every frequency the energies
// are turned into wave action N = E / sigma with the previous column's
// intrinsic frequency, the column is split into runs of rows (a run ends at
// the next water row whose type is neither 1 nor 8; land rows in between
// belong to it), and for each run the kinematics are prepared, the system is
// assembled by cell_source_terms and solved by the iteration that isolv
// chooses (0 point Gauss-Seidel, 1 ADI, 2 the stopping variant; any other
// value solves nothing). A growth limiter 1 + 0.5 tanh(h / 5) on the row's
// total action (under wind, or after a failed solve) and a depth-weighted
// three-point smoothing across the rows follow; the action then goes back
// to energy with the column's own intrinsic frequency, so that a current
// changes the energy while the action is kept. Rows outside every run end
// with no energy; no energy handed on is negative.
//
// The first column solves nothing: its runs pass their energies through
// unchanged. In later columns, with a diffraction coefficient akap other
// than 0, the shadow-zone spreading behind a structure (a lee cell from
// cell_lee_wall_below on, below or above a row) raises the bins on the
// shadow side of the peak.
//
// The cell types of column i are rewritten first: cells from cell_lee on
// follow open water or a side row in the cell behind; open water on rows 1
// and nj becomes cell_side; land on row 1 (row nj) makes the nearest water
// row cell_wall_below (cell_wall_above).
//
// Work storage is the column state's; nothing is allocated per call.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
struct wave_column_state;

// i the column; source_column is handed on to cell_source_terms.
void solve_column(model_run& run, int i, int source_column);

// The shadow-zone spreading of one row j of the run, on row_action(j, .),
// with `below` and `above` telling whether a structure lies on that side,
// bins d1..d2 and `mid` the middle bin of the spreading.
void shadow_spreading(wave_column_state& col, int j, int d1, int d2, bool below, bool above, real mid);

// Whether the growth limiter acts on a run: under a wind of at least
// 0.1 m/s, or when the run's iteration failed (status > 0) whatever the
// wind.
bool growth_limited(real wind_speed, int status);

// The growth limiter of rows q..r of column i: a row whose total action
// (row_action) exceeds its start total (start_total) times
// 1 + 0.5 tanh(h / 5), h the cell depth, takes its start values
// (start_action) times that factor; a negative total takes the start values.
void limit_growth(wave_column_state& col, const array2<real>& depth, int i, int q, int r, int d1, int d2);

}  // namespace xur
