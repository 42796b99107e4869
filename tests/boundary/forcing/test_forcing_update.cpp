// The forcing update on hand-filled records: the ramp, the curve orders,
// harmonic and tidal sums with their time origin, the rotation of database
// currents, and the windows and blending of the multi-series and nested
// types.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "boundary/forcing/bnd_forcing.h"
#include "boundary/forcing/tidal_const_table.h"
#include "boundary/setup/bnd_init.h"
#include "boundary/setup/bnd_lists.h"
#include "boundary/setup/bnd_sub_block.h"
#include "run/model_run.h"
#include "support/boundary_lists.h"
#include "support/captured_run.h"
#include "support/grid_builder.h"

using namespace xur;

namespace {

constexpr real deg = 0.017453292f;

struct ForcingUpdate : ::testing::Test, test::captured_run {
  bnd_lists& b() { return run->bnd; }
  void at(real hours, real ramp) {
    run->clock.time_hours = hours;
    run->clock.ramp_factor = ramp;
    bnd_update(*run);
  }
  // A tidal or harmonic record of n cells and one constituent.
  tidal_bnd_record& tidal(int n, bool nodal, real amp, real speed_deg_h, real phase_deg) {
    b().ntidal = bnd_append(b().tidal_bnd);
    tidal_bnd_record& r = b().tidal_bnd(b().ntidal);
    r.ncells = n;
    r.nodal_on = nodal;
    r.ncons = 1;
    r.amp = array1<real>(1, amp);
    r.speed = array1<real>(1, speed_deg_h * deg);
    r.phase = array1<real>(1, phase_deg * deg);
    r.nodal_factor = array1<real>(1, 1.0f);
    r.eq_arg = array1<real>(1, 0.0f);
    r.phase_lag = array2<real>(n, 1, 0.0f);
    r.wse_start = array1<real>(n, 0.0f);
    r.wse_now = array1<real>(n, 0.0f);
    r.wse_slope = array1<real>(n, 0.0f);
    return r;
  }
  wse_bnd_record& wse_curve(std::initializer_list<real> times, std::initializer_list<real> values, int order) {
    b().nwse = bnd_append(b().wse_bnd);
    wse_bnd_record& r = b().wse_bnd(b().nwse);
    r.ncells = 1;
    r.npts = static_cast<int>(times.size());
    r.times = test::shared_list(times);
    r.values = test::shared_list(values);
    r.curve_order = order;
    r.wse_start = r.wse_now = r.wse_slope = array1<real>(1, 0.0f);
    return r;
  }
};

}  // namespace

