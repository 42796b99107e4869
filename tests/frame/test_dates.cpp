/*
 * Checks the conversions between calendar dates, day numbers counted from 1899-12-30, packed
 * integers and text, and the clock readings as well. Most tests compare literal inputs with
 * expected values; one follows a long run of dates printed by a Python script. The day-of-year
 * tests send the console of a diag_state to a string stream, so messages can be examined and a
 * fatal stop arrives as an exception.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

#include "frame/dates.h"
#include "frame/diag.h"
#include "support/test_support.h"

using namespace xur;
using xur::test::split_lines;

namespace {

struct ymd_case {
  int year, month, day, number;
};

// Day numbers from Python's datetime: (date(y, m, d) - date(1899, 12, 30)).days
const ymd_case day_table[] = {
    {1899, 12, 30, 0},   {1900, 1, 1, 2},         {1900, 3, 1, 61},     {2000, 1, 1, 36526},
    {2014, 5, 6, 41765}, {1600, 1, 1, -109571},   {2400, 12, 31, 182988},
    {1, 1, 1, -693593},  {9999, 12, 31, 2958465},
};

}  // namespace

TEST(Dates, DayNumbersOfKnownDates) {
  for (const auto& c : day_table) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    // Rows are checked in both directions, so each must hold a real calendar date that day_to_date
    // can give back.
    EXPECT_EQ(days_since_1899(c.year, c.month, c.day), c.number);
    const date_ymd back = day_to_date(c.number);
    EXPECT_EQ(back.year, c.year);
    EXPECT_EQ(back.month, c.month);
    EXPECT_EQ(back.day, c.day);
  }
}

// Every day from 1600 to 2400 against Python's calendar, both directions.
TEST(Dates, EveryDayFrom1600To2400MatchesPython) {
  if (!xur::test::have_tool(xur::test::python3)) GTEST_SKIP() << "no /usr/bin/python3";
  // The script prints only the first day's number, then the bare dates. The loop counts on by
  // itself, so one skipped date would put all later ones out of step.
  const auto r = xur::test::run_program(
      {xur::test::python3, "-c",
       "from datetime import date, timedelta\n"
       "d = date(1600, 1, 1); e = date(2400, 12, 31); out = []\n"
       "print((d - date(1899, 12, 30)).days)\n"
       "while d <= e:\n"
       "    out.append('%d %d %d' % (d.year, d.month, d.day)); d += timedelta(days=1)\n"
       "print('\\n'.join(out))\n"},
      ".");
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  int number = 0;
  ASSERT_TRUE(in >> number);
  EXPECT_EQ(number, -109571);
  int y, m, d, checked = 0, wrong = 0;
  while (in >> y >> m >> d) {
    const date_ymd back = day_to_date(number);
    if (days_since_1899(y, m, d) != number || back.year != y || back.month != m || back.day != d) {
      // The first four mismatches are reported in detail; the rest are only counted, to keep the
      // log short.
      if (++wrong < 5) ADD_FAILURE() << y << "-" << m << "-" << d << " is day " << number;
    }
    ++number;
    ++checked;
  }
  // Both end days count, hence the added 1: 292560 dates. Without this check, output that broke
  // off early would pass.
  EXPECT_EQ(checked, 182988 + 109571 + 1);
  EXPECT_EQ(wrong, 0);
}

TEST(Dates, RealDayNumbersAndTheirPrecision) {
  // Day 2 plus 13.5/24 = 0.5625 is exact in binary, so exact comparison holds.
  EXPECT_EQ(calendar_to_day(1900, 1, 1, 13, 30, 0), 2.5625f);
  // numpy: float32(41765) + float32(13)/24 + float32(5)/1440 + float32(9)/86400
  EXPECT_EQ(calendar_to_day(2014, 5, 6, 13, 5, 9), 41765.547f);

  calendar_time c = day_to_calendar(2.5625f);
  EXPECT_EQ(c.year, 1900);
  EXPECT_EQ(c.month, 1);
  EXPECT_EQ(c.day, 1);
  EXPECT_EQ(c.hour, 13);
  EXPECT_EQ(c.minute, 30);
  EXPECT_EQ(c.second, 0);

  // Before day 0 the floor, not the truncation, picks the day.
  c = day_to_calendar(-0.25f);
  // The floor of -0.25 is -1, which is 1899-12-29; the remaining 0.75 day is 18:00.
  EXPECT_EQ(c.year, 1899);
  EXPECT_EQ(c.month, 12);
  EXPECT_EQ(c.day, 29);
  EXPECT_EQ(c.hour, 18);
  EXPECT_EQ(c.minute, 0);
  EXPECT_EQ(c.second, 0);

  // In the 2000s a 32-bit day number resolves 1/256 day (337.5 s).
  c = day_to_calendar(calendar_to_day(2014, 5, 6, 13, 5, 9));
  EXPECT_EQ(c.day, 6);
  // The day number rounds to 41765 + 140/256, which stands for 13:07:30, 141 s late. Hence the
  // comparison in seconds of the day, within one step.
  const double back = c.hour * 3600.0 + c.minute * 60.0 + c.second;
  EXPECT_LE(std::fabs(back - (13 * 3600.0 + 5 * 60.0 + 9)), 337.5);
}

TEST(Dates, DayOfYear) {
  // Day 60 of 2013 comes after 31 + 28 days and is March 1. Day 400 is counted on from the start
  // of December, 400 - 334 = 66, and -5 stays in January unchanged.
  struct {
    int year, doy, month, day;
  } table[] = {
      {2013, 60, 3, 1},   {2012, 60, 2, 29},  {1900, 60, 2, 29},  // every fourth year leaps
      {2013, 1, 1, 1},    {2013, 365, 12, 31}, {2012, 366, 12, 31},
      {2013, 400, 12, 66},  // no upper check
      {2013, -5, 1, -5},
  };
  std::ostringstream out;
  diag_state d;
  d.console.out = &out;
  for (const auto& c : table) {
    int month = 0, day = 0;
    day_of_year_to_date(d, c.year, c.doy, month, day);
    EXPECT_EQ(month, c.month) << c.year << " day " << c.doy;
    EXPECT_EQ(day, c.day) << c.year << " day " << c.doy;
  }
  EXPECT_EQ(out.str(), "");
}

TEST(Dates, DayOfYearZeroIsFatal) {
  xur::test::scratch_dir dir("dates");
  std::istringstream in;
  std::ostringstream out;
  diag_state d;
  d.console.in = &in;
  d.console.out = &out;
  d.diag_file = dir.file("XUR_DIAG.txt");
  int month = 0, day = 0;
  EXPECT_THROW(day_of_year_to_date(d, 2014, 0, month, day), fatal_stop);
  const auto lines = split_lines(out.str());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "ERROR: Invalid Julien Day:");
  // Free-format line, compared by its items.
  std::istringstream items(lines[2]);
  // The comma is an item of its own because it begins the text that follows the number, with a
  // blank between them.
  std::string w1, w2, w3, y, comma, dd;
  items >> w1 >> y >> comma >> w2 >> w3 >> dd;
  EXPECT_EQ(w1, "Year:");
  EXPECT_EQ(y, "2014");
  EXPECT_EQ(comma + " " + w2 + " " + w3, ", Julein day:");
  EXPECT_EQ(dd, "0");
}

TEST(Dates, UnpackDate) {
  // Hour, day and month take two digits each from the right, so 4050613 is 4|05|06|13 and year 4
  // becomes 2004. Nine digits split as 2014|05|06|1. Values such as 2014, 7 or -3 are bare years,
  // marked by year_only -1.
  struct {
    long long packed;
    int year, month, day, hour, year_only;
  } table[] = {
      {2014050613, 2014, 5, 6, 13, 0},
      {201405061, 2014, 5, 6, 1, 0},  // nine digits: the hour has one
      {2014, 2014, 0, 0, 0, -1},
      {7, 7, 0, 0, 0, -1},
      {-3, -3, 0, 0, 0, -1},
      {50613, 2000, 5, 6, 13, 0},
      {120613, 2000, 12, 6, 13, 0},
      {4050613, 2004, 5, 6, 13, 0},
      {14050613, 2014, 5, 6, 13, 0},
      {30123123, 2030, 12, 31, 23, 0},  // two-digit years up to 30: 2000s
      {31010100, 1931, 1, 1, 0, 0},     // above 30: 1900s
      {95050613, 1995, 5, 6, 13, 0},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.packed);
    const unpacked_date u = unpack_date(c.packed);
    EXPECT_EQ(u.year, c.year);
    EXPECT_EQ(u.month, c.month);
    EXPECT_EQ(u.day, c.day);
    EXPECT_EQ(u.hour, c.hour);
    EXPECT_EQ(u.minute, 0);
    EXPECT_EQ(u.second, 0);
    EXPECT_EQ(u.year_only, c.year_only);
  }
}

TEST(Dates, RampFunction) {
  // The ramp is (1 - cos(pi * t / T)) / 2 and holds 1 from t = T on. Its ends must be exact;
  // values between them go through a cosine and get a small tolerance.
  EXPECT_EQ(ramp_function(0.0f, 12.0f), 0.0f);
  EXPECT_FLOAT_EQ(ramp_function(6.0f, 12.0f), 0.5f);
  EXPECT_EQ(ramp_function(24.0f, 12.0f), 1.0f);
  EXPECT_EQ(ramp_function(12.0f, 12.0f), 1.0f);
  // numpy: float32(0.5) - float32(0.5) * cos(float32(3.1415927) * 3 / 12)
  EXPECT_FLOAT_EQ(ramp_function(3.0f, 12.0f), 0.14644662f);
}

TEST(Dates, CalendarText) {
  // The time is printed only when seconds are given. The year has four places: 812 is padded, and
  // 12014 becomes asterisks while the rest stays readable.
  EXPECT_EQ(time_cal2str(2014, 5, 6, 13, 5, 9), "  2014-05-06 13:05:09");
  EXPECT_EQ(time_cal2str(2014, 5, 6, 13, 5, 9, 7), "  2014-05-06 13:05:09.007");
  EXPECT_EQ(time_cal2str(2014, 5, 6, 13, 5), "  2014-05-06");
  EXPECT_EQ(time_cal2str(812, 12, 31, 0, 0, 0), "   812-12-31 00:00:00");
  EXPECT_EQ(time_cal2str(12014, 5, 6, 13, 5, 9), "  ****-05-06 13:05:09");
}

TEST(Dates, DurationText) {
  // Leading zero units are left out, but those after the first unit shown stay. With 1000 days
  // only the three-place day field turns to asterisks.
  struct {
    double seconds;
    const char* text;
  } table[] = {
      {93784.5, "  1 days,  2 hrs,  3 min,   4.500 s"},
      {75.25, " 1 min,  15.250 s"},
      {59.9996, " 60.000 s"},  // rounds up without carrying into the minutes
      {0.0, "  0.000 s"},
      {3600.0, " 1 hrs,  0 min,   0.000 s"},
      {7322.25, " 2 hrs,  2 min,   2.250 s"},
      {86400.0 * 1000 + 1.0, "*** days,  0 hrs,  0 min,   1.000 s"},
  };
  for (const auto& c : table) EXPECT_EQ(time_sec2str(c.seconds), c.text) << c.seconds;

  dhms s = seconds_to_dhms(93784.5);
  EXPECT_EQ(s.days, 1);
  EXPECT_EQ(s.hours, 2);
  EXPECT_EQ(s.minutes, 3);
  EXPECT_EQ(s.seconds, 4);
  EXPECT_EQ(s.milliseconds, 500);
  // The fraction 0.9996 rounds to 1000 ms without a carry, so milliseconds can't be assumed to
  // stay below 1000.
  s = seconds_to_dhms(59.9996);
  EXPECT_EQ(s.minutes, 0);
  EXPECT_EQ(s.seconds, 59);
  EXPECT_EQ(s.milliseconds, 1000);
}

// Durations of more days than an int counts, and durations that are not
// numbers, are shown without converting out of range.
TEST(Dates, DurationsBeyondTheIntRangeAndNotFinite) {
  struct {
    double seconds;
    const char* text;
  } table[] = {
      {1e15, "*** days,  1 hrs, 46 min,  40.000 s"},
      {1e300, "*** days,  0 hrs,  0 min,   0.000 s"},
      {std::nan(""), "not known"},
      {INFINITY, "not known"},
      {-INFINITY, "not known"},
  };
  for (const auto& c : table) EXPECT_EQ(time_sec2str(c.seconds), c.text) << c.seconds;

  // The day count, about 1.16e10, stops at the largest int, but the smaller units still come from
  // the true remainder of 6400 s.
  const dhms big = seconds_to_dhms(1e15);
  EXPECT_EQ(big.days, 2147483647);
  EXPECT_EQ(big.hours, 1);
  EXPECT_EQ(big.minutes, 46);
  EXPECT_EQ(big.seconds, 40);
  EXPECT_EQ(seconds_to_dhms(-1e15).days, -2147483647 - 1);
  const dhms none = seconds_to_dhms(std::nan(""));
  EXPECT_EQ(none.days + none.hours + none.minutes + none.seconds + none.milliseconds, 0);
}

TEST(Dates, WallClockAcrossMidnightAndMonthEnd) {
  clock_state c;
  const date_time_record before{2014, 1, 31, 0, 23, 59, 59, 500};
  const date_time_record after{2014, 2, 1, 0, 0, 0, 1, 250};
  const double t0 = clock_seconds(c, &before);
  const double t1 = clock_seconds(c, &after);
  EXPECT_DOUBLE_EQ(t1 - t0, 1.75);
  EXPECT_EQ(c.last.month, 2);  // the given record became the clock's
  // The clock counts seconds from the same day 0 as the day numbers: 2014-01-31 is day 41670, and
  // 23:59:59.5 is 86399.5 s into it.
  EXPECT_DOUBLE_EQ(t0, 41670.0 * 86400.0 + 86399.5);
}

TEST(Dates, ClocksAdvance) {
  clock_state c;
  const double wall0 = clock_seconds(c);
  const double tick0 = tick_seconds();
  EXPECT_GE(c.last.year, 2024);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const double cpu0 = cpu_seconds();
  // Being volatile, the sink keeps the loop's additions from being optimised away.
  volatile double sink = 0.0;
  while (cpu_seconds() - cpu0 < 0.02) sink = sink + 1.0;
  // Sleep and loop take at least 60 + 20 ms; the 0.07 limit leaves 10 ms for coarse clock steps.
  const double wall = clock_seconds(c) - wall0;
  const double tick = tick_seconds() - tick0;
  // The wall clock reads milliseconds; the tick counter is monotonic.
  EXPECT_GE(wall, 0.07);
  EXPECT_LT(wall, 5.0);
  EXPECT_GE(tick, 0.07);
  EXPECT_LT(tick, 5.0);
  EXPECT_GE(cpu_seconds() - cpu0, 0.02);
}
