// The hydrodynamic step's control: the convergence test, the reduction of
// the step and its fatal stop, the lines a modeller reads, the NaN check of
// an equation, the continuity residual, and precipitation on a basin.
// Line layouts were written by gfortran 12 with the step's edit descriptors:
// (A,I8,A,F8.3,A,1PE12.5) for the step line, (1X,I8,3(3X,1PE12.4)) for a
// progress line, (A,1X,1PE10.3,2X,1PE10.3,2X,1PE10.3,4X,1PE10.3,2X,1PE10.3)
// and (A,1X,1PE10.3) for the water balance.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "driver/flow_run_fixture.h"
#include "frame/diag.h"
#include "hydro/convergence.h"
#include "hydro/hydro_checks.h"
#include "hydro/hydro_step.h"
#include "hydro/step_end.h"
#include "run/model_run.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

const std::vector<std::string> small_basin = {"ni=10", "nj=5", "dx=100", "dy=100", "depth=const:5"};

struct HydroStep : flow_run_fixture {
  void start(const std::string& text, double level = 0.0) {
    cards(small_basin, text + "END_PARAMETERS\n");
    options.start_level = [level](double, double, double) { return level; };
    flow_startup(*run, options);
    run->clock.time_start = run->clock.time;
  }
  int count_prefix(const std::vector<std::string>& in, const std::string& prefix) const {
    int n = 0;
    for (const auto& l : in) n += l.rfind(prefix, 0) == 0;
    return n;
  }
};

// One pass of the convergence test per row: iteration and residuals.
struct residuals {
  int iteration;
  real rp, ru, rv;
};

std::vector<int> states(model_run& run, const std::vector<residuals>& rows) {
  std::vector<int> out;
  for (const residuals& r : rows) {
    run.clock.iteration = r.iteration;
    run.eq_solver.eq_residual(1) = r.rp;
    run.eq_solver.eq_residual(2) = r.ru;
    run.eq_solver.eq_residual(3) = r.rv;
    hydro_convergence(run);
    out.push_back(run.solver.solver_state);
  }
  return out;
}

}  // namespace

TEST(HydroConvergence, OutcomesOfTheTest) {
  const real nan = std::numeric_limits<real>::quiet_NaN();
  const real inf = std::numeric_limits<real>::infinity();
  struct test_case {
    const char* what;
    bool variable;
    std::vector<residuals> rows;
    std::vector<int> expected;
  };
  const std::vector<test_case> cases = {
      {"below the minima from iteration 3: nothing but divergence ends the loop before 6",
       true,
       {{1, 1e-3f, 1e-2f, 1e-2f}, {2, 1e-3f, 1e-2f, 1e-2f}, {3, 1e-9f, 1e-8f, 1e-8f}, {4, 1e-9f, 1e-8f, 1e-8f},
        {5, 1e-9f, 1e-8f, 1e-8f}, {6, 1e-9f, 1e-8f, 1e-8f}},
       {1, 1, 1, 1, 1, 2}},
      {"a residual above 5 diverges at once", true, {{1, 6.0f, 1e-3f, 1e-3f}}, {0}},
      {"short of the target at the last iteration: the driver halves the next step",
       true,
       {{1, 1e-2f, 1e-2f, 1e-2f}, {2, 1e-2f, 1e-2f, 1e-2f}, {20, 5e-4f, 5e-4f, 4e-4f}},
       {1, 1, 3}},
      {"the same without the variable time step diverges",
       false,
       {{1, 1e-2f, 1e-2f, 1e-2f}, {2, 1e-2f, 1e-2f, 1e-2f}, {20, 5e-4f, 5e-4f, 4e-4f}},
       {1, 1, 0}},
      {"a NaN residual diverges, also early", true, {{1, nan, 1e-3f, 1e-3f}}, {0}},
      {"a NaN velocity residual diverges later", true, {{1, 1e-3f, 1e-3f, 1e-3f}, {8, 1e-4f, 1e-3f, nan}}, {1, 0}},
      {"an infinite residual diverges", true, {{7, 1e-4f, inf, 1e-3f}}, {0}},
      {"residuals ten times their start diverge", true,
       {{1, 1e-4f, 1e-4f, 1e-4f}, {2, 1e-4f, 1e-4f, 1e-4f}, {7, 1e-3f, 1e-3f, 1e-3f}}, {1, 1, 0}},
      {"stagnation in the second half converges on even iterations", true,
       {{1, 1e-3f, 1e-3f, 1e-3f}, {2, 1e-3f, 1e-3f, 1e-3f}, {12, 2e-4f, 2e-4f, 2e-4f}, {13, 2e-4f, 2e-4f, 2e-4f},
        {14, 2e-4f, 2e-4f, 2e-4f}},
       {1, 1, 1, 1, 2}},
  };
  for (const test_case& c : cases) {
    SCOPED_TRACE(c.what);
    model_run run;
    run.hydro.settings.hydro_max_iter = 20;
    run.clock.variable_dt_on = c.variable;
    EXPECT_EQ(states(run, c.rows), c.expected);
  }
}

