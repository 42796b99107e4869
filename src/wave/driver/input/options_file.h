#pragma once
// The wave options file: the 26 options and the observation and nesting
// cells, in one of two forms told apart by the first line (a "!" in its
// first 80 columns selects the named form).
//
// Fixed form:                         Named form (one value and name a line):
//   1 0 1 1 2 0 0 1 1 1 ...             1 !iprp
//   3 4                                 2 !kout
//   5 6                                 3 4 5 6
//   0                                   1 !iark
//
// The fixed form gives positions 1 to 25 on its first line (up to the first
// value that cannot be read), then |kout| observation-cell lines, a line
// with inest and inest nesting-cell lines; those lines are read later in
// the set-up. A std.dat in the working folder overrides most options.

namespace xur {

struct model_run;

// Reads the options from the open options file, applies std.dat and the
// checks with their reset lines. Stops the run on a named value that is no
// number, on more output cells than the lists hold and on a mode option
// (iprp, ibnd, iwet, iark, iarkr, isolv) outside its set of modes.
void read_wave_options(model_run& run);

// Fixed form only: the observation-cell lines, the inest line and the
// nesting-cell lines that follow the first line.
void read_option_cell_lines(model_run& run);

}  // namespace xur
