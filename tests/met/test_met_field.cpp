// The gridded wind and pressure forcing on a flow grid: its set-up (wind
// grid, wind grid file, coefficient file) and its per-step update (records
// in time, ramp, wind factor, stress law, grid angle, pressure and its
// gradient).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "frame/diag.h"
#include "frame/input_files.h"
#include "met/met_cards.h"
#include "met/met_field.h"
#include "met/met_forcing.h"
#include "met/wind_laws.h"
#include "met_field_fixtures.h"
#include "numerics/gradient_operators.h"
#include "numerics/interpolation.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/file_guard.h"
#include "support/grid_builder.h"
#include "support/test_support.h"

using namespace xur;
using node_values = std::tuple<double, double, double>;

namespace {

// 50 x 5 cells of 200 m; the wind grid of the single-file cases has 3 x 3
// nodes at x = -400, 5000, 10400 and y = 1400, 500, -400, so that it covers
// the cells and their ghosts.
struct MetField : ::testing::Test, xur::test::captured_run {
  MetField() : captured_run("metfield") { prepare(); }

  // Accessors go through run at the time of the call, so a test that restarts the run gets the
  // settings and fields of the run then current.
  model_run& r() { return *run; }
  met_params& m() { return run->met.settings; }
  met_pres_vars& mp() { return run->met.pressure; }
  met_fields& cells() { return run->met.fields; }

  // Puts a run into the state met_field_init expects: defaults first, so that nothing set later is
  // overwritten, then the folder, the flow grid, wet cells, the node interpolation and the
  // gradient operators. A test calls it again after restart(). A grid origin other than the
  // default has to be set before this call, because the grid is built here.
  void prepare(int ni = 50, int nj = 5, real size = 200.0f) {
    met_default(r());
    r().files.flow_path = dir.path() + "/";
    std::vector<real> xe, ye;
    // ni cells need ni + 1 edges, hence the <= in both loops: 50 cells of 200 give edges 0, 200,
    // ..., 10000, and 5 rows give edges 0 to 1000.
    for (int i = 0; i <= ni; ++i) xe.push_back(i * size);
    for (int j = 0; j <= nj; ++j) ye.push_back(j * size);
    xur::test::build_rect_grid(r(), xur::test::cartesian_rects(xe, ye));
    const int nd = r().geometry.ncellsD;
    // The wet flags are sized to ncellsD rather than ncells, because the pressure is also checked
    // over that longer range.
    r().flow.iwet.resize(nd, 1);
    r().flow.iwet1.resize(nd, 1);
    // The gradient method has to be chosen before der_init, which sets up the operators that the
    // pressure gradient relies on.
    r().der_settings.der_method = gradient_method::cell_based_green_gauss;
    interp_cell2node_init(r());
    der_init(r());
    run_clock& c = r().clock;
    // The start date is the day stamped in the dated wind files, at hour zero, so a snapshot's
    // hour of the day equals its time in run hours: 2005082903 is 3.0.
    c.start_year = 2005, c.start_month = 8, c.start_day = 29;
    c.time_hours = 0.0f;
    c.ramp_factor = 1.0f;
  }

  // The grid parameters of a regular wind grid.
  void wind_grid(int ny, int nx, real xleft, real ytop, real dx, real dy) {
    m().wind_grid_ny = ny, m().wind_grid_nx = nx;
    m().wind_grid_xleft = xleft, m().wind_grid_ytop = ytop;
    m().wind_grid_dx = dx, m().wind_grid_dy = dy;
  }
  // Node positions of the 3 x 3 grid from 1-based indices: node_x(2) = -400 + 5400 = 5000 and
  // node_y(3) = 1400 - 1800 = -400. They must agree with the wind_grid call in single(), or a
  // field written as a function of position would land on other nodes.
  static real node_x(int j) { return -400.0f + (j - 1) * 5400.0f; }
  static real node_y(int i) { return 1400.0f - (i - 1) * 900.0f; }

  // A single file of the given snapshots on the 3 x 3 wind grid, set up.
  void single(const std::vector<std::function<node_values(int, int)>>& snapshots,
              wind_field_kind kind = field_single, real increment = 1.0f) {
    std::string text;
    for (const auto& s : snapshots) text += xur::test::single_snapshot(3, 3, s);
    dir.write("wind.txt", text);
    m().wind_field_type = kind;
    m().wind_field_on = mp().pres_field_on = true;
    m().wind_file = "wind.txt";
    m().met_time_increment = increment;
    wind_grid(3, 3, -400.0f, 1400.0f, 5400.0f, 900.0f);
    met_field_init(r());
  }

  // An Oceanweather wind file (and pressure file when pressures are given)
  // of snapshots at the given hours of 2005-08-29, on the same 3 x 3 grid;
  // the flow grid's coordinates count as degrees, as the files' do.
  void oceanweather(const std::vector<std::pair<int, real>>& winds, const std::vector<real>& pressures = {}) {
    auto date = [](int hour) {
      // The stamp takes 12 characters and its terminator, for example 200508290300 for hour 3,
      // which fits in 16.
      char stamp[16];
      std::snprintf(stamp, sizeof stamp, "20050829%02d00", hour);
      return xur::test::ow_date(3, 3, "5400.0", "900.00", "-400.0", "-400.0", stamp);
    };
    std::string w = "Oceanweather WIN\n", p = "Oceanweather PRE\n";
    for (std::size_t k = 0; k < winds.size(); ++k) {
      w += date(winds[k].first) + xur::test::values(std::vector<double>(9, winds[k].second)) +
           xur::test::values(std::vector<double>(9, 0.0));
      // Pressures pair with winds by index and share their dates. A shorter list simply ends the
      // pressure file earlier, and an empty one leaves the pressure field off.
      if (k < pressures.size()) p += date(winds[k].first) + xur::test::values(std::vector<double>(9, pressures[k]));
    }
    dir.write("wind.win", w);
    m().wind_field_type = field_oceanweather;
    m().wind_field_on = true;
    m().wind_file = "wind.win";
    if (!pressures.empty()) {
      dir.write("wind.pre", p);
      m().pres_file = "wind.pre";
      mp().pres_field_on = true;
    }
    proj_record& g = r().grid.grid_proj;
    // The flow grid's projection has to be in place before met_field_init, since the wind grid is
    // related to it during set-up.
    g.hdatum = proj_code::nad83, g.hsystem = proj_code::geographic, g.hzone = 0, g.hunits = proj_code::degrees;
    met_field_init(r());
  }

