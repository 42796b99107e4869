// The reports that close a sediment step, in flow runs of the driver: the
// sediment budget of still water settling onto the bed against the budget
// by hand and the implicit settling recursion, and the extremes line.
// Sea water (1025 kg/m^3), quartz (2650 kg/m^3) of 0.2 mm, porosity 0.4.
//
// The basin: 10 x 5 cells of 100 m (5e5 m^2), 2 m deep, 10 kg/m^3 in the
// water, adaptation time 600 s and a step of 60 s, so each implicit step
// keeps 1 / (1 + 60 / 600) = 1 / 1.1 of the load. At the start 20 kg/m^2
// x 5e5 m^2 / 2650 kg/m^3 = 3773.6 m^3 of sediment is in suspension;
// step 1 moves 1.8182 kg/m^2 of it onto the bed: 343.05 m^3, a bed rise of
// 1.8182 / 1590 = 0.00114 m. After ten steps 1454.9 m^3 remain in the
// water and 2318.7 m^3 lie on the bed (the recursion with a float32 bed,
// evaluated with numpy).

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "driver/flow_run_fixture.h"
#include "frame/diag.h"
#include "run/model_run.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

struct SedBudget : flow_run_fixture {
  sed_conc_state& c() { return run->sediment.conc; }
  sed_bed_state& b() { return run->sediment.bed; }

  void start(const std::string& text) {
    cards({"ni=10", "nj=5", "dx=100", "dy=100", "depth=const:2"},
          "WATER_DENSITY 1025\nWATER_VISCOSITY_KINEMATIC 1.1812e-6\nCALC_SEDIMENT_TRANSPORT ON\n"
          "HYDRO_TIMESTEP 60\nDURATION_RUN 3600 sec\nADAPTATION_TIME_TOTAL 600 s\n"
          "TOTAL_LOAD_CORR_FACTOR_CONSTANT 1\n" +
              text + "END_PARAMETERS\n");
    options.start_level = [](double, double, double) { return 0.0; };
    try {
      flow_startup(*run, options);
    } catch (const fatal_stop&) {
      ADD_FAILURE() << "the run stopped:\n" << console.out.str();
      throw;
    }
    run->clock.time_start = run->clock.time;
    for (int i = 1; i <= run->geometry.ncellsD; ++i) c().Ctk(i, 1) = c().Ctk1(i, 1) = 10.0f;
  }
  // The values after the label of a report line (1X,1PE10.3 each).
  static std::vector<double> values(const std::string& line, std::size_t label) {
    std::istringstream in(line.substr(label));
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
  }
  // The index of the first line at or after `from` that equals `text`.
  static std::size_t find(const std::vector<std::string>& l, const std::string& text, std::size_t from = 0) {
    for (std::size_t k = from; k < l.size(); ++k) {
      if (l[k] == text) return k;
    }
    return l.size();
  }
};

const std::string heading =
    " Sediment Balance Volumes, cu m (+ more in the water, + out of the grid, - eroded, + deposited, + dried out; "
    "Balance = the sum of the other five)";
const std::string columns = "             Storage  Net Efflux     Erosion  Deposition     Balance       Dried";

