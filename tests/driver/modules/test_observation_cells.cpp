// Observation cells on a mesh are its elements, by their numbers in the
// .2dm file, as a modeller sees them: the series of each listed element
// holds that element's values.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/grid_kinds.h"
#include "support/nolu_fixture_py.h"
#include "support/test_support.h"

// Its own namespace: the test program is built from its files together.
namespace observation_cells {
namespace {

// A salinity that rises by 1 ppt per 100 m eastward, given at the nodes,
// is at an element the mean of its three nodes: the value at its centre.
// The mesh splits cell (i, j) of the 12 x 6 raster of 100 m into the
// elements 2k - 1 (centre 100 (i - 1) + 66.7 m east) and 2k (centre
// 100 (i - 1) + 33.3 m), k = 12 (j - 1) + i: element 54 lies in cell
// (3, 3), element 67 in cell (10, 3). In a closed basin at rest the
// salinity keeps its start.
TEST(ObservationCells, OfAMeshAreItsElements) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "needs /usr/bin/python3 with h5py and numpy";
  xur::test::scratch_dir dir("obsmesh");
  const auto g = xur::test::make_grid_of_kind(dir, xur::test::mesh);
  dir.write("make.py", std::string(xur::test::nolu_fixture_py) + R"(
x = [float(l.split()[2]) for l in open('chan.2dm') if l.startswith('ND ')]
with nolu_file('sal.h5') as f:
    dataset(f, 'Sal/IC', 'SCALAR', np.asarray(x).reshape(1, len(x)) / 100.0, [0.0])
)");
  const auto made = xur::test::run_program({xur::test::python3, "make.py"}, dir.path());
  ASSERT_EQ(made.status, 0) << made.output;
  dir.write("case.xrcards", g.cards + xur::test::with_values(
                                          "HYDRO_TIMESTEP 60 sec\nDURATION_RUN 0.0333 hrs\nCALC_SALINITY ON\n"
                                          "SALINITY_IC_DATASET sal.h5 Sal/IC\nQ_TRANS_RATE_INCREMENT 60\n"
                                          "Q_TRANS_OBS_CELLS_BEGIN\n{C1}\n{C2}\nQ_TRANS_OBS_CELLS_END\nEND_PARAMETERS\n",
                                          g));
  const auto r = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto lines = xur::test::read_lines(dir.file("case_sal.txt"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "% time(hrs)        54        67");
  for (std::size_t n = 1; n < lines.size(); ++n) {
    double t = 0.0, s54 = 0.0, s67 = 0.0;
    ASSERT_EQ(std::sscanf(lines[n].c_str(), "%lf %lf %lf", &t, &s54, &s67), 3) << lines[n];
    EXPECT_NEAR(s54, 2.0 + 1.0 / 3.0, 1e-4) << lines[n];
    EXPECT_NEAR(s67, 9.0 + 2.0 / 3.0, 1e-4) << lines[n];
  }
}

}  // namespace
}  // namespace observation_cells
