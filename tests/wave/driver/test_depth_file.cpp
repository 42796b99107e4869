// The depth file, the cell sizes and the set-up water level.

#include <sstream>

#include "support/diag_capture.h"
#include "wave_run_fixture.h"

using namespace xur;
using namespace xur::test;

// Runs the wave model on small case files and checks the depths, cell widths, depth limits and
// water levels it sets up, as well as its messages when a file is unusable. A test writes its
// files, starts from a fresh run, calls run_wave, then reads the result from run->wave and the
// captured console. Expected values are worked by hand or recomputed by a numpy script whose
// printed numbers come back through numbers_of. Rows in the depth and level files go from j = nj
// down to j = 1, so the last row written is j = 1 in every index used here.
struct DepthFile : wave_run_fixture {};

namespace {

// The lines a run writes between its banner and its parameter table.
std::vector<std::string> setup_lines(const std::vector<std::string>& console) {
  // The banner takes the first six lines. The console must hold at least that many, so callers
  // assert that the run succeeded first.
  std::vector<std::string> lines(console.begin() + 6, console.end());
  // If the table never appears, find returns the end and nothing is cut, so the comparison in the
  // caller fails on the surplus lines instead of passing.
  const auto table = std::find(lines.begin(), lines.end(), reference_table[0]);
  lines.erase(table, lines.end());
  return lines;
}

std::vector<double> numbers_of(const std::string& text) {
  // Reading ends quietly at the first word that is not a number, which is why callers assert the
  // count before they index the result.
  std::istringstream s(text);
  std::vector<double> v;
  for (double x; s >> x;) v.push_back(x);
  return v;
}

}  // namespace

// The fourth header number picks the grid: absent or 0 gives square cells, 5.0 a constant dy, and
// 999 announces width lists after the depths, first ni widths along x, then nj along y.
TEST_F(DepthFile, HeaderAndCellSizes) {
  struct size_case {
    const char* what;
    std::string depth;
    std::vector<std::string> lines;
    std::vector<float> width_x, width_y;
  };
  // In the short list the second y width is missing. The x widths 4 5 6 were complete, yet they
  // are dropped too and both directions fall back to dx = 10.
  const size_case cases[] = {
      {"three values: square cells", "3 2 10.0\n1 1 1\n1 1 1\n", {}, {10, 10, 10}, {10, 10}},
      {"dy 0: square cells", "3 2 10.0 0\n1 1 1\n1 1 1\n", {}, {10, 10, 10}, {10, 10}},
      {"constant dy", "3 2 10.0 5.0\n1 1 1\n1 1 1\n", {"", " Constant dx=   10.0000000", " Constant dy=   5.00000000"},
       {10, 10, 10}, {5, 5}},
      {"variable widths", "3 2 10.0 999\n1 1 1\n1 1 1\n4 5 6\n7\n8\n", {"", " *** Variable dx and dy arrays ***"},
       {4, 5, 6}, {7, 8}},
      {"a short width list", "3 2 10.0 999\n1 1 1\n1 1 1\n4 5 6\n7\n",
       {"", "*** Incomplete dx dy arrays ***", "  So switch to square cell grid"}, {10, 10, 10}, {10, 10}},
  };
  for (const size_case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_run(1);
    write_case("1 !iprp\n");
    // Written after write_case so that this depth file is the one the run reads.
    dir.write("case.dep", c.depth);
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    EXPECT_EQ(setup_lines(lines()), c.lines);
    const wave_grid& g = run->wave.grid;
    EXPECT_EQ(g.ni, 3);
    EXPECT_EQ(g.nj, 2);
    // Comparing whole vectors also fixes their length: exactly ni and nj widths, with no extra
    // border entries.
    EXPECT_EQ(g.width_x.vec(), c.width_x);
    EXPECT_EQ(g.width_y.vec(), c.width_y);
    // The grid's lengths are the sums of the widths, for instance 4 + 5 + 6 = 15 along x and 7 + 8
    // = 15 along y with variable widths.
    float lx = 0, ly = 0;
    for (float v : c.width_x) lx += v;
    for (float v : c.width_y) ly += v;
    EXPECT_FLOAT_EQ(g.length_x, lx);
    EXPECT_FLOAT_EQ(g.length_y, ly);
    EXPECT_FALSE(run->wave.units.depth.is_open());
  }
}

TEST_F(DepthFile, ConstantDyIsCopiedToTheDiagnosticFileInACoupledRun) {
  write_case("1 !iprp\n");
  dir.write("case.dep", "3 2 10.0 5.0\n1 1 1\n1 1 1\n");
  fresh_run(3);
  // Set after fresh_run and before run_wave, so that it applies to the run under test.
  run->control.steering_cycle = 1;
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  const auto f = file();
  // Guards the range below, since begin() + 3 is undefined on a shorter vector.
  ASSERT_GE(f.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(f.begin(), f.begin() + 3),
            (std::vector<std::string>{"", " Constant dx=   10.0000000", " Constant dy=   5.00000000"}));
}

