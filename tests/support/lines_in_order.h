#pragma once
// A check of a run's console or file text: the lines given stand in it in
// their order, each found from where the one before ended.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace xur::test {

inline void expect_lines_in_order(const std::string& text, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing \"" << line << "\" in:\n" << text;
    at = found + line.size();
  }
}

}  // namespace xur::test