  // Moves the clock and does one update. The ramp goes back to 1 unless it is given, so a ramp
  // from an earlier call does not carry over. Records are read forward through the file, and the
  // tests accordingly call this with times that do not decrease.
  void at(real hours, real ramp = 1.0f) {
    r().clock.time_hours = hours;
    r().clock.ramp_factor = ramp;
    met_field_update(r());
  }

  // Every active cell's value of a field within tol of `expected`.
  static void all_near(const array1<real>& a, int n, real expected, real tol, const char* what) {
    for (int i = 1; i <= n; ++i) {
      ASSERT_NEAR(a(i), expected, tol) << what << " cell " << i;
    }
  }
  int nc() { return r().geometry.ncells; }
};

// The three values are those of one node line in a single file: x component, y component and
// pressure. For a stress file the first two are stress components instead.
std::function<node_values(int, int)> uniform(double u, double v, double p) {
  return [=](int, int) { return node_values{u, v, p}; };
}

}  // namespace

// The ramp scales the wind from zero but moves the pressure from the ambient 101325 to the file's
// value, so ramp 0 must give 101325 and not 0. The second update at the same time with ramp 1 gets
// the full 10 and 100000 back, which shows that the ramp had not altered the stored records.
TEST_F(MetField, RampZeroGivesCalmAndTheAmbientPressure) {
  single({uniform(10, -5, 100000)});
  at(0.0f, 0.0f);
  all_near(cells().windx, nc(), 0.0f, 0.0f, "windx");
  all_near(cells().windy, nc(), 0.0f, 0.0f, "windy");
  all_near(cells().tauwindx, nc(), 0.0f, 0.0f, "tauwindx");
  all_near(cells().pressatm, r().geometry.ncellsD, 101325.0f, 0.0f, "pressatm");
  at(0.0f, 1.0f);
  all_near(cells().windx, nc(), 10.0f, 1e-5f, "windx at ramp 1");
  all_near(cells().pressatm, r().geometry.ncellsD, 100000.0f, 0.05f, "pressatm at ramp 1");
}

// The wind at time t is w1 + (t - t1) / (t2 - t1) x (w2 - w1). In the last case no snapshot exists
// at or before the start, so a zero record at -1 h serves as the earlier one: (0 + 1) / (3 + 1) x
// 8 = 2.
TEST_F(MetField, OceanweatherRecordsInTime) {
  struct row {
    std::vector<std::pair<int, real>> snapshots;  // hour, x value
    real time, expected;
  };
  const row rows[] = {
      {{{0, 2.0f}, {1, 4.0f}}, 0.0f, 2.0f},   // the 0 h snapshot is the earlier record
      {{{0, 2.0f}, {1, 4.0f}}, 0.5f, 3.0f},   // half of each
      {{{3, 8.0f}, {4, 8.0f}}, 0.0f, 2.0f},   // from zero at -1 h: a quarter
  };
  for (const row& c : rows) {
    restart();
    prepare();
    oceanweather(c.snapshots);
    at(c.time);
    all_near(cells().windx, nc(), c.expected, 1e-5f, "windx");
  }
}

// Set-up holds the snapshots of 0 h and 1 h. The step to 2.5 h has to go on reading until the
// later record is past the clock, here 2 h and 3 h; a single read would leave the pair 1 h and 2
// h. Wind and pressure files advance together.
TEST_F(MetField, StepPastSeveralSnapshotsReadsThemAll) {
  oceanweather({{0, 1.0f}, {1, 2.0f}, {2, 3.0f}, {3, 4.0f}, {4, 5.0f}}, {1000, 1001, 1002, 1003, 1004});
  EXPECT_FLOAT_EQ(m().wind_time_next, 1.0f);
  at(2.5f);
  EXPECT_FLOAT_EQ(m().wind_time_prev, 2.0f);
  EXPECT_FLOAT_EQ(m().wind_time_next, 3.0f);
  EXPECT_FLOAT_EQ(mp().pres_time_prev, 2.0f);
  EXPECT_FLOAT_EQ(mp().pres_time_next, 3.0f);
  EXPECT_NEAR(r().met.gridded.windx1(1), 3.0f, 1e-5);
  EXPECT_NEAR(r().met.gridded.windx2(1), 4.0f, 1e-5);
  all_near(cells().windx, nc(), 3.5f, 1e-5f, "windx");
  // The file's pressures are in millibars and the field is in pascals: halfway between 1002 and
  // 1003 is 1002.5, times 100 gives 100250.
  all_near(cells().pressatm, nc(), 100250.0f, 0.05f, "pressatm");
  // A second call at the same time reads nothing and gives the same fields.
  at(2.5f);
  EXPECT_FLOAT_EQ(m().wind_time_next, 3.0f);
  all_near(cells().windx, nc(), 3.5f, 1e-5f, "windx again");
}

// With an increment of 0 the snapshots have no times to wait for, so set-up runs through the file
// and keeps the last one, 3. The end of the file is a warning and not a stop, and the wind stays
// at 3 afterwards.
TEST_F(MetField, SingleFileWithoutIncrementIsReadToItsEnd) {
  single({uniform(1, 0, 101000), uniform(2, 0, 101000), uniform(3, 0, 101000)}, field_single, 0.0f);
  EXPECT_EQ(count("WARNING: End of Meteorologic Single File Reached"), 1);
  all_near(cells().windx, nc(), 3.0f, 1e-5f, "windx");
  at(5.0f);
  all_near(cells().windx, nc(), 3.0f, 1e-5f, "windx later");
}

// The factor belongs to the reading of a snapshot, not to the update. Once the file has ended, the
// last record is held: 2 x 2 = 4 at 3, 6 and 9 h. Were the factor applied again to the held
// record, the wind would double to 8 and then 16. The warning about the end must also come once,
// not at each later step.
TEST_F(MetField, WindFactorIsAppliedOnceToEachSnapshot) {
  m().wind_factor = 2.0f;
  single({uniform(1, 0, 101000), uniform(2, 0, 101000)}, field_single, 1.0f);
  all_near(cells().windx, nc(), 2.0f, 1e-5f, "windx at 0 h");
  for (real t : {3.0f, 6.0f, 9.0f}) {
    at(t);
    all_near(cells().windx, nc(), 4.0f, 1e-5f, "windx after the end");
  }
  EXPECT_EQ(count("WARNING: End of Meteorologic Single File Reached"), 1);
}

