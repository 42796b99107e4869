#pragma once
// Node factors f and equilibrium arguments (V0 + u) of 37 tidal
// constituents from the astronomical arguments of a date, after the
// formulas of Schureman (1958), Manual of Harmonic Analysis and Prediction
// of Tides, US C&GS Special Publication 98:
//
//   mean longitudes (degrees), c the hour, a = year - 1900, d the days
//   since 1900-01-01 00:00 less 365 a:
//     s  = 277.02563 + 0.54901654 c + 129.38483 a + 13.176396 d   moon
//     h  = 280.1895  + 0.04106864 c - 0.23872499 a + 0.9856473 d  sun
//     p  = 334.38373 + 0.004641834 c + 40.662464 a + 0.11140402 d lunar perigee
//     p1 = 281.22086 + 1.961e-6 c + 0.01717836 a + 4.7064e-5 d    solar perigee
//     N  = 259.15607 - 0.002206414 c - 19.328186 a - 0.052953932 d  moon's node
//   cos I = 0.9136949 - 0.0356926 cos N, the obliquity of the lunar orbit;
//   sin nu = 0.0897056 sin N / sin I; xi = N - nu - 2 atan(0.64412 tan(N/2));
//   nu' and 2nu'' for K1 and K2; fM2 = cos^4(I/2) / 0.91544 and the like.
//
// Each constituent's argument is a Doodson sum of T = 15 hour + 180, s, h,
// p, p1 plus its nodal terms. The node factors (and the nodal terms of the
// arguments) are taken at a second moment, the middle of a run.
//
// One implementation over the number type: the model's real for the
// facility that prints factors for a run, double for the generator of the
// year table that the constituent table looks up.

#include <array>
#include <string>
#include <vector>

#include "frame/real.h"

namespace xur {

struct console_io;

constexpr int tidal_astro_count = 37;

// The constituents in table order: names of up to 8 characters and speeds
// in degrees per hour.
extern const std::array<const char*, tidal_astro_count> tidal_astro_names;
extern const std::array<double, tidal_astro_count> tidal_astro_speeds;

// How d counts the leap days before the year. four_yearly adds
// trunc((year - 1901) / 4), one day early before 1900 in years after a
// Gregorian leap year (1853 to 1855, ...); gregorian counts the true leap
// days (equal from 1901 to 2100).
enum class leap_day_rule { four_yearly, gregorian };

template <class T>
struct tidal_astro_state {
  std::array<T, tidal_astro_count> factors{};    // node factor per constituent
  std::array<T, tidal_astro_count> arguments{};  // equilibrium argument, degrees in [0, 360)
  // Astronomical arguments of the last evaluation, degrees.
  T s = 0, p = 0, h = 0, p1 = 0, N = 0, I = 0, nu = 0, xi = 0, nu1 = 0, nu2 = 0, P = 0;
  // Days before the first of each month, one more from March in a leap year.
  std::array<T, 12> month_days{};
  leap_day_rule leap_rule = leap_day_rule::four_yearly;
};

// Arctangent of y/x in degrees. x = 0 gives 90 (y > 0), 270 (y < 0) or 0.
// full = 0 gives the plain arctangent; otherwise the quadrant of (x, y)
// brings it into [0, 360).
template <class T>
T atan_deg(T y, T x, int full);

// The angle reduced to [0, 360).
template <class T>
T angle_mod360(T angle);

// Rebuilds the month table for the year (every fourth year is a leap year,
// centuries included) and returns the day of the year (1 January is 1).
template <class T>
T tidal_day_of_year(tidal_astro_state<T>& st, int year, int month, int day);

// The astronomical arguments at the hour of that day of the year.
template <class T>
void astro_args(tidal_astro_state<T>& st, int year, T day_of_year, T hour);

// The 37 node factors at that moment (M1 and L2 are stored as 0).
template <class T>
void tidal_node_factors(tidal_astro_state<T>& st, int year, T day_of_year, T hour);

// The 37 equilibrium arguments: mean longitudes at the first moment, nodal
// terms at the second.
template <class T>
void tidal_eq_args(tidal_astro_state<T>& st, int year, T day_of_year, T hour, T day_of_year2, T hour2);

// For a run starting at the hour of the date and lasting `days` days: writes
// the two heading lines on the console, evaluates node factors at the middle
// of the run and arguments from its start, and returns per listed name
// (matched over 8 characters) its speed (degrees per hour), node factor and
// argument (degrees). A name not in the table: "ERROR: Constituent not
// found", the wait for a line of input, and the stop (fatal_stop).
void tidal_factors(const console_io& console, tidal_astro_state<real>& st, int year, int month, int day,
                   real hour, real days, std::vector<std::string>& names, std::vector<real>& speeds,
                   std::vector<real>& factors, std::vector<real>& arguments);

// The year table's row of one year: factors and arguments (degrees) at
// 00:00 on 1 January, nodal terms at the same instant, true leap days, in
// double precision. M1 and L2 keep their stored node factor 0 here.
void tidal_year_values(int year, std::array<double, tidal_astro_count>& factors,
                       std::array<double, tidal_astro_count>& arguments);

}  // namespace xur
