// The set-up of the boundaries with a series per cell (smoothing across the
// string and in time, model data files against TSD files) and of the
// cross-shore strings (order, per-cell arrays, the refused strings), on
// grids built in the test with their strings given as resolved.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boundary/setup/bnd_init.h"
#include "boundary/setup/bnd_lists.h"
#include "boundary/setup/bnd_type_setup.h"
#include "run/model_run.h"
#include "support/boundary_lists.h"
#include "support/captured_run.h"
#include "support/grid_builder.h"
#include "support/nolu_fixture_py.h"
#include "support/test_support.h"

using namespace xur;
using namespace xur::test;

namespace {

// Five cells of 10 m in a row (grid-file cells 1 to 5), the string their
// south faces.
struct SeriesSetup : ::testing::Test, captured_run {
  SeriesSetup() : captured_run("seriessetup") {}
  void SetUp() override { build_rect_grid(*run, cartesian_rects({0, 10, 20, 30, 40, 50}, {0, 10})); }

  template <class R>
  R& string_of(array1<R>& list, int& count) {
    list.vec().assign(1, R{});
    count = 1;
    R& r = list(1);
    r.ncells = 5;
    r.cells = ints({1, 2, 3, 4, 5});
    r.faces = ints({south, south, south, south, south});
    return r;
  }
  mwse_bnd_record& mwse(const std::string& tsd_rows) {
    mwse_bnd_record& r = string_of(run->bnd.mwse_bnd, run->bnd.nmwse);
    dir.write("levels.tsd", tsd_file(5, tsd_rows));
    r.data_file = dir.file("levels.tsd");
    return r;
  }
  // A TSD file of n curves dated 2014-01-01, the start of the run.
  static std::string tsd_file(int n, const std::string& rows) {
    const long nrows = std::count(rows.begin(), rows.end(), '\n');
    return "TIME_SERIES\n\"Boundary\" \"m\" " + std::to_string(n + 1) + " " + std::to_string(nrows) +
           " \"01/01/2014 00:00:00\"\n" + rows;
  }
  static std::vector<real> row(const array2<real>& a, int t) {
    std::vector<real> v;
    for (int k = 1; k <= a.size2(); ++k) v.push_back(a(t, k));
    return v;
  }
  static std::vector<real> column(const array2<real>& a, int k) {
    std::vector<real> v;
    for (int t = 1; t <= a.size1(); ++t) v.push_back(a(t, k));
    return v;
  }
  static void expect_near(const std::vector<real>& got, const std::vector<real>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << i;
  }
};

}  // namespace

TEST_F(SeriesSetup, LevelsAreSmoothedAcrossTheString) {
  run->clock.start_year = 2014, run->clock.start_month = 1, run->clock.start_day = 1;
  struct space_case {
    std::string name, rows;
    int iter, width, width_after;
    std::vector<real> first_row;
  };
  // A peak of 10 at the middle cell. The window narrows to what the row
  // holds on either side: 5 wide leaves (0, 10/3, 2, 10/3, 0); 3 wide
  // would give (0, 10/3, 10/3, 10/3, 0).
  const std::string peak = "0 0 0 10 0 0\n3600 0 0 10 0 0\n";
  const std::vector<real> five = {0.0f, 10.0f / 3.0f, 2.0f, 10.0f / 3.0f, 0.0f};
  const std::vector<space_case> cases = {
      {"window of 2 smooths nothing", peak, 1, 2, 2, {0, 0, 10, 0, 0}},
      {"window of 4 smooths with 5", peak, 1, 4, 5, five},
      {"window wider than the string stays inside it", peak, 1, 9, 9, five},
      {"no passes", peak, 0, 5, 5, {0, 0, 10, 0, 0}},
      {"one time step", "0 0 0 10 0 0\n", 1, 4, 5, five},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mwse_bnd_record& r = mwse(c.rows);
    r.space_smooth_iter = c.iter;
    r.space_smooth_width = c.width;
    r.time_smooth_iter = 1;
    r.time_smooth_width = 3;
    mwse_bnd_setup(*run, 1);
    EXPECT_EQ(r.space_smooth_width, c.width_after);
    ASSERT_EQ(r.values->size2(), 5);
    expect_near(row(*r.values, 1), c.first_row);
    // The same in every row: time smoothing of equal rows changes nothing.
    expect_near(row(*r.values, r.npts), c.first_row);
    EXPECT_EQ(r.wse_now.vec(), std::vector<real>(5, 0.0f));
    EXPECT_EQ(r.wse_start.vec(), std::vector<real>(5, 0.0f));
  }
}

