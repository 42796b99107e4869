// The sediment step in flow runs of the driver, on grids of the fixture
// tool: settling in still water against the exact recursion of the
// implicit step, the mass of sediment in a moving closed basin, the
// iteration log, the switches of the bed change and the boundary cells.
// Sea water (1025 kg/m^3, 1.1812e-6 m^2/s), quartz, one class of 0.2 mm
// (ws 0.0225196 m/s) and a bed of porosity 0.4 (1590 kg/m^3 of sediment).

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
#include "frame/diag.h"
#include "run/model_run.h"
#include "sediment/sed_step.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

constexpr double bed_density = 1590.0;  // kg/m^3: 2650 x (1 - 0.4)

struct SedStep : flow_run_fixture {
  grid_geometry& g() { return run->geometry; }
  flow_state& f() { return run->flow; }
  sed_conc_state& c() { return run->sediment.conc; }
  sed_bed_state& b() { return run->sediment.bed; }

  void start(const std::vector<std::string>& shape, const std::string& text,
             const std::function<double(double, double, double)>& level = nullptr) {
    cards(shape, "WATER_DENSITY 1025\nWATER_VISCOSITY_KINEMATIC 1.1812e-6\nCALC_SEDIMENT_TRANSPORT ON\n"
                 "CONSTANT_GRAIN_SIZE 0.2\n" + text + "END_PARAMETERS\n");
    if (level) options.start_level = level;
    flow_startup(*run, options);
    run->clock.time_start = run->clock.time;
  }
  int count_prefix(const std::string& prefix) const {
    int n = 0;
    for (const auto& l : lines()) n += l.rfind(prefix, 0) == 0;
    return n;
  }
};

// Still water over a flat bed, 2 m deep: no capacity (rsk 1), so each
// implicit step settles Ctk by 1 / (1 + ws alphat dt / h) = 1 / 1.1 with
// alphat = h / (ws T), T = 600 s, and the bed takes what the water loses.
TEST_F(SedStep, SettlingFollowsTheImplicitStepExactly) {
  start({"ni=10", "nj=5", "dx=100", "dy=100", "depth=const:2"},
        "HYDRO_TIMESTEP 60\nDURATION_RUN 3600 sec\nADAPTATION_TIME_TOTAL 600 s\nTOTAL_LOAD_CORR_FACTOR_CONSTANT 1\n",
        [](double, double, double) { return 0.0; });
  c().Ctk.fill(10.0f);
  c().Ctk1.fill(10.0f);
  double worst = 0.0;
  for (int step = 1; step <= 10; ++step) {
    flow_time_step(*run);
    for (int i = 1; i <= g().ncells; ++i) {
      const double mass = bed_density * (g().zb(i) - b().zb0(i)) + static_cast<double>(f().h(i)) * c().Ctk(i, 1);
      worst = std::max(worst, std::fabs(mass - 20.0));
      EXPECT_NEAR(mass, 20.0, 2e-3) << "step " << step << " cell " << i;
      EXPECT_LE(c().concres(i), 0.0f);
    }
    EXPECT_EQ(run->eq_solver.eq_residual(4), run->sediment.settings.Ctk_res);
  }
  for (int i = 1; i <= g().ncells; ++i) {
    EXPECT_NEAR(c().Ctk(i, 1), 3.8704, 0.002);
    EXPECT_NEAR(g().zb(i) - b().zb0(i), 7.729e-3, 2e-6);
  }
  std::cout << "[ figures ] settling: Ctk " << c().Ctk(1, 1) << " kg/m^3 (3.8704), bed rise "
            << g().zb(1) - b().zb0(1) << " m (7.729e-3), largest mass error " << worst << " kg/m^2\n";
  EXPECT_EQ(count_prefix(" Sediment: iter      Ctk_res"), 10);
  // The diagnostic file gets the header and the last record of each step.
  const auto file = this->file();
  EXPECT_EQ(std::count(file.begin(), file.end(), std::string(" Sediment: iter      Ctk_res")), 10);
}

