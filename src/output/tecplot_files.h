#pragma once
// Tecplot output in ASCII block form: the snapshot file, rewritten with the
// latest state of every cell, and the history file, open from its first
// zone to the end of the run, to which zones are appended.

namespace xur {

struct model_run;

// Rewrites the snapshot file: header, one zone, one block per variable.
void write_tecplot(model_run& run);
// Opens the history file for the rest of the run: created anew on a cold
// start, continued on a hot start. A new file gets the title and variables
// records once; the switches cannot change within a run, so they describe
// every zone.
void tecplot_open_history(model_run& run);
// Appends one zone at the model time and flushes it.
void tecplot_write_zone(model_run& run);
// Closes the history file at the end of the run, with its check.
void tecplot_close_history(model_run& run);

}  // namespace xur
