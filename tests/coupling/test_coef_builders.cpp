// The coefficient builders on a rotated Cartesian flow grid and a rotated
// wave grid, checked against numpy's placement of both grids: a linear
// field moves exactly wherever a target lies among sources, and targets
// outside take the nearest source that the rules name with its
// extrapolation weight. Then the special placements of an aligned pair, and
// the mesh builder.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <utility>

#include "coupling/coef_builders.h"
#include "coupling/coef_files.h"
#include "coupling/interp_apply.h"
#include "exchange_fixture.h"
#include "frame/constants.h"

using namespace xur;

namespace {


double weight_of(double d, double D) { return 0.5 + 0.5 * std::cos(pi_d * std::min(d, D) / D); }

struct Builders : test::exchange_fixture {};

}  // namespace

TEST_F(Builders, LinearFieldMovesExactlyBetweenRotatedGrids) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with numpy missing";
  flow_grid({"ni=20", "nj=12", "dx=10", "dy=10", "x0=1000", "y0=2000", "angle=30", "depth=const:5"},
            test::west_string_block(dir, 20, 12));
  ASSERT_EQ(g().ncells, 240);
  ASSERT_EQ(run->bnd.nbndstr, 1);
  set_up(test::rotated_wave);
  intp_coef_flwav(*run);
  intp_coef_wavfl(*run);
  EXPECT_FLOAT_EQ(run->control.flwav_extrap_dist, 20.0f);  // twice the side of a 10 m cell
  EXPECT_FLOAT_EQ(run->control.wavfl_extrap_dist, 24.0f);  // twice the 12 m wave cell
  EXPECT_EQ(count("  Percent complete: 100.00"), 2);

  const auto r = test::run_program({test::python3, XUR_SOURCE_DIR "/tests/coupling/exchange_reference.py", "1000",
                                    "2000", "30", "20", "12", "10", "1004.8", "1968.4", "10", "10", "8", "12"},
                                   dir.path());
  ASSERT_EQ(r.status, 0) << r.output;

  // Flow cells by (column, row) of the grid file.
  std::map<std::pair<int, int>, int> cell_at;
  for (int k = 1; k <= g().ncells; ++k) cell_at[{g().cell_i(k), g().cell_j(k)}] = k;
  array1<real> flow_f(g().ncellsD, 0.0f);
  array2<real> wave_f(10, 8, 0.0f);
  std::vector<std::vector<double>> wave_lines, flow_lines;
  for (const auto& line : test::split_lines(r.output)) {
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    if (tag == "W") {
      wave_f(int(v[0]), int(v[1])) = real(v[4]);
      wave_lines.push_back(v);
    } else {
      flow_f(cell_at.at({int(v[0]), int(v[1])})) = real(v[4]);
      flow_lines.push_back(v);
    }
  }
  ASSERT_EQ(wave_lines.size(), 80u);
  ASSERT_EQ(flow_lines.size(), 240u);

  // Flow to wave.
  array1<int> flow_mask(g().ncellsD, 1);
  array2<real> at_wave(10, 8, 12345.0f);
  interp_apply_scalar(flow_f, flow_mask, ex().flwav_cells, ex().flwav_weights, at_wave, -999.0f, xur::extrapolate_none);
  int inside = 0, string = 0, unserved = 0;
  double worst = 0.0;
  for (const auto& v : wave_lines) {
    const int i = int(v[0]), j = int(v[1]);
    const int n = ex().flwav_cells(0, i, j), c1 = ex().flwav_cells(1, i, j);
    const real w1 = ex().flwav_weights(1, i, j);
    SCOPED_TRACE("wave point " + std::to_string(i) + " " + std::to_string(j));
    if (v[5] == 1.0) {
      ++inside;
      EXPECT_TRUE(n == 1 || n == 3 || n == 4) << n;
      EXPECT_NEAR(at_wave(i, j), v[4], 1e-4);
      worst = std::max(worst, std::fabs(at_wave(i, j) - v[4]));
    } else if (v[9] == 1.0) {
      ++string;
      EXPECT_EQ(n, 0);
      ASSERT_GE(c1, 1);
      EXPECT_EQ(g().cell_i(c1), int(v[6]));
      EXPECT_EQ(g().cell_j(c1), int(v[7]));
      EXPECT_NEAR(w1, weight_of(v[8], 20.0), 1e-4);
      EXPECT_EQ(at_wave(i, j), 12345.0f);  // code 0 leaves it
    } else {
      ++unserved;
      EXPECT_EQ(n, -1);
      ASSERT_GT(c1, g().ncells);
      real X, Y;
      const real a = test::rotated_wave.azimuth * real(pi_d / 180.0);
      X = test::rotated_wave.x0 + ex().x_wg(i) * std::cos(a) - ex().y_wg(j) * std::sin(a);
      Y = test::rotated_wave.y0 + ex().x_wg(i) * std::sin(a) + ex().y_wg(j) * std::cos(a);
      const double ga = run->grid.grid_angle * pi_d / 180.0;
      const double s = (X - 1000.0) * std::cos(ga) + (Y - 2000.0) * std::sin(ga);
      const double t = -(X - 1000.0) * std::sin(ga) + (Y - 2000.0) * std::cos(ga);
      EXPECT_NEAR(std::hypot(g().x(c1) - s, g().y(c1) - t), v[10], 1e-3);
      EXPECT_NEAR(w1, weight_of(v[10], 20.0), 1e-4);
      EXPECT_EQ(at_wave(i, j), 12345.0f);
    }
  }
  EXPECT_GT(inside, 0);
  EXPECT_GT(string, 0);
  EXPECT_GT(unserved, 0);

  // Wave to flow.
  array2<int> wave_mask(10, 8, 1);
  array1<real> at_flow(g().ncellsD, 12345.0f);
  interp_apply_scalar_extrap(wave_f, wave_mask, run->coupling.waves.wavfl_ij, run->coupling.waves.wavfl_weights, g().ncellsD, at_flow,
                             -999.0f, 0);
  int among = 0, margin = 0, outside = 0;
  for (const auto& v : flow_lines) {
    const int k = cell_at.at({int(v[0]), int(v[1])});
    const int i = run->coupling.waves.wavfl_ij(1, k), j = run->coupling.waves.wavfl_ij(2, k);
    const real w1 = run->coupling.waves.wavfl_weights(1, k);
    SCOPED_TRACE("flow cell " + std::to_string(int(v[0])) + " " + std::to_string(int(v[1])));
    if (v[5] == 4.0) {
      ++among;
      EXPECT_GE(i, 1);
      EXPECT_NEAR(at_flow(k), v[4], 1e-4);
      worst = std::max(worst, std::fabs(at_flow(k) - v[4]));
    } else if (v[5] == 1.0) {
      ++margin;
      EXPECT_EQ(i, int(v[6]));
      EXPECT_EQ(j, int(v[7]));
      EXPECT_EQ(w1, 1.0f);
      EXPECT_NEAR(at_flow(k), wave_f(i, j), 1e-6);
    } else {
      ++outside;
      EXPECT_EQ(i, -int(v[6]));
      EXPECT_EQ(j, -int(v[7]));
      EXPECT_NEAR(w1, weight_of(v[8], 24.0), 1e-4);
      EXPECT_EQ(at_flow(k), 12345.0f);
    }
    for (int m = 2; m <= 4 && v[5] != 4.0; ++m) EXPECT_EQ(run->coupling.waves.wavfl_weights(m, k), 0.0f);
  }
  EXPECT_GT(among, 0);
  EXPECT_GT(margin, 0);
  EXPECT_GT(outside, 0);
  // Ghost cells are served as well.
  for (int k = g().ncells + 1; k <= g().ncellsD; ++k) {
    EXPECT_NE(run->coupling.waves.wavfl_ij(1, k), 0) << k;
    EXPECT_NE(run->coupling.waves.wavfl_ij(2, k), 0) << k;
  }
  std::cout << "[ figures ] wave points " << inside << " inside, " << string << " from the string, " << unserved
            << " unserved; flow cells " << among << " among four, " << margin << " in the margin, " << outside
            << " outside; largest error of the linear field " << worst << "\n";
}

