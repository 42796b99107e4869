// The meteorological initialisation with its wind and pressure curves, the
// per-step curve, station, pressure and drag updates, and the summary.
// Expected figures (float32 through numpy): Cd(10) = (0.4 / (14.56 - 2 ln 10))^2
// = 1.614553e-3, so tau(10) = 0.0012 x Cd x 100 = 1.93746e-4 m^2/s^2;
// tau(5) = 0.0012 x Cd(5) x 25 = 3.73189e-5; the drag of a 10 m/s wind over
// 40000 m^2 is 0.0012 x 10 x Cd(10) x 40000 = 0.774985 m^3/s; the inverse
// barometer of 1000 Pa is 1000 / (9.81 x 1025) = 0.099451 m.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "boundary/forcing/bnd_forcing.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "grid/projection.h"
#include "met/met_cards.h"
#include "met/met_forcing.h"
#include "met/met_init.h"
#include "numerics/series.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/hand_grid.h"
#include "support/nolu_fixture_py.h"
#include "support/test_support.h"

using namespace xur;

namespace {

// An XYS curve of (time, value) points.
std::string xys(const std::vector<std::pair<real, real>>& points) {
  std::ostringstream s;
  s << "XYS 1 " << points.size() << "\n";
  for (const auto& p : points) s << p.first << " " << p.second << "\n";
  return s.str();
}

// The working directory for the runs whose names are given without one.
struct cwd_guard {
  std::filesystem::path old = std::filesystem::current_path();
  explicit cwd_guard(const std::string& to) { std::filesystem::current_path(to); }
  ~cwd_guard() { std::filesystem::current_path(old); }
};

// The hand grid (five active cells) with the run's start on 2010-01-05, a
// day long, at its start with the ramp done.
struct MetCurves : ::testing::Test, test::captured_run {
  MetCurves() : captured_run("metcurves") {}
  met_params& m() { return run->met.settings; }
  met_fields& cells() { return run->met.fields; }

  void SetUp() override {
    test::fill_hand_grid(run->grid, run->geometry);
    if (run->geometry.areap.empty()) run->geometry.areap.resize(run->geometry.ncellsD, 100.0f);
    run->files.flow_path = dir.path() + "/";
    met_default(*run);
    run_clock& c = run->clock;
    c.start_year = 2010;
    c.start_month = 1;
    c.start_day = 5;
    c.duration_hours = 24.0f;
    c.time_hours = 0.0f;
    c.ramp_factor = 1.0f;
    flow_state& f = run->flow;
    const int nd = run->geometry.ncellsD;
    for (array1<real>* a : {&f.u, &f.v, &f.us, &f.vs}) a->resize(nd, 0.0f);
  }
  void fresh() {
    restart();
    SetUp();
  }
  void cards(const std::string& text) {
    card_stream cs;
    cs.open_text(text, "case.xrcards");
    while (cs.next_line()) {
      if (cs.keyword().empty()) continue;
      ASSERT_TRUE(met_cards(*run, cs, cs.keyword())) << cs.line();
    }
  }
  // A wind curve of speeds at the given hours from one direction.
  void wind_curve(const std::vector<real>& hours, const std::vector<real>& speeds, real direction) {
    std::vector<std::pair<real, real>> s, d;
    for (std::size_t k = 0; k < hours.size(); ++k) {
      s.push_back({hours[k], speeds[k]});
      d.push_back({hours[k], direction});
    }
    dir.write("speed.xys", xys(s));
    dir.write("dir.xys", xys(d));
    cards("WIND_SPEED_CURVE " + dir.file("speed.xys") + "\nWIND_DIRECTION_CURVE " + dir.file("dir.xys") + "\n");
  }
  void at(real hours, real ramp) {
    run->clock.time_hours = hours;
    run->clock.ramp_factor = ramp;
  }
};

}  // namespace

