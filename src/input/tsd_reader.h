#pragma once
// TSD time-series files: curves that share their times. The layout:
//   TIME_SERIES                                (optional first line)
//   "title" "units" ncols nrows "MM/DD/YYYY hh:mm:ss"
//   time value_1 ... value_(ncols-1)           (one row per time)
// read free-format, so a row may stand on several lines. A row count below
// 1 means "every line after the header is a row". Times must increase.

#include <string>

#include "frame/array.h"
#include "frame/dates.h"
#include "frame/real.h"

namespace xur {

struct diag_state;

struct tsd_series {
  std::string title;
  std::string units;
  int ncurves = 0;      // ncols - 1
  int nrows = 0;        // rows read
  real refday = 0.0f;   // reference date: days since 1899-12-30 with the fraction of the day
  calendar_time refdate;  // the same date by its fields, for times formed in double precision
  array1<real> times;   // nrows
  array2<real> values;  // nrows by ncurves; values(i, j) is curve j at row i
};

// Reads `file` whole; any failure stops the run naming the file (and the
// line of a row that cannot be read).
tsd_series read_tsd(diag_state& d, const std::string& file);

}  // namespace xur
