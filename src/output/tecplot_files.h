#pragma once
// Tecplot output: the snapshot file rewritten at every snapshot, and the
// history file, open from its first zone to the end of the run.

namespace xur {

struct model_run;

void write_tecplot(model_run& run);
// Opens the history file from its start (an earlier one is replaced).
void tecplot_open_history(model_run& run);
void tecplot_write_zone(model_run& run);

}  // namespace xur
