// A continued run on the paths the module table's continued column does not
// take: a time step halved by the variable step, a join inside the start-up
// ramp, a chain of joins in one folder, and a new time step at the join. On
// the 12 x 6 Cartesian grid of the whole-run tables, run by the program;
// each continued run's records after the join (the join's included) are
// compared with the straight run's, every field within 1e-6 of its largest
// value in that record.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/grid_kinds.h"
#include "support/test_support.h"

namespace {

using xur::test::grid_case;
using xur::test::run_program;
using xur::test::scratch_dir;

// Compares every dataset of the model data files named after the two
// folders and the join's time (h) at every time of the first folder's at or
// after the join: each record against the record of the same time in the
// second, relative to the largest magnitude of the first's there (-999 is
// no value, and must be none in both). Prints the worst differences; exits
// 1 when one exceeds 1e-6, 2 when a record is missing.
const char* const compare_records_py = R"(
import sys, os, h5py, numpy as np
NULL, TOL = -999.0, 1e-6
a_dir, b_dir, join = sys.argv[1], sys.argv[2], float(sys.argv[3])
found, missing = [], []
def record(where, t, a, b):
    a, b = np.asarray(a, dtype=np.float64), np.asarray(b, dtype=np.float64)
    if a.shape != b.shape or np.any((a == NULL) != (b == NULL)):
        return missing.append('%s at %.6g h: other shape or other cells without a value' % (where, t))
    a, b = a[a != NULL], b[b != NULL]
    scale = float(np.max(np.abs(a), initial=0.0))
    gap = float(np.max(np.abs(a - b), initial=0.0))
    found.append((gap / scale if scale > 0 else (0.0 if gap == 0 else np.inf), where, t, gap, scale))
def walk(ga, gb, name):
    for key, a in ga.items():
        if not isinstance(a, h5py.Group):
            continue
        b = gb.get(key) if gb is not None else None
        if 'Times' not in a or 'Values' not in a:
            walk(a, b, name)
            continue
        ta = a['Times'][()]
        tb = b['Times'][()] if b is not None else np.array([])
        for i, t in enumerate(ta):
            if t < join - 1e-6:
                continue
            at = np.nonzero(np.abs(tb - t) < 1e-6)[0]
            if len(at) != 1:
                missing.append('%s%s at %.6g h: %d records in the continued run' % (name, a.name, t, len(at)))
                continue
            record(name + a.name, t, a['Values'][i], b['Values'][at[0]])
for name in sys.argv[4:]:
    with h5py.File(os.path.join(a_dir, name), 'r') as fa, h5py.File(os.path.join(b_dir, name), 'r') as fb:
        walk(fa, fb, name + ':')
for m in missing[:10]:
    print(m)
found.sort(key=lambda f: -f[0])
for rel, where, t, gap, scale in found[:6]:
    print('%s at %.6g h: differs by %.3g where the largest value is %.3g (%.3g of it)' % (where, t, gap, scale, rel))
print('%d records compared' % len(found))
sys.exit(2 if missing or not found else (1 if found[0][0] > TOL else 0))
)";

// The card lines every run of these cases shares: the grid, the start date
// and the levels and currents every minute to `end` hours.
std::string case_head(const grid_case& g, const std::string& end, const std::string& every = "0.0166667") {
  return g.cards + "STARTING_DATE_TIME 2014-01-01 00:00:00\nTIME_LIST_1 1 0 " + end + " " + every +
         "\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n";
}

// A tide of amplitude `a` (m) at the west side.
std::string tide_at_west(const std::string& a, const std::string& phase = "0") {
  return "BOUNDARY_BEGIN\n{S1}\nTIDAL_CONSTITUENTS_BEGIN\nCONSTITUENT M2 " + a + " " + phase +
         "\nTIDAL_CONSTITUENTS_END\nBOUNDARY_END\n";
}

struct ContinuedPaths : ::testing::Test {
  scratch_dir dir{"continued_paths"};

  // A folder with the grid; its card lines and placeholders.
  grid_case folder(const std::string& sub) { return xur::test::make_grid_of_kind(dir, xur::test::cartesian, sub); }

