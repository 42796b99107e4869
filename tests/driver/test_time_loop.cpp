// The flow driver's time loop: step count, clock reports, adaptive time
// step, model time and previous time levels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "driver/flow_driver.h"
#include "driver/model_main.h"
#include "flow_run_fixture.h"
#include "frame/dates.h"
#include "run/prev_levels.h"
#include "support/diag_capture.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

struct TimeLoop : flow_run_fixture {
  // A clock ready to step with dt_base, as the cards and hydro_init leave it.
  void start_clock(double dt_base) {
    run_clock& c = run->clock;
    c.dt_base = c.dt_dp = dt_base;
    c.dt = c.dt_prev = static_cast<real>(dt_base);
    c.duration = 1e9f;
    c.report_interval = 1000000;
    c.ramp_duration = 1.0f;
  }
  int reports() const {
    int n = 0;
    for (const auto& l : lines()) n += l.rfind("Elapsed Clock Time:  ", 0) == 0;
    return n;
  }
};

}  // namespace

TEST_F(TimeLoop, AnHourAtSixtySecondsTakesSixtySteps) {
  cards("DURATION_RUN 1 hrs\nHYDRO_TIMESTEP 60 sec\nDURATION_RAMP 0.5 hrs\nEND_PARAMETERS\n");
  flow_main(*run);
  EXPECT_EQ(run->clock.ntime, 60);
  EXPECT_DOUBLE_EQ(run->clock.time_dp, 3600.0);
  EXPECT_FLOAT_EQ(run->clock.time_hours, 1.0f);
  EXPECT_FLOAT_EQ(run->clock.ramp_factor, 1.0f);
  EXPECT_EQ(reports(), 4);
  int in_file = 0;
  for (const auto& l : file()) in_file += l.rfind("Elapsed Clock Time:  ", 0) == 0;
  EXPECT_EQ(in_file, 4);
}

// A duration of N whole steps takes N steps, although the card's duration
// is kept in single precision as 3600 x its hours: 30 s is 0.008333334 h
// and 30.000002 s (numpy: float32(3600) * (float32(30) / float32(3600)));
// 60 s and 120 s likewise come out a rounding above. A duration that is no
// whole number of steps still takes a step for its remainder (32 s at 5 s:
// 7 steps, to 35 s).
TEST_F(TimeLoop, ADurationOfWholeStepsTakesThatManySteps) {
  struct row {
    const char* duration;
    const char* step;
    int steps;
    double end;  // s
  };
  const row rows[] = {{"30 sec", "5", 6, 30.0},   {"60 sec", "60", 1, 60.0},  {"120 sec", "10", 12, 120.0},
                      {"45 sec", "5", 9, 45.0},   {"32 sec", "5", 7, 35.0},   {"1 hrs", "7", 515, 3605.0}};
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.duration) + " at " + r.step + " s");
    SetUp();
    cards(std::string("DURATION_RUN ") + r.duration + "\nHYDRO_TIMESTEP " + r.step + "\nEND_PARAMETERS\n");
    flow_main(*run);
    EXPECT_EQ(run->clock.ntime, r.steps);
    EXPECT_DOUBLE_EQ(run->clock.time_dp, r.end);
  }
}

TEST_F(TimeLoop, ZeroDurationWritesBothBlocksAndTakesNoStep) {
  cards("HYDRO_TIMESTEP 60\nDURATION_RUN 0\nEND_PARAMETERS\n");
  flow_main(*run);
  EXPECT_EQ(run->clock.ntime, 0);
  EXPECT_EQ(count("  START OF SIMULATION"), 1);
  EXPECT_EQ(count("  END OF SIMULATION"), 1);
  EXPECT_EQ(reports(), 0);
}

TEST_F(TimeLoop, ARunWithoutATimeStepStopsBeforeTheLoop) {
  // Even a run of no duration: the initialisation needs the step.
  for (const char* text : {"DURATION_RUN 1\nEND_PARAMETERS\n", "END_PARAMETERS\n"}) {
    SCOPED_TRACE(text);
    SetUp();
    cards(text);
    EXPECT_THROW(flow_main(*run), fatal_stop);
    EXPECT_EQ(run->clock.ntime, 0);
    EXPECT_EQ(count("  START OF SIMULATION"), 0);
    const auto lines = file();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              xur::test::as_written({"", "ERROR: Invalid time step: ", "   0.00000000",
                                     "  The card HYDRO_TIMESTEP sets the time step"}));
  }
}