// The seiche basin of the flow tests (no bed friction, no advection
// correction, no wall friction) at 5 m depth, started at 0.5 cos(pi x / L)
// m: the current of up to 0.70 m/s scours the middle of the basin. (The
// default Manning friction would damp it to about 0.61 m/s, and the
// concentrations, which grow with about the cube of the speed, to 0.12.) The sediment in the water and
// the bed change balance, the bed change summed in double precision
// because a float bed at 5 m loses changes below about 2.4e-7 m.
TEST_F(SedStep, MassIsKeptInAMovingClosedBasin) {
  const double L = 10000.0;
  start({"ni=100", "nj=5", "dx=100", "dy=100", "depth=const:5"},
        "HYDRO_TIMESTEP 10\nDURATION_RUN 3000 sec\nBOTTOM_FRICTION_COEF_CONSTANT 0\nADVECTION_SCHEME NONE\n"
        "USE_WALL_FRICTION OFF\n",
        [L](double x, double, double) { return 0.5 * std::cos(pi_d * x / L); });
  double bed = 0.0, largest = 0.0, worst = 0.0, top_conc = 0.0, top_speed = 0.0;
  for (int step = 1; step <= 300; ++step) {
    flow_time_step(*run);
    double water = 0.0;
    for (int i = 1; i <= g().ncells; ++i) {
      water += static_cast<double>(g().areap(i)) * f().h(i) * c().Ctk(i, 1) / c().btk(i, 1);
      bed += bed_density * static_cast<double>(g().areap(i)) * b().dzb(i);
      ASSERT_GE(c().Ctk(i, 1), 0.0f);
      top_conc = std::max(top_conc, static_cast<double>(c().Ctk(i, 1)));
      top_speed = std::max(top_speed, static_cast<double>(f().uv(i)));
    }
    largest = std::max(largest, water);
    worst = std::max(worst, std::fabs(bed + water));
  }
  EXPECT_GT(largest, 0.0);
  EXPECT_LT(worst, 0.01 * largest);
  EXPECT_NEAR(top_conc, 0.19, 0.02);
  EXPECT_NEAR(top_speed, 0.70, 0.03);
  EXPECT_EQ(count("WARNING: Large bed change"), 0);
  std::cout << "[ figures ] seiche: largest current " << top_speed << " m/s, largest Ctk " << top_conc
            << " kg/m^3, largest suspended mass " << largest << " kg, largest |Mb + Ms| " << worst << " kg ("
            << 100.0 * worst / largest << " %)\n";
}

TEST(SedStepLog, RecordsAndConvergenceTest) {
  sed_params s;
  s.nsed = 1;
  s.Ctk_res = 2.5e-3f;
  EXPECT_EQ(sed_log_header(s), " Sediment: iter      Ctk_res");
  EXPECT_EQ(sed_log_record(s, 1), "              1    0.2500E-02 ");
  s.nsed = 3;
  s.errpbk = 1e-9f;
  EXPECT_EQ(sed_log_header(s), " Sediment: iter      Ctk_res       errpbk");
  EXPECT_EQ(sed_log_record(s, 20), "             20    0.2500E-02    0.1000E-08 ");
  s.sediment_coupling = false;
  EXPECT_EQ(sed_log_header(s), " Sediment: iter      Ctk_res");

  // The first test at N / 2: iteration 2 of 5, 5 of 10.
  for (const int N : {5, 10}) {
    sed_params t;
    t.Ctk_res = 0.0f;
    int first = 0;
    for (int it = 1; it <= N && first == 0; ++it) first = sed_outer_converged(t, it, N) ? it : 0;
    EXPECT_EQ(first, N / 2) << N;
  }
  // One class: a change of at most 1 % ends the iterations, more goes on.
  sed_params t;
  t.Ctk_res = 1e-3f;
  EXPECT_FALSE(sed_outer_converged(t, 3, 5));
  t.Ctk_res = 0.995e-3f;
  EXPECT_TRUE(sed_outer_converged(t, 4, 5));
  // Several classes need errpbk too.
  sed_params m;
  m.single_size = false;
  m.Ctk_res = 0.0f;
  m.errpbk = 1e-3f;
  EXPECT_FALSE(sed_outer_converged(m, 3, 5));
  m.errpbk = 1e-3f + 1e-7f;
  EXPECT_TRUE(sed_outer_converged(m, 4, 5));
}

