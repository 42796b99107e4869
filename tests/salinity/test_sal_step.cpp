// The salinity step in flow runs: a front entering a uniform channel
// against the Ogata-Banks solution, salt kept in a closed basin, a run
// continued from a hot start, the iteration log and the statistics line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "output/h5_check.h"
#include "sal_fixture.h"
#include "salinity/sal_module.h"
#include "support/nolu_fixture_py.h"

using namespace xur;
using xur::test::sal_run_fixture;
using strings = std::vector<std::string>;

namespace {

struct SalStep : sal_run_fixture {
  // The iteration numbers of the log lines on the console.
  std::vector<int> logged() const {
    // (5X, I10, 2X, E13.4, 1X) without its trailing blank.
    static const std::regex record(R"( {5}[ 0-9]{10} {2} {3}0\.\d{4}E[+-]\d\d)");
    std::vector<int> n;
    for (const std::string& l : lines()) {
      if (std::regex_match(l, record)) n.push_back(std::stoi(l.substr(5, 10)));
    }
    return n;
  }
};

// Ogata & Banks (1961): a step C0 entering at x = 0 into a semi-infinite
// column with velocity U and diffusivity D.
double ogata_banks(double x, double t, double u, double d, double c0) {
  return 0.5 * c0 *
         (std::erfc((x - u * t) / (2.0 * std::sqrt(d * t))) +
          std::exp(u * x / d) * std::erfc((x + u * t) / (2.0 * std::sqrt(d * t))));
}

const std::vector<std::string> seiche_basin = {"ni=100", "nj=5", "dx=100", "dy=100", "depth=const:10"};
const std::string seiche_cards =
    "HYDRO_TIMESTEP 10\nDURATION_RUN 10000 sec\nADVECTION_SCHEME NONE\nBOTTOM_FRICTION_COEF_CONSTANT 0\n"
    "USE_WALL_FRICTION OFF\nTURBULENCE_MODEL CONSTANT\nEDDY_VISCOSITY_CONSTANT 1\nCALC_SALINITY ON\n";
double seiche_level(double x, double, double) { return 0.1 * std::cos(3.14159265358979323846 * x / 10000.0); }

}  // namespace

