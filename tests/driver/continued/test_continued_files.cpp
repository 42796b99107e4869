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
// straight run up to 0.5 h. Each case runs through the straight-and-
// continued harness (support/continued_runs.h) and is held to the straight
// run of the same cards: every record once, at the straight run's times,
// within 1e-6 of each field's largest value.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/continued_runs.h"
#include "support/grid_kinds.h"
#include "support/test_support.h"

using xur::test::continued_case;
using xur::test::read_file;
using xur::test::read_lines;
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

// The beach case, run straight from 0 to 1 h with the wind.
continued_case beach(const scratch_dir& dir) {
  continued_case c;
  c.set_up = [&dir](const std::string& sub) {
    const xur::test::grid_case g = xur::test::make_grid_of_kind(dir, xur::test::cartesian, sub, beach_bed);
    dir.write(sub + "/level.xys", "XYS 4 3 \"level\"\n0 0\n0.5 0.3\n1 0\n");
    dir.write(sub + "/wind_s.xys", "XYS 1 3 \"speed\"\n0 0\n0.5 0\n0.6 15\n");
    dir.write(sub + "/wind_d.xys", "XYS 2 3 \"direction\"\n0 270\n0.5 270\n0.6 270\n");
    return g.cards + xur::test::with_values(case_cards, g);
  };
  c.end = "1";
  c.straight_cards = wind_cards;
  c.start_card = "INITIAL_CONDITION_FILE";
  return c;
}

// Runs the case and holds the continued run to the straight run from
// `from` hours on ("": from the join).
xur::test::continued_runs expect_continued_equal(const scratch_dir& dir, const continued_case& c,
                                                 const std::string& from = "") {
  const auto runs = xur::test::run_straight_and_continued(dir, c);
  EXPECT_TRUE(runs.ran()) << runs.failure();
  if (!runs.ran()) return runs;
  xur::test::compare_options o;
  o.from = from;
  const auto compared = xur::test::compare_continued(dir, c, runs, o);
  EXPECT_GT(compared.records, 0) << compared.output;
  EXPECT_EQ(compared.status, 0) << compared.output;
  return runs;
}

struct ContinuedFiles : ::testing::Test {
  scratch_dir dir{"continued"};
  void SetUp() override {
    if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  }
};

}  // namespace

// A run without the wind goes to 1 h and leaves a hot start at 0.5 h; the
// wind switched on, the run continued from 0.5 h in the same folder writes
// this run's records from the join on: the windless run's records of 0.6 h
// to 1 h are replaced, with one line saying so, those before stay; every
// output holds each time once, the join's minute (off the solution files'
// list) among them.
TEST_F(ContinuedFiles, AJoinBeforeTheFoldersLastOutputWithACardChanged) {
  continued_case c = beach(dir);
  c.folders = xur::test::leg_folders::same;
  c.legs = {{"0.5", "", "", "1"}, {"1", wind_cards}};
  const auto runs = expect_continued_equal(dir, c);
  ASSERT_EQ(runs.legs.size(), 2u);
  EXPECT_TRUE(xur::test::has_line(xur::test::split_lines(runs.legs.back().output),
                                  "Records of an earlier run from 0.600 hours on replaced: case_wse.h5"))
      << runs.legs.back().output;
}

// Continued from the hot start in a fresh folder, the run writes what the
// straight run's folder holds from the join on: the solution records (the
// join's own with its dry cells dry), the save point list and series, the
// observation series, the Tecplot history (the join's record with the
// straight run's depths and currents in the ghost cells, at the walls and
// beyond the level boundary).
TEST_F(ContinuedFiles, AContinuationInAFreshFolder) {
  continued_case c = beach(dir);
  c.legs = {{"0.4"}, {"1", wind_cards}};
  const auto runs = expect_continued_equal(dir, c);
  ASSERT_EQ(runs.continued_folders.size(), 2u);
  const std::string list = runs.continued_folders.back() + "/case.spx";
  ASSERT_TRUE(xur::test::file_exists(list));
  EXPECT_EQ(read_file(list), read_file(runs.straight_folder + "/case.spx"));
}

