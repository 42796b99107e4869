#pragma once
// A console and a diagnostic file that a test can read back.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "support/test_support.h"

namespace xur::test {

// Lines as the message routines write them: without trailing blanks.
inline std::vector<std::string> as_written(std::vector<std::string> lines) {
  for (auto& l : lines) {
    while (!l.empty() && l.back() == ' ') l.pop_back();
  }
  return lines;
}

// Blank-separated words of a line, for lines written in free format.
inline std::vector<std::string> tokens(const std::string& line) {
  std::istringstream s(line);
  std::vector<std::string> out;
  for (std::string w; s >> w;) out.push_back(w);
  return out;
}

struct captured_console {
  std::istringstream in;  // empty: a fatal wait ends at the end of input
  std::ostringstream out;
  console_io io() { return console_io{&in, &out}; }
  std::vector<std::string> lines() const { return split_lines(out.str()); }
  // True when `expected` stands in the output as consecutive lines.
  bool has(const std::vector<std::string>& expected) const { return has_lines(out.str(), expected); }
};

// A diagnostic state with a captured console and a fresh diagnostic file.
struct captured_diag {
  scratch_dir dir{"capture"};
  captured_console console;
  diag_state diag;
  captured_diag() {
    diag.console = console.io();
    diag.diag_file = dir.file("XUR_DIAG.txt");
    diag_create(diag);
  }
  std::vector<std::string> lines() const { return console.lines(); }
  std::vector<std::string> file() const { return read_lines(diag.diag_file); }
  bool console_has(const std::vector<std::string>& expected) const { return console.has(expected); }
};

}  // namespace xur::test
