// Wind and atmospheric pressure moving the water, against their steady
// answers (Pugh 1987, Tides, Surges and Mean Sea-Level, ch. 6).
//
// Wind set-up in a closed basin: the steady balance of the surface stress
// and the level gradient, g h deta/dx = tau / rho. A 10 m/s wind gives the
// kinematic stress 0.0012 Cd(10) W^2 = 1.93746e-4 m^2/s^2 (Cd(10) =
// 1.614553e-3, float32), so over h = 5 m the slope is 3.94998e-6 (numpy).
// The exact profile, (h + eta)^2 linear in x, moves a fitted line's slope by
// 1e-6 relative; the ramp leaves a seiche of 1.4 % of the set-up that the
// implicit step damps a hundredfold by 12 h.
//
// Inverse barometer: a pressure 1000 Pa below the ambient raises the level
// by 1000 / (g rho) = 0.099451 m (rho 1025); a pressure gradient over a
// closed basin tilts the level by g deta/dx = -(1/rho) dp/dx, for any depth.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "driver/flow_run_fixture.h"
#include "frame/constants.h"
#include "run/model_run.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

constexpr double setup_slope = 3.94998e-6;
const std::vector<std::string> basin = {"ni=50", "nj=5", "dx=200", "dy=200", "depth=const:5"};
const std::string basin_cards =
    "HYDRO_TIMESTEP 60\nDURATION_RUN 12 hrs\nDURATION_RAMP 3 hrs\nMANNINGS_N_CONSTANT 0.025\n"
    "USE_WALL_FRICTION_TERMS OFF\n";

std::string xys(const std::string& value) { return "XYS 1 2\n0 " + value + "\n48 " + value + "\n"; }

// A single file of `snapshots` snapshots of the 4 x 13 wind grid below,
// each node's x value, y value and pressure from `node(x)`.
std::string single_file(int snapshots, const std::function<std::string(double)>& node) {
  std::string s;
  for (int k = 0; k < snapshots; ++k)
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 13; ++col) s += node(-1000.0 + 1000.0 * col) + "\n";
  return s;
}
const std::string wind_grid = "WIND_GRID_PARAMETERS 4 13 2000 -1000 1000 1000\nWIND_TIME_INCREMENT 1 hrs\n";

struct WindSetup : flow_run_fixture {
  grid_geometry& g() { return run->geometry; }

  void start() {
    options.start_level = [](double, double, double) { return 0.0; };
    flow_startup(*run, options);
    run->clock.time_start = run->clock.time;
  }
  double volume() {
    double v = 0.0;
    for (int i = 1; i <= g().ncells; ++i) v += static_cast<double>(run->flow.h(i)) * g().areap(i);
    return v;
  }
  // Steps to `hours`; the number of reduced steps.
  int run_to(double hours) {
    int reduced = 0;
    while (run->clock.time_dp < hours * 3600.0 - 1.0) {
      console.out.str("");
      flow_time_step(*run);
      for (const auto& l : lines()) reduced += l.find("Time Step Reduced") != std::string::npos;
    }
    return reduced + run->clock.dt_halvings;
  }
  // Least-squares slope of eta against x over columns 3 to 48 of the middle row.
  double level_slope() {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    const int n = 46;
    for (int col = 3; col <= 48; ++col) {
      const int c = g().full2active(2 * 50 + col);
      const double x = g().x(c), y = run->flow.eta(c);
      sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
  }
};

}  // namespace

