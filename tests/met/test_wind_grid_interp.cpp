// The search of the wind-grid cell of every point with its bilinear
// weights, and the interpolation of snapshots that skips undefined and
// out-of-range corners; checked against numpy's bilinear interpolation.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "met/wind_grid_interp.h"
#include "support/diag_capture.h"
#include "support/test_support.h"

using namespace xur;

namespace {

// Rows 1 km apart running south from y = 0, columns 2 km apart running east.
struct WindGridSearch : ::testing::Test, xur::test::captured_diag {
  int rows = 4, cols = 5;
  array2<real> xg, yg;
  // cell(1, k) and cell(2, k) hold the row and column of the first node of the cell around point
  // k, counted from 1; 0 in both means that no cell was found.
  array2<int> cell;
  // The first index is the row offset (1 or 2) from that node, the second the column offset, the
  // third the point.
  array3<real> wgt;
  array1<real> px, py;
  void regular(int ny, int nx, real dx = 2000.0f, real dy = 1000.0f) {
    rows = ny, cols = nx;
    xg.resize(ny, nx), yg.resize(ny, nx);
    for (int i = 1; i <= ny; ++i)
      for (int j = 1; j <= nx; ++j) xg(i, j) = (j - 1) * dx, yg(i, j) = -(i - 1) * dy;
  }
  // The points come as a 0-based vector and are copied to 1-based arrays. cell and wgt are sized
  // and zeroed here for each call, so nothing carries over from an earlier search.
  void search(const std::vector<std::pair<real, real>>& points) {
    const int n = static_cast<int>(points.size());
    px.resize(n), py.resize(n);
    for (int k = 1; k <= n; ++k) px(k) = points[k - 1].first, py(k) = points[k - 1].second;
    cell.resize(2, n, 0);
    wgt.resize(2, 2, n, 0.0f);
    find_wind_grid_cell(diag, xg, yg, n, px, py, cell, wgt);
  }
};

// Splitting on white space keeps the checks independent of the column widths in the printed lines.
std::vector<std::string> tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// In order: the undefined marker, the lower and upper bounds, which themselves count as out of
// range, and the value given when no corner counts.
const wind_validity wind_ok{-9999.0f, -100.0f, 100.0f, 0.0f};

}  // namespace

TEST_F(WindGridSearch, CellsWeightsEdgesAndOutsidePoints) {
  regular(4, 5);
  search({{2000.0f + 500.0f, -1000.0f - 250.0f},  // 250 m below row 2, 500 m right of column 2
          {3000.0f, -1000.0f},                    // on the edge between rows 1 and 2
          {2000.0f, -1500.0f},                    // on the edge between columns 1 and 2
          {8010.0f, -3010.0f},                    // 10 m beyond the last node on both axes
          {-10.0f, 0.0f}});                       // 10 m west of the first node
  EXPECT_EQ(cell(1, 1), 2);
  EXPECT_EQ(cell(2, 1), 2);
  // Point 1 lies 500 / 2000 = 0.25 along the row and 250 / 1000 = 0.25 down the column, so its
  // first corner weighs 0.75 x 0.75 = 0.5625.
  EXPECT_NEAR(wgt(1, 1, 1), 0.5625f, 1e-6);
  EXPECT_NEAR(wgt(2, 1, 1), 0.1875f, 1e-6);
  EXPECT_NEAR(wgt(1, 2, 1), 0.1875f, 1e-6);
  EXPECT_NEAR(wgt(2, 2, 1), 0.0625f, 1e-6);
  EXPECT_EQ(cell(1, 2), 1);  // the lower row takes the shared edge
  EXPECT_EQ(cell(2, 2), 2);
  EXPECT_NEAR(wgt(2, 1, 2) + wgt(2, 2, 2), 1.0f, 1e-6);
  EXPECT_EQ(cell(1, 3), 2);  // then the lower column
  EXPECT_EQ(cell(2, 3), 1);
  EXPECT_NEAR(wgt(1, 2, 3) + wgt(2, 2, 3), 1.0f, 1e-6);
  // Outside: the nearest node among rows 1..3 and columns 1..4 alone.
  EXPECT_EQ(cell(1, 4), 3);
  // The nearest node is in column 5, but a cell needs a column to its right, so the choice stops
  // at column 4.
  EXPECT_EQ(cell(2, 4), 4);
  EXPECT_EQ(cell(1, 5), 1);
  EXPECT_EQ(cell(2, 5), 1);
  for (int k : {4, 5}) {
    // All the weight sits on the first corner, so interpolation returns that node's value
    // unchanged.
    EXPECT_EQ(wgt(1, 1, k), 1.0f);
    EXPECT_EQ(wgt(2, 1, k) + wgt(1, 2, k) + wgt(2, 2, k), 0.0f);
  }
  const auto out = lines();
  int warnings = 0;
  // A warning takes three lines: header, point, remedy. Adding 2 to k, rather than subtracting it
  // from the unsigned size, avoids wrap-around when fewer than two lines were captured.
  for (std::size_t k = 0; k + 2 < out.size(); ++k) {
    if (out[k] != "WARNING: No wind grid cell found for:") continue;
    ++warnings;
    EXPECT_EQ(out[k + 2], "  Using nearest neighbor");
    const auto t = tokens(out[k + 1]);
    ASSERT_GE(t.size(), 5u);
    EXPECT_EQ(t[0], "Cell=");
  }
  // One for each of the two outside points; the points on shared edges give none.
  EXPECT_EQ(warnings, 2);
  EXPECT_TRUE(console_has({"WARNING: No wind grid cell found for:"}));
  bool seen = false;
  for (const auto& l : out)
    if (tokens(l) == std::vector<std::string>{"Cell=", "4", ",", "x=", "8010.00000", "m,", "y=", "-3010.00000", "m"})
      seen = true;
  EXPECT_TRUE(seen);
}