  // Runs the cards (placeholders filled for the grid) in the folder; the
  // run must end well.
  std::string run(const std::string& sub, const grid_case& g, const std::string& cards) {
    dir.write(sub + "/case.xrcards", xur::test::with_values(cards, g) + "END_PARAMETERS\n");
    const auto r = run_program({xur::test::program_path(), "case.xrcards"}, dir.file(sub));
    EXPECT_EQ(r.status, 0) << sub << "\n" << r.output;
    return r.output;
  }

  // Compares the solution files of the two folders from the join (h) on.
  void expect_equal_from(const std::string& straight, const std::string& continued, const std::string& join) {
    dir.write("compare.py", compare_records_py);
    const auto r = run_program({xur::test::python3, "compare.py", dir.file(straight), dir.file(continued), join,
                                "case_sol.h5"},
                               dir.path());
    EXPECT_EQ(r.status, 0) << continued << " against " << straight << " from " << join << " h\n" << r.output;
  }

  // Straight to `end`, and stopped at `join` with a hot start and continued
  // from it, each in a folder of its own below `where`, with the files (by
  // name and text) in each; every record from the join on equal.
  void straight_and_continued(const std::string& where, const std::string& cards, const std::string& join,
                              const std::string& end, const std::vector<std::pair<std::string, std::string>>& files = {},
                              std::string* half_output = nullptr) {
    const std::string straight = where + "/straight", half = where + "/half", continued = where + "/continued";
    grid_case g;
    for (const std::string& sub : {straight, half, continued}) {
      g = folder(sub);
      for (const auto& [name, text] : files) dir.write(sub + "/" + name, text);
    }
    run(straight, g, case_head(g, end) + "DURATION_RUN " + end + " hrs\n" + cards);
    const std::string out = run(half, g, case_head(g, end) + "DURATION_RUN " + join +
                                             " hrs\nHOT_START_OUTPUT_FILE hot.h5\nHOT_START_TIME " + join + "\n" + cards);
    if (half_output) *half_output = out;
    std::filesystem::copy_file(dir.file(half + "/hot.h5"), dir.file(continued + "/hot.h5"));
    run(continued, g, case_head(g, end) + "DURATION_RUN " + end + " hrs\nINITIAL_STARTUP_FILE hot.h5\n" + cards);
    expect_equal_from(straight, continued, join);
  }

  // The last line of a run's console that starts with `start`.
  static std::string last_line(const std::string& output, const std::string& start) {
    std::string found;
    for (const std::string& l : xur::test::split_lines(output))
      if (l.rfind(start, 0) == 0) found = l;
    return found;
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
  std::string half;
  straight_and_continued("tide", "HYDRO_TIMESTEP 120 sec\nHYDRO_MAX_ITERATIONS 6\n" + tide_at_west("1.0"), "0.0333333",
                         "0.2", {}, &half);
  EXPECT_NE(last_line(half, "ntime=").find("dt=  15.000"), std::string::npos) << half;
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
  const std::string ramp = "HYDRO_TIMESTEP 60 sec\nDURATION_RAMP 0.2 hrs\n";
  {
    SCOPED_TRACE("a tide");
    straight_and_continued("tide", ramp + tide_at_west("0.5", "90"), "0.1", "0.3");
  }
  {
    SCOPED_TRACE("a level and a current");
    straight_and_continued("series", ramp + "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_DATA wse.tsd\nWSE_END\nVEL_BEGIN\n"
                                  "VEL_DATA vel.tsd\nVEL_END\nBOUNDARY_END\n",
                           "0.1", "0.3", {{"wse.tsd", level_series}, {"vel.tsd", current_series}});
  }
}

// One folder, a run and three continuations, each from the hot start the
// one before it wrote (joins at 0.1, 0.2 and 0.3 h, the first two inside
// the ramp), as a modeller runs a long simulation piece by piece: the
// solution file holds the straight run's records, and the last water
// balance is the straight run's.
TEST_F(ContinuedPaths, ChainOfThreeJoins) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "needs /usr/bin/python3 with h5py and numpy";
  grid_case g;
  for (const char* sub : {"straight", "chain"}) g = folder(sub);
  const std::string cards =
      "TEMPORAL_SCHEME THREE-LEVEL\nHYDRO_TIMESTEP 60 sec\nDURATION_RAMP 0.25 hrs\nWATER_BALANCE ON\n" + tide_at_west("0.5", "90");
  const std::string end = "0.4";
  const std::string straight = run("straight", g, case_head(g, end) + "DURATION_RUN " + end + " hrs\n" + cards);
  std::string last;
  for (const std::string to : {"0.1", "0.2", "0.3", "0.4"}) {
    const std::string from = to == "0.1" ? "" : "INITIAL_STARTUP_FILE hot.h5\n";
    last = run("chain", g, case_head(g, end) + from + "DURATION_RUN " + to + " hrs\nHOT_START_OUTPUT_FILE hot.h5\n" +
                            "HOT_START_TIME " + to + "\n" + cards);
  }
  expect_equal_from("straight", "chain", "0.1");
  const std::string balance = " Cumulative Water Percent Mass Error:";
  EXPECT_FALSE(last_line(straight, balance).empty()) << straight;
  EXPECT_EQ(last_line(last, balance), last_line(straight, balance));
  // The last continuation named the file it started from.
  EXPECT_TRUE(xur::test::has_line(xur::test::split_lines(last), "  Hot Start File:   hot.h5"))
      << last;
}