// A duration that is no finite number, or more steps than the step counter
// counts, would never end (or would count wrongly): the run stops first.
TEST_F(TimeLoop, RunsThatCouldNotEndStopBeforeTheLoop) {
  struct row {
    const char* cards;
    std::vector<std::string> lines;  // from the "ERROR: " line on, the value line left out
  };
  // Each names the duration card's line.
  const std::string place = "{PLACE}";
  const std::vector<row> rows = {
      {"DURATION_RUN 1e38 hrs\nHYDRO_TIMESTEP 60\nEND_PARAMETERS\n",
       {"ERROR: Invalid run duration:", "  Card: DURATION_RUN", place,
        "  The duration in seconds is not a finite number"}},
      {"DURATION_RUN 1e30 hrs\nHYDRO_TIMESTEP 1\nEND_PARAMETERS\n",
       {"ERROR: Run too long for its time step:", "  Cards: DURATION_RUN and HYDRO_TIMESTEP (1.0 s)", place}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.cards);
    SetUp();
    cards(r.cards);
    const auto card_lines = xur::test::split_lines(xur::test::read_file(dir.file("case.xrcards")));
    const long duration_line =
        std::find_if(card_lines.begin(), card_lines.end(),
                     [](const std::string& l) { return l.rfind("DURATION_RUN", 0) == 0; }) - card_lines.begin() + 1;
    EXPECT_THROW(flow_main(*run), fatal_stop);
    EXPECT_EQ(run->clock.ntime, 0);
    const auto lines = file();
    const auto at = std::find(lines.begin(), lines.end(), r.lines[0]);
    ASSERT_NE(at, lines.end());
    ASSERT_GE(lines.end() - at, static_cast<long>(r.lines.size()) + 1);
    for (std::size_t k = 1; k < r.lines.size(); ++k) {
      const std::string& l = *(at + 1 + static_cast<long>(k));
      if (r.lines[k] == place) {
        EXPECT_EQ(l.rfind("  Line " + std::to_string(duration_line) + " of ", 0), 0u) << l;
        EXPECT_NE(l.find("case.xrcards"), std::string::npos) << l;
      } else {
        EXPECT_EQ(l, r.lines[k]);
      }
    }
  }
  // The step count: 3.6e33 steps of one second.
  EXPECT_NE(file().back().find("would take more than 2147483647 steps"), std::string::npos) << file().back();
}

// The loop takes whole steps, so a step longer than the run overshoots its
// end; the run goes on, with a warning. A step that fits, even exactly,
// says nothing.
TEST_F(TimeLoop, AStepLongerThanTheRunWarns) {
  struct row {
    const char* cards;
    int steps;
    bool warns;
  };
  const row rows[] = {
      {"DURATION_RUN 1 hrs\nHYDRO_TIMESTEP 7200 sec\nEND_PARAMETERS\n", 1, true},
      {"DURATION_RUN 1 hrs\nHYDRO_TIMESTEP 3600 sec\nEND_PARAMETERS\n", 1, false},
      {"DURATION_RUN 1 hrs\nHYDRO_TIMESTEP 1500 sec\nEND_PARAMETERS\n", 3, false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.cards);
    SetUp();
    cards(r.cards);
    flow_main(*run);
    EXPECT_EQ(run->clock.ntime, r.steps);
    const auto lines = file();
    const auto at = std::find(lines.begin(), lines.end(), "WARNING: Time step longer than the run: 7200.0 s");
    ASSERT_EQ(at != lines.end(), r.warns);
    if (r.warns) {
      ASSERT_GE(lines.end() - at, 3);
      EXPECT_EQ(*(at + 1), "  Card: HYDRO_TIMESTEP");
      EXPECT_EQ(*(at + 2), "  The run of 3600.0 s takes one step, to 7200.0 s");
      EXPECT_DOUBLE_EQ(run->clock.time_dp, 7200.0);
    }
  }
}

TEST_F(TimeLoop, ReportsAtStepElevenAndEveryInterval) {
  for (int interval : {20, 4000}) {
    SetUp();
    start_clock(1.0);
    run->clock.report_interval = interval;
    std::vector<int> at;
    const int steps = interval == 20 ? 80 : 8000;
    for (int step = 1; step <= steps; ++step) {
      const int before = reports();
      flow_time_step(*run);
      if (reports() > before) at.push_back(run->clock.ntime);
    }
    if (interval == 20) {
      EXPECT_EQ(at, (std::vector<int>{11, 20, 40, 60, 80}));
    } else {
      EXPECT_EQ(at, (std::vector<int>{11, 4000, 8000}));
    }
  }
}

