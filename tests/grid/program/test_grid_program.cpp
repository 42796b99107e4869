// The grid cards and summary in whole runs of the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using xur::test::read_file;
using xur::test::run_program;
using xur::test::scratch_dir;
using xur::test::trimmed_lines;

// True when `wanted` stand in `lines` in this order, one after the other
// or with other lines between them.
bool in_order(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  // The cursor only moves forward, so each wanted line must stand after the match before it; an
  // empty `wanted` gives true.
  auto at = lines.begin();
  for (const auto& w : wanted) {
    at = std::find(at, lines.end(), w);
    if (at == lines.end()) return false;
    // Stepping past the match keeps one line from answering for two equal entries in `wanted`.
    ++at;
  }
  return true;
}

TEST(GridProgram, SummaryOfTheGridCards) {
  scratch_dir dir("gridrun");
  // Without a cards= word the tool writes no card lines, so the test supplies its own below and
  // can choose the angle, origin and projection.
  const auto made = run_program({XUR_MAKE_CARTESIAN_GRID, "out=case_grid.h5", "ni=2", "nj=2", "dx=10", "dy=10",
                                 "depth=const:3"},
                                dir.path());
  ASSERT_EQ(made.status, 0) << made.output;
  // There is no GRID_FILE card here: the grid file's name stands only in BATHYMETRY_DATASET, yet
  // the summary must show it as the grid file.
  dir.write("case.xrcards",
            "GRID_CELL_TYPES Grid/CellTypes\nBATHYMETRY_DATASET case_grid.h5 Grid/Depth\n"
            "GRID_ANGLE 30\nGRID_ORIGIN_X 500000\nGRID_ORIGIN_Y 3300000\nAVERAGE_LATITUDE 30\n"
            "HORIZONTAL_PROJECTION_BEGIN\nDATUM NAD83\nSYSTEM UTM\nZONE 17\nUNITS METERS\n"
            "HORIZONTAL_PROJECTION_END\nHYDRO_TIMESTEP 60\nDURATION_RUN 0\nEND_PARAMETERS\n");
  const auto r = run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  // The orientation is the grid angle counted the other way round: 360 - 30 = 330.
  const std::vector<std::string> summary = {
      "Grid",
      "  Grid File:                    case_grid.h5",
      "  Orientation:                  330.000 deg",
      "  x-Origin:                       500000.000 m",
      "  y-Origin:                      3300000.000 m",
      "  Average Latitude:             30.00 deg",
      "  Telescoping:                  OFF",
      "  Horizontal Projection",
      "    Coordinate System:          UTM",
      "    Datum:                      NAD83",
      "    Zone:                         17",
      "    Units:                      METERS",
  };
  const auto console = trimmed_lines(r.output);
  EXPECT_TRUE(in_order(console, summary)) << r.output;
  // The diagnostic file must carry the same summary as the console, in the same order.
  EXPECT_TRUE(in_order(trimmed_lines(read_file(dir.file("XUR_DIAG.txt"))), summary));
  EXPECT_EQ(r.output.find(" not found"), std::string::npos) << r.output;
}

TEST(GridProgram, BadProjectionBlockStopsWithStatusOne) {
  scratch_dir dir("gridstop");
  // The test writes no grid file: the run has to stop on the datum name MSLX, and the message
  // repeats that name on its own line.
  dir.write("case.xrcards", "VERTICAL_PROJECTION_BEGIN\nDATUM MSLX\nVERTICAL_PROJECTION_END\nEND_PARAMETERS\n");
  const auto r = run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(in_order(trimmed_lines(r.output),
                       {"ERROR: Invalid Input Vertical Coordinate Datum:", "MSLX"}))
      << r.output;
}

}  // namespace