// Residuals falling by `factor` an iteration from `start`, iterations
// `first` to `last`; the velocity residual ten times the pressure one.
std::vector<residuals> falling(int first, int last, real start, real factor) {
  std::vector<residuals> rows;
  real r = start;
  for (int it = first; it <= last; ++it, r *= factor) rows.push_back({it, r, 10.0f * r, 10.0f * r});
  return rows;
}

// The pressure residual falling from 1e-3 by 0.3 an iteration, the
// velocity residual below its threshold.
std::vector<residuals> pressure_falling(int last) {
  std::vector<residuals> rows;
  real r = 1e-3f;
  for (int it = 1; it <= last; ++it, r *= 0.3f) rows.push_back({it, r, 5e-8f, 5e-8f});
  return rows;
}

std::vector<int> ones_then(int count, int last_state) {
  std::vector<int> v(static_cast<std::size_t>(count - 1), 1);
  v.push_back(last_state);
  return v;
}

// The end of the loop where single precision stops resolving changes: the
// residuals level off within their targets, or fall below the spacing of
// the floats at the largest level; a step that still improves, grows, or
// levels off above its targets is not ended by it.
TEST(HydroConvergence, EndsWhereSinglePrecisionStopsResolving) {
  struct test_case {
    const char* what;
    real level;  // m, of the one wet cell; 0 without cells (no floor)
    bool to_cap;
    std::vector<residuals> rows;
    std::vector<int> expected;
  };
  const std::vector<test_case> cases = {
      {"levelled off within the targets: converged at the first iteration that may end the loop", 0.0f, false,
       falling(1, 6, 2e-6f, 1.0f), ones_then(6, 2)},
      {"jitter of a few percent is levelled off", 0.0f, false,
       {{1, 1e-4f, 1e-3f, 1e-3f}, {2, 1e-5f, 1e-4f, 1e-4f}, {3, 1.00e-6f, 2.00e-6f, 1e-6f},
        {4, 1.04e-6f, 1.90e-6f, 1e-6f}, {5, 0.97e-6f, 2.05e-6f, 1e-6f}, {6, 1.02e-6f, 1.95e-6f, 1e-6f}},
       ones_then(6, 2)},
      {"still falling by a fifth an iteration: runs to the cap", 0.0f, false, falling(1, 20, 1e-4f, 0.8f),
       std::vector<int>(20, 1)},
      {"growing slowly within the targets goes on", 0.0f, false, falling(1, 10, 1e-6f, 1.12f),
       std::vector<int>(10, 1)},
      {"levelled off above the targets: left to the stagnation test of the second half", 0.0f, false,
       falling(1, 12, 5e-4f, 1.0f), ones_then(12, 2)},
      {"below the spacing of the floats at a 10 m level: converged though still falling", 10.0f, false,
       pressure_falling(6), ones_then(6, 2)},
      {"the same residuals at a 0.1 m level are resolved until iteration 9", 0.1f, false, pressure_falling(9),
       ones_then(9, 2)},
      {"forced to the cap: levelled off, yet only the last iteration ends the loop", 0.0f, true,
       falling(1, 20, 2e-6f, 1.0f), ones_then(20, 2)},
  };
  for (const test_case& c : cases) {
    SCOPED_TRACE(c.what);
    model_run run;
    run.hydro.settings.hydro_max_iter = 20;
    run.hydro.settings.outer_to_cap = c.to_cap;
    run.clock.variable_dt_on = true;
    if (c.level > 0.0f) {
      run.geometry.ncells = 1;
      run.flow.iwet.resize(1, 1);
      run.flow.p.resize(1, 9.81f * c.level);
      run.flow.u.resize(1, 0.5f);
      run.flow.v.resize(1, 0.0f);
    }
    EXPECT_EQ(states(run, c.rows), c.expected);
  }
}