// A new HYDRO_TIMESTEP at the join of a three-level run: the first step is
// two-level, as after any change of step, so that it equals the two-level
// scheme's step from the same state; the run says that the step changed.
TEST_F(ContinuedPaths, NewTimeStepTakesATwoLevelFirstStep) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "needs /usr/bin/python3 with h5py and numpy";
  grid_case g;
  for (const char* sub : {"half", "three", "two"}) g = folder(sub);
  const std::string tide = tide_at_west("0.5", "90");
  const std::string end = "0.1083333";  // one step of 30 s after the join
  run("half", g, case_head(g, end) + "TEMPORAL_SCHEME THREE-LEVEL\nHYDRO_TIMESTEP 60 sec\nDURATION_RUN 0.1 hrs\n"
                                "HOT_START_OUTPUT_FILE hot.h5\nHOT_START_TIME 0.1\n" + tide);
  const std::string continued = case_head(g, end, "0.0083333") + "HYDRO_TIMESTEP 30 sec\nDURATION_RUN " + end +
                                " hrs\nINITIAL_STARTUP_FILE hot.h5\n" + tide;
  for (const std::string sub : {"three", "two"}) std::filesystem::copy_file(dir.file("half/hot.h5"), dir.file(sub + "/hot.h5"));
  const std::string three = run("three", g, continued + "TEMPORAL_SCHEME THREE-LEVEL\n");
  run("two", g, continued + "TEMPORAL_SCHEME TWO-LEVEL\n");
  expect_equal_from("two", "three", "0.1");
  EXPECT_TRUE(xur::test::has_line(xur::test::split_lines(three),
                                  "Time step changed at the hot start: from 60.000 s to 30.000 s (HYDRO_TIMESTEP)"))
      << three;
}

// A run whose DURATION_RUN ends at or before the time of its hot start
// would take no step and write nothing: it stops, naming both times.
TEST_F(ContinuedPaths, DurationAtOrBeforeTheHotStartStops) {
  grid_case g = folder("case");
  const std::string tide = tide_at_west("0.5");
  run("case", g, case_head(g, "0.1") + "HYDRO_TIMESTEP 60 sec\nDURATION_RUN 0.1 hrs\nHOT_START_OUTPUT_FILE hot.h5\n"
                               "HOT_START_TIME 0.1\n" + tide);
  for (const std::string duration : {"0.1", "0.05"}) {
    SCOPED_TRACE(duration);
    dir.write("case/next.xrcards", case_head(g, "0.1") + "HYDRO_TIMESTEP 60 sec\nDURATION_RUN " + duration +
                                       " hrs\nINITIAL_STARTUP_FILE hot.h5\n" + xur::test::with_values(tide, g) +
                                       "END_PARAMETERS\n");
    const auto r = run_program({xur::test::program_path(), "next.xrcards"}, dir.file("case"));
    EXPECT_EQ(r.status, 1) << r.output;
    const std::string padded = duration.size() == 3 ? duration + "00" : duration + "0";
    EXPECT_TRUE(xur::test::has_lines(r.output, {"ERROR: The run ends at or before the time it starts from",
                                                "  Card: DURATION_RUN " + padded + " hours",
                                                "  Hot Start Time:    0.100 hours (hot.h5)"}))
        << r.output;
  }
}
