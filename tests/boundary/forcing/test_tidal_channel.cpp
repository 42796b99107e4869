// A tide co-oscillating in a channel closed at one end (Ippen 1966; Dean
// and Dalrymple 1991): frictionless linear long waves of frequency w over
// depth h give at distance x from the open end
//   eta(x) / A = cos k(L - x) / cos kL,  k = w / sqrt(g h),
// with the level held in the ghost cells half a cell beyond the open face,
// so that L is the channel length plus half a cell. The first-order
// implicit time scheme replaces i w by (1 - exp(-i w dt)) / dt, which
// changes the ratios in the fourth digit and lags them by a fraction of a
// degree.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "driver/flow_run_fixture.h"
#include "frame/constants.h"
#include "run/model_run.h"
#include "boundary/forcing/tdb_bnd_init.h"
#include "support/nolu_fixture_py.h"
#include "support/test_support.h"
#include "support/tide_fit.h"
#include "tdb_files.h"

using namespace xur;
using xur::test::flow_run_fixture;
using xur::test::read_file;
using xur::test::run_program;
using xur::test::run_result;
using xur::test::fit_tide;
using xur::test::tide_fit;

namespace {

constexpr double omega = 2.0 * pi_d / (12.0 * 3600.0);  // rad/s, 30 degrees an hour
constexpr double amplitude = 0.1, depth = 10.0, length = 50250.0;

const std::string channel_cards =
    "HYDRO_TIMESTEP 120\nDURATION_RUN 96 hrs\nDURATION_RAMP 24 hrs\nADVECTION_SCHEME NONE\n"
    "BOTTOM_FRICTION_COEF_CONSTANT 0\nUSE_WALL_FRICTION_TERMS OFF\nWATER_BALANCE ON\n";

std::string boundary_block(const std::string& string_card) {
  return "BOUNDARY_BEGIN\n" + string_card +
         "\nHARMONIC_BEGIN\nHARMONIC 30.0 0.1 0.0\nHARMONIC_END\nBOUNDARY_END\nEND_PARAMETERS\n";
}

// Amplitude ratio and phase lag (degrees) of the analytical tide at x.
double exact_ratio(double x) {
  const double k = omega / std::sqrt(9.81 * depth);
  return std::cos(k * (length - x)) / std::cos(k * length);
}

tide_fit fit(const std::vector<double>& t, const std::vector<double>& eta) { return fit_tide(t, eta, omega); }

struct TidalChannel : flow_run_fixture {
  grid_geometry& g() { return run->geometry; }

  void start() {
    options.start_level = [](double, double, double) { return 0.0; };
    flow_startup(*run, options);
    run->clock.time_start = run->clock.time;
  }

  // Runs the whole tide; samples the level of each watched cell every step
  // over the last 48 h. Returns the largest balance of the cumulative
  // storage and boundary efflux.
  double run_tide(const std::vector<int>& cells, std::vector<double>& t, std::vector<std::vector<double>>& eta) {
    eta.assign(cells.size(), {});
    double worst = 0.0;
    int reduced = 0;
    while (run->clock.time_dp < 96.0 * 3600.0 - 1.0) {
      console.out.str("");
      flow_time_step(*run);
      for (const auto& l : lines()) reduced += l.find("Time Step Reduced") != std::string::npos;
      const auto& s = run->hydro.settings.wb_sums;
      worst = std::max(worst, static_cast<double>(std::fabs(s[0] + s[1] - s[3] - s[4])));
      if (run->clock.time_dp < 48.0 * 3600.0 - 1.0) continue;
      t.push_back(run->clock.time_dp);
      for (std::size_t c = 0; c < cells.size(); ++c) eta[c].push_back(run->flow.p(cells[c]) * 0.101936795);
    }
    EXPECT_EQ(reduced, 0);
    EXPECT_EQ(run->clock.dt_halvings, 0);
    return worst;
  }
};

}  // namespace