TEST(HydroLines, StepAndProgressLinesAsFortranWritesThem) {
  EXPECT_EQ(hydro_step_line(1, 30.0f, 30.0f), "ntime=       1,  dt=  30.000, time= 3.00000E+01");
  EXPECT_EQ(hydro_step_line(1, 0.46875f, 0.46875f), "ntime=       1,  dt=   0.469, time= 4.68750E-01");
  EXPECT_EQ(hydro_step_line(123456, 60.0f, 3600.0f), "ntime=  123456,  dt=  60.000, time= 3.60000E+03");
  EXPECT_EQ(hydro_progress_line(7, 1.2345e-3f, 3.5e-5f, 1.0e-9f),
            "        7     1.2345E-03     3.5000E-05     1.0000E-09");
  EXPECT_EQ(hydro_progress_line(10, 0.0f, -2.5e-12f, 9.99996e5f),
            "       10     0.0000E+00    -2.5000E-12     1.0000E+06");
}

TEST(HydroLines, CodedLinesOfTheDebugMode) {
  xur::test::captured_run cr("coded");
  model_run& run = *cr.run;
  run.diagnostics.debug_mode = true;
  run.hydro.settings.hydro_max_iter = 20;
  // Converged by the absolute test at iteration 6 (code 5); short of the
  // target at the last iteration by the relative test (code 12) and by the
  // absolute one (code 13).
  states(run, {{1, 1e-3f, 1e-2f, 1e-2f}, {2, 1e-3f, 1e-2f, 1e-2f}, {6, 1e-9f, 0.0f, 0.0f}});
  states(run, {{1, 1e-2f, 1e-2f, 1e-2f}, {2, 1e-2f, 1e-2f, 1e-2f}, {20, 5.0e-4f, 2.0e-3f, 1e-3f}});
  states(run, {{1, 1e-2f, 1e-2f, 1e-2f}, {2, 1e-2f, 1e-2f, 1e-2f}, {20, 5.0e-4f, 1.5e-3f, 1e-3f}});
  EXPECT_EQ(cr.lines(), (std::vector<std::string>{
                            "  5     6    1.00000E-09    0.00000E+00",
                            " 12    20    5.00000E-02    2.00000E-01    5.00000E-04",
                            " 13    20    5.00000E-02    1.50000E-01    5.00000E-04    1.50000E-03",
                        }));
}

TEST_F(HydroStep, ReductionHalvesTheStepAndNeverGoesBeforeTheStart) {
  start("HYDRO_TIMESTEP 60\nDURATION_RUN 1 hrs\n");
  run_clock& c = run->clock;
  // A hot start at 3600 s: the first step is under way.
  c.time_start = 3600.0f;
  c.time_dp = 3660.0;
  flow_state& f = run->flow;
  f.p(3) = 1.0f;
  f.u(3) = 2.0f;
  timestep_reduce(*run);
  EXPECT_DOUBLE_EQ(c.dt_dp, 30.0);
  EXPECT_DOUBLE_EQ(c.time_dp, 3630.0);
  EXPECT_EQ(c.time_order, 1);
  EXPECT_EQ(c.steps_since_dt_change, 1);
  EXPECT_EQ(f.p(3), f.p1(3));
  EXPECT_EQ(f.u(3), f.u1(3));
  EXPECT_TRUE(console_has({"", " Time Step Reduced. Recalculating ..."}));
  for (const auto& l : file()) EXPECT_EQ(l.find("Recalculating"), std::string::npos);
  // A time behind the start of the step (never the driver's own) is held
  // at the start of the run.
  c.time_dp = 3610.0;
  timestep_reduce(*run);
  EXPECT_DOUBLE_EQ(c.dt_dp, 15.0);
  EXPECT_DOUBLE_EQ(c.time_dp, 3615.0);
  EXPECT_FLOAT_EQ(c.time_hours, 3615.0f / 3600.0f);
}

