// Interpolation weights: barycentric weights of a point in a triangle,
// checked against numpy's solution of the 3 x 3 system [x; y; 1] w =
// [xi; yi; 1]; inverse-distance weights of a quadrilateral and a polygon.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/interp_weights.h"
#include "support/diag_capture.h"
#include "support/test_support.h"

using namespace xur;

namespace {

struct triangle_case {
  real xi, yi;
  real x[3], y[3];
};

const std::vector<triangle_case> cases = {
    {0.0f, 0.0f, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},                    // on corner 1
    {1.0f / 3, 1.0f / 3, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},            // centroid
    {2.0f, 0.5f, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},                    // outside
    {-74.99708f, 39.75216f, {-75.1f, -74.9f, -74.9f}, {39.7f, 39.7f, 39.8f}},  // geographic
    {500250.0f, 4400250.0f, {500000.0f, 501000.0f, 500300.0f}, {4400000.0f, 4400100.0f, 4401000.0f}},
};

}  // namespace

TEST(InterpWeightsTriangle, AgreesWithNumpysSolution) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with numpy missing";
  std::ostringstream script;
  script.precision(9);
  script << "import numpy as np\n";
  for (const auto& c : cases) {
    script << "a = np.array([[" << c.x[0] << "," << c.x[1] << "," << c.x[2] << "],[" << c.y[0] << "," << c.y[1] << ","
           << c.y[2] << "],[1,1,1]])\n";
    script << "print(*np.linalg.solve(a, np.array([" << c.xi << "," << c.yi << ",1.0])))\n";
  }
  test::scratch_dir dir("weights");
  dir.write("w.py", script.str());
  const auto r = test::run_program({test::python3, dir.file("w.py")}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const auto lines = test::split_lines(r.output);
  ASSERT_EQ(lines.size(), cases.size());
  test::captured_console con;
  for (std::size_t n = 0; n < cases.size(); ++n) {
    const auto& c = cases[n];
    real w[3];
    interp_weights_triangle(con.io(), c.xi, c.yi, c.x, c.y, w);
    std::istringstream ref(lines[n]);
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) {
      double expected = 0.0;
      ref >> expected;
      EXPECT_NEAR(w[k], expected, 2e-5) << "case " << n << " corner " << k + 1;
      sum += w[k];
    }
    EXPECT_NEAR(sum, 1.0, 1e-6);
  }
  EXPECT_TRUE(con.out.str().empty());
}

// A triangle with no extent in y has no weights: the inputs are dumped and
// the run stops, never a silent not-a-number.
TEST(InterpWeightsTriangle, DegenerateTriangleDumpsAndStops) {
  test::captured_console con;
  const real x[3] = {0.0f, 1.0f, 2.0f}, y[3] = {1.0f, 1.0f, 1.0f};
  real w[3];
  EXPECT_THROW(interp_weights_triangle(con.io(), 0.5f, 1.0f, x, y, w), fatal_stop);
  const auto l = test::as_written(con.lines());
  ASSERT_EQ(l.size(), 9u);
  EXPECT_EQ(l[0], "ERROR: Problem calculating interpolation coefficients");
  const char* labels[] = {"w =", "sum = w(1:3) =", "xt(1:3) =", "yt(1:3) =", "xi =", "yi =", "d ="};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(l[k + 1].rfind(std::string(" ") + labels[k], 0), 0u) << l[k + 1];
  EXPECT_EQ(l[8], "  Press Enter to continue.");
}

// Inverse-distance weights: the cases whose answers are known by symmetry
// or by the distance floor.
TEST(InterpWeightsInverseDistance, KnownWeights) {
  test::captured_console con;
  const real sx[4] = {100.0f, 140.0f, 140.0f, 100.0f}, sy[4] = {50.0f, 50.0f, 70.0f, 70.0f};
  real w[4];
  for (int k = 0; k < 4; ++k) {  // rectangle corners: all weight on the corner
    interp_weights_quad(con.io(), sx[k], sy[k], sx, sy, w);
    for (int m = 0; m < 4; ++m) EXPECT_NEAR(w[m], m == k ? 1.0f : 0.0f, 1e-5f) << k << " " << m;
  }
  interp_weights_quad(con.io(), 120.0f, 60.0f, sx, sy, w);  // the centre
  for (int m = 0; m < 4; ++m) EXPECT_FLOAT_EQ(w[m], 0.25f);

  // A polygon of five points, the target on the third: nearly all of it,
  // and the elements beyond np are 0.
  const real px[5] = {0.0f, 10.0f, 12.0f, 5.0f, -2.0f}, py[5] = {0.0f, 0.0f, 8.0f, 12.0f, 7.0f};
  real wp[8];
  for (real& x : wp) x = 9.0f;
  interp_weights_polygon(con.io(), 12.0f, 8.0f, 8, 5, px, py, wp);
  EXPECT_GT(wp[2], 0.99999f);
  double sum = 0.0;
  for (int m = 0; m < 5; ++m) sum += wp[m];
  EXPECT_NEAR(sum, 1.0, 1e-4);
  for (int m = 5; m < 8; ++m) EXPECT_EQ(wp[m], 0.0f);

  // Sources on one vertical line (no extent in x): finite weights summing
  // to 1, here 1/d: distances 1/3, 2/3 of the span in y, so 2/3 and 1/3.
  const real lx[2] = {7.0f, 7.0f}, ly[2] = {0.0f, 30.0f};
  real wl[2];
  interp_weights_polygon(con.io(), 7.0f, 10.0f, 2, 2, lx, ly, wl);
  EXPECT_NEAR(wl[0], 2.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(wl[1], 1.0f / 3.0f, 1e-6f);
  EXPECT_TRUE(con.out.str().empty());
}

// A weight that is not a number fails the sum test: the inputs go to the
// console, then the wait, which ends at the end of input, and the stop.
TEST(InterpWeightsInverseDistance, NotANumberDumpsAndStops) {
  struct {
    bool quad;
    const char* header;
    const char* labels[6];
  } cases[] = {
      {false, "ERROR: Problem calculating polygon interpolation coefficients",
       {"w(1:np) =", "wsum =", "xp(1:np) =", "yp(1:np) =", "xi =", "yi ="}},
      {true, "ERROR: Problem calculating quadrilateral interpolation coefficients",
       {"w(1:4) =", "wsum =", "xq(1:4) =", "yq(1:4) =", "xi =", "yi ="}},
  };
  const real x[4] = {0.0f, 1.0f, 1.0f, 0.0f}, y[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  for (const auto& c : cases) {
    test::captured_console con;
    real w[5];
    const real nan = std::nanf("");
    if (c.quad) {
      EXPECT_THROW(interp_weights_quad(con.io(), nan, 0.5f, x, y, w), fatal_stop);
    } else {
      EXPECT_THROW(interp_weights_polygon(con.io(), nan, 0.5f, 5, 4, x, y, w), fatal_stop);
    }
    const auto l = test::as_written(con.lines());
    ASSERT_EQ(l.size(), 8u) << c.header;
    EXPECT_EQ(l[0], c.header);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(l[k + 1].rfind(std::string(" ") + c.labels[k], 0), 0u) << l[k + 1];
    EXPECT_EQ(l[7], "  Press Enter to continue.");
  }
}
