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
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "../output/h5_check.h"
#include "driver/flow_driver.h"
#include "flow_run_fixture.h"
#include "run/run_clock.h"
#include "support/continued_runs.h"
#include "support/file_guard.h"
#include "support/grid_kinds.h"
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
  // The currents and wet flags of every cell at the end of a run.
  struct cells {
    std::vector<real> u, v, p;
    std::vector<int> wet;
  };
  // Runs the case's cards and `text` in this process; its cells at the end.
  cells cells_after(const std::string& case_cards, const std::string& text) {
    SetUp();
    dir.write("case.xrcards", case_cards + text + "END_PARAMETERS\n");
    flow_start(*run);
    while (run_time_left(run->clock)) flow_time_step(*run);
    cells s;
    for (int i = 1; i <= run->geometry.ncells; ++i) {
      s.u.push_back(run->flow.u(i));
      s.v.push_back(run->flow.v(i));
      s.p.push_back(run->flow.p(i));
      s.wet.push_back(run->flow.iwet(i));
    }
    flow_end(*run);
    return s;
  }
  // A channel of triangles, 3 km long, with tidal flats along its north
  // side, that narrows twice, so that elements at the corners have two
  // wall sides; a tide of 0.8 m floods and drains the flats, with upwind
  // advection. Makes the mesh and returns its cards.
  std::string channel_cards() {
    return xur::test::make_mesh(dir, "channel.2dm",
                                {"ni=12", "nj=9", "dx=250", "dy=100", "depth=plane:6,-0.0001,-0.006", "tri=1:12,1:9",
                                 "land=5:8,1:1", "land=5:8,9:9", "land=9:12,1:3", "land=9:12,7:9", "nodestring=west"}) +
           "HYDRO_TIMESTEP 60 sec\nDURATION_RAMP 1 hrs\nADVECTION_SCHEME UPWIND\nMANNINGS_N_CONSTANT 0.025\n"
           "BOUNDARY_BEGIN\nNODESTRING channel.2dm 1\nHARMONIC_BEGIN\nHARMONIC 28.9841 0.8 0.0\nHARMONIC_END\n"
           "BOUNDARY_END\n";
  }
  // The largest difference of the currents over the wet cells; the two
  // runs must have the same cells wet.
  static double largest_wet_difference(const cells& a, const cells& c) {
    double d = 0.0;
    for (std::size_t i = 0; i < a.u.size(); ++i) {
      EXPECT_EQ(a.wet[i], c.wet[i]) << "cell " << i + 1;
      if (a.wet[i] == 1) d = std::max({d, std::fabs(double(a.u[i]) - c.u[i]), std::fabs(double(a.v[i]) - c.v[i])});
    }
    return d;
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
check(sorted(d.keys()) == ['Cells', 'Current_Velocity', 'Water_Elevation', 'Water_Pressure'], 'names')
for n in ('Current_Velocity', 'Water_Elevation', 'Water_Pressure'):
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

// A sloping beach of triangles with a tide, so that the shoreline moves up
// and down it: the mesh's files hold node values, each the mean of the
// cells around the node. The bed runs from 1.5 m deep at the western,
// tidal side to 1.5 m above the datum at the east; the tide of 0.4 m wets
// and dries the middle third. No water level there lies below -1.9 m, so
// a node between -998 and -2 m took the dry marker into its mean. Run A
// goes from 0 to 2 h with levels every minute and saves at 2 h; run B
// saves at 1.25 h and run C continues from it to 2 h: C's wet cells and
// its levels in every cell and at every node equal A's within 1e-5 m, its
// currents within 1e-4 m/s (a thousandth of the largest).
TEST_F(Restart, MeshWithAMovingShorelineContinuesItsRun) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string beach_cards =
      xur::test::make_tidal_beach_mesh(dir) + "TIME_LIST_1 1 0 2 0.016666667\nWSE_OUT_TIMES_LIST 1\n";
  const xur::test::file_guard inputs({dir.file("beach.2dm")});
  struct cell_state {
    std::vector<real> eta, p, u, v;
    std::vector<int> wet;
  };
  auto beach_run = [&](const std::string& text) {
    SetUp();
    dir.write("case.xrcards", beach_cards + text + "END_PARAMETERS\n");
    // The driver's own loop, with a look at the cells before they are freed.
    flow_start(*run);
    while (run_time_left(run->clock)) flow_time_step(*run);
    const flow_state& f = run->flow;
    cell_state s;
    for (int i = 1; i <= run->geometry.ncells; ++i) {
      s.eta.push_back(f.eta(i));
      s.p.push_back(f.p(i));
      s.u.push_back(f.u(i));
      s.v.push_back(f.v(i));
      s.wet.push_back(f.iwet(i));
    }
    flow_end(*run);
    return s;
  };
  const cell_state a = beach_run("DURATION_RUN 2\nHOT_START_TIME 2\nHOT_START_OUTPUT_FILE a.h5\n");
  ASSERT_GT(run->geometry.ncellpoly, 0);
  ASSERT_EQ(run->geometry.ncells, 120);
  std::filesystem::rename(dir.file("case_sol.h5"), dir.file("a_sol.h5"));
  beach_run("DURATION_RUN 1.25\nHOT_START_TIME 1.25\nHOT_START_OUTPUT_FILE b.h5\n");
  std::filesystem::remove(dir.file("case_sol.h5"));
  const cell_state c = beach_run("INITIAL_CONDITION_FILE b.h5\nDURATION_RUN 2\nHOT_START_TIME 2\n"
                                 "HOT_START_OUTPUT_FILE c.h5\n");
  EXPECT_NEAR(run->clock.time_start, 4500.0, 0.01);
  EXPECT_TRUE(inputs.unchanged());
  EXPECT_EQ(count("  Read the mesh cells' own values: Datasets/Cells/"), 1);
  EXPECT_EQ(count("  Read face depths: Datasets/Cells/Face_Depth"), 1);

  // Cell by cell: the same wet cells and levels, and currents. The beach
  // must have both wet and dry cells.
  int dry = 0;
  double level_diff = 0.0, current_diff = 0.0;
  for (std::size_t i = 0; i < a.eta.size(); ++i) {
    EXPECT_EQ(a.wet[i], c.wet[i]) << "cell " << i + 1;
    dry += a.wet[i] == 0;
    if (a.wet[i] == 1 && c.wet[i] == 1) {
      level_diff = std::max(level_diff, static_cast<double>(std::fabs(a.eta[i] - c.eta[i])));
    } else {
      EXPECT_EQ(a.eta[i], c.eta[i]) << "cell " << i + 1;
    }
    level_diff = std::max(level_diff, std::fabs(a.p[i] - c.p[i]) / 9.81);
    current_diff = std::max({current_diff, static_cast<double>(std::fabs(a.u[i] - c.u[i])),
                             static_cast<double>(std::fabs(a.v[i] - c.v[i]))});
  }
  EXPECT_GT(dry, 10);
  EXPECT_LT(dry, 110);
  EXPECT_LE(level_diff, 1e-5);
  EXPECT_LE(current_diff, 1e-4);
  std::cout << "[ figures ] mesh restart: " << dry << " dry cells of 120 at 2 h, largest level difference "
            << level_diff << " m, current " << current_diff << " m/s\n";

  // The files: no node level between -998 and -2 m in the level file of
  // run A or any hot start, whose node datasets hold a value per node and
  // whose cells' datasets a value (or pair) per element; the continued
  // run's levels equal A's within 1e-5 m at every node and every record,
  // -999 at the same nodes.
  EXPECT_EQ(h5_check(dir, dir.file("a_sol.h5"), R"(
def marked(name, v):
    v = np.asarray(v, dtype=np.float64)
    bad = np.count_nonzero((v > -998.0) & (v < -2.0))
    check(bad == 0, '%s: %d node values between -998 and -2 m, lowest %g' % (name, bad, v[v > -998.0].min()))
e = f['Simulation/Water_Elevation']
check(e['Times'].shape[0] >= 120, 'level records %d' % e['Times'].shape[0])
marked('level file', e['Values'][()])
check(e['Mins'][()].min() > -2.0, 'level file Mins ' + str(e['Mins'][()].min()))
with h5py.File(sys.argv[1].replace('a_sol.h5', 'case_sol.h5'), 'r') as h:
    c = h['Simulation/Water_Elevation']
    times = c['Times'][()]
    at = [int(np.argmin(np.abs(e['Times'][()] - t))) for t in times]
    check(len(times) >= 9 and np.allclose(e['Times'][()][at], times, atol=1e-4), 'continued times ' + str(times))
    va, vc = e['Values'][()][at], c['Values'][()]
    check(np.array_equal(va == -999.0, vc == -999.0), 'the same dry nodes in the level files')
    both = (va != -999.0) & (vc != -999.0)
    check(np.abs(va[both] - vc[both]).max() <= 1e-5, 'level files differ by %g' % np.abs(va[both] - vc[both]).max())
for name in ('a.h5', 'b.h5', 'c.h5'):
    with h5py.File(sys.argv[1].replace('a_sol.h5', name), 'r') as h:
        marked(name, h['Datasets/Water_Elevation/Values'][()])
        marked(name + ' pressure', h['Datasets/Water_Pressure/Values'][()] / 9.81)
        if 'Cells' not in h['Datasets']:
            check(False, name + ': no cells of its own')
            continue
        marked(name + ' cells', h['Datasets/Cells/Water_Elevation/Values'][()])
        shapes = {n: h['Datasets/' + n + '/Values'].shape for n in
                  ('Water_Pressure', 'Water_Elevation', 'Current_Velocity', 'Cells/Water_Pressure',
                   'Cells/Water_Elevation', 'Cells/Current_Velocity', 'Cells/Water_Pressure_Gradient',
                   'Cells/Flux', 'Cells/Face_Depth')}
        check(shapes == {'Water_Pressure': (1, 84), 'Water_Elevation': (1, 84), 'Current_Velocity': (1, 84, 2),
                         'Cells/Water_Pressure': (1, 120), 'Cells/Water_Elevation': (1, 120),
                         'Cells/Current_Velocity': (1, 120, 2), 'Cells/Water_Pressure_Gradient': (1, 120, 2),
                         'Cells/Flux': (1, 360), 'Cells/Face_Depth': (1, 360)}, name + ' shapes ' + str(shapes))
        # A face piece is one dataset of its three face slots, none per slot.
        check(not any(n[-1].isdigit() for n in h['Datasets/Cells']) and 'Flux' not in h['Datasets'],
              name + ' face datasets ' + str(list(h['Datasets/Cells'])))
)"),
            "done\n");
  const std::string tool = std::string(XUR_SOURCE_DIR) + "/tools/compare_hotstart.py";
  auto r = xur::test::run_program(
      {xur::test::python3, tool, dir.file("a.h5"), dir.file("c.h5"), "--tolerance", "9.81e-5"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
}

// A hot start belongs to the grid it was written on. One written on a mesh
// of 120 cells and read on one of 60 (and the other way), or written on the
// closed basin's 1,000 grid-file cells and read on a grid of 500, stops
// before a value is taken, naming the file, the dataset and both counts:
// read as it stands, the first values of every dataset would be taken for
// the other grid's cells.
TEST_F(Restart, HotStartOfAnotherGridStops) {
  struct grid_case {
    std::string name;
    std::function<std::string()> writer, reader;
    std::string path, counts;
  };
  auto mesh = [&](const std::string& name, int ni) {
    return [this, name, ni] {
      return xur::test::make_mesh(dir, name + ".2dm",
                                  {"ni=" + std::to_string(ni), "nj=3", "dx=50", "dy=50", "depth=plane:1.5,-0.003,0",
                                   "tri=1:" + std::to_string(ni) + ",1:3"});
    };
  };
  auto cartesian = [&](const std::string& ni) {
    return [this, ni] {
      return xur::test::make_grid(dir, "case", {"ni=" + ni, "nj=10", "dx=100", "dy=100", "depth=plane:8,0.0004,0"});
    };
  };
  const std::vector<grid_case> cases = {
      {"mesh, larger into smaller", mesh("large", 20), mesh("small", 10), "Datasets/Cells/Water_Elevation",
       "   It holds 120 values per time step; the grid has 60 cells"},
      {"mesh, smaller into larger", mesh("small", 10), mesh("large", 20), "Datasets/Cells/Water_Elevation",
       "   It holds 60 values per time step; the grid has 120 cells"},
      {"Cartesian", cartesian("100"), cartesian("50"), "Datasets/Water_Elevation",
       "   It holds 1000 values per time step; the grid has 500 cells"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir.file("hs.h5"));
    SetUp();
    std::string grid = c.writer();
    dir.write("case.xrcards", grid + "HYDRO_TIMESTEP 30 sec\nDURATION_RUN 0.05\nHOT_START_TIME 0.05\n"
                                     "HOT_START_OUTPUT_FILE hs.h5\nEND_PARAMETERS\n");
    flow_main(*run);
    ASSERT_TRUE(std::filesystem::exists(dir.file("hs.h5")));
    SetUp();
    grid = c.reader();
    dir.write("case.xrcards", grid + "HYDRO_TIMESTEP 30 sec\nDURATION_RUN 0.1\nINITIAL_CONDITION_FILE hs.h5\n"
                                     "END_PARAMETERS\n");
    EXPECT_THROW(flow_main(*run), fatal_stop);
    EXPECT_TRUE(console_has({"ERROR: Dataset does not fit the grid", "   File: " + dir.file("hs.h5"),
                             "   Path: " + c.path, c.counts}))
        << console.out.str();
    EXPECT_EQ(count("Read water level: "), 0);
  }
}

// On a mesh the gradients of the velocities the face fluxes are
// interpolated from are where each step's deferred correction starts, and
// the next step's first face fluxes are interpolated with them: the hot
// start keeps them under Cells/. On the beach of the test above, the step
// after the restart at 1.25 h then ends within 2e-6 m/s of the straight
// run's in every wet cell (equal in every bit, measured, now that the hot
// start keeps all the step carries; without them 3.2e-6). A file without
// them still reads as before.
TEST_F(Restart, MeshRestartKeepsTheInterpolatedVelocityGradients) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string beach_cards = xur::test::make_tidal_beach_mesh(dir);
  auto beach_run = [&](const std::string& text) { return cells_after(beach_cards, text); };
  auto largest = [](const cells& a, const cells& c) { return largest_wet_difference(a, c); };
  const cells a = beach_run("DURATION_RUN 1.2583333333\nHOT_START_TIME 1.25\nHOT_START_OUTPUT_FILE b.h5\n");
  std::filesystem::remove(dir.file("case_sol.h5"));
  EXPECT_EQ(h5_check(dir, dir.file("b.h5"), R"(
c = f['Datasets/Cells']
for n in ('U_Interpolated_Velocity_Gradient', 'V_Interpolated_Velocity_Gradient'):
    check(c[n + '/Values'].shape == (1, 120, 2), n + ' ' + str(c[n + '/Values'].shape))
    check(np.abs(c[n + '/Values'][()]).max() > 0.0, n + ' holds gradients')
)"),
            "done\n");
  std::filesystem::copy_file(dir.file("b.h5"), dir.file("without.h5"));
  const cells c = beach_run("INITIAL_CONDITION_FILE b.h5\nDURATION_RUN 1.2583333333\n");
  EXPECT_EQ(count("  Read gradient: Datasets/Cells/V_Interpolated_Velocity_Gradient"), 1);
  const double with = largest(a, c);
  EXPECT_NEAR(run->clock.time_dp, 4530.0, 1.0);
  EXPECT_LE(with, 2e-6);

  // The file of an earlier version, without them.
  EXPECT_EQ(h5_check(dir, dir.file("without.h5"), R"(
f.close()
g = h5py.File(sys.argv[1], 'r+')
for n in ('U_Interpolated_Velocity_Gradient', 'V_Interpolated_Velocity_Gradient'):
    del g['Datasets/Cells/' + n]
g.close()
)"),
            "done\n");
  const cells w = beach_run("INITIAL_CONDITION_FILE without.h5\nDURATION_RUN 1.2583333333\n");
  EXPECT_EQ(count("  Read gradient: Datasets/Cells/V_Interpolated_Velocity_Gradient"), 0);
  EXPECT_EQ(count("  Read face depths: Datasets/Cells/Face_Depth"), 1);
  std::cout << "[ figures ] the step after a mesh restart: " << with << " m/s from the straight run, "
            << largest(a, w) << " m/s without the gradients\n";
}

// Beyond a level boundary the ghost cells hold the level the boundary held
// at the end of the last step; the next step's face pressures start from
// it. A channel of triangles with tidal flats along its north side narrows
// twice, so that elements at the corners have two wall sides; a tide of
// 0.8 m floods and drains the flats, with upwind advection. Continued from
// its hot start at 7 h (near low water, the shoreline moving), the step
// after the restart ends within 3e-6 m/s of the straight run's in every wet
// cell (equal in every bit, measured); with the ghost cells taking the
// inside cells' levels instead, as a hot start without Ghost_Pressure<k>
// does, 1e-5.
TEST_F(Restart, MeshRestartKeepsTheBoundaryGhostLevels) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string cards = channel_cards();
  ASSERT_FALSE(HasFailure());
  auto channel_run = [&](const std::string& text) { return cells_after(cards, text); };
  auto largest = [](const cells& a, const cells& c) {
    EXPECT_GT(std::count(a.wet.begin(), a.wet.end(), 0), 0) << "the flats are dry";
    return largest_wet_difference(a, c);
  };
  const std::string one_step = "DURATION_RUN 7.0166666667\n";
  const cells a = channel_run(one_step);
  std::filesystem::remove(dir.file("case_sol.h5"));
  channel_run("DURATION_RUN 7\nHOT_START_TIME 7\nHOT_START_OUTPUT_FILE b.h5\n");
  std::filesystem::remove(dir.file("case_sol.h5"));
  EXPECT_EQ(h5_check(dir, dir.file("b.h5"), R"(
c = f['Datasets/Cells']
g = c['Ghost_Pressure/Values'][0]
check('Ghost_Pressure1' not in c, 'one dataset of the face slots')
check(c['Ghost_Pressure/Values'].shape == (1, 3 * 152), str(c['Ghost_Pressure/Values'].shape))
check(np.count_nonzero(g) > 0, 'ghost levels kept')
)"),
            "done\n");
  std::filesystem::copy_file(dir.file("b.h5"), dir.file("without.h5"));
  const cells c = channel_run("INITIAL_CONDITION_FILE b.h5\n" + one_step);
  EXPECT_EQ(count("  Read ghost cell pressures: Datasets/Cells/Ghost_Pressure"), 1);
  EXPECT_NEAR(run->clock.time_dp, 25260.0, 1.0);
  const double with = largest(a, c);
  EXPECT_LE(with, 3e-6);

  // The file of an earlier version, without them: it reads as before.
  std::filesystem::remove(dir.file("case_sol.h5"));
  EXPECT_EQ(h5_check(dir, dir.file("without.h5"), R"(
f.close()
g = h5py.File(sys.argv[1], 'r+')
del g['Datasets/Cells/Ghost_Pressure']
g.close()
)"),
            "done\n");
  const cells w = channel_run("INITIAL_CONDITION_FILE without.h5\n" + one_step);
  EXPECT_EQ(count("  Read ghost cell pressures: Datasets/Cells/Ghost_Pressure"), 0);
  std::cout << "[ figures ] the step after a restart on a channel with flats: " << with
            << " m/s from the straight run, " << largest(a, w) << " m/s without the ghost levels\n";
}