// An aligned pair: wave points every 5 m from (5, 5) over 10 m flow cells.
TEST_F(Builders, CentresAndSharedEdgesOfAnAlignedPair) {
  flow_grid({"ni=4", "nj=3", "dx=10", "dy=10", "depth=const:5"});
  set_up({6, 4, 5.0f, 2.5f, 2.5f, 0.0f, 4.0f});
  run->control.flwav_extrap_dist = 20.0f;
  flwav_build_regular(*run);
  auto cell = [&](int c, int r) { return g().full2active((r - 1) * 4 + c); };
  // (5, 5) and (15, 15): on a centre, n = 1, not a quadrilateral.
  for (auto [i, j, c, r] : {std::array<int, 4>{1, 1, 1, 1}, {3, 3, 2, 2}}) {
    EXPECT_EQ(ex().flwav_cells(0, i, j), 1);
    EXPECT_EQ(ex().flwav_cells(1, i, j), cell(c, r));
    EXPECT_EQ(ex().flwav_weights(1, i, j), 1.0f);
  }
  // (10, 15): on the edge shared by the quadrilaterals anchored at (1, 1)
  // and (1, 2); the lower anchor takes it, p = 0.5 and q = 1.
  EXPECT_EQ(ex().flwav_cells(0, 2, 3), 4);
  const int expect_cells[4] = {cell(1, 1), cell(2, 1), cell(2, 2), cell(1, 2)};
  const real expect_w[4] = {0.0f, 0.0f, 0.5f, 0.5f};
  for (int m = 1; m <= 4; ++m) {
    EXPECT_EQ(ex().flwav_cells(m, 2, 3), expect_cells[m - 1]) << m;
    // Not exact: the grid's angle of 360 degrees has a sine of 1.7e-7 in
    // single precision.
    EXPECT_NEAR(ex().flwav_weights(m, 2, 3), expect_w[m - 1], 1e-6) << m;
  }
  // ncellmax 4: every point has room for four cells and no more.
  EXPECT_EQ(ex().flwav_cells.ncellmax(), 4);
}