TEST_F(SeriesSetup, LevelsAreSmoothedInTimeColumnByColumn) {
  run->clock.start_year = 2014, run->clock.start_month = 1, run->clock.start_day = 1;
  // Cell k holds (0, 3k, 0, 3k, 0): one pass of width 3 gives
  // (0, k, 2k, k, 0), the ends kept.
  std::string rows;
  for (int t = 0; t < 5; ++t) {
    rows += std::to_string(900 * t);
    for (int k = 1; k <= 5; ++k) rows += " " + std::to_string(t % 2 == 1 ? 3 * k : 0);
    rows += "\n";
  }
  mwse_bnd_record& r = mwse(rows);
  r.time_smooth_iter = 1;
  r.time_smooth_width = 2;
  mwse_bnd_setup(*run, 1);
  EXPECT_EQ(r.time_smooth_width, 3);
  ASSERT_EQ(r.npts, 5);
  EXPECT_FLOAT_EQ((*r.times)(2), 0.25f);
  for (int k = 1; k <= 5; ++k) {
    const real kk = static_cast<real>(k);
    expect_near(column(*r.values, k), {0.0f, kk, 2.0f * kk, kk, 0.0f});
  }
}

// The level and current series of one string from a model data file (face
// currents, u the mean of Left and Right, v of Top and Bottom) and from TSD
// files (u then v per cell) give the same series, smoothed alike.
TEST_F(SeriesSetup, LevelAndVelocitySeriesFromAModelDataFileAndFromTsdFiles) {
  if (!have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  run->clock.start_year = 2014, run->clock.start_month = 1, run->clock.start_day = 1;
  // Level of cell k at hour t: 0.1 k + 0.01 t; u = 0.2 k - 0.1 t, v = -0.05 k t.
  const char* script = R"(
t = np.arange(4.0)
with nolu_file(sys.argv[1]) as f:
    props(f, 'Bnd', Times=t)
    for k in range(1, 6):
        u = 0.2 * k - 0.1 * t
        v = -0.05 * k * t
        props(f, 'Bnd/WSE', **{'WaterLevel_%d' % k: 0.1 * k + 0.01 * t})
        props(f, 'Bnd/Left', **{'Velocity_%d' % k: u - 0.5})
        props(f, 'Bnd/Right', **{'Velocity_%d' % k: u + 0.5})
        props(f, 'Bnd/Top', **{'Velocity_%d' % k: v + 1.0})
        props(f, 'Bnd/Bottom', **{'Velocity_%d' % k: v - 1.0})
rows_w, rows_v = '', ''
for h in t:
    rows_w += '%g' % (h * 3600) + ''.join(' %.6f' % (0.1 * k + 0.01 * h) for k in range(1, 6)) + '\n'
    rows_v += '%g' % (h * 3600) + ''.join(' %.6f %.6f' % (0.2 * k - 0.1 * h, -0.05 * k * h) for k in range(1, 6)) + '\n'
head = 'TIME_SERIES\n"Boundary" "m" %d 4 "01/01/2014 00:00:00"\n'
open('wse.tsd', 'w').write(head % 6 + rows_w)
open('vel.tsd', 'w').write(head % 11 + rows_v)
)";
  dir.write("make.py", std::string(nolu_fixture_py) + script);
  const run_result made = run_program({python3, dir.file("make.py"), dir.file("bc.h5")}, dir.path());
  ASSERT_EQ(made.status, 0) << made.output;

  struct source {
    std::string wse_file, wse_path, vel_file, vel_path;
  };
  const std::vector<source> sources = {{dir.file("bc.h5"), "Bnd", dir.file("bc.h5"), "Bnd"},
                                       {dir.file("wse.tsd"), "", dir.file("vel.tsd"), ""}};
  std::vector<mwse_vel_bnd_record> made_records;
  for (const auto& s : sources) {
    SCOPED_TRACE(s.wse_file);
    mwse_vel_bnd_record& r = string_of(run->bnd.mwse_vel_bnd, run->bnd.nmwse_vel);
    r.data_file = s.wse_file, r.data_path = s.wse_path;
    r.vel_data_file = s.vel_file, r.vel_data_path = s.vel_path;
    r.space_smooth_iter = r.vel_space_smooth_iter = 1;
    r.space_smooth_width = r.vel_space_smooth_width = 3;
    r.time_smooth_iter = r.vel_time_smooth_iter = 1;
    r.time_smooth_width = r.vel_time_smooth_width = 4;
    mwse_vel_bnd_setup(*run, 1);
    ASSERT_EQ(r.npts, 4);
    ASSERT_EQ(r.vel_npts, 4);
    EXPECT_EQ(r.time_smooth_width, 5);
    EXPECT_EQ(r.vel_time_smooth_width, 5);
    for (const array1<real>* a : {&r.wse_now, &r.u_now, &r.v_now, &r.wse_start, &r.u_start, &r.v_start}) {
      EXPECT_EQ(a->vec(), std::vector<real>(5, 0.0f));
    }
    made_records.push_back(r);
  }
  const mwse_vel_bnd_record &h5 = made_records[0], &tsd = made_records[1];
  EXPECT_EQ(h5.vel_times->vec(), tsd.vel_times->vec());
  for (int t = 1; t <= 4; ++t) {
    for (int k = 1; k <= 5; ++k) {
      EXPECT_NEAR((*h5.values)(t, k), (*tsd.values)(t, k), 1e-6f) << t << " " << k;
      EXPECT_NEAR((*h5.u_values)(t, k), (*tsd.u_values)(t, k), 1e-6f) << t << " " << k;
      EXPECT_NEAR((*h5.v_values)(t, k), (*tsd.v_values)(t, k), 1e-6f) << t << " " << k;
    }
  }
  // Series linear along the string and in time come through the smoothing
  // unchanged, the narrowed windows at the ends included.
  EXPECT_NEAR((*h5.values)(3, 4), 0.42f, 1e-6f);
  EXPECT_NEAR((*h5.u_values)(2, 5), 0.9f, 1e-6f);
  EXPECT_NEAR((*h5.u_values)(4, 1), -0.1f, 1e-6f);
  EXPECT_NEAR((*h5.v_values)(2, 3), -0.15f, 1e-6f);
}

