#pragma once
// The results of one column of the march, once its spectrum is known:
//
//   - transmission through the structures of the column (a row loses its
//     energy by a factor from the structure's type, Macagno's gap formula
//     below type 6, an empirical transmission coefficient above);
//   - the spectra of the observation and nesting cells of the column;
//   - the progress line "Column k" (every tenth also in the diagnostic file);
//   - the significant height 4 sqrt(m0) of every wet cell (depth at least
//     0.01 m), limited from the second column on to sqrt 2 times the
//     depth-limited height at the cell's wavenumber of the reference
//     frequency; a limited cell is flagged as breaking and its spectrum
//     scaled down. A cell not limited is flagged when a dry cell lies within
//     one cell of it, or within sqrt(10) H ahead or beside it (three columns
//     ahead, three rows either way);
//   - per row the frequency spectrum, the peak frequency (from 0.04 Hz up;
//     ties keep the higher), the swell and sea split (iwet < 0), the
//     period, the peak and the mean direction; the first of two views keeps
//     its height, period and direction in the alt_* fields; the spectra of
//     the backward-reflection cells are kept for the backward march;
//   - under wind the reference heights, smoothed across the rows;
//   - the line "Average wave height = " (F10.2; "Seaward wave height = " in
//     a second view), every tenth also in the diagnostic file;
//   - the column's radiation stresses (irs > 0);
//   - with irs 2 or more, the set-up from the momentum balance
//     g h d(eta)/dx = -dSxx/dx - dSxy/dy (Longuet-Higgins and Stewart 1962,
//     J. Fluid Mech. 13:481), the step limited to 1 mm a column; a breaking
//     cell instead rises by a fifth of the depth change (a set-up slope of
//     0.2). It is smoothed across the rows (1/4, 1/2, 1/4; halves at the end
//     rows) and a positive set-up deepens the next column's cells and far
//     corners; depths are never lowered;
//   - run-up on the listed cells of the next column, which raises the
//     depths of the dry cells behind it (never beyond the grid);
//   - the energy fluxes (ibk 2).
//
// The column's largest height and its row are left in the column state for
// the march to decide when to stop.

namespace xur {

struct model_run;

void column_results(model_run& run, int k);

// At the start of a march: the set-up field and the results of
// march_results fitted to the pass grid and cleared (the alt_*, swell and
// sea fields only in a first or single view), and the driver's structure,
// output and run-up cells turned to the pass grid.
void start_column_results(model_run& run);

}  // namespace xur