TEST_F(WindSetup, TenMetreWindSetsUpTheSteadySlopeFromEverySource) {
  struct source {
    std::string name;
    std::function<std::string(WindSetup&)> cards;
  };
  auto curve = [](WindSetup& t) {
    t.dir.write("speed.xys", xys("10"));
    t.dir.write("dir.xys", xys("270"));
    return "WIND_SPEED_CURVE " + t.dir.file("speed.xys") + "\nWIND_DIRECTION_CURVE " + t.dir.file("dir.xys") + "\n";
  };
  const std::vector<source> sources = {
      {"curve, EULERIAN", curve},
      {"curve, LAGRANGIAN", [&](WindSetup& t) { return curve(t) + "WIND_REFERENCE_FRAME LAGRANGIAN\n"; }},
      {"met station",
       [&](WindSetup& t) {
         curve(t);
         return "MET_STATION_BEGIN\nWIND_SPEED_CURVE " + t.dir.file("speed.xys") + "\nWIND_DIRECTION_CURVE " +
                t.dir.file("dir.xys") + "\nCOORDINATES 5000 500\nMET_STATION_END\n";
       }},
      {"single file of wind",
       [](WindSetup& t) {
         t.dir.write("wind.dat", single_file(2, [](double) { return "10 0 101325"; }));
         return "WIND_PRESSURE_SINGLE_FILE " + t.dir.file("wind.dat") + "\n" + wind_grid;
       }},
      // A stress file forces the EULERIAN frame and has no wind outputs.
      {"single file of stress",
       [](WindSetup& t) {
         t.dir.write("stress.dat", single_file(2, [](double) { return "1.93746e-4 0 101325"; }));
         return "STRESS_PRESSURE_SINGLE_FILE " + t.dir.file("stress.dat") + "\n" + wind_grid +
                "WIND_REFERENCE_FRAME LAGRANGIAN\nOUTPUT_WIND_VELOCITY ON\nWIND_MAG_OUTPUT ON\n";
       }},
  };
  for (const source& s : sources) {
    SCOPED_TRACE(s.name);
    SetUp();
    cards(basin, basin_cards + s.cards(*this) + "END_PARAMETERS\n");
    start();
    if (s.name == "single file of stress") {
      EXPECT_EQ(run->met.settings.ref_frame, frame_eulerian);
      EXPECT_EQ(run->met.fields.tauwindx.size(), g().ncellsD);
      EXPECT_FALSE(run->output.settings.output_wind_velocity || run->output.settings.wind_mag_output);
    }
    const double v0 = volume();
    EXPECT_EQ(run_to(12.0), 0);
    const double slope = level_slope();
    EXPECT_NEAR(slope / setup_slope, 1.0, 0.02);
    EXPECT_LT(std::fabs(volume() / v0 - 1.0), 1e-4);
    std::cout << "[ figures ] " << s.name << ": slope " << slope << " (" << slope / setup_slope
              << " of 3.94998e-6), end cells " << run->flow.eta(g().full2active(101)) << " / "
              << run->flow.eta(g().full2active(150)) << " m\n";
  }
}

// A level held at 0 on the west column, with the pressure 1000 Pa below the
// ambient: the whole basin stands 0.099451 m up after 6 h (the 19-min basin
// mode loses 63 % a period). An ambient of 1013 mb against 100300 Pa is the
// same drop.
TEST_F(WindSetup, InverseBarometerRaisesTheBasinFromItsOpenBoundary) {
  for (const std::string ambient : {"", "AMBIENT_ATM_PRESSURE 1013\n"}) {
    SCOPED_TRACE(ambient);
    SetUp();
    dir.write("west.bid", "1\n3\n1 21 41\n");
    dir.write("pres.xys", xys(ambient.empty() ? "100325" : "100300"));
    cards({"ni=20", "nj=3", "dx=100", "dy=100", "depth=const:5"},
          "HYDRO_TIMESTEP 60\nDURATION_RUN 6 hrs\nDURATION_RAMP 1 hrs\nWATER_DENSITY 1025\n" + ambient +
              "ATM_PRESSURE_CURVE " + dir.file("pres.xys") + "\n"
              "BOUNDARY_BEGIN\nCELLSTRING west.bid 1\nWSE_BEGIN\nWSE_CONSTANT 0.0\nWSE_END\nBOUNDARY_END\n"
              "END_PARAMETERS\n");
    start();
    ASSERT_EQ(run->bnd.nwse, 1);
    EXPECT_EQ(run_to(6.0), 0);
    double lo = 1e9, hi = -1e9;
    for (int i = 1; i <= g().ncells; ++i) {
      lo = std::min(lo, static_cast<double>(run->flow.eta(i)));
      hi = std::max(hi, static_cast<double>(run->flow.eta(i)));
    }
    EXPECT_NEAR(lo, 0.099451, 2e-4);
    EXPECT_NEAR(hi, 0.099451, 2e-4);
    std::cout << "[ figures ] inverse barometer: levels " << lo << " to " << hi << " m (0.099451)\n";
  }
}

// p = 101825 - 0.1 x Pa over the closed basin, no wind: the level slope is
// 0.1 / (1025 x 9.81) = 9.9451e-6.
TEST_F(WindSetup, PressureGradientTiltsTheClosedBasin) {
  dir.write("pres.dat", single_file(2, [](double x) { return "0 0 " + std::to_string(101825.0 - 0.1 * x); }));
  cards(basin, basin_cards + "WATER_DENSITY 1025\nATM_PRES_SPATIAL_SMOOTH_ITER 0\nWIND_PRESSURE_SINGLE_FILE " +
                   dir.file("pres.dat") + "\n" + wind_grid + "END_PARAMETERS\n");
  start();
  const double v0 = volume();
  EXPECT_EQ(run_to(12.0), 0);
  const double slope = level_slope();
  EXPECT_NEAR(slope / 9.9451e-6, 1.0, 0.02);
  EXPECT_LT(std::fabs(volume() / v0 - 1.0), 1e-4);
  std::cout << "[ figures ] pressure gradient: slope " << slope << " (" << slope / 9.9451e-6 << " of 9.9451e-6)\n";
}
