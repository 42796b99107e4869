#include "output/tsd_writer.h"

#include <algorithm>
#include <cmath>

#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "frame/text_output.h"

namespace xur {

namespace {

constexpr int values_per_line = 10000;

// The day number as a calendar date to the nearest second. The day is kept
// in double precision: in single precision a day number of our century
// resolves only 1/256 of a day.
calendar_time day_to_calendar_seconds(double day_number) {
  double whole = std::floor(day_number);
  long long seconds = std::llround((day_number - whole) * 86400.0);
  if (seconds >= 86400) {
    whole += 1.0;
    seconds -= 86400;
  }
  const date_ymd date = day_to_date(static_cast<int>(whole));
  calendar_time c;
  c.year = date.year;
  c.month = date.month;
  c.day = date.day;
  c.hour = static_cast<int>(seconds / 3600);
  c.minute = static_cast<int>(seconds / 60 % 60);
  c.second = static_cast<int>(seconds % 60);
  return c;
}

}  // namespace

void write_timeseries_header(diag_state& d, const std::string& file, const std::string& title, const std::string& units,
                             int curves, int rows, double reference_day) {
  const calendar_time c = day_to_calendar_seconds(reference_day);
  text_file out(d, file, text_mode::replace);
  const std::string date = ff::I(c.month, 2, 2) + "/" + ff::I(c.day, 2, 2) + "/" + ff::I(c.year, 4) + " " +
                           ff::I(c.hour, 2, 2) + ":" + ff::I(c.minute, 2, 2) + ":" + ff::I(c.second, 2, 2);
  out << "TIME_SERIES\n";
  out << "\"" << title << "\"  \"" << units << "\"  " << ff::I(curves + 1, 6) << "  " << ff::I(rows, 6) << "  \""
      << date << "\"\n";
  out.end_record();
  out.close();
}

void append_timeseries(diag_state& d, const std::string& file, int count, real time, const array1<real>& values) {
  if (!file_exists(file)) diag_error(d, "Could not find output file: " + file);
  text_file out(d, file, text_mode::append);
  // Never read past the values handed in.
  const int n = std::min(count, values.size());
  std::string row = ff::F(time, 13, 3);
  if (n > 0) row += " ";
  for (int k = 1; k <= n; ++k) {
    if (k > 1 && (k - 1) % values_per_line == 0) row += "\n";
    row += ff::F(values(k), 11, 4);
  }
  out << row << "\n";
  out.end_record();
  out.close();
}

}  // namespace xur
