// Telescoping grids and unstructured meshes in whole runs of the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/bay_telescoping.h"
#include "support/test_support.h"

namespace {

using xur::test::read_lines;
using xur::test::run_program;
using xur::test::has_line;
using xur::test::scratch_dir;
using xur::test::split_lines;
using xur::test::trimmed_lines;

TEST(GridKindsProgram, TelescopingFileBesideTheCards) {
  scratch_dir dir("telrun");
  dir.write("bay.tel", xur::test::bay_telescoping_text());
  dir.write("bay.xrcards", "HYDRO_TIMESTEP 60\nDURATION_RUN 0\nEND_PARAMETERS\n");
  const auto r = run_program({xur::test::program_path(), "bay.xrcards"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto lines = trimmed_lines(r.output);
  for (const char* l : {"  Total cells:                      13", "  Active cells:                      4",
                        "  Telescoping:                  ON", "  Regular cells:                    1",
                        "  Joint cells:                      3", "  END OF SIMULATION"}) {
    EXPECT_TRUE(has_line(lines, l)) << l << "\n" << r.output;
  }
}

TEST(GridKindsProgram, MeshNamedByGridFile) {
  scratch_dir dir("meshrun");
  dir.write("square.2dm", "MESH2D\nND 1 0 0 5\nND 2 1 0 5\nND 3 1 1 5\nND 4 0 1 5\nE3T 1 1 2 3\nE3T 2 1 3 4\n");
  dir.write("square.xrcards",
            "GRID_FILE square.2dm\n"
            // Every name of the four listing switches is claimed; the last
            // card of a switch counts.
            "OUTPUT_GEOMETRY OFF\nGEO_CELLS_OUTPUT OFF\nOUTPUT_GEO_CELLS OFF\nGEOMETRY_OUTPUT ON\n"
            "OUTPUT_CELL_TO_CELL OFF\nCELL_TO_CELL_OUTPUT ON\nOUTPUT_CELL_TO_NODE ON\nCELL_TO_NODE_OUTPUT OFF\n"
            "OUTPUT_NODE_TO_CELL ON\nNODE_TO_CELL_OUTPUT OFF\nHYDRO_TIMESTEP 60\nDURATION_RUN 0\nEND_PARAMETERS\n");
  const auto r = run_program({xur::test::program_path(), "square.xrcards"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto lines = trimmed_lines(r.output);
  for (const char* l : {"  Grid File:                    square.2dm", "  Total cells:                       6",
                        "  Active cells:                      2", "  Telescoping:                  OFF",
                        "  END OF SIMULATION"}) {
    EXPECT_TRUE(has_line(lines, l)) << l << "\n" << r.output;
  }
  for (const char* word : {"Depth Dataset:", "Orientation:", "x-Origin:", "y-Origin:", " not found"}) {
    EXPECT_EQ(r.output.find(word), std::string::npos) << word;
  }
  const auto geo = read_lines(dir.file("square_geo.txt"));
  ASSERT_EQ(geo.size(), 29u);
  EXPECT_EQ(geo[2], "     1  6.6667E-01  3.3333E-01  5.0000E-01   3");
  EXPECT_EQ(read_lines(dir.file("square_cell2cell.txt")).size(), 7u);
  EXPECT_FALSE(xur::test::file_exists(dir.file("square_node2cell.txt")));
  EXPECT_FALSE(xur::test::file_exists(dir.file("square_cell2node.txt")));
}

TEST(GridKindsProgram, BadMeshStopsWithStatusOne) {
  scratch_dir dir("meshstop");
  dir.write("bad.2dm", "ND 1 0 0 5\nND 2 1 0 5\nE3T 1 1 2 3\n");
  dir.write("bad.xrcards", "GRID_FILE bad.2dm\nEND_PARAMETERS\n");
  const auto r = run_program({xur::test::program_path(), "bad.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(has_line(trimmed_lines(r.output), "ERROR: Problem reading 2dm file:")) << r.output;
}

}  // namespace