// A continued mesh run with flats and advection is the run it continues:
// its hot start carries, under Cells/, everything the step takes from the
// steps before it. On the channel of the test above, continued from its
// hot start at 5.5 h (on the ebb, the shoreline moving) to 7 h, the
// continued run's currents equal the straight run's at every wet cell and
// every node, within 1e-6 m/s (equal in every bit, measured). Each piece
// the flow carries is needed: continued from a copy of the file without
// it, the run misses by more than 1e-5 m/s, ten times that bound
// (measured: without the pressure gradient, its dataset and the face
// pressures from which it also follows, 2.3e-2; without the cell
// currents' gradients 3.9e-4, the face pressures alone 4.3e-5 now that the
// eddy viscosity is carried as well, the linear solves' kept factors
// 2.8e-4), and it still starts.
TEST_F(Restart, MeshWithFlatsContinuesItsCurrentsExactly) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string cards = channel_cards();
  ASSERT_FALSE(HasFailure());
  auto channel_run = [&](const std::string& text) {
    const cells c = cells_after(cards, text);
    std::filesystem::remove(dir.file("case_sol.h5"));
    return c;
  };
  const std::string to_end = "DURATION_RUN 7\nHOT_START_TIME 7\n";
  const cells a = channel_run(to_end + "HOT_START_OUTPUT_FILE a.h5\n");
  ASSERT_GT(std::count(a.wet.begin(), a.wet.end(), 0), 0) << "the flats are dry";
  channel_run("DURATION_RUN 5.5\nHOT_START_TIME 5.5\nHOT_START_OUTPUT_FILE b.h5\n");

  // The largest current difference at the nodes of the two hot starts,
  // which must have the same dry nodes.
  auto node_difference = [&](const std::string& file) {
    const std::string out = h5_check(dir, dir.file("a.h5"), R"(
c = h5py.File(sys.argv[1].replace('a.h5', ')" + file + R"('), 'r')
va, vc = f['Datasets/Current_Velocity/Values'][0], c['Datasets/Current_Velocity/Values'][0]
check(np.array_equal(va == -999.0, vc == -999.0), 'the same dry nodes')
both = (va != -999.0) & (vc != -999.0)
check(np.count_nonzero(va == -999.0) > 0 and np.count_nonzero(both) > 0, 'wet and dry nodes')
print('nodes %.9g' % np.abs(va[both].astype(np.float64) - vc[both]).max())
)");
    EXPECT_EQ(out.rfind("nodes ", 0), 0u) << out;
    EXPECT_NE(out.find("\ndone\n"), std::string::npos) << out;
    return out.rfind("nodes ", 0) == 0 ? std::stod(out.substr(6)) : 1.0;
  };
  // Continued from `file`: the largest difference at the cells and nodes.
  auto continued = [&](const std::string& file) {
    const cells c = channel_run("INITIAL_CONDITION_FILE " + file + "\n" + to_end + "HOT_START_OUTPUT_FILE c.h5\n");
    EXPECT_NEAR(run->clock.time_dp, 25200.0, 1.0);
    return std::max(largest_wet_difference(a, c), node_difference("c.h5"));
  };
  const double full = continued("b.h5");
  EXPECT_EQ(count("  Read kept solver factors: Datasets/Cells/V_Momentum_Factored_Diagonal"), 1);
  EXPECT_EQ(count("  Read gradient: Datasets/Cells/U_Velocity_Gradient"), 1);
  EXPECT_EQ(count("  Read face pressures: Datasets/Cells/Face_Pressure"), 1);
  EXPECT_LE(full, 1e-6);

  // A file of an earlier version holds each face piece and the kept
  // factors' face entries slot by slot, <name>1 to <name>3: it continues
  // as exactly.
  std::filesystem::copy_file(dir.file("b.h5"), dir.file("slots.h5"));
  EXPECT_EQ(h5_check(dir, dir.file("slots.h5"), R"(
import re
f.close()
g = h5py.File(sys.argv[1], 'r+')
c = g['Datasets/Cells']
n = c['Water_Pressure/Values'].shape[1]
packed = [k for k in c.keys()
          if re.fullmatch(r'Flux|Face_Depth|Ghost_Pressure|Face_Pressure|Face_Eddy_Viscosity|.*_Factored_Face', k)]
check(len(packed) == 8, 'face pieces ' + str(packed))
for name in packed:
    v = c[name + '/Values'][()]
    check(v.shape == (1, 3 * n), name + ' ' + str(v.shape))
    for k in (1, 2, 3):
        slot = name + str(k)
        c.copy(name, slot)
        for sub in ('Values', 'Maxs', 'Mins'):
            del c[slot + '/' + sub]
        part = v[:, (k - 1) * n:k * n]
        c[slot].create_dataset('Values', data=part, maxshape=(None, n), chunks=(1, n))
        c[slot].create_dataset('Maxs', data=part.max(axis=1), maxshape=(None,), chunks=(10,))
        c[slot].create_dataset('Mins', data=part.min(axis=1), maxshape=(None,), chunks=(10,))
    del c[name]
g.close()
)"),
            "done\n");
  EXPECT_LE(continued("slots.h5"), 1e-6);
  EXPECT_EQ(count("  Read face pressures: Datasets/Cells/Face_Pressure3"), 1);
  EXPECT_EQ(count("  Read cell-face fluxes: Datasets/Cells/Flux3"), 1);
  EXPECT_EQ(count("  Read kept solver factors: Datasets/Cells/V_Momentum_Factored_Diagonal"), 1);

  const std::vector<std::pair<std::string, std::string>> pieces = {
      {"pressure gradient", "Water_Pressure_Gradient|Face_Pressure"},
      {"current gradients", "U_Velocity_Gradient|V_Velocity_Gradient"},
      {"face pressures", "Face_Pressure"},
      {"kept factors", ".*_Factored_.*"},
  };
  std::cout << "[ figures ] a continued channel with flats at 7 h: " << full << " m/s from the straight run";
  for (const auto& [piece, names] : pieces) {
    SCOPED_TRACE(piece);
    std::filesystem::copy_file(dir.file("b.h5"), dir.file("without.h5"),
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(h5_check(dir, dir.file("without.h5"), R"(
import re
f.close()
g = h5py.File(sys.argv[1], 'r+')
c = g['Datasets/Cells']
gone = [n for n in c.keys() if re.fullmatch(r')" + names + R"(', n)]
check(len(gone) > 0, 'nothing to remove')
for n in gone:
    del c[n]
g.close()
)"),
              "done\n");
    const double without = continued("without.h5");
    EXPECT_GT(without, 1e-5);
    if (HasFailure()) std::cout << "\n";
    std::cout << ", without the " << piece << " " << without;
  }
  std::cout << " m/s\n";
}

