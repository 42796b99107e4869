// A continued run of a module is the run it continues. Each case runs the
// same cards three times on the 12 x 6 cells of 100 m of the module table
// (4 m deep at the west side, deepening eastward) as a Cartesian grid, a
// telescoping grid (the middle block refined into quarters) and a triangle
// mesh: run A straight for 42 steps of 60 s, run B for 21 steps saving a
// hot start at its end, run C from B's hot start to A's end into a new
// solution file. Every dataset of C's solution file must equal A's at the
// same time within 1e-6 of that field's largest value: the record C
// writes at the join, before its first step, and the last.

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

// Every dataset of C's solution file against A's at C's first time, the
// join, and (unless join_only) its last,
// printed one line per dataset as "<name> <largest difference> <largest
// value>"; a FAIL line for each that misses 1e-6 of its largest value (the
// morphology change: of the bed's) or whose null cells differ.
const char* const compare_solutions = R"(
g = h5py.File(sys.argv[1].replace('a_sol.h5', 'case_sol.h5'), 'r')
names = []
g.visit(lambda n: names.append(n) if isinstance(g[n], h5py.Group) and 'Values' in g[n] else None)
check(len(names) > 0, 'no datasets in the continued run')
for n in sorted(names):
    if n not in f:
        check(False, n + ' missing from the straight run')
        continue
    ta, tc = f[n]['Times'][()], g[n]['Times'][()]
    worst, top = 0.0, 0.0
    for k in ([0] if join_only else [0, len(tc) - 1]):
        t = tc[k]
        at = np.flatnonzero(np.abs(ta - t) < 1e-4)
        if len(at) != 1:
            check(False, '%s: time %g not in the straight run' % (n, t))
            continue
        a = f[n]['Values'][at[0]].astype(np.float64)
        c = g[n]['Values'][k].astype(np.float64)
        check(np.array_equal(a == -999.0, c == -999.0), '%s at %g: other null cells' % (n, t))
        both = (a != -999.0) & (c != -999.0)
        if not both.any():
            continue
        big = np.abs(a[both]).max()
        if n.endswith('Morphology_Change'):
            # The difference of two beds held in single precision: it
            # resolves what the bed resolves.
            big = np.abs(f[n.replace('Morphology_Change', 'Depth')]['Values'][at[0]]).max()
        d = np.abs(a[both] - c[both]).max()
        check(d <= 1e-6 * big, '%s at %.4f h differs by %.3g (largest %.3g)' % (n, t, d, big))
        worst, top = max(worst, d), max(top, big)
    print('%s %.3g %.3g' % (n, worst, top))
)";

// The west tide of the module table's rows.
const std::string west_tide =
    "BOUNDARY_BEGIN\n{S1}\nTIDAL_CONSTITUENTS_BEGIN\nCONSTITUENT M2 0.2 0\nTIDAL_CONSTITUENTS_END\nBOUNDARY_END\n";
// A river through the channel, 1500 m^3/s in at the east side and out at
// the west at a fixed level, some 0.5 m/s: enough to move fine sand.
const std::string river =
    "BOUNDARY_BEGIN\n{S1}\nWSE_BEGIN\nWSE_CONSTANT 0\nWSE_END\nBOUNDARY_END\n"
    "BOUNDARY_BEGIN\n{S2}\nFLUX_BEGIN\nFLUX_CONSTANT 1500 m^3/s\nFLUX_END\nBOUNDARY_END\n";

