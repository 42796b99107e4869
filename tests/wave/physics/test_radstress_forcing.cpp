// The wave force from the radiation stresses: the wave-grid roller against
// the exact solution of its march, the caps next to land, the edges of the
// grid and the two views.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "physics_fixture.h"
#include "run/model_run.h"
#include "wave/physics/radstress_forcing.h"
#include "wave/physics/radstress_work.h"

namespace xur::test {

namespace {

// A pass grid of ni x nj cells of size `cell` and one depth, with the
// result fields the forcing reads sized to it and the stresses zero.
struct forcing_case {
  std::unique_ptr<model_run> run = std::make_unique<model_run>();
  int ni, nj;

  forcing_case(int columns, int rows, real cell, real depth) : ni(columns), nj(rows) {
    wave_model& w = run->wave;
    w.grid.ni = ni;
    w.grid.nj = nj;
    w.pass.depth_oriented.resize(ni, nj, depth);
    w.pass.dx_oriented.resize(ni, cell);
    w.pass.dy_oriented.resize(nj, cell);
    for (array2<real>* f : {&w.results.prop_height, &w.results.Period, &w.results.Direction, &w.results.brk_diss,
                            &w.results.force_x, &w.results.force_y}) {
      f->resize(ni, nj);
    }
    w.results.brk_flag.resize(ni, nj);
    start_radstress_pass(*run);
  }
  radstress_work& rs() { return run->radstress_work; }
  wave_results& res() { return run->wave.results; }
  // sxx = a x + b y, sxy = c x, syy = d y: a force of (-a, -(c + d)).
  void linear_stress(double a, double b, double c, double d) {
    for (int j = 1; j <= nj; ++j) {
      for (int i = 1; i <= ni; ++i) {
        const double x = 10.0 * i, y = 10.0 * j;
        rs().sxx(i, j) = static_cast<real>(a * x + b * y);
        rs().sxy(i, j) = static_cast<real>(c * x);
        rs().syy(i, j) = static_cast<real>(d * y);
      }
    }
  }
  double magnitude(int i, int j) {
    return std::hypot(res().force_x(i, j), res().force_y(i, j));
  }
};

}  // namespace

struct RadstressForcing : ::testing::Test {};

// The roller's balance d(c R)/dx = iroll (0.25 D - 0.025 g R / c) marched
// with dx = 1 m over 1 m of water: R(i) = Rs (1 - (1 - dx / l)^(i - 1)),
// Rs = 10 D c / g, l = 40 h / iroll.
TEST_F(RadstressForcing, RollerFollowsItsMarch) {
  for (const double dir : {0.0, 30.0}) {
    forcing_case f(101, 5, 1.0f, 1.0f);
    wave_model& w = f.run->wave;
    w.options.ibk = 2;
    w.options.iroll = 1;
    w.results.prop_height.fill(0.5f);
    w.results.brk_diss.fill(-0.01f);
    w.results.Direction.fill(static_cast<real>(dir));
    wave_radstress_forcing(*f.run);

    const double c = std::sqrt(9.806 * 1.0), rs = 10.0 * -0.01 * c / 9.806;
    EXPECT_NEAR(f.rs().roller_celerity(50, 3), 3.13145, 1e-5);
    EXPECT_NEAR(rs, -0.031934, 1e-6);
    auto exact = [&](int i) { return rs * (1.0 - std::pow(1.0 - 1.0 / 40.0, i - 1)); };
    EXPECT_NEAR(exact(41), -0.020335, 1e-6);
    EXPECT_NEAR(exact(101), -0.029395, 1e-6);
    const double t = dir * pi / 180.0;
    for (const int i : {1, 2, 41, 101}) {
      for (int j = 1; j <= 5; ++j) {
        // Along x the march is the recurrence above; at an angle it creeps
        // slower (dx cos(theta) a column) to the same balance.
        if (dir == 0.0) {
          EXPECT_NEAR(f.rs().sxx(i, j), std::fabs(exact(i)), 1e-6 + 1e-4 * std::fabs(exact(i))) << i << " " << j;
          EXPECT_EQ(f.rs().syy(i, j), 0.0f) << i << " " << j;
        }
        // A stress |R| along theta: the shear |R| sin cos is tan(theta)
        // times what it adds to sxx, syy tan^2(theta) times.
        EXPECT_NEAR(f.rs().sxy(i, j), std::tan(t) * f.rs().sxx(i, j), 2e-6) << i << " " << j;
        EXPECT_NEAR(f.rs().syy(i, j), std::tan(t) * std::tan(t) * f.rs().sxx(i, j), 2e-6) << i << " " << j;
      }
    }
    if (dir > 0.0) {
      EXPECT_GT(f.rs().sxx(101, 3), 0.01f);
    }
  }
  // Without the roller (iroll 0 or ibk 1) the stresses stay and no celerity is set.
  for (const int ibk : {1, 2}) {
    forcing_case f(20, 5, 1.0f, 1.0f);
    f.run->wave.options.ibk = ibk;
    f.run->wave.options.iroll = ibk == 1 ? 1 : 0;
    f.res().prop_height.fill(0.5f);
    f.res().brk_diss.fill(-0.01f);
    wave_radstress_forcing(*f.run);
    EXPECT_EQ(f.rs().sxx(10, 3), 0.0f);
    EXPECT_EQ(f.rs().roller_celerity(10, 3), 0.0f);
  }
}

// A linear stress field sxx = 0.002 x, sxy = 0.001 x, syy = 0.003 y: the force
// (-0.002, -0.004) everywhere (below the cap of 0.00707 next to land), ten
// times that (above it) with stresses ten times larger.
TEST_F(RadstressForcing, ForceNearLand) {
  const double fx = -0.002, fy = -0.004, full = std::hypot(fx, fy), cap = 0.0005 * std::sqrt(200.0);
  struct land_case {
    const char* what;
    std::function<void(array2<real>&)> land;
    double expect;  // force magnitude at (5, 5)
    double scale = 10.0;  // on the stresses
  };
  const land_case cases[] = {
      {"open water", [](array2<real>&) {}, 10.0 * full},
      {"one dry direct", [](array2<real>& d) { d(6, 5) = 0.0f; }, cap},
      {"two dry direct", [](array2<real>& d) { d(6, 5) = d(5, 6) = -1.0f; }, cap / 2.0},
      {"dry diagonal alone", [](array2<real>& d) { d(6, 6) = 0.0f; }, cap},
      {"direct and diagonal", [](array2<real>& d) { d(6, 5) = d(6, 6) = d(4, 4) = 0.0f; }, cap},
      {"below the cap", [](array2<real>& d) { d(6, 5) = 0.0f; }, full, 1.0},
      {"0.005 m deep", [](array2<real>& d) { d(5, 5) = 0.005f; }, 0.0},
  };
  for (const land_case& c : cases) {
    forcing_case f(9, 9, 10.0f, 5.0f);
    f.linear_stress(0.002 * c.scale, 0.0, 0.001 * c.scale, 0.003 * c.scale);
    c.land(f.run->wave.pass.depth_oriented);
    wave_radstress_forcing(*f.run);
    EXPECT_NEAR(f.magnitude(5, 5), c.expect, 1e-6) << c.what;
    if (c.expect > 0.0) {
      EXPECT_NEAR(f.res().force_y(5, 5) / f.res().force_x(5, 5), fy / fx, 1e-3) << c.what;
    }
  }
}

TEST_F(RadstressForcing, EdgesOfTheGrid) {
  // A quadratic along x: the end formulas give its slope exactly; rows 1
  // and nj carry the derivatives of rows 2 and nj - 1.
  forcing_case f(6, 5, 10.0f, 5.0f);
  for (int j = 1; j <= 5; ++j) {
    for (int i = 1; i <= 6; ++i) {
      const double x = 10.0 * i;
      f.rs().sxx(i, j) = static_cast<real>(1e-4 * x * x * j);
      f.rs().syy(i, j) = static_cast<real>(1e-3 * j * j * i);
    }
  }
  wave_radstress_forcing(*f.run);
  for (const int i : {1, 6}) {
    EXPECT_NEAR(f.rs().dsxx_dx(i, 3), 2e-4 * 10.0 * i * 3, 1e-5) << i;
  }
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(f.rs().dsxx_dx(i, 1), f.rs().dsxx_dx(i, 2)) << i;
    EXPECT_EQ(f.rs().dsxx_dx(i, 5), f.rs().dsxx_dx(i, 4)) << i;
    EXPECT_EQ(f.rs().dsyy_dy(i, 1), f.rs().dsyy_dy(i, 2)) << i;
    EXPECT_EQ(f.rs().dsyy_dy(i, 5), f.rs().dsyy_dy(i, 4)) << i;
  }

