// A continued run on the paths the module table's continued column does not
// take: a time step halved by the variable step, a join inside the start-up
// ramp, a chain of joins in one folder, a new time step at the join, and a
// run that ends before its hot start. On the 12 x 6 Cartesian grid of the
// whole-run tables, run by the program through the straight-and-continued
// harness (support/continued_runs.h): every record from the join on, the
// join's included, within 1e-6 of each field's largest value.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/continued_runs.h"
#include "support/grid_kinds.h"
#include "support/test_support.h"

namespace {

using xur::test::continued_case;
using xur::test::grid_case;
using xur::test::run_program;
using xur::test::scratch_dir;

// The start date and the levels and currents every `every` hours to `end`.
std::string outputs_to(const std::string& end, const std::string& every = "0.0166667") {
  return "STARTING_DATE_TIME 2014-01-01 00:00:00\nTIME_LIST_1 1 0 " + end + " " + every +
         "\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n";
}

// A tide of amplitude `a` (m) at the west side.
std::string tide_at_west(const std::string& a, const std::string& phase = "0") {
  return "BOUNDARY_BEGIN\n{S1}\nTIDAL_CONSTITUENTS_BEGIN\nCONSTITUENT M2 " + a + " " + phase +
         "\nTIDAL_CONSTITUENTS_END\nBOUNDARY_END\n";
}

// The last line of a run's console that starts with `start`.
std::string last_line(const std::string& output, const std::string& start) {
  std::string found;
  for (const std::string& l : xur::test::split_lines(output))
    if (l.rfind(start, 0) == 0) found = l;
  return found;
}

struct ContinuedPaths : ::testing::Test {
  scratch_dir dir{"continued_paths"};

  // A case on the Cartesian grid: its folders hold the grid and the files
  // (by name and text); `cards` with the grid's placeholders filled follow
  // the grid's card lines.
  continued_case on_the_grid(const std::string& cards, const std::vector<std::pair<std::string, std::string>>& files = {}) {
    continued_case c;
    c.set_up = [this, cards, files](const std::string& sub) {
      const grid_case g = xur::test::make_grid_of_kind(dir, xur::test::cartesian, sub);
      for (const auto& [name, text] : files) dir.write(sub + "/" + name, text);
      return g.cards + xur::test::with_values(cards, g);
    };
    return c;
  }

  // Runs the case; every record of the continued run from the first join
  // on equals the straight run's.
  xur::test::continued_runs expect_continued_equal(const continued_case& c, const xur::test::compare_options& o = {}) {
    const auto runs = xur::test::run_straight_and_continued(dir, c);
    EXPECT_TRUE(runs.ran()) << runs.failure();
    if (!runs.ran()) return runs;
    const auto compared = xur::test::compare_continued(dir, c, runs, o);
    EXPECT_GT(compared.records, 0) << compared.output;
    EXPECT_EQ(compared.status, 0) << compared.output;
    return runs;
  }
};

}  // namespace

// A strong tide on 120 s steps that converge poorly: the first step is
// redone with 60 s, the next two halve the step to 15 s, and it doubles
// back only once the pressure residual has fallen. The join at 120 s falls
// two steps after the last halving, where the straight run goes on with
// 15 s; a continued run that forgot the residual doubled at once.
TEST_F(ContinuedPaths, VariableStepHalvedAtTheJoin) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "needs /usr/bin/python3 with h5py and numpy";
  continued_case c = on_the_grid(outputs_to("0.2") + "HYDRO_TIMESTEP 120 sec\nHYDRO_MAX_ITERATIONS 6\n" +
                                 tide_at_west("1.0"));
  c.end = "0.2";
  c.legs = {{"0.0333333"}, {"0.2"}};
  // The straight run's first step failed and left its dump of the cells,
  // before the join.
  xur::test::compare_options o;
  o.skip = {"case_diag.h5"};
  const auto runs = expect_continued_equal(c, o);
  ASSERT_FALSE(runs.legs.empty());
  EXPECT_NE(last_line(runs.legs.front().output, "ntime=").find("dt=  15.000"), std::string::npos)
      << runs.legs.front().output;
}