// The figures the runs are held to: the analytical ratios, and what the
// first-order implicit scheme makes of them (python3 cmath gives the same).
TEST(TidalChannelReference, RatiosOfTheAnalyticalAndTheDiscreteTide) {
  EXPECT_NEAR(omega / std::sqrt(9.81 * depth), 1.46846e-5, 1e-10);
  EXPECT_NEAR(exact_ratio(49750.0), 1.3516, 1e-4);
  EXPECT_NEAR(exact_ratio(24750.0), 1.2579, 1e-4);
  const double dt = 120.0;
  const std::complex<double> iw_discrete = (1.0 - std::exp(std::complex<double>(0.0, -omega * dt))) / dt;
  const std::complex<double> k = std::sqrt(-iw_discrete * iw_discrete / (9.81 * depth));
  const std::complex<double> end = std::cos(k * (length - 49750.0)) / std::cos(k * length);
  const std::complex<double> mid = std::cos(k * (length - 24750.0)) / std::cos(k * length);
  EXPECT_NEAR(std::abs(end), 1.3514, 1e-4);
  EXPECT_NEAR(std::abs(mid), 1.2578, 1e-4);
  EXPECT_NEAR(-std::arg(end) * 180.0 / pi_d, 0.34, 0.01);
}

TEST_F(TidalChannel, CoOscillatingTideOnTheCartesianGrid) {
  dir.write("channel.bid", "1\n3\n1 101 201\n");
  cards({"ni=100", "nj=3", "dx=500", "dy=500", "depth=const:10"},
        channel_cards + boundary_block("CELLSTRING channel.bid 1"));
  start();
  ASSERT_EQ(run->bnd.ntidal, 1);
  ASSERT_EQ(run->bnd.tidal_bnd(1).ncells, 3);
  const std::vector<int> cells = {g().full2active(200), g().full2active(150)};
  std::vector<double> t;
  std::vector<std::vector<double>> eta;
  const double balance = run_tide(cells, t, eta);
  const tide_fit end = fit(t, eta[0]), mid = fit(t, eta[1]);
  EXPECT_NEAR(end.amp / amplitude, 1.3514, 0.01);
  EXPECT_NEAR(mid.amp / amplitude, 1.2578, 0.01);
  EXPECT_LT(std::fabs(end.lag_deg), 2.0);
  // 1 % of the tidal prism, 2 A L B = 1.85e7 m^3 at the closed end's range.
  EXPECT_LT(balance, 1.85e5);
  std::cout << "[ figures ] Cartesian: closed end " << end.amp / amplitude << " lag " << end.lag_deg << " deg, middle "
            << mid.amp / amplitude << " lag " << mid.lag_deg << " deg, mean " << end.mean
            << " m, largest cumulative balance " << balance << " m^3\n";
}

TEST_F(TidalChannel, CoOscillatingTideOnAMeshWithTriangles) {
  const run_result made = run_program(
      {XUR_BINARY_DIR "/tools/make_cartesian_grid/make_cartesian_grid", "mesh=channel.2dm", "ni=100", "nj=3", "dx=500",
       "dy=500", "depth=const:10", "tri=31:40,1:3", "nodestring=west", "cards=mesh.cards"},
      dir.path());
  ASSERT_EQ(made.status, 0) << made.output;
  dir.write("case.xrcards",
            read_file(dir.file("mesh.cards")) + channel_cards + boundary_block("NODESTRING channel.2dm 1"));
  start();
  ASSERT_GT(g().ncellpoly, 0);
  ASSERT_EQ(run->bnd.ntidal, 1);
  ASSERT_EQ(run->bnd.tidal_bnd(1).ncells, 3);
  // The quadrilaterals of the middle row centred at x 49,750 m and 24,750 m.
  std::vector<int> cells(2, 0);
  for (int i = 1; i <= g().ncells; ++i) {
    if (std::fabs(g().y(i) - 750.0) > 1.0) continue;
    if (std::fabs(g().x(i) - 49750.0) < 1.0) cells[0] = i;
    if (std::fabs(g().x(i) - 24750.0) < 1.0) cells[1] = i;
  }
  ASSERT_GT(cells[0], 0);
  ASSERT_GT(cells[1], 0);
  std::vector<double> t;
  std::vector<std::vector<double>> eta;
  run_tide(cells, t, eta);
  const tide_fit end = fit(t, eta[0]), mid = fit(t, eta[1]);
  EXPECT_NEAR(end.amp / amplitude, 1.3514, 0.02);
  EXPECT_NEAR(mid.amp / amplitude, 1.2578, 0.02);
  EXPECT_LT(std::fabs(end.lag_deg), 3.0);
  std::cout << "[ figures ] mesh: closed end " << end.amp / amplitude << " lag " << end.lag_deg << " deg, middle "
            << mid.amp / amplitude << " lag " << mid.lag_deg << " deg\n";
}

