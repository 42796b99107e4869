/*
 * Converts numbers between units through a table that gives each unit word a kind and a scale to
 * that kind's base unit. A word is first resolved to a kind and a position within it; unit_factor
 * does this for both words, stops the run when one is unknown or the kinds differ, and divides the
 * two scales. The value and array forms apply the resulting factor and offset in place. The table
 * is the shared state: it is built on first use and constant afterwards.
 */
#include "frame/units.h"

#include <string>
#include <vector>

#include "frame/diag.h"
#include "frame/text.h"

namespace xur {

namespace {

// One row is one unit with all its spellings. find_unit lowers the word it is given and tests for
// equality, so a capital letter in a name here could never match.
struct unit_entry {
  int kind;
  std::vector<std::string> names;  // lower case
  double scale;                    // value of one unit in the kind's base unit
  double offset = 0.0;             // temperatures only: celsius = value * scale + offset
};

// The degree sign is accepted as the single byte 0xBA (Windows-1252) and as
// its UTF-8 form C2 BA.
const std::string deg1 = "\xBA";
// The temperature names join these strings to their letter with +, because c and f are hexadecimal
// digits: written inside one literal, the letter would be read as part of the escape.
const std::string deg2 = "\xC2\xBA";

constexpr double pound = 0.453592;
// Cubic metres in a cubic foot, about 0.0283168. The flow rates per minute and per hour divide it
// by 60 and 3600.
constexpr double foot3 = 0.3048 * 0.3048 * 0.3048;

// Rows of one kind must stand together: find_unit restarts its count when the kind changes, while
// entry_of counts over the whole table, so a stray row would resolve to another unit. A row
// inserted within a kind shifts the index of those after it. The first call builds the table from
// deg1 and deg2, so it must come after they are initialised.
const std::vector<unit_entry>& unit_table() {
  static const std::vector<unit_entry> table = {
      // angle (base radian)
      {unit_angle, {"rad", "radian", "radians"}, 1.0},
      {unit_angle, {"deg", deg1, deg2, "degree", "degrees"}, 0.0174533},
      // time (base second)
      {unit_time, {"s", "sec", "second", "seconds"}, 1.0},
      {unit_time, {"min", "minute", "minutes"}, 60.0},
      {unit_time, {"h", "hr", "hrs", "hour", "hours"}, 3600.0},
      {unit_time, {"d", "dy", "day", "days"}, 86400.0},
      {unit_time, {"w", "wk", "week", "weeks"}, 604800.0},
      {unit_time, {"y", "yr", "yrs", "year", "years"}, 31536000.0},
      // length (base metre)
      {unit_length, {"um", "micron", "microns"}, 0.000001},
      {unit_length, {"mm", "millimeter", "millimeters"}, 0.001},
      {unit_length, {"cm", "centimeter", "centimeters"}, 0.01},
      {unit_length, {"m", "meter", "meters"}, 1.0},
      {unit_length, {"km", "kilometer", "kilometers"}, 1000.0},
      {unit_length, {"in", "inch", "inches"}, 0.0254},
      {unit_length, {"ft", "feet", "foot"}, 0.3048},
      {unit_length, {"yd", "yds", "yard", "yards"}, 0.9144},
      // speed (base metre per second)
      {unit_speed, {"mmps", "mm/s", "mm/sec", "millimeter/second", "millimeters/second"}, 0.001},
      {unit_speed, {"cmps", "cm/s", "cm/sec", "centimeter/second", "centimeters/second"}, 0.01},
      {unit_speed, {"mps", "m/s", "m/sec", "meter/second", "meters/second"}, 1.0},
      {unit_speed, {"kph", "km/hr", "km/h", "kilometer/hour", "kilometers/hour"}, 0.277778},
      {unit_speed, {"fps", "ftps", "ft/s", "ft/sec", "feet/sec", "feet/second", "foot/second"}, 0.3048},
      {unit_speed, {"knot", "knots"}, 0.514444},
      {unit_speed, {"mph", "mile/hr", "mi/hr", "miles/hour", "mile/hour"}, 0.44704},
      {unit_speed, {"m/min", "meter/minute", "meters/minute"}, 0.0166667},
      {unit_speed, {"m/hr", "m/hrs", "meter/hour", "meters/hour", "meters/hours"}, 0.000277778},
      {unit_speed, {"ft/min", "fpm", "feet/min", "foot/min"}, 0.00508},
      {unit_speed, {"ft/hr", "ft/hour", "feet/hr", "feet/hour"}, 0.0000846667},
      // temperature: factor and offset towards degrees Celsius
      {unit_temperature, {deg1 + "c", deg2 + "c", "c", "celcius", "cel", "centigrade", "cen"}, 1.0, 0.0},
      {unit_temperature, {deg1 + "f", deg2 + "f", "f", "fahrenheit", "fah"}, 0.555556, -17.7778},
      {unit_temperature, {deg1 + "k", deg2 + "k", "k", "kelvin", "kel"}, 1.0, -273.15},
      {unit_temperature, {deg1 + "r", deg2 + "r", "r", "rankine", "ran"}, 0.555556, -273.15},
      // mass (base kilogram)
      {unit_mass, {"mg", "milligram"}, 0.000001},
      {unit_mass, {"cg", "centigram"}, 0.00001},
      {unit_mass, {"g", "gram"}, 0.001},
      {unit_mass, {"kg", "kilogram"}, 1.0},
      {unit_mass, {"oz", "once"}, 0.0283495},
      {unit_mass, {"lb", "pound"}, pound},
      {unit_mass, {"ton"}, 2240.0 * pound},  // long ton
      {unit_mass, {"tonus"}, 2000.0 * pound},  // short (US) ton
      // density (base kilogram per cubic metre)
      {unit_density, {"g/cm^3", "gram/cm^3", "gram/centimeter^3"}, 1000.0},
      {unit_density, {"g/m^3", "gram/meter^3"}, 0.001},
      {unit_density, {"kg/m^3", "kilogram/meter^3"}, 1.0},
      {unit_density, {"oz/gal"}, 7.48915},
      {unit_density, {"oz/in^3"}, 1729.99},
      {unit_density, {"lb/in^3"}, 27680.0},
      {unit_density, {"lb/ft^3"}, 16.02},
      {unit_density, {"lb/yd^3"}, 0.593276},
      {unit_density, {"ton/yd^3"}, 2240.0 * 0.593276},
      // pressure (base pascal)
      {unit_pressure, {"pa", "pascal", "pascals"}, 1.0},
      {unit_pressure, {"hpa", "heptopascal", "heptopascals"}, 100.0},
      {unit_pressure, {"kpa", "kilopascal", "kilopascals"}, 1000.0},
      {unit_pressure, {"kg/cm^2"}, 98066.5},
      {unit_pressure, {"kg/m^2"}, 9.80665},
      {unit_pressure, {"mb", "milibar"}, 100.0},
      {unit_pressure, {"b", "bar"}, 100000.0},
      {unit_pressure, {"mmhg"}, 133.322},
      {unit_pressure, {"inhg"}, 3386.39},
      {unit_pressure, {"psf", "lb/ft^2", "lb/foot^2"}, 47.8803},
      {unit_pressure, {"psi", "lb/in^2", "lb/inch^2"}, 6894.76},
      // concentration (base mass ratio)
      {unit_concentration, {"ppt", "g/kg"}, 0.001},
      {unit_concentration, {"ppm", "mg/kg"}, 0.000001},
      {unit_concentration, {"kg/kg", "g/g"}, 1.0},
      {unit_concentration, {"%"}, 0.01},
      // flow rate (base cubic metre per second), scaled from the lengths and
      // times above
      {unit_flow_rate, {"cms", "m^3/s", "cu m/s", "m^3/sec", "meter^3/second", "meter^3/seconds"}, 1.0},
      {unit_flow_rate, {"cmm", "m^3/min", "cu m/min", "m^3/minute", "meter^3/minute", "meter^3/minutes"}, 1.0 / 60.0},
      {unit_flow_rate, {"cmh", "m^3/hr", "cu m/hr", "m^3/hour", "meter^3/hour", "meter^3/hours"}, 1.0 / 3600.0},
      {unit_flow_rate, {"cfs", "ft^3/s", "cu ft/s", "ft^3/sec", "feet^3/second", "feet^3/seconds"}, foot3},
      {unit_flow_rate, {"cfm", "ft^3/min", "cu ft/min", "ft^3/minute", "feet^3/minute", "feet^3/minutes"}, foot3 / 60.0},
      {unit_flow_rate, {"cfh", "ft^3/hr", "cu ft/hr", "ft^3/hour", "feet^3/hour", "feet^3/hours"}, foot3 / 3600.0},
  };
  return table;
}

// The entry of a found unit, by kind and index.
const unit_entry& entry_of(const unit_lookup& u) {
  const auto& table = unit_table();
  int index = 0;
  for (const auto& e : table) {
    if (e.kind != u.kind) continue;
    // The count starts at 1 and passes over other kinds: unit_length with index 7 skips um, mm,
    // cm, m, km and in, and returns the ft row.
    if (++index == u.index) return e;
  }
  return table.front();  // not reached for a found unit
}

// The stop's lines, with the place that gave the unit last when known.
[[noreturn]] void unit_stop(diag_state& d, message_lines lines, std::string_view where) {
  if (!where.empty()) lines.emplace_back(where);
  // unit_stop is declared noreturn, and its callers go on as if the units were good, so this call
  // must never come back.
  diag_error_lines(d, lines);
}

// The role, "from" or "to", only words the message. A no-unit word has status 0 and passes through
// here, so the caller has to deal with index 0 itself.
unit_lookup find_or_stop(diag_state& d, std::string_view name, const char* role, std::string_view where) {
  unit_lookup u = find_unit(name);
  if (u.status != 0) {
    unit_stop(d, {"Unit conversion error", std::string("    Unknown \"") + role + "\" unit type: " + trimmed(name)},
              where);
  }
  return u;
}

}  // namespace

// A kind without rows, such as unit_none, gives an empty list and no error.
std::vector<std::string> unit_words(int kind) {
  std::vector<std::string> words;
  for (const auto& e : unit_table()) {
    if (e.kind == kind) words.insert(words.end(), e.names.begin(), e.names.end());
  }
  return words;
}

std::vector<std::string> unit_first_words(int kind) {
  std::vector<std::string> words;
  for (const auto& e : unit_table()) {
    // front() relies on each row holding at least one name; the short name has to stand first in
    // its row.
    if (e.kind == kind) words.push_back(e.names.front());
  }
  return words;
}

// The first row that holds the word wins. "Hour" becomes "hour", which is in the third row of the
// time kind, so the result is kind 2, index 3, status 0.
unit_lookup find_unit(std::string_view name) {
  std::string key = lower_case(trimmed(name));
  unit_lookup u;
  // A no-unit word is a valid answer, not a failure: kind, index and status all stay 0.
  if (key.empty() || key == "!" || key == "#" || key == "-") return u;
  int kind = -1, index = 0;
  for (const auto& e : unit_table()) {
    // Positions count from 1 within each kind, so the count starts again at the first row of the
    // next one.
    if (e.kind != kind) {
      kind = e.kind;
      index = 0;
    }
    ++index;
    for (const auto& n : e.names) {
      if (n == key) {
        u.kind = e.kind;
        u.index = index;
        return u;
      }
    }
  }
  // Kind and index are still 0 here, as for a no-unit word; status alone tells the two apart.
  u.status = -1;
  return u;
}

unit_conversion unit_factor(diag_state& d, std::string_view from, std::string_view to, std::string_view where) {
  const unit_lookup uf = find_or_stop(d, from, "from", where);
  const unit_lookup ut = find_or_stop(d, to, "to", where);
  // A no-unit word has kind 0, so pairing it with a real unit also stops here; it converts only to
  // another no-unit word.
  if (uf.kind != ut.kind) {
    unit_stop(d,
              {"Unit conversion error", "   \"To\" and \"from\" units do not match",
               "    \"To\" Units: " + trimmed(to), "    \"From\" Units: " + trimmed(from)},
              where);
  }
  unit_conversion c;
  // Past the kind check, index 0 means that both words are no-unit words. They have no table row,
  // so the default factor 1 and offset 0 leave the value unchanged.
  if (uf.index == 0 || ut.index == 0) return c;
  const unit_entry& ef = entry_of(uf);
  const unit_entry& et = entry_of(ut);
  // The value goes to the base unit and from there to the target: km to ft gives 1000 / 0.3048,
  // about 3280.84. The division is done in double and narrowed to real once.
  c.factor = static_cast<real>(ef.scale / et.scale);
  // Celsius is value * ef.scale + ef.offset, and the target is (celsius - et.offset) / et.scale,
  // which leaves this constant term. From f to k it is -17.7778 + 273.15 = 255.3722, so 50 f gives
  // about 283.15 k.
  if (uf.kind == unit_temperature) c.offset = static_cast<real>((ef.offset - et.offset) / et.scale);
  return c;
}

// Overwrites the value, so a second call with the same units would convert it again.
void convert_units_value(diag_state& d, std::string_view from, std::string_view to, real& value,
                         std::string_view where) {
  const unit_conversion c = unit_factor(d, from, to, where);
  value = value * c.factor + c.offset;
}

void convert_units_array(diag_state& d, std::string_view from, std::string_view to, int n,
                         real* values) {
  // An empty array returns before the units are looked up, so a wrong unit name goes unreported
  // and the pointer is not read.
  if (n <= 0) return;
  // One lookup serves the whole array. No place is passed on, so a stop here does not name the
  // card or line.
  const unit_conversion c = unit_factor(d, from, to);
  for (int i = 0; i < n; ++i) values[i] = values[i] * c.factor + c.offset;
}

}  // namespace xur
