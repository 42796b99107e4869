// Flux boundaries driving the flow: a steady channel against Manning's
// normal depth, and the volume a closed basin takes in through a flux
// boundary in every unit the cards offer.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "driver/flow_run_fixture.h"
#include "run/model_run.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

const char* const flux_warning = "WARNING: Problem distributing flow at flux boundary";

struct FluxChannel : flow_run_fixture {
  grid_geometry& g() { return run->geometry; }

  void start() {
    options.start_level = [](double, double, double) { return 0.0; };
    flow_startup(*run, options);
    run->clock.time_start = run->clock.time;
  }
  // Steps up to `hours`; counts the flux warnings given after `quiet_after` h.
  int run_to(double hours, double quiet_after = 1e30) {
    int warnings = 0;
    while (run->clock.time_dp < hours * 3600.0 - 1.0) {
      console.out.str("");
      flow_time_step(*run);
      if (run->clock.time_dp > quiet_after * 3600.0 + 1.0) warnings += count(flux_warning);
    }
    return warnings;
  }
  // Stored volume (m^3), summed in double.
  double volume() {
    double v = 0.0;
    for (int i = 1; i <= g().ncells; ++i) v += static_cast<double>(run->flow.h(i)) * g().areap(i);
    return v;
  }
};

}  // namespace

// q = h^(5/3) S^(1/2) / n with q = 1 m^2/s, n = 0.025, S = 1e-4 gives the
// normal depth h = (q n / sqrt(S))^(3/5) = 1.7329 m and u = q / h
// (Chow 1959, ch. 6). The bed falls 1e-4 eastwards from 0.728 m below the
// datum at x = 0, so level 0 at the east ghost centres (x = 10,050 m)
// stands the normal depth above the bed extended there.
TEST_F(FluxChannel, SteadyFlowTakesManningsNormalDepth) {
  const double h_normal = std::pow(1.0 * 0.025 / std::sqrt(1e-4), 0.6);
  EXPECT_NEAR(h_normal, 1.7329, 1e-4);
  dir.write("channel.bid", "2\n3\n1 101 201\n3\n100 200 300\n");
  cards({"ni=100", "nj=3", "dx=100", "dy=100", "depth=plane:0.728,0.0001,0"},
        "HYDRO_TIMESTEP 60\nDURATION_RUN 24 hrs\nDURATION_RAMP 1 hrs\nMANNINGS_N_CONSTANT 0.025\n"
        "USE_WALL_FRICTION_TERMS OFF\n"
        "BOUNDARY_BEGIN\nCELLSTRING channel.bid 1\nFLUX_BEGIN\nFLUX_CONSTANT 300 m^3/s\nFLUX_END\nBOUNDARY_END\n"
        "BOUNDARY_BEGIN\nCELLSTRING channel.bid 2\nWSE_BEGIN\nWSE_CONSTANT 0.0\nWSE_END\nBOUNDARY_END\n"
        "END_PARAMETERS\n");
  start();
  ASSERT_EQ(run->bnd.nflux, 1);
  ASSERT_EQ(run->bnd.nwse, 1);
  EXPECT_FLOAT_EQ(run->bnd.flux_bnd(1).inflow_dir, 0.0f);
  EXPECT_EQ(run_to(24.0, 1.0), 0);

  const flow_state& f = run->flow;
  double worst_h = 0.0, worst_u = 0.0, worst_v = 0.0;
  for (int row = 0; row < 3; ++row) {
    for (int col = 11; col <= 90; ++col) {
      const int c = g().full2active(row * 100 + col);
      const double depth = f.eta(c) - g().zb(c);
      worst_h = std::max(worst_h, std::fabs(depth - h_normal));
      worst_u = std::max(worst_u, std::fabs(f.u(c) - 1.0 / h_normal));
      worst_v = std::max(worst_v, static_cast<double>(std::fabs(f.v(c))));
    }
  }
  EXPECT_LT(worst_h, 0.01);
  EXPECT_LT(worst_u, 0.005);
  EXPECT_LT(worst_v, 1e-3);
  const int mid = g().full2active(150);
  EXPECT_NEAR(f.eta(mid), 0.510, 0.01);
  double outflow = 0.0;
  for (int n : {100, 200, 300}) outflow += f.flux(2, g().full2active(n));
  EXPECT_NEAR(outflow, 300.0, 1.5);
  std::cout << "[ figures ] normal depth " << h_normal << " m: largest depth error " << worst_h
            << " m, current error " << worst_u << " m/s, |v| " << worst_v << " m/s; column 50 level " << f.eta(mid)
            << " m; outflow " << outflow << " m^3/s\n";
}

// A closed basin of 1 km^2 filled through its west column: the volume
// gained is Q sum r(t_n) dt with r taken at the end of each step, 18,300 m^3
// after the one-hour ramp and 54,300 m^3 after two hours.
TEST_F(FluxChannel, BasinGainsTheVolumeItsFluxBoundaryBringsInEveryUnit) {
  std::string cells;
  for (int j = 0; j < 10; ++j) cells += std::to_string(10 * j + 1) + " ";
  for (const std::string flux : {"10 m^3/s", "1 m^3/s/cell", "353.1467 ft^3/s", "35.31467 ft^3/s/cell"}) {
    SCOPED_TRACE(flux);
    SetUp();
    dir.write("basin.bid", "1\n10\n" + cells + "\n");
    cards({"ni=10", "nj=10", "dx=100", "dy=100", "depth=const:5"},
          "HYDRO_TIMESTEP 60\nDURATION_RUN 2 hrs\nDURATION_RAMP 1 hrs\nBOUNDARY_BEGIN\nCELLSTRING basin.bid 1\n"
          "FLUX_BEGIN\nFLUX_CONSTANT " + flux + "\nFLUX_END\nBOUNDARY_END\nEND_PARAMETERS\n");
    start();
    ASSERT_EQ(run->bnd.flux_bnd(1).ncells, 10);
    const double v0 = volume();
    run_to(1.0);
    const double first = volume() - v0;
    run_to(2.0);
    const double second = volume() - v0;
    EXPECT_NEAR(first, 18300.0, 18300.0 * 0.002);
    EXPECT_NEAR(second, 54300.0, 54300.0 * 0.002);
    std::cout << "[ figures ] " << flux << ": " << first << " m^3 at 1 h, " << second << " m^3 at 2 h\n";
  }
}
