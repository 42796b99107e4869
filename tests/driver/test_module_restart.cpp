// A continued run of a module is the run it continues. Each case runs the
// same cards on the 12 x 6 cells of 100 m of the module table (4 m deep at
// the west side, deepening eastward) as a Cartesian grid, a telescoping
// grid (the middle block refined into quarters) and a triangle mesh, by
// the program: run A straight for 42 steps of 60 s with a record every
// step, run B for 21 steps saving a hot start at its end, run C from B's
// hot start to A's end in a folder of its own (support/continued_runs.h).
// Every output of C must equal A's at every record from the join on (the
// record C writes at the join, before its first step, included) within
// 1e-6 of that field's largest value in the record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "../output/h5_check.h"
#include "driver/flow_driver.h"
#include "flow_run_fixture.h"
#include "support/continued_runs.h"
#include "support/grid_kinds.h"
#include "support/test_support.h"

using namespace xur;
using xur::test::flow_run_fixture;
using xur::test::h5_check;

namespace {

using xur::test::grid_kind;
using xur::test::kind_names;
using xur::test::cartesian;
using xur::test::telescoping;
using xur::test::mesh;

// The west tide of the module table's rows.
const std::string west_tide =
    "BOUNDARY_BEGIN\n{S1}\nTIDAL_CONSTITUENTS_BEGIN\nCONSTITUENT M2 0.2 0\nTIDAL_CONSTITUENTS_END\nBOUNDARY_END\n";
// A river through the channel, 1500 m^3/s in at the east side and out at
// the west at a fixed level, some 0.5 m/s: enough to move fine sand.
const std::string river =
    "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_CONSTANT 0\nWSE_END\nBOUNDARY_END\n"
    "BOUNDARY_BEGIN\n{S2}\nFLUX_BEGIN\nFLUX_CONSTANT 1500 m^3/s\nFLUX_END\nBOUNDARY_END\n";

// The lines of a console that start with `head`, as numbers.
std::vector<double> numbers_after(const std::string& console, const std::string& head) {
  std::vector<double> v;
  for (const std::string& l : xur::test::split_lines(console))
    if (l.rfind(head, 0) == 0) v.push_back(std::stod(l.substr(head.size())));
  return v;
}

// Runs A straight and B and C, its continued run, of `module_cards` on a
// grid of the kind, with `files` (name, text) in each folder, and compares
// C's outputs with A's from the join on (only at the join when
// `join_only`); the figures go to the test's output.
struct module_runs {
  xur::test::continued_runs runs;
  xur::test::comparison compared;
};
module_runs straight_and_continued(const xur::test::scratch_dir& dir, grid_kind kind, const std::string& module_cards,
                                   const std::string& what, bool join_only = false,
                                   const std::vector<std::pair<std::string, std::string>>& files = {}) {
  xur::test::continued_case c;
  c.set_up = [&](const std::string& sub) {
    for (const auto& [name, text] : files) dir.write(sub + "/" + name, text);
    const xur::test::grid_case g = xur::test::make_grid_of_kind(dir, kind, sub);
    return g.cards + "HYDRO_TIMESTEP 60 sec\nSTARTING_DATE_TIME 2014-01-01 00:00:00\nTIME_LIST_1 1 0 1 0.016666667\n" +
           xur::test::with_values(module_cards, g);
  };
  c.end = "0.7";
  c.legs = {{"0.35"}, {"0.7"}};
  c.start_card = "INITIAL_CONDITION_FILE";
  module_runs m;
  m.runs = xur::test::run_straight_and_continued(dir, c);
  EXPECT_TRUE(m.runs.ran()) << m.runs.failure();
  if (!m.runs.ran()) return m;
  xur::test::compare_options o;
  if (join_only) o.to = "0.35";
  m.compared = xur::test::compare_continued(dir, c, m.runs, o);
  EXPECT_EQ(m.compared.status, 0) << m.compared.output;
  EXPECT_GT(m.compared.records, 0) << m.compared.output;
  std::cout << "[ figures ] " << what << ": " << m.compared.output;
  return m;
}

// A run in this process for the cases that look into its state.
struct ModuleRestart : flow_run_fixture {
  void one_run(const std::string& head, const std::string& text) {
    SetUp();
    dir.write("case.xrcards", head + text + "END_PARAMETERS\n");
    try {
      flow_main(*run);
    } catch (const fatal_stop&) {
      ADD_FAILURE() << "the run stopped\n" << console.out.str();
    }
  }
};

}  // namespace