// A NaN in one cell: every redo fails, down to dt_base/128; the eighth
// halving stops the run (exit status 1 at the program's entry), and the
// wait for a key ends at the end of input.
TEST_F(HydroStep, NaNStateStopsTheRunAfterSevenReductions) {
  struct stop_case {
    const char* what;
    const char* cards;
    std::vector<std::string> dts;
  };
  const stop_case cases[] = {
      {"variable time step", "",
       {"60.000", "30.000", "15.000", "7.500", "3.750", "1.875", "0.938", "0.469"}},
      {"fixed time step", "VARIABLE_TIMESTEP OFF\n", {"60.000"}},
  };
  const std::regex step_line("ntime=       1,  dt=\\s*([0-9.]+), time=.*");
  for (const stop_case& sc : cases) {
    SCOPED_TRACE(sc.what);
    SetUp();
    start(std::string("HYDRO_TIMESTEP 60\nDURATION_RUN 1 hrs\n") + sc.cards);
    const int c = 23;
    run->flow.p(c) = run->flow.p1(c) = std::numeric_limits<real>::quiet_NaN();
    EXPECT_THROW(flow_time_step(*run), fatal_stop);
    const std::vector<std::string> con = lines();
    std::vector<std::string> dts;
    for (std::size_t n = 0; n < con.size(); ++n) {
      std::smatch m;
      if (!std::regex_match(con[n], m, step_line)) continue;
      dts.push_back(m[1]);
      if (dts.size() > 1) {
        ASSERT_GE(n, 3u);
        EXPECT_EQ(con[n - 1], "");
        EXPECT_EQ(con[n - 2], " Time Step Reduced. Recalculating ...");
        EXPECT_EQ(con[n - 3], "");
      }
    }
    EXPECT_EQ(dts, sc.dts);
    // The stop names the cell the value that is no number came in by.
    EXPECT_TRUE(console_has({"", "ERROR: Model is divergent", "  Please check model setup and restart run",
                             "  Water level at the start of the step not finite at cell " +
                                 std::to_string(run->geometry.file_number(c)) + " (as the grid file numbers it): NaN",
                             "   Press Enter to continue."}))
        << console.out.str();
    EXPECT_EQ(count_prefix(file(), "ERROR: Model is divergent"), 1);
  }
}

TEST_F(HydroStep, CheckEqNanReportsEachBadValueAndLeavesTheStateForTheCaller) {
  start("HYDRO_TIMESTEP 60\n");
  flow_state& f = run->flow;
  run->solver.solver_state = 3;
  check_eq_nan(*run, 4);
  EXPECT_EQ(run->solver.solver_state, 1);
  f.su(7) = f.sp(7) = std::numeric_limits<real>::quiet_NaN();
  console.out.str("");
  check_eq_nan(*run, 4);
  EXPECT_EQ(run->solver.solver_state, 0);
  EXPECT_EQ(count(" su(i)=NaN"), 1);
  EXPECT_EQ(count(" sp(i)=NaN"), 1);
  EXPECT_EQ(count_prefix(lines(), " Cell ID:"), 2);
  EXPECT_TRUE(console_has({" su(i)=NaN"}));
}

