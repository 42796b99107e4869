// The smoothers on both grids against the Fourier symbol of the five-point
// average and hand sums on the hand grid, and the mean boundary level on
// hand-filled boundary records: harmonic levels by hand, the ramp, the
// middle cell, curves and their saved windows, and the tidal sum as the
// boundary forcing imposes it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "boundary/forcing/bnd_forcing.h"
#include "boundary/forcing/tidal_const_table.h"
#include "boundary/setup/bnd_lists.h"
#include "boundary/setup/bnd_sub_block.h"
#include "numerics/smoothing.h"
#include "coupling/tide_mean.h"
#include "run/model_run.h"
#include "support/boundary_lists.h"
#include "support/captured_run.h"
#include "support/hand_grid.h"

using namespace xur;

namespace {

constexpr real deg = 0.017453292f;

array2<real> field(int ni, int nj, real (*f)(int, int)) {
  array2<real> a(ni, nj);
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) a(i, j) = f(i, j);
  return a;
}

}  // namespace

TEST(WaveGridSmoothing, SpikeCheckerboardAndCosineModeFollowTheSymbol) {
  // A spike of 6 spreads a sixth to each neighbour and keeps a third.
  array2<real> spike(5, 4, 0.0f);
  spike(3, 2) = 6.0f;
  smooth_wave_grid(spike, 1);
  for (int j = 1; j <= 4; ++j) {
    for (int i = 1; i <= 5; ++i) {
      const int dist = std::abs(i - 3) + std::abs(j - 2);
      EXPECT_FLOAT_EQ(spike(i, j), dist == 0 ? 2.0f : dist == 1 ? 1.0f : 0.0f) << i << " " << j;
    }
  }
  // Symbol (2 + 2 cos kx + 2 cos ky) / 6: a checkerboard (k = pi both ways)
  // times -1/3 at interior points; a mode cos(k x) times (4 + 2 cos k d)/6.
  array2<real> check = field(6, 6, [](int i, int j) { return (i + j) % 2 ? -1.0f : 1.0f; });
  smooth_wave_grid(check, 1);
  const real kappa = 0.7f, d = 1.0f;
  array2<real> mode(12, 3);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 12; ++i) mode(i, j) = std::cos(kappa * i * d);
  smooth_wave_grid(mode, 1);
  for (int j = 2; j <= 5; ++j)
    for (int i = 2; i <= 5; ++i) EXPECT_NEAR(check(i, j), ((i + j) % 2 ? -1.0 : 1.0) * -1.0 / 3.0, 1e-6);
  const double factor = (4.0 + 2.0 * std::cos(double(kappa) * d)) / 6.0;
  for (int j = 1; j <= 3; ++j)  // the rows' edges repeat the point itself, which a mode along x does not see
    for (int i = 2; i <= 11; ++i) EXPECT_NEAR(mode(i, j), factor * std::cos(double(kappa) * i * d), 1e-6);
}

TEST(WaveGridSmoothing, ConstantsOnePointGridsAndNoPassesStay) {
  array2<real> flat(7, 5, 3.25f);
  smooth_wave_grid(flat, 4);
  for (real v : flat.vec()) EXPECT_NEAR(v, 3.25f, 1e-6);
  array2<real> one(1, 1, 8.5f);
  smooth_wave_grid(one, 3);
  EXPECT_FLOAT_EQ(one(1, 1), 8.5f);
  array2<real> any = field(4, 3, [](int i, int j) { return real(i * i - 3 * j); });
  const array2<real> before = any;
  smooth_wave_grid(any, 0);
  smooth_wave_grid(any, -2);
  EXPECT_EQ(any.vec(), before.vec());
  // The pair treats each field as a single call does.
  array2<real> a = before, b = field(4, 3, [](int i, int j) { return real(j * 5 - i); });
  array2<real> a1 = a, b1 = b;
  smooth_wave_pair(a, b, 2);
  smooth_wave_grid(a1, 2);
  smooth_wave_grid(b1, 2);
  EXPECT_EQ(a.vec(), a1.vec());
  EXPECT_EQ(b.vec(), b1.vec());
}

// The hand grid: cells 1 2 in row 1, 3 4 5 in row 2; ghosts from 6 on.
struct FlowSmoothing : ::testing::Test {
  model_run run;
  void SetUp() override {
    test::fill_hand_grid(run.grid, run.geometry);
    run.flow.iwet = array1<int>(run.geometry.ncellsD, 1);
  }
  array1<real> values(std::vector<real> active) {
    array1<real> f(run.geometry.ncellsD, 100.0f);  // ghosts hold 100
    for (int c = 1; c <= 5; ++c) f(c) = active[c - 1];
    return f;
  }
};

