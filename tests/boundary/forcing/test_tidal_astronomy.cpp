// Node factors and equilibrium arguments from the astronomical formulas:
// the tool's report for a 30-day run in 2010 against reference values (a
// script of Schureman's own formulas agrees), its heading lines against
// gfortran's output of the two formats, the lookup by 8-character name, and
// the small functions' edge cases.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "boundary/forcing/tidal_astronomy.h"
#include "frame/diag.h"
#include "support/diag_capture.h"
#include "support/test_support.h"

using namespace xur;
using xur::test::run_program;
using xur::test::split_lines;
using xur::test::tokens;

namespace {

const std::string tool = std::string(XUR_BINARY_DIR) + "/tools/tidal_factors/tidal_factors";

struct expected_constituent {
  const char* name;
  double factor;
  double argument;  // degrees
};

TEST(TidalFactorsTool, ThirtyDayRunFrom2010June15) {
  const auto r = run_program({tool, "2010", "6", "15", "6.0", "30.0", "M2", "S2", "K1", "O1", "N2", "K2"}, ".");
  ASSERT_EQ(r.status, 0) << r.output;
  const auto lines = split_lines(r.output);
  ASSERT_EQ(lines.size(), 12u) << r.output;
  // gfortran writes the two formats with these texts and empty lines.
  EXPECT_EQ(lines[0], " TIDAL FACTORS STARTING:  HR- 6.00,  DAY- 15,  MONTH-  6  YEAR- 2010");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], " FOR A RUN LASTING    30.00 DAYS");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], " Name      Speed deg/h     Factor    Arg deg");
  // Schureman's formulas give M2 0.9924 and 103.894 degrees for this run.
  const expected_constituent want[] = {{"M2", 0.9923, 103.91}, {"S2", 1.0, 180.00},  {"K1", 1.0377, 271.76},
                                       {"O1", 1.0608, 188.52}, {"N2", 0.9923, 130.06}, {"K2", 1.0777, 3.93}};
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(want[k].name);
    const auto t = tokens(lines[6 + k]);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], want[k].name);
    EXPECT_NEAR(std::stod(t[2]), want[k].factor, 0.0005);
    EXPECT_NEAR(std::stod(t[3]), want[k].argument, 0.01);
  }
}

TEST(TidalFactorsTool, NamesMatchOverEightCharacters) {
  const auto found = run_program({tool, "2010", "6", "15", "6.0", "30.0", "LAMBDA2"}, ".");
  EXPECT_EQ(found.status, 0) << found.output;
  EXPECT_EQ(tokens(split_lines(found.output).back())[0], "LAMBDA2");

  // The short name of the constituent table is not one of these: the run
  // stops naming it.
  const auto missing = run_program({tool, "2010", "6", "15", "6.0", "30.0", "M2", "LDA2"}, ".");
  EXPECT_EQ(missing.status, 1);
  const auto lines = split_lines(missing.output);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"ERROR: Constituent not found", "  Name: LDA2"}));
}

TEST(TidalAstronomy, ArctangentQuadrants) {
  struct {
    float y, x;
    int full;
    float want;
  } cases[] = {
      {-1, -1, 1, 225}, {0, 0, 0, 0},     {0, 0, 1, 0},    {1, 0, 0, 90},   {-1, 0, 1, 270},
      {1, 1, 1, 45},    {1, -1, 1, 135},  {-1, 1, 1, 315}, {-1, 1, 0, -45}, {0, -2, 1, 180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + " " + std::to_string(c.x) + " " + std::to_string(c.full));
    EXPECT_NEAR(atan_deg(c.y, c.x, c.full), c.want, 1e-4f);
  }
  EXPECT_FLOAT_EQ(angle_mod360(-30.0f), 330.0f);
  EXPECT_FLOAT_EQ(angle_mod360(725.0f), 5.0f);
  EXPECT_LT(angle_mod360(-1e-6f), 360.0f);
}

