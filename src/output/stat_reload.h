#pragma once

namespace xur {

struct model_run;

// A continued run: reads the accumulated statistics back from the
// statistics file when the GLOBAL statistics group is on and its window
// holds the start time; a missing file or dataset only warns.
void stat_read_hotstart(model_run& run);

}  // namespace xur