TEST_F(FlowSmoothing, WetCellsAverageWithWetActiveNeighboursOnly) {
  ASSERT_EQ(run.geometry.ncells, 5);
  struct row {
    std::vector<int> wet;
    std::vector<real> before, after;
  };
  const std::vector<row> table = {
      // Cell 4 (wet 0 between wet 3 and 6, its other neighbours dry or
      // ghosts) becomes 3; dry cells 1 and 2 keep theirs beside wet ones.
      {{0, 0, 1, 1, 1}, {10, 20, 3, 0, 6}, {10, 20, 1.5f, 3, 3}},
      // A wet cell with only dry neighbours and ghosts keeps its value.
      {{0, 1, 0, 0, 0}, {10, 20, 3, 0, 6}, {10, 20, 3, 0, 6}},
  };
  for (const row& r : table) {
    for (int c = 1; c <= 5; ++c) run.flow.iwet(c) = r.wet[c - 1];
    array1<real> f = values(r.before);
    smooth_wet(run, f, 1);
    for (int c = 1; c <= 5; ++c) EXPECT_FLOAT_EQ(f(c), r.after[c - 1]) << "cell " << c;
    for (int c = 6; c <= run.geometry.ncellsD; ++c) EXPECT_EQ(f(c), 100.0f);
  }
  // The pair equals two single calls; no pass changes nothing.
  array1<real> a = values({1, 2, 3, 4, 5}), b = values({9, 7, 5, 3, 1});
  array1<real> a1 = a, b1 = b;
  for (int c = 1; c <= 5; ++c) run.flow.iwet(c) = 1;
  smooth_flow_pair(run, a, b, 3);
  smooth_wet(run, a1, 3);
  smooth_wet(run, b1, 3);
  EXPECT_EQ(a.vec(), a1.vec());
  EXPECT_EQ(b.vec(), b1.vec());
  array1<real> c = values({1, 2, 3, 4, 5});
  smooth_wet(run, c, 0);
  EXPECT_EQ(c.vec(), values({1, 2, 3, 4, 5}).vec());
}

namespace {

struct TideMean : ::testing::Test, test::captured_run {
  bnd_lists& b() { return run->bnd; }
  real at(real seconds, real ramp) {
    run->clock.ramp_factor = ramp;
    return tide_mean_at(*run, seconds);
  }
  // A harmonic (nodal false) or tidal record of one constituent whose cells
  // start at the levels given.
  tidal_bnd_record& tidal(std::vector<real> start, bool nodal, real amp, real speed_rad_h, real phase_rad,
                          real offset = 0.0f) {
    b().ntidal = bnd_append(b().tidal_bnd);
    tidal_bnd_record& r = b().tidal_bnd(b().ntidal);
    const int n = static_cast<int>(start.size());
    r.ncells = n;
    r.nodal_on = nodal;
    r.ncons = 1;
    r.amp = array1<real>(1, amp);
    r.speed = array1<real>(1, speed_rad_h);
    r.phase = array1<real>(1, phase_rad);
    r.nodal_factor = array1<real>(1, 1.0f);
    r.eq_arg = array1<real>(1, 0.0f);
    r.phase_lag = array2<real>(n, 1, 0.0f);
    r.wse_offset = offset;
    r.wse_start = array1<real>(n);
    for (int j = 1; j <= n; ++j) r.wse_start(j) = start[j - 1];
    r.wse_now = r.wse_slope = array1<real>(n, 0.0f);
    return r;
  }
  wse_bnd_record& wse(std::vector<real> start, std::initializer_list<real> times, std::initializer_list<real> values,
                      real level, real offset) {
    b().nwse = bnd_append(b().wse_bnd);
    wse_bnd_record& r = b().wse_bnd(b().nwse);
    const int n = static_cast<int>(start.size());
    r.ncells = n;
    r.npts = static_cast<int>(times.size());
    if (r.npts > 0) {
      r.times = test::shared_list(times);
      r.values = test::shared_list(values);
    }
    r.wse_const = level;
    r.wse_offset = offset;
    r.curve_order = 2;
    r.wse_start = array1<real>(n);
    for (int j = 1; j <= n; ++j) r.wse_start(j) = start[j - 1];
    r.wse_now = r.wse_slope = array1<real>(n, 0.0f);
    return r;
  }
};

}  // namespace

