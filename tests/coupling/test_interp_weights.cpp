// Barycentric weights of a point in a triangle, checked against numpy's
// solution of the 3 x 3 system [x; y; 1] w = [xi; yi; 1].

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "coupling/interp_weights.h"
#include "support/diag_capture.h"
#include "support/test_support.h"

using namespace xur;

namespace {

// Compares the weights of a point in a triangle with a reference solution, then checks the stop on
// a triangle that has none. The table of cases is turned into a numpy script that prints one line
// of three weights per case, and those lines are read back in the same order. Without the Python
// modules the comparison is skipped, but the stop is still tested.
struct triangle_case {
  real xi, yi;
  real x[3], y[3];
};

// Weights are not clamped for a point outside: (2, 0.5) in the unit triangle has the weights -1.5,
// 2 and 0.5, which still add up to 1.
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
  // The default of six digits would write -74.99708 as -74.9971. Across a triangle 0.2 wide that
  // shifts a weight by 0.0001, five times the tolerance below.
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
    // Tighter than the corner checks, whose errors of up to 2e-5 each could add up to 6e-5.
    EXPECT_NEAR(sum, 1.0, 1e-6);
  }
  EXPECT_TRUE(con.out.str().empty());
}

// A triangle with no extent in y has no weights: the inputs are dumped and
// the run stops, never a silent not-a-number.
TEST(InterpWeightsTriangle, DegenerateTriangleDumpsAndStops) {
  test::captured_console con;
  // With every y at 1, the system's row of y values equals its row of ones, so it is singular even
  // for a point on the line.
  const real x[3] = {0.0f, 1.0f, 2.0f}, y[3] = {1.0f, 1.0f, 1.0f};
  real w[3];
  EXPECT_THROW(interp_weights_triangle(con.io(), 0.5f, 1.0f, x, y, w), fatal_stop);
  const auto l = test::as_written(con.lines());
  ASSERT_EQ(l.size(), 9u);
  EXPECT_EQ(l[0], "ERROR: Problem calculating interpolation coefficients");
  const char* labels[] = {"w =", "sum = w(1:3) =", "xt(1:3) =", "yt(1:3) =", "xi =", "yi =", "d ="};
  // Only the start of each line is compared, so the order of the labels is fixed but the dumped
  // numbers are not.
  for (int k = 0; k < 7; ++k) EXPECT_EQ(l[k + 1].rfind(std::string(" ") + labels[k], 0), 0u) << l[k + 1];
  EXPECT_EQ(l[8], "  Press any key to continue.");
}