// A basin at rest: residuals of zero, every step converged, the lines a
// modeller reads, and a water balance of zeros.
TEST_F(HydroStep, BasinAtRestStepsQuietly) {
  start("HYDRO_TIMESTEP 30\nDURATION_RUN 1 hrs\nWATER_BALANCE ON\n");
  for (int step = 1; step <= 3; ++step) flow_time_step(*run);
  EXPECT_EQ(run->solver.solver_state, 2);
  array1<real> res;
  continuity_residual(*run, res);
  ASSERT_EQ(res.size(), run->geometry.ncells);
  for (int i = 1; i <= res.size(); ++i) EXPECT_EQ(res(i), 0.0f) << i;
  const std::vector<std::string> con = lines();
  EXPECT_TRUE(console_has({"", "ntime=       1,  dt=  30.000, time= 3.00000E+01"}));
  EXPECT_TRUE(console_has({"ntime=       3,  dt=  30.000, time= 9.00000E+01"}));
  // Converged before iteration 10: the line numbered 1 and the last line on
  // the console, only the last one in the file.
  const std::regex progress(" {8}[1-9]( {4}[ -][0-9]\\.[0-9]{4}E[-+][0-9]{2}){3}");
  const std::vector<std::string> in_file = file();
  int file_lines = 0, console_lines = 0;
  for (const auto& l : in_file) file_lines += std::regex_match(l, progress);
  for (const auto& l : con) console_lines += std::regex_match(l, progress);
  EXPECT_EQ(file_lines, 3);
  EXPECT_EQ(console_lines, 6);
  EXPECT_EQ(count_prefix(con, "  WSE("), 3);
  EXPECT_EQ(count(" Current     0.000E+00   0.000E+00   0.000E+00     0.000E+00   0.000E+00"), 6);
  EXPECT_EQ(count(" Current Water Percent Mass Error:   0.000E+00"), 3);
  EXPECT_EQ(count(" Cumulative Water Percent Mass Error:   0.000E+00"), 3);
}

// Rain on a wet closed basin: the storage change of each step is the rain's
// volume, the balance stays near zero and the level rises by the rain.
TEST_F(HydroStep, RainOnAWetBasinIsStoredWhole) {
  start("HYDRO_TIMESTEP 60\nDURATION_RUN 1 hrs\nWATER_BALANCE ON\n");
  run->met.pressure.precip_evap_on = true;
  run->met.pressure.precip_rate = 0.036f;  // m/h: 1e-5 m/s
  for (int step = 1; step <= 5; ++step) {
    console.out.str("");
    flow_time_step(*run);
  }
  const real rise = 0.036f * 60.0f / 3600.0f * run->clock.ramp_factor;
  EXPECT_FLOAT_EQ(run->clock.ramp_factor, 1.0f);
  EXPECT_NEAR(run->flow.p(1) * 0.101936795f, 4 * rise + rise, 1e-5f);
  double area = 0.0;
  for (int i = 1; i <= run->geometry.ncells; ++i) area += run->geometry.areap(i);
  const std::regex current(" Current   (.{11})(.{12})(.{12})(.{14})(.{12})");
  std::smatch m;
  const std::vector<std::string> con = lines();
  int found = 0;
  for (const auto& l : con) {
    if (!std::regex_match(l, m, current)) continue;
    ++found;
    const double storage = std::stod(m[1]), rain = std::stod(m[4]), balance = std::stod(m[5]);
    EXPECT_NEAR(rain, area * rise, 1e-3 * area * rise);
    EXPECT_NEAR(storage, rain, 1e-3 * rain);
    EXPECT_LT(std::fabs(balance), 1e-3 * rain);
  }
  EXPECT_EQ(found, 2);
  for (const auto& l : con) {
    if (l.find("Percent Mass Error:") == std::string::npos) continue;
    EXPECT_LT(std::fabs(std::stod(l.substr(l.find(':') + 1))), 0.1) << l;
  }
}

