// Bed change, bed composition and the hard bottom in whole sediment steps
// of the driver: settling of one of two size classes in still water
// against the mass it must keep class by class, a hard bottom in a steady
// Manning channel, and a slow deposit that a float bed would lose.
// Sea water (1025 kg/m^3, 1.1812e-6 m^2/s) over quartz at porosity 0.4
// (1590 kg/m^3 of sediment in the bed).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_driver.h"
#include "datafile/model_side/nl_model_side.h"
#include "driver/flow_run_fixture.h"
#include "run/model_run.h"
#include "sediment/sed_step.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

constexpr double bed_bulk_density = 1590.0;  // kg/m^3: 2650 x (1 - 0.4)

struct BedStep : flow_run_fixture {
  grid_geometry& g() { return run->geometry; }
  flow_state& f() { return run->flow; }
  sed_conc_state& c() { return run->sediment.conc; }
  sed_bed_state& b() { return run->sediment.bed; }
  sed_params& s() { return run->sediment.settings; }

  void start(const std::vector<std::string>& shape, const std::string& text) {
    cards(shape, "WATER_DENSITY 1025\nWATER_VISCOSITY_KINEMATIC 1.1812e-6\nCALC_SEDIMENT_TRANSPORT ON\n" + text +
                     "END_PARAMETERS\n");
    options.start_level = [](double, double, double) { return 0.0; };
    flow_startup(*run, options);
    run->clock.time_start = run->clock.time;
  }
  // Class k's content of cell i, sum_j pbk(i,k,j) db(i,j) (m).
  double content(int i, int k) {
    double sum = 0.0;
    for (int j = 1; j <= s().nlayers; ++j) sum += double(b().pbk(i, k, j)) * b().db(i, j);
    return sum;
  }
  // The errpbk column of the iteration records printed since the last call
  // (the lines after each " Sediment: iter" header).
  std::vector<double> errpbk_log() {
    std::vector<double> out;
    bool in_log = false;
    for (const std::string& l : lines()) {
      if (l.rfind(" Sediment: iter", 0) == 0) {
        in_log = true;
        continue;
      }
      std::istringstream in(l);
      int it = 0;
      double res = 0.0, err = 0.0;
      in_log = in_log && static_cast<bool>(in >> it >> res >> err);
      if (in_log) out.push_back(err);
    }
    console.out.str("");
    return out;
  }
  // Steps up to `hours`, calling `each` after every step.
  void run_to(double hours, const std::function<void()>& each) {
    while (run->clock.time_dp < hours * 3600.0 - 1.0) {
      console.out.str("");
      flow_time_step(*run);
      each();
    }
  }
};

