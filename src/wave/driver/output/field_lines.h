#pragma once
// The lines of the wave model's ASCII field files: trailing blanks dropped,
// values 16 to a line. The writer checks its file after each record.

#include <string>
#include <vector>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/real.h"
#include "frame/text_output.h"

namespace xur {

inline void put_line(text_file& unit, const std::string& line) { unit << rtrim(line) << '\n'; }

// One record of values in Fw.d, 16 to a line.
inline void put_fixed(text_file& unit, const std::vector<real>& row, int width, int decimals) {
  std::string line;
  for (std::size_t n = 0; n < row.size(); ++n) {
    line += ff::F(row[n], width, decimals);
    if ((n + 1) % 16 == 0 || n + 1 == row.size()) {
      put_line(unit, line);
      line.clear();
    }
  }
}

}  // namespace xur
