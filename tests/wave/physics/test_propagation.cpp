// The march of a spectrum through propagate_spectrum and the wave force that
// follows it: the column step over deep water, the set-down and set-up and
// the longshore force on a plane beach (Longuet-Higgins and Stewart 1962,
// 1964; Bowen, Inman and Simmons 1968; Longuet-Higgins 1970), and the
// backward-reflection march.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "plane_beach.h"
#include "wave/physics/radstress_forcing.h"

namespace xur::test {

struct Propagation : ::testing::Test {};

// Case S: 40 m falling 1 in 50 to the shore at column 201. Over water at
// least 25 m deep the march strides 250 m at a time; the skipped columns
// lie on the line between the solved ones.
TEST_F(Propagation, DeepWaterIsCrossedInSteps) {
  plane_beach b(210, 5, 10.0f, [](int i) { return 40.0 - 0.2 * (i - 1); }, 0.5f, 18);
  b.march();
  auto energy = [&](int i) { return (b.height(i, 3) / 4.0) * (b.height(i, 3) / 4.0); };
  const std::vector<int> solved = {1, 26, 51, 76};
  for (std::size_t n = 0; n + 1 < solved.size(); ++n) {
    const int a = solved[n], c = solved[n + 1];
    for (int k = a + 1; k < c; ++k) {
      const double line = energy(a) + (energy(c) - energy(a)) * (k - a) / (c - a);
      EXPECT_NEAR(energy(k), line, 1e-5 * line) << k;
    }
  }
  // A step carries only the shoaling across the solved column's own faces.
  for (int i = 1; i <= 76; ++i) EXPECT_NEAR(b.height(i, 3), 0.5f, 0.0025f) << i;
  // Shoreward every column is solved and the height follows linear shoaling.
  auto column_at = [](double h) { return static_cast<int>(std::lround((40.0 - h) / 0.2)) + 1; };
  const double h25 = b.height(column_at(25.0), 3);
  for (const double h : {10.0, 5.0, 3.0}) {
    const double ks = std::sqrt(group_speed(0.1, 25.0) / group_speed(0.1, h));
    EXPECT_NEAR(b.height(column_at(h), 3) / h25, ks, 0.01 * ks) << h;
    std::printf("case S: Hs(%g m)/Hs(25 m) = %.4f, Ks ratio %.4f\n", h, b.height(column_at(h), 3) / h25, ks);
  }
  std::printf("case S: Hs at 25 m %.4f\n", h25);
  // The progress line of every column up to the shore, where the march ends.
  const auto lines = b.lines();
  for (int k = 1; k <= 201; ++k) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Column " + std::to_string(k)), lines.end()) << k;
  }
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "Column 202"), lines.end());
}

namespace {

// Case P at 5 m cells with the wave force formed after the march.
struct forced_beach : plane_beach {
  explicit forced_beach(int bin)
      : plane_beach(220, 5, 5.0f, [](int i) { return 20.0 - 0.1 * (i - 1); }, 1.0f, bin) {
    march();
    wave_radstress_forcing(*run);
  }
  static int column_at(double h) { return static_cast<int>(std::lround((20.0 - h) / 0.1)) + 1; }
  real fx(int i) const { return run->wave.results.force_x(i, 3); }
  real fy(int i) const { return run->wave.results.force_y(i, 3); }
};

}  // namespace

