// Calendar dates and Julian dates, in the Julian calendar up to
// 1582-10-04 and the Gregorian calendar from 1582-10-15 on.

#include <cmath>

#include "datafile/nolu_location.h"

namespace xur {

namespace {

// The first Julian day number of the Gregorian calendar (1582-10-15).
constexpr double first_gregorian_day = 2299161.0;

bool is_leap(int year_of_era, bool bc, bool gregorian) {
  // Astronomical numbering: 1 BC is year 0, 2 BC is year -1.
  const long y = bc ? 1L - year_of_era : year_of_era;
  const bool by4 = ((y % 4) + 4) % 4 == 0;
  if (!gregorian) return by4;
  return by4 && (y % 100 != 0 || y % 400 == 0);
}

int month_length(int month, int year_of_era, bool bc, bool gregorian) {
  static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && is_leap(year_of_era, bc, gregorian)) return 29;
  return lengths[(month - 1) % 12];
}

}  // namespace

int nlCalendarToJulian(int era, int year, int month, int day, int hour, int minute, int second,
                       double& julian) {
  const bool ad = era != 0;
  if (year == 0) return -1;
  if (ad && year == 1582 && month == 10 && day >= 5 && day <= 14) return -1;
  const double y = ad ? year : 1.0 - year;
  double jy, jm;
  if (month > 2) {
    jy = y;
    jm = month + 1.0;
  } else {
    jy = y - 1.0;
    jm = month + 13.0;
  }
  double j = std::floor(std::floor(365.25 * jy) + std::floor(30.6001 * jm) + day + 1720995.0);
  // From 1582-10-15 on, the Gregorian calendar's century correction.
  if (day + 31.0 * (month + 12.0 * y) >= 588829.0) {
    const double a = std::floor(0.01 * jy);
    j = std::floor(0.25 * a) + (2.0 - a) + j;
  }
  // The Julian day begins at noon.
  double t = hour / 24.0 - 0.5;
  if (t < 0.0) {
    t += 1.0;
    j -= 1.0;
  }
  julian = j + ((minute + second / 60.0) / 60.0 / 24.0 + t);
  return 1;
}

int nlJulianToCalendar(int& era, int& year, int& month, int& day, int& hour, int& minute,
                       int& second, double julian) {
  // Beyond about two billion years the year would not fit the models'
  // integers; such a value (or NaN) is no date.
  if (!(std::fabs(julian) < 7.0e11)) return -1;
  // The civil day runs from midnight: shift by half a day, then take the
  // day number and the fraction of the day.
  const double whole = std::floor(julian);
  double f = julian - whole + 0.5;
  double z = whole;
  if (f >= 1.0) {
    f -= 1.0;
    z += 1.0;
  }
  // The calendar and its century correction belong to that civil day.
  const bool gregorian = z >= first_gregorian_day;
  double a = z;
  if (gregorian) {
    const double alpha = std::floor((z - 1867216.0 - 0.25) / 36524.25);
    a = (z + 1.0 + alpha) - std::floor(0.25 * alpha);
  }
  const double b = a + 1524.0;
  const double c = std::floor((b - 2439870.0 - 122.1) / 365.25 + 6680.0);
  const double d = std::floor(365.25 * c);
  const double e = std::floor((b - d) / 30.6001);
  day = static_cast<int>((b - d) - std::floor(30.6001 * e));
  month = static_cast<int>(e - 1.0);
  if (month > 12) month -= 12;
  // Years of the era: 1 BC is -1 here, 2 BC -2.
  year = static_cast<int>(c - 4715.0);
  if (month > 2) --year;
  if (year <= 0) --year;

  const double hours = 24.0 * f;
  hour = static_cast<int>(std::floor(hours));
  minute = static_cast<int>(std::floor((hours - hour) * 60.0));
  const double s = ((hours - hour) * 60.0 - minute) * 60.0;
  second = static_cast<int>(std::floor(s));
  if (s - std::floor(s) > 0.5) ++second;

  // Carry a rounded-up time into the next minute, hour, day, month and year.
  if (second >= 60) {
    second -= 60;
    ++minute;
  }
  if (minute >= 60) {
    minute -= 60;
    ++hour;
  }
  if (hour >= 24) {
    hour -= 24;
    const bool bc = year < 0;
    const int year_of_era = bc ? -year : year;
    if (!bc && year == 1582 && month == 10 && day == 4) {
      day = 15;  // the day after 1582-10-04 is 1582-10-15
    } else if (++day > month_length(month, year_of_era, bc, gregorian)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
        if (year == 0) year = 1;  // 1 BC is followed by AD 1
      }
    }
  }

  era = year < 0 ? 0 : 1;
  if (year < 0) year = -year;
  return 1;
}

}  // namespace xur