// A ramp of 0.2 h, the join at 0.1 h: the boundary level ramps from the
// set-up's start value (0), not from the level the hot start holds there;
// where the boundary gives a current too (a level and a current per cell
// from series), the current ramps from the set-up's as well.
TEST_F(ContinuedPaths, JoinInsideTheRamp) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "needs /usr/bin/python3 with h5py and numpy";
  const std::string level_series =
      "TIME_SERIES\n\"west\" \"m\" 7 3 \"01/01/2014 00:00:00\"\n0 0 0 0 0 0 0\n1800 0.1 0.1 0.1 0.1 0.1 0.1\n"
      "3600 0.2 0.2 0.2 0.2 0.2 0.2\n";
  const std::string current_series = "TIME_SERIES\n\"west\" \"m/s\" 13 3 \"01/01/2014 00:00:00\"\n"
                                     "0 0.1 0 0.1 0 0.1 0 0.1 0 0.1 0 0.1 0\n1800 0.1 0 0.1 0 0.1 0 0.1 0 0.1 0 0.1 0\n"
                                     "3600 0.1 0 0.1 0 0.1 0 0.1 0 0.1 0 0.1 0\n";
  const std::string ramp = outputs_to("0.3") + "HYDRO_TIMESTEP 60 sec\nDURATION_RAMP 0.2 hrs\n";
  struct ramp_case {
    const char* what;
    std::string boundary;
    std::vector<std::pair<std::string, std::string>> files;
  };
  const ramp_case cases[] = {
      {"a tide", tide_at_west("0.5", "90"), {}},
      {"a level and a current",
       "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_DATA wse.tsd\nWSE_END\nVEL_BEGIN\nVEL_DATA vel.tsd\nVEL_END\nBOUNDARY_END\n",
       {{"wse.tsd", level_series}, {"vel.tsd", current_series}}},
  };
  for (const ramp_case& rc : cases) {
    SCOPED_TRACE(rc.what);
    for (const char* sub : {"straight", "leg1", "leg2"}) std::filesystem::remove_all(dir.file(sub));
    continued_case c = on_the_grid(ramp + rc.boundary, rc.files);
    c.end = "0.3";
    c.legs = {{"0.1"}, {"0.3"}};
    expect_continued_equal(c);
  }
}

// One folder, a run and three continuations, each from the hot start the
// one before it wrote (joins at 0.1, 0.2 and 0.3 h, the first two inside
// the ramp, on the three-level scheme), as a modeller runs a long
// simulation piece by piece: the outputs hold the straight run's records,
// each once (the cell areas, a record of the start, among them, in the
// model data file and the ASCII dataset file), the last water balance is
// the straight run's, and the last continuation names the file it starts
// from.
TEST_F(ContinuedPaths, ChainOfThreeJoins) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "needs /usr/bin/python3 with h5py and numpy";
  continued_case c = on_the_grid(outputs_to("0.4") +
                                 "TEMPORAL_SCHEME THREE-LEVEL\nHYDRO_TIMESTEP 60 sec\nDURATION_RAMP 0.25 hrs\n"
                                 "WATER_BALANCE ON\nCELL_AREA_OUTPUT ON\nGLOBAL_SUPER_FILES ON\n" +
                                 tide_at_west("0.5", "90"));
  c.end = "0.4";
  c.legs = {{"0.1"}, {"0.2"}, {"0.3"}, {"0.4"}};
  c.folders = xur::test::leg_folders::same;
  const auto runs = expect_continued_equal(c);
  ASSERT_EQ(runs.legs.size(), 4u);
  const std::string balance = " Cumulative Water Percent Mass Error:";
  EXPECT_FALSE(last_line(runs.straight.output, balance).empty()) << runs.straight.output;
  EXPECT_EQ(last_line(runs.legs.back().output, balance), last_line(runs.straight.output, balance));
  EXPECT_TRUE(xur::test::has_line(xur::test::split_lines(runs.legs.back().output), "  Hot Start File:   hot_start_3.h5"))
      << runs.legs.back().output;
}

