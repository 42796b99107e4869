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
