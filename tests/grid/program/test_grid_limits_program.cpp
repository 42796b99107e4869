// Grid files that declare more than they hold or more than memory takes,
// in whole runs of the program under a limit on its address space: each
// stops at once with status 1, a message naming the file, and the wait.

#include <gtest/gtest.h>
#include <hdf5.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "support/bay_telescoping.h"
#include "support/file_guard.h"
#include "support/test_support.h"

namespace {

using xur::test::read_lines;
using xur::test::run_result;
using xur::test::scratch_dir;
using xur::test::split_lines;
using xur::test::trimmed_lines;

// AddressSanitizer reserves terabytes of address space for its shadow
// memory at start-up, so a sanitized program cannot start under a limit on
// its address space at all.
#ifdef XUR_SANITIZED
#define SKIP_UNDER_ADDRESS_LIMIT() \
  GTEST_SKIP() << "AddressSanitizer cannot run under `ulimit -v`: its shadow memory needs terabytes of address space"
#else
#define SKIP_UNDER_ADDRESS_LIMIT() static_cast<void>(0)
#endif

// The program on `cards` in `dir` with at most `kib` KiB of address space
// and no console input. Returns its result and how long it took.
run_result run_limited(const scratch_dir& dir, const std::string& cards, long kib, double& seconds) {
  const auto start = std::chrono::steady_clock::now();
  run_result r = xur::test::run_shell(
      "ulimit -v " + std::to_string(kib) + " && exec " + xur::test::program_path() + " " + cards + " </dev/null",
      dir.path());
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r;
}

// The last lines of a stop: the message lines (no wait: the input is no
// terminal).
void expect_stop(const run_result& r, const std::vector<std::string>& message) {
  EXPECT_EQ(r.status, 1) << r.output;
  const auto lines = trimmed_lines(r.output);
  ASSERT_GE(lines.size(), message.size()) << r.output;
  const std::vector<std::string>& expected = message;
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(expected.size()), lines.end()), expected)
      << r.output;
}

// A count of 100,000,000 records over a file that ends after four: the
// reader stores records as it reads them, so the count costs nothing.
TEST(GridLimitsProgram, TelescopingCountBeyondItsRecordsStopsAtOnce) {
  SKIP_UNDER_ADDRESS_LIMIT();
  scratch_dir dir("tellimit");
  dir.write("bay.tel", xur::test::bay_telescoping_text("0 0 0 100000000"));
  dir.write("bay.xrcards", "END_PARAMETERS\n");
  double seconds = 0.0;
  const run_result r = run_limited(dir, "bay.xrcards", 400000, seconds);
  expect_stop(r, {"ERROR: Problem reading telescoping file:", "bay.tel", "  Record: 5",
                  "  The file ends before the record"});
  EXPECT_LT(seconds, 20.0);
  const auto diag = read_lines(dir.file("XUR_DIAG.txt"));
  EXPECT_NE(std::find(diag.begin(), diag.end(), "  Record: 5"), diag.end());
}