TEST_F(ForcingUpdate, RampBlendsLevelsFromTheirStartAndScalesFlows) {
  tidal_bnd_record& t = tidal(2, false, 1.0f, 30.0f, 0.0f);
  t.wse_start(1) = 0.4f;
  t.wse_start(2) = -0.2f;
  b().nflux = bnd_append(b().flux_bnd);
  b().flux_bnd(1).data_kind = 1;
  b().flux_bnd(1).flux_const = 100.0f;
  at(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(b().tidal_bnd(1).wse_now(1), 0.4f);
  EXPECT_FLOAT_EQ(b().tidal_bnd(1).wse_now(2), -0.2f);
  EXPECT_FLOAT_EQ(b().flux_bnd(1).flux_now, 0.0f);
  // At t = 0 the harmonic stands at its crest, 1.
  at(0.0f, 0.5f);
  EXPECT_FLOAT_EQ(b().tidal_bnd(1).wse_now(1), 0.7f);
  EXPECT_FLOAT_EQ(b().tidal_bnd(1).wse_now(2), 0.4f);
  EXPECT_FLOAT_EQ(b().flux_bnd(1).flux_now, 50.0f);
}

TEST_F(ForcingUpdate, CurveOrdersAreCappedByThePointsAndAtThree) {
  // y = t^3 on five points: order 5 is taken as 3 and is exact for a cubic.
  wse_curve({0, 1, 2, 3, 4}, {0, 1, 8, 27, 64}, 5);
  // Two points cap order 3 at a straight line.
  wse_curve({0, 2}, {0, 8}, 3);
  // One point holds for all times.
  wse_curve({1}, {3}, 2);
  for (real t : {0.5f, 1.5f, 2.5f}) {
    SCOPED_TRACE(t);
    at(t, 1.0f);
    EXPECT_NEAR(b().wse_bnd(1).wse_now(1), t * t * t, 1e-4);
    EXPECT_NEAR(b().wse_bnd(2).wse_now(1), std::min(4.0f * t, 8.0f), 1e-5);
    EXPECT_FLOAT_EQ(b().wse_bnd(3).wse_now(1), 3.0f);
  }
}

TEST_F(ForcingUpdate, HarmonicIgnoresTheStartDateTidalShiftsWithIt) {
  tidal(1, false, 1.0f, 30.0f, 40.0f);
  at(5.0f, 1.0f);
  const real plain = b().tidal_bnd(1).wse_now(1);
  EXPECT_NEAR(plain, std::cos((150.0f - 40.0f) * deg), 1e-6);
  run->clock.start_year = 2014;
  run->clock.start_month = 7;
  run->clock.start_day = 9;
  run->clock.start_hour = 13;
  at(5.0f, 1.0f);
  EXPECT_FLOAT_EQ(b().tidal_bnd(1).wse_now(1), plain);
}

// M2 from the table for 2014 (f 1.031, V 10.682 degrees), started on
// 2014-03-01 06:20: 1422.3333 h after 1 January, as python's datetime says.
TEST_F(ForcingUpdate, TidalM2StartedInMarch2014) {
  run->clock.start_year = 2014;
  run->clock.start_month = 3;
  run->clock.start_day = 1;
  run->clock.start_hour = 6;
  run->clock.start_minute = 20;
  EXPECT_NEAR(tidal_start_hours(run->clock), 1422.3333, 1e-4);
  tidal_const_year table;
  tidal_const_table(2014, table);
  const int m2 = tidal_const_number("M2");
  ASSERT_GT(m2, 0);
  EXPECT_NEAR(table.factors(m2), 1.031, 5e-4);
  EXPECT_NEAR(table.arguments(m2), 10.682, 5e-3);
  tidal_bnd_record& t = tidal(1, true, 1.0f, table.speeds(m2), 0.0f);
  t.nodal_factor(1) = table.factors(m2);
  t.eq_arg(1) = table.arguments(m2) * deg;
  at(0.0f, 1.0f);
  EXPECT_NEAR(b().tidal_bnd(1).wse_now(1), -0.99234, 1e-4);
}

TEST_F(ForcingUpdate, DatabaseCurrentsTurnIntoTheGridAxes) {
  b().ntdb_wse_vel = bnd_append(b().tdb_wse_vel_bnd);
  tdb_wse_vel_bnd_record& r = b().tdb_wse_vel_bnd(1);
  r.ncells = 1;
  r.ncons = 1;
  auto one = [](real v) { return std::make_shared<array2<real>>(1, 1, v); };
  r.amp = one(0.5f);
  r.u_amp = one(0.3f);
  r.v_amp = one(0.2f);
  r.phase = r.u_phase = r.v_phase = one(0.0f);
  r.speed = test::shared_list({0.0f});
  r.nodal_factor = test::shared_list({1.0f});
  r.eq_arg = test::shared_list({0.0f});
  r.wse_start = r.wse_now = r.u_start = r.u_now = r.v_start = r.v_now = array1<real>(1, 0.0f);
  at(0.0f, 1.0f);
  EXPECT_FLOAT_EQ(r.u_now(1), 0.3f);
  EXPECT_FLOAT_EQ(r.v_now(1), 0.2f);
  EXPECT_FLOAT_EQ(r.wse_now(1), 0.5f);
  r.grid_angle_rad = 90.0f * deg;
  at(0.0f, 1.0f);
  EXPECT_NEAR(r.u_now(1), 0.2f, 1e-6);
  EXPECT_NEAR(r.v_now(1), -0.3f, 1e-6);
}

TEST_F(ForcingUpdate, LevelAndVelocitySeriesKeepTheirOwnWindows) {
  b().nmwse_vel = bnd_append(b().mwse_vel_bnd);
  mwse_vel_bnd_record& r = b().mwse_vel_bnd(1);
  r.ncells = 1;
  r.curve_order = 3;
  // Levels on four points (a cubic), velocities on two (a line).
  r.npts = 4;
  r.times = test::shared_list({0.0f, 1.0f, 2.0f, 3.0f});
  r.values = std::make_shared<array2<real>>(4, 1, 0.0f);
  for (int i = 1; i <= 4; ++i) (*r.values)(i, 1) = std::pow(static_cast<real>(i - 1), 3.0f);
  r.vel_npts = 2;
  r.vel_times = test::shared_list({0.0f, 4.0f});
  r.u_values = std::make_shared<array2<real>>(2, 1, 0.0f);
  r.v_values = std::make_shared<array2<real>>(2, 1, 1.0f);
  (*r.u_values)(2, 1) = 2.0f;
  r.wse_start = r.wse_now = r.u_start = r.u_now = r.v_start = r.v_now = array1<real>(1, 0.0f);
  at(1.5f, 1.0f);
  EXPECT_NEAR(r.wse_now(1), 3.375f, 1e-5);
  EXPECT_NEAR(r.u_now(1), 0.75f, 1e-6);
  EXPECT_FLOAT_EQ(r.v_now(1), 1.0f);
  EXPECT_EQ(r.vel_curve_pos, 1);
}

// The nested level is the parent's from the first step; only the
// velocities ramp from their start values.
TEST_F(ForcingUpdate, NestedLevelIsNotRampedItsVelocitiesAre) {
  b().nnest_wse_vel = bnd_append(b().nest_wse_vel_bnd);
  nest_wse_vel_bnd_record& r = b().nest_wse_vel_bnd(1);
  r.ncells = 1;
  r.wse_start = r.u_start = r.v_start = array1<real>(1, 0.0f);
  r.u_start(1) = 1.0f;
  r.wse_now = array1<real>(1, 0.8f);
  r.u_now = array1<real>(1, 3.0f);
  r.v_now = array1<real>(1, -2.0f);
  at(0.0f, 0.25f);
  EXPECT_FLOAT_EQ(r.wse_now(1), 0.8f);
  EXPECT_FLOAT_EQ(r.u_now(1), 1.5f);
  EXPECT_FLOAT_EQ(r.v_now(1), -0.5f);
}

// An M2 tide along the south edge (a string along x) over 10 m, coming
// from the west by its card (INCIDENT_ANGLE 270): the cell 10 km east of
// the reference cell reaches high water 10 km / sqrt(9.81 x 10) = 1009.6 s
// later, 8.129 degrees of M2.
TEST_F(ForcingUpdate, IncidentTideReachesTheFarCellLater) {
  std::vector<real> xe;
  for (int i = 0; i <= 21; ++i) xe.push_back(1000.0f * static_cast<real>(i));
  test::build_rect_grid(*run, test::cartesian_rects(xe, {0, 1000}));
  for (int i = 1; i <= run->geometry.ncellsD; ++i) run->geometry.zb(i) = -10.0f;
  tidal_const_year table;
  tidal_const_table(0, table);
  const real speed = table.speeds(tidal_const_number("M2"));
  tidal_bnd_record& t = tidal(21, true, 1.0f, speed, 0.0f);
  auto cells = std::make_shared<array1<int>>(21), faces = std::make_shared<array1<int>>(21, 3);
  for (int j = 1; j <= 21; ++j) (*cells)(j) = j;
  t.cells = cells;
  t.faces = faces;
  t.incident_dir = static_cast<real>(grid_direction(0.0, 270.0) * 0.017453292519943295);
  tidal_bnd_setup(*run, 1);
  // Reference entry 10 (x 9.5 km); entry 20 lies 10 km east.
  const tidal_bnd_record& r = b().tidal_bnd(1);
  EXPECT_EQ(r.phase_lag(10, 1), 0.0f);
  const double delay_s = -r.phase_lag(20, 1) / (speed * deg) * 3600.0;
  EXPECT_NEAR(delay_s, 1009.6, 0.2);
  EXPECT_NEAR(-r.phase_lag(20, 1) / deg, 8.129, 2e-3);
  // High water at the reference at t = 0, at the far cell 1009.6 s later.
  at(0.0f, 1.0f);
  EXPECT_NEAR(r.wse_now(10), 1.0f, 1e-6);
  at(static_cast<real>(1009.6 / 3600.0), 1.0f);
  EXPECT_NEAR(r.wse_now(20), 1.0f, 1e-6);
  EXPECT_LT(r.wse_now(10), 0.99f);
}