// Speeds and directions become 10 m components of the wind blowing to, in
// the grid's axes; TSD times are brought to the run's start.
TEST_F(MetCurves, CurveRecordsBecomeTenMetreComponents) {
  struct row {
    std::string name;
    std::function<void(MetCurves&)> setup;
    real t, x, y;
  };
  const std::vector<row> rows = {
      {"from the north", [](MetCurves& t) { t.wind_curve({0, 48}, {10, 10}, 0); }, 0, 0, -10},
      {"from the east", [](MetCurves& t) { t.wind_curve({0, 48}, {10, 10}, 90); }, 0, -10, 0},
      {"from the north on a grid turned by 30 degrees",
       [](MetCurves& t) {
         t.run->grid.grid_angle = 330.0f;
         t.wind_curve({0, 48}, {10, 10}, 0);
       },
       0, 5.0f, -8.660254f},
      {"from the west at 2 m",
       [](MetCurves& t) {
         t.cards("ANEMOMETER_HEIGHT 2\n");
         t.wind_curve({0, 48}, {10, 10}, 270);
       },
       0, 12.585f, 0},
      {"TSD dated a day after the start",
       [](MetCurves& t) {
         t.dir.write("w.tsd", "\"wind\" \"m/s\" 3 2 \"01/06/2010 00:00:00\"\n3600 10 180\n7200 10 180\n");
         t.cards("WIND_INPUT_CURVE " + t.dir.file("w.tsd") + "\n");
       },
       25, 0, 10},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    fresh();
    r.setup(*this);
    met_init(*run);
    const met_curve_work& c = run->met.curves;
    ASSERT_EQ(m().wind_curve_n, 2);
    EXPECT_EQ(c.wcurve_time(1), r.t);
    EXPECT_NEAR(c.wcurve_x(1), r.x, 2e-3f);
    EXPECT_NEAR(c.wcurve_y(1), r.y, 2e-3f);
  }
  // A gridded (0, -W) turned by the same grid angle lands where the curve's does.
  array1<real> u(1, 0.0f), v(1, -10.0f);
  rotate_vec(1, 330.0f, u, v);
  EXPECT_NEAR(u(1), 5.0f, 1e-4f);
  EXPECT_NEAR(v(1), -8.660254f, 1e-4f);
}

// A yearly-text curve: the station id is the base name up to its last "h",
// whatever the directory holds.
TEST_F(MetCurves, StationTextCurveTakesItsIdFromTheBaseName) {
  std::filesystem::create_directories(dir.file("hdata"));
  dir.write("hdata/st01h2010.txt",
            "Station\nheader\n2010 1 5 0 0 270 8 0 0 0 0 0 0\n2010 1 5 6 0 270 12 0 0 0 0 0 0\n");
  m().wind_curve_on = true;
  m().wind_file = " hdata/st01h2010.txt";
  m().wind_path = dir.file("hdata") + "/";
  read_wind_curve(*run);
  ASSERT_EQ(m().wind_curve_n, 2);
  EXPECT_EQ(m().wind_file, "hdata/st01h2010.txt");
  EXPECT_EQ(run->met.curves.wcurve_time(2), 6.0f);
  EXPECT_NEAR(run->met.curves.wcurve_x(2), 12.0f, 1e-4f);
}

