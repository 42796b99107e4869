// The total-load correction tables: the stored values against their
// telling values, bounds and trends, against the closed form of the
// exponential profile, the bilinear lookup with its held ends, and the
// generator, which must reproduce the committed values.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "sediment/transport/formula_check.h"
#include "sediment/transport/totcorr_table_data.h"
#include "sediment/transport/totcorr_tables.h"
#include "support/test_support.h"

namespace {

using xur::real;
using xur::sed_lookup_tables;
using xur::test::near_rel;

constexpr int nx = xur::totcorr_nx, ny = xur::totcorr_ny;

sed_lookup_tables built(int profile) {
  sed_lookup_tables t;
  xur::build_lookup_tables(t, profile);
  return t;
}

real node_x(int ix) { return 0.0001f * static_cast<real>(ix); }
real node_y(int profile, int iy) {
  return profile == 1 ? 0.01f + 1.01f * static_cast<real>(iy - 1) : 0.001f + 0.05f * static_cast<real>(iy - 1);
}

TEST(TotcorrTables, TellingValuesBoundsAndTrends) {
  const int ix[] = {1, 2, 10, 60, 120};
  const int iy[] = {1, 2, 10, 50, 100};
  const double exponential[5][5] = {{0.999, 0.966, 0.777, 0.567, 0.492},
                                    {1.000, 0.967, 0.771, 0.575, 0.512},
                                    {1.000, 0.980, 0.783, 0.635, 0.601},
                                    {1.000, 1.000, 0.924, 0.846, 0.835},
                                    {1.000, 1.000, 1.000, 1.000, 0.999}};
  const double rouse[5][5] = {{0.998, 0.988, 0.865, 0.423, 0.414},
                              {1.000, 0.990, 0.879, 0.475, 0.454},
                              {1.000, 1.000, 0.917, 0.648, 0.595},
                              {1.000, 1.000, 1.000, 0.905, 0.864},
                              {1.000, 1.000, 1.000, 1.000, 1.000}};
  const sed_lookup_tables e = built(1), r = built(2);
  EXPECT_EQ(e.profile, 1);
  EXPECT_EQ(r.profile, 2);
  for (int a = 0; a < 5; ++a) {
    for (int b = 0; b < 5; ++b) {
      EXPECT_NEAR(e.T(ix[a], iy[b]), exponential[a][b], 5e-4) << ix[a] << ", " << iy[b];
      EXPECT_NEAR(r.T(ix[a], iy[b]), rouse[a][b], 5e-4) << ix[a] << ", " << iy[b];
    }
  }
  const auto [emin, emax] = std::minmax_element(e.T.vec().begin(), e.T.vec().end());
  const auto [rmin, rmax] = std::minmax_element(r.T.vec().begin(), r.T.vec().end());
  EXPECT_FLOAT_EQ(*emin, 0.492f);
  EXPECT_FLOAT_EQ(*emax, 1.0f);
  EXPECT_FLOAT_EQ(*rmin, 0.414f);
  EXPECT_FLOAT_EQ(*rmax, 1.0f);
  for (int i = 1; i <= nx; ++i) {
    for (int j = 1; j <= ny; ++j) {
      if (j > 1) {
        EXPECT_LE(e.T(i, j), e.T(i, j - 1)) << i << ", " << j;  // never up along y
        EXPECT_LE(r.T(i, j), r.T(i, j - 1)) << i << ", " << j;
      }
      if (i > 1) {
        EXPECT_GE(r.T(i, j), r.T(i - 1, j)) << i << ", " << j;  // Rouse: never down along x
      }
    }
  }
}

// The closed form integrates the exponential profile from 30 z0; the
// stored values lie at most 0.072 below it, and at most 0.01 from
// x = 0.0026 on. The margin covers single-precision evaluation.
TEST(TotcorrTables, ClosedFormOfTheExponentialProfile) {
  const sed_lookup_tables e = built(1);
  double largest = 0.0, largest_near = 0.0;
  for (int i = 1; i <= nx; ++i) {
    for (int j = 1; j <= ny; ++j) {
      const double gap = xur::exp_profile_factor(node_x(i), node_y(1, j)) - e.T(i, j);
      EXPECT_GE(gap, -1e-5) << i << ", " << j;
      largest = std::max(largest, gap);
      if (i >= 26) largest_near = std::max(largest_near, gap);
    }
  }
  EXPECT_LE(largest, 0.072);
  EXPECT_GT(largest, 0.06);  // the stored data do carry the correction
  EXPECT_LE(largest_near, 0.01);
  const double y[] = {0.01, 1.02, 9.1, 49.5, 100};
  const double want[] = {1.000, 0.971, 0.796, 0.622, 0.563};
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(xur::exp_profile_factor(1e-4f, static_cast<real>(y[k])), want[k], 5e-4) << y[k];
  }
}

