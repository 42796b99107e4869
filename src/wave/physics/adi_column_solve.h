#pragma once
// Alternating-direction iteration on the column system of one run of rows
// and one frequency. Each iteration solves every row of the run along its
// direction bins (rows in ascending order), then every bin along the rows
// of the run (bins in ascending order), each line exactly by Thomas'
// tridiagonal elimination while the couplings across the line take their
// latest values (Peaceman and Rachford's line splitting, used as an
// iteration without acceleration parameters). With the couplings of the
// system written with their sign changed,
//
//   D x(p,m) - Bm x(p,m-1) - Bp x(p,m+1) - Am x(p-1,m) - Ap x(p+1,m) = R,
//
// the row sweep keeps the Am, Ap terms explicit and the bin sweep the Bm,
// Bp terms. A reflecting coupling of the first row (entry 2) or the last
// row (entry 3) names the variable it mirrors; its current value enters
// both sweeps as a known border value.
//
// It starts from R / D where D exceeds 1e-4 (0 elsewhere, a negative
// diagonal included), adds 1e-10 to every pivot, clears values beyond
// 5000 in magnitude while iterating, and stops when the largest relative
// change |x - x_old| / |x_old + 1e-20| of an iteration is below the
// tolerance of column_stop_rule.h. No start value above 1e-20: the start
// values are the solution. On success row_action of rows q..r receives the
// solution (values above 5000 cleared, negative ones kept); after the
// iteration cap the console reports "ADI TYPE 2" with the column, the cap
// and the last change, status becomes 2 and row_action is left as it was.
// status is left alone on success. The work storage is the column state's.

namespace xur {

struct model_run;

// column: the grid column (for the message); q..r the run's rows; n (the
// variable count) is not needed.
void adi_column_solve(model_run& run, int column, int q, int r, int n, int& status);

}  // namespace xur
