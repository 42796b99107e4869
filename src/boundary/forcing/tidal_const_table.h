#pragma once
// The built-in table of 37 tidal constituents: name, speed and species of
// each, and per year 1850 to 2050 its node factor and equilibrium argument
// at 00:00 on 1 January (the year table, written by
// tools/make_tidal_year_table). Every run takes one year's values, that of
// its start date, for the whole run.

#include <string>
#include <string_view>
#include <vector>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

constexpr int tidal_const_count = 37;
constexpr int tidal_table_first_year = 1850;
constexpr int tidal_table_last_year = 2050;

// One year's table, indexed by constituent number 1..37.
struct tidal_const_year {
  array1<std::string> names{tidal_const_count};  // 6 characters, upper case, blank padded
  array1<real> speeds{tidal_const_count};        // degrees per hour
  array1<int> species{tidal_const_count};        // cycles per day: speed / 15 rounded
  array1<real> factors{tidal_const_count};       // node factor
  array1<real> arguments{tidal_const_count};     // equilibrium argument, degrees in [0, 360)
};

// Fills every array afresh. A year outside 1850..2050 (0 when the run has
// no start date) gives node factors 1.0 and arguments 0.0.
void tidal_const_table(int year, tidal_const_year& table);

// The constituent number of a name compared with the table's over 6
// characters, case included (blank padding aside); 0 when none matches.
int tidal_const_number(std::string_view name);

// The table's names in constituent order (M2 first), without padding: what
// a stop offers for a name the table does not hold.
std::vector<std::string_view> tidal_const_names();

}  // namespace xur
