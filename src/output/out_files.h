#pragma once
// Set-up and summary of the solution files: once the cards are read and
// every module is initialised, out_files_init names the files, decides
// which output groups write and at which times, marks the run's own
// earlier output for replacement on a cold start and writes the cell areas
// when asked;
// out_print shows the result in the "Global Output" block.

#include <functional>
#include <string>
#include <string_view>

#include "output/output_records.h"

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

// A continued run writes on the files of the run it continues from the
// join on (the time its hot start holds). From then on a file holds this
// run's records and no other run's: an earlier run's records from that time
// on go at this run's first write to the file, with one line saying from
// which time; the records before stay.
//
// The time from which a continued run's records replace an earlier run's:
// the join, for the outputs that write a record at the join itself (a
// little before it, so that a record at the join's output time goes);
// just after it for those that write only from the run's first step.
double continued_from(const model_run& run);
double continued_after(const model_run& run);
// Marks a model data file that this continued run writes on, and which of
// its records go.
void continue_at_first_write(model_run& run, const std::string& file,
                             continued_records which = continued_records::from_join);
// Marks the solution files and the statistics file of a continued run,
// once the hot start has given the join.
void out_files_continue(model_run& run);
// At the run's first write to a marked model data file: its records from
// the join on go.
void continue_earlier_output(model_run& run, const std::string& file);
// The records of a model data file from `from` (h) on go: for a file whose
// records are stamped with another time than the flow's (the wave model's,
// stamped with the time of the exchange they serve), at the continued
// run's first record, from that record's time.
void replace_records_from(model_run& run, const std::string& file, double from);
// Removes the dataset at `path` of the model data file `file` where it
// stands (a statistics window this run writes anew, in place of one an
// earlier run wrote); tells whether it stood there.
bool drop_earlier_dataset(model_run& run, const std::string& file, const std::string& path);
// The one line of a series or file whose earlier records from `hours` on
// were dropped.
void report_replaced_records(model_run& run, double hours, const std::string& file);
// Marks a text series that this continued run writes on; at its first
// record, continued_series_cut cuts it with `record_time` from `from` on
// and tells whether it was marked.
void continue_series(model_run& run, const std::string& file);
bool continued_series_cut(model_run& run, const std::string& file, double from,
                          const std::function<bool(const std::string&, double&)>& record_time);

}  // namespace xur
