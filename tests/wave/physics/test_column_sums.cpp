// Radiation stresses and energy fluxes of a column against Longuet-Higgins
// and Stewart (1964): Sxx = E [n (cos^2 + 1) - 1/2], Syy = E [n (sin^2 + 1)
// - 1/2], Sxy = E n sin cos, flux E cg (cos, sin), E = g m0 per unit
// density; and against numpy's sums over a small spectrum.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "physics_fixture.h"
#include "support/test_support.h"
#include "wave/physics/column_energy_flux.h"
#include "wave/physics/column_radiation_stress.h"
#include "wave/physics/dispersion_current.h"

namespace xur {
namespace {

using test::pi;
using test::rel_error;

// One column of nj rows, one frequency and one bin at `degrees`, every row
// holding m0 in that bin with wavenumber k.
struct one_bin : test::pass_fixture {
  one_bin(int nj, real depth, real freq, double degrees, real k, real m0) : pass_fixture(1, nj, depth) {
    set_freqs({freq});
    set_bins(1, {degrees});
    for (int j = 1; j <= nj; ++j) {
      col().col_wavenumber(j, 1, 1) = k;
      col().col_spectrum(j, 1, 1) = m0;
    }
  }
  radstress_work& rs() { return run->radstress_work; }
  void sums() {
    column_radiation_stress(*run, 1);
    column_flux_sums(*run, 1);
  }
};

// 5 m of water, 0.1 Hz (k 0.092856, n 0.93477, cg 6.32522), m0 = 1/16 m^2.
TEST(ColumnSums, LonguetHigginsAndStewartForOneBin) {
  struct row {
    double degrees, sxx, syy, sxy, fx, fy;
  };
  const row rows[] = {{0, 0.839359, 0.266461, 0, 3.87657, 0},
                      {30, 0.696135, 0.409686, 0.248072, 3.35721, 1.93828}};
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.degrees) + " degrees");
    one_bin f(3, 5.0f, 0.1f, r.degrees, 0.092856f, 1.0f / 16);
    f.sums();
    EXPECT_LT(rel_error(f.rs().sxx(1, 2), r.sxx), 1e-4);
    EXPECT_LT(rel_error(f.rs().syy(1, 2), r.syy), 1e-4);
    EXPECT_LT(rel_error(f.rs().eflux_x(1, 2), r.fx), 1e-4);
    if (r.sxy == 0) {
      EXPECT_LT(std::fabs(f.rs().sxy(1, 2)), 1e-6);
      EXPECT_LT(std::fabs(f.rs().eflux_y(1, 2)), 1e-5);
    } else {
      EXPECT_LT(rel_error(f.rs().sxy(1, 2), r.sxy), 1e-4);
      EXPECT_LT(rel_error(f.rs().eflux_y(1, 2), r.fy), 1e-4);
    }
    // The edge rows copy their inner neighbours' stresses; their fluxes
    // are left alone.
    for (array2<real>* s : {&f.rs().sxx, &f.rs().sxy, &f.rs().syy}) {
      EXPECT_EQ((*s)(1, 1), (*s)(1, 2));
      EXPECT_EQ((*s)(1, 3), (*s)(1, 2));
    }
    EXPECT_EQ(f.rs().eflux_x(1, 1), 0.0f);
    EXPECT_EQ(f.rs().eflux_x(1, 3), 0.0f);
  }
}

// Deep water: n close to 1/2, so Sxx = g m0 / 2.
TEST(ColumnSums, DeepWaterStressIsHalfTheEnergy) {
  const real k = wavenumber_current(0.0f, 100.0f, 0.0f, 0.0f, static_cast<real>(pi)).k;
  one_bin f(3, 100.0f, 0.5f, 0, k, 1.0f / 16);
  f.sums();
  EXPECT_LT(rel_error(f.rs().sxx(1, 2), 0.306438), 0.003);
}