TEST_F(SedBudget, SettlingBasinBalances) {
  start("CONSTANT_GRAIN_SIZE 0.2\nGLOBAL_SEDIMENT_BALANCE ON\n");
  flow_time_step(*run);
  // Step 1, as gfortran writes it with (A,5(1X,1PE10.3)), on the console
  // and then in the diagnostic file.
  for (const std::vector<std::string>& l : {lines(), xur::test::as_written(file())}) {
    const std::size_t k = find(l, heading);
    ASSERT_LT(k + 5, l.size());
    EXPECT_EQ(l[k + 1], columns);
    // The deposition as the float32 bed holds it: zb = -2 + 0.0011435106
    // rounds to -1.9988565, a rise of 0.0011434555 m, 343.037 m^3 (numpy).
    EXPECT_EQ(l[k + 2].substr(0, 55), " Current    -3.431E+02  0.000E+00  0.000E+00  3.430E+02");
    EXPECT_EQ(l[k + 3].substr(0, 11), " Cumulative");
    EXPECT_EQ(l[k + 4].substr(0, 38), " Current Sediment Percent Mass Error: ");
    EXPECT_EQ(l[k + 5].substr(0, 41), " Cumulative Sediment Percent Mass Error: ");
    const std::vector<double> now = values(l[k + 2], 11), cum = values(l[k + 3], 11);
    ASSERT_EQ(now.size(), 6u);
    ASSERT_EQ(cum.size(), 6u);
    EXPECT_EQ(now[5], 0.0);  // no cell falls dry in the basin
    EXPECT_EQ(cum[5], 0.0);
    // Printed to four digits: within half a unit of the last and the 0.05 m^3
    // of the float bed.
    EXPECT_NEAR(now[3], 343.05, 0.1);
    EXPECT_LE(std::fabs(now[4]), 0.05);  // the float bed at 2 m: 2.4e-7 m over 5e5 m^2
    EXPECT_NEAR(cum[0], -343.05, 0.6);  // the change of the suspended volume since the start
    EXPECT_NEAR(cum[3], 343.05, 0.1);
    EXPECT_LE(std::fabs(cum[4]), 0.05);
  }
  // The extremes line of step 1: 9.0909 kg/m^3 after the solve, raised by
  // the old over the new depth, 2 / (2 - 0.00114).
  EXPECT_TRUE(console_has({"   Ct(     1)=  9.09611, dzb(     1)=  0.00114"}));

  std::vector<std::string> last;
  for (int step = 2; step <= 10; ++step) {
    console.out.str("");
    flow_time_step(*run);
    last = lines();
    const std::size_t k = find(last, heading);
    ASSERT_LT(k + 5, last.size()) << "step " << step;
    for (const std::size_t line : {k + 4, k + 5}) {
      const std::vector<double> pct = values(last[line], line == k + 4 ? 38 : 41);
      ASSERT_EQ(pct.size(), 1u);
      EXPECT_LT(std::fabs(pct[0]), 0.01) << last[line];
    }
  }
  const std::size_t k = find(last, heading);
  const std::vector<double> cum = values(last[k + 3], 11);
  EXPECT_NEAR(cum[0], 1454.9 - 3773.6, 0.6);
  EXPECT_NEAR(cum[1], 0.0, 1e-12);
  EXPECT_NEAR(cum[2], 0.0, 1e-12);
  EXPECT_NEAR(cum[3], 2318.7, 0.002 * 2318.7);
  std::cout << "[ figures ] settling budget after 10 steps: suspended change " << cum[0] << " m^3 (-2318.7), deposited "
            << cum[3] << " m^3 (2318.7), balance " << cum[4] << " m^3; " << last[k + 4] << ";" << last[k + 5]
            << "\n";
}

// Without the card the step reports no budget; with the morphology off
// the bed does not move and the line shows 0 at cell 1.
TEST_F(SedBudget, NoBudgetUnlessAskedAndNoBedChangeBeforeTheMorphology) {
  start("CONSTANT_GRAIN_SIZE 0.2\nMORPH_START_TIME 10\nGLOBAL_SEDIMENT_BALANCE ON\n");
  flow_time_step(*run);
  EXPECT_EQ(count(heading), 0);
  EXPECT_EQ(count("   Ct(     1)=  9.09091, dzb(     1)=  0.00000"), 1);
  SetUp();
  start("CONSTANT_GRAIN_SIZE 0.2\n");
  flow_time_step(*run);
  EXPECT_EQ(count(heading), 0);
  EXPECT_EQ(count("   Ct(     1)=  9.09611, dzb(     1)=  0.00114"), 1);
}

// Two classes (ST3's basin): the line adds the signed change of a top-layer
// fraction, start minus end, of largest magnitude.
TEST_F(SedBudget, TwoClassesReportTheFractionChange) {
  start("MULTIPLE_GRAIN_SIZES 2 0.2 0.5\nBED_LAYERS_MAX_NUMBER 5\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 0.5 0.5\n"
        "BED_LAYERS_CONSTANT_THICKNESS 0.1\n");
  for (int i = 1; i <= run->geometry.ncellsD; ++i) c().Ctk(i, 2) = c().Ctk1(i, 2) = 0.0f;
  const real p1 = b().pbk(1, 1, 1), p2 = b().pbk(1, 2, 1);
  flow_time_step(*run);
  const real d1 = p1 - b().pbk(1, 1, 1), d2 = p2 - b().pbk(1, 2, 1);
  EXPECT_LT(d1, 0.0f);  // class 1 settles: its share of the top layer grows
  std::string line;
  for (const std::string& l : lines()) {
    if (l.rfind("   Ct(", 0) == 0) line = l;
  }
  ASSERT_EQ(line.size(), 70u) << line;
  EXPECT_EQ(line.substr(0, 14), "   Ct(     1)=");
  EXPECT_EQ(line.substr(23, 14), ", dzb(     1)=");
  EXPECT_EQ(line.substr(46, 15), ", dpbk(     1)=");
  const double dp = std::stod(line.substr(61));
  EXPECT_TRUE(std::fabs(dp - d1) < 6e-6 || std::fabs(dp - d2) < 6e-6) << line << " " << d1 << " " << d2;
  EXPECT_LT(std::fabs(dp), 1.0);
}

}  // namespace