TEST_F(Propagation, ForceGivesSetDownAndSetUp) {
  forced_beach b(18);
  for (int i = 1; i <= forced_beach::column_at(4.0); ++i) EXPECT_LT(b.fx(i), 0.0f) << i;
  for (int i = forced_beach::column_at(2.0); i <= forced_beach::column_at(0.2); ++i) EXPECT_GT(b.fx(i), 0.0f) << i;

  // g (h + eta) d(eta)/dx = F, integrated by the trapezium rule from column 1.
  std::vector<double> eta(b.ni + 1, 0.0);
  for (int i = 1; i < forced_beach::column_at(0.2); ++i) {
    const double a = b.fx(i) / (g * (b.depth(i, 3) + eta[i]));
    const double c = b.fx(i + 1) / (g * (b.depth(i + 1, 3) + eta[i]));
    eta[i + 1] = eta[i] + 0.5 * b.dx * (a + c);
  }
  // Set-down -Hrms^2 k / (8 sinh 2kh) of linear shoaling, relative to 20 m.
  auto set_down = [](double h) {
    const double hs = 1.0 * std::sqrt(group_speed(0.1, 20.0) / group_speed(0.1, h));
    const double k = wavenumber(0.1, h);
    return -(hs * hs / 2.0) * k / (8.0 * std::sinh(2.0 * k * h));
  };
  const double down = set_down(5.0) - set_down(20.0);
  EXPECT_NEAR(down, -0.00711, 0.0002);
  EXPECT_NEAR(eta[forced_beach::column_at(5.0)], down, 0.1 * std::fabs(down));

  // In the surf zone d(eta)/dx = -K dh/dx with K = 1 / (1 + 8 / (3 gamma^2)).
  const int from = forced_beach::column_at(1.0), to = forced_beach::column_at(0.6);
  double gamma = 0.0;
  for (int i = from; i <= to; ++i) gamma += b.height(i, 3) / std::sqrt(2.0) / (b.depth(i, 3) + eta[i]);
  gamma /= to - from + 1;
  const double K = 1.0 / (1.0 + 8.0 / (3.0 * gamma * gamma));
  EXPECT_NEAR(gamma, 0.34, 0.04);
  EXPECT_NEAR(eta[to] - eta[from], K * 0.4, 0.2 * K * 0.4);
  std::printf("set-down at 5 m %.5f (theory %.5f); set-up 1.0 to 0.6 m %.4f (K 0.4 = %.4f, gamma %.3f)\n",
              eta[forced_beach::column_at(5.0)], down, eta[to] - eta[from], K * 0.4, gamma);
}

TEST_F(Propagation, LongshoreForceFollowsTheFluxDivergence) {
  forced_beach b(24);  // 30 degrees
  const array2<real>& flux = b.run->radstress_work.eflux_x;
  for (int i = forced_beach::column_at(2.5); i <= forced_beach::column_at(0.6); ++i) {
    const double theta = b.run->wave.results.Direction(i, 3) * pi / 180.0;
    const double c = phase_speed(0.1, b.depth(i, 3));
    const double expect = std::sin(theta) / c * -(flux(i + 1, 3) - flux(i - 1, 3)) / (2.0 * b.dx);
    EXPECT_NEAR(b.fy(i), expect, 0.15 * std::fabs(expect)) << i;
    if (i % 4 == 0) {
      std::printf("longshore h %.2f: force_y %.6f, (sin/c)(-dF/dx) %.6f\n", b.depth(i, 3), b.fy(i), expect);
    }
  }
  for (int i = 1; i <= forced_beach::column_at(5.0); ++i) EXPECT_LT(std::fabs(b.fy(i)), 1e-4f) << i;
  EXPECT_GT(std::fabs(b.fy(forced_beach::column_at(1.0))), 1e-3f);
}

namespace {

// Flat 10 m against a wall at column 30; column 29 of every row sends back
// 0.3 of the height at angle 0. The corners on the wall's face keep the
// basin's depth: the mean with the land cells (-2 m) would put a 4 m step
// in front of the wall, which shoals the forward waves in column 29 to
// 1.149 m and refracts part of the echo out of its bin on its first step.
struct walled_basin : plane_beach {
  explicit walled_basin(bool reflect)
      : plane_beach(30, 5, 10.0f, [](int i) { return i == 30 ? -1.0 : 10.0; }, 1.0f, 18) {
    wave_model& w = run->wave;
    for (int j = 1; j <= nj + 1; ++j) w.pass.depth_corner(30, j) = 10.0f;
    w.cell_lists.bwd_reflection.resize(nj);
    w.cell_lists.n_bwd_reflection = reflect ? nj : 0;
    for (int j = 1; j <= nj; ++j) w.cell_lists.bwd_reflection(j) = reflection_cell{29, j, 0.3f, 0.0f};
    w.pass.bref_on = reflect;
    // A small current that varies along x, so that its mirror shows.
    for (int j = 1; j <= nj; ++j) {
      for (int i = 1; i <= ni; ++i) w.input_fields.cur_u(i, j) = 1e-5f * static_cast<real>(i);
    }
    for (int j = 1; j <= nj + 1; ++j) {
      for (int i = 1; i <= ni + 1; ++i) w.pass.cur_u_face(i, j) = 1e-5f * static_cast<real>(i);
    }
  }
};

}  // namespace