TEST_F(TideMean, HarmonicLevelsRampMiddleCellsAndMeans) {
  EXPECT_EQ(at(3600.0f, 1.0f), 0.0f);  // no boundary
  // 0.5 + cos(0.5 rad/h x 2 h) = 0.5 + cos 1.
  tidal({0.0f}, false, 1.0f, 0.5f, 0.0f, 0.5f);
  EXPECT_NEAR(at(7200.0f, 1.0f), 1.0403023, 2e-7);
  // A second boundary of two cells reads its cell 1; the result is the
  // mean, not the sum.
  wse({0.0f, 0.0f}, {}, {}, 0.2f, 0.1f);  // constant 0.2 plus offset 0.1
  EXPECT_NEAR(at(7200.0f, 1.0f), (1.0403023 + 0.3) / 2.0, 2e-7);
  // r = 0: the start levels at the middle cells, whatever the tides: cell 1
  // of one and two cells, cell 2 of five cells.
  b().tidal_bnd(1).wse_start(1) = 0.7f;
  b().wse_bnd(1).wse_start(1) = -0.4f;
  b().wse_bnd(1).wse_start(2) = 9.0f;
  tidal({5, -1.0f, 5, 5, 5}, false, 2.0f, 0.3f, 0.0f);
  EXPECT_NEAR(at(7200.0f, 0.0f), (0.7 - 0.4 - 1.0) / 3.0, 2e-7);
  // Half way along the ramp.
  const double full = (1.0403023 + 0.3 + 2.0 * std::cos(0.6)) / 3.0;
  EXPECT_NEAR(at(7200.0f, 0.5f), 0.5 * full + 0.5 * (0.7 - 0.4 - 1.0) / 3.0, 1e-6);
}

TEST_F(TideMean, PhasesRunAsTheForcingImposesThem) {
  // Phase 90 degrees, 30 degrees per hour: at 3 h the crest, 1.0 (a sum
  // with the phase added would give -1.0), and the forcing's own level.
  tidal({0.0f}, false, 1.0f, 30.0f * deg, 90.0f * deg);
  EXPECT_NEAR(at(3.0f * 3600.0f, 1.0f), 1.0, 1e-6);
  run->clock.time_hours = 3.0f;
  run->clock.ramp_factor = 1.0f;
  bnd_update(*run);
  EXPECT_FLOAT_EQ(at(3.0f * 3600.0f, 1.0f), b().tidal_bnd(1).wse_now(1));
}

TEST_F(TideMean, TidalM2FromItsStartDate) {
  // M2 of 2014 (f 1.031, V 10.682 degrees) started 2014-03-01 06:20, 1422.3333 h
  // after 1 January: f cos(w T0 + V) = -0.99234 at the start.
  run->clock.start_year = 2014;
  run->clock.start_month = 3;
  run->clock.start_day = 1;
  run->clock.start_hour = 6;
  run->clock.start_minute = 20;
  tidal_const_year table;
  tidal_const_table(2014, table);
  const int m2 = tidal_const_number("M2");
  ASSERT_GT(m2, 0);
  tidal_bnd_record& t = tidal({0.0f, 0.0f, 0.0f}, true, 1.0f, table.speeds(m2) * deg, 0.0f);
  t.nodal_factor(1) = table.factors(m2);
  t.eq_arg(1) = table.arguments(m2) * deg;
  EXPECT_NEAR(at(0.0f, 1.0f), -0.99234, 1e-4);
}

TEST_F(TideMean, CurvesReadWithoutMovingTheirSavedWindows) {
  // Level t^2 on five points, second order: exact inside, the last window
  // past the end (the end value), offset added.
  wse_bnd_record& w = wse({0.0f}, {0, 1, 2, 3, 4}, {0, 1, 4, 9, 16}, 0.0f, 0.5f);
  w.curve_pos = 2;
  EXPECT_NEAR(at(2.5f * 3600.0f, 1.0f), 6.25 + 0.5, 1e-5);
  EXPECT_NEAR(at(9.0f * 3600.0f, 1.0f), 16.0 + 0.5, 1e-5);
  EXPECT_NEAR(at(0.5f * 3600.0f, 1.0f), 0.25 + 0.5, 1e-5);
  EXPECT_EQ(w.curve_pos, 2);
  // A multiple-level boundary reads its middle cell's column.
  b().nmwse = bnd_append(b().mwse_bnd);
  mwse_bnd_record& m = b().mwse_bnd(1);
  m.ncells = 3;
  m.npts = 2;
  m.times = test::shared_list({0.0f, 2.0f});
  m.values = std::make_shared<array2<real>>(2, 3, 0.0f);
  (*m.values)(2, 1) = 4.0f;  // cell 1 rises to 4 m in 2 h
  (*m.values)(2, 2) = 100.0f;
  m.wse_start = m.wse_now = array1<real>(3, 0.0f);
  EXPECT_NEAR(at(1.0f * 3600.0f, 1.0f), (1.0 + 0.5 + 2.0) / 2.0, 1e-5);
  EXPECT_EQ(m.curve_pos, 1);
}