namespace {

// A coupled run continued from a hot start: waves of 0.5 m at 0.1 Hz
// (straight onshore, no wind) break on a plane beach, 30 x 4 cells of
// 5 m rising from 2 m deep to dry land past the 21st column, with the
// roller and the wave mass flux on, from a spectrum file of three records
// that the run goes round. Steps of 28.125 s, an exchange every
// 0.03125 h (four steps; the first run at the start, then at steps 1, 5, 9
// and 13, each for the end of the interval the step enters), the ramp over
// the first 0.05 h. Run A goes straight to step 13; run B to the join,
// where it writes its hot start; run C, in B's folder, continues from it to
// step 13. Joined at step 8 the next exchange is the first step of C;
// joined at step 9 the records are one step old and the next exchange is C's
// fourth step. Every output of C (each field, each step from the join on;
// its hot start at the end, its wave state field by field; the wave model's
// own data file) must be A's within 1e-6 of each field's largest value
// (support/continued_runs.h).
enum class wave_grid_kind { cartesian, mesh };

struct wave_join {
  wave_grid_kind kind;
  const char* join;  // hours
  const char* name;
};

const std::string coupled_beach_cards =
    "HYDRO_TIMESTEP 28.125 sec\nDURATION_RAMP 0.05 hrs\nWAVE_SIM_FILE w.sim\nSTEERING_INTERVAL 0.03125 hrs\n"
    "CALC_ROLLER ON\nROLLER_SCHEME LAX\nROLLER_MASS_FLUX ON\nWAVE_FLUX ON\n";
const std::string coupled_beach_end = "0.1015625";
const std::string every_step_waves =
    "TIME_LIST_1 1 0 1 0.0078125\nWAVE_OUT_TIMES_LIST 1\nWAVE_BREAK_INDEX_OUTPUT ON\nWAVE_RAD_OUTPUT ON\n"
    "WAVE_DISS_OUTPUT ON\nWAVE_BOT_ORB_VEL_OUTPUT ON\nWAVE_LENGTH_OUTPUT ON\n";

// Beyond the comparison of every output: C wrote at least six wave
// fields; the hot starts' wave state at the end, each field of the packed
// datasets on its own scale (a pair of components, _X and _Y, one field);
// the wave data file holds each exchange once, B's before the join and C's
// after it, at the straight run's times.
const char* wave_state_equal = R"(
import sys
import h5py, numpy as np
a_dir, c_dir = sys.argv[1], sys.argv[2]
def check(ok, what):
    if not ok:
        print('FAILED: ' + what)
        sys.exit(1)
worst = [0.0, '']
def close(name, a, c, big):
    a = np.asarray(a, np.float64); c = np.asarray(c, np.float64)
    check(np.array_equal(a == -999.0, c == -999.0), name + ': the same null cells')
    m = a != -999.0
    d = np.abs(a[m] - c[m]).max() / max(big, 1e-30) if m.any() else 0.0
    if d > worst[0]: worst[:] = [d, name]
with h5py.File(c_dir + '/case_sol.h5', 'r') as C:
    names = [n for n in C['Simulation'] if n.startswith('Wave_')]
    check(len(names) >= 6, 'wave outputs ' + str(names))
cell_fields = [('height', 1), ('period', 1), ('direction', 2), ('stress', 2), ('dissipation', 1), ('breaking', 1)]
cell_fields = [(r + ' ' + n, k) for r in ('previous', 'next', 'step') for n, k in cell_fields] + [
    ('angle', 1), ('length', 1), ('orbital', 1), ('orbital rep', 1), ('roller', 1), ('wet', 1), ('mass flux', 2)]
layout = {'Wave_Fields': cell_fields, 'Wave_Grid_Depth': [('depth', 1)],
          'Roller_Fields': [('roller', 1), ('roller dissipation', 1), ('roller force', 2)]}
with h5py.File(a_dir + '/end.h5', 'r') as A, h5py.File(c_dir + '/end.h5', 'r') as C:
    for name, fields in layout.items():
        a = A['Datasets/Cells/%s/Values' % name][-1]
        c = C['Datasets/Cells/%s/Values' % name][-1]
        n = a.size // sum(k for _, k in fields)
        check(a.size == n * sum(k for _, k in fields), '%s holds whole fields' % name)
        at = 0
        for field, k in fields:
            fa, fc = a[at:at + k * n], c[at:at + k * n]
            at += k * n
            big = np.abs(fa).max() if k == 1 else np.hypot(fa[:n], fa[n:]).max()
            close('%s %s' % (name, field), fa, fc, big)
with h5py.File(a_dir + '/w_out.h5', 'r') as A, h5py.File(c_dir + '/w_out.h5', 'r') as C:
    for n in ('Height', 'Wave', 'Dissipation', 'Roller_Energy'):
        ta, tc = A['Dataset/%s/Times' % n][()], C['Dataset/%s/Times' % n][()]
        check(np.array_equal(ta, tc), '%s times %s against %s' % (n, ta, tc))
print('largest difference %.3g of its field (%s)' % (worst[0], worst[1]))
check(worst[0] <= 1e-6, 'a wave field off by more than 1e-6 of its largest value')
)";

