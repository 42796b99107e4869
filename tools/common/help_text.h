#pragma once
// The help of a tool: `TOOL --help` (or -h) as its only argument prints the
// tool's help text on standard output and exits with status 0. The texts
// are the tools' reference: docs/tools.md is made from them
// (tools/tools_reference.py).

#include <iostream>
#include <string_view>

namespace xur::tools {

inline bool help_wanted(int argc, char** argv) {
  if (argc != 2) return false;
  const std::string_view a = argv[1];
  return a == "--help" || a == "-h";
}

inline int print_help(std::string_view text) {
  std::cout << text;
  return std::cout.good() ? 0 : 1;
}

}  // namespace xur::tools
