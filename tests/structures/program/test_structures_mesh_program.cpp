// Structures on a triangle mesh in whole runs of the program. Culverts and
// rubble mounds run with their cells given as element numbers of the .2dm
// file; tide gates and weirs, whose faces are named by the direction codes
// of a Cartesian grid, stop with their own refusal. (Every structure used to
// stop with "Problem mapping cell from full grid to active" for an element
// that exists, and a rubble-mound dataset ended the run in a segmentation
// fault.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "structures/example_cards.h"
#include "support/file_guard.h"
#include "support/nolu_fixture_py.h"
#include "support/test_support.h"

namespace xur::test {
namespace {

// A channel of 10 x 4 squares of 10 m, 3 m deep, each square two
// triangles: 80 elements, 55 nodes.
const std::vector<std::string> mesh_channel = {"ni=10", "nj=4", "dx=10", "dy=10", "depth=const:3", "tri=1:10,1:4"};
const std::string mesh_run_cards = "HYDRO_TIMESTEP 60\nDURATION_RUN 0.05\n";

run_result run_on_mesh(const scratch_dir& dir, const std::string& structures) {
  const std::string grid = make_mesh(dir, "m.2dm", mesh_channel);
  dir.write("m.xrcards", grid + mesh_run_cards + structures + "END_PARAMETERS\n");
  const file_guard mesh({dir.file("m.2dm")});
  run_result r = run_program({program_path(), "m.xrcards"}, dir.path());
  EXPECT_TRUE(mesh.unchanged());
  return r;
}

TEST(StructuresMeshProgram, CulvertsAndRubbleMoundsRunOnElementNumbers) {
  struct row {
    const char* name;
    std::string cards;
    std::vector<std::string> lines;  // among the console's
  };
  const row rows[] = {
      {"one-line culvert", "CULVERT 1 33 78 2 0 1 1 -4 -2 20 .5 .5 .5 .5 .04 .02 0 0\n",
       {"  Structures                    ON", "    Number of Culverts:  1"}},
      {"culvert block", example_culvert_block, {"  Structures                    ON", "    Number of Culverts:  2"}},
      {"one-line rubble mound", "RUBBLE_MOUND 1 3 43 44 80 0.5 0.4 1\n", {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    scratch_dir dir("structmesh");
    const run_result run = run_on_mesh(dir, r.cards);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> lines = trimmed_lines(run.output);
    for (const std::string& l : r.lines) EXPECT_TRUE(has_line(lines, l)) << l << "\n" << run.output;
    EXPECT_TRUE(has_line(lines, "  END OF SIMULATION")) << run.output;
  }
}

// The mound dataset of a mesh holds a value per node, as every dataset of a
// mesh: an element is a mound where the mean of its nodes is positive.
TEST(StructuresMeshProgram, RubbleMoundDatasetOnAMesh) {
  if (!have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  scratch_dir dir("rubblemesh");
  dir.write("make.py", std::string(nolu_fixture_py) + R"(
with nolu_file(sys.argv[1]) as f:
    flag = np.zeros(55); flag[[16, 17]] = 1
    dataset(f, 'Datasets/flag', 'SCALAR', [flag], [0.0])
)");
  const run_result made = run_program({python3, dir.file("make.py"), dir.file("rubble.h5")}, dir.path());
  ASSERT_EQ(made.status, 0) << made.output;
  const run_result r = run_on_mesh(dir,
                                   "RUBBLE_MOUND_BEGIN\nRUBBLE_MOUND_DATASET rubble.h5 Datasets/flag\n"
                                   "ROCK_DIAMETER_CONSTANT 0.5\nSTRUCTURE_POROSITY_CONSTANT 0.4\n"
                                   "STRUCTURE_BASE_DEPTH_CONSTANT 3\nFORCHHEIMER_COEFF_METHOD 1\nRUBBLE_MOUND_END\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(has_line(trimmed_lines(r.output), "  END OF SIMULATION")) << r.output;
}

// A number past the last element names no cell: the stop names it as given.
TEST(StructuresMeshProgram, ANumberPastTheLastElementStops) {
  scratch_dir dir("structmesh");
  const run_result r = run_on_mesh(dir, "CULVERT 1 33 81 2 0 1 1 -4 -2 20 .5 .5 .5 .5 .04 .02 0 0\n");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(has_trimmed_lines(r.output, {"ERROR: Problem mapping cell from full grid to active", "  Cell: 81"}))
      << r.output;
}

TEST(StructuresMeshProgram, TideGatesAndWeirsNeedTheFaceDirectionsOfACartesianGrid) {
  struct row {
    const char* name;
    std::string cards;
    std::string structure;
  };
  const row rows[] = {
      {"one-line tide gate", "TIDE_GATE 1 1 13 1 1 .8 .6 2 -1.5 1\nTIDE_GATE_OPERATION_SCHEDULE 4 0\n",
       "tide gate 1"},
      {"tide gate block", example_gate_block, "tide gate 1"},
      {"one-line weir", "WEIR 1 1 25 1 2 1 .8 .6 .5 1\n", "weir 1"},
      {"weir block", example_weir_block, "weir 1"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    scratch_dir dir("structmesh");
    // The block examples name cells of a larger grid: the refusal comes
    // before any cell is looked up.
    const run_result run = run_on_mesh(dir, r.cards);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(has_trimmed_lines(run.output, {"ERROR: Invalid structure: " + r.structure,
                                       "  Tide gates and weirs need the face directions of a Cartesian grid",
                                       "  Card: the grid (an unstructured mesh)",
                                       "  On a mesh, join the cells on either side by a culvert (CULVERT_BEGIN; "
                                       "with FLAP_GATE ON",
                                       "  it lets water pass from its first cell to its second only), or use a "
                                       "Cartesian grid"}))
        << run.output;
    EXPECT_EQ(run.output.find("Problem mapping cell"), std::string::npos) << run.output;
  }
}

}  // namespace
}  // namespace xur::test