TEST_F(TimeLoop, NonConvergedStepsHalveTheStepDownToASixteenth) {
  start_clock(60.0);
  std::vector<double> dts;
  for (int step = 1; step <= 5; ++step) {
    run->solver.hydro_solver_state = 3;  // the last hydrodynamic step did not converge
    flow_time_step(*run);
    dts.push_back(run->clock.dt_dp);
  }
  EXPECT_EQ(dts, (std::vector<double>{30.0, 15.0, 7.5, 3.75, 3.75}));
  EXPECT_EQ(run->clock.dt_halvings, 4);
  EXPECT_EQ(count("Time Step Reduced"), 4);
  for (const auto& l : file()) EXPECT_NE(l, "Time Step Reduced");  // console only
}

TEST_F(TimeLoop, QuietStepsDoubleBackOnlyOntoTheDoubledStepsGrid) {
  start_clock(60.0);
  const real target = run->hydro.settings.pres_target_res;
  std::vector<double> times;
  for (int step = 1; step <= 6; ++step) {
    run->solver.hydro_solver_state = step == 2 ? 3 : 2;  // what the last hydrodynamic step left
    run->eq_solver.eq_residual(1) = step >= 5 ? target / 200.0f : target;
    flow_time_step(*run);
    times.push_back(run->clock.time_dp);
  }
  // Step 5 would double onto 210 s, off the 60 s grid; step 6 lands on 240 s.
  EXPECT_EQ(times, (std::vector<double>{60, 90, 120, 150, 180, 240}));
  EXPECT_EQ(run->clock.dt_halvings, 0);

  // A residual below a tenth of the target doubles after four quiet steps.
  SetUp();
  start_clock(60.0);
  run->solver.hydro_solver_state = 3;
  flow_time_step(*run);  // 30 s steps from here
  run->solver.hydro_solver_state = 2;
  run->eq_solver.eq_residual(1) = target / 20.0f;
  for (int step = 2; step <= 4; ++step) flow_time_step(*run);
  EXPECT_DOUBLE_EQ(run->clock.dt_dp, 30.0);
  flow_time_step(*run);
  EXPECT_DOUBLE_EQ(run->clock.dt_dp, 60.0);
  EXPECT_DOUBLE_EQ(run->clock.time_dp, 180.0);
}

TEST_F(TimeLoop, SecondOrderOnlyOnStepsThatKeepTheirStep) {
  start_clock(10.0);
  run->clock.implicit_weight = 1.0f;
  run->eq_solver.eq_residual(1) = run->hydro.settings.pres_target_res;  // never quiet enough to double
  std::vector<int> orders;
  for (int step = 1; step <= 5; ++step) {
    run->solver.hydro_solver_state = step == 3 ? 3 : 1;
    flow_time_step(*run);
    orders.push_back(run->clock.time_order);
  }
  EXPECT_EQ(orders, (std::vector<int>{1, 2, 1, 2, 2}));

  // Without the three-level scheme every step is first order.
  SetUp();
  start_clock(10.0);
  for (int step = 1; step <= 3; ++step) flow_time_step(*run);
  EXPECT_EQ(run->clock.time_order, 1);
}

TEST_F(TimeLoop, ModelTimeIsAccumulatedInDoublePrecision) {
  start_clock(0.1);
  run->clock.ramp_duration = 0.5f;
  for (int step = 1; step <= 36000; ++step) {
    flow_time_step(*run);
    if (step == 9000) {
      EXPECT_NEAR(run->clock.ramp_factor, 0.5f, 1e-5f);  // a quarter of an hour
    }
  }
  EXPECT_NEAR(run->clock.time_dp, 3600.0, 1e-8);
  EXPECT_FLOAT_EQ(run->clock.time, 3600.0f);
  EXPECT_FLOAT_EQ(run->clock.ramp_factor, 1.0f);
}

