#pragma once
// The words both forms of make_cartesian_grid read alike: cell counts,
// cell sizes, blocks of cells, which form the words ask for, whether a
// name is taken, and the exclusive write of a new file.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/description_words.h"

namespace xur::tools {

// A whole number of at least 1.
inline int count(const std::string& key, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno == ERANGE || v < 1 || v > 100000000) {
    throw bad_description{key + ": not a count of at least 1: " + text};
  }
  return static_cast<int>(v);
}

// One size for all, or exactly n sizes; each above 0.
inline std::vector<double> sizes(const std::string& key, const std::string& text, int n) {
  std::vector<double> v = numbers(key, text);
  if (v.size() == 1) v.assign(static_cast<std::size_t>(n), v[0]);
  if (v.size() != static_cast<std::size_t>(n)) {
    throw bad_description{key + ": give one value or " + std::to_string(n) + " values"};
  }
  for (double s : v) {
    if (!(s > 0.0)) throw bad_description{key + ": every value must be above 0"};
  }
  return v;
}

// Cells I1..I2 x J1..J2 of the grid.
struct cell_block {
  int i1, i2, j1, j2;
  bool has(int i, int j) const { return i >= i1 && i <= i2 && j >= j1 && j <= j2; }
};

inline cell_block parse_block(const std::string& key, const std::string& text, int ni, int nj) {
  const auto axes = split(text, ',');
  if (axes.size() != 2) throw bad_description{key + ": give I1:I2,J1:J2"};
  const auto is = split(axes[0], ':'), js = split(axes[1], ':');
  if (is.size() != 2 || js.size() != 2) throw bad_description{key + ": give I1:I2,J1:J2"};
  const cell_block b{count(key, is[0]), count(key, is[1]), count(key, js[0]), count(key, js[1])};
  if (b.i1 > b.i2 || b.i2 > ni || b.j1 > b.j2 || b.j2 > nj) {
    throw bad_description{key + ": block outside the grid or reversed: " + text};
  }
  return b;
}

// Whether anything (a dangling link included) has that name.
inline bool exists(const std::string& name) {
  std::error_code ec;
  return std::filesystem::symlink_status(name, ec).type() != std::filesystem::file_type::not_found;
}

// True when a word begins with `key` (mesh=, tel=): the form it asks for.
inline bool form_wanted(int argc, char** argv, const char* key) {
  for (int a = 1; a < argc; ++a) {
    if (std::string(argv[a]).rfind(key, 0) == 0) return true;
  }
  return false;
}

// Written exclusively: a file that appeared meanwhile is not replaced.
inline bool write_new(const std::string& name, const std::string& text) {
  std::FILE* f = std::fopen(name.c_str(), "wx");
  if (f == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) std::remove(name.c_str());
  return written && closed;
}

}  // namespace xur::tools