// The same tide given per boundary cell: a series for each of the three
// cells, sampled every 900 s, from a TSD file and from a model data file.
// Both follow the harmonic run, and each other at every step.
TEST_F(TidalChannel, TideGivenPerCellFromTsdAndModelDataFiles) {
  const bool h5 = test::have_python_h5py();
  std::string rows;
  for (int n = 0; n <= 96 * 4; ++n) {
    char line[96];
    const double level = amplitude * std::cos(omega * 900.0 * n);
    std::snprintf(line, sizeof line, "%d %.9g %.9g %.9g\n", 900 * n, level, level, level);
    rows += line;
  }
  const char* script = R"(
t = np.arange(385) * 0.25
w = 0.1 * np.cos(np.radians(30.0) * t)
with nolu_file(sys.argv[1]) as f:
    props(f, 'Channel', Times=t)
    props(f, 'Channel/WSE', WaterLevel_1=w, WaterLevel_101=w, WaterLevel_201=w)
)";
  struct tide_source {
    std::string name, block;
  };
  const std::string per_cell = "BOUNDARY_BEGIN\nCELLSTRING channel.bid 1\nWSE_BEGIN\nWSE_DATASET ";
  const std::vector<tide_source> sources = {
      {"harmonic", boundary_block("CELLSTRING channel.bid 1")},
      {"TSD", per_cell + "channel_wse.tsd\nWSE_END\nBOUNDARY_END\nEND_PARAMETERS\n"},
      {"model data file", per_cell + "channel_wse.h5 Channel\nWSE_END\nBOUNDARY_END\nEND_PARAMETERS\n"},
  };
  std::vector<double> ratio;
  std::vector<std::vector<real>> per_step[2];  // every cell's level at every step: TSD, model data file
  for (std::size_t s = 0; s < sources.size(); ++s) {
    SCOPED_TRACE(sources[s].name);
    if (s == 2 && !h5) break;
    SetUp();
    dir.write("channel.bid", "1\n3\n1 101 201\n");
    dir.write("channel_wse.tsd", "TIME_SERIES\n\"Channel\" \"m\" 4 385 \"01/01/2014 00:00:00\"\n" + rows);
    if (s == 2) {
      dir.write("make.py", std::string(test::nolu_fixture_py) + script);
      const run_result made = run_program({test::python3, dir.file("make.py"), dir.file("channel_wse.h5")}, dir.path());
      ASSERT_EQ(made.status, 0) << made.output;
    }
    cards({"ni=100", "nj=3", "dx=500", "dy=500", "depth=const:10"},
          channel_cards + "STARTING_DATE_TIME 2014-01-01 00:00:00\n" + sources[s].block);
    start();
    if (s > 0) {
      ASSERT_EQ(run->bnd.nmwse, 1);
      ASSERT_EQ(run->bnd.mwse_bnd(1).npts, 385);
    }
    const int end_cell = g().full2active(200);
    std::vector<double> t, eta;
    while (run->clock.time_dp < 96.0 * 3600.0 - 1.0) {
      console.out.str("");
      flow_time_step(*run);
      if (s > 0) {
        per_step[s - 1].emplace_back();
        for (int i = 1; i <= g().ncells; ++i) per_step[s - 1].back().push_back(run->flow.p(i) * 0.101936795f);
      }
      if (run->clock.time_dp < 48.0 * 3600.0 - 1.0) continue;
      t.push_back(run->clock.time_dp);
      eta.push_back(run->flow.p(end_cell) * 0.101936795);
    }
    ratio.push_back(fit(t, eta).amp / amplitude);
    std::cout << "[ figures ] per-cell tide, " << sources[s].name << ": closed end " << ratio.back() << "\n";
  }
  ASSERT_GE(ratio.size(), 2u);
  EXPECT_NEAR(ratio[1], 1.3516, 0.01);
  EXPECT_NEAR(ratio[1], ratio[0], 0.002);
  if (!h5) GTEST_SKIP() << "python3 with h5py is not installed: the model data file was not tried";
  ASSERT_EQ(per_step[0].size(), per_step[1].size());
  double worst = 0.0;
  for (std::size_t n = 0; n < per_step[0].size(); ++n) {
    for (std::size_t i = 0; i < per_step[0][n].size(); ++i) {
      worst = std::max(worst, static_cast<double>(std::fabs(per_step[0][n][i] - per_step[1][n][i])));
    }
  }
  EXPECT_LT(worst, 1e-6);
}

