// What a flow run leaves in its solution files: the closed basin with
// level and velocity output every quarter hour, read back with h5py and
// h5dump, its banners, and a lake at rest whose written levels, currents
// and volume residuals must show the water standing still.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "../output/h5_check.h"
#include "driver/flow_driver.h"
#include "flow_run_fixture.h"
#include "run/model_run.h"

using namespace xur;
using xur::test::closed_basin_grid;
using xur::test::h5_check;

namespace {

struct GlobalOutput : xur::test::flow_run_fixture {
  // A run of project "bay" in the scratch folder.
  void bay(const std::vector<std::string>& shape, const std::string& text) {
    SetUp();
    run->files.project_name = "bay";
    run->files.card_file = dir.file("bay.xrcards");
    dir.write("bay.xrcards", xur::test::make_grid(dir, "bay", shape) + text + "END_PARAMETERS\n");
  }
  int banners() const {
    int n = 0;
    for (const auto& l : lines()) n += l.rfind(" WRITING GLOBAL OUTPUT - ", 0) == 0;
    return n;
  }
};

const std::string bay_cards =
    "XUR_VERSION 3.8\nSTARTING_DATE_TIME 2014-05-06 00:00:00\nHYDRO_TIMESTEP 30\nDURATION_RUN 1\n"
    "TIME_LIST_1 1 0 2 0.25\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\nHOT_START_TIME 1\n";

// The datasets of one run: times, attributes, the land cells of the grid
// file null, Mins and Maxs recomputed without the null value.
std::string bay_checks(const std::string& grid, int steps) {
  return "times = [0.25 * k for k in range(" + std::to_string(steps) + ")]\n" + "grid = h5py.File('" + grid +
         "', 'r')\n" + R"(found = []
grid.visit(lambda n: found.append(n) if n.endswith('CellTypes') else None)
land = np.asarray(grid[found[0]][()]).ravel() == 0
def dataset(g, units, kind):
    check(g['Times'][()].tolist() == times, g.name + ' times ' + str(g['Times'][()].tolist()))
    check(float(np.asarray(g.attrs['Reftime']).ravel()[0]) == 2456783.5, g.name + ' reftime')
    check(g['PROPERTIES/nullvalue'][()].tolist() == [-999.0], g.name + ' null')
    check(attr(g, 'TimeUnits') == 'Hours', g.name + ' time units')
    check(attr(g, 'DatasetUnits') == units, g.name + ' units')
    v = g['Values'][()]
    check(v.shape[:2] == (len(times), land.size), g.name + ' shape ' + str(v.shape))
    check(np.all(v[:, land] == -999.0), g.name + ' land null')
    check(np.all(v[:, ~land] != -999.0), g.name + ' water written')
    w = np.where(v == -999.0, np.nan, v).reshape(len(times), -1)
    check(np.allclose(g['Mins'][()], np.nanmin(w, axis=1)), g.name + ' mins')
    check(np.allclose(g['Maxs'][()], np.nanmax(w, axis=1)), g.name + ' maxs')
)";
}

}  // namespace