// A mound of 3 m in 5 m of still water, slopes up to 0.94 on cells of 1 m.
struct Mound : SedStep {
  void mound(const std::string& text) {
    start({"ni=21", "nj=21", "dx=1", "dy=1", "depth=const:5", "bump=10.5,10.5,5,3"},
          "HYDRO_TIMESTEP 1\nDURATION_RUN 10 sec\nUSE_AVALANCHING ON\nREPOSE_ANGLE 32\n" + text,
          [](double, double, double) { return 0.0; });
  }
  double volume() {
    double v = 0.0;
    for (int i = 1; i <= g().ncells; ++i) v += static_cast<double>(g().zb(i)) * g().areap(i);
    return v;
  }
  // The steepest face between two active cells.
  double steepest() {
    double s = 0.0;
    for (int i = 1; i <= g().ncells; ++i)
      for (int k = 1; k <= g().ncface(i); ++k) {
        const int n = g().cell2cell(k, i);
        if (n <= g().ncells) s = std::max(s, static_cast<double>(std::fabs((g().zb(n) - g().zb(i)) / g().dcc(k, i))));
      }
    return s;
  }
};

TEST_F(Mound, AvalanchingRelaxesAtConstantVolume) {
  mound("AVALANCHE_RELAX 0.5\n");
  const array1<real> before = g().zb;
  const double v0 = volume();
  flow_time_step(*run);
  EXPECT_TRUE(console_has({"Avalanching:   Iteration    Number", "                   1          44"}));
  EXPECT_LE(steepest(), 0.62497);
  double moved = 0.0, largest = 0.0;
  for (int i = 1; i <= g().ncells; ++i) {
    const double d = static_cast<double>(g().zb(i)) - before(i);
    moved += std::max(d, 0.0) * g().areap(i);
    largest = std::max(largest, std::fabs(d));
    EXPECT_NEAR(b().dzb(i), d, 1e-6);
  }
  EXPECT_LT(std::fabs(volume() - v0), 1e-4);
  EXPECT_NEAR(moved, 3.68, 0.05);
  EXPECT_EQ(count_prefix("   dzbav("), 1);
  EXPECT_NEAR(largest, 0.276, 0.01);
  std::cout << "[ figures ] avalanching: " << moved << " m^3 moved (3.68), volume change " << volume() - v0
            << " m^3, steepest face " << steepest() << ", largest change " << largest << " m\n";
}

TEST_F(Mound, DefaultRelaxationRunsItsTwoHundredIterations) {
  mound("");
  flow_time_step(*run);
  for (const char* line : {"                   1", "                  50", "                 100",
                           "                 150", "                 200"}) {
    EXPECT_EQ(count_prefix(line), 1) << line;
  }
  EXPECT_EQ(count_prefix("                 250"), 0);
  EXPECT_NEAR(steepest(), 0.6255, 5e-4);
  EXPECT_EQ(count_prefix("   dzbav("), 1);
  EXPECT_EQ(count_prefix("WARNING: Large"), 0);
}

TEST_F(Mound, NoBedChangeBeforeTheMorphologyStarts) {
  for (const char* text : {"MORPH_START_TIME 1 hours\n", "MORPH_ACCEL_FACTOR 0\n"}) {
    SCOPED_TRACE(text);
    SetUp();
    mound(text);
    const array1<real> zb = g().zb;
    flow_time_step(*run);
    const array1<real> h = f().h;
    for (int i = 1; i <= g().ncells; ++i) {
      EXPECT_EQ(g().zb(i), zb(i));
      EXPECT_EQ(b().dzb(i), 0.0f);
    }
    EXPECT_EQ(count_prefix("Avalanching"), 0);
    sed_step(*run);
    for (int i = 1; i <= g().ncells; ++i) EXPECT_EQ(f().h(i), h(i));
  }
}