// The first snapshot is at 3 h while the run starts at 0. None of the three updates may read on,
// because the later record is still ahead of the clock; another read would move wind_time_next to
// 4.
TEST_F(MetField, FleetFileWithItsFirstSnapshotAheadIsReadOnce) {
  std::string text;
  for (const char* date : {"2005082903", "2005082904"}) {
    text += std::string(date) + "\n";
    // A Fleet snapshot lists the nine speeds first and then the nine directions. The direction is
    // the one the wind comes from, so 8 from 270 degrees gives x component +8 and y component 0.
    for (int k = 0; k < 9; ++k) text += "8\n";
    for (int k = 0; k < 9; ++k) text += "270\n";  // from the west: blows east
  }
  dir.write("fleet.txt", text);
  m().wind_field_type = field_fleet;
  m().wind_field_on = true;
  m().wind_file = "fleet.txt";
  m().met_time_increment = 1.0f;
  wind_grid(3, 3, -400.0f, 1400.0f, 5400.0f, 900.0f);
  met_field_init(r());
  for (real t : {0.0f, 0.5f, 1.0f}) at(t);
  EXPECT_FLOAT_EQ(m().wind_time_next, 3.0f);
  all_near(cells().windx, nc(), 4.0f, 1e-4f, "windx at 1 h");  // (1 + 1) / (3 + 1) of 8
}

// The ramp acts on the wind before the drag law, not on the stress. At ramp 0.5 the wind is 5 and
// the stress 0.0012 x 1.2440e-3 x 25 = 3.732e-5, about a fifth of the full 1.937e-4 and not half
// of it.
TEST_F(MetField, StressOfTheRampedWind) {
  single({uniform(10, 0, 101325)});
  struct row {
    real ramp, tau;
  };
  // 0.0012 x Cd(W) x W^2: Cd(10) = 1.6145e-3, Cd(5) = 1.2440e-3.
  for (const row& c : {row{1.0f, 1.93746e-4f}, row{0.5f, 3.73189e-5f}}) {
    at(0.0f, c.ramp);
    all_near(cells().tauwindx, nc(), c.tau, c.tau * 1e-5f, "tauwindx");
    all_near(cells().tauwindy, nc(), 0.0f, 0.0f, "tauwindy");
    const real w = 10.0f * c.ramp;
    // The numbers in the rows pin the law itself; this check ties the field to wind_drag_coef, so
    // a change of the law in one place alone shows up.
    EXPECT_NEAR(cells().tauwindx(1), 0.0012f * wind_drag_coef(w) * w * w, 1e-10);
  }
}

// The file holds stress components, which must reach the cells without passing through the drag
// law: 0.001 stays 0.001. The square of the value, which the law would take, is only 1e-6, far
// from what is expected here.
TEST_F(MetField, StressFilesPassTheirValuesInEitherFrame) {
  for (met_frame frame : {frame_eulerian, frame_lagrangian}) {
    restart();
    prepare();
    m().ref_frame = frame;
    m().wind_factor = 2.0f;
    single({uniform(0.001, -0.002, 101325)}, field_stress_single);
    at(0.0f, 0.5f);
    all_near(cells().tauwindx, nc(), 0.001f, 1e-9f, "tauwindx");
    all_near(cells().tauwindy, nc(), -0.002f, 1e-9f, "tauwindy");
  }
}

TEST_F(MetField, WindsTurnIntoTheGridAxes) {
  // The angle must be set before single(), as the fields checked below come from set-up. With a =
  // 330 degrees the components are u cos a + v sin a and -u sin a + v cos a; for (0, -10) that is
  // -10 x -0.5 = 5 and -10 x 0.86603 = -8.66025.
  r().grid.grid_angle = 330.0f;  // GRID_ANGLE 30
  single({uniform(0, -10, 101325)});
  all_near(cells().windx, nc(), 5.0f, 1e-5f, "windx");
  all_near(cells().windy, nc(), -8.66025f, 1e-5f, "windy");
}

TEST_F(MetField, PressureFieldAndItsGradient) {
  // p = 101825 - 0.1 x at the nodes: linear along the wind grid's columns.
  single({[](int, int j) { return node_values{0, 0, 101825.0 - 0.1 * node_x(j)}; }});
  // Makes sure that the smoothing is on by default, so that the gradient check below also covers
  // it: smoothing must leave a linear field linear.
  ASSERT_EQ(mp().pres_smooth_iter, 5);
  const grid_geometry& g = r().geometry;
  for (int i = 1; i <= g.ncells; ++i) {
    ASSERT_NEAR(cells().pressatm(i), 101825.0f - 0.1f * g.x(i), 0.05f) << i;
    // Leaves out the outermost ring of cells, with centres at x = 100 and 9900 or y = 100 and 900.
    // The gradient is required only where a cell has neighbours on all sides, that is from x = 300
    // to 9700 and y = 300 to 700; the pressure itself is checked in the ring too.
    const bool interior = g.x(i) > 200.0f && g.x(i) < 9800.0f && g.y(i) > 200.0f && g.y(i) < 800.0f;
    if (!interior) continue;
    ASSERT_NEAR(cells().pressatm_gradx(i), -0.1f, 1e-4f) << i;
    ASSERT_NEAR(cells().pressatm_grady(i), 0.0f, 1e-4f) << i;
  }
}

// -9999 marks a missing pressure and is replaced by the ambient one, which being uniform has no
// gradient. The wind on the same line is still used. Let through as a number, the marker would
// give a pressure of -9999.
TEST_F(MetField, UndefinedPressuresTakeTheAmbientPressure) {
  single({uniform(1, 1, -9999.0)});
  all_near(cells().pressatm, nc(), 101325.0f, 0.05f, "pressatm");
  all_near(cells().pressatm_gradx, nc(), 0.0f, 1e-6f, "gradient");
  all_near(cells().windx, nc(), 1.0f, 1e-5f, "windx");
}