// The plain chain, continued at its last output (0.5 h, off the solution
// files' list, on the observation cells' minutes): the observation series
// hold the join's record once, and every record of the folder is the
// straight run's.
TEST_F(ContinuedFiles, ObservationCellsHoldEachRecordOnce) {
  continued_case c = beach(dir);
  c.folders = xur::test::leg_folders::same;
  c.legs = {{"0.5", wind_cards}, {"1", wind_cards}};
  expect_continued_equal(dir, c, "0");
}

// A flow statistics window lengthened between the runs (0 to 0.6 h, then
// 0 to 1 h) goes on from the samples the hot start at 0.5 h carries: the
// statistics file holds the straight run's window of 0 to 1 h, and the
// earlier run's window of 0 to 0.6 h no more. A window that ended before
// the hot start (0 to 0.3 h) carries no samples: the file keeps it, and
// the run says so.
TEST_F(ContinuedFiles, ALengthenedStatisticsWindow) {
  continued_case c = beach(dir);
  c.straight_cards = wind_cards + "FLOW_STATISTICS 0 1 0.1\n";
  c.folders = xur::test::leg_folders::same;
  c.legs = {{"0.5", "FLOW_STATISTICS 0 0.6 0.1\n", "", "0.8"}, {"1", "FLOW_STATISTICS 0 1 0.1\n" + wind_cards}};
  expect_continued_equal(dir, c);

  scratch_dir kept_dir("continued_kept");
  continued_case kept = beach(kept_dir);
  kept.folders = xur::test::leg_folders::same;
  kept.legs = {{"0.5", "FLOW_STATISTICS 0 0.3 0.1\n"}, {"1", "FLOW_STATISTICS 0 1 0.1\n"}};
  std::string before;
  kept.before_leg = [&before](const std::string& folder, std::size_t) { before = read_file(folder + "/case_stat.h5"); };
  const auto runs = xur::test::run_straight_and_continued(kept_dir, kept);
  ASSERT_TRUE(runs.ran()) << runs.failure();
  EXPECT_TRUE(xur::test::has_lines(
      runs.legs.back().output,
      {"Flow statistics already written: case_stat.h5 keeps the window 0.000-0.300 hours",
       "  The hot start at 0.500 hours carries no samples of the window 0.000-1.000 hours"}))
      << runs.legs.back().output;
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(read_file(runs.continued_folders.back() + "/case_stat.h5"), before);
}

// A weir between two basins, the western one driven by a rising level: the
// weir's flow file of a run continued in its folder from an earlier hot
// start is the straight run's, line for line: the lines before the join
// stay, those after it are this run's, each time once.
TEST(ContinuedStructureFiles, AWeirsFlowFileIsAppendedTo) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  scratch_dir dir("continuedweir");
  const std::string weir =
      "WEIR_BEGIN\nNUMBER_WEIRS 1\nNUM_CELL_WEIRS 1\nCELLS 14\nDISTRIBUTION_COEFFICIENT 1\nORIENTATION 2\n"
      "TYPE 1\nFLOW_COEFFICIENT 0.5443 0.5443\nCREST_ELEVATION 0.0\nMETH 1\nWEIR_END\n";
  continued_case c;
  c.set_up = [&dir](const std::string& sub) {
    scratch_dir grid_dir("weirgrid");
    const std::string grid = xur::test::make_grid(
        grid_dir, "case", {"ni=9", "nj=3", "dx=50", "dy=50", "depth=const:3", "land=5:5,1:1", "land=5:5,3:3"});
    std::filesystem::copy_file(grid_dir.file("case_grid.h5"), dir.file(sub + "/case_grid.h5"),
                               std::filesystem::copy_options::overwrite_existing);
    dir.write(sub + "/basins.bid", "1\n3\n1 10 19\n");
    dir.write(sub + "/level.xys", "XYS 4 2 \"level\"\n0 0\n1 0.4\n");
    return grid;
  };
  c.cards = "XUR_VERSION 3.8\nHYDRO_TIMESTEP 30\nTEMPORAL_SCHEME TWO-LEVEL\n"
            "BOUNDARY_BEGIN\nCELLSTRING basins.bid 1\nWSE_BEGIN\nWSE_CURVE level.xys\nWSE_END\n"
            "BOUNDARY_END\n" + weir;
  c.end = "0.5";
  c.folders = xur::test::leg_folders::same;
  c.start_card = "INITIAL_CONDITION_FILE";
  c.legs = {{"0.25", "", "", "0.5"}, {"0.5"}};
  const auto runs = expect_continued_equal(dir, c, "0");
  ASSERT_EQ(runs.continued_folders.size(), 2u);
  const std::vector<std::string> want = read_lines(runs.straight_folder + "/fort.108");
  EXPECT_EQ(want.size(), 60u);
  EXPECT_EQ(read_lines(runs.continued_folders.back() + "/fort.108"), want);
}