// Clipping at -20 comes before the land rule: with iwet 1, -25 first becomes -20 and then, being
// below 0.01, -10. The small depth is 0.05 only when the largest depth is above 3 m; exactly 3 m
// still gives 0.001.
TEST_F(DepthFile, ClippingThresholdAndBreakingLimit) {
  struct depth_case {
    const char* what;
    std::string depth;  // 2 x 2 cells
    int iwet;
    float cell;         // the model depth of cell (2, 1)
    float small_depth;
    float break_limit;
  };
  // The last number of each file is cell (2, 1). The breaking limit is 0.78 times the largest
  // depth of the first column only: 0.78 * 2 = 1.56, and 0.78 * 4 = 3.12 in the last case, while
  // the 4 m in the second column of the fifth case leaves it at 1.56.
  const depth_case cases[] = {
      {"0.005 stays without the land rule", "2 2 1\n2 2\n2 0.005\n", 0, 0.005f, 0.001f, 1.56f},
      {"0.005 becomes land with iwet 1", "2 2 1\n2 2\n2 0.005\n", 1, -10.0f, 0.001f, 1.56f},
      {"-25 is clipped to -20", "2 2 1\n2 2\n2 -25\n", 0, -20.0f, 0.001f, 1.56f},
      {"-25 is land at -10 with iwet 1", "2 2 1\n2 2\n2 -25\n", 1, -10.0f, 0.001f, 1.56f},
      {"a largest depth of 4 m", "2 2 1\n2 4\n2 2\n", 0, 2.0f, 0.05f, 1.56f},
      {"a largest depth of 3 m", "2 2 1\n2 3\n2 2\n", 0, 2.0f, 0.001f, 1.56f},
      {"a first column from 2 to 4 m", "2 2 1\n4 1\n2 1\n", 0, 1.0f, 0.05f, 3.12f},
  };
  for (const depth_case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_run(1);
    write_case("1 !iprp\n" + std::to_string(c.iwet) + " !iwet\n");
    dir.write("case.dep", c.depth);
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    EXPECT_FLOAT_EQ(run->wave.depth(2, 1), c.cell);
    EXPECT_FLOAT_EQ(run->wave.flow_fields.flow_depth(2, 1), c.cell);
    EXPECT_FLOAT_EQ(run->wave.grid.small_depth, c.small_depth);
    EXPECT_FLOAT_EQ(run->wave.grid.break_limit, c.break_limit);
  }
}

TEST_F(DepthFile, DepthsAndStatisticsAgainstNumpy) {
  if (!have_python_h5py()) GTEST_SKIP() << "no numpy";
  make_wave_case({"depth=case.dep", "ni=7", "nj=5", "dx=10", "depths=plane:-1.5,0.05,0.08", "cell=1,3,-25",
                  "cell=4,2,0.005", "cell=2,5,0.0"});
  for (int iwet : {0, 1}) {
    SCOPED_TRACE(iwet);
    fresh_run(1);
    dir.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\n");
    dir.write("case.spc", "3 35\n0.05 0.10 0.15\n");
    dir.write("case.opt", "1 !iprp\n" + std::to_string(iwet) + " !iwet\n");
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    // The flip with [::-1] puts j = 1 in row 0. First-column figures come from raw, before
    // clipping and the land rule, whereas the overall largest and smallest depths come from the
    // adjusted field c.
    const std::string script =
        "import numpy as np\n"
        "raw = np.loadtxt('case.dep', skiprows=1, ndmin=2)[::-1]\n"
        "c = np.maximum(raw, -20.0)\n"
        "if " + std::to_string(iwet) + " == 1: c = np.where(c < 0.01, -10.0, c)\n"
        "print(c.max(), c.min(), raw[:, 0].min(), raw[:, 0].max(), 0.78 * raw[:, 0].max(),"
        " 0.05 if c.max() > 3 else 0.001)\n"
        "print(' '.join(repr(v) for v in c.flatten()))\n";
    dir.write("check.py", script);
    const run_result r = run_shell(std::string(python3) + " check.py", dir.path());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<double> v = numbers_of(r.output);
    const wave_grid& g = run->wave.grid;
    // Six statistics, then the 7 x 5 = 35 depths.
    ASSERT_EQ(v.size(), 6u + 35u);
    EXPECT_NEAR(g.max_depth, v[0], 1e-5);
    EXPECT_NEAR(g.min_depth, v[1], 1e-5);
    EXPECT_NEAR(g.first_col_min, v[2], 1e-5);
    EXPECT_NEAR(g.first_col_max, v[3], 1e-5);
    EXPECT_NEAR(g.break_limit, v[4], 1e-5);
    // The tight tolerance still leaves room for single precision: 0.05 stored as a float is off by
    // about 7.5e-10.
    EXPECT_NEAR(g.small_depth, v[5], 1e-9);
    for (int j = 1; j <= 5; ++j) {
      for (int i = 1; i <= 7; ++i) {
        // The depths follow the statistics row by row, so cell (4, 2) is v[6 + 7 + 3] = v[16].
        EXPECT_NEAR(run->wave.depth(i, j), v[6 + (j - 1) * 7 + (i - 1)], 1e-5) << i << "," << j;
      }
    }
  }
}

