#pragma once
// The march of one incident spectrum over the pass grid: column by column
// from the seaward column, leaving the heights, periods, directions and
// breaking of every pass cell in wave_results (with the swell and sea split
// and the first view's fields of a second view). The driver has oriented
// the grid and loaded the first column (incident_column_setup) before the
// call. `source_column` is the last column of the leading strip of open
// deep water; it is handed on unchanged to the solve of every column.

namespace xur {

struct model_run;

void propagate_spectrum(model_run& run, int& source_column);

}  // namespace xur