// ST1's settling basin with two classes, 0.2 and 0.5 mm, half and half in
// five layers of 0.1 m: class 1 starts at 10 kg/m^3 in the water, class 2
// at 0. Still water has no capacity, so class 1 only settles (some 40 % in
// ten steps) and class 2 stays in the bed. In every cell and step the
// settled mass and the suspended mass of class 1 add up to the 20 kg/m^2
// it started with, class 2's content does not move, and the stack keeps
// its five layers.
TEST_F(BedStep, EachClassKeepsItsMassInTheBed) {
  start({"ni=10", "nj=5", "dx=100", "dy=100", "depth=const:2"},
        "HYDRO_TIMESTEP 60\nDURATION_RUN 200 hrs\nADAPTATION_TIME_TOTAL 600 s\nTOTAL_LOAD_CORR_FACTOR_CONSTANT 1\n"
        "MULTIPLE_GRAIN_SIZES 2 0.2 0.5\nBED_LAYERS_MAX_NUMBER 5\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 0.5 0.5\n"
        "BED_LAYERS_CONSTANT_THICKNESS 0.1\nSEDIMENT_MAX_ITERATIONS 40\n");
  ASSERT_EQ(s().nsed, 2);
  ASSERT_EQ(s().nlayers, 5);
  const int n = g().ncells;
  for (int i = 1; i <= g().ncellsD; ++i) {
    c().Ctk(i, 1) = c().Ctk1(i, 1) = 10.0f;
    c().Ctk(i, 2) = c().Ctk1(i, 2) = 0.0f;
  }
  std::vector<double> start1(n + 1), start2(n + 1);
  for (int i = 1; i <= n; ++i) {
    start1[i] = content(i, 1);
    start2[i] = content(i, 2);
  }
  double worst_mass = 0.0, worst_class2 = 0.0, worst_sum = 0.0;
  bool falling = true;
  std::size_t records = 0;
  for (int step = 1; step <= 2000; ++step) {
    console.out.str("");
    flow_time_step(*run);
    if (step <= 10) {
      const std::vector<double> err = errpbk_log();
      records += err.size();
      for (std::size_t m = 1; m < err.size(); ++m) falling = falling && (err[m] < err[m - 1] || err[m] == 0.0);
    }
    if (step > 10 && step % 100 != 0) continue;
    for (int i = 1; i <= n; ++i) {
      const double mass = bed_bulk_density * (content(i, 1) - start1[i]) + double(f().h(i)) * c().Ctk(i, 1);
      worst_mass = std::max(worst_mass, std::fabs(mass - 20.0));
      worst_class2 = std::max(worst_class2, std::fabs(content(i, 2) - start2[i]));
      worst_sum = std::max(worst_sum, std::fabs(b().dzbk(i, 1) + b().dzbk(i, 2) - b().dzb(i)) /
                                          std::max(std::fabs(double(b().dzb(i))), 1e-12));
      EXPECT_NEAR(mass, 20.0, 0.02) << "step " << step << " cell " << i;
      EXPECT_NEAR(b().pbk(i, 1, 1) + b().pbk(i, 2, 1), 1.0f, 1e-6);
      for (int k = 1; k <= 2; ++k) EXPECT_GT(b().pbk(i, k, 1), 0.0f);
      for (int j = 1; j <= 5; ++j) EXPECT_GE(b().db(i, j), s().bed_layers_min_thickness) << "layer " << j;
    }
    if (step == 10) {
      EXPECT_NEAR(c().Ctk(1, 1), 6.0, 0.5);  // about 40 % settled
      std::cout << "[ figures ] two classes, 10 steps: Ctk " << c().Ctk(1, 1) << " kg/m^3, largest mass error "
                << worst_mass << " kg/m^2, class 2 content " << worst_class2 << " m\n";
    }
  }
  EXPECT_LT(worst_class2, 1e-6);
  EXPECT_LT(worst_sum, 1e-6);
  EXPECT_TRUE(falling);
  EXPECT_GE(records, 30u);  // at least iterations 1, 10 and 20 of each of the first ten steps
  EXPECT_LT(c().Ctk(1, 1), 0.01f);
  std::cout << "[ figures ] two classes, 2000 steps: Ctk " << c().Ctk(1, 1) << " kg/m^3, largest mass error "
            << worst_mass << " kg/m^2 (limit 0.02), class 2 content " << worst_class2 << " m, sum of dzbk "
            << worst_sum << " relative; " << records << " errpbk records in the first ten steps\n";
}