TEST_F(DepthFile, GridBeyondTheLimitStops) {
  write_case("1 !iprp\n");
  const std::string stars(52, '*');
  // A header alone is enough: the limit has to be checked before any depth is read, or the run
  // would complain about missing rows instead. Each direction is tried on its own.
  for (const char* header : {"2501 3 10.0\n", "3 2501 10.0\n"}) {
    fresh_run(1);
    dir.write("case.dep", header);
    ASSERT_EQ(run_wave(), 1);
    EXPECT_TRUE(console_has({stars, "This version of XUR-Wave is statically dimensioned",
                             "and has a limit of NI = 2500, NJ = 2500",
                             "in the near future a dynamically dimensioned version", "will become available.", stars}))
        << console.out.str();
  }
  struct bad_case {
    std::string depth, message;
  };
  const std::string f = "!ERROR - Depth file \"" + dir.path() + "/case.dep\"";
  const bad_case bad[] = {
      {"3 x 10\n", f + ", line 1: the header needs ni, nj and dx"},
      {"", f + " is empty"},
      {"0 3 10\n", f + ", line 1: ni = 0 and nj = 3 must both be at least 1"},
      {"3 2 10\n1 1 1\n1 1\n", f + " ends before its 2 rows of 3 depths"},
      {"3 2 10\n1 1 1\n1 x 1\n", f + ", line 3: unreadable value in its 2 rows of 3 depths"},
  };
  for (const bad_case& b : bad) {
    fresh_run(1);
    dir.write("case.dep", b.depth);
    ASSERT_EQ(run_wave(), 1) << b.depth;
    EXPECT_TRUE(console_has(b.message)) << console.out.str();
  }
}

