// The boundary curve readers on files written by the test: model data
// files by Debian's h5py in the property layout (a group holding "Times"
// and the value properties), XYS and TSD files by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "boundary/forcing/curve_readers.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/nolu_fixture_py.h"

using namespace xur;

namespace {

// Flux, Level: the four-point curve (hours 0, 1, 2.5, 4; 10, 20, 15, 5);
// Short: four times but three flows; Cells: per-cell levels of grid-file
// cells 610, 501, 700, 502 (700 belongs to no boundary cell); Vel: face
// currents of the cells 501, 502, 610, the "Right" one of 610 missing.
const char* fixture_lines = R"(
t = [0.0, 1.0, 2.5, 4.0]
q = [10.0, 20.0, 15.0, 5.0]
with nolu_file(sys.argv[1]) as f:
    props(f, 'Flux', Times=t, Flow=q)
    props(f, 'Level', Times=t, WaterLevel=q)
    props(f, 'Short', Times=t, Flow=q[:3])
    props(f, 'Cells', Times=[0.0, 1.0])
    props(f, 'Cells/WSE', WaterLevel_610=[6.1, 6.2], WaterLevel_501=[5.1, 5.2], WaterLevel_700=[7.0, 7.0],
          WaterLevel_502=[5.3, 5.4])
    props(f, 'Vel', Times=[0.0, 1.0])
    props(f, 'Vel/Left', Velocity_501=[0.4, 1.0], Velocity_502=[0.0, 0.0], Velocity_610=[0.0, 0.0])
    props(f, 'Vel/Right', Velocity_501=[0.6, 2.0], Velocity_502=[1.0, 1.0])
    props(f, 'Vel/Top', Velocity_501=[0.1, 0.0], Velocity_502=[0.0, 0.0], Velocity_610=[0.0, 0.0])
    props(f, 'Vel/Bottom', Velocity_501=[-0.3, 0.0], Velocity_502=[0.0, 0.0], Velocity_610=[0.0, 0.0])
)";

// A TSD file of the given reference date and rows.
std::string tsd(int ncurves, const std::string& date, const std::string& rows) {
  const int nrows = static_cast<int>(std::count(rows.begin(), rows.end(), '\n'));
  return "TIME_SERIES\n\"Boundary\" \"m\" " + std::to_string(ncurves + 1) + " " + std::to_string(nrows) + " \"" +
         date + "\"\n" + rows;
}

struct CurveReaders : ::testing::Test, test::captured_run {
  std::string h5;
  CurveReaders() : captured_run("curves") {}

  void SetUp() override {
    // Boundary cells are active cells 1, 2, 3 = grid-file cells 501, 502,
    // 610; active cell 4 is grid-file cell 999, which no file holds.
    run->geometry.active2full = array1<int>(4);
    const int full[] = {501, 502, 610, 999};
    for (int i = 1; i <= 4; ++i) run->geometry.active2full(i) = full[i - 1];
    start(2010, 1, 5, 0, 0, 0);
    dir.write("curve.xys", "XYS 1 4\n0 10\n1 20\n2.5 15\n4 5\n");
    dir.write("curve.tsd", tsd(1, "01/05/2010 00:00:00", "0 10\n3600 20\n9000 15\n14400 5\n"));
  }
  bool make_h5() {
    if (!test::have_python_h5py()) return false;
    h5 = dir.file("bc.h5");
    dir.write("make.py", std::string(test::nolu_fixture_py) + fixture_lines);
    const test::run_result r = test::run_program({test::python3, dir.file("make.py"), h5}, dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
    return r.status == 0;
  }
  void start(int y, int mo, int d, int h, int mi, int s) {
    run_clock& c = run->clock;
    c.start_year = y, c.start_month = mo, c.start_day = d, c.start_hour = h, c.start_minute = mi, c.start_second = s;
  }
  static array1<int> cell_list(const std::vector<int>& v) {
    array1<int> a(static_cast<int>(v.size()));
    for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<int>(i) + 1) = v[i];
    return a;
  }
  void expect_stop(const std::function<void()>& read, const std::vector<std::string>& lines) {
    console.out.str("");
    EXPECT_THROW(read(), fatal_stop);
    EXPECT_TRUE(console_has(lines)) << console.out.str();
  }
};

}  // namespace

