/*
 * Parses gridded weather text into wind-grid arrays, one snapshot per call, and turns it into
 * components and Pa where the format needs it. A reader fills the file's work arrays first and
 * copies them to the caller's arrays once the whole snapshot has parsed. Date lines go through the
 * fixed-column helpers and values through free_input. The stream position is the state carried
 * between calls, so snapshots come out in file order. The end of a file gives a warning and a
 * status, while a malformed fleet or single file ends in diag_error.
 */
#include "met/met_file_readers.h"

#include <cctype>
#include <cmath>
#include <string>

#include "frame/constants.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/free_format.h"
#include "met/met_field_records.h"

namespace xur {

namespace {

// The field's characters without blanks; the line is padded with blanks.
std::string field_text(const std::string& line, int column, int width) {
  std::string t;
  // Columns count from 1, and stopping at the line's end stands for the blank padding. Blanks
  // inside a field vanish too, so "1 2" becomes "12", and the carriage return of a DOS line end is
  // dropped.
  for (int c = column; c < column + width && c <= static_cast<int>(line.size()); ++c) {
    const char ch = line[static_cast<std::size_t>(c - 1)];
    if (ch != ' ' && ch != '\r' && ch != '\t') t += ch;
  }
  return t;
}

// Hours from the start of the run to the given date and time.
real hours_from_start(double start_day, int year, int month, int day, int hour, int minute) {
  // The large day numbers cancel in double before the result is narrowed. For a start at noon and
  // a snapshot at 06:00 the next day, days is 0.5 and the result 12 + 6 = 18 h. Snapshots before
  // the start come out negative.
  const double days = days_since_1899(year, month, day) - start_day;
  return static_cast<real>(24.0 * days + hour + minute / 60.0);
}

void close_file(met_file& f) {
  if (f.in.is_open()) f.in.close();
}

// Reads rows x cols values in free format, row index fastest, into out.
int read_column_order(met_file& f, array2<real>& out) {
  // One reader object serves the whole array, so the values may be spread over lines in any way. A
  // slash, which ends a list in Fortran free format, counts as bad data because it would leave
  // elements unset.
  free_input in(f.in);
  if (!in.start_read()) return read_end;
  for (int j = 1; j <= out.size2(); ++j) {
    for (int i = 1; i <= out.size1(); ++i) {
      const int s = in.item(out(i, j));
      if (s != read_ok) return s;
      if (in.slash_ended()) return read_bad;
    }
  }
  return read_ok;
}

// Takes the next date line of an Oceanweather file; false at the end of the
// file or when a date field cannot be read. A blank line counts as the end.
bool oceanweather_date(met_file& f, double start_day, real& t) {
  std::string line;
  if (!std::getline(f.in, line)) return false;
  if (line.find_first_not_of(" \t\r") == std::string::npos) return false;
  int y = 0, mo = 0, da = 0, h = 0, mi = 0;
  if (!fixed_int(line, 69, 4, y) || !fixed_int(line, 73, 2, mo) || !fixed_int(line, 75, 2, da) ||
      !fixed_int(line, 77, 2, h) || !fixed_int(line, 79, 2, mi))
    return false;
  t = hours_from_start(start_day, y, mo, da, h, mi);
  return true;
}

// The loop bounds come from the target, so the source must be at least as large; fit_work sees to
// that for the array it is given.
void copy_into(const array2<real>& from, array2<real>& to) {
  for (int j = 1; j <= to.size2(); ++j)
    for (int i = 1; i <= to.size1(); ++i) to(i, j) = from(i, j);
}

// Must run before the values are read, since read_column_order takes the number of values from the
// array's size. Storage is kept from snapshot to snapshot while the size is unchanged.
void fit_work(met_file& f, const array2<real>& like) {
  for (array2<real>* w : {&f.work_a, &f.work_b, &f.work_c})
    if (w->size1() != like.size1() || w->size2() != like.size2()) w->resize(like.size1(), like.size2());
}

// One value from the start of the next line; further values on it are ignored.
int value_line(met_file& f, real& value) {
  free_input in(f.in);
  if (!in.start_read()) return read_end;
  const int s = in.item(value);
  return s == read_ok && in.slash_ended() ? read_bad : s;
}

}  // namespace

// On false, value keeps what it held. A lone sign is refused.
bool fixed_int(const std::string& line, int column, int width, int& value) {
  const std::string t = field_text(line, column, width);
  if (t.empty()) {
    value = 0;
    return true;
  }
  std::size_t k = 0;
  if (t[0] == '+' || t[0] == '-') k = 1;
  if (k == t.size()) return false;
  long long v = 0;
  for (std::size_t c = k; c < t.size(); ++c) {
    if (!std::isdigit(static_cast<unsigned char>(t[c]))) return false;
    v = v * 10 + (t[c] - '0');
    // Tested after each digit, so v cannot overflow however long the field is. The limit applies
    // to the magnitude, so -2147483648 is refused as well.
    if (v > 2147483647LL) return false;
  }
  value = static_cast<int>(t[0] == '-' ? -v : v);
  return true;
}

bool fixed_real(const std::string& line, int column, int width, int decimals, double& value) {
  std::string t = field_text(line, column, width);
  if (t.empty()) {
    value = 0.0;
    return true;
  }
  std::string mantissa = t, exponent;
  // Fortran writes double precision exponents with D, so both letters are accepted.
  const std::size_t e = t.find_first_of("eEdD");
  if (e != std::string::npos) mantissa = t.substr(0, e), exponent = t.substr(e + 1);
  double v = 0.0;
  if (!parse_real(mantissa, v)) return false;
  // The implied decimals apply to the mantissa before the exponent: with decimals = 2, "12345"
  // gives 123.45 and "12345E1" gives 1234.5, while "1.5E2" has its own point and gives 150.
  if (mantissa.find('.') == std::string::npos) v /= std::pow(10.0, decimals);
  if (!exponent.empty()) {
    int x = 0;
    if (!parse_integer(exponent, x)) return false;
    v *= std::pow(10.0, x);
  }
  value = v;
  return true;
}

int read_oceanweather_wind(diag_state& d, met_file& f, double start_day, real& time, array2<real>& u,
                           array2<real>& v) {
  if (!f.is_open()) return -4;
  real t = time;
  if (!oceanweather_date(f, start_day, t)) {
    close_file(f);
    diag_warning(d, "End of Oceanweather Wind File Reached");
    return -1;
  }
  fit_work(f, u);
  int status = 0;
  // The x block precedes the y block on the stream, so the second read makes sense only after the
  // first has succeeded.
  if (read_column_order(f, f.work_a) != read_ok) {
    status = -2;
  } else if (read_column_order(f, f.work_b) != read_ok) {
    status = -3;
  }
  if (status != 0) {
    close_file(f);
    diag_warning(d, "Missing data in Oceanweather Wind File");
    return status;
  }
  copy_into(f.work_a, u);
  copy_into(f.work_b, v);
  time = t;
  return 0;
}

int read_oceanweather_pressure(diag_state& d, met_file& f, double start_day, real& time, array2<real>& p) {
  if (!f.is_open()) return -4;
  real t = time;
  if (!oceanweather_date(f, start_day, t)) {
    close_file(f);
    diag_warning(d, "End of Oceanweather Pressure File Reached");
    return -1;
  }
  fit_work(f, p);
  if (read_column_order(f, f.work_a) != read_ok) {
    close_file(f);
    diag_warning(d, "Missing data in Oceanweather Pressure File");
    return -2;
  }
  // Converted on the way out of the work array: 1013.25 becomes 101325 Pa.
  for (int j = 1; j <= p.size2(); ++j)
    for (int i = 1; i <= p.size1(); ++i) p(i, j) = f.work_a(i, j) * 100.0f;  // millibar to Pa
  time = t;
  return 0;
}

int read_met_fleet(diag_state& d, met_file& f, double start_day, real& time, array2<real>& u, array2<real>& v) {
  if (!f.is_open()) return -4;
  // Shared exit for all failures after the open check. Only the end of the file returns to the
  // caller; other statuses stop in diag_error, which does not return.
  auto fail = [&](int s) {
    close_file(f);
    if (s == read_end) {
      diag_warning(d, "End of Meteorologic Fleet File Reached");
      return met_end_of_file;
    }
    diag_error(d, "Invalid format for Meteorologic Fleet File");
  };
  std::string line;
  if (!std::getline(f.in, line)) return fail(read_end);
  int y = 0, mo = 0, da = 0, h = 0;
  if (!fixed_int(line, 1, 4, y) || !fixed_int(line, 5, 2, mo) || !fixed_int(line, 7, 2, da) ||
      !fixed_int(line, 9, 2, h))
    return fail(read_bad);
  const real t = hours_from_start(start_day, y, mo, da, h, 0);
  fit_work(f, u);
  // All speeds come before the first direction, and the column index runs fastest here, the
  // reverse of read_column_order.
  for (int i = 1; i <= u.size1(); ++i)
    for (int j = 1; j <= u.size2(); ++j)
      if (const int s = value_line(f, f.work_a(i, j)); s != read_ok) return fail(s);
  for (int i = 1; i <= u.size1(); ++i) {
    for (int j = 1; j <= u.size2(); ++j) {
      real dir = 0.0f;
      if (const int s = value_line(f, dir); s != read_ok) return fail(s);
      // The speed is saved first because the x component overwrites it in work_a. The minus signs
      // turn "coming from" into "blowing to": a wind of 10 from 270 degrees gives x = 10 and y
      // near 0.
      const real theta = dir * deg_to_rad, speed = f.work_a(i, j);
      f.work_a(i, j) = -speed * std::sin(theta);
      f.work_b(i, j) = -speed * std::cos(theta);
    }
  }
  copy_into(f.work_a, u);
  copy_into(f.work_b, v);
  time = t;
  return 0;
}

int read_met_single(diag_state& d, met_file& f, real& time, array2<real>& u, array2<real>& v, array2<real>& p,
                    real increment) {
  // Placed before the open check, so the clock moves on after the file has closed and the caller's
  // loop waits another increment before it calls again.
  time += increment;
  if (!f.is_open()) return -4;
  fit_work(f, u);
  for (int i = 1; i <= u.size1(); ++i) {
    for (int j = 1; j <= u.size2(); ++j) {
      // A new reader per node starts on a new line, so anything after the third value is ignored.
      free_input in(f.in);
      int s = in.read(f.work_a(i, j), f.work_b(i, j), f.work_c(i, j));
      if (s == read_ok && in.slash_ended()) s = read_bad;
      if (s == read_ok) continue;
      close_file(f);
      if (s == read_end) {
        diag_warning(d, "End of Meteorologic Single File Reached");
        return met_end_of_file;
      }
      diag_error(d, "Invalid format for Meteorologic Single File");
    }
  }
  copy_into(f.work_a, u);
  copy_into(f.work_b, v);
  // The work arrays were sized after u, so p must have the same shape.
  copy_into(f.work_c, p);
  return 0;
}

}  // namespace xur