void PrintTo(const wave_join& j, std::ostream* os) { *os << j.name; }

// The runs of one case: A in straight/, B and C in continued/.
struct coupled_restart_case {
  explicit coupled_restart_case(const wave_join& j) : join(j) {}
  wave_join join;
  xur::test::scratch_dir dir{"coupled_restart"};

  // The beach of the case's grid kind and the wave model's inputs in `sub`;
  // the grid's cards.
  std::string make_case(const std::string& sub) {
    const std::vector<std::string> shape = {"ni=30", "nj=4", "dx=5", "dy=5", "depth=plane:2.05,-0.02,0"};
    const xur::test::scratch_dir& d = dir;
    std::string grid_cards;
    if (join.kind == wave_grid_kind::mesh) {
      std::vector<std::string> triangles = shape;
      triangles.push_back("tri=1:30,1:4");
      grid_cards = xur::test::make_mesh(d, sub + "/beach.2dm", triangles);
    } else {
      grid_cards = xur::test::make_grid(d, sub + "/beach", shape);
    }
    d.write(sub + "/w.sim", "XUR       0.0 0.0 0.0\nOPTS  w.opt\nDEP   w.dep\nSPEC  w.spc\nNOLU  w.h5\n");
    d.write(sub + "/w.opt", "1 !iprp\n2 !ibreak\n1 !irs\n1 !inolu\n0 !iroll\n");
    const auto made = xur::test::run_program(
        {std::string(XUR_BINARY_DIR) + "/tools/make_wave_case/make_wave_case", "depth=w.dep", "spectrum=w.spc",
         "ni=30", "nj=4", "dx=5", "depths=plane:2.05,-0.02,0", "freqs=0.09,0.10,0.11", "nd=35", "stamps=1,2,3",
         "freq=0.1", "bin=2,18,71.6197"},
        d.file(sub));
    EXPECT_EQ(made.status, 0) << made.output;
    // The cards name the grid from the case's own folder.
    return xur::test::replaced(grid_cards, sub + "/", "") + coupled_beach_cards;
  }
  // A straight, B (its own card file, no outputs) and C in B's folder.
  void straight_and_continued(const std::string& before_c = "") {
    const std::string end = coupled_beach_end;
    const std::string end_hot_start = "HOT_START_TIME " + end + "\nHOT_START_OUTPUT_FILE end.h5\n";
    c.set_up = [this](const std::string& sub) { return make_case(sub); };
    c.end = end;
    c.straight_cards = every_step_waves + end_hot_start;
    c.legs = {{join.join, "", "first.xrcards"}, {end, every_step_waves + end_hot_start}};
    c.folders = xur::test::leg_folders::same;
    c.start_card = "INITIAL_CONDITION_FILE";
    c.before_leg = [&](const std::string& folder, std::size_t) {
      if (before_c.empty()) return;
      dir.write("continued/strip.py", std::string(xur::test::nolu_fixture_py) + before_c);
      const auto r = xur::test::run_program({xur::test::python3, "strip.py"}, folder);
      EXPECT_EQ(r.status, 0) << r.output;
    };
    runs = xur::test::run_straight_and_continued(dir, c);
    EXPECT_TRUE(runs.ran()) << runs.failure();
    if (runs.ran()) console_c = runs.legs[1].output;
  }
  xur::test::continued_case c;
  xur::test::continued_runs runs;
  std::string console_c;
};

