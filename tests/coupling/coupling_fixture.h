#pragma once
// Helpers of the coupling tests: the reference values solved with numpy.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace xur::test {

// The lines of coupling_reference.py <mode>, split into words; empty when
// Debian's python3 with numpy is missing (the caller skips then).
inline std::vector<std::vector<std::string>> coupling_reference(const std::string& mode) {
  std::vector<std::vector<std::string>> out;
  if (!have_python_h5py()) return out;
  const run_result r =
      run_program({python3, std::string(XUR_SOURCE_DIR) + "/tests/coupling/coupling_reference.py", mode}, ".");
  if (r.status != 0) {
    ADD_FAILURE() << "coupling_reference.py " << mode << ":\n" << r.output;
    return out;
  }
  for (const std::string& line : split_lines(r.output)) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (!words.empty()) out.push_back(words);
  }
  return out;
}

}  // namespace xur::test
