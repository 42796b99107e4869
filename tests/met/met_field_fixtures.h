#pragma once
// Gridded wind and pressure files written by the tests, in the layouts the
// readers take: Oceanweather date lines in fixed columns with their values in
// free format, row index fastest; fleet and single files row by row.

#include <cstdio>
#include <string>
#include <vector>

#include "frame/array.h"
#include "frame/real.h"

namespace xur::test {

// `text` right-aligned in columns column .. column + width - 1 of `line`.
inline void place(std::string& line, int column, int width, const std::string& text) {
  const int last = column + width - 1;
  if (static_cast<int>(line.size()) < last) line.resize(static_cast<std::size_t>(last), ' ');
  const int first = last - static_cast<int>(text.size());  // from 0
  line.replace(static_cast<std::size_t>(first), text.size(), text);
}

// An Oceanweather date line: rows in 6-9, columns in 16-19, the spacings in
// 23-28 and 32-37, the southernmost y in 44-49, the first x in 58-63 and the
// stamp yyyymmddhhmm in 69-80.
inline std::string ow_date(int rows, int cols, const std::string& dx, const std::string& dy, const std::string& south,
                           const std::string& west, const std::string& stamp) {
  std::string line = "iLat=";
  place(line, 6, 4, std::to_string(rows));
  place(line, 16, 4, std::to_string(cols));
  place(line, 23, 6, dx);
  place(line, 32, 6, dy);
  place(line, 44, 6, south);
  place(line, 58, 6, west);
  place(line, 69, 12, stamp);
  return line + "\n";
}

// Values in free format, eight to a line.
inline std::string values(const std::vector<double>& v) {
  std::string out;
  char buf[40];
  for (std::size_t k = 0; k < v.size(); ++k) {
    std::snprintf(buf, sizeof buf, "%11.4f", v[k]);
    out += buf;
    if (k % 8 == 7 || k + 1 == v.size()) out += "\n";
  }
  return out;
}

// The node values of a field, row index fastest (Oceanweather order).
template <class F>
std::vector<double> column_order(int rows, int cols, F f) {
  std::vector<double> v;
  for (int j = 1; j <= cols; ++j)
    for (int i = 1; i <= rows; ++i) v.push_back(f(i, j));
  return v;
}

// One single-file snapshot: a line "u v p" per node, row by row.
template <class F>
std::string single_snapshot(int rows, int cols, F f) {
  std::string out;
  char buf[120];
  for (int i = 1; i <= rows; ++i) {
    for (int j = 1; j <= cols; ++j) {
      const auto [u, v, p] = f(i, j);
      std::snprintf(buf, sizeof buf, "%.6f %.6f %.4f\n", u, v, p);
      out += buf;
    }
  }
  return out;
}

}  // namespace xur::test
