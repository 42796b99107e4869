#pragma once
// Set-up and summary of the solution files: once the cards are read and
// every module is initialised, out_files_init names the files, decides
// which output groups write and at which times, removes the run's own
// earlier output on a cold start and writes the cell areas when asked;
// out_print shows the result in the "Global Output" block.

#include <string>

namespace xur {

struct model_run;

void out_files_init(model_run& run);
void out_print(model_run& run);

// Removes an earlier output file of this run (a blank name or a missing
// file is nothing to do). Only a model data file is ever removed: anything
// else of that name was not written by the model, is kept, and stops the run.
void remove_old_output(model_run& run, const std::string& file);

}  // namespace xur