namespace {

// Changes the working folder for the life of the object.
struct working_folder {
  std::filesystem::path before = std::filesystem::current_path();
  explicit working_folder(const std::string& to) { std::filesystem::current_path(to); }
  ~working_folder() { std::filesystem::current_path(before); }
};

}  // namespace

// A mesh of quadrilaterals and triangles under a wave grid turned by 15
// degrees that reaches beyond it on every side.
TEST_F(Builders, MeshBuilderCountsEveryKindAndWritesThem) {
  flow_mesh({"ni=6", "nj=4", "dx=10", "dy=10", "depth=const:5", "tri=3:4,2:3"});
  ASSERT_GT(g().ncellpoly, 0);
  const test::wave_grid_spec w{14, 10, 5.0f, -8.0f, -12.0f, 15.0f, 4.0f};
  set_up(w);
  {
    working_folder here(dir.path());
    intp_coef_flwav(*run);
  }
  EXPECT_TRUE(console_has({" Percent   Matching  Interp.    Interp.",
                           " Complete   Points   Triangles  Polygons  Extrap."}));
  std::vector<std::string> last;
  for (const auto& l : lines())
    if (l.rfind(" 100.00", 0) == 0) last.push_back(l);
  ASSERT_EQ(last.size(), 1u);
  ASSERT_EQ(last[0].size(), 47u);
  int counters[4];
  for (int k = 0; k < 4; ++k) counters[k] = std::stoi(last[0].substr(7 + 10 * k, 10));

  const auto xyz = test::read_lines(dir.file("Poly2cart.xyz"));
  ASSERT_EQ(xyz.size(), 140u);
  int kinds[5] = {0, 0, 0, 0, 0};
  const double D = run->control.flwav_extrap_dist, a = 15.0 * pi_d / 180.0;
  int line = 0;
  for (int i = 1; i <= w.ni; ++i) {
    for (int j = 1; j <= w.nj; ++j) {
      std::istringstream in(xyz[static_cast<std::size_t>(line++)]);
      double X, Y;
      int kind;
      in >> X >> Y >> kind;
      const double u = (i - 0.5) * 5.0, v = (j - 0.5) * 5.0;
      const double eX = -8.0 + u * std::cos(a) - v * std::sin(a), eY = -12.0 + u * std::sin(a) + v * std::cos(a);
      EXPECT_NEAR(X, eX, 1e-4);
      EXPECT_NEAR(Y, eY, 1e-4);
      ASSERT_GE(kind, 1);
      ASSERT_LE(kind, 4);
      ++kinds[kind];
      const int n = ex().flwav_cells(0, i, j);
      if (kind == 4) {
        // Beyond the mesh: one cell, the nearest, with its weight.
        double dmin = 1e30;
        for (int k = 1; k <= g().ncells; ++k) dmin = std::min(dmin, std::hypot(g().x(k) - eX, g().y(k) - eY));
        EXPECT_EQ(n, 1);
        EXPECT_NEAR(ex().flwav_weights(1, i, j), weight_of(dmin, D), 1e-4);
      } else if (kind == 1) {
        // A centre within a tenth of the smallest cell's side.
        const int c = ex().flwav_cells(1, i, j);
        const double tol = 0.1 * std::sqrt(g().area_min);
        EXPECT_EQ(n, 1);
        EXPECT_LT(std::fabs(g().x(c) - eX), tol);
        EXPECT_LT(std::fabs(g().y(c) - eY), tol);
      } else if (kind == 2) {
        // A triangle: a linear field is exact.
        double value = 0.0;
        for (int m = 1; m <= n; ++m) {
          const int c = ex().flwav_cells(m, i, j);
          value += ex().flwav_weights(m, i, j) * (2.0 + 0.01 * g().x(c) - 0.02 * g().y(c));
        }
        EXPECT_NEAR(value, 2.0 + 0.01 * eX - 0.02 * eY, 1e-4) << i << " " << j;
      }
    }
  }
  for (int k = 0; k < 4; ++k) EXPECT_EQ(kinds[k + 1], counters[k]) << "kind " << k + 1;
  EXPECT_GT(kinds[2], 0);
  EXPECT_GT(kinds[4], 0);
  std::cout << "[ figures ] mesh kinds: matching " << kinds[1] << ", triangles " << kinds[2] << ", polygons "
            << kinds[3] << ", extrapolated " << kinds[4] << "\n";
}

