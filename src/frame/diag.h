#pragma once
// Messages to the user: every line goes first to the console, then, the
// same, to the diagnostic file. diag_error is the one fatal path of the
// flow model and its modules: it never returns.

#include <fstream>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <functional>
#include <istream>
#include <string_view>
#include <vector>

#include "frame/input_files.h"

namespace xur {

// The console of a run. Tests point the streams at strings.
struct console_io {
  std::istream* in = nullptr;   // null means standard input
  std::ostream* out = nullptr;  // null means standard output

  std::ostream& output() const;
  std::istream& input() const;
  // Writes one line without its trailing blanks.
  void line(std::string_view text) const;
  // Reads one line; false at the end of input.
  bool read_line(std::string& text) const;
  // True when a person may be at the input: standard input is a terminal,
  // or a caller has given a stream in its place (a test's keyboard). Only
  // then does a fatal stop wait; a pipe, a file or a batch job's input
  // gets the message and the stop at once.
  bool interactive() const;
};

// The diagnostic file and the console it mirrors.
struct diag_state {
  console_io console;
  std::string diag_file;  // path of the diagnostic file; empty until the start-up names it (console only)
  std::string lock_file;  // path of the run's lock file; empty until the run holds it
  std::ofstream held;     // open while a caller holds the file (see diag_hold)
  int hold_count = 0;
  bool append_failed = false;  // a failed append was reported once; console only since
  bool created = false;        // diag_create has made the file: stops are written to it too
  // The run's banner: it opens every diagnostic file the run creates, and a
  // file that opens with it is a diagnostic file of XUR. Left empty, no file
  // is told apart.
  std::vector<std::string> banner;
  // The files the run reads, with the cards that name them, once the cards
  // are read. A stop whose lines name one of them that does not exist adds
  // the path it tried and the card: "Problem reading grid file: bay.h5"
  // alone leaves the user guessing which folder was looked in.
  input_files inputs;
};

// What stands at a path where the run is to write a file of one of its own
// kinds (the diagnostic file, a listing).
enum class output_file_kind {
  missing,  // nothing: the run creates the file
  empty,    // an empty file: nothing in it can be lost
  ours,     // a file of that kind, told by its opening lines
  foreign,  // anything else (data, a user's file, a folder): never written
};
// `opening_ours` reads a regular file that is not empty from its start and
// tells whether it opens as a file of the kind.
output_file_kind existing_output_file(const std::string& path, const std::function<bool(std::istream&)>& opening_ours);
// The diagnostic file opens with the banner.
output_file_kind diag_existing_file(const diag_state& d, const std::string& path);

// Thrown by diag_error and by the start-up failures once the user has been
// told and the wait is over. Only the program's entry catches it; the
// process then exits with status 1.
struct fatal_stop : std::runtime_error {
  fatal_stop() : std::runtime_error("fatal stop") {}
};

using message_lines = std::vector<std::string>;

// Creates the diagnostic file afresh (replacing an earlier run's). Returns
// false when it cannot be created, and when a file of that name exists that
// is not a diagnostic file of XUR (it is left as it is).
bool diag_create(diag_state& d);

// Makes `path` the diagnostic file of every later message: a diagnostic file
// of XUR is appended to; a missing or empty file is begun with the banner.
// Returns false, and changes nothing, for any other file.
bool diag_switch_file(diag_state& d, const std::string& path);

// Keeps the diagnostic file open across several writers (a summary, the
// wave-only run). Every hold is paired with a release.
void diag_hold(diag_state& d);
void diag_release(diag_state& d);

// Lines to the console and then the same lines to the diagnostic file.
void diag_write_block(diag_state& d, const message_lines& lines);
// Lines to the diagnostic file only (console copies written by the caller).
void diag_write_file(diag_state& d, const message_lines& lines);

void diag_message_lines(diag_state& d, const message_lines& lines);
void diag_warning_lines(diag_state& d, const message_lines& lines);
[[noreturn]] void diag_error_lines(diag_state& d, const message_lines& lines);

// Line 1 is required; up to 7 further lines for messages and warnings and
// up to 8 for errors. A blank line argument gives an empty line.
template <class... L>
void diag_message(diag_state& d, std::string_view line1, const L&... rest) {
  static_assert(sizeof...(L) <= 7, "at most 8 lines");
  diag_message_lines(d, message_lines{std::string(line1), std::string(rest)...});
}
template <class... L>
void diag_warning(diag_state& d, std::string_view line1, const L&... rest) {
  static_assert(sizeof...(L) <= 7, "at most 8 lines");
  diag_warning_lines(d, message_lines{std::string(line1), std::string(rest)...});
}
template <class... L>
[[noreturn]] void diag_error(diag_state& d, std::string_view line1, const L&... rest) {
  static_assert(sizeof...(L) <= 8, "at most 9 lines");
  diag_error_lines(d, message_lines{std::string(line1), std::string(rest)...});
}

// The wait before a fatal stop, on an interactive console only: the prompt
// ("Press Enter to continue." with the caller's leading blanks), then one
// line of input; the end of input ends the wait too. Then throws
// fatal_stop.
[[noreturn]] void fatal_wait(const console_io& c, std::string_view prompt);

// A start-up failure: the lines go to the console only (the diagnostic file
// does not exist yet), each with one leading blank as free-format output
// writes it; then the wait and the stop.
[[noreturn]] void startup_error(const console_io& c, const message_lines& lines);

// A stop told on the console alone, by a program without a diagnostic file
// (the tools): the line as given (no leading blank, no prompt), then, on an
// interactive console, the wait for one line of input (or the end of
// input), then fatal_stop.
[[noreturn]] void diag_console_error(const console_io& c, std::string_view line);

// A failure that no routine reported (an exception that reached the
// program's entry): "ERROR: " and `what` go the way of every fatal stop, to
// the diagnostic file too once it exists; then the wait and the stop.
[[noreturn]] void diag_unexpected_stop(diag_state& d, const std::string& what);

// Removes trailing blanks.
std::string_view rtrim(std::string_view s);

}  // namespace xur
