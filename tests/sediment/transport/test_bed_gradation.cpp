// Class fractions from log-normal grain-size distributions, class limits
// from a D50 field and percentile diameters of the bed mixture, against
// the same formulas evaluated independently in double precision with
// Python's math and statistics.NormalDist.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "run/model_run.h"
#include "sediment/transport/bed_gradation.h"

namespace {

using namespace xur;

// Classes 0.1, 0.2, 0.5 mm with limits at the geometric means of their
// neighbours and the outer limits mirrored.
struct three_classes {
  array1<real> diam{3}, dlim{4};
  three_classes() {
    diam(1) = 0.1f, diam(2) = 0.2f, diam(3) = 0.5f;
    dlim(1) = 0.0707107f, dlim(2) = 0.1414214f, dlim(3) = 0.3162278f, dlim(4) = 0.7905694f;
  }
};

array1<real> uniform(int n, real v) { return array1<real>(n, v); }

TEST(BedGradation, LogNormalFractions) {
  three_classes c;
  const int n = 3;
  struct row {
    const char* what;
    double f1, f2, f3;
  };
  const row rows[] = {
      {"D50 0.2, sigma_g 1.5", 0.147514, 0.786094, 0.066392},
      {"D16 0.15, D50 0.2, D84 0.3", 0.095838, 0.875327, 0.028834},
      {"D35 0.17, D50 0.2, D90 0.3", 0.095741, 0.875480, 0.028779},
  };
  for (int r = 0; r < 3; ++r) {
    array3<real> pbk(n + 1, 3, 2, -1.0f);
    if (r == 0) gsd_lognormal_d50(n, 3, c.diam, c.dlim, uniform(n + 1, 0.2f), 1.5f, pbk, 2);
    if (r == 1) {
      gsd_lognormal_d16_d84(n, 3, c.diam, c.dlim, uniform(n + 1, 0.15f), uniform(n + 1, 0.2f),
                            uniform(n + 1, 0.3f), pbk, 2);
    }
    if (r == 2) {
      gsd_lognormal_d35_d90(n, 3, c.diam, c.dlim, uniform(n + 1, 0.17f), uniform(n + 1, 0.2f),
                            uniform(n + 1, 0.3f), pbk, 2);
    }
    for (int i = 1; i <= n; ++i) {
      EXPECT_NEAR(pbk(i, 1, 2), rows[r].f1, 2e-6) << rows[r].what;
      EXPECT_NEAR(pbk(i, 2, 2), rows[r].f2, 2e-6) << rows[r].what;
      EXPECT_NEAR(pbk(i, 3, 2), rows[r].f3, 2e-6) << rows[r].what;
      EXPECT_EQ(pbk(i, 1, 1), -1.0f) << "another layer";
    }
    EXPECT_EQ(pbk(n + 1, 2, 2), -1.0f) << "a ghost cell";
  }
}

// A very narrow distribution leaves the outer classes at the floor, never
// at zero.
TEST(BedGradation, NarrowDistributionKeepsEveryClass) {
  three_classes c;
  array3<real> pbk(1, 3, 1, 0.0f);
  gsd_lognormal_d50(1, 3, c.diam, c.dlim, uniform(1, 0.2f), 1.001f, pbk, 1);
  EXPECT_GT(pbk(1, 1, 1), 0.0f);
  EXPECT_GT(pbk(1, 3, 1), 0.0f);
  EXPECT_NEAR(pbk(1, 2, 1), 1.0, 1e-6);
}

TEST(BedGradation, ClassLimitsFromD50) {
  array1<real> d50(3, 0.0f);
  d50(1) = 0.3f, d50(2) = 0.2f, d50(3) = 0.4f;
  array1<real> lim;
  class_limits_from_d50(3, 3, d50, 1.5f, lim);
  const double want[] = {0.0285205, 0.1144398, 0.4591950, 1.8425414};
  ASSERT_EQ(lim.size(), 4);
  // The quantile of the numerics library is an approximation good to a few
  // parts in a thousand this far in the tail.
  for (int j = 1; j <= 4; ++j) EXPECT_NEAR(lim(j) / want[j - 1], 1.0, 1e-2) << j;

  // The lower end never falls below 0.05; one class spans the two ends.
  d50.fill(0.06f);
  class_limits_from_d50(3, 1, d50, 1.5f, lim);
  ASSERT_EQ(lim.size(), 2);
  EXPECT_NEAR(lim(1), 0.05, 1e-7);
  EXPECT_NEAR(lim(2) / 0.1379744, 1.0, 1e-2);
}

// Percentiles of the top layer: in ln d inside the class that holds them.
TEST(BedGradation, PercentileDiameters) {
  model_run run;
  run.geometry.ncells = 3;
  run.sediment.settings.nsed = 3;
  sed_class_props& p = run.sediment.classes;
  three_classes c;
  p.dlim = c.dlim;
  p.dlimln.resize(4);
  for (int j = 1; j <= 4; ++j) p.dlimln(j) = std::log(p.dlim(j));
  array3<real>& pbk = run.sediment.bed.pbk;
  pbk.resize(4, 3, 2, 0.0f);
  const real cells[3][3] = {{0.147514f, 0.786094f, 0.066392f},  // the D50-sigma mixture
                            {0.5f, 0.0f, 0.5f},                 // an empty middle class
                            {0.2f, 0.2f, 0.2f}};                // fractions summing to 0.6
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k) pbk(i, k, 1) = cells[i - 1][k - 1];

