#pragma once
// A console and a diagnostic file that the grid tests can read back.

#include <sstream>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "support/test_support.h"

namespace xur::test {

struct captured_console {
  std::istringstream in;  // empty: a fatal wait ends at the end of input
  std::ostringstream out;
  console_io io() { return console_io{&in, &out}; }
  std::vector<std::string> lines() const { return split_lines(out.str()); }
};

struct captured_diag {
  scratch_dir dir{"grid"};
  captured_console console;
  diag_state diag;
  captured_diag() {
    diag.console = console.io();
    diag.diag_file = dir.file("XUR_DIAG.txt");
  }
  std::vector<std::string> lines() const { return console.lines(); }
};

// Blank-separated words of a line, for lines written in free format.
inline std::vector<std::string> tokens(const std::string& line) {
  std::istringstream s(line);
  std::vector<std::string> out;
  for (std::string w; s >> w;) out.push_back(w);
  return out;
}

}  // namespace xur::test