// A hard bottom at the crest: the cell on it gives nothing to the lower
// cells around it.
TEST_F(Mound, CellOnItsHardBottomGivesNothingToLowerNeighbours) {
  mound("AVALANCHE_RELAX 0.5\n");
  int top = 1;
  for (int i = 1; i <= g().ncells; ++i)
    if (g().zb(i) > g().zb(top)) top = i;
  b().hbot(top) = g().zb(top);
  const real crest = g().zb(top);
  flow_time_step(*run);
  EXPECT_EQ(g().zb(top), crest);
}

// A wet cell whose bed change exceeds half its depth: one warning, and the
// bed moves all the same.
TEST_F(SedStep, LargeBedChangeWarnsAndMoves) {
  start({"ni=3", "nj=3", "dx=100", "dy=100", "depth=const:2"},
        "HYDRO_TIMESTEP 60\nDURATION_RUN 600 sec\nADAPTATION_TIME_TOTAL 2 s\nTOTAL_LOAD_CORR_FACTOR_CONSTANT 1\n",
        [](double, double, double) { return 0.0; });
  c().Ctk(2, 1) = c().Ctk1(2, 1) = 1000.0f;
  flow_time_step(*run);
  EXPECT_EQ(count("WARNING: Large bed change"), 1);
  EXPECT_GT(b().dzb(2), 1.0f);
  EXPECT_EQ(g().zb(2), b().zb0(2) + b().dzb(2));
}

// An open boundary string on the east face of the last cell: outflow
// copies the cell's concentration and fraction into its ghost, inflow
// takes clear water, a dry cell leaves its ghost alone.
TEST_F(SedStep, BoundaryCellsAndTheirGhosts) {
  start({"ni=3", "nj=3", "dx=100", "dy=100", "depth=const:2"},
        "HYDRO_TIMESTEP 60\nDURATION_RUN 600 sec\n", [](double, double, double) { return 0.0; });
  int east = 0;
  for (int k = 1; k <= g().ncface(3); ++k)
    if (g().face_dir(k, 3) == face_east) east = k;
  ASSERT_GT(east, 0);
  const int ghost = g().cell2cell(east, 3);
  bnd_lists& bnd = run->bnd;
  bnd.bnd_string.resize(1);
  bnd.nbndstr = 1;
  bnd_string_record& str = bnd.bnd_string(1);
  str.ncells = 1;
  str.cells.resize(1, 3);
  str.faces.resize(1, east);
  struct row {
    const char* what;
    int wet;
    real flux;
    real ghost_conc;
  };
  for (const row& r : {row{"outflow", 1, 5.0f, 0.0f}, row{"inflow", 1, -5.0f, 0.0f}, row{"dry", 0, 5.0f, 0.0f}}) {
    SCOPED_TRACE(r.what);
    c().Ctk.fill(0.5f);
    c().Ctk1.fill(0.5f);
    c().Ctk(ghost, 1) = 7.0f;
    b().pbk(ghost, 1, 1) = 0.25f;
    f().iwet(3) = r.wet;
    f().flux(east, 3) = r.flux;
    sed_step(*run);
    if (r.wet == 0) {
      EXPECT_EQ(c().Ctk(ghost, 1), 7.0f);
      EXPECT_EQ(b().pbk(ghost, 1, 1), 0.25f);
    } else if (r.flux > 0.0f) {
      // The copy is made before the last solve, which changes little.
      EXPECT_NEAR(c().Ctk(ghost, 1), c().Ctk(3, 1), 1e-3);
      EXPECT_EQ(b().pbk(ghost, 1, 1), 1.0f);
    } else {
      EXPECT_EQ(c().Ctk(ghost, 1), 0.0f);
    }
  }
}

}  // namespace
