// Met stations on a mesh: the inverse-distance weights of the stations are
// taken at the elements' centroids, the mesh's own cell centres (they were
// read from the centres in the grid's projection of a Cartesian grid, which
// a mesh leaves empty, and the run ended in a segmentation fault at its
// start).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "run/model_run.h"
#include "support/test_support.h"

namespace xur::test {
namespace {

// 10 x 4 squares of 10 m (40 quadrilateral elements, I fastest), and a
// station block at the given coordinates with a steady 10 m/s westerly.
const std::vector<std::string> squares = {"ni=10", "nj=4", "dx=10", "dy=10", "depth=const:2"};

// The curve files are named as given in `folder` (empty: beside the card
// file).
std::string station(const std::string& coordinates, const std::string& folder = "") {
  return "MET_STATION_BEGIN\nWIND_SPEED_CURVE " + folder + "speed.xys\nWIND_DIRECTION_CURVE " + folder +
         "dir.xys\nCOORDINATES " + coordinates + "\nMET_STATION_END\n";
}

void write_curves(const scratch_dir& dir) {
  dir.write("speed.xys", "XYS 1 2\n0 10\n48 10\n");
  dir.write("dir.xys", "XYS 1 2\n0 270\n48 270\n");
}

TEST(MetMeshProgram, AStationBlockRunsOnAMesh) {
  scratch_dir dir("metmesh");
  write_curves(dir);
  const std::string grid = make_mesh(dir, "m.2dm", {"ni=10", "nj=4", "dx=10", "dy=10", "depth=const:2", "tri=1:10,1:4"});
  dir.write("m.xrcards", grid + "HYDRO_TIMESTEP 60\nDURATION_RUN 0.05\n" + station("100 250") + "END_PARAMETERS\n");
  const run_result r = run_program({program_path(), "m.xrcards"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(has_line(trimmed_lines(r.output), "  END OF SIMULATION")) << r.output;
}

struct MetMeshStations : flow_run_fixture {};

// Two stations, one near the centroid of element 1 (5, 5), one near that of
// element 40 (95, 35): each element takes most of its wind from the nearer
// one, the weights of an element add up to 1.
TEST_F(MetMeshStations, WeightsFromTheElementCentroids) {
  write_curves(dir);
  const std::string grid = make_mesh(dir, "case.2dm", squares);
  dir.write("case.xrcards", grid + "HYDRO_TIMESTEP 60\nDURATION_RUN 0\n" + station("5 5.5", dir.path() + "/") +
                                station("95 34.5", dir.path() + "/") +
                                "END_PARAMETERS\n");
  ASSERT_NO_THROW(flow_startup(*run)) << console.out.str();
  const grid_geometry& g = run->geometry;
  const array2<real>& w = run->met.stations.weights;
  ASSERT_EQ(g.ncells, 40);
  ASSERT_EQ(w.size1(), 40);
  ASSERT_EQ(w.size2(), 2);
  EXPECT_NEAR(g.x(1), 5.0f, 1e-4f);
  EXPECT_NEAR(g.y(40), 35.0f, 1e-4f);
  // Distances 0.5 m and about 94.6 m, the default power 1:
  // 1 / (1 + 0.5 / 94.557) and 1 / (1 + 0.5 / 94.710).
  EXPECT_NEAR(w(1, 1), 0.994740, 2e-5);
  EXPECT_NEAR(w(40, 2), 0.994748, 2e-5);
  for (int i = 1; i <= 40; ++i) {
    EXPECT_NEAR(w(i, 1) + w(i, 2), 1.0, 1e-6) << i;
    // Columns 1 to 5 lie nearer the first station than the second.
    const bool west = g.x(i) < 50.0f;
    EXPECT_EQ(w(i, 1) > w(i, 2), west) << i;
  }
}

}  // namespace
}  // namespace xur::test
