// A river bringing sediment into a morphology run: the Manning channel of
// 100 x 3 cells of 100 m carrying 300 m^3/s (normal depth 1.7329 m,
// u = 0.5771 m/s, so h u = 1 m^2/s), whose west string's identification
// group also holds "Sed_Times" [0, 48] h and "Sediment" [2, 2] kg/s. Once
// the one-hour ramp has passed, each west ghost carries the concentration
// that takes 2 kg/s in over the 300 m of inflow faces with the 1 m^2/s
// that each face lets in: 2 / (300 m x 1 m^2/s) = 0.006667 kg/m^3, and the
// face fluxes carry 2 kg/s. (The boundary cells' own h u lags the face's by
// about 6 % still at 2 h.)

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/flow_driver.h"
#include "run/model_run.h"
#include "sediment/transport/inflow/inflow_fixture.h"

using namespace xur;

namespace {

// The slope of 0.0001 over 100 cells of 100 m deepens the channel by 1 m, from about 0.73 m in the
// west to 1.73 m at the east string. With the water level held at 0 there, that end sits at the
// normal depth.
const std::vector<std::string> channel = {"ni=100", "nj=3", "dx=100", "dy=100", "depth=plane:0.728,0.0001,0"};

struct SedRiver : test::inflow_fixture {
  // Writes the strings and their sediment record, then starts the run; false when the HDF5 file
  // could not be written. SetUp is run again because gtest calls it once per test, while the
  // formula loop below starts five runs in one. A non-empty `formula` must end in a newline, as
  // the next card follows it directly.
  bool start_river(const std::string& formula) {
    SetUp();
    if (!h5("f = nolu_file('river.h5')\n"
            "grp(f, 'Strings/West', Cells=[1, 101, 201], Sed_Times=[0.0, 48.0], Sediment=[2.0, 2.0])\n"
            "grp(f, 'Strings/East', Cells=[100, 200, 300])\nf.close()\n")) {
      return false;
    }
    start(channel, "CONSTANT_GRAIN_SIZE 0.2\n" + formula +
                       "DURATION_RUN 2 hrs\nDURATION_RAMP 1 hrs\nMANNINGS_N_CONSTANT 0.025\n"
                       "USE_WALL_FRICTION_TERMS OFF\n"
                       "BOUNDARY_BEGIN\nCELLSTRING river.h5 Strings/West\nFLUX_BEGIN\nFLUX_CONSTANT 300 m^3/s\n"
                       "FLUX_END\nBOUNDARY_END\n"
                       "BOUNDARY_BEGIN\nCELLSTRING river.h5 Strings/East\nWSE_BEGIN\nWSE_CONSTANT 0.0\nWSE_END\n"
                       "BOUNDARY_END\n");
    return true;
  }
  // The number of the step's report line that begins with `what`.
  double reported(const std::string& what) {
    for (const std::string& l : lines()) {
      std::istringstream s(l);
      std::string w, skip;
      double v = 0.0;
      // The rate is the seventh word of the line: `what`, five words skipped, then the number.
      if (s >> w && w == what && s >> skip >> skip >> skip >> skip >> skip >> v) return v;
    }
    // No expected rate is negative, so -1 tells a missing line from a rate of 0.
    return -1.0;
  }
  // `row` counts from 0 and `col` from 1: cell(1, 50) is full-grid cell 150, turned into its
  // active number.
  int cell(int row, int col) { return g().full2active(row * 100 + col); }
};

TEST_F(SedRiver, RiverSuppliesItsSediment) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "no python3 with h5py";
  ASSERT_TRUE(start_river(""));
  // Only the west group holds a sediment series, so one record is expected from the two strings.
  ASSERT_EQ(in().nsedflux, 1);
  const flow_state& f = run->flow;
  sed_conc_state& c = run->sediment.conc;
  double worst_ghost = 0.0, worst_total = 0.0, worst_report = 0.0, worst_east = 0.0;
  double at_half = -1.0, last_carried = 0.0, last_ghost = 0.0;
  int steps = 0;
  // Stopping 1 s short of 2 h keeps rounding in the summed time from adding a 121st step.
  while (run->clock.time_dp < 2.0 * 3600.0 - 1.0) {
    // reported() returns the first match, so without this it would keep reading the first step's
    // line.
    console.out.str("");
    flow_time_step(*run);
    ++steps;
    const double t = run->clock.time_dp / 3600.0;
    const double specified = reported("Specified"), calculated = reported("Calculated");
    ASSERT_GE(specified, 0.0) << "no report at " << t << " h";
    EXPECT_NEAR(specified, 2.0 * run->clock.ramp_factor, 1e-5) << t;
    // Stays -1, and fails the check after the loop, if no step ends at half an hour.
    if (std::fabs(t - 0.5) < 1e-6) at_half = specified;
    for (int row = 0; row < 3; ++row) {
      for (const auto& [col, face] : {std::pair{1, 4}, std::pair{100, 2}}) {
        const int cl = cell(row, col), gh = g().cell2cell(face, cl);
        ASSERT_EQ(g().zb(gh), g().zb(cl));
        ASSERT_EQ(run->sediment.bed.dzb(gh), run->sediment.bed.dzb(cl));
      }
    }
    // The step ending at 1 h is still skipped; the 60 steps after it are measured.
    if (t <= 1.0 + 1e-6) continue;
    worst_report = std::max(worst_report, std::fabs(calculated / specified - 1.0));
    double carried = 0.0;
    for (int row = 0; row < 3; ++row) {
      const int cl = cell(row, 1), gh = g().cell2cell(4, cl);
      ASSERT_LT(f.flux(4, cl), 0.0f);
      // The face's own h u is -flux / ds, so this holds even where the flow is slightly off 1
      // m^2/s; the fixed 0.0066667 below also requires the flow itself to be right.
      const double expected = 2.0 / (300.0 * -f.flux(4, cl) / g().ds(4, cl));
      worst_ghost = std::max(worst_ghost, std::fabs(c.Ctk(gh, 1) / expected - 1.0));
      worst_ghost = std::max(worst_ghost, std::fabs(c.Ctk(gh, 1) / 0.0066667 - 1.0));
      // The flux already includes the face length: 100 m^3/s x 0.006667 kg/m^3 is 0.667 kg/s per
      // face, 2 kg/s over three.
      carried += std::fabs(f.flux(4, cl)) * c.Ctk(gh, 1);
      last_ghost = c.Ctk(gh, 1);
      const int ce = cell(row, 100), ge = g().cell2cell(2, ce);
      ASSERT_GT(f.flux(2, ce), 0.0f);
      // At an outflow face the ghost should carry its cell's concentration.
      worst_east = std::max(worst_east, std::fabs(c.Ctk(ge, 1) / c.Ctk(ce, 1) - 1.0));
    }
    worst_total = std::max(worst_total, std::fabs(carried / 2.0 - 1.0));
    last_carried = carried;
  }
  // 7200 s in steps of 60 s.
  EXPECT_EQ(steps, 120);
  EXPECT_NEAR(at_half, 1.0, 1e-5);
  EXPECT_LT(worst_report, 0.01);
  EXPECT_LT(worst_ghost, 0.01);
  EXPECT_LT(worst_total, 0.01);
  EXPECT_LT(worst_east, 0.01);
  std::cout << "[ figures ] river supply after the ramp: west ghost " << last_ghost
            << " kg/m^3 (0.006667), carried in " << last_carried << " kg/s (2.0); largest deviations: ghost "
            << worst_ghost << ", carried " << worst_total << ", Calculated/Specified " << worst_report
            << ", east ghost/cell " << worst_east << "\n";
}