TEST_F(MetField, ShearedGridFromCoordinateFileReproducesALinearField) {
  // Parallelogram cells: each row shifted 700 m east of the one above.
  auto x_of = [](int i, int j) { return -1800.0 + (j - 1) * 3000.0 + (i - 1) * 700.0; };
  auto y_of = [](int i, int) { return 1600.0 - (i - 1) * 1000.0; };
  auto f = [](double x, double y) { return 3.0 + 0.001 * x - 0.002 * y; };
  std::string xy;
  // Coordinates and values must be written in the same order, row by row with the column running
  // fastest, or the values would belong to other nodes.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 6; ++j) xy += std::to_string(x_of(i, j)) + " " + std::to_string(y_of(i, j)) + "\n";
  dir.write("nodes.xy", xy);
  std::string text;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 6; ++j) text += std::to_string(f(x_of(i, j), y_of(i, j))) + " 0 101325\n";
  dir.write("wind.txt", text);
  m().wind_field_type = field_single;
  m().wind_field_on = mp().pres_field_on = true;
  m().wind_file = "wind.txt";
  m().wind_xy_file_on = true;
  m().wind_xy_file = "nodes.xy";
  // Only the counts, 3 rows and 6 columns, matter here. The origin and spacings are fillers:
  // positions come from the coordinate file, and a grid built from these numbers would not give
  // the expected field.
  wind_grid(3, 6, 0.0f, 0.0f, 1.0f, 1.0f);
  met_field_init(r());
  const grid_geometry& g = r().geometry;
  for (int i = 1; i <= g.ncells; ++i) {
    const double expected = f(g.x(i), g.y(i));
    ASSERT_NEAR(cells().windx(i), expected, 1e-5 * std::fabs(expected)) << i;
  }
}

// --- set-up ------------------------------------------------------------------

TEST_F(MetField, SetUpFailuresStop) {
  struct row {
    const char* name;
    std::function<void(MetField&)> arrange;
    std::vector<std::string> expected;
  };
  const row rows[] = {
      {"no rows",
       [](MetField& t) {
         t.dir.write("wind.txt", "1 0 101325\n");
         t.m().wind_field_type = field_single;
         t.m().wind_field_on = true;
         t.m().wind_file = "wind.txt";
         t.wind_grid(0, 3, 0, 0, 1, 1);
       },
       {"", "ERROR: Must specify wind grid size"}},
      {"pressure alone",
       [](MetField& t) {
         // The wind field stays off here, since the pressure field cannot be used without it.
         t.mp().pres_field_on = true;
         t.m().wind_field_type = field_single;
       },
       {"", "ERROR: Cannot have variable pressure field without variable wind field"}},
      {"missing wind file",
       [](MetField& t) {
         t.m().wind_field_type = field_single;
         t.m().wind_field_on = true;
         t.m().wind_file = "absent.txt";
         t.wind_grid(3, 3, -400.0f, 1400.0f, 5400.0f, 900.0f);
       },
       {"", "ERROR: Could not find wind/pressure file:", "@absent.txt"}},
      {"Oceanweather grid of no rows",
       [](MetField& t) {
         // Here the zero row count comes from the file's date line and not from the settings, and
         // must end in the same message as the first case.
         t.dir.write("wind.win", "head\n" + xur::test::ow_date(0, 3, "1.0", "1.0", "0.0", "0.0", "200508290000"));
         t.m().wind_field_type = field_oceanweather;
         t.m().wind_field_on = true;
         t.m().wind_file = "wind.win";
       },
       {"", "ERROR: Must specify wind grid size"}},
      {"short coordinate file",
       [](MetField& t) {
         t.dir.write("wind.txt", "1 0 101325\n");
         t.dir.write("nodes.xy", "0 0\n1 0\n0 1\n1 x\n");
         t.m().wind_field_type = field_single;
         t.m().wind_field_on = true;
         t.m().wind_file = "wind.txt";
         t.m().wind_xy_file_on = true;
         t.m().wind_xy_file = "nodes.xy";
         t.wind_grid(2, 2, 0, 0, 1, 1);
       },
       {"", "ERROR: Problem reading wind location/coordinate file:", "@nodes.xy", "  Line 4"}},
  };
  for (const row& c : rows) {
    restart();
    prepare();
    c.arrange(*this);
    EXPECT_THROW(met_field_init(r()), fatal_stop) << c.name;
    std::vector<std::string> expected = c.expected;
    // The empty check comes first because some expected lines are blank. The lines are copied
    // beforehand since the table is const.
    for (auto& l : expected)
      if (!l.empty() && l[0] == '@') l = dir.path() + "/" + l.substr(1);
    EXPECT_TRUE(console_has(expected)) << c.name;
  }
}

// Nothing about the wind grid is set by the test: counts, spacings and corner come from the file's
// second line, and the wind grid's projection is filled in by set-up. The blank-padded "  2500"
// has no decimal point and must be read as 0.2500. The top edge follows from the lower left
// corner: 25 + 60 x 0.25 = 40.
TEST_F(MetField, OceanweatherGridFromItsFirstDateLine) {
  // The cells lie at 270 to 275 "m" east, 30 to 31 north: degrees here.
  restart();
  // The origin is set between restart() and prepare(), because prepare() builds the grid from it.
  r().grid.x_origin = 270.0f, r().grid.y_origin = 30.0f;
  prepare(10, 2, 0.5f);
  // One snapshot of calm: the file holds the grid it declares.
  dir.write("storm.win", "Oceanweather WIN\n" +
                             xur::test::ow_date(61, 81, "0.2500", "  2500", "25.000", "262.00", "200508291230") +
                             xur::test::values(std::vector<double>(61 * 81, 0.0)) +
                             xur::test::values(std::vector<double>(61 * 81, 0.0)));
  m().wind_field_type = field_oceanweather;
  m().wind_field_on = true;
  m().wind_file = "storm.win";
  proj_record& g = r().grid.grid_proj;
  g.hdatum = proj_code::nad83, g.hsystem = proj_code::geographic, g.hunits = proj_code::degrees;
  met_field_init(r());
  EXPECT_EQ(m().wind_grid_ny, 61);
  EXPECT_EQ(m().wind_grid_nx, 81);
  EXPECT_FLOAT_EQ(m().wind_grid_dx, 0.25f);
  EXPECT_FLOAT_EQ(m().wind_grid_dy, 0.25f);
  EXPECT_FLOAT_EQ(m().wind_grid_ytop, 40.0f);
  EXPECT_FLOAT_EQ(m().wind_grid_xleft, 262.0f);
  EXPECT_EQ(m().met_proj.hdatum, proj_code::nad83);
  EXPECT_EQ(m().met_proj.hsystem, proj_code::geographic);
  EXPECT_EQ(m().met_proj.hunits, proj_code::degrees);
  EXPECT_FLOAT_EQ(r().met.gridded.wind_grid_y(61, 1), 25.0f);
  EXPECT_FLOAT_EQ(r().met.gridded.wind_grid_x(1, 81), 282.0f);
  // Cell 1 (270.25, 30.25) stands on node (40, 34): the lower row and column take it.
  EXPECT_EQ(r().met.gridded.wind_interp_cell(1, 1), 39);
  EXPECT_EQ(r().met.gridded.wind_interp_cell(2, 1), 33);
  EXPECT_EQ(count("WARNING: Missing data in Oceanweather Wind File"), 0);
}