// The same channel in UTM zone 18 (NAD83), its tide (0.1 m of S2 at phase
// 0 from 2014-01-01) taken from a tidal database or atlas written beside
// the card file in tdb/.
namespace {

const std::string utm_cards =
    "HORIZONTAL_PROJECTION_BEGIN\nDATUM NAD83\nCOORDINATE_SYSTEM UTM\nZONE 18\nUNITS METERS\n"
    "HORIZONTAL_PROJECTION_END\nSTARTING_DATE_TIME 2014-01-01 00:00:00\n";

std::string database_block(const std::string& name_and_list) {
  return "BOUNDARY_BEGIN\nCELLSTRING channel.bid 1\nWSE_BEGIN\nWSE_CONSTITUENTS TIDAL_DATABASE\nWSE_END\n"
         "TIDAL_DATABASE_BEGIN\n" + name_and_list + "TIDAL_DATABASE_PATH tdb/\nTIDAL_DATABASE_END\nBOUNDARY_END\n"
         "END_PARAMETERS\n";
}

struct DatabaseChannel : TidalChannel {
  void channel(const std::string& name_and_list) {
    std::filesystem::create_directories(dir.file("tdb"));
    dir.write("channel.bid", "1\n3\n1 101 201\n");
    cards({"ni=100", "nj=3", "dx=500", "dy=500", "depth=const:10", "x0=500000", "y0=4400000"},
          channel_cards + utm_cards + database_block(name_and_list));
  }
  // The closed-end ratio of the whole run, as for the harmonic tide.
  void expect_closed_end_ratio(const char* what) {
    std::vector<double> t;
    std::vector<std::vector<double>> eta;
    run_tide({g().full2active(200)}, t, eta);
    const tide_fit end = fit(t, eta[0]);
    EXPECT_NEAR(end.amp / amplitude, 1.3516, 0.02);
    EXPECT_LT(std::fabs(end.lag_deg), 2.0);
    std::cout << "[ figures ] " << what << ": closed end " << end.amp / amplitude << " lag " << end.lag_deg
              << " deg\n";
  }
};

}  // namespace

TEST_F(DatabaseChannel, TideFromAnAdcircDatabase) {
  channel("TIDAL_DATABASE_NAME EC2001\n");
  dir.write("tdb/ec2001.grd", test::small_tdb_grid());
  dir.write("tdb/ec2001.tdb", "1\n1.454441e-4 0.0 0.0 S2\n4\n1 0.1 0.0\n0.0 0.0\n0.0 0.0\n2 0.1 0.0\n0.0 0.0\n"
                              "0.0 0.0\n3 0.1 0.0\n0.0 0.0\n0.0 0.0\n4 0.1 0.0\n0.0 0.0\n0.0 0.0\n");
  start();
  EXPECT_TRUE(console_has({"WARNING: Tidal Database Horizontal Projection not specified",
                           " Assuming Projection: Geographic, NAD83, degrees"}));
  int percent = 0;
  for (const auto& l : lines()) {
    for (const char* p : {"Percent Read:  25.0", "Percent Read:  50.0", "Percent Read:  75.0", "Percent Read: 100.0"})
      percent += l.find(p) != std::string::npos;
  }
  EXPECT_EQ(percent, 4);
  ASSERT_EQ(run->bnd.ntdb_wse, 1);
  const tdb_wse_bnd_record& r = run->bnd.tdb_wse_bnd(1);
  ASSERT_EQ(r.ncons, 1);
  EXPECT_EQ((*r.con_name)(1), "S2");
  EXPECT_FLOAT_EQ((*r.nodal_factor)(1), 1.0f);
  EXPECT_NEAR((*r.eq_arg)(1), 0.0f, 1e-6f);
  EXPECT_NEAR((*r.speed)(1) * 57.2957763671875f, 29.999996f, 1e-5f);
  expect_closed_end_ratio("EC2001");
}

