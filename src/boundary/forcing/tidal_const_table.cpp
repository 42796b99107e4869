/*
 * Serves tidal constituent data from two constant tables, one of names, speeds and species and one
 * of yearly factors and arguments. A constituent's number is its position in the first table plus
 * one, and the same position picks its values in a year's row, so all lookups depend on both
 * tables sharing one order.
 */
#include "boundary/forcing/tidal_const_table.h"

#include <array>

namespace xur {

namespace {

struct constituent {
  const char* name;
  real speed;  // degrees per hour
  int species;
};

// Reordering these entries renumbers the constituents and detaches them from the columns of the
// year rows.
constexpr std::array<constituent, tidal_const_count> constituents = {{
    {"M2", 28.984104f, 2},    {"S2", 30.0f, 2},        {"N2", 28.43973f, 2},    {"K1", 15.041069f, 1},
    {"M4", 57.96821f, 4},     {"O1", 13.943035f, 1},   {"M6", 86.95232f, 6},    {"MK3", 44.025173f, 3},
    {"S4", 60.0f, 4},         {"MN4", 57.423832f, 4},  {"NU2", 28.512583f, 2},  {"S6", 90.0f, 6},
    {"MU2", 27.968208f, 2},   {"2N2", 27.895355f, 2},  {"OO1", 16.139101f, 1},  {"LDA2", 29.455626f, 2},
    {"S1", 15.0f, 1},         {"M1", 14.496694f, 1},   {"J1", 15.5854435f, 1},  {"MM", 0.5443747f, 0},
    {"SSA", 0.0821373f, 0},   {"SA", 0.0410686f, 0},   {"MSF", 1.0158958f, 0},  {"MF", 1.0980331f, 0},
    {"RHO1", 13.471515f, 1},  {"Q1", 13.398661f, 1},   {"T2", 29.958933f, 2},   {"R2", 30.041067f, 2},
    {"2Q1", 12.854286f, 1},   {"P1", 14.958931f, 1},   {"2SM2", 31.015896f, 2}, {"M3", 43.47616f, 3},
    {"L2", 29.528479f, 2},    {"2MK3", 42.92714f, 3},  {"K2", 30.082138f, 2},   {"M8", 115.93642f, 8},
    {"MS4", 58.984104f, 4},
}};

struct year_row {
  int year;
  std::array<float, tidal_const_count> factors;
  std::array<float, tidal_const_count> arguments;  // degrees
};

const year_row year_rows[] = {
#include "boundary/forcing/tidal_year_table.inc"
};

// Cuts or blank-pads to exactly six characters: "M2" gains four blanks, and anything past the
// sixth character is ignored in comparisons.
std::string six(std::string_view s) {
  std::string t(s.substr(0, 6));
  t.resize(6, ' ');
  return t;
}

}  // namespace

void tidal_const_table(int year, tidal_const_year& table) {
  for (int k = 1; k <= tidal_const_count; ++k) {
    const constituent& c = constituents[k - 1];
    table.names(k) = six(c.name);
    table.speeds(k) = c.speed;
    table.species(k) = c.species;
    // Set first so that a year without a row below keeps these neutral values.
    table.factors(k) = 1.0f;
    table.arguments(k) = 0.0f;
  }
  for (const year_row& r : year_rows) {
    if (r.year != year) continue;
    for (int k = 1; k <= tidal_const_count; ++k) {
      table.factors(k) = r.factors[k - 1];
      table.arguments(k) = r.arguments[k - 1];
    }
  }
}

int tidal_const_number(std::string_view name) {
  const std::string wanted = six(name);
  for (int k = 1; k <= tidal_const_count; ++k) {
    if (six(constituents[k - 1].name) == wanted) return k;
  }
  return 0;
}

std::vector<std::string_view> tidal_const_names() {
  std::vector<std::string_view> names;
  names.reserve(constituents.size());
  // The views point at string literals, so they stay valid after the return.
  for (const constituent& c : constituents) names.emplace_back(c.name);
  return names;
}

}  // namespace xur