// U = 15 / (3 x 10 x 5) = 0.1 m/s, h = 5 m, D = 1 m^2/s; salinity 10 enters
// from 2 h on and is watched 1.5 h later. The implicit upwind step adds its
// own diffusion U dx / 2 + U^2 dt / 2 (modified-equation analysis), so the
// reference takes D' = 1.55 m^2/s. The discrete scheme solved with numpy on
// the cells of one row departs from that reference by up to 0.20 ppt.
TEST_F(SalStep, ChannelFrontFollowsOgataBanks) {
  xur::test::write_strings(dir.file("bid.h5"),
                           {{"West", {1, 121, 241}, {0.0f, 2.0f, 2.0027778f, 100.0f}, {0, 0, 10, 10}},
                            {"East", {120, 240, 360}, {0.0f, 100.0f}, {0, 0}}});
  cards({"ni=120", "nj=3", "dx=10", "dy=10", "depth=const:5"},
        "XUR_VERSION 3.8\nHYDRO_TIMESTEP 10\nDURATION_RUN 3.5 hrs\nDURATION_RAMP 1 hrs\nADVECTION_SCHEME UPWIND\n"
        "TURBULENCE_MODEL CONSTANT\nEDDY_VISCOSITY_CONSTANT 1.0\n"
        "BOUNDARY_BEGIN\nCELLSTRING bid.h5 Strings/West\nFLUX_BEGIN\nFLUX_CONSTANT 15 m^3/s\nFLUX_END\nBOUNDARY_END\n"
        "BOUNDARY_BEGIN\nCELLSTRING bid.h5 Strings/East\nWSE_BEGIN\nWSE_CONSTANT 0.0\nWSE_END\nBOUNDARY_END\n"
        "CALC_SALINITY ON\nSALINITY_IC_CONSTANT 0\nSALT_OUT_TIMES_LIST 1\nTIME_LIST_1 1 0 4 0.5\nEND_PARAMETERS\n");
  options.start_level = [](double, double, double) { return 0.0; };
  flow_main(*run, options);
  ASSERT_NEAR(run->clock.time_hours, 3.5, 1e-3);
  ASSERT_EQ(settings().nsalbnd, 2);

  const double d_eff = 1.0 + 0.1 * 10.0 / 2.0 + 0.01 * 10.0 / 2.0;
  EXPECT_NEAR(d_eff, 1.55, 1e-12);
  double worst = 0.0, front = 0.0;
  std::vector<double> at;
  for (int col = 1; col <= 120; ++col) {
    const double x = (col - 0.5) * 10.0;
    const double s = sal().sal(g().full2active(120 + col));
    const double ref = ogata_banks(x, 5400.0, 0.1, d_eff, 10.0);
    EXPECT_NEAR(s, ref, 0.3) << "x = " << x;
    worst = std::max(worst, std::fabs(s - ref));
    if (col == 41 || col == 51 || col == 61) at.push_back(s);
    const double next = sal().sal(g().full2active(120 + std::min(col + 1, 120)));
    if (s >= 5.0 && next < 5.0) front = x + 10.0 * (s - 5.0) / (s - next);
  }
  EXPECT_NEAR(ogata_banks(405.0, 5400.0, 0.1, d_eff, 10.0), 8.83, 0.005);
  EXPECT_NEAR(ogata_banks(605.0, 5400.0, 0.1, d_eff, 10.0), 3.47, 0.005);
  EXPECT_NEAR(front, 549.0, 10.0);
  std::cout << "[ figures ] channel at 405, 505, 605 m: " << at[0] << ", " << at[1] << ", " << at[2]
            << " ppt (Ogata-Banks 8.83, 6.54, 3.47); largest deviation " << worst << " ppt; 5 ppt front at " << front
            << " m (549)\n";

  // The salinity solution file: eight times, the last equal to the field.
  std::string last = "last = [";
  for (int i = 1; i <= g().ncells; ++i) last += std::to_string(sal().sal(i)) + ",";
  EXPECT_EQ(xur::test::h5_check(dir, dir.file("case_salt.h5"), last + R"(]
g = f['Simulation/Salinity']
check(attr(g, 'DatasetUnits') == 'ppt', 'units ' + attr(g, 'DatasetUnits'))
check(g['Times'][()].tolist() == [0.5 * k for k in range(8)], 'times ' + str(g['Times'][()].tolist()))
v = g['Values'][()]
check(np.abs(v[-1] - np.array(last)).max() < 1e-4, 'last values')
)"),
            "done\n");
}

// Seiche of the closed basin with two water bodies of 30 and 10 ppt and
// D = 1 / 0.1 = 10 m^2/s: the salt stays (to the water volume's own bound
// times S_max / S_mean, plus the solve tolerance), no cell leaves [10, 30],
// and the west half loses salt to the east.
TEST_F(SalStep, ClosedBasinKeepsItsSalt) {
  std::vector<real> ic(500);
  for (int k = 0; k < 500; ++k) ic[static_cast<std::size_t>(k)] = k % 100 < 50 ? 30.0f : 10.0f;
  xur::test::write_dataset(dir.file("ic.h5"), "Sal", ic);
  start(seiche_basin, seiche_cards + "SALINITY_IC_DATASET ic.h5 Sal\nSALINITY_SCHMIDT_NUMBER 0.1\n", seiche_level);
  const double m0 = salt();
  double drift = 0.0, lo = 30.0, hi = 10.0;
  for (int step = 1; step <= 610; ++step) {
    flow_time_step(*run);
    drift = std::max(drift, std::fabs(salt() - m0) / m0);
    for (int i = 1; i <= g().ncells; ++i) {
      lo = std::min(lo, static_cast<double>(sal().sal(i)));
      hi = std::max(hi, static_cast<double>(sal().sal(i)));
    }
  }
  double west = 0.0;
  for (int j = 0; j < 5; ++j)
    for (int col = 1; col <= 50; ++col) west += sal().sal(g().full2active(100 * j + col)) / 250.0;
  EXPECT_LT(drift, 2e-4);
  EXPECT_GE(lo, 10.0 - 1e-4);
  EXPECT_LE(hi, 30.0 + 1e-4);
  EXPECT_LT(west, 29.8);
  std::cout << "[ figures ] closed basin: largest relative salt drift " << drift << ", range [" << lo << ", " << hi
            << "] ppt, west-half mean " << west << " ppt\n";

  for (const std::string scheme : {"", "TEMPORAL_SCHEME THREE-LEVEL\n"}) {
    SCOPED_TRACE(scheme);
    SetUp();
    start(seiche_basin, seiche_cards + "SALINITY_IC_CONSTANT 20\n" + scheme, seiche_level);
    double off = 0.0;
    for (int step = 1; step <= 200; ++step) {
      flow_time_step(*run);
      for (int i = 1; i <= g().ncells; ++i) off = std::max(off, std::fabs(sal().sal(i) - 20.0));
    }
    EXPECT_LT(off, 1e-4);
  }
}