TEST_F(DatabaseChannel, TideFromAnAtlas) {
  channel("TIDAL_DATABASE_NAME FES2004\nCONSTITUENTS 1 S2\n");
  dir.write("tdb/S2_fes2004.asc",
            test::atlas_text(280.0, 39.5, 0.25, 31, 3, [](int, int) { return 10.0; }, [](int, int) { return 0.0; },
                             true));
  test::working_dir here(dir.path());
  start();
  EXPECT_TRUE(console_has({"Reading in Tidal Database File(s):", "  tdb/S2_fes2004.asc"}));
  for (const char* side : {"FES2004_S2_Amp.xyz", "FES2004_S2_Pha.xyz"}) {
    const auto l = test::read_lines(dir.file(side));
    ASSERT_FALSE(l.empty()) << side;
    for (const auto& line : l) {
      ASSERT_EQ(line.size(), 27u) << line;
      EXPECT_EQ(line[5], '.');
    }
  }
  expect_closed_end_ratio("FES2004");
}

// The west column's centres handed to the reader, against cs2cs.
TEST_F(DatabaseChannel, PointsInTheDatabasesProjectionAgreeWithCs2cs) {
  if (!test::have_tool("cs2cs")) GTEST_SKIP() << "cs2cs missing";
  channel("TIDAL_DATABASE_NAME EC2001\n");
  dir.write("tdb/ec2001.grd", test::small_tdb_grid());
  dir.write("tdb/ec2001.tdb", test::tdb_text({{"S2", 1.454441e-4}}, 4));
  start();
  tdb_wse_bnd_record& r = run->bnd.tdb_wse_bnd(1);
  array1<real> x, y;
  tdb_database_points(*run, r.db_proj, r.ncells, r.cell_x, r.cell_y, x, y);
  std::string input;
  for (int k = 1; k <= r.ncells; ++k) input += std::to_string(r.cell_x(k)) + " " + std::to_string(r.cell_y(k)) + "\n";
  const run_result cs = run_program({"/usr/bin/cs2cs", "-f", "%.7f", "+proj=utm", "+zone=18", "+datum=NAD83", "+to",
                                     "+proj=longlat", "+datum=NAD83"},
                                    dir.path(), input);
  ASSERT_EQ(cs.status, 0) << cs.output;
  const auto out = test::split_lines(cs.output);
  ASSERT_EQ(static_cast<int>(out.size()), r.ncells);
  EXPECT_EQ(r.cell_x(1), 500250.0f);
  EXPECT_EQ(r.cell_y(1), 4400250.0f);
  EXPECT_NEAR(x(1), -74.997082, 1e-5);
  EXPECT_NEAR(y(1), 39.752160, 1e-5);
  for (int k = 1; k <= r.ncells; ++k) {
    const auto w = test::tokens(out[static_cast<std::size_t>(k - 1)]);
    ASSERT_GE(w.size(), 2u);
    EXPECT_NEAR(x(k), std::stod(w[0]), 1e-5) << k;
    EXPECT_NEAR(y(k), std::stod(w[1]), 1e-5) << k;
  }
}

// The program stops at set-up with status 1 when the atlas file is missing,
// after a wait that the end of input ends: an error that says where the
// file was looked for and which card named it.
TEST_F(DatabaseChannel, MissingAtlasFileStopsTheProgram) {
  channel("TIDAL_DATABASE_NAME FES2004\nCONSTITUENTS 1 S2\n");
  const run_result r = run_program({test::program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(test::has_lines(r.output,
                              {"ERROR: Could not find tidal database file: tdb/S2_fes2004.asc",
                               "  No such file: " + dir.file("tdb/S2_fes2004.asc") + " (named by TIDAL_DATABASE_NAME)"}))
      << r.output;
}
