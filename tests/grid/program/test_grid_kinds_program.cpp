// Telescoping grids and unstructured meshes in whole runs of the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/bay_telescoping.h"
#include "support/file_guard.h"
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

// CELL_LATITUDES on a mesh: the property holds a latitude per node, each
// cell takes the mean of its corners, and the mean over the cells sets the
// Coriolis parameter. The latitudes are the fixture tool's plane
// 30 + 0.001 x + 0.002 y at the centres of a 5 x 4 grid of 10 m cells,
// which stand on the 5 x 4 nodes of the 4 x 3 mesh, 5 m off in x and y:
// the cells' mean is 30 + 0.001 (20 + 5) + 0.002 (15 + 5) = 30.065.
TEST(GridKindsProgram, CellLatitudesOnAMeshReachTheCells) {
  scratch_dir dir("meshlat");
  const std::string lat_cards = xur::test::make_grid(dir, "lat", {"ni=5", "nj=4", "dx=10", "dy=10", "depth=const:2",
                                                                  "lat=plane:30,0.001,0.002"});
  std::string lat_card;
  for (const std::string& l : split_lines(lat_cards)) {
    if (l.rfind("CELL_LATITUDES", 0) == 0) lat_card = l;
  }
  ASSERT_FALSE(lat_card.empty()) << lat_cards;
  const std::string mesh = xur::test::make_mesh(dir, "m.2dm", {"ni=4", "nj=3", "dx=10", "dy=10", "depth=const:2"});
  dir.write("case.xrcards", mesh + lat_card + "\nHYDRO_TIMESTEP 60\nDURATION_RUN 0.1 hrs\nEND_PARAMETERS\n");
  const auto r = run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto lines = trimmed_lines(r.output);
  for (const char* l : {"    Average Latitude:           30.065 deg", "  END OF SIMULATION"}) {
    EXPECT_TRUE(has_line(lines, l)) << l << "\n" << r.output;
  }
}

TEST(GridKindsProgram, BadMeshStopsWithStatusOne) {
  scratch_dir dir("meshstop");
  dir.write("bad.2dm", "ND 1 0 0 5\nND 2 1 0 5\nE3T 1 1 2 3\n");
  dir.write("bad.xrcards", "GRID_FILE bad.2dm\nEND_PARAMETERS\n");
  const auto r = run_program({xur::test::program_path(), "bad.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(has_line(trimmed_lines(r.output), "ERROR: Problem reading 2dm file:")) << r.output;
}

// A strip of 12 square quadrilaterals of 10 m: nodes 1 to 13 along its
// south side, 14 to 26 along its north side; `strings` follow the nodes.
std::string strip_2dm(const std::string& strings) {
  std::string s = "MESH2D\n";
  for (int i = 1; i <= 12; ++i) {
    s += "E4Q " + std::to_string(i) + " " + std::to_string(i) + " " + std::to_string(i + 1) + " " +
         std::to_string(i + 14) + " " + std::to_string(i + 13) + " 1\n";
  }
  for (int j = 0; j <= 1; ++j) {
    for (int i = 0; i <= 12; ++i) {
      s += "ND " + std::to_string(j * 13 + i + 1) + " " + std::to_string(10 * i) + " " + std::to_string(10 * j) +
           " 2.0\n";
    }
  }
  return s + strings;
}

// A node string is read up to its negative end however many numbers a
// line holds (numbers past the tenth used to be dropped, and a string of
// 13 nodes on one line ended the file "inside a node string"); a string of
// one node makes no boundary cell and stops the run where a boundary uses
// it, naming the string and its line.
TEST(GridKindsProgram, NodeStringsAreReadWhole) {
  struct row {
    const char* name;
    std::string strings;
    int status;
    std::vector<std::string> lines;  // among the console's
  };
  const row rows[] = {
      {"13 nodes on one line", "NS 1 2 3 4 5 6 7 8 9 10 11 12 -13\n", 0, {"      Boundary Cells:               12"}},
      {"3 nodes, then 10", "NS 1 2 3\nNS 4 5 6 7 8 9 10 11 12 -13\n", 0, {"      Boundary Cells:               12"}},
      {"ten a line", "NS 1 2 3 4 5 6 7 8 9 10\nNS 11 12 -13\n", 0, {"      Boundary Cells:               12"}},
      {"one node", "NS 14 15 -16\nNS -1\n", 1,
       {"ERROR: Node string 2 has 1 node: a boundary needs at least two", "  Boundary ID file: strip.2dm",
        "  Mesh file: strip.2dm, line 41"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    scratch_dir dir("meshstring");
    dir.write("strip.2dm", strip_2dm(r.strings));
    const std::string string = r.status == 0 ? "1" : "2";
    dir.write("strip.xrcards", "GRID_FILE strip.2dm\nHYDRO_TIMESTEP 60\nDURATION_RUN 0\n"
                               "BOUNDARY_BEGIN\nNODESTRING strip.2dm " + string +
                                   "\nWSE_BEGIN\nWSE_CONSTANT 0.5\nWSE_END\nBOUNDARY_END\nEND_PARAMETERS\n");
    const xur::test::file_guard guard({dir.file("strip.2dm"), dir.file("strip.xrcards")});
    const auto r_run = run_program({xur::test::program_path(), "strip.xrcards"}, dir.path());
    EXPECT_EQ(r_run.status, r.status) << r_run.output;
    const auto lines = trimmed_lines(r_run.output);
    EXPECT_NE(std::search(lines.begin(), lines.end(), r.lines.begin(), r.lines.end()), lines.end()) << r_run.output;
    EXPECT_TRUE(guard.unchanged());
  }
}

// A grid file of a kind the program does not read stops saying which kinds
// it reads, beside the file's name.
TEST(GridKindsProgram, GridFileOfAnotherKindSaysWhichKindsAreRead) {
  scratch_dir dir("gridkind");
  dir.write("fort.14", "bay\n1 3\n1 0 0 5\n2 10 0 5\n3 0 10 5\n1 3 1 2 3\n");
  dir.write("bay.xrcards", "GRID_FILE fort.14\nHYDRO_TIMESTEP 60\nDURATION_RUN 0\nEND_PARAMETERS\n");
  const xur::test::file_guard guard({dir.file("fort.14"), dir.file("bay.xrcards")});
  const auto r = run_program({xur::test::program_path(), "bay.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  const auto lines = trimmed_lines(r.output);
  const auto at = std::find(lines.begin(), lines.end(), "ERROR: Problem reading grid file:");
  ASSERT_NE(at, lines.end()) << r.output;
  EXPECT_TRUE(std::any_of(at, lines.end(), [](const std::string& l) {
    return l.rfind("  Not a model data file (HDF5). The grids read:", 0) == 0 && l.find(".2dm") != std::string::npos &&
           l.find("TELESCOPING_FILE") != std::string::npos;
  })) << r.output;
  EXPECT_TRUE(guard.unchanged());
}

}  // namespace
