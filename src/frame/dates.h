#pragma once
// Calendar days counted from 1899-12-30 (day 0), the model's wall and
// processor clocks, duration texts and the start-up ramp.

#include <optional>
#include <string>

#include "frame/real.h"

namespace xur {

struct diag_state;

struct date_ymd {
  int year = 0, month = 0, day = 0;
};

struct calendar_time {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Year, month, day, difference from UTC in minutes, hour, minute, second,
// millisecond.
struct date_time_record {
  int year = 0, month = 0, day = 0, utc_minutes = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// The wall clock's last reading.
struct clock_state {
  date_time_record last;
};

struct unpacked_date {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int year_only = 0;  // -1 when the value held only a year, else 0
};

struct dhms {
  int days = 0, hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
};

int days_since_1899(int year, int month, int day);
date_ymd day_to_date(int day_number);
real calendar_to_day(int year, int month, int day, int hour, int minute, int second);
calendar_time day_to_calendar(real day_number);
// Month and day of month of a day of the year; day 0 is fatal.
void day_of_year_to_date(diag_state& d, int year, int day_of_year, int& month, int& day);
unpacked_date unpack_date(long long packed);
real ramp_function(real t_hours, real ramp_hours);

std::string time_cal2str(int year, int month, int day, int hour, int minute,
                         std::optional<int> second = std::nullopt,
                         std::optional<int> millisecond = std::nullopt);
// A duration as text; a duration that is not finite reads "not known".
std::string time_sec2str(double seconds);
// Fields beyond the int range hold its limit; a duration that is not finite
// gives zeros.
dhms seconds_to_dhms(double seconds);

double cpu_seconds();
date_time_record current_date_time();
// With a record, it becomes the clock's record; without, the current local
// date and time are read into it.
double clock_seconds(clock_state& c, const date_time_record* given = nullptr);
double tick_seconds();

}  // namespace xur
