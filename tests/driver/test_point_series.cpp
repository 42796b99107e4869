// Observation cells and save points in a whole flow run: a seiche in a
// channel of 100 x 5 cells of 100 m, 10 m deep, run for 3 h with hourly
// solution files. What the text files say at each hour must be what the
// solution files hold at those cells (read with h5py).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../output/h5_check.h"
#include "driver/flow_driver.h"
#include "flow_run_fixture.h"
#include "run/model_run.h"

using namespace xur;
using xur::test::h5_check;
using strings = std::vector<std::string>;

namespace {

const std::vector<std::string> channel = {"ni=100", "nj=5", "dx=100", "dy=100", "depth=const:10"};

struct PointSeries : xur::test::flow_run_fixture {
  // A run of project "bay" with the seiche's level at the start.
  void bay(const std::string& text) {
    SetUp();
    run->files.project_name = "bay";
    run->files.card_file = dir.file("bay.xrcards");
    dir.write("bay.xrcards", xur::test::make_grid(dir, "bay", channel) +
                                 "XUR_VERSION 3.8\nSTARTING_DATE_TIME 2014-05-06 00:00:00\nADVECTION_SCHEME NONE\n"
                                 "BOTTOM_FRICTION_COEF_CONSTANT 0\n"
                                 "HYDRO_OBS_CELLS_BEGIN\n12\n37\nHYDRO_OBS_CELLS_END\n" +
                                 text + "END_PARAMETERS\n");
    options.start_level = [](double x, double, double) { return 0.1 * std::cos(3.14159265358979 * x / 10000.0); };
  }
  strings read(const std::string& name) const { return xur::test::read_lines(dir.file(name)); }
};

}  // namespace

TEST_F(PointSeries, SeicheSeriesAgreeWithTheSolutionFiles) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  bay("TIME_SERIES_INCREMENT 3600\nHYDRO_TIMESTEP 10\nDURATION_RUN 3\nTIME_LIST_1 1 0 3 1\nWSE_OUT_TIMES_LIST 1\n"
      "VEL_OUT_TIMES_LIST 1\nSAVE_POINT p1 0 150.0 50.0 HYDRO\nSAVE_POINT p2 0 650.0 250.0 HYDRO WAVE\n"
      "HYDRO_OUTPUT_INTERVAL 1\n");
  flow_main(*run, options);

  for (const char* name : {"bay_u.txt", "bay_v.txt", "bay_eta.txt", "bay_velpro.txt"}) {
    const strings lines = read(name);
    ASSERT_FALSE(lines.empty()) << name;
    EXPECT_EQ(lines[0], "% time(hrs)        12        37") << name;
    EXPECT_EQ(lines.size(), std::string(name) == "bay_velpro.txt" ? 1u : 5u) << name;
  }
  EXPECT_EQ(read("bay.spx").at(0), "XUR_FLOW_SAVE_PTS_FILENAMES");
  EXPECT_EQ(read("bay_eta.sp").at(1), "REFERENCE_TIME      2014-05-06 00:00:00 UTC");
  EXPECT_FALSE(xur::test::file_exists(dir.file("bay_height.sp")));
  EXPECT_TRUE(console_has({"  Number of Points:                2", "  Point ID:                     \"p1\"",
                           "    Cell:                            2",
                           "    Coordinates:                    150.000      50.000 m"}));

  // The same values at the same cells and hours, to the five digits of the
  // text files; p1 and p2 lie in grid-file cells 2 and 207.
  const std::string d = dir.path() + "/";
  const std::string out = h5_check(dir, dir.file("bay_wse.h5"), "d = '" + d + "'\n" + R"(
vel = h5py.File(d + 'bay_vel.h5', 'r')
eta = f['Simulation/Water_Elevation/Values'][()]
uv = vel['Simulation/Current_Velocity/Values'][()]
check(f['Simulation/Water_Elevation/Times'][()].tolist() == [0.0, 1.0, 2.0, 3.0], 'solution times')
def same(a, b, what, atol=1e-12):
    check(a.shape == b.shape and np.allclose(a, b, rtol=6e-5, atol=atol), what + ' ' + str(a) + ' ' + str(b))
def series(name):
    rows = []
    started = name.endswith('.txt')
    for line in open(d + name):
        if started and not line.startswith('%'):
            rows.append([float(x) for x in line.split()])
        started = started or line.startswith(('SCALAR_TS_BEGIN', 'VECTOR_TS_BEGIN'))
    return np.array(rows)
obs = {k: series('bay_' + k + '.txt') for k in ('u', 'v', 'eta')}
for k, o in obs.items():
    check(o.shape == (4, 3) and o[:, 0].tolist() == [0.0, 1.0, 2.0, 3.0], k + ' records ' + str(o.shape))
cells = [11, 36]
same(obs['u'][1, 1:], uv[1, cells, 0], 'u at 1 h')
same(obs['v'][1, 1:], uv[1, cells, 1], 'v at 1 h')
same(obs['eta'][1, 1:], eta[1, cells], 'eta at 1 h')
same(obs['eta'][:, 1:], eta[:, cells], 'eta hourly')
points = [1, 206]
sp = {k: series('bay_' + k + '.sp') for k in ('eta', 'uv', 'flux', 'totdep')}
check(sp['uv'].shape == (4, 5), 'four values per time ' + str(sp['uv'].shape))
same(sp['eta'][:, 1:], eta[:, points], 'save point eta')
# The turn into the global frame by the grid's angle (360 degrees here) in
# single precision mixes in 1.7e-7 of the other component.
same(sp['uv'][:, 1:], uv[:, points, :].reshape(4, 4), 'save point uv', atol=1e-7)
same(sp['totdep'][:, 1:], eta[:, points] + 10.0, 'save point depth')
same(sp['flux'][:, 1:], (uv[:, points, :] * (eta[:, points] + 10.0)[:, :, None]).reshape(4, 4), 'save point flux',
     atol=1e-6)
check(np.ptp(eta[:, 11]) > 1e-3, 'the water moves')
)");
  EXPECT_EQ(out, "done\n");
}

// The due test of the observation cells: a step of 7 s never falls on a
// whole hour, so the record of 1 h is written at the first step past it
// (3605 s), and the run says so at its start; without an increment card
// every step is.
TEST_F(PointSeries, RecordsAtTheFirstStepAtOrPastTheIncrement) {
  bay("TIME_SERIES_INCREMENT 3600\nHYDRO_TIMESTEP 7\nDURATION_RUN 1.1\n");
  flow_main(*run, options);
  EXPECT_EQ(read("bay_u.txt").size(), 3u);
  EXPECT_EQ(read("bay_u.txt").at(1).substr(0, 11), "     0.0000");
  EXPECT_EQ(read("bay_u.txt").at(2).substr(0, 11), "     1.0014");
  EXPECT_TRUE(console_has({"Observation cells (TIME_SERIES_INCREMENT): the interval of 3600 s is not a multiple of "
                           "the time step of 7 s",
                           "  It samples at the first step at or past each multiple of the interval: 0, 3605, 7203, "
                           "10801, ... s"}));

  bay("HYDRO_TIMESTEP 60\nDURATION_RUN 600 sec\n");
  flow_main(*run, options);
  EXPECT_EQ(read("bay_eta.txt").size(), 12u);
  EXPECT_EQ(read("bay_eta.txt").back().substr(0, 11), "     0.1667");
}