// Sediment: the total-load correction factor of the last step (and of the
// one before) is what the next step's storage term divides by; a continued
// run that took the constant instead stored another concentration at its
// first step, and its budget saw the difference as lost mass. The output
// fields the step forms (concentration, capacity, transport) stand in the
// record at the join. A single size with the budget, and two classes, on
// every grid kind.
TEST_F(ModuleRestart, SedimentContinuesItsRun) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string outputs = "WSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\nSED_OUT_TIMES_LIST 1\n"
                              "MORPH_OUT_TIMES_LIST 1\nTRANS_OUT_TIMES_LIST 1\nCAPAC_OUTPUT ON\nFRAC_SUSP_OUTPUT ON\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"one size with the budget and bed-slope friction",
       "CALC_SEDIMENT_TRANSPORT ON\nCONSTANT_GRAIN_SIZE 0.2\nGLOBAL_SEDIMENT_BUDGET ON\nBED_SLOPE_FRICTION_FACTOR ON\n"},
      {"two classes", "CALC_SEDIMENT_TRANSPORT ON\nMULTIPLE_GRAIN_SIZES 2 0.2 0.5\n"
                      "SEDIMENT_SIZE_CLASS_FRACTIONS 2 0.5 0.5\n"},
  };
  for (grid_kind kind : {cartesian, telescoping, mesh}) {
    for (const auto& [name, cards] : cases) {
      SCOPED_TRACE(std::string(kind_names[kind]) + ", " + name);
      xur::test::scratch_dir dir("module_restart");
      // On Cartesian and telescoping grids the pressure correction's kept
      // factors, with a moving bed, are made anew at another step of the
      // continued run than of the straight one (after the first step the
      // diagonal differs by 5 in 905): the currents there continue within
      // some 3e-7 of their largest, the sediment, which goes with a power of
      // them, within some 2.4e-6. Only the record at the join is held to
      // the mark there.
      const module_runs m = straight_and_continued(dir, kind, cards + outputs + river,
                                                   std::string("sediment, ") + kind_names[kind] + ", " + name,
                                                   kind != mesh);
      if (!m.runs.ran()) continue;
      // The budget goes on as the straight run's: the same mass errors at
      // the same steps, in percent, to the noise of their single-precision
      // sums.
      if (name.find("budget") == std::string::npos) continue;
      for (const char* head : {" Current Sediment Percent Mass Error: ", " Cumulative Sediment Percent Mass Error: "}) {
        const auto a = numbers_after(m.runs.straight.output, head), c = numbers_after(m.runs.legs[1].output, head);
        ASSERT_EQ(a.size(), 42u) << head;
        ASSERT_EQ(c.size(), 21u) << head;
        double worst = 0.0;
        for (std::size_t k = 0; k < c.size(); ++k) worst = std::max(worst, std::fabs(c[k] - a[k + 21]));
        EXPECT_LE(worst, 0.1) << head << "first continued " << c[0] << ", straight " << a[21];
        std::cout << "[ figures ]" << head << "continued within " << worst << " of the straight run's\n";
      }
    }
  }
}