// A grid the Oceanweather file cannot hold even once stops at its first
// date line, naming the file, before the wind grid is sized; the file is
// left as it was.
TEST_F(MetField, OceanweatherGridBeyondTheFileStops) {
  struct row {
    int rows, cols, values;
  };
  const row table[] = {{9999, 9999, 2}, {40, 40, 10}};
  for (const row& c : table) {
    restart();
    prepare();
    const std::string text = "Oceanweather WIN\n" +
                             xur::test::ow_date(c.rows, c.cols, "0.2500", "0.2500", "25.000", "262.00", "200508291230") +
                             std::string(static_cast<std::size_t>(c.values), '0');
    dir.write("storm.win", text);
    // Taken after the file is written, so that the comparison at the end covers the call of
    // met_field_init.
    const xur::test::file_guard guard({dir.file("storm.win")});
    m().wind_field_type = field_oceanweather;
    m().wind_field_on = true;
    m().wind_file = "storm.win";
    proj_record& g = r().grid.grid_proj;
    g.hdatum = proj_code::nad83, g.hsystem = proj_code::geographic, g.hunits = proj_code::degrees;
    EXPECT_THROW(met_field_init(r()), fatal_stop);
    EXPECT_TRUE(console_has({"", "ERROR: Problem reading wind grid from Oceanweather file",
                             "  File: " + dir.file("storm.win"),
                             "  Line 2: " + std::to_string(c.rows) + " rows by " + std::to_string(c.cols) +
                                 " columns cannot fit in its " + std::to_string(text.size()) + " bytes"}))
        << console.out.str();
    EXPECT_TRUE(guard.unchanged());
  }
}

// The Oceanweather wind file that docs/files.md shows, read from the page
// as it stands: its grid from the file's second line, its two snapshots in
// time. Before the page gave the grid line, a file written from it stopped.
TEST_F(MetField, OceanweatherFileOfTheDocsIsRead) {
  const std::vector<std::string> page = xur::test::read_lines(std::string(XUR_SOURCE_DIR) + "/docs/files.md");
  std::size_t k = 0;
  while (k < page.size() && page[k] != "<!-- example: oceanweather-wind -->") ++k;
  // Checks k + 1 before page[k + 1] is read, so a missing marker, or one on the last line, fails
  // with a message instead of indexing past the end.
  ASSERT_LT(k + 1, page.size()) << "docs/files.md has no example oceanweather-wind";
  ASSERT_EQ(page[k + 1], "```");
  std::string text;
  // Skips the marker and the opening fence, then copies lines up to the closing fence.
  for (k += 2; k < page.size() && page[k] != "```"; ++k) text += page[k] + "\n";
  // 4 x 2 cells of 0.25 degrees from (-89.9, 25.1): inside the file's grid.
  restart();
  r().grid.x_origin = -89.9f, r().grid.y_origin = 25.1f;
  prepare(4, 2, 0.25f);
  dir.write("storm.win", text);
  m().wind_field_type = field_oceanweather;
  m().wind_field_on = true;
  m().wind_file = "storm.win";
  proj_record& g = r().grid.grid_proj;
  g.hdatum = proj_code::nad83, g.hsystem = proj_code::geographic, g.hunits = proj_code::degrees;
  met_field_init(r());
  EXPECT_EQ(m().wind_grid_ny, 3);
  EXPECT_EQ(m().wind_grid_nx, 4);
  EXPECT_FLOAT_EQ(m().wind_grid_dx, 0.5f);
  EXPECT_FLOAT_EQ(m().wind_grid_dy, 0.5f);
  EXPECT_FLOAT_EQ(m().wind_grid_xleft, -90.0f);
  EXPECT_FLOAT_EQ(m().wind_grid_ytop, 26.0f);
  at(0.5f);
  all_near(cells().windx, nc(), 6.0f, 1e-5f, "windx");
  all_near(cells().windy, nc(), -2.0f, 1e-5f, "windy");
  EXPECT_EQ(count("WARNING: Missing data in Oceanweather Wind File"), 0);
}

// Covers three things set-up does in the folder of the cards: the bare wind file name becomes a
// full path in the settings, the coefficient file is saved, and the wind grid goes to its default
// name.
TEST_F(MetField, WindGridFileAndNamesInTheCardFolder) {
  m().wind_grid_output = true;
  m().anemometer_height = 12.5f;
  dir.write("wind.txt", xur::test::single_snapshot(2, 3, uniform(1, 0, 101325)));
  m().wind_field_type = field_single;
  m().wind_field_on = mp().pres_field_on = true;
  m().wind_file = "wind.txt";
  wind_grid(2, 3, -500.0f, 1500.0f, 6000.0f, 2000.0f);
  met_field_init(r());
  EXPECT_EQ(m().wind_file, dir.path() + "/wind.txt");
  EXPECT_TRUE(xur::test::file_exists(dir.file("Intpcoef_wndfl.bin")));
  const auto rows = xur::test::read_lines(dir.file("wind_grid.xyz"));
  ASSERT_EQ(rows.size(), 6u);
  // Nodes are written from the top row down, left to right within a row: x = -500, 5500, 11500 at
  // y = 1500, then the same at 1500 - 2000 = -500. The third column is the anemometer height, the
  // same for each node.
  const double xs[] = {-500, 5500, 11500, -500, 5500, 11500}, ys[] = {1500, 1500, 1500, -500, -500, -500};
  for (std::size_t k = 0; k < 6; ++k) {
    std::istringstream in(rows[k]);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(in >> x >> y >> z) << rows[k];
    EXPECT_DOUBLE_EQ(x, xs[k]) << k;
    EXPECT_DOUBLE_EQ(y, ys[k]) << k;
    EXPECT_DOUBLE_EQ(z, 12.5) << k;
  }
}

