// Warnings where a run will not do what its cards suggest: a ramp that
// outlasts the run (DURATION_RAMP is in days), a tide whose start year
// is 0 because the card file gives no start date, and settings that have no
// effect on the run's grid kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "driver/card_reader.h"
#include "flow_run_fixture.h"
#include "run/model_run.h"
#include "support/grid_kinds.h"

namespace xur::test {
namespace {

struct RunWarnings : flow_run_fixture {};

const std::vector<std::string> ramp_warning = {
    "WARNING: The ramp is longer than the run: the forcing never reaches its full strength",
    "  Ramp (DURATION_RAMP):             72.000 hours",
    "  Run (DURATION_RUN):                6.000 hours",
    "  DURATION_RAMP is in days without a unit word: DURATION_RAMP 3 hrs is three hours"};

}  // namespace

// Both durations in hours; a ramp within the run, or ending with it, says
// nothing.
TEST_F(RunWarnings, RampLongerThanTheRun) {
  struct row {
    std::string ramp;
    bool warns;
  } rows[] = {{"DURATION_RAMP 3", true}, {"DURATION_RAMP 3 hrs", false}, {"DURATION_RAMP 0.25", false}};
  for (const row& c : rows) {
    SCOPED_TRACE(c.ramp);
    SetUp();
    cards("HYDRO_TIMESTEP 60\nDURATION_RUN 6\n" + c.ramp + "\nEND_PARAMETERS\n");
    flow_startup(*run);
    EXPECT_EQ(console_has(ramp_warning), c.warns) << console.out.str();
    EXPECT_EQ(console.out.str().find("The ramp is longer") != std::string::npos, c.warns);
  }
}

// Without STARTING_DATE_TIME the start year is 0: the warning says the run
// has no start date and which card gives it; a start year the table does
// not hold keeps the warning as it was.
TEST_F(RunWarnings, TideWithoutAStartDate) {
  const std::string tide =
      "HYDRO_TIMESTEP 60\nDURATION_RUN 0\n"
      "BOUNDARY_BEGIN\nCELLSTRING west.bid 1\nTIDAL_CONSTITUENTS_BEGIN\nCONSTITUENT M2 0.5 0\n"
      "TIDAL_CONSTITUENTS_END\nBOUNDARY_END\n";
  dir.write("west.bid", "1\n3\n1 5 9\n");
  cards(tide + "END_PARAMETERS\n");
  flow_startup(*run);
  EXPECT_TRUE(console_has({"WARNING: No tidal node factors for the start year 0",
                           "  The constituent table holds the years 1850 to 2050",
                           "  Node factors 1.0 and equilibrium arguments 0.0 are used",
                           "  The run has no start date: the card STARTING_DATE_TIME gives it",
                           "  (STARTING_DATE_TIME 2014-07-01 06:00:00)"}))
      << console.out.str();

  SetUp();
  dir.write("west.bid", "1\n3\n1 5 9\n");
  cards("STARTING_DATE_TIME 1800-01-01 00:00:00\n" + tide + "END_PARAMETERS\n");
  flow_startup(*run);
  EXPECT_TRUE(console_has({"WARNING: No tidal node factors for the start year 1800",
                           "  The constituent table holds the years 1850 to 2050",
                           "  Node factors 1.0 and equilibrium arguments 0.0 are used"}))
      << console.out.str();
  EXPECT_EQ(console.out.str().find("no start date"), std::string::npos) << console.out.str();
}

// On a mesh the ratio limiters, the boundary velocity damping and the
// narrow-channel switch OFF have nothing to act on: each says so once, the
// summary prints what the run uses (no limiter, no damping, the narrow
// channels on), and the levels and currents are those of the run without
// them.
TEST(RunWarningsProgram, SettingsWithoutEffectOnAMeshSaySoOnce) {
  scratch_dir dir("noeffect");
  const grid_case g = make_grid_of_kind(dir, mesh);
  const std::string head = g.cards + with_values(
      "HYDRO_TIMESTEP 60 sec\nDURATION_RUN 0.1 hrs\nTIME_LIST_1 1 0 1 0.0167\nWSE_OUT_TIMES_LIST 1\n"
      "VEL_OUT_TIMES_LIST 1\nSPATIAL_DERIVATIVE_METHOD CBGG\n"
      "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_CONSTANT 0.05\nWSE_END\nBOUNDARY_END\n", g);
  dir.write("plain.xrcards", head + "END_PARAMETERS\n");
  dir.write("unused.xrcards", head + "SLOPE_LIMITER VAN_LEER\nBOUNDARY_VELOCITY_DAMPING 100\n"
                                     "ONE_CELL_WIDE_CHANNELS OFF\nEND_PARAMETERS\n");
  ASSERT_EQ(run_program({program_path(), "plain.xrcards"}, dir.path()).status, 0);
  const auto r = run_program({program_path(), "unused.xrcards"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto lines = split_lines(r.output);
  for (const char* w : {"WARNING: SLOPE_LIMITER VAN_LEER has no effect on a mesh",
                        "WARNING: BOUNDARY_VELOCITY_DAMPING has no effect on a mesh",
                        "WARNING: ONE_CELL_WIDE_CHANNELS OFF has no effect on a mesh"}) {
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(w)), 1) << w << "\n" << r.output;
  }
  EXPECT_TRUE(has_line(lines, "    Slope Limiter:              NONE")) << r.output;
  EXPECT_TRUE(has_line(lines, "    Narrow Channels:            ON")) << r.output;
  EXPECT_EQ(r.output.find("Velocity Damping"), std::string::npos) << r.output;
  if (!have_tool("h5diff")) GTEST_SKIP() << "h5diff is not installed";
  const auto diff = run_shell("h5diff plain_sol.h5 unused_sol.h5 /Simulation", dir.path());
  EXPECT_EQ(diff.status, 0) << diff.output;
}

}  // namespace xur::test
