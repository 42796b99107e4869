// The hydrodynamic parameters' defaults and cards: every keyword is
// claimed, the values land where they belong, and bad values stop the run
// without taking the next card.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "coupling/roller_settings.h"
#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "frame/card_values.h"
#include "hydro/hydro_cards.h"
#include "run/model_run.h"
#include "support/diag_capture.h"

using namespace xur;
using xur::test::as_written;
using xur::test::flow_run_fixture;

namespace {

// Every keyword of the hydrodynamic cards, synonyms included, each with a
// value it accepts.
const std::vector<std::string> every_hydro_card = {
    "PARAMS_FILE case_mp.h5",
    "2D_MODE",
    "WATER_DENSITY 1025",
    "WATER_TEMPERATURE 15 C",
    "WATER_VISCOSITY_KINEMATIC 1.2e-6",
    "WATER_KINMATIC_VISCOSITY 1.2e-6",
    "MIN_DEPTH 0.05",
    "MINIMUM_DEPTH 0.05",
    "MINIMUM_WATER_DEPTH 0.05 m",
    "DRYING_DEPTH 0.05",
    "DRYING_DEPTH_ONE_CELL 0.25",
    "ONE_CELL_DRYING_DEPTH 0.25",
    "DRYING_DEPTH_TWO_CELL 0.1",
    "TWO_CELL_DRYING_DEPTH 0.1",
    "WATER_PONDING OFF",
    "ONE_CELL_WIDE_CHANNELS OFF",
    "ONE-CELL-WIDE_CHANNELS OFF",
    "NARROW_CHANNELS OFF",
    "CORIOLIS_APPROXIMATION F-PLANE",
    "CORIOLIS_PLANE F-PLANE",
    "HYDRO_TIMESTEP 60 sec",
    "VARIABLE_TIMESTEP ON",
    "ADAPTATIVE_TIMESTEP ON",
    "STARTING_DATE_TIME 2012-01-01 00:00:00",
    "STARTING_JDATE 12001",
    "STARTING_JDATE_HOUR 0",
    "DURATION_RUN 1 hrs",
    "SIMULATION_DURATION 1 hrs",
    "DURATION_RAMP 0.01",
    "RAMP_DURATION 0.01 days",
    "SPIN_UP_ITERATIONS 0",
    "SPINUP_ITERATIONS 0",
    "PREDICTOR_CORRECTOR_SCHEME OFF",
    "PREDICTOR_CORRECTOR OFF",
    "USE_ADVECTION_TERMS ON",
    "USE_MIXING_TERMS ON",
    "TURBULENCE_MODEL SUBGRID",
    "EDDY_VISCOSITY_CONSTANT 1e-6",
    "EDDY_VISCOSITY_BOTTOM 0.0667",
    "EDDY_VISCOSITY_HORIZONTAL 0.2",
    "EDDY_VISCOSITY_HORIZ 0.2",
    "EDDY_VISCOSITY_WAVE 0.5",
    "EDDY_VISCOSITY_BREAKING 0.1",
    "VISCOSITY_COEF_WAVE_BREAKING 0.1",
    "EDDY_VISCOSITY_MAX_LIMIT 20",
    "EDDY_VISCOSITY_MAX 20",
    "EDDY_VISCOSITY_MAXIMUM 20",
    "EDDY_VISCOSITY_CROSS_DIFFUSION OFF",
    "CROSS_DIFFUSION OFF",
    "WAVE_FLUX OFF",
    "WAVE_MASS_FLUX OFF",
    "STOKES_VELOCITY OFF",
    "STOKES_VELOCITIES OFF",
    "WAVE_VOLUME_FLUX OFF",
    "WAVE_TRANSPORT_VELOCITY OFF",
    "ROLLER_MASS_FLUX OFF",
    "ROLLER_VOLUME_FLUX OFF",
    "ROLLER_FLUX_VELOCITY OFF",
    "SOLUTION_SCHEME IMPLICIT",
    "RIEMANN_SOLVER HLL",
    "EXPLICIT_ORDER 1",
    "EXPLICIT_SOLUTION_ORDER 1",
    "HYDRO_MAX_ITERATIONS 0",
    "HYDRO_MAX_ITER 0",
    "SOLVER_MAX_ITER 0",
    "MATRIX_SOLVER GMRES",
    "SOLVER_TYPE GMRES",
    "PRESSURE_CORRECTION_FACTOR 0.2",
    "PRES_CORR_FAC 0.2",
    "PRES_COR_FAC 0.2",
    "PRESSURE_RELAXATION 1.0",
    "PRESSURE_RELAX 1.0",
    "PRES_RELAX 1.0",
    "VELOCITY_RELAXATION 0.8",
    "VELOCITY_RELAX 0.8",
    "VEL_RELAX 0.8",
    "SUCCESSIVE_OVER_RELAXATION_CONSTANT 1.8",
    "SOR_CONSTANT 1.8",
    "PRESSURE_ITERATIONS 0",
    "PRESSURE_ITER 0",
    "PRES_ITER 0",
    "PRESS_ITER 0",
    "VELOCITY_ITERATIONS 0",
    "VELOCITY_ITER 0",
    "VEL_ITER 0",
    "PRESSURE_MAX_RESIDUAL 1e-3",
    "PRES_MAX_RES 1e-3",
    "PRESSURE_TARGET_RESIDUAL 1e-4",
    "PRES_TARGET_RES 1e-4",
    "PRESSURE_MIN_RESIDUAL 1e-8",
    "PRES_MIN_RES 1e-8",
    "VELOCITY_MAX_RESIDUAL 0.01",
    "VEL_MAX_RES 0.01",
    "VELOCITY_TARGET_RESIDUAL 1e-3",
    "VEL_TARGET_RES 1e-3",
    "VELOCITY_MIN_RESIDUAL 1e-7",
    "VEL_MIN_RES 1e-7",
    "VELOCITY_MAX 10",
    "VELOCITY_MAXIMUM 10 m/s",
    "WSE_MAX 20",
    "WATER_SURFACE_ELEVATION_MAXIMUM 20",
    "WATER_LEVEL_MAX 20 m",
    "WATER_LEVEL_MAXIMUM 20",
    "ADVECTION_SCHEME EXPONENTIAL",
    "TEMPORAL_SCHEME TWO-LEVEL",
    "IMPLICIT_SCHEME TWO-LEVEL",
    "IMPLICIT_WEIGHTING_FACTOR 0",
    "NUM_THREADS 1",
    "OPENMP_THREADS 1",
    "SKEWNESS_CORRECTION ON",
    "VOLUME_CONSERVATION_CORRECTION OFF",
    "VOLUME_CORRECTION OFF",
    "WATER_VOLUME_CORRECTION OFF",
    "MAKE_FLOW_1D 0",
    "WATER_BALANCE OFF",
    "WATER_VOLUME_BALANCE OFF",
};

// A run after the defaults pass, its console captured, its card file in
// /cases/.
struct card_run {
  // Declared before run, so it is built first and destroyed last: the run takes its console and
  // its diagnostic file from here and must not outlive them.
  xur::test::captured_diag capture;
  std::unique_ptr<model_run> run = std::make_unique<model_run>();
  // The console and diagnostic file are set before the three default routines run, so anything
  // those routines print would be captured too and would fail the tests that expect an empty
  // console.
  card_run() {
    run->diag.console = capture.console.io();
    run->diag.diag_file = capture.diag.diag_file;
    // The path keeps its closing slash, because the parameter file's name is put straight behind
    // it: "/cases/" and "other_mp.h5" give "/cases/other_mp.h5".
    run->files.flow_path = "/cases/";
    hydro_default(*run);
    solver_default(*run);
    roller_default(*run);
  }
  // Offers one card line to the hydrodynamic card routine.
  bool card(const std::string& line) {
    // A new stream for each line leaves the model run as the one thing carried from card to card.
    // next_line must come before keyword(), since it makes the line current. The result tells
    // whether the keyword was claimed, not whether its value was good: "USE_ADVECTION_TERMS OF"
    // returns true and only warns.
    card_stream cards;
    cards.open_text(line + "\n");
    cards.next_line();
    return hydro_cards(*run, cards, cards.keyword());
  }
  // Returns all text since construction, so a comparison with "" covers the defaults pass and all
  // cards offered so far.
  std::string console() const { return capture.console.out.str(); }
};

// The cards share one run, in table order, so a later synonym overwrites an earlier one. The loop
// therefore checks the claim and not the values; the empty console afterwards shows that no value
// in the table drew a warning.
TEST(HydroCards, EveryKeywordIsClaimedAndOthersAreNot) {
  card_run r;
  for (const std::string& line : every_hydro_card) EXPECT_TRUE(r.card(line)) << line;
  EXPECT_EQ(r.console(), "");

  // A second run is needed because the first no longer holds the defaults. Cards that belong
  // elsewhere must return false and leave the record as it was: no time step, the default density
  // of 1025 and no parameter file.
  card_run other;
  EXPECT_FALSE(other.card("GRID_FILE case_grid.h5"));
  EXPECT_FALSE(other.card("MANNINGS_N_CONSTANT 0.02"));
  const model_run& run = *other.run;
  EXPECT_EQ(run.clock.dt, 0.0f);
  EXPECT_EQ(run.flow_constants.water_density, 1025.0f);
  EXPECT_EQ(run.files.params_file, "");
  EXPECT_EQ(other.console(), "");
}

// These are the values after the default routines and before hydro_init, which replaces several of
// them. Density, for example, is 1025 here but 1025.97 once the equation of state has been
// applied.
TEST(HydroCards, DefaultsOfEveryRecord) {
  card_run r;
  const model_run& run = *r.run;
  const hydro_params& hp = run.hydro.settings;
  const flow_constants& fc = run.flow_constants;
  // Option 2 stands for a value that no card gave; WATER_DENSITY and WATER_VISCOSITY_KINEMATIC set
  // their option to 0. The option is needed beside the value, because a card "WATER_DENSITY 1025"
  // writes the same number as the default and yet makes the initialisation solve for salinity
  // instead of density.
  EXPECT_EQ(hp.water_density_opt, 2);
  EXPECT_EQ(hp.water_temperature, 15.0f);
  EXPECT_EQ(hp.viscosity_opt, 2);
  EXPECT_EQ(fc.kin_viscosity, 1.1812e-6f);
  EXPECT_EQ(hp.water_salinity, 35.0f);
  EXPECT_EQ(fc.min_depth, 0.05f);
  EXPECT_EQ(hp.drying_depth_1cell, 0.25f);
  EXPECT_EQ(hp.drying_depth_2cell, 0.1f);
  EXPECT_EQ(hp.turb_model, turb_subgrid);
  EXPECT_EQ(hp.eddy_bottom, 0.0667f);
  EXPECT_EQ(hp.eddy_max, 20.0f);
  EXPECT_EQ(hp.coriolis_opt, coriolis_opt_f_plane);
  const hydro_params& hn = run.hydro.settings;
  EXPECT_EQ(hn.iter_print_interval, 10);
  // The limit is stored as the water level times 9.81, so the default of 20 m is 196.2. Code that
  // compares or prints it has to keep to that scale.
  EXPECT_EQ(hn.wse_max, 196.2f);
  EXPECT_EQ(hn.velocity_max, 10.0f);
  EXPECT_EQ(hn.riemann_solver, 2);
  EXPECT_EQ(hn.num_threads, 1);
  EXPECT_EQ(hn.max_threads, 0);
  EXPECT_TRUE(fc.SKEWNESS_CORRECTION);
  const run_clock& c = run.clock;
  EXPECT_TRUE(c.variable_dt_on);
  // The weight's valid range is 0 to 1, so -1 can mark that no card has chosen a temporal scheme.
  // A run left like this ends up with the two-level scheme.
  EXPECT_EQ(c.implicit_weight, -1.0f);
  EXPECT_EQ(c.report_interval, 20);
  EXPECT_EQ(c.dt, 0.0f);  // no default time step
  EXPECT_EQ(run.advection.advection_scheme, 4);
  // The order of the five entries is pressure, the two velocity components, then two further
  // equations. The pressure cards write the first entry and the velocity cards the second and
  // third.
  EXPECT_EQ(run.eq_solver.eq_relax.vec(), (std::vector<real>{1.0f, 0.8f, 0.8f, 0.8f, 0.8f}));
  // Zero means that no card gave a count; hydro_iteration_limits later fills such entries
  // according to the matrix solver.
  EXPECT_EQ(run.eq_solver.eq_iter_saved.vec(), std::vector<int>(5, 0));
  EXPECT_FALSE(run.coupling.roller.roller_mass_flux);
}

// Edge cases of the values, each from a fresh run after the defaults.
TEST(HydroCards, ValuesAndTheirEdgeCases) {
  // The lines are offered in order to the same run, and check sees the state after the last of
  // them. The list must not be empty, because the trace message takes its last element.
  struct value_case {
    std::vector<std::string> lines;
    std::function<void(const model_run&)> check;
  };
  // Several cases show a value being converted or limited. A ramp without a unit is in days, so
  // 0.5 becomes 12 hours, while "6 hrs" stays 6. A negative limit loses its sign: -5 becomes 5 *
  // 9.81 = 49.05. The implicit weight is held between 0 and 1, so 2.5 gives 1 and -0.3 gives 0,
  // and an explicit order of 0 or 5 ends as 1 or 2. For temperature, 59 F is (59 - 32) * 5 / 9 =
  // 15 deg C.
  const std::vector<value_case> cases = {
      {{"DURATION_RAMP 0.5"}, [](const model_run& r) { EXPECT_FLOAT_EQ(r.clock.ramp_duration, 12.0f); }},
      {{"DURATION_RAMP 6 hrs"}, [](const model_run& r) { EXPECT_FLOAT_EQ(r.clock.ramp_duration, 6.0f); }},
      {{"DURATION_RUN 2 days"},
       [](const model_run& r) {
         // One card fills two fields that have to agree: 2 days are 48 hours, and 48 * 3600 =
         // 172800 seconds.
         EXPECT_FLOAT_EQ(r.clock.duration_hours, 48.0f);
         EXPECT_FLOAT_EQ(r.clock.duration, 172800.0f);
       }},
      {{"WSE_MAX -5"}, [](const model_run& r) { EXPECT_FLOAT_EQ(r.hydro.settings.wse_max, 49.05f); }},
      {{"VELOCITY_MAX -3"}, [](const model_run& r) { EXPECT_EQ(r.hydro.settings.velocity_max, 3.0f); }},
      {{"IMPLICIT_WEIGHTING_FACTOR 2.5"}, [](const model_run& r) { EXPECT_EQ(r.clock.implicit_weight, 1.0f); }},
      {{"IMPLICIT_WEIGHTING_FACTOR -0.3"}, [](const model_run& r) { EXPECT_EQ(r.clock.implicit_weight, 0.0f); }},
      {{"TEMPORAL_SCHEME TWO-LEVEL"}, [](const model_run& r) { EXPECT_EQ(r.clock.implicit_weight, 0.0f); }},
      {{"TEMPORAL_SCHEME THREE-LEVEL"}, [](const model_run& r) { EXPECT_EQ(r.clock.implicit_weight, 1.0f); }},
      {{"2D_MODE"}, [](const model_run& r) { EXPECT_EQ(r.clock.implicit_weight, -1.0f); }},
      {{"EXPLICIT_ORDER 0"}, [](const model_run& r) { EXPECT_EQ(r.hydro.settings.explicit_order, 1); }},
      {{"EXPLICIT_ORDER 5"}, [](const model_run& r) { EXPECT_EQ(r.hydro.settings.explicit_order, 2); }},
      {{"NUM_THREADS 8"},
       [](const model_run& r) {
         // The card also fills max_threads, which is 0 after the defaults. Here it becomes 1, and
         // the request for 8 threads ends as 1; a request for 0, in the next case, is kept as it
         // is.
         EXPECT_EQ(r.hydro.settings.num_threads, 1);
         EXPECT_EQ(r.hydro.settings.max_threads, 1);
       }},
      {{"NUM_THREADS 0"}, [](const model_run& r) { EXPECT_EQ(r.hydro.settings.num_threads, 0); }},
      {{"SOLUTION_SCHEME SEMI_IMPLICIT"}, [](const model_run& r) { EXPECT_EQ(r.clock.solution_scheme, 2); }},
      {{"SOLUTION_SCHEME EXPLICIT", "SOLUTION_SCHEME IMPLICIT"},
       [](const model_run& r) { EXPECT_EQ(r.clock.solution_scheme, 0); }},
      {{"CORIOLIS_APPROXIMATION beta"}, [](const model_run& r) { EXPECT_EQ(r.hydro.settings.coriolis_opt, 2); }},
      {{"CORIOLIS_PLANE BETA-PLANE"}, [](const model_run& r) { EXPECT_EQ(r.hydro.settings.coriolis_opt, 2); }},
      {{"CORIOLIS_APPROXIMATION b", "CORIOLIS_APPROXIMATION f"},
       [](const model_run& r) { EXPECT_EQ(r.hydro.settings.coriolis_opt, 1); }},
      {{"TURBULENCE_MODEL MIXING-LENGTH"}, [](const model_run& r) { EXPECT_EQ(r.hydro.settings.turb_model, 4); }},
      {{"MATRIX_SOLVER SIP"}, [](const model_run& r) { EXPECT_EQ(r.eq_solver.solver_type, solver_sip); }},
      {{"ADVECTION_SCHEME HLPA"}, [](const model_run& r) { EXPECT_EQ(r.advection.advection_scheme, 5); }},
      {{"ADVECTION_SCHEME SMART"}, [](const model_run& r) { EXPECT_EQ(r.advection.advection_scheme, 18); }},
      {{"RIEMANN_SOLVER HLLC"}, [](const model_run& r) { EXPECT_EQ(r.hydro.settings.riemann_solver, 3); }},
      {{"VELOCITY_ITERATIONS 7"},
       [](const model_run& r) {
         // One velocity card sets both components, entries 2 and 3, in the working counts and in
         // the saved copy. The zeros around them show that the other equations still await the
         // solver's own counts.
         EXPECT_EQ(r.eq_solver.eq_iter.vec(), (std::vector<int>{0, 7, 7, 0, 0}));
         EXPECT_EQ(r.eq_solver.eq_iter_saved.vec(), (std::vector<int>{0, 7, 7, 0, 0}));
       }},
      {{"PRESSURE_ITERATIONS 50", "VELOCITY_RELAXATION 0.6"},
       [](const model_run& r) {
         // The call operator counts from 1, so eq_iter(1) is the pressure entry, the same element
         // that vec() shows first. The velocity card beside it changes entries 2 and 3 of the
         // relaxation factors and leaves pressure at 1.0.
         EXPECT_EQ(r.eq_solver.eq_iter(1), 50);
         EXPECT_EQ(r.eq_solver.eq_iter_saved(1), 50);
         EXPECT_EQ(r.eq_solver.eq_relax.vec(), (std::vector<real>{1.0f, 0.6f, 0.6f, 0.8f, 0.8f}));
       }},
      {{"HYDRO_MAX_ITERATIONS 12"},
       [](const model_run& r) {
         // The second field remembers that the limit was given. While it is zero,
         // hydro_iteration_limits derives a limit from the number of cells; with 12 in it, the
         // card's limit survives.
         EXPECT_EQ(r.hydro.settings.hydro_max_iter, 12);
         EXPECT_EQ(r.hydro.settings.hydro_max_iter0, 12);
       }},
      {{"PRESSURE_TARGET_RESIDUAL 1e-5"},
       [](const model_run& r) { EXPECT_EQ(r.hydro.settings.pres_target_res, 1e-5f); }},
      {{"WATER_DENSITY 1000"},
       [](const model_run& r) {
         EXPECT_EQ(r.flow_constants.water_density, 1000.0f);
         EXPECT_EQ(r.hydro.settings.water_density_opt, 0);
       }},
      {{"WATER_VISCOSITY_KINEMATIC 1.0e-6"},
       [](const model_run& r) {
         EXPECT_EQ(r.flow_constants.kin_viscosity, 1.0e-6f);
         EXPECT_EQ(r.hydro.settings.viscosity_opt, 0);
       }},
      {{"WATER_TEMPERATURE 59 F"}, [](const model_run& r) { EXPECT_NEAR(r.hydro.settings.water_temperature, 15.0f, 1e-4); }},
      {{"HYDRO_TIMESTEP 1e-6"},
       [](const model_run& r) {
         // The smallest step tested as valid; 5e-7 stops the run in BadHydroCardValuesStop.
         // dt_base is a double made from the single-precision value, so the exact comparison needs
         // 1e-6f widened: the double literal 1e-6 is a slightly different number.
         EXPECT_EQ(r.clock.dt, 1e-6f);
         EXPECT_EQ(r.clock.dt_prev, 1e-6f);
         EXPECT_EQ(r.clock.dt_base, static_cast<double>(1e-6f));
       }},
      {{"HYDRO_TIMESTEP 2 min"}, [](const model_run& r) { EXPECT_EQ(r.clock.dt_dp, 120.0); }},
      {{"SPIN_UP_ITERATIONS -4"}, [](const model_run& r) { EXPECT_EQ(r.clock.spinup_iterations, 0); }},
      {{"ROLLER_MASS_FLUX ON"}, [](const model_run& r) { EXPECT_TRUE(r.coupling.roller.roller_mass_flux); }},
      {{"WATER_PONDING ON", "NARROW_CHANNELS ON", "WATER_BALANCE ON", "VARIABLE_TIMESTEP OFF"},
       [](const model_run& r) {
         // Four switches in one run also show that they do not disturb each other.
         // VARIABLE_TIMESTEP is tested with OFF because its default is on, and ON would prove
         // nothing.
         EXPECT_TRUE(r.hydro.settings.ponding_on);
         EXPECT_TRUE(r.hydro.settings.narrow_channels_on);
         EXPECT_TRUE(r.hydro.settings.water_balance);
         EXPECT_FALSE(r.clock.variable_dt_on);
       }},
      // The parameter file lies beside the card file unless its name has a
      // directory; "/" is an ordinary character of a name, and a quoted
      // name keeps its blanks.
      {{"PARAMS_FILE other_mp.h5"}, [](const model_run& r) { EXPECT_EQ(r.files.params_file, "/cases/other_mp.h5"); }},
      {{"PARAMS_FILE data/other_mp.h5"},
       [](const model_run& r) { EXPECT_EQ(r.files.params_file, "data/other_mp.h5"); }},
      {{"PARAMS_FILE \"my params.h5\""},
       [](const model_run& r) { EXPECT_EQ(r.files.params_file, "/cases/my params.h5"); }},
      // Start dates; day numbers count from 1899-12-30 (checked with
      // Python's datetime).
      {{"STARTING_JDATE 12045"},
       [](const model_run& r) {
         // The card holds a two-digit year and a day of the year: 12 is 2012, and day 45 less the
         // 31 days of January is 14 February.
         EXPECT_EQ(r.clock.start_year, 2012);
         EXPECT_EQ(r.clock.start_month, 2);
         EXPECT_EQ(r.clock.start_day, 14);
         EXPECT_EQ(r.clock.start_day_of_year, 45);
         EXPECT_EQ(r.clock.start_day_number, 0.0f);  // completed by STARTING_JDATE_HOUR
       }},
      {{"STARTING_JDATE 99300"},
       [](const model_run& r) {
         // A year of 99 belongs to the 1900s, not to 2099. In 1999, not a leap year, September
         // ends on day 273, so day 300 is 27 October.
         EXPECT_EQ(r.clock.start_year, 1999);
         EXPECT_EQ(r.clock.start_month, 10);
         EXPECT_EQ(r.clock.start_day, 27);
       }},
      {{"STARTING_JDATE 12045", "STARTING_JDATE_HOUR 6"},
       [](const model_run& r) {
         // The hour card completes the date that STARTING_JDATE began. 14 February 2012 is day
         // number 40953, and 6 / 24 adds 0.25. The hours in the year count elapsed days, 44 and
         // not 45, hence 44 * 24 + 6 = 1062.
         EXPECT_EQ(r.clock.start_hour, 6);
         EXPECT_EQ(r.clock.start_day_number, 40953.25f);
         EXPECT_EQ(r.clock.start_hours_in_year, 44.0f * 24.0f + 6.0f);
         EXPECT_EQ(r.clock.start_day_of_year, 45);  // as the card wrote it
       }},
      {{"STARTING_DATE_TIME 2012-01-01 00:00:00"},
       [](const model_run& r) {
         // On 1 January at midnight the start and the beginning of its year coincide, so both hour
         // counts are equal and everything measured within the year is zero.
         EXPECT_EQ(r.clock.start_day_number, 40909.0f);
         EXPECT_EQ(r.clock.start_hours, 40909.0f * 24.0f);
         EXPECT_EQ(r.clock.start_year_hours, 40909.0f * 24.0f);
         EXPECT_EQ(r.clock.start_day_of_year, 0);
         EXPECT_EQ(r.clock.start_hours_in_year, 0.0f);
       }},
      {{"STARTING_DATE_TIME 2012-02-14 12:30:00"},
       [](const model_run& r) {
         // The fraction is 12.5 / 24 = 0.5208333. Single precision near 40953 has steps of 1/256
         // day, more than five minutes, so this comparison allows for rounding where the quarter
         // day above is exact.
         EXPECT_EQ(r.clock.start_year, 2012);
         EXPECT_EQ(r.clock.start_minute, 30);
         EXPECT_FLOAT_EQ(r.clock.start_day_number, 40953.5208333f);
         // This card counts elapsed days, so 14 February is 44, while STARTING_JDATE leaves the
         // same date as 45.
         EXPECT_EQ(r.clock.start_day_of_year, 44);
       }},
  };
  // A fresh run per case keeps one case's cards out of the next. The empty console is part of the
  // rule: values that are limited or lose their sign, such as EXPLICIT_ORDER 5 or WSE_MAX -5, are
  // changed without a warning.
  for (const value_case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    card_run r;
    for (const std::string& line : c.lines) ASSERT_TRUE(r.card(line));
    c.check(*r.run);
    EXPECT_EQ(r.console(), "");
  }
}

// ON must leave the chosen schemes alone instead of resetting them, so the first run still has the
// defaults and prints nothing.
TEST(HydroCards, SwitchingTermsOffWarnsOnlyForOff) {
  card_run on;
  ASSERT_TRUE(on.card("USE_MIXING_TERMS ON"));
  EXPECT_EQ(on.run->advection.advection_scheme, 4);
  EXPECT_EQ(on.run->hydro.settings.turb_model, turb_subgrid);
  EXPECT_EQ(on.console(), "");
  // A word that is neither ON nor OFF is warned of, as on every ON/OFF
  // card, and leaves the terms on.
  card_run neither;
  ASSERT_TRUE(neither.card("USE_ADVECTION_TERMS OF"));
  EXPECT_EQ(neither.run->advection.advection_scheme, 4);
  EXPECT_NE(neither.console().find("USE_ADVECTION_TERMS\n  Value must be either ON or OFF"), std::string::npos)
      << neither.console();

  card_run off;
  ASSERT_TRUE(off.card("USE_ADVECTION_TERMS OFF"));
  ASSERT_TRUE(off.card("USE_MIXING_TERMS OFFLINE"));  // its first three letters count
  // Switching advection off selects scheme 0. Mixing has no such entry: it is switched off by the
  // constant turbulence model with a coefficient of zero, so both fields must be set together.
  EXPECT_EQ(off.run->advection.advection_scheme, 0);
  EXPECT_EQ(off.run->hydro.settings.turb_model, turb_constant);
  EXPECT_EQ(off.run->hydro.settings.eddy_const, 0.0f);
  EXPECT_TRUE(off.capture.console_has({"", "WARNING: Turning off advection",
                                       "  Only recomended for testing or idealized cases", "", "",
                                       "WARNING: Turning off diffusion",
                                       "  Only recomended for testing or idealized cases"}));
}

// Unlike card_run, this goes through flow_startup with a card file on disk, so the order in which
// the card routines are asked and the reading of following lines are tested as well.
struct HydroCardLoop : flow_run_fixture {};

TEST_F(HydroCardLoop, EveryHydroCardPassesTheCardLoop) {
  // The whole table becomes one card file, so a card that took the following line as its value
  // would lose that line's keyword or fail on it.
  std::string text;
  for (const std::string& line : every_hydro_card) text += line + "\n";
  cards(text + "END_PARAMETERS\n");
  flow_startup(*run);
  // The card loop reports a keyword that no routine claimed with " not found"; searching for that
  // text leaves other console output free to change.
  for (const std::string& line : console.lines()) EXPECT_EQ(line.find(" not found"), std::string::npos) << line;
  EXPECT_EQ(run->files.params_file, dir.path() + "/case_mp.h5");
}

// Bad values stop the run naming the card; the next line is never taken
// as the value.
TEST_F(HydroCardLoop, BadHydroCardValuesStop) {
  // The text has no END_PARAMETERS, since the run must stop on its first line. The lines are the
  // complete diagnostic file expected after the stop.
  struct bad_case {
    std::string text;
    std::vector<std::string> lines;
  };
  // In some cases the second line would pass as the missing value, such as 12045 below
  // STARTING_JDATE. Others start with a valid number, 2.5 for a whole count or 1x045 for a date,
  // and must be refused as a whole. The step 5e-7 is echoed as 4.99999999E-07, its
  // single-precision value.
  const std::vector<bad_case> cases = {
      {"ADVECTION_SCHEME\nMATRIX_SOLVER BICGSTAB\n",
       {"", "ERROR: Invalid Card Specification: ", "ADVECTION_SCHEME", "  Missing Card Value"}},
      {"EDDY_VISCOSITY_CONSTANT abc\nNEXT 1\n",
       {"", "ERROR: Invalid Card Specification: ", "EDDY_VISCOSITY_CONSTANT abc", "  Invalid Card Value"}},
      {"PRESSURE_ITERATIONS 2.5\nNEXT 1\n",
       {"", "ERROR: Invalid Card Specification: ", "PRESSURE_ITERATIONS 2.5", "  Invalid Card Value"}},
      {"STARTING_JDATE\n12045\n", {"", "ERROR: Invalid Card Specification: ", "STARTING_JDATE", "  Missing Card Value"}},
      {"STARTING_JDATE 1x045\nNEXT 1\n",
       {"", "ERROR: Invalid Card Specification: ", "STARTING_JDATE 1x045", "  Invalid Card Value"}},
      {"PARAMS_FILE\nother_mp.h5\n", {"", "ERROR: Invalid Card Specification: ", "PARAMS_FILE", "  Missing Card Value"}},
      {"HYDRO_TIMESTEP 0\nNEXT 1\n", {"", "ERROR: Invalid time step: ", "   0.00000000", "  Card: HYDRO_TIMESTEP 0"}},
      {"HYDRO_TIMESTEP 5e-7\nNEXT 1\n", {"", "ERROR: Invalid time step: ", "   4.99999999E-07", "  Card: HYDRO_TIMESTEP 5e-7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The framework calls SetUp once per test, so it is repeated here to give each case a new run
    // and empty output.
    SetUp();
    cards(c.text);
    EXPECT_THROW(flow_startup(*run), fatal_stop);
    EXPECT_EQ(file(), as_written(c.lines));
    // The prompt goes to the console and not to the file, whose full contents were compared just
    // before.
    EXPECT_EQ(console.lines().back(), "   Press Enter to continue.");
    // In the first case the next line selects BICGSTAB. GMRES still being set shows that this line
    // was neither used as a value nor obeyed as a card. Likewise dt_base stays zero, so a refused
    // time step is not stored.
    EXPECT_EQ(run->eq_solver.solver_type, solver_gmres);
    EXPECT_EQ(run->clock.dt_base, 0.0);
  }
}

// Here the real program runs as its own process, to check the exit status that the in-process
// tests, which catch fatal_stop, cannot see. Its input is empty, so waiting for Enter must not
// hang it.
TEST(HydroCardsProgram, InvalidTimeStepEndsWithStatusOneOnEmptyInput) {
  xur::test::scratch_dir dir("timestep");
  dir.write("case.xrcards", xur::test::make_grid(dir) + "HYDRO_TIMESTEP 0 sec\nEND_PARAMETERS\n");
  auto r = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path(), "");
  EXPECT_EQ(r.status, 1);
  // as_written drops blanks at the line ends, so the searched text has none after the colon. The
  // error is searched for because the start-up prints other lines first, but the card line must be
  // the very last.
  const auto lines = as_written(xur::test::split_lines(r.output));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ERROR: Invalid time step:"), lines.end());
  EXPECT_EQ(lines.back(), "  Card: HYDRO_TIMESTEP 0 sec");
}

}  // namespace