struct CoupledRestart : ::testing::TestWithParam<wave_join> {};

}  // namespace

TEST_P(CoupledRestart, ContinuedWavesEqualTheStraightRun) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  coupled_restart_case c(GetParam());
  c.straight_and_continued();
  ASSERT_FALSE(HasFailure());
  const auto lines = xur::test::split_lines(c.console_c);
  EXPECT_TRUE(xur::test::has_line(lines, "  Read wave fields: Datasets/Cells/Wave_Fields")) << c.console_c;
  // The spectrum file holds three records: the run joined after its third
  // or fourth exchange goes round it as the uninterrupted run did.
  EXPECT_FALSE(xur::test::has_line(lines, "end of file encountered reading boundary spectrum")) << c.console_c;
  const auto compared = xur::test::compare_continued(c.dir, c.c, c.runs);
  std::cout << GetParam().name << ": " << compared.output;
  EXPECT_EQ(compared.status, 0) << compared.output;
  EXPECT_GT(compared.records, 0) << compared.output;
  c.dir.write("check.py", wave_state_equal);
  const auto r = xur::test::run_program(
      {xur::test::python3, "check.py", c.runs.straight_folder, c.runs.continued_folders.back()}, c.dir.path());
  std::cout << GetParam().name << ": " << r.output;
  EXPECT_EQ(r.status, 0) << r.output;
}