// The wind grid file never replaces an input of the run: naming the wind
// file or the card file stops the run with both cards, the file unchanged.
TEST_F(MetField, WindGridFileNeverReplacesAnInput) {
  const std::string wind = xur::test::single_snapshot(2, 3, uniform(1, 0, 101325));
  const std::string cards = "OUTPUT_WIND_PRESSURE_GRID ON\n";
  struct named {
    const char* file;
    const char* card;
  };
  for (const named c : {named{"wind.txt", "WIND_FILE"}, named{"case.xrcards", "the card file"}}) {
    SCOPED_TRACE(c.file);
    restart();
    prepare();
    dir.write("wind.txt", wind);
    dir.write("case.xrcards", cards);
    // The inputs are registered by full path while the output is named without a folder, so the
    // clash is found only if the output name is resolved first. The list belongs to the run and is
    // filled again after restart().
    add_input_file(r().files.inputs, "the card file", dir.file("case.xrcards"));
    add_input_file(r().files.inputs, "WIND_FILE", dir.file("wind.txt"));
    m().wind_grid_output = true;
    m().wind_grid_file = c.file;
    m().wind_field_type = field_single;
    m().wind_field_on = mp().pres_field_on = true;
    m().wind_file = "wind.txt";
    wind_grid(2, 3, -500.0f, 1500.0f, 6000.0f, 2000.0f);
    EXPECT_THROW(met_field_init(r()), fatal_stop);
    EXPECT_TRUE(console_has({"ERROR: An output of the run would replace one of its inputs: " + dir.file(c.file),
                             std::string("  It is named as an output by OUTPUT_WIND_PRESSURE_GRID_FILE and as an "
                                         "input by ") +
                                 c.card}));
    EXPECT_EQ(xur::test::read_file(dir.file("wind.txt")), wind);
    EXPECT_EQ(xur::test::read_file(dir.file("case.xrcards")), cards);
  }
}

// The wind grid file replaces only an earlier wind grid file (or an empty
// file) and creates a missing one. A file of its name that is anything
// else (the run's own diagnostic file, a user's list of points, even one
// of three numbers written otherwise) stops the run naming it and the
// card, and is kept as it was.
TEST_F(MetField, WindGridFileReplacesOnlyAnEarlierWindGridFile) {
  const std::string wind = xur::test::single_snapshot(2, 3, uniform(1, 0, 101325));
  // Stops short of met_field_init, so that a case can still change the anemometer height or put a
  // file in place before set-up runs.
  const auto set_up = [&](const std::string& name) {
    restart();
    prepare();
    dir.write("wind.txt", wind);
    m().wind_grid_output = true;
    m().wind_grid_file = name;
    m().wind_field_type = field_single;
    m().wind_field_on = mp().pres_field_on = true;
    m().wind_file = "wind.txt";
    wind_grid(2, 3, -500.0f, 1500.0f, 6000.0f, 2000.0f);
  };
  // An earlier run's file: the same grid at another anemometer height.
  set_up("earlier.xyz");
  met_field_init(r());
  const std::string earlier = xur::test::read_file(dir.file("earlier.xyz"));
  set_up("fresh.xyz");
  m().anemometer_height = 12.5f;
  met_field_init(r());
  const std::string fresh = xur::test::read_file(dir.file("fresh.xyz"));
  // The two files must differ, since otherwise the first case below could not tell a replaced file
  // from one left as it was.
  ASSERT_NE(earlier, fresh);

  struct row {
    const char* what;
    std::string bytes;  // the file there before the run
    bool replaced;
  };
  const std::vector<row> rows = {
      {"an earlier wind grid file", earlier, true},
      {"an empty file", "", true},
      {"the diagnostic file", " ****************************************\n XUR2D\n", false},
      {"a user's points", "x y z\n-500 1500 10\n", false},
      {"three numbers written otherwise", "-500.0 1500.0 10.0\n", false},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    set_up("grid.xyz");
    m().anemometer_height = 12.5f;
    dir.write("grid.xyz", c.bytes);
    if (c.replaced) {
      met_field_init(r());
      EXPECT_EQ(xur::test::read_file(dir.file("grid.xyz")), fresh);
    } else {
      const xur::test::file_guard guard({dir.file("grid.xyz")});
      EXPECT_THROW(met_field_init(r()), fatal_stop);
      EXPECT_TRUE(console_has({"ERROR: An output of the run would replace a file it did not write: " +
                                   dir.file("grid.xyz"),
                               "  It is named as an output by OUTPUT_WIND_PRESSURE_GRID_FILE and the file there "
                               "is not a wind grid file of XUR"}))
          << console.out.str();
      EXPECT_TRUE(guard.unchanged());
    }
  }
  // The run's own diagnostic file, with the lines of the run so far: kept,
  // the stop, which names it as the run's own, appended to it.
  set_up("XUR_DIAG.txt");
  diag_message(r().diag, " XUR2D", " Reading XUR-Flow Card File: case.xrcards");
  const std::string diag = xur::test::read_file(dir.file("XUR_DIAG.txt"));
  EXPECT_THROW(met_field_init(r()), fatal_stop);
  // Compares only the beginning: the stop adds its own message to the diagnostic file, so the file
  // may grow but its earlier lines must stay.
  EXPECT_EQ(xur::test::read_file(dir.file("XUR_DIAG.txt")).substr(0, diag.size()), diag);
  EXPECT_TRUE(console_has({"ERROR: An output of the run would replace the run's diagnostic file: " +
                               dir.file("XUR_DIAG.txt"),
                           "  It is named as an output by OUTPUT_WIND_PRESSURE_GRID_FILE"}));
  // A folder of that name is no file to replace.
  set_up("grid.xyz");
  // The last case of the table left an ordinary file of this name, which has to go before a folder
  // can take its place.
  std::filesystem::remove(dir.file("grid.xyz"));
  std::filesystem::create_directory(dir.file("grid.xyz"));
  EXPECT_THROW(met_field_init(r()), fatal_stop);
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("grid.xyz")));
}