TEST(TotcorrTables, LookupOnNodesBetweenThemAndBeyondTheEnds) {
  for (int profile : {1, 2}) {
    SCOPED_TRACE(profile);
    const sed_lookup_tables t = built(profile);
    auto look = [&](real x, real y) {
      return profile == 1 ? xur::table_lookup_a(t, x, y) : xur::table_lookup_b(t, x, y);
    };
    for (int i : {1, 2, 37, 119, 120}) {
      for (int j : {1, 2, 50, 99, 100}) EXPECT_NEAR(look(node_x(i), node_y(profile, j)), t.T(i, j), 2e-5) << i << ", " << j;
    }
    // Half-way between nodes: the mean of the four.
    const real mid = look(node_x(10) + 0.00005f, 0.5f * (node_y(profile, 20) + node_y(profile, 21)));
    EXPECT_NEAR(mid, 0.25f * (t.T(10, 20) + t.T(11, 20) + t.T(10, 21) + t.T(11, 21)), 2e-5);
    // Beyond the ends the end node holds: below the first x node (common in
    // deep water), at and beyond the last, and a parameter past its axis.
    EXPECT_EQ(look(0.00005f, node_y(profile, 10)), t.T(1, 10));
    EXPECT_EQ(look(0.0f, node_y(profile, 10)), t.T(1, 10));
    EXPECT_EQ(look(0.012f, node_y(profile, 10)), t.T(120, 10));
    EXPECT_EQ(look(0.05f, node_y(profile, 10)), t.T(120, 10));
    EXPECT_EQ(look(node_x(5), 1e4f), t.T(5, 100));
    EXPECT_EQ(look(node_x(5), -1.0f), t.T(5, 1));
    for (real x : {0.0f, 0.00013f, 0.0042f, 0.03f}) {
      for (real y : {0.0f, 0.3f, 4.0f, 77.0f, 500.0f}) {
        const real v = look(x, y);
        EXPECT_GE(v, 0.414f);
        EXPECT_LE(v, 1.0f);
      }
    }
  }
}

// The generator writes the committed source again, byte for byte.
TEST(TotcorrTables, GeneratorReproducesTheCommittedSource) {
  const xur::test::run_result probe = xur::test::run_program({xur::test::python3, "-c", "import numpy"}, ".");
  if (probe.status != 0) GTEST_SKIP() << "python3 with numpy is not installed";
  xur::test::scratch_dir dir("totcorr");
  const std::string out = dir.file("totcorr_table_data.cpp");
  const auto r = xur::test::run_program(
      {xur::test::python3, std::string(XUR_SOURCE_DIR) + "/tools/make_totcorr_tables.py", "--output", out}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string committed =
      xur::test::read_file(std::string(XUR_SOURCE_DIR) + "/src/sediment/transport/totcorr_table_data.cpp");
  ASSERT_FALSE(committed.empty());
  EXPECT_TRUE(xur::test::read_file(out) == committed);
}

}  // namespace