TEST_F(MetCurves, CurveFilesThatCannotServeStopNamingTheFile) {
  dir.write("s3.xys", xys({{0, 5}, {1, 5}, {2, 5}}));
  dir.write("d4.xys", xys({{0, 90}, {1, 90}, {2, 90}, {3, 90}}));
  dir.write("s2.xys", xys({{0, 5}, {1, 5}}));
  dir.write("back.xys", xys({{1, 90}, {0, 90}}));
  dir.write("one.tsd", "\"wind\" \"m/s\" 2 1 \"01/05/2010 00:00:00\"\n0 5\n");
  dir.write("wind.dat", "0 5 90\n");
  dir.write("pres.dat", "0 101325\n");
  dir.write("empty.tsd", "\"pressure\" \"Pa\" 2 0 \"01/05/2010 00:00:00\"\n");
  // Pressures that no atmosphere holds: a curve in millibar, one in kPa and
  // one in Pa times ten.
  dir.write("mb.xys", xys({{0, 1013.25}, {48, 1013.25}}));
  dir.write("kpa.tsd", "\"pressure\" \"kPa\" 2 2 \"01/05/2010 00:00:00\"\n0 101.3\n48 101.3\n");
  dir.write("high.xys", xys({{0, 100000}, {48, 1000000}}));
  struct row {
    std::string name, cards;
    std::vector<std::string> lines;
  };
  const std::string f = dir.path() + "/";
  const std::vector<row> rows = {
      {"xys pair of 3 and 4 records", "WIND_SPEED_CURVE " + f + "s3.xys\nWIND_DIRECTION_CURVE " + f + "d4.xys",
       {"ERROR: Time series length in wind speed and direction", "  files do not match"}},
      {"times that go back", "WIND_SPEED_CURVE " + f + "s2.xys\nWIND_DIRECTION_CURVE " + f + "back.xys",
       {"ERROR: Problem reading wind curve file:", f + "s2.xys", "  Times do not increase at record 2"}},
      {"TSD with one curve", "WIND_INPUT_CURVE " + f + "one.tsd",
       {"ERROR: Problem reading wind curve file:", f + "one.tsd", "  A speed and a direction curve are needed"}},
      {"another extension", "WIND_SPEED_CURVE " + f + "wind.dat",
       {"ERROR: Problem reading wind curve file:", f + "wind.dat", "  File must be *.h5, *.txt, *.tsd or *.xys"}},
      {"empty pressure curve", "ATM_PRESSURE_CURVE " + f + "empty.tsd",
       {"ERROR: Problem reading pressure curve file:", f + "empty.tsd", "  The curve holds no records"}},
      {"pressure curve of another format", "ATM_PRESSURE_CURVE " + f + "pres.dat",
       {"ERROR: Invalid file format for pressure curve", f + "pres.dat"}},
      {"pressure curve in millibar", "ATM_PRESSURE_INPUT_CURVE " + f + "mb.xys",
       {"ERROR: Problem reading pressure curve file:", f + "mb.xys",
        "  Pressure 1013.25 at record 1 is no air pressure in Pa (10000 to 200000 Pa)",
        "  The curve (ATM_PRESSURE_INPUT_CURVE) is read in Pa: give a curve in millibar (hPa) times 100"}},
      {"pressure curve in kPa", "ATM_PRESSURE_CURVE " + f + "kpa.tsd",
       {"ERROR: Problem reading pressure curve file:", f + "kpa.tsd",
        "  Pressure 101.3 at record 1 is no air pressure in Pa (10000 to 200000 Pa)",
        "  The curve (ATM_PRESSURE_INPUT_CURVE) is read in Pa: give a curve in millibar (hPa) times 100"}},
      {"pressure curve above any air pressure", "PRESSURE_CURVE " + f + "high.xys",
       {"ERROR: Problem reading pressure curve file:", f + "high.xys",
        "  Pressure 1e+06 at record 2 is no air pressure in Pa (10000 to 200000 Pa)",
        "  The curve (ATM_PRESSURE_INPUT_CURVE) is read in Pa: give a curve in millibar (hPa) times 100"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    fresh();
    cards(r.cards + "\n");
    EXPECT_THROW(met_init(*run), fatal_stop);
    EXPECT_TRUE(console_has(r.lines)) << console.out.str();
  }
  // Missing: the name as the reader looked for it, in the flow path.
  fresh();
  m().pres_curve_on = true;
  m().pres_file = "none.xys";
  EXPECT_THROW(read_pres_curve(*run), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not find atmospheric pressure curve file:", f + "none.xys"}));
}

// A pressure curve named without a directory is read from the flow path.
TEST_F(MetCurves, PressureCurveWithoutDirectoryIsFoundInTheFlowPath) {
  dir.write("p.xys", xys({{0, 100325}, {48, 100325}}));
  m().pres_curve_on = true;
  m().pres_file = "p.xys";
  read_pres_curve(*run);
  EXPECT_EQ(m().pres_file, dir.file("p.xys"));
  EXPECT_EQ(m().pres_curve_n, 2);
  EXPECT_EQ(run->met.curves.pcurve_pres(2), 100325.0f);
}

// An .h5 curve whose "Direction" is one record short.
TEST_F(MetCurves, ModelDataFileCurveOfUnequalLengthsStops) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  dir.write("make.py", std::string(test::nolu_fixture_py) + R"(
with nolu_file(sys.argv[1]) as f:
    g = f.create_group('Wind/PROPERTIES')
    g.create_dataset('Times', data=np.array([0, 1, 2], dtype='f4'))
    g.create_dataset('Magnitude', data=np.array([5, 5, 5], dtype='f4'))
    g.create_dataset('Direction', data=np.array([90, 90], dtype='f4'))
)");
  const test::run_result made = test::run_program({test::python3, dir.file("make.py"), dir.file("w.h5")}, dir.path());
  ASSERT_EQ(made.status, 0) << made.output;
  m().wind_curve_on = true;
  m().wind_file = dir.file("w.h5");
  m().wind_path = "Wind/PROPERTIES";
  EXPECT_THROW(read_wind_curve(*run), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Problem reading wind curve file:", dir.file("w.h5"),
                           "  Times, Magnitude and Direction differ in length"}))
      << console.out.str();
}