// BF3's steady Manning channel (q = 1 m^2/s, n 0.025, slope 1e-4: normal
// depth 1.733 m, U 0.577 m/s) on a bed of 0.2 mm with clear water coming
// in. The LUND-ORVA capacity of that current is about 0.17 kg/m^3, the
// adaptation h U / L = 0.1 m/s; the first column, holding C1 = C* 1000 /
// (100 + 1000), erodes at 0.1 (C* - C1) / 1590, about 1e-6 m/s, faster
// while the channel fills: more than 1 cm in 6 h. A hard bottom 5 mm
// below the bed of the first two columns stops them there (within what
// the last outer iteration leaves, below 1e-4 m), and the columns
// downstream erode instead.
struct HardBottomChannel : BedStep {
  static constexpr int cols = 100;
  void channel(const std::string& extra) {
    dir.write("channel.bid", "2\n3\n1 101 201\n3\n100 200 300\n");
    start({"ni=100", "nj=3", "dx=100", "dy=100", "depth=plane:0.728,0.0001,0"},
          "HYDRO_TIMESTEP 60\nDURATION_RUN 6 hrs\nDURATION_RAMP 1 hrs\nMANNINGS_N_CONSTANT 0.025\n"
          "USE_WALL_FRICTION_TERMS OFF\nCONSTANT_GRAIN_SIZE 0.2\nSEDIMENT_INFLOW_BC CLEAR_WATER\n"
          "BOUNDARY_BEGIN\nCELLSTRING channel.bid 1\nFLUX_BEGIN\nFLUX_CONSTANT 300 m^3/s\nFLUX_END\nBOUNDARY_END\n"
          "BOUNDARY_BEGIN\nCELLSTRING channel.bid 2\nWSE_BEGIN\nWSE_CONSTANT 0.0\nWSE_END\nBOUNDARY_END\n" +
              extra);
  }
  int cell(int row, int col) { return g().full2active(row * cols + col); }
  // Mean bed change of a column since the start (m).
  double column_change(int col) {
    double sum = 0.0;
    for (int row = 0; row < 3; ++row) sum += double(g().zb(cell(row, col))) - b().zb0(cell(row, col));
    return sum / 3.0;
  }
  // A model data file with the hard-bottom depths of every grid-file cell.
  void write_hard_bottom(const std::vector<real>& depth) {
    hid_t file = -1, st = -1, dset = -1;
    int s = -1;
    nl_create_file(dir.file("hb.h5"), 1, file, st);
    ASSERT_GE(st, 0);
    nl_create_scalar_dataset(file, "Datasets/HB", "m", "Hours", -1, dset, st);
    ASSERT_GE(st, 0);
    nl_write_scalar_timestep_float(dset, 0.0, static_cast<int>(depth.size()), nl_span<const real>(depth), s);
    ASSERT_GE(s, 0);
    nl_close_group(dset, s);
    nl_close_file(file, s);
  }
};

TEST_F(HardBottomChannel, HardBottomIsNeverEroded) {
  channel("");
  std::vector<real> depth(3 * cols, -999.0f);
  for (int row = 0; row < 3; ++row)
    for (int col = 1; col <= 2; ++col) depth[row * cols + col - 1] = -g().zb(cell(row, col)) + 0.005f;
  run_to(6.0, [] {});
  const double free1 = column_change(1), free3 = column_change(3);
  EXPECT_LT(free1, -0.01);

  SetUp();
  write_hard_bottom(depth);
  channel("HARDBOTTOM_DATASET " + dir.file("hb.h5") + " Datasets/HB\n");
  ASSERT_EQ(b().hbcells.size(), 6);
  double below = 0.0;  // the deepest the bed went under its hard bottom (m)
  run_to(6.0, [&] {
    for (int m = 1; m <= b().hbcells.size(); ++m) {
      below = std::max(below, double(b().hbelev(m)) - g().zb(b().hbcells(m)));
    }
  });
  EXPECT_LT(below, 1e-4);
  for (int m = 1; m <= b().hbcells.size(); ++m) EXPECT_NEAR(g().zb(b().hbcells(m)), b().hbelev(m), 1e-4) << m;
  const double hard3 = column_change(3);
  EXPECT_LT(hard3, free3);
  std::cout << "[ figures ] channel, 6 h: column 1 without a hard bottom " << free1 << " m (below -0.01), with one "
            << column_change(1) << " m (-0.005), deepest below it " << below << " m (limit 1e-4); column 3 "
            << free3 << " m without, " << hard3 << " m with\n";
}

}  // namespace
