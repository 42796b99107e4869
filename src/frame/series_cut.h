#pragma once
// A text series that a continued run writes on (observation cells, save
// points, the Tecplot history, the structures' flow files) may hold records
// of an earlier run past the time the run continues from: a rerun from an
// earlier hot start, or one that went on after its last hot start. Those
// records go before the run writes its own, so that the file holds each
// time once and only this run's from there on; the records before stay.
//
// The file is cut at the start of its first record at or after the given
// time, in one truncation of the file: a run that stops at any point
// leaves either the whole earlier file or its records before the cut.

#include <functional>
#include <string>

namespace xur {

struct diag_state;

// Whether `line` starts a record, and its time (hours) when it does. A
// test may keep state from line to line (records that start only after a
// header block); it sees every line of the file in order.
using record_time_test = std::function<bool(const std::string& line, double& hours)>;

// Cuts `file` before its first record whose time is at `from` or later.
// Tells the time of the first record dropped, or a negative value when
// nothing was dropped (or there is no file). A file that cannot be read or
// cut stops the run with the system's reason.
double cut_series_from(diag_state& d, const std::string& file, double from, const record_time_test& record_time);

// The time of the last record of `file`, or a negative value when it holds
// none (or there is no file). A file that cannot be read stops the run.
double last_series_time(diag_state& d, const std::string& file, const record_time_test& record_time);

// The time of a record line that opens with its time as a plain number
// (F10.4, list-directed, ...) followed by a blank or the end: false for a
// line that opens otherwise (a header, a number in exponent form that
// continues a record's values).
bool leading_time(const std::string& line, double& hours);

}  // namespace xur
