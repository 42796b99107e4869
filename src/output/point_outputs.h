#pragma once
// Time series at chosen places, in plain text files beside the card file:
// the observation cells (grid-file cells listed in the card file, one
// ".txt" file per variable of a group) and the save points (named points
// located by their coordinates, one ".sp" file per variable of a group and
// a ".spx" list of those files). The set-up runs once after the output
// file set-up; the writers run at the end of every output step and append
// one record per file when the group's interval comes round. Every record
// opens, appends to and closes its file, so the files can be read while
// the run goes on.
//
// Behind this header: obs_cells.cpp, save_points.cpp.

namespace xur {

struct model_run;

// Observation cells: raises each group's increment to the base step,
// names and creates the files (continues them on a hot start) and finds
// the active cell of every listed cell. A listed cell outside the grid
// file stops the run; a land cell is warned of and written as -999.0.
void obs_files_init(model_run& run);
// Writes the records of every observation group whose increment comes
// round: at the first step at or past each of its multiples.
void out_obs_cells(model_run& run);

// Save points: intervals, file names, the list file and the file headers
// (continued on a hot start), and the active cell nearest each point.
void savept_init(model_run& run);
// Writes the records of every save-point group whose interval comes round
// (at the first step at or past each of its multiples), vectors turned into
// the global frame.
void out_save_points(model_run& run);

}  // namespace xur