// Three gaps, one per outcome. Cell (1, 2) lies between 0.2 and 0.4 and gets 0.3; cell (2, 1) has
// the same depth, 6, as its neighbour in row 2 and copies its 0.3; cell (3, 1) has depth 7 against
// 6, so its level becomes 0.
TEST_F(DepthFile, WaterLevelRepairAgainstNumpy) {
  write_case("1 !iprp\n", "ETA   case.eta\n");
  dir.write("case.dep", "3 4 10.0\n4 4 4\n5 5 5\n6 6 6\n7 6 7\n");
  dir.write("case.eta", "set-up level\n  0.0\n0.1 0.1 0.1\n0.4 0.4 0.4\n-999 0.3 0.3\n0.2 -999 -999\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  // Rows as written, top row first.
  const float expected[4][3] = {{4.1f, 4.1f, 4.1f}, {5.4f, 5.4f, 5.4f}, {6.3f, 6.3f, 6.3f}, {7.2f, 6.3f, 7.0f}};
  for (int r = 0; r < 4; ++r) {
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(run->wave.depth(i, 4 - r), expected[r][i - 1], 1e-5) << r << "," << i;
  }
  EXPECT_FLOAT_EQ(run->wave.flow_fields.flow_water_level(1, 2), 0.3f);
  EXPECT_FLOAT_EQ(run->wave.flow_fields.flow_water_level(3, 1), 0.0f);
  EXPECT_FLOAT_EQ(run->wave.flow_fields.flow_depth(1, 1), 7.0f) << "the flow model's depth has no level";
  EXPECT_TRUE(run->wave.options.eta_in_use);
  EXPECT_TRUE(run->wave.units.water_level.is_open()) << "later time steps read their levels on";

  // A plain return, not a skip, because the hand-worked checks above have already counted.
  if (!have_python_h5py()) return;
  // The same repair by numpy: the gap between two levels along j is their
  // mean; rows 1 and nj copy their neighbour over equal depths; the rest 0.
  const std::string script =
      "import numpy as np\n"
      "d = np.loadtxt('case.dep', skiprows=1)[::-1]\n"
      "e = np.loadtxt('case.eta', skiprows=2)[::-1].copy()\n"
      "miss = lambda v: abs(v) >= 900\n"
      "for i in range(e.shape[1]):\n"
      "  for j in range(1, e.shape[0] - 1):\n"
      "    if miss(e[j, i]) and not miss(e[j - 1, i]) and not miss(e[j + 1, i]):\n"
      "      e[j, i] = 0.5 * (e[j - 1, i] + e[j + 1, i])\n"
      "  if d[0, i] == d[1, i]: e[0, i] = e[1, i]\n"
      "  if d[-1, i] == d[-2, i]: e[-1, i] = e[-2, i]\n"
      "e[np.abs(e) >= 900] = 0\n"
      "print(' '.join(repr(v) for v in (d + e).flatten()))\n";
  // The script opens its files by relative name, so it has to run in the case folder.
  dir.write("check.py", script);
  const run_result r = run_shell(std::string(python3) + " check.py", dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<double> v = numbers_of(r.output);
  ASSERT_EQ(v.size(), 12u);
  for (int j = 1; j <= 4; ++j) {
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(run->wave.depth(i, j), v[(j - 1) * 3 + (i - 1)], 1e-5);
  }
}

TEST_F(DepthFile, IncompleteOrIgnoredWaterLevelFile) {
  write_case("1 !iprp\n", "ETA   case.eta\n");
  dir.write("case.dep", "2 2 10.0\n4 4\n5 5\n");
  // A field that ends early applies nothing and is not used later.
  dir.write("case.eta", "set-up level\n0.0\n0.1 0.1\n0.4\n");
  // Three of the four levels are present and the row for j = 2 is complete, but depth (1, 2) must
  // stay 4.0 and not become 4.1: a field is applied whole or not at all.
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has(" *** WARNING: water-level file \"" + dir.path() +
                          "/case.eta\" is incomplete, no water level is applied ***"))
      << console.out.str();
  EXPECT_FLOAT_EQ(run->wave.depth(1, 2), 4.0f);
  EXPECT_FLOAT_EQ(run->wave.input_fields.eta_field(1, 2), 0.0f);
  EXPECT_FALSE(run->wave.options.eta_in_use);
  EXPECT_FALSE(run->wave.units.water_level.is_open());

  // A coupled set-up never opens the water-level file.
  dir.write("case.eta", "set-up level\n0.0\n0.1 0.1\n0.4 0.4\n");
  // The level file is now complete, so an unchanged depth of 4.0 shows that the coupled run
  // ignored it, not that it rejected it.
  fresh_run(3);
  run->control.steering_cycle = 1;
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_FLOAT_EQ(run->wave.depth(1, 2), 4.0f);
  EXPECT_FALSE(run->wave.units.water_level.is_open());
  EXPECT_FLOAT_EQ(run->wave.flow_fields.flow_water_level(1, 2), 0.0f);
}

// A grid without size (dx of 0 or below, dy below 0, a variable width of 0
// or below) gave divisions by 0 and NaN forcing with exit status 0: it
// stops naming the file, and the user's files are left as they were.
TEST_F(DepthFile, GridWithoutSizeStops) {
  struct sizeless {
    std::string depth, message;
  };
  const std::string f = "!ERROR - Depth file \"" + dir.path() + "/case.dep\"";
  const std::string rows = "5 5 5\n5 5 5\n";
  // The first two headers leave out dy, which the message then prints as 0. A bad width is named
  // by its direction and its position counted from 1.
  const sizeless cases[] = {
      {"3 2 0\n" + rows, f + ", line 1: the cell sizes dx = 0.00000000 and dy = 0.00000000 must be above 0 (dy 0: square cells)"},
      {"3 2 -10\n" + rows, f + ", line 1: the cell sizes dx = -10.0000000 and dy = 0.00000000 must be above 0 (dy 0: square cells)"},
      {"3 2 10 -5\n" + rows, f + ", line 1: the cell sizes dx = 10.0000000 and dy = -5.00000000 must be above 0 (dy 0: square cells)"},
      {"3 2 10 999\n" + rows + "10 0 10\n10 10\n", f + ": width 2 along x = 0.00000000 must be above 0"},
      {"3 2 10 999\n" + rows + "10 10 10\n10 -1\n", f + ": width 2 along y = -1.00000000 must be above 0"},
  };
  write_case("1 !iprp\n");
  for (const sizeless& c : cases) {
    SCOPED_TRACE(c.depth);
    fresh_run(1);
    dir.write("case.dep", c.depth);
    const std::vector<std::string> user = {"case.sim", "case.opt", "case.dep", "case.spc"};
    // Hashed after the case's depth file is written, so that only changes made by the run itself
    // can show up.
    const std::string before = file_hashes(dir.path(), user);
    // EXPECT rather than ASSERT, so the message and the files are still checked when the status is
    // wrong.
    EXPECT_EQ(run_wave(), 1);
    EXPECT_TRUE(console_has(c.message)) << console.out.str();
    EXPECT_EQ(file_hashes(dir.path(), user), before);
  }
}
