#pragma once
// The files a run reads, each with the card (or simulation-file entry) that
// names it. Every writer that may remove or replace a file asks here first:
// a run never deletes or overwrites one of its own inputs, whatever the
// cards call its outputs.

#include <string>
#include <string_view>
#include <vector>

namespace xur {

struct diag_state;

struct input_file {
  std::string card;  // the card or entry that names the file, e.g. "GRID_FILE"
  std::string path;  // as given (trailing blanks dropped)
};

using input_files = std::vector<input_file>;

// Adds a file to the list; a blank path is no input and is skipped.
void add_input_file(input_files& inputs, std::string_view card, std::string_view path);

// The input that is the same file as `path`, or null. Two existing paths are
// the same file when the file system says so (links, "./" and other
// spellings of one file); a path that does not exist yet matches an input
// only by its normalised absolute form.
const input_file* find_input_file(const input_files& inputs, std::string_view path);

// The path made absolute and normal, as messages about files that cannot be
// had give it (a path that cannot be resolved is returned as given).
std::string absolute_path(std::string_view path);

// The line a stop gives for an input that is not there: "  No such file:
// <path made absolute> (named by <card>)", the card as the user wrote it.
std::string no_such_file_line(std::string_view path, std::string_view card);

// For a message about a file: one line for each input that `lines` name (as
// a whole word: a path, or a file name after a blank, quote or ':') and that
// does not exist, giving the path that was tried, made absolute, and the
// card that names it.
std::vector<std::string> missing_input_lines(const input_files& inputs, const std::vector<std::string>& lines);

// The run's own file that `path` names, described ("the run's lock
// file", "the run's diagnostic file"), or empty. No output may take the
// place of either: the lock would no longer keep a second run out, and the
// messages would overwrite the results or the results the messages.
std::string run_file_named(const diag_state& diag, std::string_view path);

// Stops the run when `path`, an output named by `output_card`, is one of
// the inputs or one of the run's own files: the message names the file and
// the cards.
void refuse_output_over_input(diag_state& diag, const input_files& inputs, std::string_view output_card,
                              std::string_view path);

}  // namespace xur
