// The one routine that halves the time step, with the floors of its two
// callers: the flow driver's halving after a step short of its targets
// (down to dt_base / 16) and the redo of a diverged step (down to
// dt_base / 256, where the run stops); and its counterpart that doubles the
// step back only onto the doubled step's grid.

#include <gtest/gtest.h>

#include "run/run_clock.h"

namespace {

using namespace xur;

run_clock clock_of(double dt_base, int halvings) {
  run_clock c;
  c.dt_base = dt_base;
  c.dt_halvings = halvings;
  c.dt_dp = dt_base / static_cast<double>(1 << halvings);
  c.dt = static_cast<real>(c.dt_dp);
  return c;
}

TEST(RunClock, HalvingStopsAtTheCallersFloor) {
  struct row {
    int halvings, max_halvings;
    bool halved;
    double dt;  // s, the step afterwards
  };
  // dt_base 60 s: 4 halvings reach 3.75 s, 8 reach 0.234375 s.
  const row rows[] = {
      {0, 4, true, 30.0},      {3, 4, true, 3.75},        {4, 4, false, 3.75},
      {6, 4, false, 0.9375},   {7, 8, true, 0.234375},    {8, 8, false, 0.234375},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.halvings << " halvings, floor " << r.max_halvings);
    run_clock c = clock_of(60.0, r.halvings);
    EXPECT_EQ(halve_time_step(c, r.max_halvings), r.halved);
    EXPECT_EQ(c.dt_halvings, r.halvings + (r.halved ? 1 : 0));
    EXPECT_EQ(c.dt_dp, r.dt);
    EXPECT_EQ(c.dt, static_cast<real>(r.dt));
  }
}

// A card step that is no binary fraction: every halving is exact in double
// precision, and the single-precision copy is the rounded double.
TEST(RunClock, HalvedStepIsExactForAnyCardStep) {
  run_clock c = clock_of(static_cast<double>(0.3f), 0);
  for (int k = 1; k <= 8; ++k) {
    ASSERT_TRUE(halve_time_step(c, 8));
    EXPECT_EQ(c.dt_dp * static_cast<double>(1 << k), static_cast<double>(0.3f));
    EXPECT_EQ(c.dt, static_cast<real>(c.dt_dp));
  }
  EXPECT_FALSE(halve_time_step(c, 8));
}

// dt_base 60 s halved twice (15 s): the step doubles to 30 s only where the
// time lies on the 30 s grid, and never beyond the card's step.
TEST(RunClock, DoublingOnlyOntoTheDoubledStepsGrid) {
  struct row {
    int halvings;
    double time;  // s
    bool doubled;
    double dt;  // s, the step afterwards
  };
  const row rows[] = {{2, 45.0, false, 15.0}, {2, 60.0, true, 30.0}, {2, 60.005, true, 30.0},
                      {1, 60.0, true, 60.0},  {1, 90.0, false, 30.0}, {0, 60.0, false, 60.0}};
  for (const row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.halvings << " halvings at " << r.time << " s");
    run_clock c = clock_of(60.0, r.halvings);
    c.time_dp = r.time;
    EXPECT_EQ(double_time_step(c), r.doubled);
    EXPECT_EQ(c.dt_halvings, r.halvings - (r.doubled ? 1 : 0));
    EXPECT_EQ(c.dt_dp, r.dt);
    EXPECT_EQ(c.dt, static_cast<real>(r.dt));
  }
}

}  // namespace
