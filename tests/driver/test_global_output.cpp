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
using xur::test::h5_check;

namespace {

const std::vector<std::string> basin = {"ni=100", "nj=10", "dx=100", "dy=100", "depth=plane:8,0.0004,0",
                                        "land=48:52,4:7"};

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
  bay(basin, bay_cards);
  flow_main(*run);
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

  // A second cold start removes the old files: the datasets begin again.
  bay(basin, bay_cards);
  flow_main(*run);
  EXPECT_EQ(h5_check(dir, dir.file("bay_wse.h5"), bay_checks(grid, 5) + R"(
dataset(f['Simulation/Water_Elevation'], 'm', 'scalar')
)"), "done\n");
}
