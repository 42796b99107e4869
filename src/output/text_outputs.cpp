/*
 * Formats one time-series record, wrapped over several lines when long, and appends it within a
 * single open and close of the file.
 */
#include "output/text_outputs.h"

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text_output.h"

namespace xur {

void append_series_record(diag_state& d, const std::string& file, real hours, const std::vector<real>& values) {
  text_file out(d, file, text_mode::append);
  std::string line = " " + ff::F(hours, 10, 4);
  const std::size_t n = values.size();
  for (std::size_t k = 0; k < n; ++k) {
    line += " " + ff::ES(values[k], 11, 4);
    // No break follows the last value: 255 values make one line, 256 make two.
    if ((k + 1) % record_values_per_line == 0 && k + 1 < n) {
      out << line << "\n";
      line.clear();
    }
  }
  out << line << "\n";
  out.end_record();
  out.close();
}

}  // namespace xur