// One step's forcing: the curve's stress takes the ramp once, a station's
// twice; the series hold their end values outside their range.
TEST_F(MetCurves, PerStepCurveAndStationForcing) {
  wind_curve({0, 48}, {10, 10}, 270);
  cards("MET_STATION_BEGIN\nWIND_SPEED_CURVE " + dir.file("speed.xys") + "\nWIND_DIRECTION_CURVE " +
        dir.file("dir.xys") + "\nCOORDINATES 5 5\nMET_STATION_END\n");
  met_init(*run);
  at(1.0f, 0.5f);
  wind_curve_update(*run);
  met_station_update(*run);
  EXPECT_EQ(m().curve_windx, 10.0f);  // the curve's wind itself is not ramped
  EXPECT_NEAR(m().curve_taux, 9.68732e-5f, 1e-10f);
  EXPECT_NEAR(m().curve_tauy, 0.0f, 1e-10f);
  for (int i = 1; i <= run->geometry.ncells; ++i) {
    EXPECT_NEAR(cells().windx(i), 5.0f, 1e-5f);
    EXPECT_NEAR(cells().tauwindx(i), 3.73189e-5f, 1e-10f);
  }
  at(1.0f, 0.0f);
  wind_curve_update(*run);
  EXPECT_EQ(m().curve_windx, 10.0f);
  EXPECT_EQ(m().curve_taux, 0.0f);

  // Records at 1 h (5 m/s) and 3 h (15 m/s).
  fresh();
  wind_curve({1, 3}, {5, 15}, 270);
  met_init(*run);
  for (const auto& [t, w] : std::vector<std::pair<real, real>>{{0, 5}, {2, 10}, {5, 15}, {3, 15}}) {
    at(t, 1.0f);
    wind_curve_update(*run);
    EXPECT_NEAR(m().curve_windx, w, 1e-5f) << t;
  }
}

// The Lagrangian frame: no curve stress; the drag is 0.001 until the first
// outer iteration forms it from the wind relative to the current.
TEST_F(MetCurves, RelativeWindDragOfTheLagrangianFrame) {
  cards("WIND_REFERENCE_FRAME LAGRANGIAN\n");
  wind_curve({0, 48}, {10, 10}, 270);
  met_init(*run);
  EXPECT_EQ(m().curve_taux, 0.0f);
  ASSERT_EQ(cells().wind_drag_term.size(), run->geometry.ncellsD);
  for (int i = 1; i <= run->geometry.ncellsD; ++i) EXPECT_EQ(cells().wind_drag_term(i), 0.001f);
  run->geometry.areap(1) = 40000.0f;  // a 200 m cell at rest
  flow_state& f = run->flow;
  f.u(2) = m().curve_windx;  // a current moving with the wind
  f.v(2) = m().curve_windy;
  f.u(3) = m().curve_windx + 2.0f;  // the same with its mass-flux velocity
  f.v(3) = m().curve_windy;
  f.us(3) = 2.0f;
  wind_drag_update(*run);
  EXPECT_NEAR(cells().wind_drag_term(1), 0.774985f, 2e-6f);
  EXPECT_EQ(cells().wind_drag_term(2), 0.0f);
  EXPECT_NEAR(cells().wind_drag_term(3), 0.0f, 1e-9f);
  EXPECT_EQ(m().curve_taux, 0.0f);
}

