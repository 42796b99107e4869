// The tidal constituent table: the published rows of 2000 and 2014, the
// years outside the table, the invariants of every row, and the checked-in
// year table against a rerun of its generator.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "boundary/forcing/tidal_astronomy.h"
#include "boundary/forcing/tidal_const_table.h"
#include "support/test_support.h"

using namespace xur;

namespace {

// The published rows, in constituent order.
struct published_row {
  // Passed both to tidal_const_table and to tidal_year_values, so one row checks the stored table
  // and its generator alike.
  int year;
  std::array<double, tidal_const_count> factors;
  std::array<double, tidal_const_count> arguments;
};

// Position k - 1 of each array belongs to constituent k, so the order must stay that of the table:
// for 2014 the first pair, 1.031 and 10.682, is M2. A value left out would not stop the compiler;
// it shifts the later ones and fills the end with 0.
const published_row published[] = {
    {2000,
     {1.022, 1.000, 1.022, 0.944, 1.044, 0.908, 1.066, 0.964, 1.000, 1.044, 1.022, 1.000, 1.022,
      1.022, 0.716, 1.022, 1.000, 1.000, 0.924, 1.074, 1.000, 1.000, 1.022, 0.807, 0.908, 0.908,
      1.000, 1.000, 0.908, 1.000, 1.022, 1.033, 1.000, 0.985, 0.855, 1.090, 1.022},
     {134.705, 0.000,   6.267,   2.060,   269.410, 136.610, 44.115,  136.765, 0.000,   140.972,
      39.604,  0.000,   271.166, 237.828, 39.582,  49.806,  180.000, 214.117, 126.534, 128.438,
      199.945, 279.973, 223.539, 41.486,  41.509,  8.171,   2.967,   177.033, 239.733, 350.027,
      225.295, 22.058,  77.357,  267.350, 184.777, 178.820, 134.705}},
    {2014,
     {1.031, 1.000, 1.031, 0.908, 1.063, 0.850, 1.097, 0.936, 1.000, 1.063, 1.031, 1.000, 1.031,
      1.031, 0.575, 1.031, 1.000, 1.000, 0.869, 1.108, 1.000, 1.000, 1.031, 0.700, 0.850, 0.850,
      1.000, 1.000, 0.850, 1.000, 1.031, 1.047, 1.000, 0.966, 0.790, 1.131, 1.031},
     {10.682,  0.000,   27.871,  16.274,  21.364,  351.366, 32.045,  26.956,  0.000,   38.552,
      2.969,   0.000,   20.158,  45.060,  227.265, 198.395, 180.000, 56.394,  2.127,   342.811,
      201.146, 280.573, 350.524, 207.950, 343.653, 8.555,   2.608,   177.392, 25.744,  349.427,
      349.318, 196.023, 181.667, 5.089,   211.706, 42.727,  10.682}},
};

// Gives the 1-based position that the accessors of tidal_const_year take, or 0 for a name not in
// the table. A misspelt name in a test therefore indexes position 0.
int number(const char* name) { return tidal_const_number(name); }

TEST(TidalConstTable, Year2014) {
  tidal_const_year t;
  tidal_const_table(2014, t);
  // Names are stored padded with blanks to six characters, so the expected text needs its four
  // trailing blanks.
  EXPECT_EQ(t.names(number("M2")), "M2    ");
  EXPECT_FLOAT_EQ(t.factors(number("M2")), 1.031f);
  EXPECT_FLOAT_EQ(t.arguments(number("M2")), 10.682f);
  EXPECT_FLOAT_EQ(t.factors(number("K2")), 0.790f);
  EXPECT_FLOAT_EQ(t.arguments(number("K2")), 211.706f);
  EXPECT_FLOAT_EQ(t.factors(number("S1")), 1.0f);
  EXPECT_FLOAT_EQ(t.arguments(number("S1")), 180.0f);
}

TEST(TidalConstTable, PublishedRowsWhole) {
  for (const published_row& p : published) {
    SCOPED_TRACE(p.year);
    tidal_const_year t;
    tidal_const_table(p.year, t);
    // The table counts from 1 and the published arrays from 0, hence k - 1 below.
    for (int k = 1; k <= tidal_const_count; ++k) {
      SCOPED_TRACE(t.names(k));
      // Exact equality holds only after the cast: 1.031 as a float differs from 1.031 as a double.
      EXPECT_EQ(t.factors(k), static_cast<float>(p.factors[k - 1]));
      EXPECT_EQ(t.arguments(k), static_cast<float>(p.arguments[k - 1]));
    }
  }
}

TEST(TidalConstTable, GeneratorMatchesThePublishedRows) {
  // The generator's own values for the two published rows, before it puts
  // the published ones in their place.
  for (const published_row& p : published) {
    SCOPED_TRACE(p.year);
    // The loop below reads the first tidal_const_count entries, so tidal_astro_count must not be
    // smaller than that.
    std::array<double, tidal_astro_count> f, a;
    tidal_year_values(p.year, f, a);
    for (int k = 0; k < tidal_const_count; ++k) {
      SCOPED_TRACE(tidal_astro_names[k]);
      // k counts from 0 here, so these are constituents 18 and 33. Only their factors are left
      // out; their arguments are still compared below.
      if (k != 17 && k != 32) {  // M1 and L2 are stored with the factor 1
        // The generator's values are unrounded. Rounding to three decimals this way gives the same
        // double as the literal: 1.0312 becomes 1031, and 1031 / 1000 is the double nearest 1.031.
        EXPECT_EQ(std::round(f[k] * 1000.0) / 1000.0, p.factors[k]);
      }
      // Difference around the circle: 359.999 against 0.001 gives d = 359.998, and the smaller of
      // d and 360 - d is 0.002.
      const double d = std::fabs(a[k] - p.arguments[k]);
      EXPECT_LT(std::min(d, 360.0 - d), 0.005);
    }
  }
}

TEST(TidalConstTable, YearsOutsideTheTable) {
  tidal_const_year first, last, y2014;
  tidal_const_table(1850, first);
  tidal_const_table(2050, last);
  tidal_const_table(2014, y2014);
  // The years just beyond either end, and one far from both.
  for (int year : {1849, 2051, 0}) {
    SCOPED_TRACE(year);
    tidal_const_year t;
    tidal_const_table(year, t);
    for (int k = 1; k <= tidal_const_count; ++k) {
      // Outside the table each constituent gets factor 1 and argument 0, even S1, whose argument
      // is 180 in every row of the table.
      EXPECT_EQ(t.factors(k), 1.0f);
      EXPECT_EQ(t.arguments(k), 0.0f);
    }
    // Names, speeds and species do not depend on the year.
    EXPECT_EQ(t.names.vec(), y2014.names.vec());
    EXPECT_EQ(t.speeds.vec(), y2014.speeds.vec());
    EXPECT_EQ(t.species.vec(), y2014.species.vec());
  }
  // The first and the last row are the generator's values for their years.
  for (auto [year, table] : {std::pair{1850, &first}, std::pair{2050, &last}}) {
    SCOPED_TRACE(year);
    std::array<double, tidal_astro_count> f, a;
    tidal_year_values(year, f, a);
    // Only M2 is compared. The generator's value is rounded to three decimals first, as the table
    // stores it.
    EXPECT_FLOAT_EQ(table->factors(1), static_cast<float>(std::round(f[0] * 1000.0) / 1000.0));
    EXPECT_FLOAT_EQ(table->arguments(1), static_cast<float>(std::round(a[0] * 1000.0) / 1000.0));
  }
}

TEST(TidalConstTable, NamesSpeedsAndSpecies) {
  tidal_const_year t;
  tidal_const_table(2000, t);
  for (int k = 1; k <= tidal_const_count; ++k) {
    SCOPED_TRACE(t.names(k));
    // 15 degrees per hour is one cycle per day, so the species is the nearest whole number of
    // cycles: M2's 28.984 / 15 = 1.93 gives 2, and the slow constituents give 0.
    EXPECT_EQ(t.species(k), static_cast<int>(std::lround(t.speeds(k) / 15.0f)));
    EXPECT_EQ(t.names(k).size(), 6u);
    // Looking up the padded name must lead back to k, which also rules out duplicates: one name
    // cannot return two positions.
    EXPECT_EQ(tidal_const_number(t.names(k)), k);
    // The same constituents, in the same order, as the astronomical table.
    EXPECT_EQ(t.speeds(k), static_cast<float>(tidal_astro_speeds[k - 1]));
  }
  EXPECT_EQ(number("LDA2"), 16);
  EXPECT_EQ(number("LAMBDA2"), 0);  // compared over 6 characters: "LAMBDA"
  // The lookup is case-sensitive.
  EXPECT_EQ(number("m2"), 0);
  EXPECT_EQ(number("MS4"), 37);
}

TEST(TidalConstTable, SpeedsAreDoodsonSums) {
  // Schureman's rates of T, s, h, p and p1 in degrees per hour, and each
  // constituent's multiples of them (M1 takes p through its Q term).
  const double rate[5] = {15.0, 0.5490165, 0.0410686, 0.0046418, 0.0000020};
  // Rows follow the constituent order and columns the order of rate.
  const int doodson[tidal_const_count][5] = {
      {2, -2, 2, 0, 0},  {2, 0, 0, 0, 0},   {2, -3, 2, 1, 0},  {1, 0, 1, 0, 0},   {4, -4, 4, 0, 0},
      {1, -2, 1, 0, 0},  {6, -6, 6, 0, 0},  {3, -2, 3, 0, 0},  {4, 0, 0, 0, 0},   {4, -5, 4, 1, 0},
      {2, -3, 4, -1, 0}, {6, 0, 0, 0, 0},   {2, -4, 4, 0, 0},  {2, -4, 2, 2, 0},  {1, 2, 1, 0, 0},
      {2, -1, 0, 1, 0},  {1, 0, 0, 0, 0},   {1, -1, 1, 1, 0},  {1, 1, 1, -1, 0},  {0, 1, 0, -1, 0},
      {0, 0, 2, 0, 0},   {0, 0, 1, 0, 0},   {0, 2, -2, 0, 0},  {0, 2, 0, 0, 0},   {1, -3, 3, -1, 0},
      {1, -3, 1, 1, 0},  {2, 0, -1, 0, 1},  {2, 0, 1, 0, -1},  {1, -4, 1, 2, 0},  {1, 0, -1, 0, 0},
      {2, 2, -2, 0, 0},  {3, -3, 3, 0, 0},  {2, -1, 2, -1, 0}, {3, -4, 3, 0, 0},  {2, 0, 2, 0, 0},
      {8, -8, 8, 0, 0},  {4, -2, 2, 0, 0}};
  tidal_const_year t;
  tidal_const_table(2000, t);
  for (int k = 1; k <= tidal_const_count; ++k) {
    double sum = 0.0;
    // For M2: 2 x 15 - 2 x 0.5490165 + 2 x 0.0410686 = 28.984104.
    for (int m = 0; m < 5; ++m) sum += doodson[k - 1][m] * rate[m];
    // The largest sum, 8 x (15 - 0.5490165 + 0.0410686) = 115.936, lies where floats are about
    // 7.6e-6 apart, which leaves little room for a tighter tolerance.
    EXPECT_NEAR(t.speeds(k), sum, 1e-5) << t.names(k);
  }
}

TEST(TidalConstTable, InvariantsOfEveryRow) {
  // Both start beyond the factors expected, so the first row replaces them.
  float lowest = 10.0f, highest = 0.0f;
  int lowest_at = 0, highest_at = 0, lowest_k = 0, highest_k = 0;
  const int m2 = number("M2"), m4 = number("M4"), o1 = number("O1");
  for (int year = tidal_table_first_year; year <= tidal_table_last_year; ++year) {
    SCOPED_TRACE(year);
    tidal_const_year t;
    tidal_const_table(year, t);
    // These speeds are whole multiples of T alone, with no lunar term, so neither value varies
    // with the year.
    for (const char* s : {"S2", "S4", "S6"}) {
      EXPECT_EQ(t.factors(number(s)), 1.0f);
      EXPECT_EQ(t.arguments(number(s)), 0.0f);
    }
    EXPECT_EQ(t.factors(number("S1")), 1.0f);
    EXPECT_EQ(t.arguments(number("S1")), 180.0f);
    // M1 and L2 belong here because the table stores 1 for them, whatever the generator computes.
    for (const char* s : {"M1", "SSA", "SA", "T2", "R2", "P1", "L2"}) EXPECT_EQ(t.factors(number(s)), 1.0f) << s;
    // These share M2's factor exactly, 1.031 in 2014, since the same value is rounded the same
    // way.
    for (const char* s : {"N2", "NU2", "MU2", "2N2", "LDA2", "MSF", "2SM2", "MS4"}) {
      EXPECT_EQ(t.factors(number(s)), t.factors(m2)) << s;
    }
    // M4's factor is M2's squared: in 2014, 1.031 x 1.031 = 1.063.
    EXPECT_EQ(t.factors(number("MN4")), t.factors(m4));
    for (const char* s : {"RHO1", "Q1", "2Q1"}) EXPECT_EQ(t.factors(number(s)), t.factors(o1)) << s;
    for (int k = 1; k <= tidal_const_count; ++k) {
      EXPECT_GE(t.arguments(k), 0.0f);
      // The range is half open: a full turn has to be stored as 0, not 360.
      EXPECT_LT(t.arguments(k), 360.0f);
      // Three decimals.
      EXPECT_NEAR(t.arguments(k) * 1000.0f, std::round(t.arguments(k) * 1000.0f), 0.02f);
      // The strict comparison keeps the earliest year, and within it the lowest constituent
      // number, when a value occurs again.
      if (t.factors(k) < lowest) lowest = t.factors(k), lowest_at = year, lowest_k = k;
      if (t.factors(k) > highest) highest = t.factors(k), highest_at = year, highest_k = k;
    }
  }
  // The extremes pin the whole table: a changed row that went beyond them, or moved them to
  // another year or constituent, fails here.
  EXPECT_FLOAT_EQ(lowest, 0.485f);
  EXPECT_EQ(lowest_at, 1867);
  EXPECT_EQ(lowest_k, number("OO1"));
  EXPECT_FLOAT_EQ(highest, 1.780f);
  EXPECT_EQ(highest_at, 1932);
  EXPECT_EQ(highest_k, number("OO1"));
}

TEST(TidalConstTable, CheckedInTableIsTheGeneratorsOutput) {
  // Needs the generator built in the binary folder; its standard output is taken as the new table.
  const auto r = test::run_program({std::string(XUR_BINARY_DIR) + "/tools/make_tidal_year_table/make_tidal_year_table"},
                                   ".");
  // Stops here if the generator failed, as its output would then say nothing about the table.
  ASSERT_EQ(r.status, 0);
  // Compares the whole text. A failure prints the hint below rather than both tables.
  EXPECT_TRUE(r.output == test::read_file(std::string(XUR_SOURCE_DIR) +
                                          "/src/boundary/forcing/tidal_year_table.inc"))
      << "rerun tools/make_tidal_year_table into src/boundary/forcing/tidal_year_table.inc";
}

}  // namespace

namespace {

TEST(TidalConstTable, AgreesWithSchuremanEveryYear) {
  // Schureman's own formulas, with the lunar terms from the geometry of the
  // three planes: every year's M2, S2, N2, K1, M4, O1, MF, MM, P1, Q1, SA and
  // K2 within 0.002 (factor) and 0.05 degrees.
  if (!test::file_exists(test::python3)) GTEST_SKIP() << "no " << test::python3;
  const std::string src = XUR_SOURCE_DIR;
  // The script reads the checked-in table itself, so this check does not pass through
  // tidal_const_table.
  const auto r = test::run_program({test::python3, src + "/tests/boundary/forcing/schureman_check.py",
                                    src + "/src/boundary/forcing/tidal_year_table.inc"},
                                   ".");
  EXPECT_EQ(r.status, 0) << r.output;
  // Exit status 0 alone would also come from a script that compared nothing, so one computed row
  // must appear. It agrees with the stored 1.022 and 134.705 within the tolerances: 0.0003 and
  // 0.015 apart.
  EXPECT_NE(r.output.find("2000 M2 1.0217 134.72"), std::string::npos) << r.output;
}

}  // namespace