// Dry rows have no stress and no flux; a row whose three-row mean depth is
// at most 0.01 m (next to land) uses its own depth, otherwise the mean.
TEST(ColumnSums, DepthOfTheRow) {
  const real k = 0.5f;
  one_bin dry(3, 5.0f, 0.1f, 0, k, 1.0f / 16);
  dry.pass().depth_oriented(1, 2) = 0.001f;
  dry.rs().sxx(1, 2) = 7.0f;
  dry.rs().eflux_x(1, 2) = 7.0f;
  dry.sums();
  EXPECT_EQ(dry.rs().sxx(1, 2), 0.0f);
  EXPECT_EQ(dry.rs().eflux_x(1, 2), 0.0f);

  auto sxx_at = [&](real below, real here, real above) {
    one_bin f(3, 5.0f, 0.1f, 0, k, 1.0f / 16);
    f.pass().depth_oriented(1, 1) = below;
    f.pass().depth_oriented(1, 2) = here;
    f.pass().depth_oriented(1, 3) = above;
    f.sums();
    return static_cast<double>(f.rs().sxx(1, 2));
  };
  auto textbook = [&](double h) {
    const double n = 0.5 + k * h / std::sinh(2 * k * h);
    return 9.806 / 16 * (2 * n - 0.5);
  };
  EXPECT_LT(rel_error(sxx_at(-2.0002f, 0.05f, -2.0002f), textbook(0.05)), 1e-5);
  EXPECT_LT(rel_error(sxx_at(0.0f, 0.05f, 0.05f), textbook(0.1 / 3)), 1e-5);
  EXPECT_LT(rel_error(sxx_at(1.0f, 2.0f, 4.0f), textbook(7.0 / 3)), 1e-5);
}

// The backward-reflection march adds its normal stresses and subtracts its
// shear stress; a dry row adds nothing. The second view adds its fluxes.
TEST(ColumnSums, BackwardMarchAndSecondViewAccumulate) {
  one_bin fwd(3, 5.0f, 0.1f, 30, 0.092856f, 1.0f / 16);
  fwd.sums();
  one_bin f(3, 5.0f, 0.1f, 30, 0.092856f, 1.0f / 16);
  f.rs().sxx(1, 2) = 1.0f;
  f.rs().syy(1, 2) = 2.0f;
  f.rs().sxy(1, 2) = 3.0f;
  f.rs().eflux_x(1, 2) = 4.0f;
  f.rs().eflux_y(1, 2) = 5.0f;
  f.col().backward_pass = true;
  f.pass().view_pass = 2;
  f.sums();
  EXPECT_FLOAT_EQ(f.rs().sxx(1, 2), 1.0f + fwd.rs().sxx(1, 2));
  EXPECT_FLOAT_EQ(f.rs().syy(1, 2), 2.0f + fwd.rs().syy(1, 2));
  EXPECT_FLOAT_EQ(f.rs().sxy(1, 2), 3.0f - fwd.rs().sxy(1, 2));
  EXPECT_FLOAT_EQ(f.rs().eflux_x(1, 2), 4.0f + fwd.rs().eflux_x(1, 2));
  EXPECT_FLOAT_EQ(f.rs().eflux_y(1, 2), 5.0f + fwd.rs().eflux_y(1, 2));

  f.pass().depth_oriented(1, 2) = 0.0f;
  f.sums();
  EXPECT_FLOAT_EQ(f.rs().sxx(1, 2), 1.0f + fwd.rs().sxx(1, 2));
}