// The end of the step: cells that are dry or at the minimum depth lose
// their velocities and level; a cell velocity is kept within the range of
// its face-normal velocities.
TEST_F(HydroStep, StepFinishClearsDryCellsAndBoundsVelocitiesByTheFaces) {
  start("HYDRO_TIMESTEP 60\n");
  const grid_geometry& g = run->geometry;
  flow_state& f = run->flow;
  const real min_depth = run->flow_constants.min_depth;
  const int dry = 12, shallow = 13, moving = 24, still = 25;
  for (int i : {dry, shallow, moving, still}) f.u(i) = f.v(i) = 0.7f;
  f.iwet(dry) = 0;
  f.h(shallow) = min_depth;
  // A uniform 1 m/s towards +x through the moving cell; none through the
  // still one.
  for (int k = 1; k <= g.ncface(moving); ++k) f.flux(k, moving) = g.fnx(k, moving) * f.hk(k, moving) * g.ds(k, moving);
  f.u(moving) = 1.0f;
  f.v(moving) = 0.2f;
  for (int k = 1; k <= g.ncface(still); ++k) f.flux(k, still) = 0.0f;
  hydro_step_finish(*run);
  for (int i : {dry, shallow}) {
    EXPECT_EQ(f.u(i), 0.0f);
    EXPECT_EQ(f.v(i), 0.0f);
    EXPECT_EQ(f.uv(i), 0.0f);
    EXPECT_EQ(f.eta(i), -999.0f);
  }
  EXPECT_EQ(f.h(shallow), min_depth);
  EXPECT_FLOAT_EQ(f.u(moving), 1.0f);
  EXPECT_EQ(f.v(moving), 0.0f);
  EXPECT_FLOAT_EQ(f.uv(moving), 1.0f);
  EXPECT_EQ(f.u(still), 0.0f);
  EXPECT_EQ(f.v(still), 0.0f);
  EXPECT_FLOAT_EQ(f.eta(still), f.p(still) * 0.101936795f);
  f.visk(1, still) = 0.25f;
  hydro_step_finish(*run);
  EXPECT_EQ(f.visk_trans(1, still), 0.25f);
}

// A seiche in a closed basin of 30 x 30 cells (cap 20): the loop ends once
// single precision stops resolving changes, at under half the cap, and the
// levels stay within 0.1 mm of the same steps forced to the cap.
TEST_F(HydroStep, SeicheEndsEarlyWithTheLevelsOfARunToTheCap) {
  constexpr double pi = 3.14159265358979323846;
  constexpr int steps = 10;
  struct outcome {
    std::vector<real> levels;
    int iterations = 0;
  };
  auto seiche = [&](bool to_cap) {
    SetUp();
    cards({"ni=30", "nj=30", "dx=100", "dy=100", "depth=const:10"},
          "HYDRO_TIMESTEP 30\nDURATION_RUN 1 hrs\nEND_PARAMETERS\n");
    options.start_level = [](double x, double y, double) {
      return 0.1 * std::cos(pi * x / 3000.0) * std::cos(pi * y / 3000.0);
    };
    flow_startup(*run, options);
    run->clock.time_start = run->clock.time;
    run->hydro.settings.outer_to_cap = to_cap;
    outcome o;
    for (int n = 0; n < steps; ++n) {
      flow_time_step(*run);
      o.iterations += std::min(run->clock.iteration, run->hydro.settings.hydro_max_iter);
      EXPECT_NE(run->solver.solver_state, 0);
    }
    EXPECT_EQ(run->hydro.settings.hydro_max_iter, 20);
    EXPECT_EQ(run->clock.dt_halvings, 0);
    for (int i = 1; i <= run->geometry.ncells; ++i) o.levels.push_back(run->flow.p(i) * 0.101936795f);
    return o;
  };
  const outcome early = seiche(false);
  const outcome capped = seiche(true);
  EXPECT_EQ(capped.iterations, 20 * steps);
  EXPECT_LE(early.iterations, 10 * steps);
  ASSERT_EQ(early.levels.size(), capped.levels.size());
  ASSERT_EQ(early.levels.size(), 900u);
  for (std::size_t i = 0; i < early.levels.size(); ++i) EXPECT_NEAR(early.levels[i], capped.levels[i], 1e-4) << i;
  std::cout << "[ figures ] outer iterations " << early.iterations << " against " << capped.iterations << "\n";
}
