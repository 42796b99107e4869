#pragma once
// The record layout shared by the text series that the run writes beside
// the card file (observation cells, save points), and its one writer.
// Whether an earlier file of the name may be replaced is the one check of
// every output, refuse_foreign_listing (frame/listing_files.h).

#include <string>
#include <vector>

#include "frame/real.h"

namespace xur {

struct diag_state;

// Values written as "one blank and the value" continue on further lines
// after this many on one line.
constexpr int record_values_per_line = 255;

// Appends one record of a time series to `file` and closes it again (so
// that the file can be read while the run goes on): the time in hours
// (F10.4), then each value as one blank and ES11.4, at most
// record_values_per_line values to a line.
//       1.0000  1.2345E-01 -6.7890E-03
void append_series_record(diag_state& d, const std::string& file, real hours, const std::vector<real>& values);

}  // namespace xur