// Each pass starts with its stresses zeroed over the pass grid, turned or
// not; the second view keeps the first view's fluxes to add to.
TEST(ColumnSums, PassStartClearsTheStresses) {
  test::pass_fixture f(4, 3, 5.0f);
  radstress_work& rs = f.run->radstress_work;
  rs.sxx(2, 3) = 1.0f;
  rs.eflux_x(2, 3) = 2.0f;
  f.run->wave.grid.ni = 3;  // the next pass turned a quarter
  f.run->wave.grid.nj = 4;
  start_radstress_pass(*f.run);
  EXPECT_EQ(rs.sxx.size1(), 3);
  EXPECT_EQ(rs.sxy.size2(), 4);
  EXPECT_EQ(rs.sxx(2, 3), 0.0f);
  EXPECT_EQ(rs.eflux_y.size1(), 3);
  EXPECT_EQ(rs.eflux_x(2, 3), 0.0f);
  rs.sxx(2, 3) = 1.0f;
  rs.eflux_x(2, 3) = 2.0f;
  f.pass().view_pass = 2;
  start_radstress_pass(*f.run);
  EXPECT_EQ(rs.sxx(2, 3), 0.0f);
  EXPECT_EQ(rs.eflux_x(2, 3), 2.0f);
}

// One row: nothing to sum and no neighbour to copy. Two rows: nothing to
// sum, the copies still run.
TEST(ColumnSums, ColumnsOfOneAndTwoRows) {
  one_bin one(1, 5.0f, 0.1f, 0, 0.092856f, 1.0f / 16);
  one.rs().sxx(1, 1) = 7.0f;
  one.sums();
  EXPECT_EQ(one.rs().sxx(1, 1), 7.0f);

  one_bin two(2, 5.0f, 0.1f, 0, 0.092856f, 1.0f / 16);
  two.rs().sxx(1, 1) = 7.0f;
  two.rs().sxx(1, 2) = 8.0f;
  two.sums();
  EXPECT_EQ(two.rs().sxx(1, 1), 8.0f);
  EXPECT_EQ(two.rs().sxx(1, 2), 8.0f);
}

// Three frequencies and five bins of a spectrum on a row 4 m deep, with
// wavenumbers of the exact dispersion, against numpy's sums.
TEST(ColumnSums, AgreeWithNumpyOverASpectrum) {
  const auto lines = test::reference_lines("stresses");
  if (lines.empty() && !HasFailure()) GTEST_SKIP() << "no python3 with numpy";
  ASSERT_EQ(lines.front()[0], "case");
  const real depth = std::stof(lines.front()[1]);
  test::pass_fixture f(1, 3, depth);
  std::vector<real> freqs(static_cast<std::size_t>(std::stoi(lines.front()[2])));
  std::vector<double> dirs(static_cast<std::size_t>(std::stoi(lines.front()[3])));
  for (const auto& w : lines) {
    if (w[0] != "bin") continue;
    freqs[static_cast<std::size_t>(std::stoi(w[1]) - 1)] = std::stof(w[3]);
    dirs[static_cast<std::size_t>(std::stoi(w[2]) - 1)] = std::stod(w[4]);
  }
  f.set_freqs(freqs);
  f.set_bins(3, dirs);  // bins 3..7: the bin numbers need not start at 1
  for (const auto& w : lines) {
    if (w[0] != "bin") continue;
    const int l = std::stoi(w[1]), d = std::stoi(w[2]) + 2;
    for (int j = 1; j <= 3; ++j) {
      f.col().col_spectrum(j, l, d) = std::stof(w[5]);
      f.col().col_wavenumber(j, l, d) = std::stof(w[6]);
    }
  }
  column_radiation_stress(*f.run, 1);
  column_flux_sums(*f.run, 1);
  const auto& s = lines.back();
  ASSERT_EQ(s[0], "sums");
  const radstress_work& rs = f.run->radstress_work;
  EXPECT_LT(rel_error(rs.sxx(1, 2), std::stod(s[1])), 2e-5);
  EXPECT_LT(rel_error(rs.syy(1, 2), std::stod(s[2])), 2e-5);
  EXPECT_LT(rel_error(rs.sxy(1, 2), std::stod(s[3])), 2e-5);
  EXPECT_LT(rel_error(rs.eflux_x(1, 2), std::stod(s[4])), 2e-5);
  EXPECT_LT(rel_error(rs.eflux_y(1, 2), std::stod(s[5])), 2e-5);
}

}  // namespace
}  // namespace xur
