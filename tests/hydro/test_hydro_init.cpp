// The hydrodynamic initialisation and its summary: the equation of state,
// the derived clock, scheme, Coriolis, turbulence and solver settings, and
// the block the user sees, on small grids made by the fixture tool.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "frame/diag.h"
#include "driver/flow_run_fixture.h"
#include "hydro/hydro_init.h"
#include "hydro/maxima_report.h"
#include "hydro/water_properties.h"
#include "run/model_run.h"
#include "support/bay_telescoping.h"
#include "support/diag_capture.h"

using namespace xur;
using xur::test::as_written;
using xur::test::flow_run_fixture;
using xur::test::has_line;

namespace {

// A telescoping grid with a joint cell.
const std::string bay_tel = xur::test::bay_telescoping_text();

// Index of the first line equal to `line` at or after `from`; -1 if none.
long find_from(const std::vector<std::string>& lines, const std::string& line, long from) {
  // The start is cut to the size of the list, because expect_in_order passes one past its last
  // match and an iterator beyond the end would be undefined. A search from the end finds nothing
  // and gives -1. The start must not be negative.
  auto it = std::find(lines.begin() + std::min<long>(from, static_cast<long>(lines.size())), lines.end(), line);
  // The index counts from the beginning of the list, not from the start of the search, so callers
  // can use it directly as a position.
  return it == lines.end() ? -1 : it - lines.begin();
}

// The lines in this order (not necessarily next to each other).
void expect_in_order(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  // The search resumes behind each match, so a line listed twice, such as a blank one, has to
  // occur twice. The assertion leaves this helper alone; the calling test carries on with its
  // later checks.
  long at = 0;
  for (const std::string& line : expected) {
    const long found = find_from(lines, line, at);
    ASSERT_GE(found, 0) << "missing or out of order: \"" << line << "\"";
    at = found + 1;
  }
}

bool has_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
  // Searching backwards from position 0 can match at the beginning of a line and nowhere else.
  // Tests for an absent line use this with its label, so they hold whatever number would follow.
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Most tests here reach hydro_init through flow_startup, so defaults, cards and grid take part as
// in a real run. Two call a routine of the initialisation directly, to reach states that no card
// gives.
struct HydroInit : flow_run_fixture {};

// The fixed fields of the block were written by gfortran 12 with the same
// edit descriptors (F8.2, F9.2, ES11.3, I4, I2.2, F9.3, F11.3, F10.3, F8.3,
// ES10.3, F6.3, I3, ES8.2, F7.3) for the same single-precision values.
TEST_F(HydroInit, SummaryBlockInItsOrder) {
  // Units are mixed on purpose: the summary must turn 2 days into 48 hours and a ramp of 0.5 days
  // into 12 hours. Latitude 30 gives the Coriolis value 7.272E-05, half of 2 Omega.
  cards("HYDRO_TIMESTEP 60\nDURATION_RUN 2 days\nDURATION_RAMP 0.5\nSTARTING_DATE_TIME 2012-01-01 00:00:00\n"
        "AVERAGE_LATITUDE 30\nEND_PARAMETERS\n");
  flow_startup(*run);
  // The block is compared as a whole, so a new or moved summary line needs its entry here in the
  // same place. Density shows 1025.97, computed from temperature and salinity, and not the 1025
  // set by the defaults.
  const std::vector<std::string> block = {
      "Hydrodynamics",
      "  Water Properties:",
      "    Temperature:                15.00 deg C",
      "    Salinity:                   35.00 ppt",
      "      Note: Used for constant viscosity and density if not specified",
      "    Density:                    1025.97 kg/m^3",
      "    Kinematic Viscosity:        1.181E-06 m^2/s",
      "  Timing",
      "    Simulation Start Time:      2012-01-01 00:00:00 UTC",
      "    Hydrodynamic time step:       60.000 sec",
      "         Note: Same time step for sediment, morphology change and salinity",
      "    Simulation Duration:         48.000 hours",
      "    Ramp Duration:              12.000 hours",
      "  Wetting and Drying",
      "    Drying Depth:               0.050 m",
      "    Water Ponding:              OFF",
      "    Narrow Channels:            OFF",
      "  Coriolis Approximation:       F-PLANE",
      "    Average Latitude:           30.000 deg",
      "    Constant Value:             7.272E-05 1/s",
      "  Turbulence Model:             SUBGRID",
      "    Coefficients",
      "    Constant:                   1.000E-06",
      "    Current Bottom Shear:       0.067",
      "    Current Horizontal Shear:   0.200",
      "  Numerical Methods",
      "    Solution Scheme:            IMPLICIT",
      "    Temporal Scheme:            TWO-LEVEL",
      "    Advection Scheme:           EXPONENTIAL",
      "    Matrix Solver:              GMRES",
      "    Maximum Solver Iterations:   20",
      "    Pressure Iterations:         20",
      "    Velocity Iterations:          5",
      "    Pressure Relaxation:         1.000",
      "    Velocity Relaxation:         0.800",
      "    Pressure Max Residual:      1.00E-03",
      "    Pressure Target Residual:   1.00E-04",
      "    Pressure Min Residual:      1.00E-08",
      "    Velocity Max Residual:      1.00E-02",
      "    Velocity Target Residual:   1.00E-03",
      "    Velocity Min Residual:      1.00E-07",
      "    Skewness Correction:        OFF",
      "    Slope Limiter:              NONE",
      "    Spatial Derivative Scheme:  CBGG",
      "    Maximum Number of Threads:    0",
      "    Number of Threads used:       1",
  };
  // The whole block, line after line, on the console and in the file.
  for (const auto& shown : {as_written(lines()), as_written(file())}) {
    // A result of 0 would be refused as well as -1, because the line before the heading is read
    // next and has to be blank.
    const long first = find_from(shown, "Hydrodynamics", 0);
    ASSERT_GE(first, 1);
    EXPECT_EQ(shown[static_cast<std::size_t>(first - 1)], "");
    // Checked before the range is copied: a summary cut short would otherwise make the end
    // iterator run past the list.
    ASSERT_LE(first + static_cast<long>(block.size()), static_cast<long>(shown.size()));
    EXPECT_EQ(std::vector<std::string>(shown.begin() + first, shown.begin() + first + static_cast<long>(block.size())),
              block);
  }
  // A flow-only run has no wave lines.
  EXPECT_FALSE(has_prefix(lines(), "  Wave Mass Flux:"));
  EXPECT_FALSE(has_prefix(lines(), "    Wave Bottom Shear:"));
  EXPECT_FALSE(has_prefix(lines(), "    Wave Breaking:"));
}

TEST_F(HydroInit, SummaryOnATelescopingGridAndWithoutAStartDate) {
  // Without a start date the year, month and day stay zero and are printed as they are, with the
  // time at midnight.
  cards("HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  // The file has to exist before flow_startup, which picks it up beside the card file. The
  // telescoping grid turns the skewness correction on and selects CBGGCR, where the plain grid of
  // the previous test has OFF and CBGG.
  dir.write("case.tel", bay_tel);
  flow_startup(*run);
  const auto shown = as_written(lines());
  EXPECT_TRUE(has_line(shown, "    Simulation Start Time:         0-00-00 00:00:00 UTC"));
  EXPECT_TRUE(has_line(shown, "    Skewness Correction:        ON"));
  EXPECT_TRUE(has_line(shown, "    Spatial Derivative Scheme:  CBGGCR"));
}

TEST_F(HydroInit, SummaryVariants) {
  // The cards are added to a minimal card file, and the lines may have others between them.
  struct variant {
    std::string cards;
    std::vector<std::string> lines;  // in this order
  };
  // Each case brings out a line or format missing from the default block: "Central Value" for the
  // beta plane, the SOR constant with that solver, and the weighting factor with three levels. A
  // bottom coefficient of 100 changes to 1.000E+02, where the default prints as 0.067.
  const std::vector<variant> cases = {
      {"CORIOLIS_APPROXIMATION BETA-PLANE\nAVERAGE_LATITUDE 30\n",
       {"  Coriolis Approximation:       BETA-PLANE", "    Average Latitude:           30.000 deg",
        "    Central Value:               7.272E-05 1/s"}},
      {"MATRIX_SOLVER GAUSS-SEIDEL-SOR\n",
       {"    Matrix Solver:              GAUSS-SEIDEL-SOR", "    SOR Constant:               1.800",
        "    Maximum Solver Iterations:   30", "    Pressure Iterations:         80"}},
      {"NARROW_CHANNELS ON\nWATER_PONDING ON\n",
       {"    Water Ponding:              ON", "    Narrow Channels:            ON", "  Coriolis Approximation:       F-PLANE"}},
      {"TURBULENCE_MODEL FALCONER\nEDDY_VISCOSITY_BOTTOM 100\n",
       {"  Turbulence Model:             FALCONER", "    Coefficients", "    Constant:                   1.000E-06",
        "  Numerical Methods"}},
      {"TURBULENCE_MODEL PARABOLIC\nEDDY_VISCOSITY_BOTTOM 100\n",
       {"    Current Bottom Shear:       1.000E+02", "  Numerical Methods"}},
      {"TEMPORAL_SCHEME THREE-LEVEL\nNUM_THREADS 4\n",
       {"    Temporal Scheme:            THREE-LEVEL", "    Implicit Weighting Factor:  1.000",
        "    Maximum Number of Threads:    1", "    Number of Threads used:       1"}},
  };
  for (const variant& c : cases) {
    SCOPED_TRACE(c.cards);
    SetUp();
    // The time step comes first in every case because a run without one stops before the summary.
    cards("HYDRO_TIMESTEP 60\n" + c.cards + "END_PARAMETERS\n");
    flow_startup(*run);
    const auto shown = as_written(lines());
    expect_in_order(shown, c.lines);
    // The constant and FALCONER models show only the constant coefficient.
    if (c.cards.find("FALCONER") != std::string::npos) {
      // The bottom coefficient was set to 100 by the card, yet it must not be printed, since this
      // model's summary ends with the constant.
      EXPECT_FALSE(has_prefix(shown, "    Current Bottom Shear:"));
      EXPECT_FALSE(has_prefix(shown, "    Current Horizontal Shear:"));
    }
    if (c.cards.find("PARABOLIC") != std::string::npos) {
      // The parabolic model shows the bottom coefficient but not the horizontal one, so it lies
      // between FALCONER and SUBGRID, which shows both.
      EXPECT_FALSE(has_prefix(shown, "    Current Horizontal Shear:"));
    }
  }
}

TEST_F(HydroInit, WavesAddTheirLinesInCoupledRuns) {
  cards("HYDRO_TIMESTEP 60\nWAVE_MASS_FLUX ON\nROLLER_MASS_FLUX ON\nEND_PARAMETERS\n");
  // The mode is set on the run itself, before the start-up; the two flux cards alone would not
  // make the run a coupled one.
  run->control.run_mode = mode_waves_from_datasets;
  // No wave datasets: the steering start-up stops the run once every
  // module has printed its settings.
  EXPECT_THROW(flow_startup(*run), fatal_stop);
  // The order pins where the wave lines go: the fluxes between the narrow channels and Coriolis,
  // the two wave coefficients behind the horizontal one. No card sets these coefficients, so 0.500
  // and 0.100 are their defaults.
  expect_in_order(as_written(lines()),
                  {"    Narrow Channels:            OFF", "  Wave Mass Flux:               ON",
                   "    Roller Mass Flux:           ON", "  Coriolis Approximation:       F-PLANE",
                   "    Current Horizontal Shear:   0.200", "    Wave Bottom Shear:          0.500",
                   "    Wave Breaking:              0.100", "  Numerical Methods"});
}

// Density and salinity: the equation of state one way or the other.
TEST_F(HydroInit, EquationOfStateAndViscosity) {
  // Lines in present must match completely, whereas those in absent are beginnings, so that a
  // label is found with any value behind it.
  struct eos_case {
    std::string cards;
    std::vector<std::string> present, absent;
    std::function<void(const model_run&)> check;
  };
  // Without a density card, density follows from temperature and salinity; with one, salinity is
  // solved from the density. With density and viscosity both given, no salinity is needed and
  // neither its line nor the note appears.
  const std::vector<eos_case> cases = {
      {"", {"    Density:                    1025.97 kg/m^3"}, {},
       [](const model_run& r) {
         // UNESCO (1981) at 15 deg C, 35 ppt: 1025.9728 kg/m^3 (Fofonoff and
         // Millard 1983), 1025.97266 in single precision; the viscosity is
         // 1.21185e-3 Pa s over that density.
         EXPECT_NEAR(r.flow_constants.water_density, 1025.9728f, 2e-4f);
         EXPECT_NEAR(r.flow_constants.kin_viscosity, 1.18117e-6f, 1e-10f);
       }},
      {"WATER_DENSITY 1000\n", {"    Salinity:                    1.16 ppt", "    Density:                    1000.00 kg/m^3"},
       {},
       [](const model_run& r) {
         // The density of the card is kept exactly, and the salinity moves to fit it: 1000 kg/m^3
         // at 15 deg C needs about 1.16 ppt in place of the default 35.
         EXPECT_NEAR(r.hydro.settings.water_salinity, 1.161f, 0.001f);
         EXPECT_EQ(r.flow_constants.water_density, 1000.0f);
       }},
      {"WATER_DENSITY 1025\n", {"    Salinity:                   33.74 ppt"}, {},
       [](const model_run& r) { EXPECT_NEAR(r.hydro.settings.water_salinity, 33.738f, 0.001f); }},
      {"WATER_DENSITY 1025\nWATER_VISCOSITY_KINEMATIC 1.0e-6\n", {"    Kinematic Viscosity:        1.000E-06 m^2/s"},
       {"    Salinity:", "      Note: Used for constant"},
       [](const model_run& r) { EXPECT_EQ(r.flow_constants.kin_viscosity, 1.0e-6f); }},
      // Lighter than fresh water at 15 deg C (999.10 kg/m^3): no salinity
      // gives it.
      {"WATER_DENSITY 998\n",
       {"WARNING: Water density below that of fresh water at the water temperature",
        "    Salinity:                    0.00 ppt"},
       {},
       [](const model_run& r) {
         // Salinity stops at zero instead of going negative. The viscosity then divides by the
         // card's 998, not by the fresh-water density of 999.10, so the run keeps the density it
         // was given.
         EXPECT_EQ(r.hydro.settings.water_salinity, 0.0f);
         EXPECT_TRUE(std::isfinite(r.flow_constants.kin_viscosity));
         EXPECT_NEAR(r.flow_constants.kin_viscosity, seawater_dynamic_viscosity(15.0f, 0.0f) / 998.0f, 1e-12f);
       }},
      {"WATER_TEMPERATURE 5\n", {"    Density:                    1027.68 kg/m^3"}, {},
       // 1027.67547 kg/m^3 at 5 deg C, 35 ppt.
       [](const model_run& r) { EXPECT_NEAR(r.flow_constants.water_density, 1027.67547f, 2e-4f); }},
  };
  for (const eos_case& c : cases) {
    SCOPED_TRACE(c.cards);
    SetUp();
    cards("HYDRO_TIMESTEP 60\n" + c.cards + "END_PARAMETERS\n");
    flow_startup(*run);
    const auto shown = as_written(lines());
    // Exact matches for the wanted lines, beginnings for the unwanted ones; each failure names the
    // line, as the trace names just the cards.
    for (const std::string& l : c.present) EXPECT_TRUE(has_line(shown, l)) << l;
    for (const std::string& l : c.absent) EXPECT_FALSE(has_prefix(shown, l)) << l;
    c.check(*run);
  }
}

// The functions are called without a run or a grid, so a failure here points to the equation of
// state itself and not to the cards or the summary.
TEST(EquationOfState, SalinitySearchAndFreshWater) {
  // The inverse of the UNESCO density at 15 deg C, two secant steps from
  // 25 and 35 ppt.
  const salinity_search fresh_ish = salinity_from_density(15.0f, 1000.0f);
  EXPECT_NEAR(fresh_ish.salinity, 1.161f, 0.0005f);
  // The number of steps is pinned as well as the result, so a change of the starting values or of
  // the stopping rule shows even when the salinity stays right.
  EXPECT_EQ(fresh_ish.iterations, 2);
  EXPECT_FALSE(fresh_ish.fresher);
  const salinity_search sea = salinity_from_density(15.0f, 1025.0f);
  EXPECT_NEAR(sea.salinity, 33.738f, 0.0005f);
  EXPECT_EQ(sea.iterations, 2);
  // The way back: the salinity found, put into the density function, must return the 1025 that the
  // search started from.
  EXPECT_NEAR(seawater_density_b(15.0f, sea.salinity), 1025.0f, 0.001f);

  // Check values of the equation of state itself (Fofonoff and Millard
  // 1983): 999.96675 at 5 deg C, 0 ppt; fresh water at 15 deg C 999.10.
  EXPECT_NEAR(seawater_density_b(5.0f, 0.0f), 999.96675f, 1e-4f);
  EXPECT_NEAR(seawater_density_b(15.0f, 0.0f), 999.10f, 0.005f);
  const salinity_search light = salinity_from_density(15.0f, 998.0f);
  // 998 lies below the 999.10 of fresh water, so the search sets fresher and returns zero. That
  // flag is what tells this zero from a true salinity of zero.
  EXPECT_TRUE(light.fresher);
  EXPECT_EQ(light.salinity, 0.0f);
  // Fresh-water viscosity at 15 deg C.
  EXPECT_NEAR(water_kinematic_viscosity(15.0f), 1.1392e-6f, 1e-10f);
}

TEST_F(HydroInit, FreshWaterViscosityOption) {
  // No card selects it; the option still works.
  cards("HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  // The full start-up comes first to provide the grid and the settings. The option is then changed
  // by hand and hydro_init called again, which must replace the sea-water viscosity of about
  // 1.181e-6 by the lower fresh-water value.
  flow_startup(*run);
  run->hydro.settings.viscosity_opt = viscosity_fresh;
  hydro_init(*run);
  EXPECT_NEAR(run->flow_constants.kin_viscosity, 1.1392e-6f, 1e-10f);
}

// Settings that the initialisation derives, one run each.
TEST_F(HydroInit, DerivedSettings) {
  // The shape comes last and has a default, so most cases leave it out and get the fixture's usual
  // grid. Where given, it describes another grid, for example one with a latitude of its own.
  struct derived_case {
    std::string cards;
    std::function<void(const model_run&)> check;
    std::vector<std::string> shape = {};
  };
  const std::vector<derived_case> cases = {
      {"", [](const model_run& r) {
         // Without a ramp card the ramp lasts one time step, 60 s or 60 / 3600 hours. That makes
         // at most one ramp step, so the factor starts at 1 and the forcing is complete from the
         // beginning.
         EXPECT_FLOAT_EQ(r.clock.ramp_duration, 60.0f / 3600.0f);
         EXPECT_LE(r.clock.ramp_steps, 1);
         EXPECT_EQ(r.clock.ramp_factor, 1.0f);
         EXPECT_EQ(r.clock.time_order, 1);
         EXPECT_EQ(r.clock.report_interval, 20);
         // With first order in time the second old level is not used, so its arrays stay empty.
         // Code that reads them must look at time_order first.
         EXPECT_TRUE(r.flow.u2.empty());
         EXPECT_EQ(r.flow_constants.min_depth, 0.05f);
         EXPECT_EQ(r.hydro.settings.drying_depth_1cell, 0.25f);
         EXPECT_EQ(r.hydro.settings.drying_depth_2cell, 0.1f);
         EXPECT_FALSE(r.flow_constants.SKEWNESS_CORRECTION);  // plain Cartesian grid
       }},
      {"DURATION_RAMP 1 hrs\n", [](const model_run& r) {
         // One hour holds 3600 / 60 = 60 steps, and with a real ramp the factor starts from 0.
         EXPECT_EQ(r.clock.ramp_steps, 60);
         EXPECT_EQ(r.clock.ramp_factor, 0.0f);
       }},
      {"TEMPORAL_SCHEME THREE-LEVEL\n", [](const model_run& r) {
         // A weight of 1 gives the second-order backward difference with factors 1.5, 2 and 0.5.
         // The first equals the sum of a unit step and half the weight, and 1.5 - 2 + 0.5 = 0, so
         // a steady state gives no time derivative.
         EXPECT_EQ(r.clock.time_order, 2);
         EXPECT_EQ(r.flow_constants.time_w0, 1.5f);
         EXPECT_EQ(r.flow_constants.time_w1, 2.0f);
         EXPECT_EQ(r.flow_constants.time_w2, 0.5f);
         // All four arrays of the second level must have the full ncellsD length, since they are
         // switched on together by the one order setting.
         for (const array1<real>* a : {&r.flow.u2, &r.flow.v2, &r.flow.p2, &r.flow.h2}) {
           EXPECT_EQ(a->size(), r.geometry.ncellsD);
         }
       }},
      // The explicit schemes fall back to the implicit one, so that the
      // second level exists exactly when the weight switches it on.
      {"SOLUTION_SCHEME EXPLICIT\nIMPLICIT_WEIGHTING_FACTOR 0.5\n", [](const model_run& r) {
         // Half the weight is added to 1, so 0.5 gives time_w0 = 1.25. Any weight large enough to
         // count selects second order, not just the full 1 of THREE-LEVEL.
         EXPECT_EQ(r.clock.solution_scheme, 0);
         EXPECT_EQ(r.clock.time_order, 2);
         EXPECT_EQ(r.flow.u2.size(), r.geometry.ncellsD);
         EXPECT_EQ(r.flow_constants.time_w0, 1.25f);
       }},
      {"IMPLICIT_WEIGHTING_FACTOR 0.00005\n", [](const model_run& r) {
         // A weight this close to zero is treated as zero: the scheme stays first order and no
         // memory is taken for a second level.
         EXPECT_EQ(r.clock.time_order, 1);
         EXPECT_TRUE(r.flow.u2.empty());
       }},
      {"NARROW_CHANNELS OFF\nDRYING_DEPTH 0.1\nDRYING_DEPTH_ONE_CELL 0.7\n", [](const model_run& r) {
         // With narrow channels off, both depths are derived from the drying depth: 5 * 0.1 = 0.5
         // and 2 * 0.1 = 0.2. The 0.7 of the card is replaced, and the drying depth also becomes
         // the minimum depth.
         EXPECT_FLOAT_EQ(r.hydro.settings.drying_depth_1cell, 0.5f);
         EXPECT_FLOAT_EQ(r.hydro.settings.drying_depth_2cell, 0.2f);
         EXPECT_FLOAT_EQ(r.flow_constants.min_depth, 0.1f);
       }},
      {"NARROW_CHANNELS ON\nDRYING_DEPTH 0.1\n", [](const model_run& r) {
         // With narrow channels on, the two depths are left alone. They keep their defaults of
         // 0.25 and 0.1 and do not follow the larger drying depth.
         EXPECT_EQ(r.hydro.settings.drying_depth_1cell, 0.25f);
         EXPECT_EQ(r.hydro.settings.drying_depth_2cell, 0.1f);
       }},
      {"MIN_DEPTH 0.01\n", [](const model_run& r) { EXPECT_EQ(r.flow_constants.min_depth, 0.05f); }},
      // 2 Omega sin 30 deg = 1.45444108e-4 / 2.
      {"AVERAGE_LATITUDE 30\n", [](const model_run& r) {
         EXPECT_NEAR(r.hydro.settings.coriolis_f0, 7.2722e-5f, 1e-9f);
         // The array covers all ncellsD entries, not just the ncells real cells, and on the
         // f-plane each entry is the same number, so the comparison can be exact.
         ASSERT_EQ(r.flow.fcor.size(), r.geometry.ncellsD);
         for (real f : r.flow.fcor) EXPECT_EQ(f, r.hydro.settings.coriolis_f0);
       }},
      {"AVERAGE_LATITUDE 30\nCORIOLIS_APPROXIMATION BETA-PLANE\n", [](const model_run& r) {
         // Beta is 2 Omega cos 30 deg over the earth's radius: 1.2596e-4 / 6.371e6 = 1.977e-11 per
         // metre and second.
         EXPECT_NEAR(r.hydro.settings.coriolis_beta, 1.977e-11f, 1e-14f);
         const grid_geometry& g = r.geometry;
         // The plane is centred on the mean of the cells' y_global, so the test computes that mean
         // itself, in double precision to keep the sum exact enough. The parameter grows with y
         // from coriolis_f0 at the mean.
         double mean = 0.0;
         for (int i = 1; i <= g.ncells; ++i) mean += g.y_global(i);
         mean /= g.ncells;
         for (int i = 1; i <= g.ncells; ++i) {
           const real f = r.flow.fcor(i);
           // Cells within 1 m of the mean are left out of the sign check. Over 1 m the parameter
           // changes by about 2e-11, just a few steps of single precision near 7.3e-5, so rounding
           // could decide the result.
           if (g.y_global(i) > mean + 1.0) {
             EXPECT_GT(f, r.hydro.settings.coriolis_f0);
           }
           if (g.y_global(i) < mean - 1.0) {
             EXPECT_LT(f, r.hydro.settings.coriolis_f0);
           }
           EXPECT_NEAR(f, r.hydro.settings.coriolis_f0 + r.hydro.settings.coriolis_beta * (g.y_global(i) - mean), 2e-11f);
         }
       }},
      {"AVERAGE_LATITUDE 30\n", [](const model_run& r) {
         // The grid file brings its own latitude of 45 degrees, which wins over the 30 of the
         // card, and the Coriolis value must follow the grid.
         EXPECT_FLOAT_EQ(r.grid.avg_lat, 45.0f);
         EXPECT_NEAR(r.hydro.settings.coriolis_f0, 1.45444108e-4f * std::sin(45.0f * 0.0174532924f), 1e-9f);
       }, {"ni=4", "nj=3", "dx=10", "dy=10", "depth=const:2", "lat=const:45"}},
      {"TURBULENCE_MODEL SUBGRID\nEDDY_VISCOSITY_HORIZONTAL 0\n",
       [](const model_run& r) { EXPECT_EQ(r.hydro.settings.turb_model, turb_parabolic); }},
      {"TURBULENCE_MODEL MIXING-LENGTH\n", [](const model_run& r) {
         // The default horizontal coefficient of 0.2 enters squared: 100 * 0.2 * 0.2 = 4.
         // eddy_len4 is the square of that, 16, so the two fields have to be derived together.
         EXPECT_EQ(r.hydro.settings.turb_model, turb_mixing_length);
         EXPECT_FLOAT_EQ(r.hydro.settings.eddy_len2, 100.0f * 0.2f * 0.2f);
         EXPECT_FLOAT_EQ(r.hydro.settings.eddy_len4, 16.0f);
       }},
      {"USE_MIXING_TERMS OFF\n", [](const model_run& r) {
         EXPECT_EQ(r.hydro.settings.turb_model, turb_constant);
         // The exponential scheme weighs flow against diffusion and has nothing to weigh once
         // diffusion is zero; its limit is upwind. HLPA does not depend on that ratio and stays in
         // the next case.
         EXPECT_EQ(r.advection.advection_scheme, 1);  // EXPONENTIAL -> UPWIND
       }},
      {"USE_MIXING_TERMS OFF\nADVECTION_SCHEME HLPA\n",
       [](const model_run& r) { EXPECT_EQ(r.advection.advection_scheme, 5); }},
      {"PRESSURE_ITERATIONS 50\n", [](const model_run& r) {
         // The card's count replaces the pressure entry, and the four zeros are filled with the
         // GMRES counts. The saved copy has to receive the same list.
         EXPECT_EQ(r.eq_solver.eq_iter.vec(), (std::vector<int>{50, 5, 5, 3, 3}));
         EXPECT_EQ(r.eq_solver.eq_iter_saved.vec(), (std::vector<int>{50, 5, 5, 3, 3}));
       }},
      {"HYDRO_MAX_ITERATIONS 7\n", [](const model_run& r) {
         EXPECT_EQ(r.hydro.settings.hydro_max_iter, 7);
         EXPECT_EQ(r.hydro.settings.hydro_max_iter0, 7);
       }},
  };
  for (const derived_case& c : cases) {
    SCOPED_TRACE(c.cards);
    SetUp();
    // Two forms of the fixture's cards call: one with its usual grid, the other building the grid
    // that the shape describes.
    if (c.shape.empty()) {
      cards("HYDRO_TIMESTEP 60\n" + c.cards + "END_PARAMETERS\n");
    } else {
      cards(c.shape, "HYDRO_TIMESTEP 60\n" + c.cards + "END_PARAMETERS\n");
    }
    flow_startup(*run);
    c.check(*run);
  }
}

TEST_F(HydroInit, SolverCountsByType) {
  struct solver_case {
    std::string cards;
    bool telescoping;
    int solver_type;
    std::vector<int> counts;
    std::vector<std::string> warning;
  };
  // A solver that cannot be used is replaced by GMRES before the counts are chosen, so the ADI
  // case must show 20 for pressure and not ADI's own 40. SIP stays on the plain grid and gives way
  // on the telescoping one.
  const std::vector<solver_case> cases = {
      {"", false, solver_gmres, {20, 5, 5, 3, 3}, {}},
      {"MATRIX_SOLVER ADI\n", false, solver_gmres, {20, 5, 5, 3, 3},
       {"", "WARNING: Matrix Solver ADI is not available", "  Using GMRES"}},
      {"MATRIX_SOLVER SIP\n", false, solver_sip, {30, 7, 7, 5, 5}, {}},
      {"MATRIX_SOLVER SIP\n", true, solver_gmres, {20, 5, 5, 3, 3},
       {"", "WARNING: Matrix Solver SIP needs a Cartesian grid without telescoping or mesh cells", "  Using GMRES"}},
      {"MATRIX_SOLVER BICGSTAB\n", false, solver_bicgstab, {15, 5, 5, 5, 5}, {}},
      {"MATRIX_SOLVER GAUSS-SEIDEL\n", false, solver_gauss_seidel, {100, 30, 30, 15, 15}, {}},
  };
  for (const solver_case& c : cases) {
    SCOPED_TRACE(c.cards + (c.telescoping ? " telescoping" : ""));
    SetUp();
    cards("HYDRO_TIMESTEP 60\n" + c.cards + "END_PARAMETERS\n");
    // Written after SetUp, which starts the case afresh, and before the start-up reads the grid.
    if (c.telescoping) dir.write("case.tel", bay_tel);
    flow_startup(*run);
    const model_run& r = *run;
    EXPECT_EQ(r.eq_solver.solver_type, c.solver_type);
    EXPECT_EQ(r.eq_solver.eq_iter.vec(), c.counts);
    EXPECT_EQ(r.eq_solver.eq_iter_saved.vec(), c.counts);
    // The limit is a base plus one iteration per 10000 cells, or per 5000 for Gauss-Seidel. The
    // division is between integers, so a grid smaller than the divisor adds nothing.
    const int base = c.solver_type == solver_gauss_seidel ? 30 : 20;
    const int divisor = c.solver_type == solver_gauss_seidel ? 5000 : 10000;
    EXPECT_EQ(r.hydro.settings.hydro_max_iter, r.geometry.ncells / divisor + base);
    EXPECT_EQ(r.eq_solver.eq_res_first.vec(), std::vector<real>(5, 1e10f));
    if (!c.warning.empty()) {
      const auto shown = as_written(lines());
      bool found = false;
      // The warning has to appear as neighbouring lines. Adding its length to the index, rather
      // than subtracting it from the unsigned size, keeps the loop from running wild when the
      // output is shorter than the warning.
      for (std::size_t i = 0; i + c.warning.size() <= shown.size(); ++i) {
        found = found || std::equal(c.warning.begin(), c.warning.end(), shown.begin() + static_cast<long>(i));
      }
      EXPECT_TRUE(found);
    }
  }
}

// Cards whose value the initialisation replaces, or that act only in the
// debug mode, say so once; the summary prints only what the run uses.
TEST_F(HydroInit, CardsWithoutEffectSaySo) {
  // The lines in shown must stand directly below each other, which is stricter than the ordered
  // search used for the summary variants.
  struct quiet_case {
    std::string cards;
    std::vector<std::string> shown;   // in this order
    std::vector<std::string> absent;  // line beginnings
  };
  // A depth of 0.5 from MINIMUM_DEPTH loses to the drying depth of 0.1, and the warning quotes the
  // value that counts. In debug mode the level limit appears as 20 m, so the summary takes the
  // factor 9.81 out again.
  const std::vector<quiet_case> cases = {
      {"MINIMUM_DEPTH 0.5\nDRYING_DEPTH 0.1\n",
       {"WARNING: MINIMUM_DEPTH has no effect", "  The floor of the water depth is DRYING_DEPTH (0.100 m)"}, {}},
      {"DRYING_DEPTH_TWO_CELL 0.3\nNARROW_CHANNELS ON\n",
       {"WARNING: DRYING_DEPTH_TWO_CELL has no effect"}, {"    Two-cell Drying Depth:", "    One-cell"}},
      {"WSE_MAX 3\n",
       {"WARNING: WSE_MAX has no effect without DEBUG_MODE ON",
        "  The convergence test ends a step on the residuals alone"},
       {"    Water Level Max:", "    Velocity Max:"}},
      {"VELOCITY_MAX 3\nDEBUG_MODE ON\n", {"    Water Level Max:             20.000 m", "    Velocity Max:                 3.000 m/s"},
       {"WARNING: VELOCITY_MAX"}},
  };
  for (const quiet_case& c : cases) {
    SCOPED_TRACE(c.cards);
    SetUp();
    cards("HYDRO_TIMESTEP 60\n" + c.cards + "END_PARAMETERS\n");
    flow_startup(*run);
    const auto shown = as_written(lines());
    bool found = false;
    for (std::size_t i = 0; i + c.shown.size() <= shown.size(); ++i) {
      found = found || std::equal(c.shown.begin(), c.shown.end(), shown.begin() + static_cast<long>(i));
    }
    // A missing warning fails here without naming a line, so the trace with the cards tells which
    // case it was.
    EXPECT_TRUE(found);
    for (const std::string& a : c.absent) EXPECT_FALSE(has_prefix(shown, a)) << a;
  }
}

TEST(HydroIterationLimits, GrowWithTheNumberOfCells) {
  // A bare run is enough: the function needs the cell count and the solver type, which makes large
  // grids testable without building one.
  model_run run;
  run.geometry.ncells = 120000;
  run.eq_solver.solver_type = solver_gmres;
  hydro_iteration_limits(run);
  // 120000 / 10000 = 12, added to the GMRES base of 20.
  EXPECT_EQ(run.hydro.settings.hydro_max_iter, 32);
  // Cleared by hand, because a value in this field counts as given and would keep the 32 of the
  // first call. For Gauss-Seidel the limit is then 120000 / 5000 + 30 = 54.
  run.hydro.settings.hydro_max_iter0 = 0;
  run.eq_solver.solver_type = solver_gauss_seidel;
  hydro_iteration_limits(run);
  EXPECT_EQ(run.hydro.settings.hydro_max_iter, 54);
  // Counts given by cards stay; the others follow the solver.
  EXPECT_EQ(run.eq_solver.eq_iter.vec(), (std::vector<int>{20, 5, 5, 3, 3}));
  // ADI derives no outer-iteration limit.
  model_run adi;
  adi.eq_solver.solver_type = solver_adi;
  hydro_iteration_limits(adi);
  EXPECT_EQ(adi.hydro.settings.hydro_max_iter, 0);
  // These are ADI's own counts, reached by calling the function directly; in a start-up the solver
  // has already been changed to GMRES.
  EXPECT_EQ(adi.eq_solver.eq_iter.vec(), (std::vector<int>{40, 10, 10, 10, 10}));
}

TEST_F(HydroInit, ChoicesAndTheirMessages) {
  // A limit too wide for its field.
  cards("HYDRO_TIMESTEP 60\nHYDRO_MAX_ITERATIONS 1000\nSOLUTION_SCHEME EXPLICIT\nEND_PARAMETERS\n");
  flow_startup(*run);
  auto shown = as_written(lines());
  // The number has a field of three characters, and one that does not fit is shown as asterisks,
  // as Fortran does, instead of widening the line.
  EXPECT_TRUE(has_line(shown, "    Maximum Solver Iterations:  ***"));
  // The change to IMPLICIT is reported before the heading, so the summary below it already shows
  // the scheme in use and not the one on the card.
  expect_in_order(shown, {"", "WARNING: SOLUTION_SCHEME EXPLICIT is not available", "  Using IMPLICIT", "",
                          "Hydrodynamics", "    Solution Scheme:            IMPLICIT",
                          "    Temporal Scheme:            TWO-LEVEL"});
  EXPECT_FALSE(has_line(shown, " WARNING: Extremely small time step for implicit scheme"));

  // A step under one second warns inside the block; one second does not.
  SetUp();
  cards("HYDRO_TIMESTEP 0.5\nEND_PARAMETERS\n");
  flow_startup(*run);
  // The warning stands between the two scheme lines, with a blank line before it and one blank at
  // its own start, which the comparison includes.
  expect_in_order(as_written(file()), {"    Solution Scheme:            IMPLICIT", "",
                                       " WARNING: Extremely small time step for implicit scheme",
                                       "    Temporal Scheme:            TWO-LEVEL"});
  SetUp();
  // The limit itself is still accepted: 0.5 s warned above, 1.0 s must not.
  cards("HYDRO_TIMESTEP 1.0\nEND_PARAMETERS\n");
  flow_startup(*run);
  EXPECT_FALSE(has_line(as_written(lines()), " WARNING: Extremely small time step for implicit scheme"));

  // No time step at all stops before anything divides by it.
  SetUp();
  cards("DURATION_RUN 1\nEND_PARAMETERS\n");
  // Defaults leave the step at 0, and the ramp and its number of steps are computed by dividing by
  // it, so the check has to come before them.
  EXPECT_THROW(flow_startup(*run), fatal_stop);
  // The stop has no card line to quote here, unlike a HYDRO_TIMESTEP 0 card, so the last line
  // names the card that is needed.
  EXPECT_EQ(as_written(file()), (std::vector<std::string>{"", "ERROR: Invalid time step:", "   0.00000000",
                                                          "  The card HYDRO_TIMESTEP sets the time step"}));
}

}  // namespace