TEST_F(SedRiver, EveryFormulaCarriesTheRiver) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "no python3 with h5py";
  for (const char* formula : {"LUND-ORVA", "VAN_RIJN", "WATANABE", "SOULSBY", "WU"}) {
    SCOPED_TRACE(formula);
    ASSERT_TRUE(start_river(std::string("TRANSPORT_FORMULA ") + formula + "\n"));
    while (run->clock.time_dp < 2.0 * 3600.0 - 1.0) {
      console.out.str("");
      flow_time_step(*run);
    }
    const sed_conc_state& c = run->sediment.conc;
    double most = 0.0;
    for (int i = 1; i <= g().ncells; ++i) {
      ASSERT_TRUE(std::isfinite(c.CtstarP(i, 1)) && std::isfinite(c.Ctk(i, 1))) << i;
      ASSERT_GE(c.CtstarP(i, 1), 0.0f) << i;
      ASSERT_GE(c.Ctk(i, 1), 0.0f) << i;
      most = std::max(most, static_cast<double>(c.CtstarP(i, 1)));
    }
    // Capacities of 0 everywhere would pass the checks above, so at least one cell must be able to
    // move sediment.
    EXPECT_GT(most, 0.0);
    std::cout << "[ figures ] " << formula << ": largest capacity " << most << " kg/m^3, Ctk at column 50 "
              << c.Ctk(cell(1, 50), 1) << " kg/m^3 after 2 h\n";
  }
}

}  // namespace