// "Poly2cart.xyz" is an output like any other, though nothing reads it:
// when it cannot be written the build stops naming it and the system's
// reason, leaves what stands there as it is, and saves no coefficients.
TEST_F(Builders, UnwritablePoly2cartStopsTheBuild) {
  flow_mesh({"ni=3", "nj=2", "dx=10", "dy=10", "depth=const:5"});
  set_up({4, 3, 5.0f, 2.0f, 2.0f, 0.0f, 4.0f});
  std::filesystem::create_directory(dir.file("Poly2cart.xyz"));
  {
    working_folder here(dir.path());
    EXPECT_THROW(intp_coef_flwav(*run), fatal_stop);
  }
  EXPECT_TRUE(console_has({"ERROR: Could not open file: Poly2cart.xyz", "  Is a directory"}));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("Poly2cart.xyz")));
  EXPECT_FALSE(test::file_exists(dir.file("Intpcoef_flwav.bin")));
}

// w = 0.5 + 0.5 cos(pi d / D), 0 from D on; no extrapolation at D = 0.
TEST(ExtrapolationWeight, RaisedCosine) {
  const struct {
    real d, D, w;
  } cases[] = {{0.0f, 20.0f, 1.0f},       {5.0f, 20.0f, 0.853553f}, {10.0f, 20.0f, 0.5f}, {15.0f, 20.0f, 0.146447f},
               {20.0f, 20.0f, 0.0f},      {35.0f, 20.0f, 0.0f},     {0.0f, 0.0f, 0.0f},   {3.0f, 0.0f, 0.0f}};
  for (const auto& c : cases) EXPECT_NEAR(extrapolation_weight(c.d, c.D), c.w, 1e-6f) << c.d << " " << c.D;
}