// The inverse barometer of the pressure curve, added by the boundary
// forcing on every tidal and single water-level record; the boundary
// update sets the level afresh before each step's offset.
TEST_F(MetCurves, PressureCurveRaisesTheForcedLevels) {
  dir.write("p.xys", xys({{0, 100325}, {48, 100325}}));
  dir.write("amb.xys", xys({{0, 101325}, {48, 101325}}));
  auto records = [&] {
    bnd_lists& b = run->bnd;
    b.ntidal = 1;
    b.tidal_bnd.resize(1);
    b.tidal_bnd(1).ncells = 2;
    b.nwse = 2;
    b.wse_bnd.resize(2);
    b.wse_bnd(1).ncells = 3;
    b.wse_bnd(2).ncells = 1;
  };
  auto levels_at = [&](real ramp, real density) {
    bnd_lists& b = run->bnd;
    b.tidal_bnd(1).wse_now = array1<real>(2, 0.25f);
    for (int n = 1; n <= 2; ++n) b.wse_bnd(n).wse_now = array1<real>(b.wse_bnd(n).ncells, 0.25f);
    run->flow_constants.water_density = density;
    at(1.0f, ramp);
    pres_curve_update(*run);
    bnd_barometric_level(*run);
    std::vector<real> all;
    for (int j = 1; j <= 2; ++j) all.push_back(b.tidal_bnd(1).wse_now(j) - 0.25f);
    for (int n = 1; n <= 2; ++n)
      for (int j = 1; j <= b.wse_bnd(n).ncells; ++j) all.push_back(b.wse_bnd(n).wse_now(j) - 0.25f);
    return all;
  };
  records();
  m().pres_curve_on = true;
  m().pres_file = "p.xys";
  met_init(*run);
  for (real d : levels_at(1.0f, 1025.0f)) EXPECT_NEAR(d, 0.099451f, 2e-6f);
  for (real d : levels_at(0.5f, 1025.0f)) EXPECT_NEAR(d, 0.049725f, 2e-6f);
  for (real d : levels_at(0.0f, 1025.0f)) EXPECT_EQ(d, 0.0f);
  for (real d : levels_at(1.0f, 1025.973f)) EXPECT_NEAR(d, 0.099356f, 2e-6f);
  // The same step twice, each after the boundary update: no accumulation.
  levels_at(1.0f, 1025.0f);
  for (real d : levels_at(1.0f, 1025.0f)) EXPECT_NEAR(d, 0.099451f, 2e-6f);

  fresh();
  records();
  m().pres_curve_on = true;
  m().pres_file = "amb.xys";
  met_init(*run);
  for (real d : levels_at(1.0f, 1025.0f)) EXPECT_EQ(d, 0.0f);
}

// The summary block: on the console, then the same lines in the diagnostic
// file.
namespace {

struct MetSummary : MetCurves {
  std::vector<std::string> printed() {
    console.out.str("");
    met_print(*run);
    const std::vector<std::string> c = lines(), f = file();
    EXPECT_GE(f.size(), c.size());
    if (f.size() >= c.size()) {
      EXPECT_EQ(std::vector<std::string>(f.end() - c.size(), f.end()), c);
    }
    return c;
  }
};

}  // namespace

TEST_F(MetSummary, WithoutMetCardsWindIsOff) {
  EXPECT_EQ(printed(), (std::vector<std::string>{"", "Wind Forcing:                   OFF"}));
}

