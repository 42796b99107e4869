// The files of a continued run hold the continued run's records from the
// join on and each record once, whether it continues in the folder of the
// run before it (from that run's last output or from an earlier hot start)
// or in a fresh folder.
//
// The case: the 12 x 6 Cartesian channel of the whole-run tables over a bed
// that rises eastward out of the water (0.75 m deep at the west side, land
// 0.35 m high at the east), a level that rises 0.3 m at the west side in
// the first half hour and falls again, so that the shoreline moves; 30 s
// steps, solution files every 0.2 h (0.5 h is no output time), observation
// cells every minute, a save point, the Tecplot history; a wind that blows
// from 0.5 h on only, so that a run without the wind cards equals the
// straight run up to 0.5 h. Each case is checked against the straight run
// of the same cards, read with h5py: every record once, at the straight
// run's times, within 1e-6 of each dataset's largest value.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../../output/h5_check.h"
#include "support/grid_kinds.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using xur::test::h5_check;
using xur::test::program_path;
using xur::test::read_file;
using xur::test::read_lines;
using xur::test::run_program;
using xur::test::scratch_dir;

namespace {

const std::string beach_bed = "plane:0.8,-0.001,0";

const std::string case_cards =
    "XUR_VERSION 3.8\nHYDRO_TIMESTEP 30\nTEMPORAL_SCHEME TWO-LEVEL\n"
    "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_CURVE level.xys\nWSE_END\nBOUNDARY_END\n"
    "TIME_LIST_1 1 0 1 0.2\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n"
    "TIME_SERIES_INCREMENT 60\nELEV_OBS_CELLS_BEGIN\n{C1}\n{C2}\nELEV_OBS_CELLS_END\n"
    "SAVE_POINT_LABEL pts\nHYDRO_OUTPUT_INTERVAL 1 min\nSAVE_POINT P1 0 250 250 HYDRO\n"
    "GLOBAL_TECPLOT_FILES ON\n";
const std::string wind_cards = "WIND_SPEED_CURVE wind_s.xys\nWIND_DIRECTION_CURVE wind_d.xys\n";

// The case's inputs in `sub` of the folder: the grid (made once), the
// curves and the cards (`extra` before the end).
void write_case(const scratch_dir& dir, const std::string& sub, const std::string& extra) {
  static std::map<std::string, xur::test::grid_case> made;
  const std::string at = sub + "/";
  const std::string key = dir.file(sub);
  if (made.count(key) == 0) made[key] = xur::test::make_grid_of_kind(dir, xur::test::cartesian, sub, beach_bed);
  const xur::test::grid_case& g = made[key];
  dir.write(at + "level.xys", "XYS 4 3 \"level\"\n0 0\n0.5 0.3\n1 0\n");
  dir.write(at + "wind_s.xys", "XYS 1 3 \"speed\"\n0 0\n0.5 0\n0.6 15\n");
  dir.write(at + "wind_d.xys", "XYS 2 3 \"direction\"\n0 270\n0.5 270\n0.6 270\n");
  dir.write(at + "case.xrcards",
            xur::test::with_values(g.cards + case_cards + extra, g) + "END_PARAMETERS\n");
}

// Runs the case in `sub`; the run must end well.
std::string run_leg(const scratch_dir& dir, const std::string& sub) {
  const xur::test::run_result r = run_program({program_path(), "case.xrcards"}, dir.file(sub));
  EXPECT_EQ(r.status, 0) << sub << "\n" << r.output;
  return r.output;
}

// The script that holds every dataset of the file against the straight
// run's file `ref`: the times from `from` h on (all when negative) each
// once, and the values within 1e-6 of the dataset's largest.
std::string same_records(const std::string& ref, double from) {
  return "ref = h5py.File('" + ref + "', 'r')\nfrom_time = " + std::to_string(from) + R"(
def datasets(g, at=''):
    out = {}
    for k, v in g.items():
        if isinstance(v, h5py.Group):
            if 'Times' in v: out[at + k] = v
            else: out.update(datasets(v, at + k + '/'))
    return out
a, b = datasets(ref), datasets(f)
check(sorted(a) == sorted(b), 'datasets %s against %s' % (sorted(b), sorted(a)))
for n in a:
    if n not in b: continue
    ta, tb = a[n]['Times'][()], b[n]['Times'][()]
    keep = ta >= from_time - 1e-4 if from_time >= 0 else np.ones(len(ta), bool)
    check(len(set(tb.tolist())) == len(tb), n + ' holds a time twice: %s' % tb.tolist())
    check(np.array_equal(ta[keep], tb), n + ' times %s against %s' % (tb.tolist(), ta[keep].tolist()))
    if not np.array_equal(ta[keep], tb): continue
    va, vb = a[n]['Values'][()][keep], b[n]['Values'][()]
    scale = max(np.max(np.abs(va)), 1e-30)
    for r in range(len(tb)):
        worst = np.max(np.abs(va[r] - vb[r]))
        check(worst <= 1e-6 * scale, '%s at %.3f h differs by %.3g (largest %.3g)' % (n, tb[r], worst, scale))
)";
}

