#pragma once
// The text files that the run writes beside the card file (observation
// cells, save points) are replaced on a cold start only when they are the
// run's own: a file of that name that does not begin with the line the
// run writes there is kept, and the run stops naming it. Both write their
// records in one format, by one writer.

#include <string>
#include <string_view>
#include <vector>

#include "frame/real.h"

namespace xur {

struct diag_state;

// True when nothing is at `path`, or an empty file, or a file whose first
// line begins with `first_line`.
bool own_text_file(const std::string& path, std::string_view first_line);
// Stops the run, naming the file, unless own_text_file holds.
void check_own_text_file(diag_state& d, const std::string& path, std::string_view first_line);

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