// From the card file's folder, names as the cards give them.
TEST_F(MetSummary, CurveAndPressureCurve) {
  cwd_guard here(dir.path());
  run->files.flow_path = "";
  dir.write("speed.xys", xys({{0, 10}, {48, 10}}));
  dir.write("dir.xys", xys({{0, 270}, {48, 270}}));
  dir.write("pres.xys", xys({{0, 100325}, {48, 100325}}));
  cards("WIND_SPEED_CURVE speed.xys\nWIND_DIRECTION_CURVE dir.xys\nATM_PRESSURE_CURVE pres.xys\n");
  met_init(*run);
  EXPECT_EQ(printed(), (std::vector<std::string>{"",
                                                 "Wind Forcing:                   ON",
                                                 "  Wind Speed:                   speed.xys",
                                                 "  Wind Direction:               dir.xys",
                                                 "    Length of Wind Data:              2",
                                                 "  Anemometer Height:            10.000 m",
                                                 "  Drag Coefficient Factor:      0.400",
                                                 "  Reference frame:              EULERIAN",
                                                 "",
                                                 "Atm Pressure Forcing:           ON",
                                                 "  Pressure Curve:               pres.xys",
                                                 "  Ambient Atm Pressure:         101325.00 Pa"}));
}

TEST_F(MetSummary, StationsRainAndProjections) {
  const std::string frame = "  Reference frame:              EULERIAN";
  // A station-name curve and stations: the frame line twice; a station
  // without a file shows no File and Path lines.
  m().wind_curve_on = m().met_stations_on = true;
  m().wind_file = "st01";
  m().wind_path = "/data/";
  m().nstations = 2;
  run->met.stations.stations.resize(2);
  met_station& a = run->met.stations.stations(1);
  a.name = "north";
  a.x = 1500.0f;
  a.y = -20.5f;
  a.nrec = 24;
  a.file = "/data/n.xys";
  a.path = "/data/n_dir.xys";
  run->met.stations.stations(2).name = "south";
  std::vector<std::string> out = printed();
  EXPECT_EQ(std::count(out.begin(), out.end(), frame), 2);
  EXPECT_TRUE(console_has({"  Met Station Name:             st01", "  Met Station Path:             /data/",
                           "    Length of Wind Data:              0"}));
  EXPECT_TRUE(console_has({"  Number of Met Stations:           2", "  Met Station:                  north",
                           "    Anemometer Height:          10.000 m", "    Wind Scaling Factor:        1.000",
                           "    Coordinates:                 1500.000     -20.500 m",
                           "    Power Parameter:            1.000", "    Time Series Length:            24",
                           "    File:                       /data/n.xys",
                           "    Path:                       /data/n_dir.xys",
                           "  Met Station:                  south"}));
  EXPECT_EQ(out.back(), "    Time Series Length:             0");

  fresh();
  cards("RAIN_VALUE 0.02\nEVAPORATION_VALUE 0.01\n");
  EXPECT_EQ(printed(), (std::vector<std::string>{"", "Wind Forcing:                   OFF", "",
                                                 "Precipitation/Evaporation:      ON",
                                                 "  Precipitation:                0.02 m/hr",
                                                 "  Evaporation:                  0.01 m/hr"}));

  // A gridded field: a LOCAL projection shows the system and units only,
  // UTM its datum and zone too.
  for (const bool utm : {false, true}) {
    fresh();
    m().wind_field_on = true;
    m().wind_field_type = field_single;
    m().wind_file = "/winds/single.dat";
    if (utm) {
      m().met_proj.hsystem = proj_code::utm;
      m().met_proj.hdatum = proj_code::nad83;
      m().met_proj.hzone = 18;
    }
    out = printed();
    const std::size_t units = utm ? 7 : 5;
    ASSERT_GE(out.size(), units + 2);
    EXPECT_EQ(out[2], "  Wind Field:                   single.dat");
    EXPECT_EQ(out[3], "    Horizontal Projection");
    EXPECT_EQ(out[4].rfind("      Coordinate System:        ", 0), 0u);
    if (utm) {
      EXPECT_EQ(out[5].rfind("      Datum:                    ", 0), 0u);
      EXPECT_EQ(out[6], "      Zone:                       18");
    }
    EXPECT_EQ(out[units].rfind("      Units:                    ", 0), 0u);
    EXPECT_EQ(out[units + 1], "  Anemometer Height:            10.000 m");
  }
}