TEST_F(WindGridSearch, SingleRowGridGivesDefaultsEverywhere) {
  // A cell needs two rows, so even points between the first and last columns have none.
  regular(1, 5);
  search({{1000.0f, 0.0f}, {5000.0f, 0.0f}});
  EXPECT_EQ(cell(1, 1) + cell(2, 1) + cell(1, 2) + cell(2, 2), 0);
  array2<real> f(1, 5, 3.0f);
  // Starting from -1 shows that the call really writes the default.
  array1<real> out(2, -1.0f);
  interp_wind_a(2, cell, wgt, {-9999.0f, 85000.0f, 110000.0f, 101325.0f}, f, out);
  EXPECT_EQ(out(1), 101325.0f);
  EXPECT_EQ(out(2), 101325.0f);
}

TEST_F(WindGridSearch, UndefinedAndOutOfRangeCornersAreSkipped) {
  regular(2, 2);
  search({{500.0f, -250.0f}});  // weights (1,1) .5625, (2,1) .1875, (1,2) .1875, (2,2) .0625
  // The digits of c11 to c22 are row, then column. The expected value divides by the weights that
  // remain: with c11 undefined, 1.1875 / 0.4375 = 2.714.
  struct row {
    const char* name;
    real c11, c12, c21, c22;
    real expected;
  };
  const real w11 = 0.5625f, w12 = 0.1875f, w21 = 0.1875f, w22 = 0.0625f;
  const row rows[] = {
      {"all valid", 1, 2, 3, 4, w11 * 1 + w12 * 2 + w21 * 3 + w22 * 4},
      {"one undefined", -9999.0f, 2, 3, 4, (w12 * 2 + w21 * 3 + w22 * 4) / (w12 + w21 + w22)},
      {"exactly the upper bound", 1, 100.0f, 3, 4, (w11 * 1 + w21 * 3 + w22 * 4) / (w11 + w21 + w22)},
      {"exactly the lower bound", 1, 2, -100.0f, 4, (w11 * 1 + w12 * 2 + w22 * 4) / (w11 + w12 + w22)},
      {"all undefined", -9999.0f, -9999.0f, -9999.0f, -9999.0f, 0.0f},
  };
  for (const row& r : rows) {
    array2<real> f(2, 2);
    f(1, 1) = r.c11, f(1, 2) = r.c12, f(2, 1) = r.c21, f(2, 2) = r.c22;
    array1<real> out(1, -1.0f);
    interp_wind_a(1, cell, wgt, wind_ok, f, out);
    EXPECT_NEAR(out(1), r.expected, 1e-5) << r.name;
    // The pair form: a corner counts only when both values do.
    array2<real> g(2, 2, 1.0f);
    array1<real> ox(1), oy(1);
    interp_wind_b(1, cell, wgt, wind_ok, f, ox, g, oy);
    EXPECT_NEAR(ox(1), r.expected, 1e-5) << r.name;
    // A mean of ones is 1 whatever corners drop out. Only the all-undefined row expects 0, and
    // there the valid ones in g are skipped too.
    EXPECT_NEAR(oy(1), r.expected == 0.0f ? 0.0f : 1.0f, 1e-6) << r.name;
    // Swapping the fields puts the bad corner in the second one, so both are shown to be tested.
    interp_wind_b(1, cell, wgt, wind_ok, g, oy, f, ox);
    EXPECT_NEAR(ox(1), r.expected, 1e-5) << r.name;
  }
  // Pressures: 95000 Pa counts with the bounds in force (85000, 110000).
  array2<real> p(2, 2, 95000.0f);
  // Below the lower bound, so it is skipped; counted with its weight of 0.0625 it would pull the
  // result down to 94062.5.
  p(2, 2) = 80000.0f;
  array1<real> out(1);
  interp_wind_a(1, cell, wgt, {-9999.0f, 85000.0f, 110000.0f, 101325.0f}, p, out);
  EXPECT_NEAR(out(1), 95000.0f, 0.01f);
}