// A child grid nested in a parent run's tide, its boundary levels echoed
// to a series file: continued in its folder from a hot start at 0.3 h that
// an earlier run went on past, the run refills the window of parent
// records around the join and echoes it again. The echo file is the
// straight run's, line for line: the rows before the window stay, those
// from it on (the earlier run's among them) are this run's, each once.
TEST(ContinuedNestedEcho, TheEchoOfTheParentsLevelsIsCutAtTheJoin) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  scratch_dir dir("continuednest");
  const std::string timing = "HYDRO_TIMESTEP 60\nSTARTING_DATE_TIME 2014-03-01 00:00:00\n";
  const std::string parent_grid = xur::test::make_grid(
      dir, "parent", {"ni=20", "nj=3", "dx=500", "dy=500", "depth=const:10"});
  dir.write("parent.bid", "1\n3\n1 21 41\n");
  dir.write("parent.xrcards", parent_grid + timing + "DURATION_RUN 1\nTIME_LIST_1 1 0 1 0.1\nWSE_OUT_TIMES_LIST 1\n"
                              "VEL_OUT_TIMES_LIST 1\nBOUNDARY_BEGIN\nCELLSTRING parent.bid 1\nHARMONIC_BEGIN\n"
                              "HARMONIC 30.0 0.3 0.0\nHARMONIC_END\nBOUNDARY_END\nEND_PARAMETERS\n");
  const auto parent = xur::test::run_program({xur::test::program_path(), "parent.xrcards"}, dir.path());
  ASSERT_EQ(parent.status, 0) << parent.output;

  continued_case c;
  c.set_up = [&dir](const std::string& sub) {
    scratch_dir grid_dir("nestgrid");
    const std::string grid = xur::test::make_grid(grid_dir, "case",
                                                  {"ni=8", "nj=3", "dx=250", "dy=500", "depth=const:10", "x0=2000"});
    std::filesystem::copy_file(grid_dir.file("case_grid.h5"), dir.file(sub + "/case_grid.h5"),
                               std::filesystem::copy_options::overwrite_existing);
    dir.write(sub + "/child.bid", "1\n3\n1 9 17\n");
    return grid;
  };
  c.cards = timing + "TIME_LIST_1 1 0 0.6 0.1\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n"
                     "BOUNDARY_BEGIN\nCELLSTRING child.bid 1\nWSE_BEGIN\nWSE_NEST\nWSE_OUTPUT ON\nWSE_END\n"
                     "PARENT_BEGIN\nCONTROL_FILE " + dir.file("parent.xrcards") + "\nGRID_FILE " +
            dir.file("parent_grid.h5") + "\nPARENT_END\nBOUNDARY_END\n";
  c.end = "0.6";
  c.folders = xur::test::leg_folders::same;
  c.legs = {{"0.3", "", "", "0.6"}, {"0.6"}};
  const auto runs = expect_continued_equal(dir, c, "0");
  ASSERT_EQ(runs.continued_folders.size(), 2u);
  const std::vector<std::string> want = read_lines(runs.straight_folder + "/Nest_bnd_wse1.tsd");
  EXPECT_GT(want.size(), 4u);
  EXPECT_EQ(read_lines(runs.continued_folders.back() + "/Nest_bnd_wse1.tsd"), want);
}