TEST_F(CurveReaders, OneCurveGivesTheSameTimesAndValuesInEveryFileKind) {
  struct file_case {
    std::string name, file, path;
    bool flux;
  };
  std::vector<file_case> cases = {{"xys flux", dir.file("curve.xys"), "", true},
                                  {"tsd level", dir.file("curve.tsd"), "", false}};
  if (make_h5()) {
    cases.push_back({"h5 flux", h5, "Flux", true});
    cases.push_back({"h5 level", h5, "Level", false});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int n = 0;
    array1<real> t, v;
    if (c.flux) {
      read_flux_curve(*run, c.file, c.path, n, t, v);
    } else {
      read_wse_curve(*run, c.file, c.path, n, t, v);
    }
    ASSERT_EQ(n, 4);
    EXPECT_EQ(t.vec(), (std::vector<real>{0.0f, 1.0f, 2.5f, 4.0f}));
    EXPECT_EQ(v.vec(), (std::vector<real>{10.0f, 20.0f, 15.0f, 5.0f}));
  }
}

// Hours from the reference date are formed in double precision from the
// date fields: a start at 06:30 is not rounded to a 32-bit day number
// (which would give -6.46875 h).
TEST_F(CurveReaders, TsdTimesCountFromTheStartOfTheRun) {
  struct tsd_case {
    std::string name, date, rows;
    int ncurves, hour, minute;
    real first, value;
  };
  const std::vector<tsd_case> cases = {
      {"reference the day after the start", "01/06/2010 00:00:00", "0 1.5\n60 2\n", 1, 0, 0, 24.0f, 1.5f},
      {"same day, first row at 1800 s", "01/05/2010 00:00:00", "1800 1.5\n3600 2\n", 1, 0, 0, 0.5f, 1.5f},
      {"reference 6.5 h before a start at 06:30", "01/05/2010 00:00:00", "0 1.5\n60 2\n", 1, 6, 30, -6.5f, 1.5f},
      {"three curves: the first is used", "01/05/2010 00:00:00", "0 1.5 7 8\n60 2 7 8\n", 3, 0, 0, 0.0f, 1.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("case.tsd", tsd(c.ncurves, c.date, c.rows));
    start(2010, 1, 5, c.hour, c.minute, 0);
    int n = 0;
    array1<real> t, v;
    read_wse_curve(*run, dir.file("case.tsd"), "", n, t, v);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(t(1), c.first);
    EXPECT_EQ(v(1), c.value);
    EXPECT_EQ(v(2), 2.0f);
  }
}

TEST_F(CurveReaders, PerCellLevelsAndCurrentsFromAModelDataFile) {
  if (!make_h5()) GTEST_SKIP() << "python3 with h5py is not installed";
  int n = 0;
  array1<real> t;
  array2<real> w, u, v;
  // The properties are found by name whatever their order in the file;
  // the one of grid-file cell 700 is not asked for.
  read_multi_wse_curves(*run, h5, "Cells", 3, cell_list({3, 1, 2}), n, t, w);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(t.vec(), (std::vector<real>{0.0f, 1.0f}));
  ASSERT_EQ(w.size2(), 3);
  EXPECT_EQ(w.vec(), (std::vector<real>{6.1f, 6.2f, 5.1f, 5.2f, 5.3f, 5.4f}));

  read_multi_vel_curves(*run, h5, "Vel", 2, cell_list({1, 2}), n, t, u, v);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(u(1, 1), 0.5f);  // (left 0.4 + right 0.6) / 2
  EXPECT_EQ(u(2, 1), 1.5f);
  EXPECT_EQ(u(1, 2), 0.5f);
  EXPECT_FLOAT_EQ(v(1, 1), -0.1f);  // (top 0.1 + bottom -0.3) / 2
}

TEST_F(CurveReaders, PerCellTsdCurvesFollowTheCellList) {
  // Two cells: level curves one per cell; current curves a (u, v) pair per
  // cell, a fifth curve ignored.
  dir.write("wse.tsd", tsd(2, "01/05/2010 00:00:00", "0 1 2\n3600 3 4\n"));
  dir.write("vel.tsd", tsd(5, "01/05/2010 00:00:00", "0 1 2 3 4 9\n3600 5 6 7 8 9\n"));
  int n = 0;
  array1<real> t;
  array2<real> w, u, v;
  read_multi_wse_curves(*run, dir.file("wse.tsd"), "", 2, cell_list({1, 2}), n, t, w);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(t(2), 1.0f);
  EXPECT_EQ(w.vec(), (std::vector<real>{1, 3, 2, 4}));
  read_multi_vel_curves(*run, dir.file("vel.tsd"), "", 2, cell_list({1, 2}), n, t, u, v);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(u.vec(), (std::vector<real>{1, 5, 3, 7}));
  EXPECT_EQ(v.vec(), (std::vector<real>{2, 6, 4, 8}));
}

TEST_F(CurveReaders, CurvesThatCannotBeUsedStopTheRun) {
  dir.write("three.tsd", tsd(3, "01/05/2010 00:00:00", "0 1 2 3\n"));
  dir.write("upper.TSD", tsd(1, "01/05/2010 00:00:00", "0 1\n"));
  dir.write("curve.txt", "0 1\n");
  dir.write("back.xys", "XYS 1 3\n0 1\n2 2\n1 3\n");
  const std::string three = dir.file("three.tsd");
  int n = 0;
  array1<real> t, v;
  array2<real> w, u, vv;
  model_run& r = *run;
  expect_stop([&] { read_multi_wse_curves(r, three, "", 2, cell_list({1, 2}), n, t, w); },
              {"ERROR: Problem reading multiple wse data",
               "  Number of time-series curves must be equal to the number of boundary cells"});
  expect_stop([&] { read_multi_vel_curves(r, three, "", 2, cell_list({1, 2}), n, t, u, vv); },
              {"ERROR: Problem reading multiple velocity data",
               "  Number of time-series curves must be equal to the number of boundary cells"});
  // An extension compared case-sensitively: ".TSD" is no TSD file.
  expect_stop([&] { read_flux_curve(r, dir.file("upper.TSD"), "", n, t, v); },
              {"ERROR: Unsupported boundary curve file type:", dir.file("upper.TSD"),
               "  File must be *.h5, *.xys, or *.tsd"});
  expect_stop([&] { read_multi_wse_curves(r, dir.file("curve.txt"), "", 2, cell_list({1, 2}), n, t, w); },
              {"ERROR: Unsupported boundary curve file type:", dir.file("curve.txt"), "  File must be *.h5 or *.tsd"});
  expect_stop([&] { read_wse_curve(r, dir.file("back.xys"), "", n, t, v); },
              {"ERROR: Times do not increase in boundary curve file:", dir.file("back.xys"),
               "  Row 3: 1.00000000 after 2.00000000"});
  if (!make_h5()) GTEST_SKIP() << "python3 with h5py is not installed";
  expect_stop([&] { read_multi_wse_curves(r, h5, "Cells", 3, cell_list({1, 4, 2}), n, t, w); },
              {"ERROR: Dataset not found:", "WaterLevel_999", "   File:", h5, " Path:", "Cells"});
  expect_stop([&] { read_multi_vel_curves(r, h5, "Vel", 3, cell_list({1, 2, 3}), n, t, u, vv); },
              {"ERROR: Problem reading Multiple WSE-Vel BC", "  Property: Right/Velocity_610"});
  expect_stop([&] { read_multi_vel_curves(r, h5, "Cells", 1, cell_list({1}), n, t, u, vv); },
              {"ERROR: Dataset not found:", "Left", "   File:", h5, " Path:", "Cells"});
  expect_stop([&] { read_flux_curve(r, h5, "Short", n, t, v); },
              {"ERROR: Problem reading boundary curve:", h5, " Path: Short", "  Flow holds 3 values for 4 times"});
  expect_stop([&] { read_wse_curve(r, h5, "Flux", n, t, v); },
              {"ERROR: Could not read property from", "   File: " + h5, "   Path: Flux", "   Property: WaterLevel"});
}