TEST_F(Propagation, BackwardReflectionMarchesBackToSea) {
  walled_basin once(false);
  once.march();
  walled_basin b(true);
  const wave_pass before = b.run->wave.pass;
  const array2<real> cur_before = b.run->wave.input_fields.cur_u;
  b.march();

  const auto lines = b.lines();
  const auto head = std::find(lines.begin(), lines.end(), "*** Backward Reflection Calculation ***");
  ASSERT_NE(head, lines.end());
  ASSERT_GE(lines.end() - head, 4);
  ASSERT_GE(head - lines.begin(), 1);
  auto blank = [](const std::string& l) { return l.find_first_not_of(' ') == std::string::npos; };
  EXPECT_TRUE(blank(*(head - 1)));
  EXPECT_TRUE(blank(*(head + 1)));
  EXPECT_EQ(*(head + 2), "Calc. Backward Reflection at 1");
  EXPECT_EQ(*(head + 3), "Calc. Backward Reflection at 26");

  const wave_results& r = b.run->wave.results;
  const radstress_work& fwd = once.run->radstress_work;
  const radstress_work& both = b.run->radstress_work;
  for (int i = 1; i <= 29; ++i) {
    for (int j = 1; j <= b.nj; ++j) {
      // Kr Hs0 = 0.30 m, less the whitecapping the way back keeps.
      EXPECT_NEAR(r.back_height(i, j), 0.30f, 0.02f * 0.30f) << i << " " << j;
      if (i >= 2) {
        EXPECT_LT(r.back_height(i - 1, j), r.back_height(i, j)) << i << " " << j;
      }
      EXPECT_NEAR(std::fabs(r.back_dir(i, j)), 180.0f, 1e-3f) << i << " " << j;
      EXPECT_NEAR(r.view1_period(i, j), 10.0f, 1e-4f) << i << " " << j;
      const int inner = std::clamp(j, 2, b.nj - 1);  // the edge rows copy their stresses
      const double rel = r.back_height(i, inner) / r.prop_height(i, inner);
      const double ratio = 1.0 + rel * rel;
      EXPECT_NEAR(both.sxx(i, j), ratio * fwd.sxx(i, j), 1e-4 * ratio * std::fabs(fwd.sxx(i, j))) << i << " " << j;
      // The forward waves and their breaking are those of the march without the wall's echo.
      EXPECT_FLOAT_EQ(r.prop_height(i, j), once.run->wave.results.prop_height(i, j)) << i << " " << j;
      EXPECT_EQ(r.brk_diss(i, j), once.run->wave.results.brk_diss(i, j)) << i << " " << j;
    }
  }

  EXPECT_NEAR(r.back_height(1, 3), 0.296f, 0.01f * 0.296f);
  EXPECT_NEAR(r.prop_height(29, 3), 1.0f, 1e-4f) << "no shoaling on the flat bed up to the wall";

  // The grid is back in its own order afterwards, and the reflection on.
  std::printf("backward: H %.4f at column 29, %.4f at column 1; sxx ratio at 29 %.4f\n", r.back_height(29, 3),
              r.back_height(1, 3), both.sxx(29, 3) / fwd.sxx(29, 3));
  const wave_pass& p = b.run->wave.pass;
  EXPECT_TRUE(p.bref_on);
  EXPECT_FALSE(b.run->wave_column.backward_pass);
  EXPECT_EQ(p.depth_oriented.vec(), before.depth_oriented.vec());
  EXPECT_EQ(p.depth_corner.vec(), before.depth_corner.vec());
  EXPECT_EQ(p.dx_oriented.vec(), before.dx_oriented.vec());
  EXPECT_EQ(p.cur_u_face.vec(), before.cur_u_face.vec());
  EXPECT_EQ(b.run->wave.input_fields.cur_u.vec(), cur_before.vec());
  EXPECT_EQ(p.cell_type.vec(), once.run->wave.pass.cell_type.vec());
  EXPECT_EQ(b.run->wave.cell_lists.bwd_reflection(1).i, 29);
}

}  // namespace xur::test