// The lines of a series from its first record at `from` h or later.
std::vector<std::string> records_from(const std::string& file, double from, bool save_point) {
  std::vector<std::string> out;
  bool records = !save_point;
  for (const std::string& line : read_lines(file)) {
    if (save_point && !records) {
      records = line.rfind("SCALAR_TS_BEGIN", 0) == 0;
      continue;
    }
    if (line.empty() || line[0] == '%') continue;
    if (!out.empty() || std::stod(line) >= from - 1e-4) out.push_back(line);
  }
  return out;
}

// The times of a text series' records: lines after its header lines that
// open with a number (observation cells: every line but "%" lines; save
// points: after the *_TS_BEGIN line).
std::vector<double> series_times(const std::string& file, bool save_point) {
  std::vector<double> times;
  for (const std::string& line : records_from(file, -1e30, save_point)) times.push_back(std::stod(line));
  return times;
}

struct ContinuedFiles : ::testing::Test {
  scratch_dir dir{"continued"};
  void SetUp() override {
    if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
    // The straight run: 0 to 1 h with the wind.
    write_case(dir, "straight", "DURATION_RUN 1\n" + wind_cards);
    run_leg(dir, "straight");
  }
  std::string straight(const std::string& name) const { return dir.file("straight/" + name); }
};

}  // namespace