TEST_F(GlobalOutput, ClosedBasinLeavesLevelAndVelocityFiles) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  bay(closed_basin_grid, bay_cards);
  flow_main(*run, options);
  const std::string grid = dir.file("bay_grid.h5");
  EXPECT_EQ(h5_check(dir, dir.file("bay_wse.h5"), bay_checks(grid, 5) + R"(
dataset(f['Simulation/Water_Elevation'], 'm', 'scalar')
)"), "done\n");
  EXPECT_EQ(h5_check(dir, dir.file("bay_vel.h5"), bay_checks(grid, 5) + R"(
dataset(f['Simulation/Current_Magnitude'], 'm/s', 'scalar')
dataset(f['Simulation/Current_Velocity'], 'm/s', 'vector')
check(int(np.asarray(f['Simulation/Current_Velocity'].attrs['LocalCoords']).ravel()[0]) == 1, 'local')
)"), "done\n");
  if (xur::test::have_tool("h5dump")) {
    const auto r = xur::test::run_shell("h5dump -A -m %.2f bay_wse.h5", dir.path());
    const std::string& out = r.output;
    const auto at = out.find("GROUP \"Water_Elevation\"");
    ASSERT_NE(at, std::string::npos) << out;
    const std::string dump = out.substr(at);
    for (const char* expected : {"ATTRIBUTE \"Reftime\"", "2456783.50", "\"Hours\"", "\"m\"", "DATASET \"nullvalue\""}) {
      EXPECT_NE(dump.find(expected), std::string::npos) << expected << "\n" << dump;
    }
  } else {
    std::cout << "[ skipped ] h5dump is not installed\n";
  }
  const std::vector<std::string> expected = {
      " WRITING GLOBAL OUTPUT -   0.000 s", " WRITING GLOBAL OUTPUT - 15 min,   0.000 s",
      " WRITING GLOBAL OUTPUT - 30 min,   0.000 s", " WRITING GLOBAL OUTPUT - 45 min,   0.000 s",
      " WRITING GLOBAL OUTPUT -  1 hrs,  0 min,   0.000 s"};
  for (const auto& banner : expected) {
    EXPECT_TRUE(console_has({"", banner})) << banner;
    const auto f = file();
    const auto at = std::find(f.begin(), f.end(), banner);
    ASSERT_NE(at, f.end()) << banner;
    EXPECT_TRUE(at != f.begin() && (at - 1)->empty());
  }
  EXPECT_EQ(banners(), 5);
  EXPECT_TRUE(console_has({"", "Global Output", "  Output Path:                  " + dir.path() + "/",
                           "  Simulation Label:             Simulation", "  Water Level File:             bay_wse.h5",
                           "  Current Velocity File:        bay_vel.h5"}));

  // Continued from the hot start at 1 h: the datasets go on from 1 h, 1 h once.
  bay(closed_basin_grid, "XUR_VERSION 3.8\nSTARTING_DATE_TIME 2014-05-06 00:00:00\nHYDRO_TIMESTEP 30\nDURATION_RUN 2\n"
             "TIME_LIST_1 1 0 2 0.25\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n"
             "INITIAL_CONDITION_FILE Hot_Start.h5\n");
  flow_main(*run, options);
  EXPECT_EQ(h5_check(dir, dir.file("bay_wse.h5"), bay_checks(grid, 9) + R"(
dataset(f['Simulation/Water_Elevation'], 'm', 'scalar')
)"), "done\n");
  EXPECT_EQ(h5_check(dir, dir.file("bay_vel.h5"), bay_checks(grid, 9) + R"(
dataset(f['Simulation/Current_Magnitude'], 'm/s', 'scalar')
dataset(f['Simulation/Current_Velocity'], 'm/s', 'vector')
)"), "done\n");
  // The join's record is the continued run's own: written again, in place
  // of the earlier run's.
  EXPECT_EQ(banners(), 5);

  // A cold start removes the old files: the datasets begin again at 0.
  bay(closed_basin_grid, bay_cards);
  flow_main(*run, options);
  EXPECT_EQ(h5_check(dir, dir.file("bay_wse.h5"), bay_checks(grid, 5) + R"(
dataset(f['Simulation/Water_Elevation'], 'm', 'scalar')
)"), "done\n");
}

// A seiche: the level written at each list time is the flow state's level
// of that step, cell by cell.
TEST_F(GlobalOutput, SeicheLevelsAreTheStepsLevels) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  bay({"ni=100", "nj=5", "dx=100", "dy=100", "depth=const:10"},
      "XUR_VERSION 3.8\nHYDRO_TIMESTEP 10\nDURATION_RUN 600 sec\nADVECTION_SCHEME NONE\n"
      "BOTTOM_FRICTION_COEF_CONSTANT 0\nTIME_LIST_1 1 0 0.16667 0.033333\nWSE_OUT_TIMES_LIST 1\n");
  options.start_level = [](double x, double, double) { return 0.1 * std::cos(3.14159265358979 * x / 10000.0); };
  std::string expected;
  const auto record = [&] {
    const grid_geometry& g = run->geometry;
    std::vector<double> full(static_cast<std::size_t>(g.ncellsfull), -999.0);
    for (int i = 1; i <= g.ncells; ++i) {
      if (run->flow.iwet(i) == 1) full[static_cast<std::size_t>(g.active2full(i) - 1)] = run->flow.eta(i);
    }
    for (double v : full) expected += std::to_string(v) + " ";
    expected += "\n";
  };
  flow_start(*run, options);
  record();
  while (run->clock.duration > run->clock.time) {
    flow_time_step(*run);
    if (run->clock.ntime % 12 == 0) record();
  }
  dir.write("expected.txt", expected);
  EXPECT_EQ(h5_check(dir, dir.file("bay_wse.h5"), "expected = np.loadtxt('" + dir.file("expected.txt") + "')\n" + R"(
g = f['Simulation/Water_Elevation']
check(np.allclose(g['Times'][()], [k / 30.0 for k in range(6)], atol=1e-5), 'times ' + str(g['Times'][()]))
check(g['Values'].shape == expected.shape, 'shape')
check(np.max(np.abs(g['Values'][()] - expected)) < 1e-6, 'levels ' + str(np.max(np.abs(g['Values'][()] - expected))))
check(np.ptp(expected[-1]) > 0.05, 'the water moves')
)"), "done\n");
}

// The lake at rest over a bed with dry margins and a shoal: what the files
// say must be the water standing still.
TEST_F(GlobalOutput, LakeAtRestInTheFiles) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  std::string widths = "dx=";
  for (int i = 1; i <= 30; ++i) widths += std::string(i > 1 ? "," : "") + (i % 2 == 1 ? "40" : "60");
  bay({"ni=30", "nj=20", widths, "dy=50", "depth=plane:6,-0.0053333,0", "bump=750,500,250,4", "land=1:2,1:3"},
      "XUR_VERSION 3.8\nHYDRO_TIMESTEP 60\nDURATION_RUN 1800 sec\nWATER_BALANCE ON\nTIME_LIST_1 1 0 0.5 0.1\n"
      "WSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\nTOTAL_DEPTH_OUTPUT ON\nVOL_RES_OUTPUT ON\n");
  options.start_level = [](double, double, double zb) { return std::max(0.5, zb); };
  flow_main(*run, options);
  const std::string grid = dir.file("bay_grid.h5");
  const std::string out = h5_check(dir, dir.file("bay_wse.h5"), "grid = h5py.File('" + grid + "', 'r')\n" +
                                                                   "vel = h5py.File('" + dir.file("bay_vel.h5") +
                                                                   "', 'r')\n" + R"(
found = []
grid.visit(lambda n: found.append(n) if n.endswith('CellTypes') else None)
land = np.asarray(grid[found[0]][()]).ravel() == 0
eta = f['Simulation/Water_Elevation/Values'][()]
depth = f['Simulation/Total_Water_Depth/Values'][()]
err = f['Simulation/Vol_Per_Err/Values'][()]
speed = vel['Simulation/Current_Magnitude/Values'][()]
check(eta.shape[0] == 6, 'steps')
wet = eta != -999.0
check(np.all(~wet[:, land]), 'land null')
check(np.sum(~wet[:, ~land]) > 0 and np.sum(wet) > 0, 'dry and wet cells')
check(np.all(np.abs(eta[wet] - 0.5) <= 1e-5), 'level ' + str(np.max(np.abs(eta[wet] - 0.5))))
check(np.all((depth != -999.0) == wet) and np.all((speed != -999.0) == wet), 'same wet cells')
check(np.all(speed[wet] <= 2e-5), 'speed ' + str(np.max(speed[wet])))
check(np.all(np.abs(err[wet] * depth[wet] / 100.0) < 1e-5), 'residual ' + str(np.max(np.abs(err[wet] * depth[wet]))))
print('[ figures ] lake at rest in the files: level error %.2e m, speed %.2e m/s, residual level %.2e m' % (
    np.max(np.abs(eta[wet] - 0.5)), np.max(speed[wet]), np.max(np.abs(err[wet] * depth[wet] / 100.0))))
)");
  EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
  EXPECT_NE(out.find("done"), std::string::npos) << out;
  std::cout << out.substr(0, out.find("done"));
}

// A sloping beach of triangles with a tide (as the restart test's), so that
// the shoreline moves up and down it. A node takes the mean of its wet
// cells' levels; at the shoreline those cells lie below the node, and the
// mean stood under the node's own bed. Such a node is dry: the level files,
// the total depth, the current and the hot start's node level and current
// hold the null value there, and every level they hold stands above its
// node's bed (the mesh file's, read here from its ND lines).
TEST_F(GlobalOutput, MeshNodeLevelsNeverStandUnderTheirBed) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string beach_cards = xur::test::make_tidal_beach_mesh(dir);
  SetUp();
  dir.write("case.xrcards", beach_cards +
                                "DURATION_RUN 2\n"
                                "TIME_LIST_1 1 0 2 0.016666667\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n"
                                "TOTAL_DEPTH_OUTPUT ON\nHOT_START_TIME 1.5\nHOT_START_OUTPUT_FILE hot.h5\nEND_PARAMETERS\n");
  flow_main(*run);
  ASSERT_GT(run->geometry.ncellpoly, 0);
  ASSERT_EQ(run->geometry.nnodes, 84);
  const std::string checks = R"(
bed = {}
for line in open(sys.argv[1].replace('case_sol.h5', 'beach.2dm')):
    w = line.split()
    if w and w[0] == 'ND':
        bed[int(w[1])] = -float(w[4])
bed = np.array([bed[k] for k in range(1, len(bed) + 1)])
def above(name, level):
    set_ = level != -999.0
    under = np.count_nonzero(set_ & (level <= bed))
    check(under == 0, '%s: %d node levels at or under their bed, lowest by %g m' %
          (name, under, np.max(np.where(set_, bed - level, -np.inf))))
    return set_
def same(name, set_, values):
    check(np.array_equal(set_, values != -999.0), name + ': not null at the nodes of a level')
s = f['Simulation']
e = s['Water_Elevation/Values'][()]
check(e.shape[0] >= 120 and e.shape[1] == 84, 'level records ' + str(e.shape))
wet = above('level file', e)
check(np.all(wet.sum(axis=1) > 0) and np.all(wet.sum(axis=1) < 84), 'wet and dry nodes in every record')
same('total depth', wet, s['Total_Water_Depth/Values'][()])
same('current magnitude', wet, s['Current_Magnitude/Values'][()])
v = s['Current_Velocity/Values'][()]
same('current x', wet, v[:, :, 0])
same('current y', wet, v[:, :, 1])
check(np.all(s['Total_Water_Depth/Values'][()][wet] > 0.0), 'a total depth at every wet node')
print('dry node records', np.count_nonzero(~wet))
with h5py.File(sys.argv[1].replace('case_sol.h5', 'hot.h5'), 'r') as h:
    d = h['Datasets']
    e = d['Water_Elevation/Values'][()][0]
    wet = above('hot start level', e)
    v = d['Current_Velocity/Values'][()][0]
    same('hot start current x', wet, v[:, 0])
    same('hot start current y', wet, v[:, 1])
    check(np.count_nonzero(d['Water_Pressure/Values'][()][0] == -999.0) == 0, 'a pressure at every node')
    check(np.count_nonzero(d['Cells/Water_Elevation/Values'][()][0] != -999.0) > 0, 'the cells kept')
)";
  const std::string out = h5_check(dir, dir.file("case_sol.h5"), checks);
  EXPECT_EQ(out.substr(out.find('\n') + 1), "done\n") << out;
  EXPECT_EQ(out.rfind("dry node records ", 0), 0u) << out;
  std::cout << "[ figures ] beach mesh: " << out.substr(0, out.find('\n')) << " of 120 x 84\n";
}
