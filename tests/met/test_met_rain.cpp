// Precipitation and evaporation from the cards on a closed basin at rest:
// the level of every wet cell rises by the ramped rate difference.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "driver/flow_run_fixture.h"
#include "run/model_run.h"

using namespace xur;

namespace {

const std::vector<std::string> basin = {"ni=10", "nj=5", "dx=100", "dy=100", "depth=const:5"};

struct MetRain : xur::test::flow_run_fixture {
  // The basin at rest, `hours` of steps of 60 s; returns the largest and
  // smallest level of the wet cells.
  std::pair<double, double> levels_after(const std::string& text, int hours) {
    SetUp();
    cards(basin, "HYDRO_TIMESTEP 60\nDURATION_RUN 4 hrs\nDURATION_RAMP 1 hrs\n" + text + "END_PARAMETERS\n");
    options.start_level = [](double, double, double) { return 0.0; };
    flow_startup(*run, options);
    run->clock.time_start = run->clock.time;
    for (int step = 1; step <= 60 * hours; ++step) {
      console.out.str("");
      flow_time_step(*run);
    }
    double hi = -1e30, lo = 1e30;
    for (int i = 1; i <= run->geometry.ncells; ++i) {
      EXPECT_EQ(run->flow.iwet(i), 1) << i;
      hi = std::max(hi, static_cast<double>(run->flow.eta(i)));
      lo = std::min(lo, static_cast<double>(run->flow.eta(i)));
    }
    return {lo, hi};
  }
};

}  // namespace

// 0.01 m/h for 3 h, the first hour ramped: the ramp of each step is taken
// at its end, so the first hour counts 60 s x (1 + 2 + ... + 60) / 60 =
// 1830 s, the next two 7200 s.
TEST_F(MetRain, LevelRisesByTheRampedRateDifference) {
  const auto [lo, hi] = levels_after("RAIN_VALUE 0.02\nEVAPORATION_VALUE 0.01\n", 3);
  const double expected = 0.01 * (1830.0 + 7200.0) / 3600.0;
  EXPECT_NEAR(lo, expected, 1e-5);
  EXPECT_NEAR(hi, expected, 1e-5);
}

TEST_F(MetRain, EqualRatesOrACurveAloneChangeNothing) {
  for (const char* text : {"RAIN_VALUE 0.02\nEVAPORATION_VALUE 0.02\n", "RAIN_INPUT_CURVE rain.xys\n"}) {
    SCOPED_TRACE(text);
    const auto [lo, hi] = levels_after(text, 1);
    EXPECT_TRUE(run->met.pressure.precip_evap_on);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 0.0);
  }
}
