#include "frame/dates.h"

#include <sys/resource.h>
#include <time.h>

#include <cmath>
#include <limits>
#include <string>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"

namespace xur {

namespace {

// Julian day number of 1899-12-30, the model's day 0.
constexpr long long julian_day_of_epoch = 2415019;

// Whole days, hours and minutes of a finite duration (truncated towards
// zero), and the seconds that remain after the whole minutes. They stay
// doubles: a duration of more days than an int counts is still a duration.
struct seconds_split {
  double days = 0.0, hours = 0.0, minutes = 0.0;
  double remainder = 0.0;
};

seconds_split split_seconds(double t) {
  seconds_split s;
  s.days = std::trunc(t / 86400.0);
  s.hours = std::trunc(t / 3600.0 - 24.0 * s.days);
  s.minutes = std::trunc(t / 60.0 - 1440.0 * s.days - 60.0 * s.hours);
  s.remainder = t - 86400.0 * s.days - 3600.0 * s.hours - 60.0 * s.minutes;
  return s;
}

// A whole number held in a double, brought into the range of T (beyond it
// T's limit: a field too narrow for it shows asterisks either way).
template <class T>
T clamped(double whole) {
  constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
  if (!(whole > lo)) return std::numeric_limits<T>::min();
  if (!(whole < hi)) return std::numeric_limits<T>::max();
  return static_cast<T>(whole);
}

}  // namespace

// Fliegel and Van Flandern's integer formula; every division truncates
// towards zero, as the formula requires.
int days_since_1899(int year, int month, int day) {
  const long long y = year, m = month, d = day;
  const long long a = (m - 14) / 12;
  const long long jd = 1461 * (y + 4800 + a) / 4 + 367 * (m - 2 - 12 * a) / 12 -
                       3 * ((y + 4900 + a) / 100) / 4 + d - 32075;
  return static_cast<int>(jd - julian_day_of_epoch);
}

date_ymd day_to_date(int day_number) {
  long long l = static_cast<long long>(day_number) + julian_day_of_epoch + 68569;
  const long long n = 4 * l / 146097;
  l = l - (146097 * n + 3) / 4;
  long long i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  long long j = 80 * l / 2447;
  const long long k = l - 2447 * j / 80;
  l = j / 11;
  j = j + 2 - 12 * l;
  i = 100 * (n - 49) + i + l;
  return date_ymd{static_cast<int>(i), static_cast<int>(j), static_cast<int>(k)};
}

real calendar_to_day(int year, int month, int day, int hour, int minute, int second) {
  return static_cast<real>(days_since_1899(year, month, day)) + static_cast<real>(hour) / 24.0f +
         static_cast<real>(minute) / 1440.0f + static_cast<real>(second) / 86400.0f;
}

calendar_time day_to_calendar(real day_number) {
  calendar_time c;
  // The floor, so that a time before day 0 falls on the day before.
  const real whole = std::floor(day_number);
  const date_ymd date = day_to_date(static_cast<int>(whole));
  c.year = date.year;
  c.month = date.month;
  c.day = date.day;
  const real h = (day_number - whole) * 24.0f;
  c.hour = static_cast<int>(h);
  const real m = (h - std::floor(h)) * 60.0f;
  c.minute = static_cast<int>(m);
  c.second = static_cast<int>((m - std::floor(m)) * 60.0f);
  return c;
}

void day_of_year_to_date(diag_state& d, int year, int day_of_year, int& month, int& day) {
  static const int common[12] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  static const int leap[12] = {31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
  // Every fourth year is a leap year here, centuries included.
  const int* total = year % 4 == 0 ? leap : common;
  if (day_of_year == 0) {
    diag_error(d, "Invalid Julien Day: ",
               (ff::list() << "Year: " << year << ", Julein day: " << day_of_year).str());
  }
  // Days past November's total belong to December, unchecked.
  month = 12;
  for (int i = 0; i < 11; ++i) {
    if (total[i] >= day_of_year) {
      month = i + 1;
      break;
    }
  }
  day = day_of_year - (month == 1 ? 0 : total[month - 2]);
}

unpacked_date unpack_date(long long packed) {
  unpacked_date u;
  if (packed < 0) {
    u.year = static_cast<int>(packed);
    u.year_only = -1;
    return u;
  }
  const std::string s = std::to_string(packed);
  const std::size_t n = s.size();
  // Reads `len` digits from position `pos` (as many as there are).
  auto field = [&s](std::size_t pos, std::size_t len) {
    if (pos >= s.size()) return 0;
    return std::stoi(s.substr(pos, len));
  };
  if (n <= 4) {
    u.year = static_cast<int>(packed);
    u.year_only = -1;
  } else if (n == 5) {
    u.year = 2000;
    u.month = field(0, 1);
    u.day = field(1, 2);
    u.hour = field(3, 2);
  } else if (n == 6) {
    u.year = 2000;
    u.month = field(0, 2);
    u.day = field(2, 2);
    u.hour = field(4, 2);
  } else if (n == 7) {
    u.year = 2000 + field(0, 1);
    u.month = field(1, 2);
    u.day = field(3, 2);
    u.hour = field(5, 2);
  } else if (n == 8) {
    // Two-digit years up to 30 are this century's, later ones the last's.
    const int yy = field(0, 2);
    u.year = yy <= 30 ? 2000 + yy : 1900 + yy;
    u.month = field(2, 2);
    u.day = field(4, 2);
    u.hour = field(6, 2);
  } else {
    u.year = field(0, 4);
    u.month = field(4, 2);
    u.day = field(6, 2);
    u.hour = field(8, 2);
  }
  return u;
}

real ramp_function(real t_hours, real ramp_hours) {
  const real t = t_hours < ramp_hours ? t_hours : ramp_hours;
  return 0.5f - 0.5f * std::cos(pi * t / ramp_hours);
}

std::string time_cal2str(int year, int month, int day, int hour, int minute,
                         std::optional<int> second, std::optional<int> millisecond) {
  std::string s = "  " + ff::I(year, 4) + "-" + ff::I(month, 2, 2) + "-" + ff::I(day, 2, 2);
  if (!second) return s;
  s += " " + ff::I(hour, 2, 2) + ":" + ff::I(minute, 2, 2) + ":" + ff::I(*second, 2, 2);
  if (millisecond) s += "." + ff::I(*millisecond, 3, 3);
  return s;
}

std::string time_sec2str(double seconds) {
  // A duration that could not be measured (a clock that failed, a speed of
  // no model time) says so instead of showing a number.
  if (!std::isfinite(seconds)) return "not known";
  const seconds_split s = split_seconds(seconds);
  const double whole = std::trunc(s.remainder);
  const double shown = whole + std::round((s.remainder - whole) * 1000.0) / 1000.0;
  const long long days = clamped<long long>(s.days), hours = clamped<long long>(s.hours),
                  minutes = clamped<long long>(s.minutes);
  std::string text;
  if (days > 0) {
    text = ff::I(days, 3) + " days, " + ff::I(hours, 2) + " hrs, " + ff::I(minutes, 2) + " min, ";
  } else if (hours > 0) {
    text = ff::I(hours, 2) + " hrs, " + ff::I(minutes, 2) + " min, ";
  } else if (minutes > 0) {
    text = ff::I(minutes, 2) + " min, ";
  }
  return text + ff::F(shown, 7, 3) + " s";
}

dhms seconds_to_dhms(double seconds) {
  dhms r;
  if (!std::isfinite(seconds)) return r;
  const seconds_split s = split_seconds(seconds);
  r.days = clamped<int>(s.days);
  r.hours = clamped<int>(s.hours);
  r.minutes = clamped<int>(s.minutes);
  const double whole = std::trunc(s.remainder);
  r.seconds = clamped<int>(whole);
  r.milliseconds = clamped<int>(std::round((s.remainder - whole) * 1000.0));
  return r;
}

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

date_time_record current_date_time() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const time_t secs = ts.tv_sec;
  tm local{};
  localtime_r(&secs, &local);
  date_time_record r;
  r.year = local.tm_year + 1900;
  r.month = local.tm_mon + 1;
  r.day = local.tm_mday;
  r.utc_minutes = static_cast<int>(local.tm_gmtoff / 60);
  r.hour = local.tm_hour;
  r.minute = local.tm_min;
  r.second = local.tm_sec;
  r.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
  return r;
}

double clock_seconds(clock_state& c, const date_time_record* given) {
  c.last = given ? *given : current_date_time();
  const date_time_record& r = c.last;
  return static_cast<double>(days_since_1899(r.year, r.month, r.day)) * 86400.0 + 3600.0 * r.hour +
         60.0 * r.minute + r.second + 0.001 * r.millisecond;
}

double tick_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

}  // namespace xur
