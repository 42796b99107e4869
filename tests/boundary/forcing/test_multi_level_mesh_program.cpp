// Water levels and velocities varying along a node string of a mesh, from a
// model data file, in whole runs of the program. The file names each
// boundary cell by its grid-file number, which on a mesh is the element's
// number in the .2dm file (the readers looked the names up in a grid-file
// map that a mesh does not keep, and the run ended in a segmentation fault
// at its start).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/nolu_fixture_py.h"
#include "support/test_support.h"

namespace xur::test {
namespace {

// The file: group Bnd with the times and WSE/WaterLevel_<element>, group
// Vel with the times and Left, Right, Top and Bottom Velocity_<element>,
// for the elements named on the command line.
const char* multi_lines = R"(
t = [0.0, 48.0]
cells = [int(c) for c in sys.argv[2:]]
with nolu_file(sys.argv[1]) as f:
    props(f, 'Bnd', Times=t)
    props(f, 'Bnd/WSE', **{'WaterLevel_%d' % c: [0.1, 0.1] for c in cells})
    props(f, 'Vel', Times=t)
    for side in ('Left', 'Right', 'Top', 'Bottom'):
        props(f, 'Vel/' + side, **{'Velocity_%d' % c: [0.0, 0.0] for c in cells})
)";

// 4 x 3 squares of 10 m, elements numbered I fastest: the west side's node
// string runs along elements 1, 5 and 9.
struct MultiLevelMesh : ::testing::Test {
  scratch_dir dir{"multimesh"};
  std::string grid;

  void SetUp() override {
    if (!have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
    grid = make_mesh(dir, "m.2dm", {"ni=4", "nj=3", "dx=10", "dy=10", "depth=const:2", "nodestring=west"});
    dir.write("make.py", std::string(nolu_fixture_py) + multi_lines);
  }
  void make_file(const std::vector<std::string>& elements) {
    std::vector<std::string> argv = {python3, dir.file("make.py"), dir.file("multi.h5")};
    argv.insert(argv.end(), elements.begin(), elements.end());
    const run_result made = run_program(argv, dir.path());
    ASSERT_EQ(made.status, 0) << made.output;
  }
  run_result run(const std::string& forcing) {
    dir.write("m.xrcards", grid + "HYDRO_TIMESTEP 60\nDURATION_RUN 0.05\nBOUNDARY_BEGIN\nNODESTRING m.2dm 1\n" +
                               forcing + "BOUNDARY_END\nEND_PARAMETERS\n");
    return run_program({program_path(), "m.xrcards"}, dir.path());
  }
};

TEST_F(MultiLevelMesh, LevelsAndVelocitiesByElementNumbers) {
  make_file({"1", "5", "9"});
  for (const std::string& forcing :
       {std::string("WSE_BEGIN\nWSE_DATA multi.h5 Bnd\nWSE_END\n"),
        std::string("WSE_BEGIN\nWSE_DATA multi.h5 Bnd\nWSE_END\nVEL_BEGIN\nVEL_DATA multi.h5 Vel\nVEL_END\n")}) {
    SCOPED_TRACE(forcing);
    const run_result r = run(forcing);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has_line(trimmed_lines(r.output), "  END OF SIMULATION")) << r.output;
  }
}

// A boundary element that the file does not hold is named by its number.
TEST_F(MultiLevelMesh, AMissingElementIsNamed) {
  make_file({"1", "5"});
  const run_result r = run("WSE_BEGIN\nWSE_DATA multi.h5 Bnd\nWSE_END\n");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(has_trimmed_lines(r.output, {"ERROR: Dataset not found:", "WaterLevel_9"})) << r.output;
}

}  // namespace
}  // namespace xur::test