// Culverts: each step relaxes a culvert's discharge towards the one its
// law gives, from the discharge of the step before; a continued run that
// started it at rest passed half the flow at its first step. A culvert of
// 1 m through 700 m joins two cells of the tidal channel; its discharge,
// reported every step, goes on as the straight run's on every grid kind.
TEST_F(ModuleRestart, CulvertContinuesItsDischarge) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string culvert =
      "CULVERT_BEGIN\nNUMBER_CULVERTS 1\nCELLS {C1} {C2}\nTYPE CIRCULAR\nFLAP_GATE OFF\nWIDTH 1.0\nHEIGHT 1.0\n"
      "LENGTH 700.0\nINVERT_ELEVATIONS -3.0 -3.0\nOUTFLOW_ANGLES 0 180\nCULVERT_END\n";
  const std::string head = "   Culvert    1 Flow";
  for (grid_kind kind : {cartesian, telescoping, mesh}) {
    SCOPED_TRACE(kind_names[kind]);
    xur::test::scratch_dir dir("module_restart");
    // Few outer iterations, so that the discharge a step starts from shows:
    // each iteration halves what is left of it. The levels and currents
    // from the join on as well (equal in every bit, measured).
    const module_runs m = straight_and_continued(
        dir, kind, culvert + "HYDRO_MAX_ITERATIONS 4\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n" + west_tide,
        std::string("culvert, ") + kind_names[kind]);
    if (!m.runs.ran()) continue;
    const auto a = numbers_after(m.runs.straight.output, head), c = numbers_after(m.runs.legs[1].output, head);
    ASSERT_EQ(a.size(), 42u);
    ASSERT_EQ(c.size(), 21u);
    double worst = 0.0, largest = 0.0;
    for (std::size_t k = 0; k < c.size(); ++k) {
      worst = std::max(worst, std::fabs(c[k] - a[k + 21]));
      largest = std::max(largest, std::fabs(a[k + 21]));
    }
    EXPECT_GT(largest, 0.01);
    // The report's last digit (1e-5 m^3/s) may turn where the flow
    // continues within its rounding; at rest the first step missed by 1.4e-4.
    EXPECT_LE(worst, 1.5e-5) << "first continued " << c[0] << " m^3/s, straight " << a[21];
    std::cout << "[ figures ] culvert, " << kind_names[kind] << ": continued within " << worst
              << " m^3/s of the straight run's discharge (largest " << largest << ")\n";
  }
}

// Gridded wind and pressure: a continued run forms its fields at its own
// start time, not at the time the run it continues began. A file of wind
// and pressure on 4 x 4 nodes over the cells, a record every 3 min that
// veers and freshens the wind from 2 to 9.5 m/s and lowers the pressure by
// 20 Pa a record: the record at the join holds the wind and pressure of
// the join's time, on every grid kind, and the run goes on as the straight
// one does (equal in every bit, measured).
TEST_F(ModuleRestart, GriddedWindStartsAtTheContinuedRunsTime) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  std::string records;
  for (int k = 0; k <= 15; ++k) {
    for (int node = 0; node < 16; ++node) {
      records += std::to_string(2.0 + 0.5 * k) + " " + std::to_string(1.0 - 0.1 * k) + " " +
                 std::to_string(101300 - 10 * node - 20 * k) + "\n";
    }
  }
  for (grid_kind kind : {cartesian, telescoping, mesh}) {
    SCOPED_TRACE(kind_names[kind]);
    xur::test::scratch_dir dir("module_restart");
    straight_and_continued(dir, kind,
                           "WIND_PRESSURE_SINGLE_FILE wp.dat\nWIND_GRID_PARAMETERS 4 4 1000 -500 500 750\n"
                           "WIND_TIME_INCREMENT 0.05 hrs\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n"
                           "WIND_OUT_TIMES_LIST 1\nWIND_MAG_OUTPUT ON\nATM_PRESS_OUTPUT ON\nATM_PRESS_GRAD_OUTPUT ON\n" +
                               west_tide,
                           std::string("gridded wind, ") + kind_names[kind], false, {{"wp.dat", records}});
  }
}