// A new HYDRO_TIMESTEP at the join of a three-level run: the first step is
// two-level, as after any change of step, so that it equals the step of
// the two-level scheme from the same hot start; the run says that the step
// changed. (The reference is that two-level run, not the straight run,
// whose step never changes.)
TEST_F(ContinuedPaths, NewTimeStepTakesATwoLevelFirstStep) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "needs /usr/bin/python3 with h5py and numpy";
  const std::string end = "0.1083333";  // one step of 30 s after the join
  continued_case c = on_the_grid(outputs_to(end, "0.0083333") + tide_at_west("0.5", "90"));
  c.end = end;
  c.straight_cards = "HYDRO_TIMESTEP 30 sec\n";
  c.legs = {{"0.1", "TEMPORAL_SCHEME THREE-LEVEL\nHYDRO_TIMESTEP 60 sec\n"},
            {end, "TEMPORAL_SCHEME THREE-LEVEL\nHYDRO_TIMESTEP 30 sec\n"}};
  const auto runs = xur::test::run_straight_and_continued(dir, c);
  ASSERT_TRUE(runs.ran()) << runs.failure();
  EXPECT_TRUE(xur::test::has_line(xur::test::split_lines(runs.legs.back().output),
                                  "Time step changed at the hot start: from 60.000 s to 30.000 s (HYDRO_TIMESTEP)"))
      << runs.legs.back().output;

  // The two-level step from the same hot start, in a folder of its own.
  const std::string two = c.set_up("two");
  std::filesystem::copy_file(runs.hot_starts.front(), dir.file("two/hot_start_1.h5"));
  dir.write("two/case.xrcards", two + "TEMPORAL_SCHEME TWO-LEVEL\nHYDRO_TIMESTEP 30 sec\nDURATION_RUN " + end +
                                    "\nINITIAL_STARTUP_FILE hot_start_1.h5\nEND_PARAMETERS\n");
  const auto r = run_program({xur::test::program_path(), "case.xrcards"}, dir.file("two"));
  ASSERT_EQ(r.status, 0) << r.output;
  dir.write("compare.py", xur::test::compare_outputs_py);
  const auto compared = run_program({xur::test::python3, "compare.py", "--from", "0.1", "--to", end, dir.file("two"),
                                     runs.continued_folders.back(), "case_sol.h5"},
                                    dir.path());
  EXPECT_EQ(compared.status, 0) << compared.output;
}

// A run whose DURATION_RUN ends at or before the time of its hot start
// would take no step and write nothing: it stops, naming both times.
TEST_F(ContinuedPaths, DurationAtOrBeforeTheHotStartStops) {
  continued_case c = on_the_grid(outputs_to("0.1") + "HYDRO_TIMESTEP 60 sec\n" + tide_at_west("0.5"));
  c.end = "0.1";
  c.legs = {{"0.1"}, {"0.2"}};
  const auto runs = xur::test::run_straight_and_continued(dir, c);
  ASSERT_EQ(runs.hot_starts.size(), 1u) << runs.failure();
  const std::string folder = runs.continued_folders.back();
  const std::string cards = xur::test::read_file(folder + "/case.xrcards");
  for (const std::string duration : {"0.1", "0.05"}) {
    SCOPED_TRACE(duration);
    std::string text = cards;
    text.replace(text.find("DURATION_RUN 0.2"), 16, "DURATION_RUN " + duration);
    dir.write("leg2/next.xrcards", text);
    const auto r = run_program({xur::test::program_path(), "next.xrcards"}, folder);
    EXPECT_EQ(r.status, 1) << r.output;
    const std::string hours = duration == "0.1" ? "0.100" : "0.050";
    EXPECT_TRUE(xur::test::has_lines(r.output, {"ERROR: The run ends at or before the time it starts from",
                                                "  Card: DURATION_RUN " + hours + " hours",
                                                "  Hot Start Time:    0.100 hours (hot_start_1.h5)"}))
        << r.output;
  }
}
