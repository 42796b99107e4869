// The sediment budget of a beach open on three sides, in a whole run of the
// program: a tide on the offshore column and cross-shore strings on the two
// sides, across which a wind along the shore drives the current; waves of
// constant height stir the sand, and the bed changes from the start. What
// the bed gives up, the water holds or the boundaries carry away, so the
// run's cumulative balance closes as a closed basin's does: within 0.01 %
// of the gross erosion. A boundary term counted otherwise than the
// transport equation carries it (with the cell's velocity and depth, or
// the ghost cell's concentration on outflow) leaves percents.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using xur::test::make_grid;
using xur::test::program_path;
using xur::test::run_program;
using xur::test::scratch_dir;
using xur::test::split_lines;

// The six values of a budget line after its 11-character label.
std::vector<double> budget_values(const std::string& line) {
  std::istringstream in(line.substr(11));
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

TEST(SedimentBudgetOpen, TideAndCrossShoreStringsClose) {
  scratch_dir dir("sedopen");
  // 10 x 6 cells of 50 m: 3.9 m deep offshore (west) to 0.8 m at the east.
  const std::string grid =
      make_grid(dir, "beach", {"ni=10", "nj=6", "dx=50", "dy=50", "depth=plane:4.1,-0.007,0"});
  dir.write("beach.bid",
            "3 strings\n6 cells: the offshore column\n1 11 21 31 41 51\n"
            "10 cells: the south row\n1 2 3 4 5 6 7 8 9 10\n10 cells: the north row\n51 52 53 54 55 56 57 58 59 60\n");
  dir.write("speed.xys", "XYS 1 2 \"speed\"\n0 15\n10 15\n");
  dir.write("dir.xys", "XYS 2 2 \"direction\"\n0 200\n10 200\n");
  dir.write("beach.xrcards", grid +
                                 "HYDRO_TIMESTEP 30 sec\nDURATION_RUN 2 hrs\nDURATION_RAMP 0.25 hrs\n"
                                 "WIND_SPEED_CURVE speed.xys\nWIND_DIRECTION_CURVE dir.xys\n"
                                 "CALC_SEDIMENT_TRANSPORT ON\nCONSTANT_GRAIN_SIZE 0.2\n"
                                 "CONSTANT_WAVE_HEIGHT 1.0\nCONSTANT_WAVE_PERIOD 8\nCONSTANT_WAVE_DIRECTION 30\n"
                                 "GLOBAL_SEDIMENT_BUDGET ON\n"
                                 "BOUNDARY_BEGIN\nCELLSTRING beach.bid 1\nTIDAL_CONSTITUENTS_BEGIN\n"
                                 "CONSTITUENT M2 0.5 0\nTIDAL_CONSTITUENTS_END\nBOUNDARY_END\n"
                                 "CROSS_SHORE_CELLSTRING beach.bid 2\nCROSS_SHORE_CELLSTRING beach.bid 3\n"
                                 "END_PARAMETERS\n");
  const auto r = run_program({program_path(), "beach.xrcards"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<std::string> lines = split_lines(r.output);
  std::string cumulative;
  for (const std::string& l : lines) {
    if (l.rfind(" Cumulative  ", 0) == 0) cumulative = l;
  }
  ASSERT_FALSE(cumulative.empty()) << r.output;
  // Storage change, net efflux, erosion, deposition, balance, dried (m^3).
  const std::vector<double> v = budget_values(cumulative);
  ASSERT_EQ(v.size(), 6u) << cumulative;
  const double eroded = -v[2];
  EXPECT_GT(eroded, 1.0) << cumulative;               // the bed moves
  EXPECT_GT(std::fabs(v[1]), 0.01 * eroded) << cumulative;  // and the boundaries carry a share of it
  EXPECT_LE(std::fabs(v[4]), 1e-4 * eroded) << cumulative;
  EXPECT_NEAR(v[4], v[0] + v[1] + v[2] + v[3] + v[5], 2e-3 * eroded) << cumulative;  // the printed sum, to 4 digits
  std::cout << "[ figures ] open beach over 2 h: " << cumulative << "\n";
}

}  // namespace
