// Outputs at an interval that is not a multiple of the time step, on every
// grid kind: the statistics, the save points and the observation cells
// sample at the first step at or past each multiple of their interval, and
// the run says so once at its start.
//
// A basin of 12 x 6 cells of 100 m (Cartesian; telescoping with a refined
// block; a mesh of two triangles a cell), filled through its west side by a
// level of 0.05 m, 60 s steps for 0.2 h. The intervals:
//   statistics and save points 0.0167 h = 60.12 s: the multiples 60.12,
//     120.24, ... are reached by the steps at 120, 180, ..., 720 s;
//   observation cells 90 s: the multiples 90, 180, 270, ... by the steps at
//     120, 180, 300, 360, 480, 540, 660, 720 s.
// The statistics are checked against the solution file, which holds every
// step: the maximum level and the mean current over the sampled steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "../output/h5_check.h"
#include "support/grid_kinds.h"
#include "support/test_support.h"

namespace {

using xur::test::run_program;
using xur::test::scratch_dir;

using xur::test::grid_kind;
using xur::test::cartesian;
using xur::test::telescoping;
using xur::test::mesh;

struct basin {
  std::string cards;   // the grid's cards and the west boundary
  std::string cell;    // grid-file number of cell (3, 3) (on the mesh one of its triangles)
};

// The module table's grid of the kind, its west side at a fixed level.
basin make_basin(const scratch_dir& dir, grid_kind kind) {
  const xur::test::grid_case g = xur::test::make_grid_of_kind(dir, kind);
  return {g.cards + "BOUNDARY_BEGIN\n" + g.s1 + "\nWSE_BEGIN\nWSE_CONSTANT 0.05\nWSE_END\nBOUNDARY_END\n", g.c1};
}

// The record times of a text series (hours as written), from its first
// record line on.
std::vector<std::string> record_times(const std::string& file, const std::string& first_record_after) {
  std::vector<std::string> times;
  bool started = first_record_after.empty();
  for (const std::string& line : xur::test::read_lines(file)) {
    if (started && !line.empty() && line[0] != '%') times.push_back(line.substr(0, 11));
    started = started || line.rfind(first_record_after, 0) == 0;
  }
  return times;
}

struct IntervalSamples : ::testing::TestWithParam<grid_kind> {};

TEST_P(IntervalSamples, AtTheFirstStepAtOrPastEachMultiple) {
  scratch_dir dir("samples");
  const basin b = make_basin(dir, GetParam());
  dir.write("basin.xrcards",
            b.cards + "HYDRO_TIMESTEP 60 sec\nDURATION_RUN 0.2 hrs\n"
                      "TIME_LIST_1 1 0 720 60 sec\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n"
                      "HYDRO_STATISTICS 0 0.2 0.0167 hrs\n"
                      "SAVE_POINT_LABEL pts\nHYDRO_OUTPUT_INTERVAL 0.0167 hrs\nSAVE_POINT P1 0 250 250 HYDRO\n"
                      "TIME_SERIES_INCREMENT 90\nELEV_OBS_CELLS_BEGIN\n" +
                b.cell + "\nELEV_OBS_CELLS_END\nEND_PARAMETERS\n");
  const auto r = run_program({xur::test::program_path(), "basin.xrcards"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;

  // Said once, at the start.
  const auto lines = xur::test::split_lines(r.output);
  EXPECT_TRUE(xur::test::has_lines(
      r.output, {"Flow statistics: the interval of 60.12 s is not a multiple of the time step of 60 s",
                 "  It samples at the first step at or past each multiple of the interval: 0, 120, 180, 240, ... s",
                 "  Its window closes at the step at 720 s"}))
      << r.output;
  EXPECT_TRUE(xur::test::has_lines(
      r.output, {"Observation cells (TIME_SERIES_INCREMENT): the interval of 90 s is not a multiple of the time "
                 "step of 60 s",
                 "  It samples at the first step at or past each multiple of the interval: 0, 120, 180, 300, ... s"}))
      << r.output;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "  Its window closes at the step at 720 s"), 1);

  const std::vector<std::string> every_interval = {"     0.0000", "     0.0333", "     0.0500", "     0.0667",
                                                   "     0.0833", "     0.1000", "     0.1167", "     0.1333",
                                                   "     0.1500", "     0.1667", "     0.1833", "     0.2000"};
  EXPECT_EQ(record_times(dir.file("basin_eta.sp"), "SCALAR_TS_BEGIN"), every_interval);
  EXPECT_EQ(record_times(dir.file("basin_eta.txt"), ""),
            (std::vector<std::string>{"     0.0000", "     0.0333", "     0.0500", "     0.0833", "     0.1000",
                                      "     0.1333", "     0.1500", "     0.1833", "     0.2000"}));

  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string out = xur::test::h5_check(dir, dir.file("basin_stat.h5"), "d = '" + dir.path() + "/'\n" + R"(
sim = f['Simulation']
sol = h5py.File(d + 'basin_sol.h5', 'r')
eta = sol['Simulation/Water_Elevation/Values'][()]
uv = sol['Simulation/Current_Velocity/Values'][()]
check(eta.shape[0] == 13, 'every step in the solution ' + str(eta.shape))
sampled = [0] + list(range(2, 13))
wl = sim['Water_Level_Max/Values'][1]
check(np.allclose(wl, eta[sampled].max(axis=0), rtol=1e-6, atol=1e-7), 'level max %s' % wl[:4])
res = sim['Current_Residual/Values'][1]
mean = uv[sampled].mean(axis=0)
check(np.allclose(res, mean, rtol=1e-4, atol=1e-8), 'residual %s against %s' % (res[:2], mean[:2]))
check(np.abs(mean).max() > 1e-4 and wl.max() > 0.01, 'the water moves')
print('[ figures ] level max %.5f m, largest residual current %.6f m/s' % (wl.max(), np.abs(res).max()))
)");
  EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
  EXPECT_NE(out.find("done"), std::string::npos) << out;
  std::cout << out.substr(0, out.find("done"));
}

// A run continued from a hot start at 300 s samples as the uninterrupted
// run: the step at 300 s reaches the multiple 240.48 s of the statistics
// and 270 s of the observation cells; the statistics take it once (the hot
// start precedes the statistics of its step).
TEST(IntervalSamplesContinued, AsTheUninterruptedRun) {
  scratch_dir straight("samples"), continued("samples");
  const std::string outputs = "HYDRO_TIMESTEP 60 sec\nHYDRO_STATISTICS 0 0.2 0.0167 hrs\n"
                              "SAVE_POINT_LABEL pts\nHYDRO_OUTPUT_INTERVAL 0.0167 hrs\nSAVE_POINT P1 0 250 250 HYDRO\n"
                              "TIME_SERIES_INCREMENT 90\nELEV_OBS_CELLS_BEGIN\n27\nELEV_OBS_CELLS_END\n";
  const std::string straight_grid = make_basin(straight, cartesian).cards;
  const std::string continued_grid = make_basin(continued, cartesian).cards;
  auto run = [&](const scratch_dir& dir, const std::string& cards) {
    const std::string& grid = &dir == &straight ? straight_grid : continued_grid;
    dir.write("basin.xrcards", grid + outputs + cards + "END_PARAMETERS\n");
    const auto r = run_program({xur::test::program_path(), "basin.xrcards"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
  };
  run(straight, "DURATION_RUN 0.2 hrs\n");
  run(continued, "DURATION_RUN 0.0833333333 hrs\nHOT_START_OUTPUT_FILE hot.h5\nHOT_START_TIME 0.0833333333 hrs\n");
  run(continued, "DURATION_RUN 0.2 hrs\nINITIAL_CONDITION_FILE hot.h5\n");
  EXPECT_EQ(record_times(continued.file("basin_eta.sp"), "SCALAR_TS_BEGIN"),
            record_times(straight.file("basin_eta.sp"), "SCALAR_TS_BEGIN"));
  // The observation cells hold each record once: the continued run's
  // records replace the earlier run's from the join on.
  EXPECT_EQ(record_times(continued.file("basin_eta.txt"), ""), record_times(straight.file("basin_eta.txt"), ""));

  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string out = xur::test::h5_check(
      continued, continued.file("basin_stat.h5"), "a = h5py.File('" + straight.file("basin_stat.h5") + "', 'r')\n" + R"(
c = f['Simulation']
a = a['Simulation']
worst = {}
for n in ('Water_Level_Max', 'Current_Residual', 'Current_Max_Mag'):
    worst[n] = np.max(np.abs(a[n + '/Values'][1] - c[n + '/Values'][1]))
    check(worst[n] <= 1e-6, '%s differs by %.3g' % (n, worst[n]))
print('[ figures ] continued against uninterrupted: Water_Level_Max %.1e m, Current_Residual %.1e m/s'
      % (worst['Water_Level_Max'], worst['Current_Residual']))
)");
  EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
  EXPECT_NE(out.find("done"), std::string::npos) << out;
  std::cout << out.substr(0, out.find("done"));
}

std::string kind_name(const ::testing::TestParamInfo<grid_kind>& info) {
  return info.param == cartesian ? "Cartesian" : info.param == telescoping ? "Telescoping" : "Mesh";
}

INSTANTIATE_TEST_SUITE_P(GridKinds, IntervalSamples, ::testing::Values(cartesian, telescoping, mesh), kind_name);

}  // namespace