TEST_F(TimeLoop, SpeedCountsTheModelTimeOfThisRunAndStaysFinite) {
  start_clock(1.0);
  run->clock.duration = 8000.0f;
  // A hot start at 5000 s, 990 model seconds into the run after 99 s of
  // clock time: 10 model seconds per clock second, 2010 s of model time left.
  run->clock.time_start = 5000.0f;
  run->clock.time_dp = 5990.0;
  run->clock.time = 5990.0f;
  run->clock.ntime = 10;
  run->timing.clock_start = clock_seconds(run->wall_clock) - 99.0;
  flow_time_step(*run);
  const auto report = lines();
  ASSERT_EQ(report.size(), 4u);
  EXPECT_EQ(report[1].rfind("Elapsed Clock Time:  ", 0), 0u);
  ASSERT_EQ(report[2].rfind("Computational Speed: ", 0), 0u);
  EXPECT_NEAR(std::stod(report[2].substr(21)), 10.0, 0.05);
  ASSERT_EQ(report[3].rfind("Remaining Clock Time: ", 0), 0u);
  EXPECT_NE(report[3].find(" 3 min,"), std::string::npos) << report[3];  // about 201 s

  // No elapsed clock time yet: finite values.
  SetUp();
  start_clock(1.0);
  run->clock.ntime = 10;
  run->timing.clock_start = clock_seconds(run->wall_clock) + 5.0;
  flow_time_step(*run);
  for (const auto& l : lines()) {
    EXPECT_EQ(l.find("nan"), std::string::npos) << l;
    EXPECT_EQ(l.find("inf"), std::string::npos) << l;
    EXPECT_EQ(l.find('*'), std::string::npos) << l;
  }
  EXPECT_EQ(lines().at(2), "Computational Speed:      0.000");
}

TEST_F(TimeLoop, PreviousLevelsFollowTheSchemeAndTheModulesThatRun) {
  flow_state& f = run->flow;
  f.u = array1<real>(2, 1.0f);
  f.u1 = array1<real>(2, 2.0f);
  f.iwet = array1<int>(2, 1);
  f.pp = array1<real>(2, 5.0f);
  f.flux = array2<real>(4, 2, 3.0f);
  run->geometry.zb = array1<real>(2, -4.0f);
  run->sediment.bed.zb1 = array1<real>(2, 7.0f);
  run->sal_state.sal = array1<real>(2, 30.0f);
  run->sal_state.sal1 = array1<real>(2, 31.0f);
  run->clock.dt = 12.0f;
  run->clock.implicit_weight = 1.0f;

  // A run that did not start with the three-level scheme has no second
  // level, and storing the levels never makes one.
  store_prev_levels(*run);
  EXPECT_TRUE(f.u2.empty());
  f.u1 = array1<real>(2, 2.0f);
  for (array1<real>* a : {&f.u2, &f.v2, &f.p2, &f.h2}) *a = array1<real>(2, 0.0f);

  store_prev_levels(*run);
  EXPECT_EQ(run->clock.dt_prev, 12.0f);
  EXPECT_EQ(f.u2.vec(), std::vector<real>(2, 2.0f));
  EXPECT_EQ(f.u1.vec(), std::vector<real>(2, 1.0f));
  EXPECT_EQ(f.iwet1.vec(), std::vector<int>(2, 1));
  EXPECT_EQ(f.flux1.vec(), std::vector<real>(8, 3.0f));
  EXPECT_EQ(f.pp.vec(), std::vector<real>(2, 0.0f));  // implicit scheme
  // Sediment and salinity off: their levels are not touched.
  EXPECT_EQ(run->sediment.bed.zb1.vec(), std::vector<real>(2, 7.0f));
  EXPECT_EQ(run->sal_state.sal1.vec(), std::vector<real>(2, 31.0f));
  EXPECT_TRUE(run->sal_state.sal2.empty());

  run->sediment.settings.calc_sed = true;
  run->sediment.settings.single_size = true;
  run->sediment.settings.conc_profile = 0;
  run->sediment.bed.pbk = array3<real>(2, 1, 1, 0.5f);
  run->sediment.conc.Ctk = array2<real>(2, 1, 0.01f);
  run->sediment.conc.btk = array2<real>(2, 1, 1.5f);
  run->sal_params.calc_sal = true;
  // The salinity initialisation of a run that starts three-level makes
  // the second level, as the flow's.
  run->sal_state.sal2 = array1<real>(2, 0.0f);
  store_prev_levels(*run);
  EXPECT_EQ(run->sediment.bed.zb1.vec(), std::vector<real>(2, -4.0f));
  EXPECT_EQ(run->sediment.conc.Ctk1.vec(), std::vector<real>(2, 0.01f));
  EXPECT_TRUE(run->sediment.conc.btk1.empty());  // no concentration profile
  EXPECT_TRUE(run->sediment.bed.pbk1.empty());   // one grain size, no bed composition
  EXPECT_EQ(run->sal_state.sal2.vec(), std::vector<real>(2, 31.0f));
  EXPECT_EQ(run->sal_state.sal1.vec(), std::vector<real>(2, 30.0f));

  // The two-level scheme keeps no second level.
  run->clock.implicit_weight = 0.0f;
  f.u1 = array1<real>(2, 9.0f);
  store_prev_levels(*run);
  EXPECT_EQ(f.u2.vec(), std::vector<real>(2, 1.0f));
}
