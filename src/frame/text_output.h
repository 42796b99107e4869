#pragma once
// Text files that a run writes through std::ofstream: the flow's dataset
// files and listings, the wave model's field and spectrum files. A stream
// fails quietly: a full disk or a file size limit sets its state, every
// later write is dropped, and the program would go on as if all was well.
// So a writer looks at its stream after each block it writes (a record, a
// row of a field: never per value), after each flush and at its close; a
// failure stops the run naming the file and the system's reason, and what
// was written before stays in the file.

#include <fstream>
#include <string>

namespace xur {

struct diag_state;

// The system's reason for the write, flush or close that has just failed
// ("No space left on device", "File too large"): errno as the failing call
// left it. Take it at the check that finds the stream failed, before any
// other call of the system can change it.
std::string write_failure_reason();

// Opens `name` for writing. Stops when it cannot be opened:
// "Could not open file: <name>", then the reason.
std::ofstream open_text_or_stop(diag_state& d, const std::string& name, std::ios::openmode mode);
// Stops when a write to `out` has failed since it was opened:
// "Could not write file: <name>", then the reason.
void check_text_or_stop(diag_state& d, const std::ostream& out, const std::string& name);
// Closes `out` (writing what it holds), then the same check.
void close_text_or_stop(diag_state& d, std::ofstream& out, const std::string& name);

}  // namespace xur
