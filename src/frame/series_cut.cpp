/*
 * Scans a text series line by line, leaving it to the caller's test to say which lines start a
 * record and at what time. One pass cuts the file at the first record that is too late, the other
 * reports the time of the last record.
 */
#include "frame/series_cut.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "frame/diag.h"

namespace xur {

bool leading_time(const std::string& line, double& hours) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::size_t end = line.find(' ', first);
  const std::string token = line.substr(first, end == std::string::npos ? std::string::npos : end - first);
  // Letters are refused before strtod sees them, so "1.5E+01", "nan" and "inf" are no times.
  if (token.find_first_not_of("0123456789.+-") != std::string::npos) return false;
  char* stop = nullptr;
  hours = std::strtod(token.c_str(), &stop);
  // A token such as "1-2" passes the character check, but strtod stops at the "-" and it is
  // refused. `hours` may have changed even then.
  return stop != token.c_str() && *stop == '\0';
}

namespace {

// Opens the series `file` for reading: false when no file stands there; a
// file that stands and cannot be read stops the run.
bool open_series(diag_state& d, const std::string& file, std::ifstream& in) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  // Binary mode keeps stream positions equal to the byte offsets that the cut needs.
  in.open(file, std::ios::binary);
  if (!in) diag_error(d, "Could not read output file: " + file, std::string("  ") + std::strerror(errno));
  return true;
}

}  // namespace

double cut_series_from(diag_state& d, const std::string& file, double from, const record_time_test& record_time) {
  std::ifstream in;
  if (!open_series(d, file, in)) return -1.0;
  std::string line;
  std::streamoff at = 0;
  double hours = 0.0;
  while (true) {
    const std::streamoff start = at;
    if (!std::getline(in, line)) break;
    // After a last line with no line end this gives -1, but the next getline then fails, so it is
    // never used as a cut point.
    at = in.tellg();
    std::string text = line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (!record_time(text, hours) || hours < from) continue;
    in.close();
    std::error_code ec;
    // With six-byte lines timed 1.0, 2.0 and 3.0 and `from` 2.0, `start` is 6: the first line
    // stays and 2.0 is returned. Everything after the cut goes, whatever its time.
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(start), ec);
    if (ec) diag_error(d, "Could not write output file: " + file, "  " + ec.message());
    return hours;
  }
  if (in.bad()) diag_error(d, "Could not read output file: " + file, "  The system gave no reason");
  return -1.0;
}

double last_series_time(diag_state& d, const std::string& file, const record_time_test& record_time) {
  std::ifstream in;
  if (!open_series(d, file, in)) return -1.0;
  std::string line;
  double last = -1.0, hours = 0.0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The last record in file order counts, not the latest: times 1, 5, 3 give 3.
    if (record_time(line, hours)) last = hours;
  }
  if (in.bad()) diag_error(d, "Could not read output file: " + file, "  The system gave no reason");
  return last;
}

}  // namespace xur
