/*
 * Checks unit lookup and conversion: known pairs in several spellings, words that mean no unit,
 * arrays, failures, and the table's factors against SI values. A conversion changes its argument
 * in place, while unit_factor returns the factor and offset behind it. Failures show up as
 * fatal_stop together with the lines a captured_diag has kept, so each test hands its own
 * diagnostics to the calls that can stop.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "frame/units.h"
#include "support/diag_capture.h"

using namespace xur;

namespace {

struct conversion_case {
  real value;
  const char* from;
  const char* to;
  double expected;
};

}  // namespace

TEST(Units, ConvertsValuesOfEveryKind) {
  // Literals such as "\xC2\xBA" "F" are split because F is a hex digit and would otherwise be read
  // as part of the escape. The byte \xBA must work both alone and after \xC2.
  const std::vector<conversion_case> cases = {
      {10, "ft", "m", 3.048},           {10, "FT", "m", 3.048},
      {2, "days", "hrs", 48},           {1, "knot", "m/s", 0.514444},
      {1, "mb", "Pa", 100},             {1, "psi", "Pa", 6894.76},
      {0.2f, "cm", "mm", 2},            {0.5f, "mm", "um", 500},
      {35, "ppt", "ppm", 35000},        {3.5f, "%", "ppt", 35},
      {212, "f", "c", 100},             {0, "c", "k", 273.15},
      {20, "c", "c", 20},               {100, "C", "F", 212},
      {0, "f", "r", 459.67},            {180, "deg", "rad", 3.14159},
      {1, "\xBA", "radians", 0.0174533}, {212, "\xC2\xBA" "F", "\xBA" "c", 100},
      {1, "ton", "lb", 2240},           {1, "tonUS", "lb", 2000},
      {1, "ton/yd^3", "lb/yd^3", 2240}, {1, "lb/ft^3", "kg/m^3", 16.02},
      {1, "cfs", "cms", 0.0283168},     {60, "m^3/min", "m^3/s", 1},
      {3600, "cfh", "ft^3/s", 1},       {2, "knots", "m/s", 1.028888},
      {1, "yr", "days", 365},           {1, "hpa", "kpa", 0.1},
  };
  xur::test::captured_diag io;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    // Works on a copy, since the call overwrites its argument and the table is const.
    real v = c.value;
    convert_units_value(io.diag, c.from, c.to, v);
    // The relative part allows for single-precision rounding of large results, the fixed part for
    // small ones. For 459.67 the bound is about 9.4e-4; for 0.0174533 it is almost entirely the
    // fixed 2e-5.
    EXPECT_NEAR(v, c.expected, 2e-6 * std::fabs(c.expected) + 2e-5);
  }
}

// Case and trailing blanks are ignored, a leading blank is not. An unknown name gives status -1,
// whereas a word for no unit is a successful lookup with kind 0.
TEST(Units, LookupRulesAndNoUnitWords) {
  EXPECT_EQ(find_unit("Ft").kind, unit_length);
  EXPECT_EQ(find_unit("ft   ").status, 0);
  EXPECT_EQ(find_unit(" ft").status, -1);
  EXPECT_EQ(find_unit("meters/sec").status, -1);  // a card's 10-character cut of meters/second
  EXPECT_EQ(find_unit("kilometers").kind, unit_length);
  for (const char* w : {"", "   ", "!", "#", "-"}) {
    unit_lookup u = find_unit(w);
    EXPECT_EQ(u.status, 0) << w;
    EXPECT_EQ(u.kind, 0) << w;
    EXPECT_EQ(u.index, 0) << w;
  }
  xur::test::captured_diag io;
  // Two words for no unit convert into each other unchanged: factor 1 and offset 0.
  unit_conversion c = unit_factor(io.diag, " ", "-");
  EXPECT_EQ(c.factor, 1.0f);
  EXPECT_EQ(c.offset, 0.0f);
  // The factor is applied before the offset: 100 c becomes 100 * 1.8 + 32 = 212 f.
  unit_conversion f = unit_factor(io.diag, "c", "f");
  EXPECT_NEAR(f.factor, 1.8, 1e-5);
  EXPECT_NEAR(f.offset, 32.0, 1e-4);
  EXPECT_TRUE(io.lines().empty());
}

TEST(Units, ArrayConversionAndItsEmptyCase) {
  xur::test::captured_diag io;
  real v[3] = {1, 2, 0.5f};
  convert_units_array(io.diag, "hrs", "sec", 3, v);
  EXPECT_FLOAT_EQ(v[0], 3600);
  EXPECT_FLOAT_EQ(v[2], 1800);
  // A count of 0 must leave the array alone; v[0] still holds the 3600 of the first call and is
  // not multiplied again.
  convert_units_array(io.diag, "hrs", "sec", 0, v);
  EXPECT_FLOAT_EQ(v[0], 3600);
}

TEST(Units, FailuresStopWithTheirLines) {
  struct failure_case {
    const char* from;
    const char* to;
    std::vector<std::string> lines;
  };
  // Unknown names are reported before any comparison of kinds, and without their trailing blanks.
  // A word for no unit is known but has kind 0, so "!" to "m" fails as a mismatch.
  const std::vector<failure_case> cases = {
      {"fortnights  ", "hrs", {"", "ERROR: Unit conversion error", "    Unknown \"from\" unit type: fortnights"}},
      {"m", "meters/sec", {"", "ERROR: Unit conversion error", "    Unknown \"to\" unit type: meters/sec"}},
      {"c", "m",
       {"", "ERROR: Unit conversion error", "   \"To\" and \"from\" units do not match", "    \"To\" Units: m",
        "    \"From\" Units: c"}},
      {"!", "m",
       {"", "ERROR: Unit conversion error", "   \"To\" and \"from\" units do not match", "    \"To\" Units: m",
        "    \"From\" Units: !"}},
      {"kilometers", "m/s",
       {"", "ERROR: Unit conversion error", "   \"To\" and \"from\" units do not match",
        "    \"To\" Units: m/s", "    \"From\" Units: kilometers"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    xur::test::captured_diag io;
    real v = 1;
    EXPECT_THROW(convert_units_value(io.diag, c.from, c.to, v), fatal_stop);
    // Compares the whole diagnostic file, so an extra or missing line fails as well as a changed
    // one.
    EXPECT_EQ(io.file(), xur::test::as_written(c.lines));
    // A failed conversion must leave the caller's value as it was.
    EXPECT_EQ(v, 1.0f);
  }
}

// The table's factors against NIST SP 811 (2008), Appendix B. The table
// keeps rounded values, so they agree to a few parts in 10^4 only.
TEST(Units, FactorsAgreeWithNistWithinTheirRounding) {
  // `si` is the number of `base` units in one `unit`. For "f" to "k" that is the size of a degree,
  // 5/9; the offset is not compared here.
  struct nist_case {
    const char* unit;
    const char* base;
    double si;
  };
  const std::vector<nist_case> cases = {
      {"deg", "rad", 1.745329e-2},     {"in", "m", 2.54e-2},          {"ft", "m", 3.048e-1},
      {"yd", "m", 9.144e-1},           {"kph", "m/s", 2.777778e-1},   {"knot", "m/s", 5.144444e-1},
      {"mph", "m/s", 4.4704e-1},       {"fpm", "m/s", 5.08e-3},       {"ft/hr", "m/s", 8.466667e-5},
      {"m/min", "m/s", 1.666667e-2},   {"m/hr", "m/s", 2.777778e-4},  {"oz", "kg", 2.834952e-2},
      {"lb", "kg", 4.535924e-1},       {"ton", "kg", 1.016047e3},     {"tonus", "kg", 9.071847e2},
      {"oz/gal", "kg/m^3", 7.489152},  {"oz/in^3", "kg/m^3", 1.729994e3}, {"lb/in^3", "kg/m^3", 2.767990e4},
      {"lb/ft^3", "kg/m^3", 1.601846e1}, {"lb/yd^3", "kg/m^3", 5.932764e-1}, {"kg/cm^2", "pa", 9.80665e4},
      {"kg/m^2", "pa", 9.80665},       {"mmhg", "pa", 1.333224e2},    {"inhg", "pa", 3.38638e3},
      {"psf", "pa", 4.788026e1},       {"psi", "pa", 6.894757e3},     {"bar", "pa", 1.0e5},
      {"cfs", "cms", 2.831685e-2},     {"f", "k", 5.555556e-1},
  };
  xur::test::captured_diag io;
  for (const auto& c : cases) {
    unit_conversion f = unit_factor(io.diag, c.unit, c.base);
    // The ratio gives one relative bound for factors from about 8e-5 to 3e4. For lb/ft^3, 16.02 /
    // 16.01846 is about 1.0001, inside the 2e-4 allowed.
    EXPECT_NEAR(f.factor / c.si, 1.0, 2e-4) << c.unit;
  }
}