// A hot start without the wave fields (an older file, or a run without
// waves) starts the waves as before, with the wave model run at the join,
// and says so.
TEST(CoupledRestartWithout, WaveFieldsRunsTheWaveModelAtTheJoin) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  coupled_restart_case c({wave_grid_kind::cartesian, "0.0625", "cartesian_at_an_exchange"});
  c.straight_and_continued(R"(
with h5py.File('hot_start_1.h5', 'r+') as f:
    cells = f['Datasets/Cells']
    gone = [n for n in cells if n.startswith('Wave_') or n.startswith('Roller_')]
    assert sorted(gone) == ['Roller_Data_Record', 'Roller_Fields', 'Wave_Data_Record', 'Wave_Fields',
                           'Wave_Grid_Depth'], gone
    for n in gone:
        del cells[n]
)");
  const auto lines = xur::test::split_lines(c.console_c);
  EXPECT_TRUE(xur::test::has_line(lines, "The hot start holds no wave fields: the wave model runs at the start"))
      << c.console_c;
  EXPECT_TRUE(xur::test::has_line(lines, " Skipping            2  spectra")) << c.console_c;
}

INSTANTIATE_TEST_SUITE_P(
    Joins, CoupledRestart,
    ::testing::Values(wave_join{wave_grid_kind::cartesian, "0.0625", "cartesian_at_an_exchange"},
                      wave_join{wave_grid_kind::cartesian, "0.0703125", "cartesian_between_exchanges"},
                      wave_join{wave_grid_kind::mesh, "0.0625", "mesh_at_an_exchange"},
                      wave_join{wave_grid_kind::mesh, "0.0703125", "mesh_between_exchanges"}),
    [](const ::testing::TestParamInfo<wave_join>& info) { return std::string(info.param.name); });

