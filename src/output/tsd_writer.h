#pragma once
// Writer of TSD time-series files, the text form in which the run echoes
// series of its own (the water levels and velocities that a nested
// boundary imposes). The layout, as the TSD reader takes it back:
//   TIME_SERIES
//   "title"  "units"  ncols  nrows  "MM/DD/YYYY hh:mm:ss"
//   time value_1 ... value_n                   (one row per time)
// The header is written once; each row is appended by opening and closing
// the file, so the series can be read while the run goes on.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct diag_state;

// Creates the file (replacing an earlier one) with the TIME_SERIES line and
// the header line. The column count written is curves + 1 (the time counts);
// rows is written as given (0 when the rows are yet to come). reference_day
// is a day number: days since 1899-12-30 with the fraction of the day.
// A file that cannot be created stops the run naming it.
void write_timeseries_header(diag_state& d, const std::string& file, const std::string& title, const std::string& units,
                             int curves, int rows, double reference_day);

// Appends one row: the time (F13.3), one blank, then the first `count`
// values (F11.4 each, at most 10000 to a line, further values on following
// lines). A negative count writes the time alone. The file must exist:
// appending to a missing file stops the run.
void append_timeseries(diag_state& d, const std::string& file, int count, real time, const array1<real>& values);

}  // namespace xur
