// Salinity on a triangle mesh in whole runs of the program: the statistics
// line of every step names the elements by their numbers in the .2dm file
// (the line read a grid-file map that a mesh does not keep, and the run
// ended in a segmentation fault at its first step).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "salinity/sal_fixture.h"
#include "support/test_support.h"

namespace xur::test {
namespace {

// The cells that a statistics line names: salmax(...) and salmin(...).
std::vector<int> named_cells(const std::string& line) {
  std::vector<int> cells;
  for (const char* key : {"salmax(", "salmin("}) {
    const std::size_t at = line.find(key);
    if (at != std::string::npos) cells.push_back(std::stoi(line.substr(at + 7, 6)));
  }
  return cells;
}

// 6 x 4 squares of 10 m, each two triangles: 48 elements. The west side's
// elements are 2, 14, 26 and 38 (the upper left triangle of each square of
// the first column).
TEST(SalMeshProgram, SalinityRunsOnAMeshClosedOrOpen) {
  struct mesh_run {
    const char* name;
    std::string boundary;
  };
  const mesh_run runs[] = {
      {"closed basin", ""},
      // A cell string of the mesh's elements from a model data file, with
      // the salinity of the water that comes in.
      {"level at the west side",
       "BOUNDARY_BEGIN\nCELLSTRING bid.h5 Strings/West\nWSE_BEGIN\nWSE_CONSTANT 0.1\nWSE_END\nBOUNDARY_END\n"},
  };
  for (const mesh_run& c : runs) {
    SCOPED_TRACE(c.name);
    scratch_dir dir("salmesh");
    const std::string grid =
        make_mesh(dir, "basin.2dm", {"ni=6", "nj=4", "dx=10", "dy=10", "depth=const:2", "tri=1:6,1:4"});
    write_strings(dir.file("bid.h5"), {{"West", {2, 14, 26, 38}, {0.0f, 100.0f}, {10.0f, 10.0f}}});
    dir.write("basin.xrcards", grid + "HYDRO_TIMESTEP 60\nDURATION_RUN 0.05\n" + c.boundary +
                                   "CALC_SALINITY ON\nSALINITY_IC_CONSTANT 10\nEND_PARAMETERS\n");
    const run_result r = run_program({program_path(), "basin.xrcards"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> lines = trimmed_lines(r.output);
    EXPECT_TRUE(has_line(lines, "  END OF SIMULATION")) << r.output;
    int steps = 0;
    for (const std::string& l : lines) {
      if (l.rfind("   salavg=", 0) != 0) continue;
      ++steps;
      const std::vector<int> cells = named_cells(l);
      ASSERT_EQ(cells.size(), 2u) << l;
      for (int cell : cells) {
        EXPECT_GE(cell, 1) << l;
        EXPECT_LE(cell, 48) << l;
      }
    }
    EXPECT_EQ(steps, 3) << r.output;
    // Every cell of the closed basin holds 10: the first element in number
    // order is the largest and the smallest.
    if (c.boundary.empty()) {
      EXPECT_EQ(std::count(lines.begin(), lines.end(),
                           "   salavg=10.000, salmax(     1)=10.000, salmin(     1)=10.000"),
                3)
          << r.output;
    }
  }
}

}  // namespace
}  // namespace xur::test