// A run without the wind goes to 1 h and leaves a hot start at 0.5 h; the
// wind switched on, the run continued from 0.5 h in the same folder writes
// this run's records from the join on: the windless run's records of 0.6 h
// to 1 h are replaced, with one line saying so, those before stay; every
// series holds each time once, the join's minute (off the solution files'
// list) among them.
TEST_F(ContinuedFiles, AJoinBeforeTheFoldersLastOutputWithACardChanged) {
  write_case(dir, "chain", "DURATION_RUN 1\nHOT_START_TIME 0.5\nHOT_START_OUTPUT_FILE hot.h5\n");
  run_leg(dir, "chain");
  write_case(dir, "chain", "DURATION_RUN 1\nINITIAL_CONDITION_FILE hot.h5\n" + wind_cards);
  const std::string console = run_leg(dir, "chain");
  EXPECT_TRUE(xur::test::has_line(xur::test::split_lines(console),
                                   "Records of an earlier run from 0.600 hours on replaced: case_wse.h5"))
      << console;

  for (const char* name : {"case_wse.h5", "case_vel.h5"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(h5_check(dir, dir.file(std::string("chain/") + name), same_records(straight(name), -1.0)), "done\n");
  }
  // The series: the straight run's records, each once.
  for (const char* name : {"case_eta.txt", "case_u.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(series_times(dir.file(std::string("chain/") + name), false), series_times(straight(name), false));
    EXPECT_EQ(records_from(dir.file(std::string("chain/") + name), 0.5, false), records_from(straight(name), 0.5, false));
  }
  EXPECT_EQ(series_times(dir.file("chain/case_eta.sp"), true), series_times(straight("case_eta.sp"), true));
  EXPECT_EQ(records_from(dir.file("chain/case_eta.sp"), 0.5, true), records_from(straight("case_eta.sp"), 0.5, true));
  // The Tecplot history: every zone once, the straight run's from the join.
  const auto zones = [](const std::string& file) {
    std::vector<std::string> out;
    for (const std::string& line : read_lines(file))
      if (line.find("zone t=") != std::string::npos) out.push_back(line);
    return out;
  };
  EXPECT_EQ(zones(dir.file("chain/case_tecplot.his")), zones(straight("case_tecplot.his")));
}

// Continued from the hot start in a fresh folder, the run writes what the
// straight run's folder holds from the join on: the solution records (the
// join's own with its dry cells dry), the save point list and series, the
// observation series.
TEST_F(ContinuedFiles, AContinuationInAFreshFolder) {
  write_case(dir, "first", "DURATION_RUN 0.4\nHOT_START_TIME 0.4\nHOT_START_OUTPUT_FILE hot.h5\n");
  run_leg(dir, "first");
  write_case(dir, "fresh", "DURATION_RUN 1\nINITIAL_CONDITION_FILE hot.h5\n" + wind_cards);
  fs::copy_file(dir.file("first/hot.h5"), dir.file("fresh/hot.h5"));
  run_leg(dir, "fresh");

  for (const char* name : {"case_wse.h5", "case_vel.h5"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(h5_check(dir, dir.file(std::string("fresh/") + name), same_records(straight(name), 0.4)), "done\n");
  }
  ASSERT_TRUE(xur::test::file_exists(dir.file("fresh/case.spx")));
  EXPECT_EQ(read_file(dir.file("fresh/case.spx")), read_file(straight("case.spx")));
  EXPECT_EQ(records_from(dir.file("fresh/case_eta.sp"), 0.4, true), records_from(straight("case_eta.sp"), 0.4, true));
  EXPECT_EQ(records_from(dir.file("fresh/case_eta.txt"), 0.4, false), records_from(straight("case_eta.txt"), 0.4, false));
}

// The plain chain, continued at its last output (0.5 h, off the solution
// files' list, on the observation cells' minutes): the observation series
// hold the join's record once.
TEST_F(ContinuedFiles, ObservationCellsHoldEachRecordOnce) {
  write_case(dir, "chain", "DURATION_RUN 0.5\nHOT_START_TIME 0.5\nHOT_START_OUTPUT_FILE hot.h5\n" + wind_cards);
  run_leg(dir, "chain");
  write_case(dir, "chain", "DURATION_RUN 1\nINITIAL_CONDITION_FILE hot.h5\n" + wind_cards);
  run_leg(dir, "chain");
  for (const char* name : {"case_eta.txt", "case_v.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(series_times(dir.file(std::string("chain/") + name), false), series_times(straight(name), false));
  }
  EXPECT_EQ(series_times(dir.file("chain/case_eta.sp"), true), series_times(straight("case_eta.sp"), true));
}

// A weir between two basins, the western one driven by a rising level: the
// weir's flow file of a run continued in its folder from an earlier hot
// start is the straight run's, line for line: the lines before the join
// stay, those after it are this run's, each time once.
TEST(ContinuedStructureFiles, AWeirsFlowFileIsAppendedTo) {
  scratch_dir dir("continuedweir");
  const std::string weir =
      "WEIR_BEGIN\nNUMBER_WEIRS 1\nNUM_CELL_WEIRS 1\nCELLS 14\nDISTRIBUTION_COEFFICIENT 1\nORIENTATION 2\n"
      "TYPE 1\nFLOW_COEFFICIENT 0.5443 0.5443\nCREST_ELEVATION 0.0\nMETH 1\nWEIR_END\n";
  const std::string cards = "XUR_VERSION 3.8\nHYDRO_TIMESTEP 30\nTEMPORAL_SCHEME TWO-LEVEL\n"
                            "BOUNDARY_BEGIN\nCELLSTRING basins.bid 1\nWSE_BEGIN\nWSE_CURVE level.xys\nWSE_END\n"
                            "BOUNDARY_END\n" + weir;
  for (const char* sub : {"straight", "chain"}) {
    fs::create_directories(dir.file(sub));
    const std::string at = std::string(sub) + "/";
    dir.write(at + "basins.bid", "1\n3\n1 10 19\n");
    dir.write(at + "level.xys", "XYS 4 2 \"level\"\n0 0\n1 0.4\n");
  }
  const auto leg = [&](const char* sub, const std::string& text) {
    scratch_dir grid_dir("weirgrid");
    const std::string grid = xur::test::make_grid(grid_dir, "case",
        {"ni=9", "nj=3", "dx=50", "dy=50", "depth=const:3", "land=5:5,1:1", "land=5:5,3:3"});
    fs::copy_file(grid_dir.file("case_grid.h5"), dir.file(std::string(sub) + "/case_grid.h5"),
                  fs::copy_options::overwrite_existing);
    dir.write(std::string(sub) + "/case.xrcards", grid + cards + text + "END_PARAMETERS\n");
    run_leg(dir, sub);
  };
  leg("straight", "DURATION_RUN 0.5\n");
  leg("chain", "DURATION_RUN 0.5\nHOT_START_TIME 0.25\nHOT_START_OUTPUT_FILE hot.h5\n");
  leg("chain", "DURATION_RUN 0.5\nINITIAL_CONDITION_FILE hot.h5\n");
  const std::vector<std::string> want = read_lines(dir.file("straight/fort.108"));
  EXPECT_EQ(want.size(), 60u);
  EXPECT_EQ(read_lines(dir.file("chain/fort.108")), want);
}

// A flow statistics window lengthened between the runs (0 to 0.6 h, then
// 0 to 1 h) goes on from the samples the hot start at 0.5 h carries: the
// statistics file holds the straight run's window of 0 to 1 h, and the
// earlier run's window of 0 to 0.6 h no more. A window that ended before
// the hot start (0 to 0.3 h) carries no samples: the file keeps it, and
// the run says so.
TEST_F(ContinuedFiles, ALengthenedStatisticsWindow) {
  write_case(dir, "stat", "DURATION_RUN 1\nFLOW_STATISTICS 0 1 0.1\n" + wind_cards);
  run_leg(dir, "stat");
  write_case(dir, "chain",
             "DURATION_RUN 0.8\nHOT_START_TIME 0.5\nHOT_START_OUTPUT_FILE hot.h5\nFLOW_STATISTICS 0 0.6 0.1\n");
  run_leg(dir, "chain");
  write_case(dir, "chain", "DURATION_RUN 1\nINITIAL_CONDITION_FILE hot.h5\nFLOW_STATISTICS 0 1 0.1\n" + wind_cards);
  run_leg(dir, "chain");
  EXPECT_EQ(h5_check(dir, dir.file("chain/case_stat.h5"), same_records(dir.file("stat/case_stat.h5"), -1.0)),
            "done\n");

  write_case(dir, "kept", "DURATION_RUN 0.5\nHOT_START_TIME 0.5\nHOT_START_OUTPUT_FILE hot.h5\nFLOW_STATISTICS 0 0.3 0.1\n");
  run_leg(dir, "kept");
  const std::string before = read_file(dir.file("kept/case_stat.h5"));
  write_case(dir, "kept", "DURATION_RUN 1\nINITIAL_CONDITION_FILE hot.h5\nFLOW_STATISTICS 0 1 0.1\n");
  const std::string console = run_leg(dir, "kept");
  EXPECT_TRUE(xur::test::has_lines(
      console, {"Flow statistics already written: case_stat.h5 keeps the window 0.000-0.300 hours",
                "  The hot start at 0.500 hours carries no samples of the window 0.000-1.000 hours"}))
      << console;
  EXPECT_EQ(read_file(dir.file("kept/case_stat.h5")), before);
}