TEST(TidalAstronomy, EveryFourthYearIsALeapYear) {
  tidal_astro_state<real> st;
  struct {
    int year, month, day;
    float doy;
  } cases[] = {{1900, 3, 1, 61}, {2100, 3, 1, 61}, {2000, 3, 1, 61}, {2001, 3, 1, 60},
               {1900, 2, 29, 60}, {2010, 6, 15, 166}, {2012, 12, 31, 366}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(tidal_day_of_year(st, c.year, c.month, c.day), c.doy);
  }
  // The table is rebuilt from its base every time.
  tidal_day_of_year(st, 2012, 1, 1);
  EXPECT_EQ(tidal_day_of_year(st, 2013, 3, 1), 60.0f);
}

TEST(TidalAstronomy, NodalTermsAtTheMiddleOfTheRun) {
  // Two days from hour 6: node factors and nodal terms at hour 30 of the
  // start day, mean longitudes at hour 6.
  tidal_astro_state<real> run;
  std::vector<std::string> names{"M2", "S2"};
  std::vector<real> speeds, factors, args;
  test::captured_diag cap;
  tidal_factors(cap.diag.console, run, 2010, 6, 15, 6.0f, 2.0f, names, speeds, factors, args);

  tidal_astro_state<real> at30;
  tidal_node_factors(at30, 2010, 166.0f, 30.0f);
  EXPECT_EQ(factors[0], at30.factors[0]);
  EXPECT_EQ(run.N, at30.N);
  EXPECT_EQ(run.nu, at30.nu);
  tidal_astro_state<real> at6;
  astro_args(at6, 2010, 166.0f, 6.0f);
  EXPECT_EQ(run.s, at6.s);
  EXPECT_EQ(run.h, at6.h);
  // S2: factor 1, argument 2T with T = 15 x 6 + 180.
  EXPECT_EQ(factors[1], 1.0f);
  EXPECT_FLOAT_EQ(args[1], 180.0f);
  EXPECT_EQ(names[0], "M2");
}

TEST(TidalAstronomy, UnknownNameStopsAfterTheHeading) {
  tidal_astro_state<real> st;
  std::vector<std::string> names{"LDA2"};
  std::vector<real> speeds, factors, args;
  test::captured_diag cap;
  EXPECT_THROW(tidal_factors(cap.diag.console, st, 2014, 1, 1, 0.0f, 1.0f, names, speeds, factors, args),
               fatal_stop);
  EXPECT_TRUE(cap.console_has({"", "", "ERROR: Constituent not found", "  Name: LDA2"}));
}

TEST(TidalAstronomy, StartOfYear2000) {
  // Schureman's mean longitudes at 2000-01-01 00:00: s 211.744, h 279.973,
  // N 125.069 degrees; M2 1.0217 and 134.719 degrees.
  tidal_astro_state<double> st;
  st.leap_rule = leap_day_rule::gregorian;
  astro_args(st, 2000, 1.0, 0.0);
  EXPECT_NEAR(st.s, 211.744, 0.01);
  EXPECT_NEAR(st.h, 279.973, 0.01);
  EXPECT_NEAR(st.N, 125.069, 0.01);
  std::array<double, tidal_astro_count> f, a;
  tidal_year_values(2000, f, a);
  EXPECT_NEAR(f[0], 1.0217, 0.0005);
  EXPECT_NEAR(a[0], 134.719, 0.05);
  // Every argument lies in [0, 360).
  for (int y = 1850; y <= 2050; y += 7) {
    tidal_year_values(y, f, a);
    for (double v : a) {
      EXPECT_GE(v, 0.0);
      EXPECT_LT(v, 360.0);
    }
  }
}

TEST(TidalAstronomy, GregorianLeapDaysBefore1900) {
  // The four-yearly count is one day early in 1853 (s moves 13.18 degrees a
  // day); from 1901 on the two agree.
  tidal_astro_state<double> four, greg;
  greg.leap_rule = leap_day_rule::gregorian;
  astro_args(four, 1853, 1.0, 0.0);
  astro_args(greg, 1853, 1.0, 0.0);
  EXPECT_NEAR(angle_mod360(greg.s - four.s), 13.176396, 1e-6);
  for (int year : {1852, 1901, 1904, 1905, 2014, 2050}) {
    SCOPED_TRACE(year);
    astro_args(four, year, 1.0, 0.0);
    astro_args(greg, year, 1.0, 0.0);
    EXPECT_EQ(four.s, greg.s);
  }
}

}  // namespace
