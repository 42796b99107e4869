#include "input/tsd_reader.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <string_view>

#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "frame/text_input.h"
#include "numerics/lagrange_interpolation.h"

namespace xur {

namespace {

// One number field of the date by its columns (from 1); a blank field is 0,
// blanks inside a field are passed over. False for anything but digits.
bool date_field(std::string_view text, int first, int last, int& value) {
  value = 0;
  for (int c = first; c <= last; ++c) {
    const char ch = c <= static_cast<int>(text.size()) ? text[c - 1] : ' ';
    if (ch == ' ') continue;
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    value = 10 * value + (ch - '0');
  }
  return true;
}

// The reference date MM/DD/YYYY hh:mm:ss read by its columns; the separator
// columns may hold anything. A date that is not whole (an unquoted date
// ends at its first blank) or out of range would shift every time of the
// series, so it stops the run.
real reference_day(diag_state& d, const std::string& name, const std::string& text, calendar_time& date) {
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  const bool read = text.size() >= 19 && date_field(text, 1, 2, month) && date_field(text, 4, 5, day) &&
                    date_field(text, 7, 10, year) && date_field(text, 12, 13, hour) &&
                    date_field(text, 15, 16, minute) && date_field(text, 18, 19, second);
  const bool valid = read && year > 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 24 &&
                     minute <= 59 && second <= 59;
  if (!valid) {
    diag_error(d, "Problem reading date in TSD file: ", name, "  Date: " + text,
               "  Expected MM/DD/YYYY hh:mm:ss in quotes");
  }
  date = calendar_time{year, month, day, hour, minute, second};
  return calendar_to_day(year, month, day, hour, minute, second);
}

// A time as free-format output writes it, without its blanks.
std::string time_text(real t) {
  const std::string s = trimmed((ff::list() << t).str());
  return s.substr(s.find_first_not_of(' '));
}

}  // namespace

tsd_series read_tsd(diag_state& d, const std::string& file) {
  const std::string name = trimmed(file);
  if (!file_exists(name)) diag_error(d, " Could not find file: " + name);
  std::ifstream in = open_text_input(name);
  if (!in.is_open()) diag_error(d, "Problem reading file: ", name);

  // Where the first line begins (past a byte-order mark).
  const std::streampos top = in.tellg();
  tsd_series s;
  int lines_before = 1;
  {
    free_input first(in);
    std::string word;
    if (first.read(word) != read_ok || word.empty()) diag_error(d, "Problem reading file: ", name);
    if (word.compare(0, 11, "TIME_SERIES") == 0) {
      lines_before = 2;
    } else {
      in.clear();
      in.seekg(top);
    }
  }

  free_input list(in);
  int ncols = 0, nrows = 0;
  std::string date;
  if (list.read(s.title, s.units, ncols, nrows, date) != read_ok || list.slash_ended()) {
    diag_error(d, "Problem reading header in TSD file: ", name);
  }
  // Each line after the header is a row when the header gives no count.
  if (nrows < 1) {
    const std::streampos data = in.tellg();
    nrows = 0;
    std::string line;
    while (std::getline(in, line)) ++nrows;
    in.clear();
    in.seekg(data);
  }
  if (ncols < 2) {
    diag_error(d, "Invalid Number of Colums in TSD File: ", name, "  Must be equal or greater than 2");
  }
  // Every row holds a time and a value per curve: counts the file cannot
  // hold are refused before anything is sized from them.
  const std::int64_t bytes = file_size_bytes(name);
  if (list_min_bytes(static_cast<std::int64_t>(nrows) * ncols) > bytes) {
    diag_error(d, "Problem reading header in TSD file: ", name,
               "  " + std::to_string(nrows) + " rows of " + std::to_string(ncols) + " columns cannot fit in its " +
                   std::to_string(bytes) + " bytes");
  }
  s.ncurves = ncols - 1;
  s.refday = reference_day(d, name, date, s.refdate);

  free_input rows(in);
  s.nrows = nrows;
  s.times.resize(nrows);
  s.values.resize(nrows, s.ncurves);
  for (int i = 1; i <= nrows; ++i) {
    int status = rows.start_read() ? read_ok : read_end;
    if (status == read_ok) status = rows.item(s.times(i));
    for (int j = 1; j <= s.ncurves && status == read_ok; ++j) status = rows.item(s.values(i, j));
    if (status == read_ok && rows.slash_ended()) status = read_end;
    if (status != read_ok) {
      diag_error(d, "Problem reading data in TSD file: ", name, " " + std::string("  at line") +
                                                                     ff::I(i + lines_before, 12));
    }
  }
  // Every curve is interpolated in time, which needs increasing times.
  const int bad = first_nonincreasing(nrows, s.times);
  if (bad > 0) {
    diag_error(d, "Times do not increase in TSD file: ", name,
               "  Row " + std::to_string(bad) + ": " + time_text(s.times(bad)) + " after " + time_text(s.times(bad - 1)));
  }
  return s;
}

}  // namespace xur