// The grid of 2 x 2 cells made by the fixture tool with its cell types
// and edges replaced: `side` x `side` cells whose edges are written and
// whose cell types are declared but never written.
void declare_square_grid(const scratch_dir& dir, hsize_t side) {
  const auto made = xur::test::run_program({XUR_MAKE_CARTESIAN_GRID, "out=case_grid.h5", "ni=2", "nj=2", "dx=10",
                                            "dy=10", "depth=const:3", "cards=case.xrcards"},
                                           dir.path());
  ASSERT_EQ(made.status, 0) << made.output;
  const hid_t file = H5Fopen(dir.file("case_grid.h5").c_str(), H5F_ACC_RDWR, H5P_DEFAULT);
  ASSERT_GE(file, 0);
  const hid_t grid = H5Gopen2(file, "Grid", H5P_DEFAULT);
  ASSERT_GE(grid, 0);
  for (const char* name : {"CellTypes", "CoordsI", "CoordsJ"}) ASSERT_GE(H5Ldelete(grid, name, H5P_DEFAULT), 0);
  const hsize_t cells = side * side;
  std::vector<float> edges(side);
  for (hsize_t i = 0; i < side; ++i) edges[i] = 10.0f * static_cast<float>(i + 1);
  const hid_t side_space = H5Screate_simple(1, &side, nullptr);
  for (const char* name : {"CoordsI", "CoordsJ"}) {
    const hid_t d = H5Dcreate2(grid, name, H5T_NATIVE_FLOAT, side_space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    ASSERT_GE(H5Dwrite(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, edges.data()), 0);
    H5Dclose(d);
  }
  H5Sclose(side_space);
  const hid_t cell_space = H5Screate_simple(1, &cells, nullptr);
  const hid_t types = H5Dcreate2(grid, "CellTypes", H5T_NATIVE_INT, cell_space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_GE(types, 0);
  H5Dclose(types);
  H5Sclose(cell_space);
  H5Gclose(grid);
  H5Fclose(file);
}

// 29000 x 29000 cells declared in a file of a few hundred kilobytes: the
// cell types were never written, and the reader refuses them before it
// sizes anything from their count.
TEST(GridLimitsProgram, CellTypesTheFileDoesNotHoldStopAtOnce) {
  SKIP_UNDER_ADDRESS_LIMIT();
  scratch_dir dir("typeslimit");
  declare_square_grid(dir, 29000);
  double seconds = 0.0;
  const run_result r = run_limited(dir, "case.xrcards", 2000000, seconds);
  expect_stop(r, {"ERROR: Problem reading grid file:", "case_grid.h5", "  Item: Grid/CellTypes",
                  "  The file does not hold the 841000000 values declared"});
  EXPECT_LT(seconds, 20.0);
}

// 40000 x 40000 cells are fewer than the limit, but with the ghost cells
// behind their open faces they can number up to 4,000,160,000: the grid is
// refused from its declared dimensions, before any of its arrays is read,
// and the grid file is left as it was.
TEST(GridLimitsProgram, DimensionsThatCanPassTheCellLimitStopBeforeTheArrays) {
  SKIP_UNDER_ADDRESS_LIMIT();
  scratch_dir dir("dimslimit");
  declare_square_grid(dir, 40000);
  const xur::test::file_guard guard({dir.file("case_grid.h5"), dir.file("case.xrcards")});
  double seconds = 0.0;
  const run_result r = run_limited(dir, "case.xrcards", 2000000, seconds);
  expect_stop(r, {"ERROR: Grid is too large", "  File: case_grid.h5", "  Item: Grid/CellTypes",
                  "  40000 x 40000 cells can number up to 4000160000 with their ghost cells, more than 2147483647"});
  EXPECT_LT(seconds, 20.0);
  EXPECT_TRUE(guard.unchanged());
}

// A grid that the file holds but memory does not: the run says so, names
// the file and ends with status 1 instead of an abort.
TEST(GridLimitsProgram, GridTooLargeForMemoryIsReported) {
  SKIP_UNDER_ADDRESS_LIMIT();
  scratch_dir dir("memlimit");
  const auto made = xur::test::run_program({XUR_MAKE_CARTESIAN_GRID, "out=case_grid.h5", "ni=1000", "nj=1000",
                                            "dx=10", "dy=10", "depth=const:3", "cards=case.xrcards"},
                                           dir.path());
  ASSERT_EQ(made.status, 0) << made.output;
  dir.write("case.xrcards", xur::test::read_file(dir.file("case.xrcards")) + "HYDRO_TIMESTEP 60\n");
  double seconds = 0.0;
  const run_result r = run_limited(dir, "case.xrcards", 300000, seconds);
  expect_stop(r, {"ERROR: Out of memory reading grid file:", "case_grid.h5"});
  const auto diag = trimmed_lines(xur::test::read_file(dir.file("XUR_DIAG.txt")));
  ASSERT_GE(diag.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(diag.end() - 2, diag.end()),
            (std::vector<std::string>{"ERROR: Out of memory reading grid file:", "case_grid.h5"}));

  // With room for the grid but not for the modules' arrays, the program's
  // entry reports what no module did.
  const run_result later = run_limited(dir, "case.xrcards", 600000, seconds);
  EXPECT_EQ(later.status, 1) << later.output;
  const auto lines = trimmed_lines(later.output);
  ASSERT_GE(lines.size(), 1u);
  EXPECT_EQ(lines.back().rfind("ERROR: Out of memory", 0), 0u) << later.output;
}

// A telescoping file named on a card must be there: without it another
// grid would be read in its place.
TEST(GridLimitsProgram, TelescopingFileNamedButMissingStops) {
  scratch_dir dir("telmissing");
  const auto made = xur::test::run_program({XUR_MAKE_CARTESIAN_GRID, "out=case_grid.h5", "ni=2", "nj=2", "dx=10",
                                            "dy=10", "depth=const:3", "cards=grid.cards"},
                                           dir.path());
  ASSERT_EQ(made.status, 0) << made.output;
  dir.write("case.xrcards", xur::test::read_file(dir.file("grid.cards")) + "TELESCOPING_FILE bay.tel\nEND_PARAMETERS\n");
  const run_result r = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
  expect_stop(r, {"ERROR: Could not find file:", "bay.tel", "  Card: TELESCOPING_FILE",
                  "  No such file: " + dir.file("bay.tel") + " (named by TELESCOPING_FILE)"});
}

}  // namespace