// A continued run on a grid of cells is the run it continues, in every bit.
// A channel of 20 x 6 cells of 100 m whose bed rises from 2 m deep at the
// west to 0.6 m above the datum at the east, with a tide of 0.4 m at the
// west side and upwind advection, so that the shoreline moves over the
// flats: continued from its hot start at 1.5 h, it ends at 3 h with every
// cell's level, current and wet flag those of the straight run, on a
// Cartesian grid (with the two- and the three-level scheme) and on a
// telescoping grid that refines the middle of the channel; and the first
// record of its new solution file, at the join, is the straight run's
// record of that time, its eddy viscosity included. Without the face
// fluxes, face and ghost cell pressures, pressure gradient, kept factors,
// step count and (on the telescoping grid) gradients that the hot start
// carries under Cells/, the currents missed by 1e-6 to 2e-6 m/s; formed
// anew at the start, the eddy viscosity of the record at the join missed
// by 1.9e-3 m^2/s (of 5e-3).
TEST_F(Restart, GridsOfCellsContinueInEveryBit) {
  struct grid_row {
    const char* name;
    bool telescoping;
    std::string scheme;
  };
  const std::vector<std::string> shape = {"ni=20", "nj=6", "dx=100", "dy=100", "depth=plane:2,-0.0013,0"};
  for (const grid_row& row : {grid_row{"Cartesian", false, ""},
                              grid_row{"Cartesian, three-level", false, "TEMPORAL_SCHEME THREE-LEVEL\n"},
                              grid_row{"telescoping", true, ""}}) {
    SCOPED_TRACE(row.name);
    std::string grid;
    if (row.telescoping) {
      std::vector<std::string> refined = shape;
      refined.insert(refined.end(), {"refine=8:12,2:5", "cellstring=west", "bid=tel.bid"});
      grid = xur::test::make_telescoping(dir, "chan.tel", refined) + "BOUNDARY_BEGIN\nCELLSTRING tel.bid 1\n";
    } else {
      // The west column, cells numbered with i fastest.
      dir.write("chan.bid", "1\n6\n1 21 41 61 81 101\n");
      grid = xur::test::make_grid(dir, "chan", shape) + "BOUNDARY_BEGIN\nCELLSTRING chan.bid 1\n";
    }
    const std::string cards = grid + "HARMONIC_BEGIN\nHARMONIC 12 0.4 0.0\nHARMONIC_END\nBOUNDARY_END\n" + row.scheme +
                              "HYDRO_TIMESTEP 60 sec\nDURATION_RAMP 0.5 hrs\nADVECTION_SCHEME UPWIND\n"
                              "MANNINGS_N_CONSTANT 0.025\nTIME_LIST_1 1 0 3 0.25\nWSE_OUT_TIMES_LIST 1\n"
                              "VEL_OUT_TIMES_LIST 1\nEDDY_OUT_TIMES_LIST 1\n";
    const cells a = cells_after(cards, "DURATION_RUN 3\n");
    std::filesystem::rename(dir.file("case_sol.h5"), dir.file("a_sol.h5"));
    cells_after(cards, "DURATION_RUN 1.5\nHOT_START_TIME 1.5\nHOT_START_OUTPUT_FILE b.h5\n");
    std::filesystem::remove(dir.file("case_sol.h5"));
    const cells c = cells_after(cards, "INITIAL_CONDITION_FILE b.h5\nDURATION_RUN 3\n");
    EXPECT_NEAR(run->clock.time_dp, 10800.0, 1.0);
    EXPECT_GT(std::count(a.wet.begin(), a.wet.end(), 0), 0) << "the flats are dry";
    EXPECT_EQ(c.wet, a.wet);
    EXPECT_EQ(c.p, a.p);
    EXPECT_EQ(c.u, a.u);
    EXPECT_EQ(c.v, a.v);
    if (xur::test::have_python_h5py()) {
      EXPECT_EQ(h5_check(dir, dir.file("case_sol.h5"), R"(
a = h5py.File(sys.argv[1].replace('case_sol.h5', 'a_sol.h5'), 'r')['Simulation']
c = f['Simulation']
for name in ('Water_Elevation', 'Current_Velocity', 'Eddy_Viscosity'):
    check(c[name + '/Times'][0] == 1.5 and a[name + '/Times'][6] == 1.5, name + ' times')
    check(np.array_equal(c[name + '/Values'][0], a[name + '/Values'][6]), name + ' at the join')
    check(np.array_equal(c[name + '/Values'][-1], a[name + '/Values'][-1]), name + ' at the end')
)"),
                "done\n");
    }
    for (const char* file : {"a_sol.h5", "case_sol.h5", "b.h5"}) std::filesystem::remove(dir.file(file));
  }
}