// Run A goes to T2 = 1 h, run B to T1 = 0.5 h, run C from B's hot start to
// T2: A's and C's salinity agree.
TEST_F(SalStep, ContinuedRunKeepsTheSalinity) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  dir.write("ic.py", std::string(xur::test::nolu_fixture_py) + R"(
with nolu_file(sys.argv[1]) as f:
    k = np.arange(500)
    eta = 0.1 * np.cos(np.pi * ((k % 100) + 0.5) * 100.0 / 10000.0)
    dataset(f, 'Datasets/Water_Elevation', 'SCALAR', [eta], [0.0], 2456783.5)
    dataset(f, 'Datasets/Current_Velocity', 'VECTOR', [np.zeros((500, 2))], [0.0], 2456783.5)
    dataset(f, 'Datasets/Salinity', 'SCALAR', [np.where(k % 100 < 50, 30.0, 10.0)], [0.0], 2456783.5)
)");
  auto r = xur::test::run_program({xur::test::python3, dir.file("ic.py"), dir.file("seiche.h5")}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string common = seiche_cards + "SALINITY_SCHMIDT_NUMBER 0.1\n";
  for (const std::string text : {"INITIAL_CONDITION_FILE seiche.h5\nDURATION_RUN 1\nHOT_START_TIME 1\n"
                                 "HOT_START_OUTPUT_FILE a.h5\n",
                                 "INITIAL_CONDITION_FILE seiche.h5\nDURATION_RUN 0.5\nHOT_START_TIME 0.5\n"
                                 "HOT_START_OUTPUT_FILE b.h5\n",
                                 "INITIAL_CONDITION_FILE b.h5\nDURATION_RUN 1\nHOT_START_TIME 1\n"
                                 "HOT_START_OUTPUT_FILE c.h5\n"}) {
    SetUp();
    cards(seiche_basin, common + text + "END_PARAMETERS\n");
    flow_main(*run, options);
  }
  EXPECT_TRUE(console_has({"Read salinity concentrations: Datasets/Salinity"}) ||
              console.out.str().find("Read salinity concentrations") != std::string::npos);
  const std::string tool = std::string(XUR_SOURCE_DIR) + "/tools/compare_hotstart.py";
  r = xur::test::run_program({xur::test::python3, tool, dir.file("a.h5"), dir.file("c.h5"), "--tolerance", "1e-3"},
                             dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(xur::test::h5_check(dir, dir.file("a.h5"), R"(
s = f['Datasets/Salinity/Values'][()]
check(s.min() < 29.0 and s.max() > 11.0 and s.max() <= 30.0001, 'salinity mixing ' + str(s.min()) + ' ' + str(s.max()))
)"),
            "done\n");
}

// The channel of the Ogata-Banks test on a triangle mesh: 100 squares of
// 10 m by 3, each split into two triangles along its rising diagonal (600
// triangles), 5 m deep; a river of Q = 15 m^3/s (U = Q / (h W) = 0.1 m/s)
// enters at the head (node string 1, the west side) after a ramp of 1 h, a
// level of 0 holds the mouth (node string 2, the east side). Both give
// their salinity in their boundary blocks only: the head a curve that
// steps from 0 to 10 ppt at 2 h (over one step), the mouth 0; the field
// starts at 0. At 3 h (t = 3600 s after the step) the salt front has
// entered and spreads as the one-dimensional advection-dispersion equation
// with a step C0 = 10 at the inlet says (Ogata and Banks 1961),
//   C(x, t) = C0 / 2 [erfc((x - U t) / (2 sqrt(D' t)))
//                     + exp(U x / D') erfc((x + U t) / (2 sqrt(D' t)))].
// D', the dispersion the discrete equation has:
// - the diffusivity of the cards, K = EDDY_VISCOSITY_CONSTANT /
//   SALINITY_SCHMIDT_NUMBER = 1 / 0.5 = 2 m^2/s. Along the channel it is
//   exact: the face coefficients K h ds / dn (dn the normal distance
//   between the centroids) carry a linear field's flux exactly through
//   both the diagonal faces (dn = dx sqrt(2) / 3, ds = dx sqrt(2)) and the
//   vertical ones (dn = 2 dx / 3, ds = dx), and the skewness correction
//   takes away what the horizontal faces, whose centroids stand dx / 3
//   apart along x, would carry across the channel;
// - the upwind scheme's own diffusion U delta / 2 (modified-equation
//   analysis). Along x the flow passes the triangles one after another, the
//   upper triangle of a square (in through its west face, out through the
//   diagonal) and then the lower one (out through its east face): a chain
//   of cells of half a square's volume each, so delta = dx / 2 and the
//   scheme adds U dx / 4 = 0.25 m^2/s (on the squares of a Cartesian grid
//   U dx / 2);
// - the implicit (backward Euler) step's U^2 dt / 2 = 0.05 m^2/s;
// so D' = 2.30 m^2/s. Where: the two triangles of a square, averaged, sit
// at the square's centre (their centroids dx / 6 either side of it), and x
// is measured from where the scheme holds the boundary value: the ghost
// cell beyond the inlet face, the mirror of the first triangle's centroid
// (dx / 3 inside), so dx / 3 outside the face. The same chain of cells
// solved with numpy departs from this reference by 0.03 ppt (and by 0.13
// with x from the face itself); the run by 0.07 ppt (0.15). The test
// allows 2 % of the jump, 0.2 ppt.
TEST_F(SalStep, MeshChannelFrontFollowsOgataBanks) {
  dir.write("head.xys", "XYS 1 4 \"head\"\n0 0\n2 0\n2.0027778 10\n100 10\n");
  const std::string mesh = xur::test::make_mesh(dir, {"mesh=chan.2dm", "ni=100", "nj=3", "dx=10", "dy=10",
                                                      "depth=const:5", "tri=1:100,1:3", "nodestring=west",
                                                      "nodestring=east"});
  dir.write("case.xrcards",
            mesh + "XUR_VERSION 3.8\nHYDRO_TIMESTEP 10\nDURATION_RUN 3 hrs\nDURATION_RAMP 1 hrs\n"
                   "ADVECTION_SCHEME UPWIND\nTURBULENCE_MODEL CONSTANT\nEDDY_VISCOSITY_CONSTANT 1.0\n"
                   "SALINITY_SCHMIDT_NUMBER 0.5\n"
                   "BOUNDARY_BEGIN\nNAME river\nNODESTRING chan.2dm 1\nFLUX_BEGIN\nFLUX_CONSTANT 15 m^3/s\nFLUX_END\n"
                   "SALINITY_BLOCK\nSALINITY_CURVE head.xys\nSALINITY_END\nBOUNDARY_END\n"
                   "BOUNDARY_BEGIN\nNAME mouth\nNODESTRING chan.2dm 2\nWSE_BEGIN\nWSE_CONSTANT 0.0\nWSE_END\n"
                   "SAL_BLOCK\nSALINITY_CONSTANT 0\nSAL_END\nBOUNDARY_END\n"
                   "CALC_SALINITY ON\nSALINITY_IC_CONSTANT 0\nEND_PARAMETERS\n");
  options.start_level = [](double, double, double) { return 0.0; };
  flow_main(*run, options);
  ASSERT_NEAR(run->clock.time_hours, 3.0, 1e-3);
  ASSERT_EQ(g().ncells, 600);
  ASSERT_EQ(settings().nsalbnd, 2);
  EXPECT_EQ(settings().sal_bnd_table(1).ntimes, 4);

  const double dx = 10.0, u = 0.1, dt = 10.0;
  const double d_eff = 1.0 / 0.5 + u * dx / 4.0 + u * u * dt / 2.0;
  EXPECT_NEAR(d_eff, 2.30, 1e-12);
  double worst = 0.0, worst_face = 0.0, at_worst = 0.0;
  for (int col = 1; col <= 100; ++col) {
    // The six triangles of the column: two per square of each row.
    double s = 0.0;
    for (int row = 1; row <= 3; ++row) {
      const int square = (row - 1) * 100 + col;
      s += (sal().sal(2 * square - 1) + sal().sal(2 * square)) / 6.0;
    }
    const double x = (col - 0.5) * dx;
    const double ref = ogata_banks(x + dx / 3.0, 3600.0, u, d_eff, 10.0);
    EXPECT_NEAR(s, ref, 0.2) << "x = " << x;
    if (std::fabs(s - ref) > worst) {
      worst = std::fabs(s - ref);
      at_worst = x;
    }
    worst_face = std::max(worst_face, std::fabs(s - ogata_banks(x, 3600.0, u, d_eff, 10.0)));
  }
  std::cout << "[ figures ] triangle channel: largest deviation from Ogata-Banks (D' = 2.30 m^2/s) " << worst
            << " ppt at x = " << at_worst << " m (" << worst_face << " ppt with x from the inlet face)\n";
}

// A channel whose inflow salinity steps from 5 (the start field) to 15 ppt
// at 0.5 h: run A goes to 1.5 h, run B to 1 h, when the front has filled
// the boundary cells, and run C from B's hot start to 1.5 h. C takes in 15
// ppt as A does (start 5 + series 10) only when the hot start carries the
// boundary cells' start salinity; from their salinity at 1 h (15) it would
// take in 25. On a Cartesian grid with the series in the identification
// file, and on a triangle mesh with the series in the boundary blocks.
TEST_F(SalStep, ContinuedRunKeepsTheInflowOfTheRunItContinues) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string tool = std::string(XUR_SOURCE_DIR) + "/tools/compare_hotstart.py";
  const std::string series = "SALINITY_BLOCK\nSALINITY_CURVE head.xys\nSALINITY_END\n";
  for (const bool mesh : {false, true}) {
    SCOPED_TRACE(mesh ? "triangle mesh" : "Cartesian grid");
    SetUp();
    std::string grid, head, mouth;
    if (mesh) {
      dir.write("head.xys", "XYS 1 4 \"head\"\n0 0\n0.5 0\n0.5027778 10\n100 10\n");
      grid = xur::test::make_mesh(dir, {"mesh=chan.2dm", "ni=60", "nj=3", "dx=10", "dy=10", "depth=const:5",
                                        "tri=1:60,1:3", "nodestring=west", "nodestring=east"});
      head = "NODESTRING chan.2dm 1\n";
      mouth = "NODESTRING chan.2dm 2\n";
    } else {
      xur::test::write_strings(dir.file("bid.h5"),
                               {{"West", {1, 61, 121}, {0.0f, 0.5f, 0.5027778f, 100.0f}, {0, 0, 10, 10}},
                                {"East", {60, 120, 180}, {0.0f, 100.0f}, {0, 0}}});
      grid = xur::test::make_grid(dir, "case", {"ni=60", "nj=3", "dx=10", "dy=10", "depth=const:5"});
      head = "CELLSTRING bid.h5 Strings/West\n";
      mouth = "CELLSTRING bid.h5 Strings/East\n";
    }
    const std::string common =
        grid + "XUR_VERSION 3.8\nHYDRO_TIMESTEP 10\nDURATION_RAMP 0.25 hrs\nADVECTION_SCHEME UPWIND\n"
               "TURBULENCE_MODEL CONSTANT\nEDDY_VISCOSITY_CONSTANT 1.0\nCALC_SALINITY ON\nSALINITY_IC_CONSTANT 5\n"
               "BOUNDARY_BEGIN\n" + head + "FLUX_BEGIN\nFLUX_CONSTANT 15 m^3/s\nFLUX_END\n" + (mesh ? series : "") +
        "BOUNDARY_END\nBOUNDARY_BEGIN\n" + mouth + "WSE_BEGIN\nWSE_CONSTANT 0.0\nWSE_END\n" +
        (mesh ? "SALINITY_BLOCK\nSALINITY_CONSTANT 0\nSALINITY_END\n" : "") + "BOUNDARY_END\n";
    std::vector<real> straight, boundary_b;
    for (const std::string text : {"DURATION_RUN 1.5\nHOT_START_TIME 1.5\nHOT_START_OUTPUT_FILE a.h5\n",
                                   "DURATION_RUN 1\nHOT_START_TIME 1\nHOT_START_OUTPUT_FILE b.h5\n",
                                   "INITIAL_CONDITION_FILE b.h5\nDURATION_RUN 1.5\nHOT_START_TIME 1.5\n"
                                   "HOT_START_OUTPUT_FILE c.h5\n"}) {
      const bool continued = text.rfind("INITIAL", 0) == 0;
      SetUp();
      dir.write("case.xrcards", common + text + "END_PARAMETERS\n");
      options.start_level = [](double, double, double) { return 0.0; };
      flow_main(*run, options);
      ASSERT_NEAR(run->clock.time_hours, text.find("1.5") != std::string::npos ? 1.5 : 1.0, 1e-3);
      if (straight.empty()) {
        straight.assign(sal().sal.vec().begin(), sal().sal.vec().begin() + g().ncells);
      } else if (boundary_b.empty()) {
        for (const int c : settings().sal_bnd_table(1).bcells) boundary_b.push_back(sal().sal(c));
      }
      if (continued) {
        EXPECT_NE(console.out.str().find("Read the salinity boundary cells' start salinity"), std::string::npos);
        for (const real s : settings().sal_bnd_table(1).sal_start) EXPECT_NEAR(s, 5.0f, 1e-5);
      }
    }
    // The front has filled the boundary cells when B writes its hot start.
    for (const real s : boundary_b) EXPECT_GT(s, 14.0f);
    double worst = 0.0;
    for (int i = 1; i <= g().ncells; ++i) {
      worst = std::max(worst, std::fabs(static_cast<double>(sal().sal(i)) - straight[static_cast<std::size_t>(i - 1)]));
    }
    EXPECT_LT(worst, 1e-3);
    std::cout << "[ figures ] " << (mesh ? "mesh" : "Cartesian") << ": continued run against the straight run: "
              << worst << " ppt at most\n";
    const auto r = xur::test::run_program(
        {xur::test::python3, tool, dir.file("a.h5"), dir.file("c.h5"), "--tolerance", "1e-3"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
  }
}

TEST_F(SalStep, IterationLogAndStatisticsLine) {
  struct log_case {
    const char* what;
    int limit;
    real tolerance;
    std::vector<int> console;
    int file;
  };
  start({"ni=4", "nj=3", "dx=10", "dy=10", "depth=const:2"}, "HYDRO_TIMESTEP 10\nCALC_SALINITY ON\n");
  flow_time_step(*run);
  for (const log_case& c : {log_case{"never converging", 30, -1.0f, {1, 10, 20, 30}, 30},
                            log_case{"converged from the start", 30, 1e30f, {1, 6}, 6},
                            log_case{"one iteration", 1, -1.0f, {1}, 1},
                            log_case{"no iteration", 0, -1.0f, {0}, 0}}) {
    SCOPED_TRACE(c.what);
    settings().max_iterations = c.limit;
    settings().sal_tolerance = c.tolerance;
    console.out.str("");
    const std::vector<real> before = sal().sal.vec();
    sal_step(*run);
    EXPECT_EQ(logged(), c.console);
    const strings f = file();
    ASSERT_GE(f.size(), 3u);
    const std::string& line = f[f.size() - 2];
    EXPECT_EQ(std::stoi(line.substr(5, 10)), c.file) << line;
    EXPECT_NE(std::find(f.end() - 4, f.end(), "Salinity: itersal  ResidueSal"), f.end());
    if (c.limit == 0) {
      EXPECT_EQ(line, "              0     0.1000E+03");
      EXPECT_EQ(sal().sal.vec(), before);
    }
  }

  // With no iteration the field is as set: ties go to the lower cell, and
  // with every cell dry the extremes keep their starting values.
  settings().max_iterations = 0;
  for (int i = 1; i <= g().ncells; ++i) sal().sal(i) = static_cast<real>(i % 5);
  console.out.str("");
  sal_step(*run);
  EXPECT_EQ(lines().back(), "   salavg= 1.917, salmax(     4)= 4.000, salmin(     5)= 0.000");
  EXPECT_EQ(file().back(), lines().back());
  for (int i = 1; i <= g().ncellsD; ++i) f().iwet(i) = 0;
  console.out.str("");
  sal_step(*run);
  EXPECT_EQ(lines().back(), "   salavg= 0.000, salmax(     1)=******, salmin(     1)=******");
}
