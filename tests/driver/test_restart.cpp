// A run continued from a hot start equals the uninterrupted run. The closed
// basin of examples/closed_basin starts from a seiche, 0.1 cos(pi x / L) m
// along its length L = 10 km, given as an initial condition file written
// with h5py, so that levels and currents change at every step. Run A goes
// from 0 to T2 = 2 h and saves its state at T2; run B goes to T1 = 1.5 h and
// saves at T1; run C starts from B's file and saves at T2. A's and C's
// files must agree to about a thousandth of the seiche's amplitude and peak
// current: only the face fluxes are recomputed from the velocities at the
// restart, and the first step's outer iterations converge that away.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "../output/h5_check.h"
#include "driver/flow_driver.h"
#include "flow_run_fixture.h"
#include "support/nolu_fixture_py.h"

using namespace xur;
using xur::test::flow_run_fixture;
using xur::test::closed_basin_grid;
using xur::test::h5_check;

namespace {

// examples/closed_basin: its cards, on the two-level scheme.
const std::string basin_cards = "HYDRO_TIMESTEP 30 sec\nTEMPORAL_SCHEME TWO-LEVEL\nWATER_BALANCE ON\n";

// Grid-file cell k (1..1000, along x first) has its centre at
// x = ((k - 1) mod 100 + 0.5) 100 m.
const char* seiche_lines = R"(
with nolu_file(sys.argv[1]) as f:
    k = np.arange(1000)
    eta = 0.1 * np.cos(np.pi * ((k % 100) + 0.5) * 100.0 / 10000.0)
    dataset(f, 'Datasets/Water_Elevation', 'SCALAR', [eta], [0.0], 2456783.5)
    dataset(f, 'Datasets/Current_Velocity', 'VECTOR', [np.zeros((1000, 2))], [0.0], 2456783.5)
)";

struct Restart : flow_run_fixture {
  void basin_run(const std::string& text) {
    SetUp();
    cards(closed_basin_grid, basin_cards + text + "END_PARAMETERS\n");
    flow_main(*run);
  }
};

}  // namespace

TEST_F(Restart, ContinuedRunEqualsUninterruptedRun) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  dir.write("seiche.py", std::string(xur::test::nolu_fixture_py) + seiche_lines);
  auto r = xur::test::run_program({xur::test::python3, dir.file("seiche.py"), dir.file("seiche.h5")}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;

  basin_run("INITIAL_CONDITION_FILE seiche.h5\nDURATION_RUN 2\nHOT_START_TIME 2\nHOT_START_OUTPUT_FILE a.h5\n");
  basin_run("INITIAL_CONDITION_FILE seiche.h5\nDURATION_RUN 1.5\nHOT_START_TIME 1.5\n"
            "HOT_START_OUTPUT_FILE b.h5\n");
  basin_run("INITIAL_CONDITION_FILE b.h5\nDURATION_RUN 2\nHOT_START_TIME 2\nHOT_START_OUTPUT_FILE c.h5\n");
  EXPECT_EQ(run->clock.time_start, 5400.0f);

  // The start of run C, in order.
  const std::vector<std::vector<std::string>> blocks = {
      {"", "*** Reading Hot Start File ***"},
      {"Read water level:", "Datasets/Water_Elevation"},
      {"Read water pressure: Datasets/Water_Pressure", "   Water level calculated from water pressure"},
      {"Read current velocity: Datasets/Current_Velocity"},
      {" Solution file is missing", "  Will create new solution file"},
      {"   Hot Start Time:        1.500 hours", "   Last Output Time:     -1.000 hours"},
      {" *** Hot Start Initialization Complete ***"}};
  const std::vector<std::string> out = lines();
  auto at = out.begin();
  for (const auto& block : blocks) {
    at = std::search(at, out.end(), block.begin(), block.end());
    ASSERT_NE(at, out.end()) << block.front() << "\n" << console.out.str();
  }

  // Each file: its datasets, its one time and -999 on the land cells.
  const std::string each = R"(
import sys
t = float(sys.argv[2])
d = f['Datasets']
check(sorted(d.keys()) == ['Current_Velocity', 'Water_Elevation', 'Water_Pressure'], 'names')
for n in d.keys():
    check(d[n]['Times'][()].tolist() == [t], n + ' time')
    v = d[n]['Values'][()]
    land = (v[0] == -999.0) if v.ndim == 2 else (v[0, :, 0] == -999.0)
    check(np.count_nonzero(land) == 20, n + ' land')
e = d['Water_Elevation/Values'][()][0]
check(np.abs(e[e != -999.0]).max() > 0.01, 'a moving level')
)";
  for (const auto& [file, hours] : {std::pair{"a.h5", "2.0"}, std::pair{"b.h5", "1.5"}, std::pair{"c.h5", "2.0"}}) {
    SCOPED_TRACE(file);
    dir.write("each.py", std::string(xur::test::h5_check_prelude) + each + "\nprint('done')\n");
    r = xur::test::run_program({xur::test::python3, dir.file("each.py"), dir.file(file), hours}, dir.path());
    EXPECT_EQ(r.output, "done\n");
  }

  // A against C: the comparison tool at the pressure's tolerance, then the
  // level and the current at theirs.
  const std::string tool = std::string(XUR_SOURCE_DIR) + "/tools/compare_hotstart.py";
  r = xur::test::run_program({xur::test::python3, tool, dir.file("a.h5"), dir.file("c.h5"), "--tolerance", "9.81e-4"},
                             dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(h5_check(dir, dir.file("a.h5"), R"(
g = h5py.File(sys.argv[1].replace('a.h5', 'c.h5'), 'r')
for n in ('Water_Elevation', 'Current_Velocity'):
    a = f['Datasets/' + n + '/Values'][()].astype(np.float64)
    c = g['Datasets/' + n + '/Values'][()].astype(np.float64)
    act = a != -999.0
    diff = np.abs(a[act] - c[act]).max()
    open(sys.argv[1].replace('a.h5', 'diffs.txt'), 'a').write('%s %.3e\n' % (n, diff))
    check(diff <= 1e-4, n + ' differs by ' + str(diff))
)"),
            "done\n");
  for (const auto& l : xur::test::read_lines(dir.file("diffs.txt"))) std::cout << "largest difference " << l << "\n";
}
