#pragma once
// A text input file of the wave model, read line by line with an explicit
// position. The wave model steps back in several of its files (the options
// file hands an unrecognised line to the next reader, the structures file is
// probed and read twice, the spectrum file is rewound at its end in a
// coupled run), so stepping back one line, rewinding and returning to a
// remembered line are position changes, not re-reads.
//
// Values are read by the project's free-format rules (frame/free_format.h):
// a read begins at the start of the next line, takes as many lines as it
// needs (lines without items supply none) and the next read begins on the
// line after the last one used.

#include <fstream>
#include <string>
#include <vector>

#include "frame/free_format.h"

namespace xur {

class line_reader {
 public:
  line_reader() = default;
  line_reader(const line_reader&) = delete;
  line_reader& operator=(const line_reader&) = delete;
  line_reader(line_reader&&) = default;
  line_reader& operator=(line_reader&&) = default;

  // Opens the file for reading at its first line; false when it cannot be
  // opened. An open file is closed first.
  bool open(const std::string& path);
  void close();
  bool is_open() const { return in_.is_open(); }
  const std::string& path() const { return path_; }

  // The next line, without its line end; false at the end of the file.
  bool next_line(std::string& line);
  // Goes back `n` lines (not before the first).
  void step_back(int n = 1);
  void rewind() { seek(0); }
  // Lines taken so far: the next line read is line position() + 1.
  int position() const { return pos_; }
  // Makes line `lines_taken` + 1 the next one read.
  void seek(int lines_taken);

  // One free-format read: begins at the next line and continues over the
  // lines it needs. Returns read_ok, read_end (the file ended before the
  // last target) or read_bad (an item of the wrong kind); the targets read
  // before the failure keep their new values.
  template <class... T>
  int read(T&... targets) {
    if (!begin_read()) return read_end;
    int status = read_ok;
    auto one = [&](auto& target) {
      if (status == read_ok) status = item(target);
    };
    (one(targets), ...);
    return status;
  }
  // Reads n values of one kind in one free-format read.
  int read_values(float* values, int n);
  int read_values(int* values, int n);

  // The line on which the last read ended (its number in the file).
  int last_line_number() const { return pos_; }

 private:
  bool begin_read();
  template <class T>
  int item(T& target);

  std::ifstream in_;
  std::string path_;
  std::vector<std::streamoff> starts_;  // start of line k + 1 at index k, as far as seen
  int pos_ = 0;                         // lines taken
  bool reposition_ = false;             // the stream must be placed at the next line first
  std::string line_;                    // the line of the read in progress
  free_input items_{std::string_view()};
  bool slash_ = false;
};

}  // namespace xur