// --- the coefficient file ------------------------------------------------------

namespace {

std::string bytes_of(const std::string& file) { return xur::test::read_file(file); }

// Reads four bytes, lowest first, so the result does not depend on the byte order of the machine:
// 05 00 00 00 gives 5. The cast to unsigned char keeps bytes above 127 from being sign-extended.
// The caller must make sure that at + 3 lies within the string.
std::int32_t word_at(const std::string& b, std::size_t at) {
  std::uint32_t u = 0;
  for (int k = 3; k >= 0; --k) u = u << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
  return static_cast<std::int32_t>(u);
}

// Binary mode keeps newline bytes as they are. The stream closes on return, so the next set-up
// sees the whole file.
void write_bytes(const std::string& file, const std::string& b) {
  std::ofstream o(file, std::ios::binary | std::ios::trunc);
  o << b;
}

}  // namespace

// Set-up with the coefficient file in view. The file is a sequence of Fortran records, each
// between two 4-byte lengths: the tag at byte 4, four counts from 16, two further integers from
// 40, so 52 bytes of header. Each cell then takes 16 bytes for its row and column and 24 for its
// four weights, 40 in all.
struct MetFieldCoefficients : MetField {
  std::string coef() const { return dir.file("Intpcoef_wndfl.bin"); }
  void set_up(real xleft = -400.0f) {
    dir.write("wind.txt", xur::test::single_snapshot(3, 3, uniform(1, 0, 101325)));
    m().wind_field_type = field_single;
    m().wind_field_on = mp().pres_field_on = true;
    m().wind_file = "wind.txt";
    wind_grid(3, 3, xleft, 1400.0f, 5400.0f, 900.0f);
    met_field_init(r());
  }
  // Needs both messages: coefficients computed but not saved do not count.
  bool calculated() const {
    return console_has({"", " Calculating wind-to-flow interpolation coefficients", ""}) &&
           console_has({"", " Saving wind-to-flow interpolation coefficients", ""});
  }
  bool read_back() const { return console_has({"", " Reading wind-to-flow interpolation coefficients", ""}); }
};

TEST_F(MetFieldCoefficients, SavedOnceThenRead) {
  set_up();
  EXPECT_TRUE(calculated());
  EXPECT_FALSE(read_back());
  EXPECT_TRUE(r().met.gridded.coef_searched);
  // Kept as copies, not references, since they are compared after restart() has begun another run.
  const array2<int> cell = r().met.gridded.wind_interp_cell;
  const array3<real> wgt = r().met.gridded.wind_interp_wgt;
  const std::string first = bytes_of(coef());
  EXPECT_EQ(word_at(first, 4), 5);  // the tag

  restart();
  prepare();
  set_up();
  EXPECT_TRUE(read_back());
  EXPECT_FALSE(console_has({" Calculating wind-to-flow interpolation coefficients"}));
  EXPECT_FALSE(r().met.gridded.coef_searched);
  const int nd = r().geometry.ncellsD;
  for (int k = 1; k <= nd; ++k) {
    ASSERT_EQ(r().met.gridded.wind_interp_cell(1, k), cell(1, k)) << k;
    ASSERT_EQ(r().met.gridded.wind_interp_cell(2, k), cell(2, k)) << k;
    // Exact equality is right here, because the weights are stored in binary and lose nothing on
    // the way through the file.
    for (int a = 1; a <= 2; ++a)
      for (int b = 1; b <= 2; ++b) ASSERT_EQ(r().met.gridded.wind_interp_wgt(a, b, k), wgt(a, b, k)) << k;
  }
  EXPECT_EQ(bytes_of(coef()), first);
}

// Each case makes a good file, spoils it or changes a grid, and expects the next set-up to
// calculate again without stopping. A moved wind grid keeps its counts of 3 by 3, so the counts
// alone cannot reveal that the file no longer fits.
TEST_F(MetFieldCoefficients, RebuiltWhenItDoesNotFit) {
  struct row {
    const char* name;
    std::function<void(MetFieldCoefficients&)> spoil;  // after a first set-up, before the second
    int ni;
    real xleft;
  };
  const row rows[] = {
      {"flow grid one cell larger", [](MetFieldCoefficients&) {}, 51, -400.0f},
      {"wind grid moved by one spacing", [](MetFieldCoefficients&) {}, 50, -5800.0f},
      {"tag 3",
       [](MetFieldCoefficients& t) {
         std::string b = bytes_of(t.coef());
         // Byte 4 is the lowest byte of the tag, so this turns 5 into 3 and leaves the record
         // lengths intact.
         b[4] = 3;
         write_bytes(t.coef(), b);
       },
       50, -400.0f},
      {"cell outside the wind grid",
       [](MetFieldCoefficients& t) {
         std::string b = bytes_of(t.coef());
         // 52 bytes of header and the 4-byte record length come before it. The file is well
         // formed, so only a range check of the index can reject it; used as it stands, it would
         // point outside the wind arrays.
         b[56] = 9;  // the row of cell 1: the grid has 2 rows of cells
         write_bytes(t.coef(), b);
       },
       50, -400.0f},
      {"cut short",
       [](MetFieldCoefficients& t) {
         const std::string b = bytes_of(t.coef());
         // The last weight record is 24 bytes long, so dropping 10 cuts inside it, after a header
         // and earlier cells that are still good.
         write_bytes(t.coef(), b.substr(0, b.size() - 10));
       },
       50, -400.0f},
  };
  for (const row& c : rows) {
    restart();
    prepare();
    set_up();
    c.spoil(*this);
    restart();
    prepare(c.ni);
    set_up(c.xleft);
    EXPECT_TRUE(calculated()) << c.name;
    EXPECT_TRUE(r().met.gridded.coef_searched) << c.name;
    const std::string b = bytes_of(coef());
    EXPECT_EQ(word_at(b, 4), 5) << c.name;
    // Byte 20 is the second count, ncellsD, after the record length at 12 and ncells at 16. The
    // size check also shows that nothing of the old file remains behind the new one.
    EXPECT_EQ(word_at(b, 20), r().geometry.ncellsD) << c.name;
    EXPECT_EQ(b.size(), 52u + 40u * static_cast<std::size_t>(r().geometry.ncellsD)) << c.name;
    // The temporary file used while saving must be gone once the coefficient file is complete.
    EXPECT_FALSE(xur::test::file_exists(coef() + ".writing")) << c.name;
    // The rebuilt file is read by the next set-up.
    restart();
    prepare(c.ni);
    set_up(c.xleft);
    EXPECT_TRUE(read_back()) << c.name;
    EXPECT_FALSE(r().met.gridded.coef_searched) << c.name;
  }
}

