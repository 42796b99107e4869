#pragma once
// A diagnostic state whose console and file a test can read back.

#include <gtest/gtest.h>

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

struct captured_diag {
  scratch_dir dir{"capture"};
  std::istringstream in;
  std::ostringstream out;
  diag_state d;
  captured_diag() {
    d.console.in = &in;
    d.console.out = &out;
    d.diag_file = dir.file("XUR_DIAG.txt");
    diag_create(d);
  }
  std::vector<std::string> console() const { return split_lines(out.str()); }
  std::vector<std::string> file() const { return read_lines(d.diag_file); }
  // True when `expected` stands in the console output as consecutive lines.
  bool console_has(const std::vector<std::string>& expected) const {
    auto lines = console();
    for (std::size_t i = 0; i + expected.size() <= lines.size(); ++i) {
      if (std::equal(expected.begin(), expected.end(), lines.begin() + static_cast<long>(i))) return true;
    }
    return false;
  }
};

}  // namespace xur::test