  struct row {
    int percentile;
    double cell1, cell2, cell3;
  };
  const row rows[] = {
      {0, 0.0707107, 0.0707107, 0.0707107},
      {50, 0.20287, 0.1414214, 0.5},
      {90, 0.30553, 0.6581911, 0.7905694},
      {100, 0.7905694, 0.7905694, 0.7905694},
  };
  array1<real> d(4, -5.0f);
  for (const row& r : rows) {
    bed_percentile_diam(run, r.percentile, d);
    EXPECT_NEAR(d(1) / r.cell1, 1.0, 1e-4) << r.percentile;
    EXPECT_NEAR(d(2) / r.cell2, 1.0, 1e-4) << r.percentile;
    EXPECT_NEAR(d(3) / r.cell3, 1.0, 1e-4) << r.percentile;
    EXPECT_EQ(d(4), -5.0f) << "a ghost cell";
  }
}

// What output writes of the bed: each percentile asked for as output and
// the four of the diagnostic datasets, exactly as bed_percentile_diam
// gives them for the top layer as it stands; ghost cells 0, and no work
// for a percentile nobody writes.
TEST(BedGradation, OutputPercentilesAreThoseOutputWrites) {
  model_run run;
  run.geometry.ncells = 3;
  run.geometry.ncellsD = 4;
  run.sediment.settings.nsed = 3;
  sed_class_props& p = run.sediment.classes;
  p.dlim = three_classes().dlim;
  p.dlimln.resize(4);
  for (int j = 1; j <= 4; ++j) p.dlimln(j) = std::log(p.dlim(j));
  array3<real>& pbk = run.sediment.bed.pbk;
  pbk.resize(4, 3, 1, 0.0f);
  for (int i = 1; i <= 3; ++i)
    for (int k = 1; k <= 3; ++k) pbk(i, k, 1) = 0.1f * static_cast<real>(i + k);
  sed_params& s = run.sediment.settings;
  s.pct_output.fill(false);
  s.pct_output[0] = s.pct_output[12] = true;  // D 5 and D95

  const auto slot_of = [](int percentile) {
    int slot = 0;
    while (percentile_list[static_cast<std::size_t>(slot)] != percentile) ++slot;
    return static_cast<std::size_t>(slot);
  };
  const auto check = [&](const std::string& when) {
    for (int percentile : {5, 16, 35, 84, 90, 95}) {
      const array1<real>& got = run.sediment.bed.pct_diam[slot_of(percentile)];
      array1<real> want(4, 0.0f);
      bed_percentile_diam(run, percentile, want);
      ASSERT_EQ(got.size(), 4) << when << ", D" << percentile;
      for (int i = 1; i <= 4; ++i) EXPECT_EQ(got(i), want(i)) << when << ", D" << percentile << ", cell " << i;
    }
    for (int percentile : {10, 50, 65}) EXPECT_TRUE(run.sediment.bed.pct_diam[slot_of(percentile)].empty());
  };
  bed_output_percentiles(run);
  check("first");
  // A changed top layer (the step's bed change) is what the next call
  // leaves for output.
  for (int i = 1; i <= 3; ++i) std::swap(pbk(i, 1, 1), pbk(i, 3, 1));
  bed_output_percentiles(run);
  check("after a bed change");
}

}  // namespace