// The issue's measure of a continued run: salinity on a triangle mesh with
// flats. An estuary of triangles 3 km long whose north side is tidal flats
// narrows twice; a tide of 1 m floods and drains the flats, the sea brings
// in 30 ppt and a river of 20 m^3/s fresh water at the east end, the
// salinity starting from 15 ppt everywhere, with HLPA advection and a long
// step of 10 minutes. Continued from its hot start at 6 h (near low water,
// the flats dry) to 31 h, the continued run's every record, the one at the
// join included, holds the straight run's levels, currents, salinity and
// eddy viscosity at every node within 1e-5 ppt and 1e-5 m/s (equal in
// every bit, measured), as do its cells at the end. Without the salinity's
// gradient and kept factors in the hot start, its salinity drifted by
// 1.7e-5 ppt by 28 h.
TEST_F(Restart, MeshWithSalinityOverFlatsContinuesForADay) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string cards =
      xur::test::make_mesh(dir, "estuary.2dm",
                           {"ni=12", "nj=9", "dx=250", "dy=100", "depth=plane:6,-0.0001,-0.007", "tri=1:12,1:9",
                            "land=5:8,1:1", "land=5:8,9:9", "land=9:12,1:3", "land=9:12,7:9", "nodestring=west",
                            "nodestring=east,4:6"}) +
      "HYDRO_TIMESTEP 600 sec\nDURATION_RAMP 1 hrs\nADVECTION_SCHEME HLPA\nMANNINGS_N_CONSTANT 0.025\n"
      "CALC_SALINITY ON\nSALINITY_IC_CONSTANT 15\nTIME_LIST_1 1 0 40 1\nWSE_OUT_TIMES_LIST 1\n"
      "VEL_OUT_TIMES_LIST 1\nSALT_OUT_TIMES_LIST 1\nEDDY_OUT_TIMES_LIST 1\n"
      "BOUNDARY_BEGIN\nNODESTRING estuary.2dm 1\nHARMONIC_BEGIN\nHARMONIC 28.9841 1.0 0.0\nHARMONIC_END\n"
      "SALINITY_BLOCK\nSALINITY_CONSTANT 15\nSALINITY_END\nBOUNDARY_END\n"
      "BOUNDARY_BEGIN\nNODESTRING estuary.2dm 2\nFLUX_BEGIN\nFLUX_CONSTANT 20 m^3/s\nFLUX_END\n"
      "SALINITY_BLOCK\nSALINITY_CONSTANT -15\nSALINITY_END\nBOUNDARY_END\n";
  ASSERT_FALSE(HasFailure());
  auto salinity = [&]() {
    std::vector<real> s;
    for (int i = 1; i <= run->geometry.ncells; ++i) s.push_back(run->sal_state.sal(i));
    return s;
  };
  const cells a = cells_after(cards, "DURATION_RUN 31\n");
  const std::vector<real> a_salinity = salinity();
  std::filesystem::rename(dir.file("case_sol.h5"), dir.file("a_sol.h5"));
  cells_after(cards, "DURATION_RUN 6\nHOT_START_TIME 6\nHOT_START_OUTPUT_FILE b.h5\n");
  std::filesystem::remove(dir.file("case_sol.h5"));
  const cells c = cells_after(cards, "INITIAL_CONDITION_FILE b.h5\nDURATION_RUN 31\n");
  EXPECT_NEAR(run->clock.time_dp, 111600.0, 1.0);
  EXPECT_GT(std::count(a.wet.begin(), a.wet.end(), 0), 0) << "the flats are dry";

  double cell_salinity = 0.0;
  const std::vector<real> c_salinity = salinity();
  for (std::size_t i = 0; i < c_salinity.size(); ++i)
    cell_salinity = std::max(cell_salinity, std::fabs(double(c_salinity[i]) - a_salinity[i]));
  const double cell_current = largest_wet_difference(a, c);
  EXPECT_LE(cell_salinity, 1e-5);
  EXPECT_LE(cell_current, 1e-5);

  // Every record of the continued run's new solution file against the
  // straight run's of its time: the same dry nodes, and the largest
  // difference over the others.
  const std::string out = h5_check(dir, dir.file("case_sol.h5"), R"(
a = h5py.File(sys.argv[1].replace('case_sol.h5', 'a_sol.h5'), 'r')['Simulation']
c = f['Simulation']
tc, ta = c['Water_Elevation/Times'][()], a['Water_Elevation/Times'][()]
check(tc[0] == 6.0 and tc[-1] == 31.0 and len(tc) == 26, 'records %s' % tc)
dry = 0
for name, bound in (('Water_Elevation', 1e-5), ('Current_Velocity', 1e-5), ('Salinity', 1e-5),
                    ('Eddy_Viscosity', 1e-5)):
    va, vc = a[name + '/Values'][()].astype(np.float64), c[name + '/Values'][()].astype(np.float64)
    worst = 0.0
    for j, t in enumerate(tc):
        i = int(np.argmin(np.abs(ta - t)))
        check(ta[i] == t, name + ' time %g' % t)
        check(np.array_equal(va[i] == -999.0, vc[j] == -999.0), name + ' dry nodes at %g' % t)
        both = (va[i] != -999.0) & (vc[j] != -999.0)
        dry += np.count_nonzero(va[i] == -999.0)
        d = np.abs(va[i][both] - vc[j][both]).max()
        check(d <= bound, name + ' at %g h: %g' % (t, d))
        worst = max(worst, d)
    print('%s %.3g' % (name, worst))
check(dry > 0, 'dry nodes')
)");
  EXPECT_NE(out.find("\ndone\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
  std::cout << "[ figures ] an estuary with salinity continued from 6 h to 31 h: cells " << cell_salinity << " ppt, "
            << cell_current << " m/s from the straight run; records at the nodes:\n"
            << out;
}
