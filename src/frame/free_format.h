#pragma once
// Free-format input: the one reader of values written as lists of items,
// used for card values, the curve, time-series and dataset files, and the
// answers typed at the start-up prompts.
//
// Rules of the list:
// - Items are separated by blanks (or tabs), by one comma with or without
//   blanks around it, or by the end of a line.
// - An item in double or single quotes keeps its blanks and commas and is
//   taken without its quotes; a doubled quote inside stands for one quote.
// - An unquoted text item runs to the next blank or comma: "/" is an
//   ordinary character in it, so paths and unit words such as m/s arrive
//   whole.
// - A "/" where a number item would begin ends the read: the items not yet
//   read keep their values and the read counts as complete.
// - Numbers are written in the usual decimal forms; a real may carry an
//   exponent (E or D). Anything else in a number item fails the read.
// - Repeat counts (3*1.0) and empty items between two commas are not
//   supported: the read fails.
//
// A reader over one line sees that line only: its end is the end of the
// input. A reader over a stream begins each read at the start of the next
// line, continues over as many lines as the read needs (lines without items
// supply none), and the next read begins on the line after the last one
// used.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "frame/real.h"

namespace xur {

// Status of a read, as the callers test it.
constexpr int read_ok = 0;    // every item read, or a "/" ended the read
constexpr int read_end = -1;  // the input ended before the item
constexpr int read_bad = 1;   // the item is not of the wanted kind

class free_input {
 public:
  // Items of one line only.
  explicit free_input(std::string_view line);
  // Lines of a stream (a file, the console).
  explicit free_input(std::istream& in);

  // Starts a read: on a stream it takes the next line (false when there is
  // none left); on one line it goes back to the line's start.
  bool start_read();

  // Reads the next item of the read in progress. A text item longer than a
  // positive `width` is cut to `width` characters. On any status but
  // read_ok, and after a "/" has ended the read, the target keeps its value.
  int item(std::string& text, int width = 0);
  int item(int& value);
  int item(float& value);
  int item(double& value);

  // Starts a read and reads the items in turn; stops at the first status
  // that is not read_ok and returns it.
  template <class... T>
  int read(T&... targets) {
    if (!start_read()) return read_end;
    int status = read_ok;
    auto one = [&](auto& target) {
      if (status == read_ok) status = item(target);
    };
    (one(targets), ...);
    return status;
  }

  // True when a "/" ended the read in progress.
  bool slash_ended() const { return slash_; }
  // Lines taken so far (the number of the current line on a stream).
  int line_number() const { return line_number_; }

 private:
  enum class want { text, number };
  // Finds the next item and leaves it in token_; returns its status.
  int next_token(want kind);
  bool next_line();

  std::istream* in_ = nullptr;
  std::string line_;
  std::size_t pos_ = 0;
  bool single_ = false;
  bool slash_ = false;
  int line_number_ = 0;
  std::string token_;
};

// The fewest bytes that `items` items of a list take: one character each
// and one separator between two. A file shorter than that cannot hold them.
inline std::int64_t list_min_bytes(std::int64_t items) { return items > 0 ? 2 * items - 1 : 0; }

// Reads one number from a whole text (surrounding blanks allowed) by the
// rules above; false when the text is not such a number.
bool parse_integer(std::string_view text, int& value);
bool parse_real(std::string_view text, double& value);
// Reads a line of exactly `count` blank-separated numbers into `values`;
// false when the line holds fewer or more words or a word is no number. A
// listing tells its own lines by this (and by writing them again).
bool parse_reals_line(std::string_view line, int count, double* values);

}  // namespace xur