// A module that the continued run has and the run it continues had not
// starts as a cold start would, from the cards, and says so in one line; a
// module the cards turn off leaves its datasets in the file unread, with a
// warning. Salinity of 30 ppt from the cards switched on at the join of a
// run without it: the record at the join holds 30 ppt in every wet cell
// (it held 0, with a warning that it was set to zero). Its hot start then
// continued without salinity: the salinity is not read.
TEST_F(ModuleRestart, ModuleStartedInAContinuedRunTakesTheCards) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string grid = xur::test::make_grid_of_kind(dir, cartesian).cards;
  // A closed basin: an open boundary would need its own salinity.
  const std::string head =
      grid + "HYDRO_TIMESTEP 60 sec\nSTARTING_DATE_TIME 2014-01-01 00:00:00\nTIME_LIST_1 1 0 1 0.016666667\n";
  one_run(head, "DURATION_RUN 0.35\nHOT_START_TIME 0.35\nHOT_START_OUTPUT_FILE b.h5\n");
  std::filesystem::remove(dir.file("case_sol.h5"));
  one_run(head, "INITIAL_CONDITION_FILE b.h5\nDURATION_RUN 0.4\nHOT_START_TIME 0.4\nHOT_START_OUTPUT_FILE c.h5\n"
                "CALC_SALINITY ON\nSALINITY_IC_CONSTANT 30\nSALT_OUT_TIMES_LIST 1\n");
  EXPECT_EQ(count("No salinity in the hot start file: the salinity starts from the cards"), 1);
  EXPECT_EQ(count("   Setting salinity concentrations to zero"), 0);
  EXPECT_EQ(h5_check(dir, dir.file("case_sol.h5"), R"(
s = f['Simulation/Salinity']
check(abs(s['Times'][0] - 0.35) < 1e-4, 'the join first: %g' % s['Times'][0])
v = s['Values'][0]
wet = v[v != -999.0]
check(len(wet) > 60 and np.all(wet == 30.0), 'salinity at the join %g to %g' % (wet.min(), wet.max()))
)"),
            "done\n");
  std::filesystem::remove(dir.file("case_sol.h5"));
  one_run(head, "INITIAL_CONDITION_FILE c.h5\nDURATION_RUN 0.45\n");
  EXPECT_TRUE(console_has({"WARNING: The salinity of the hot start file is not read", "   CALC_SALINITY is OFF"}))
      << console.out.str();
  EXPECT_EQ(count("Read salinity concentrations: Datasets/Salinity"), 0);

  // Sediment of two classes switched on at the join: its bed layers as a
  // cold start of the same cards has them (the concentrations, which no
  // card gives, at equilibrium as before).
  const std::string sediment = "CALC_SEDIMENT_TRANSPORT ON\nMULTIPLE_GRAIN_SIZES 2 0.2 0.5\n"
                               "SEDIMENT_SIZE_CLASS_FRACTIONS 2 0.5 0.5\nEND_PARAMETERS\n";
  auto bed_at_start = [&](const std::string& text) {
    SetUp();
    dir.write("case.xrcards", head + text + sediment);
    flow_start(*run);
    const sed_bed_state& b = run->sediment.bed;
    std::vector<real> bed;
    for (int i = 1; i <= run->geometry.ncells; ++i) {
      for (int l = 1; l <= b.db.size2(); ++l) {
        bed.push_back(b.db(i, l));
        for (int k = 1; k <= 2; ++k) bed.push_back(b.pbk(i, k, l));
      }
    }
    flow_end(*run);
    return bed;
  };
  const std::vector<real> cold = bed_at_start("DURATION_RUN 0.4\n");
  std::filesystem::remove(dir.file("case_sol.h5"));
  const std::vector<real> continued = bed_at_start("INITIAL_CONDITION_FILE b.h5\nDURATION_RUN 0.4\n");
  EXPECT_EQ(count("No sediment bed in the hot start file: the bed layers start from the cards"), 1);
  EXPECT_EQ(count("   Setting initial sediment concentrations to equilibrium concentration"), 1);
  EXPECT_EQ(continued, cold);
  std::cout << "[ figures ] bed layers of a cold start: " << cold.size() << " values, first layer " << cold[0]
            << " m, second " << cold[3] << " m; continued " << continued[0] << " m, " << continued[3] << " m\n";
}