// ---- Cross-shore strings ------------------------------------------------

namespace {

struct XshoreSetup : ::testing::Test, captured_run {
  XshoreSetup() : captured_run("xshoresetup") {}
  xshore_bnd_record& xshore(const std::vector<int>& cells, const std::vector<int>& faces) {
    bnd_lists& b = run->bnd;
    b.xshore_bnd.vec().assign(1, xshore_bnd_record{});
    b.nxshore = 1;
    xshore_bnd_record& r = b.xshore_bnd(1);
    r.bid = 7;
    r.bid_file = "shore.bid";
    r.ncells = static_cast<int>(cells.size());
    r.cells = ints(cells);
    r.faces = ints(faces);
    return r;
  }
};

}  // namespace

TEST_F(XshoreSetup, StringsStartAtTheirDeepEnd) {
  // Four cells along x; their south faces carry the string, except cell 4,
  // whose entry takes its east face, so that each face is seen to travel
  // with its cell.
  build_rect_grid(*run, cartesian_rects({0, 10, 20, 30, 40}, {0, 10}));
  struct order_case {
    std::string name;
    std::vector<real> zb;  // cells 1 to 4
    std::vector<int> cells, faces;
  };
  const std::vector<int> in = {1, 2, 3, 4}, in_faces = {south, south, south, east};
  const std::vector<order_case> cases = {
      {"listed from the deep end", {-4, -3, -2, -1}, in, in_faces},
      {"listed from the shore", {-1, -2, -3, -4}, {4, 3, 2, 1}, {east, south, south, south}},
      {"equal end beds", {-2, -5, -5, -2}, in, in_faces},
      {"only the ends decide", {-2, -9, 5, -3}, {4, 3, 2, 1}, {east, south, south, south}},
      {"two cells from the shore", {-1, -2, 0, 0}, {2, 1}, {south, south}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 1; i <= 4; ++i) run->geometry.zb(i) = c.zb[static_cast<std::size_t>(i - 1)];
    const bool two = c.cells.size() == 2;
    xshore_bnd_record& r = two ? xshore({1, 2}, {south, south}) : xshore(in, in_faces);
    xshore_bnd_setup(*run, 1);
    EXPECT_EQ(r.cells->vec(), c.cells);
    EXPECT_EQ(r.faces->vec(), c.faces);
    const int n = static_cast<int>(c.cells.size());
    for (const array1<real>* a : {&r.wse_now, &r.u_now, &r.v_now}) EXPECT_EQ(a->vec(), std::vector<real>(n, 0.0f));
  }
}