TEST_F(WindGridSearch, RegularGridMatchesNumpyBilinear) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "/usr/bin/python3 with numpy is missing";
  regular(6, 7, 1500.0f, 700.0f);
  std::vector<std::pair<real, real>> pts;
  unsigned s = 2024u;
  // Sixteen bits over 65536 give a value from 0 to just under 1, exact in single precision, so no
  // point reaches the far edges. The fixed seed repeats the same points in each run.
  auto next = [&]() {
    s = s * 1664525u + 1013904223u;
    return static_cast<real>((s >> 8) & 0xffffu) / 65536.0f;
  };
  for (int k = 0; k < 200; ++k) pts.push_back({next() * 9000.0f, -next() * 3500.0f});
  search(pts);
  array2<real> f(6, 7);
  // The field stays between 2 and 8, inside the bounds of wind_ok, so no corner is skipped and the
  // relative tolerance below never shrinks to zero.
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 7; ++j) f(i, j) = 5.0f + std::sin(0.7f * i) * std::cos(0.4f * j) * 3.0f;
  array1<real> out(200);
  interp_wind_a(200, cell, wgt, wind_ok, f, out);

  xur::test::scratch_dir d("bilinear");
  {
    // The enclosing block closes the stream, so the file is complete before Python reads it.
    std::ofstream o(d.file("case.txt"));
    // Nine significant digits carry a float through text unchanged.
    o.precision(9);
    // Six lines of field values, then one line per point: the script's max_rows and skiprows rely
    // on this split.
    for (int i = 1; i <= 6; ++i) {
      for (int j = 1; j <= 7; ++j) o << f(i, j) << (j == 7 ? "\n" : " ");
    }
    for (int k = 1; k <= 200; ++k) o << px(k) << " " << py(k) << "\n";
  }
  // numpy: rows at y = -700 (i - 1), columns at x = 1500 (j - 1); weights
  // along each axis in float32.
  const std::string script =
      "import numpy as np\n"
      "d = np.loadtxt('case.txt', max_rows=6, dtype=np.float32)\n"
      "p = np.loadtxt('case.txt', skiprows=6, dtype=np.float32)\n"
      "xs = np.arange(7, dtype=np.float32) * np.float32(1500)\n"
      "ys = -np.arange(6, dtype=np.float32) * np.float32(700)\n"
      "for x, y in p:\n"
      "    j = min(int(np.searchsorted(xs, x, side='right')) - 1, 5)\n"
      "    i = min(int(np.searchsorted(-ys, -y, side='right')) - 1, 4)\n"
      "    s = np.float32((x - xs[j]) / (xs[j + 1] - xs[j]))\n"
      "    r = np.float32((ys[i] - y) / (ys[i] - ys[i + 1]))\n"
      "    v = d[i, j] * (1 - s) * (1 - r) + d[i + 1, j] * (1 - s) * r + d[i, j + 1] * s * (1 - r) "
      "+ d[i + 1, j + 1] * s * r\n"
      "    print('%.9g' % v)\n";
  {
    std::ofstream o(d.file("bilinear.py"));
    o << script;
  }
  // The script opens case.txt by its bare name, so it must run in the scratch directory.
  const auto r = xur::test::run_program({xur::test::python3, "bilinear.py"}, d.path());
  ASSERT_EQ(r.status, 0) << r.output;
  std::istringstream in(r.output);
  for (int k = 1; k <= 200; ++k) {
    double expected = 0;
    // Stops at the first missing or unreadable number, as later ones could no longer be matched to
    // their points.
    ASSERT_TRUE(in >> expected) << k;
    EXPECT_NEAR(out(k), expected, 1e-5 * std::fabs(expected)) << "point " << k << " at " << px(k) << ", " << py(k);
  }
}