// A coefficient file that does not fit is replaced, but a file that is no coefficient file at all
// stops the run and keeps its bytes.
TEST_F(MetFieldCoefficients, AnotherFileOfThatNameIsLeftAlone) {
  const std::string other = "notes of the project\n\x01\x02 binary tail";
  write_bytes(coef(), other);
  EXPECT_THROW(set_up(), fatal_stop);
  EXPECT_TRUE(console_has({"", "ERROR: Not a wind-to-flow interpolation coefficient file: " + coef()}));
  EXPECT_EQ(bytes_of(coef()), other);
}

// Reads the file with a real Fortran program, which fails if the record lengths are wrong. The
// test is skipped where the compiler is not installed.
TEST_F(MetFieldCoefficients, GfortranReadsTheRecords) {
  if (!xur::test::have_tool("gfortran")) GTEST_SKIP() << "gfortran is missing";
  set_up();
  dir.write("rd.f90",
            "program rd\n"
            "  implicit none\n"
            "  integer :: tag, nc, nd, ny, nx, f1, f2, k, i, j\n"
            "  real :: w(4)\n"
            "  open(93, file='Intpcoef_wndfl.bin', form='unformatted', access='sequential', status='old')\n"
            "  read(93) tag\n"
            "  read(93) nc, nd, ny, nx\n"
            "  read(93) f1, f2\n"
            "  print '(5I8)', tag, nc, nd, ny, nx\n"
            "  do k = 1, nd\n"
            "    read(93) i, j\n"
            "    read(93) w\n"
            "    print '(2I6,4F12.8)', i, j, w\n"
            "  end do\n"
            "  close(93)\n"
            "end program rd\n");
  const auto built = xur::test::run_shell("gfortran -o rd rd.f90", dir.path());
  ASSERT_EQ(built.status, 0) << built.output;
  // Runs in the test folder, because the program opens the coefficient file by its bare name.
  const auto ran = xur::test::run_program({dir.file("rd")}, dir.path());
  ASSERT_EQ(ran.status, 0) << ran.output;
  std::istringstream in(ran.output);
  int tag = 0, nc = 0, nd = 0, ny = 0, nx = 0;
  ASSERT_TRUE(in >> tag >> nc >> nd >> ny >> nx);
  EXPECT_EQ(tag, 5);
  EXPECT_EQ(nc, r().geometry.ncells);
  EXPECT_EQ(nd, r().geometry.ncellsD);
  EXPECT_EQ(ny, 3);
  EXPECT_EQ(nx, 3);
  const met_field_state& s = r().met.gridded;
  for (int k = 1; k <= nd; ++k) {
    int i = 0, j = 0;
    double w[4];
    ASSERT_TRUE(in >> i >> j >> w[0] >> w[1] >> w[2] >> w[3]) << k;
    EXPECT_EQ(i, s.wind_interp_cell(1, k));
    EXPECT_EQ(j, s.wind_interp_cell(2, k));
    // Fortran order runs the first index fastest, so w holds (1,1), (2,1), (1,2), (2,2). The
    // program prints eight decimals, hence the tolerance of 1e-7.
    EXPECT_NEAR(w[0], s.wind_interp_wgt(1, 1, k), 1e-7);
    EXPECT_NEAR(w[1], s.wind_interp_wgt(2, 1, k), 1e-7);
    EXPECT_NEAR(w[2], s.wind_interp_wgt(1, 2, k), 1e-7);
    EXPECT_NEAR(w[3], s.wind_interp_wgt(2, 2, k), 1e-7);
  }
}

// A wind grid in UTM zone 17 over a flow grid in zone 18 is converted (the
// zones differ though the system is the same). Reference: cs2cs EPSG:26917
// to EPSG:26918.
TEST_F(MetField, WindGridOfAnotherUtmZoneIsConverted) {
  dir.write("wind.txt", xur::test::single_snapshot(2, 2, uniform(1, 0, 101325)));
  m().wind_field_type = field_single;
  m().wind_field_on = true;
  m().wind_file = "wind.txt";
  wind_grid(2, 2, 780000.0f, 4430000.0f, 10000.0f, 10000.0f);
  proj_record& w = m().met_proj;
  w.hdatum = proj_code::nad83, w.hsystem = proj_code::utm, w.hzone = 17, w.hunits = proj_code::meters;
  proj_record& g = r().grid.grid_proj;
  // Copying the wind grid's projection leaves the zone as the one difference, so a comparison of
  // systems and units alone would miss that a conversion is needed.
  g = w;
  g.hzone = 18;
  r().grid.avg_lat = 40.0f;
  met_field_init(r());
  const met_field_state& s = r().met.gridded;
  // Stands before the tool check, so even without cs2cs the test shows that the node has moved.
  // Node (1, 1) is the top left one, given as 780000, 4430000, the same point that is passed to
  // cs2cs below.
  EXPECT_GT(std::fabs(s.wind_grid_x(1, 1) - 780000.0f), 1000.0f);
  if (!xur::test::have_tool("cs2cs")) GTEST_SKIP() << "cs2cs is missing";
  const auto out = xur::test::run_shell("echo '780000 4430000' | cs2cs -f %.3f EPSG:26917 EPSG:26918");
  std::istringstream in(out.output);
  double x = 0, y = 0;
  ASSERT_TRUE(in >> x >> y) << out.output;
  EXPECT_NEAR(s.wind_grid_x(1, 1), x, 1.0);
  EXPECT_NEAR(s.wind_grid_y(1, 1), y, 1.0);
}
