#pragma once
// Set-up and summary of the solution files: once the cards are read and
// every module is initialised, out_files_init names the files, decides
// which output groups write and at which times, marks the run's own
// earlier output for replacement on a cold start and writes the cell areas
// when asked;
// out_print shows the result in the "Global Output" block.

#include <string>
#include <string_view>

namespace xur {

struct model_run;

void out_files_init(model_run& run);
void out_print(model_run& run);

// Removes an earlier output file of this run (a blank name or a missing
// file is nothing to do). Only a model data file is ever removed: anything
// else of that name was not written by the model, is kept, and stops the
// run naming `card`, the card that names the output.
void remove_old_output(model_run& run, const std::string& file, std::string_view card);
// Marks a file that this run writes afresh: an earlier file of that name is
// removed (as remove_old_output does) at this run's first write to it, by
// the dataset writers, and not before.
void replace_at_first_write(model_run& run, const std::string& file, std::string_view card);

}  // namespace xur