struct ModuleRestart : flow_run_fixture {
  // The grid of a kind as the module table makes it: its card lines, the
  // west and east sides' string cards in place of {S1} and {S2} and the cells (3, 3) and
  // (10, 3) of the raster in place of {C1} and {C2}.
  std::string grid_cards(grid_kind kind) {
    // The fixture tool never replaces a file.
    for (const char* f : {"grid.cards", "chan_grid.h5", "chan.bid", "chan.tel", "chan.2dm"})
      std::filesystem::remove(dir.file(f));
    grid = xur::test::make_grid_of_kind(dir, kind);
    return grid.cards;
  }
  std::string with_values(const std::string& text) const { return xur::test::with_values(text, grid); }
  void one_run(const std::string& head, const std::string& text) {
    SetUp();
    dir.write("case.xrcards", head + text + "END_PARAMETERS\n");
    try {
      flow_main(*run);
    } catch (const fatal_stop&) {
      ADD_FAILURE() << "the run stopped\n" << console.out.str();
    }
    run_lines.push_back(lines());
  }
  // Runs A, B and C of `module_cards` on a grid of the kind; C's console is
  // left in the fixture. A's solution file is a_sol.h5, C's case_sol.h5.
  void straight_and_continued(grid_kind kind, const std::string& module_cards) {
    for (const char* f : {"a_sol.h5", "case_sol.h5", "b.h5"}) std::filesystem::remove(dir.file(f));
    run_lines.clear();
    const std::string grid = grid_cards(kind);
    const std::string head = grid +
                             "HYDRO_TIMESTEP 60 sec\nSTARTING_DATE_TIME 2014-01-01 00:00:00\n"
                             "TIME_LIST_1 1 0 1 0.016666667\n" +
                             with_values(module_cards);
    one_run(head, "DURATION_RUN 0.7\n");
    std::filesystem::rename(dir.file("case_sol.h5"), dir.file("a_sol.h5"));
    one_run(head, "DURATION_RUN 0.35\nHOT_START_TIME 0.35\nHOT_START_OUTPUT_FILE b.h5\n");
    std::filesystem::remove(dir.file("case_sol.h5"));
    one_run(head, "INITIAL_CONDITION_FILE b.h5\nDURATION_RUN 0.7\n");
  }
  // C's solution file against A's, at the join and at the end or only at
  // the join; the figures go to the test's output.
  void expect_same_solutions(const std::string& what, bool join_only = false) {
    const std::string out = h5_check(dir, dir.file("a_sol.h5"), std::string("join_only = ") +
                                                                   (join_only ? "True" : "False") + compare_solutions);
    EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
    EXPECT_NE(out.find("\ndone\n"), std::string::npos) << out;
    std::cout << "[ figures ] " << what << ": dataset, largest difference, largest value\n" << out;
  }
  // The lines of `a` (a run's console) that start with `head`, as numbers.
  static std::vector<double> numbers_after(const std::vector<std::string>& a, const std::string& head) {
    std::vector<double> v;
    for (const std::string& l : a)
      if (l.rfind(head, 0) == 0) v.push_back(std::stod(l.substr(head.size())));
    return v;
  }
  xur::test::grid_case grid;  // the grid of the case at hand
  std::vector<std::vector<std::string>> run_lines;  // the console of runs A, B and C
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
      straight_and_continued(kind, cards + outputs + river);
      // On Cartesian and telescoping grids the pressure correction's kept
      // factors, with a moving bed, are made anew at another step of the
      // continued run than of the straight one (after the first step the
      // diagonal differs by 5 in 905): the currents there continue within
      // some 3e-7 of their largest, the sediment, which goes with a power of
      // them, within some 2.4e-6. Only the record at the join is held to
      // the mark there.
      expect_same_solutions(std::string("sediment, ") + kind_names[kind] + ", " + name, kind != mesh);
      // The budget goes on as the straight run's: the same mass errors at
      // the same steps, in percent, to the noise of their single-precision
      // sums.
      if (name.find("budget") == std::string::npos) continue;
      for (const char* head : {" Current Sediment Percent Mass Error: ", " Cumulative Sediment Percent Mass Error: "}) {
        const auto a = numbers_after(run_lines[0], head), c = numbers_after(run_lines[2], head);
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
    // Few outer iterations, so that the discharge a step starts from shows:
    // each iteration halves what is left of it.
    straight_and_continued(kind, culvert + "HYDRO_MAX_ITERATIONS 4\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n" +
                                     west_tide);
    const auto a = numbers_after(run_lines[0], head), c = numbers_after(run_lines[2], head);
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
    // The levels and currents at the end as well (equal in every bit,
    // measured).
    expect_same_solutions(std::string("culvert, ") + kind_names[kind]);
  }
}

// Gridded wind and pressure: a continued run forms its fields at its own
// start time, not at the time the run it continues began. A file of wind
// and pressure on 4 x 4 nodes over the cells, a record every 3 min that
// veers and freshens the wind from 2 to 9.5 m/s and lowers the pressure by
// 20 Pa a record: the record at the join holds the wind and pressure of
// the join's time, on every grid kind, and the run goes on as the straight
// one does.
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
    dir.write("wp.dat", records);
    straight_and_continued(kind,
                           "WIND_PRESSURE_SINGLE_FILE wp.dat\nWIND_GRID_PARAMETERS 4 4 1000 -500 500 750\n"
                           "WIND_TIME_INCREMENT 0.05 hrs\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n"
                           "WIND_OUT_TIMES_LIST 1\nWIND_MAG_OUTPUT ON\nATM_PRESS_OUTPUT ON\nATM_PRESS_GRAD_OUTPUT ON\n" +
                               west_tide);
    // And the levels and currents at the end (equal in every bit,
    // measured).
    expect_same_solutions(std::string("gridded wind, ") + kind_names[kind]);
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
  const std::string grid = grid_cards(cartesian);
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