  // Grids of one or two rows or columns: two-point differences for two,
  // no slope for one.
  struct small_case {
    int ni, nj;
    double fx, fy;
  };
  for (const small_case s : {small_case{1, 1, 0.0, 0.0}, small_case{2, 1, -0.002, 0.0}, small_case{1, 2, 0.0, -0.003},
                             small_case{2, 2, -0.002, -0.003}, small_case{3, 2, -0.002, -0.003},
                             small_case{2, 3, -0.002, -0.003}}) {
    forcing_case g(s.ni, s.nj, 10.0f, 5.0f);
    g.linear_stress(0.002, 0.0, 0.0, 0.003);
    wave_radstress_forcing(*g.run);
    for (int j = 1; j <= s.nj; ++j) {
      for (int i = 1; i <= s.ni; ++i) {
        EXPECT_NEAR(g.res().force_x(i, j), s.fx, 1e-7) << s.ni << "x" << s.nj << " " << i << " " << j;
        EXPECT_NEAR(g.res().force_y(i, j), s.fy, 1e-7) << s.ni << "x" << s.nj << " " << i << " " << j;
      }
    }
  }
}

// The first view leaves its force turned into the second view's frame; the
// second adds its own.
TEST_F(RadstressForcing, TwoViewsCombine) {
  forcing_case f(3, 3, 10.0f, 5.0f);
  for (int j = 1; j <= 3; ++j) {
    for (int i = 1; i <= 3; ++i) {
      f.rs().sxx(i, j) = static_cast<real>(1e-3 * i * i * j);
      f.rs().syy(i, j) = static_cast<real>(2e-3 * j * j * i);
    }
  }
  forcing_case once(3, 3, 10.0f, 5.0f);
  once.rs() = f.rs();
  wave_radstress_forcing(*once.run);

  f.run->wave.pass.view_pass = 1;
  wave_radstress_forcing(*f.run);
  for (int j = 1; j <= 3; ++j) {
    for (int i = 1; i <= 3; ++i) {
      EXPECT_FLOAT_EQ(f.res().force_x(i, j), -once.res().force_x(4 - i, 4 - j)) << i << " " << j;
      EXPECT_FLOAT_EQ(f.res().force_y(i, j), -once.res().force_y(4 - i, 4 - j)) << i << " " << j;
    }
  }
  const real first = f.res().force_x(1, 1);
  f.run->wave.pass.view_pass = 2;
  f.rs() = once.rs();
  wave_radstress_forcing(*f.run);
  EXPECT_FLOAT_EQ(f.res().force_x(1, 1), first + once.res().force_x(1, 1));
}

}  // namespace xur::test
