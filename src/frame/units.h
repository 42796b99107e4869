#pragma once
// Unit conversion: a value given in any unit of a kind is converted to the
// unit a module works in. Names are compared in lower case without their
// trailing blanks; a leading blank is part of the name.

#include <string>
#include <string_view>
#include <vector>

#include "frame/real.h"

namespace xur {

struct diag_state;

// Kinds of unit. Kind 0 is the no-unit words: blank, "!", "#" and "-".
enum unit_kind : int {
  unit_none = 0,
  unit_angle = 1,
  unit_time = 2,
  unit_length = 3,
  unit_speed = 4,
  unit_temperature = 5,
  unit_mass = 6,
  unit_density = 7,
  unit_pressure = 8,
  unit_concentration = 9,
  unit_flow_rate = 10
};

struct unit_lookup {
  int kind = 0;
  int index = 0;    // position of the unit within its kind, from 1; 0 for no unit
  int status = 0;   // 0 found, -1 not in the table
};

struct unit_conversion {
  real factor = 1.0f;
  real offset = 0.0f;  // converted value = value * factor + offset
};

unit_lookup find_unit(std::string_view name);

// Every unit word of a kind, in the order of the table (lower case; any
// case is accepted).
std::vector<std::string> unit_words(int kind);
// The first word of each unit of a kind (its short name: "ppt", "ppm", ...),
// for a message that lists the units a card takes.
std::vector<std::string> unit_first_words(int kind);

// Factor and offset from one unit to another. An unknown name, or units of
// different kinds, stop the run; a non-empty `where` (the card or the line
// that gave the unit) is the stop's last line.
unit_conversion unit_factor(diag_state& d, std::string_view from, std::string_view to,
                            std::string_view where = {});
void convert_units_value(diag_state& d, std::string_view from, std::string_view to, real& value,
                         std::string_view where = {});
void convert_units_array(diag_state& d, std::string_view from, std::string_view to, int n,
                         real* values);

}  // namespace xur
