#include "output/text_outputs.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "frame/text_output.h"

namespace xur {

bool own_text_file(const std::string& path, std::string_view first_line) {
  if (!path_exists(path)) return true;
  if (!file_exists(path)) return false;  // a folder or the like
  std::error_code ec;
  if (std::filesystem::file_size(path, ec) == 0 && !ec) return true;
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return false;
  return line.compare(0, first_line.size(), first_line) == 0;
}

void check_own_text_file(diag_state& d, const std::string& path, std::string_view first_line) {
  if (!own_text_file(path, first_line)) diag_error(d, "Could not access output file ", path);
}

void append_series_record(diag_state& d, const std::string& file, real hours, const std::vector<real>& values) {
  text_file out(d, file, text_mode::append);
  std::string line = " " + ff::F(hours, 10, 4);
  const std::size_t n = values.size();
  for (std::size_t k = 0; k < n; ++k) {
    line += " " + ff::ES(values[k], 11, 4);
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