TEST_F(XshoreSetup, StringsOfFewerThanTwoCellsStop) {
  build_rect_grid(*run, cartesian_rects({0, 10, 20}, {0, 10}));
  for (const std::vector<int>& cells : {std::vector<int>{2}, std::vector<int>{}}) {
    SCOPED_TRACE(cells.size());
    console.out.str("");
    xshore(cells, std::vector<int>(cells.size(), south));
    EXPECT_THROW(xshore_bnd_setup(*run, 1), fatal_stop);
    EXPECT_TRUE(console_has({"ERROR: Cross-shore boundary string must have at least two cells", "  File: shore.bid",
                             "  ID: 7"}))
        << console.out.str();
  }
}

// The boundary set-up takes cross-shore strings on Cartesian and
// telescoping grids, read from a Boundary ID file.
TEST_F(XshoreSetup, CartesianAndTelescopingGridsAcceptTheStrings) {
  struct grid_case {
    std::string name;
    std::vector<rect> cells;
    std::vector<int> string;  // grid-file cells, listed from the shore (west)
  };
  // Telescoping: the 1 m cells of the bottom row, x 2 to 6 (cells 3 to 6).
  const std::vector<grid_case> cases = {
      {"Cartesian", cartesian_rects({0, 10, 20, 30}, {0, 10, 20}), {1, 2, 3}},
      {"telescoping", telescoping_rects(), {3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    build_rect_grid(*run, c.cells);
    grid_geometry& g = run->geometry;
    g.full2active = array1<int>(g.ncells);
    for (int i = 1; i <= g.ncells; ++i) g.full2active(i) = i, g.zb(i) = -g.x(i);  // deeper eastwards
    std::string ids = "1\n" + std::to_string(c.string.size()) + "\n";
    for (int cell : c.string) ids += std::to_string(cell) + " ";
    dir.write("shore.bid", ids + "\n");
    bnd_add_xshore(run->bnd);
    xshore_bnd_record& r = run->bnd.xshore_bnd(1);
    r.bid_file = dir.file("shore.bid");
    r.bid = 1;
    r.string_kind = 1;
    bnd_init(*run);
    ASSERT_EQ(r.ncells, static_cast<int>(c.string.size()));
    std::vector<int> expected(c.string.rbegin(), c.string.rend());
    EXPECT_EQ(r.cells->vec(), expected);
    EXPECT_EQ(r.faces->vec(), std::vector<int>(c.string.size(), south));
    EXPECT_EQ(run->bnd.bnd_string(1).bnd_type, 6);
  }
}

// The stops end the program with status 1 once the wait for a key ends at
// the end of input.
TEST(XshoreSetupProgram, RefusedStringsStopTheProgram) {
  struct stop_case {
    std::string name, grid, string_card;
    std::vector<std::string> lines;
  };
  const std::string mesh = "MESH2D\nND 1 0 0 5\nND 2 1 0 5\nND 3 1 1 5\nND 4 0 1 5\nE3T 1 1 2 3\nE3T 2 1 3 4\n";
  const std::vector<stop_case> cases = {
      {"one cell", "", "CROSS-SHORE_CELLSTRING one.bid 1\n",
       {"ERROR: Cross-shore boundary string must have at least two cells", "  File: one.bid", "  ID: 1"}},
      {"polygon cells", mesh, "CROSS-SHORE_CELLSTRING square.2dm 1\n",
       {"ERROR: Cross-shore boundary condition not supported", "  Card: CROSS-SHORE_CELLSTRING square.2dm 1",
        "  Grid: an unstructured mesh; cross-shore strings act on Cartesian and telescoping grids only"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scratch_dir dir("xshorestop");
    dir.write("one.bid", "1\n1\n2\n");  // a cell of the south side, one open face
    std::string grid = make_grid(dir);
    if (!c.grid.empty()) {
      dir.write("square.2dm", c.grid);
      grid = "GRID_FILE square.2dm\n";
    }
    dir.write("case.xrcards", grid + "HYDRO_TIMESTEP 60\nDURATION_RUN 1 hrs\n" + c.string_card + "END_PARAMETERS\n");
    const run_result r = run_program({program_path(), "case.xrcards"}, dir.path());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(has_lines(r.output, c.lines)) << r.output;
  }
}
