// The state dump of a failing cell, on the hand-filled 3 x 2 grid with
// every field filled from a formula of the cell (and face or class), so
// that a value read from the wrong cell, face or class shows.

#include "run/cell_dump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/diag_capture.h"
#include "support/hand_grid.h"

namespace {

using xur::array1;
using xur::array2;
using xur::array3;
using xur::model_run;
using xur::real;
using xur::test::captured_run;
using xur::test::tokens;

// The failing cell: active cell 5, grid-file cell 6 at column 3, row 2,
// with neighbours 13 (north), 14 (east), 15 (south) and 4 (west).
constexpr int cell = 5;

// The lambda's value is rounded to single precision on storing, so dumped values match their
// formulas only within a tolerance. The index starts at 1. It is a cell number in most calls, but
// a size class for wsfall.
template <class F>
array1<real> per_cell(int n, F f) {
  array1<real> a(n);
  for (int c = 1; c <= n; ++c) a(c) = static_cast<real>(f(c));
  return a;
}
// The lambda takes its indices in the array's own order: face then cell for the flow arrays, cell
// then class or layer for the sediment ones. Swapping them in a lambda would shift the expected
// numbers in the tables below.
template <class F>
array2<real> per_pair(int n1, int n2, F f) {
  array2<real> a(n1, n2);
  for (int j = 1; j <= n2; ++j)
    for (int i = 1; i <= n1; ++i) a(i, j) = static_cast<real>(f(i, j));
  return a;
}

// Each dump_run is a whole run with its own captured output, so a test that needs a second dump
// builds a second object and can count lines from 0 again. The flow fields are filled at
// construction; waves and sediment are added by the tests that want their blocks.
struct dump_run : captured_run {
  dump_run() : captured_run("dump") {
    // The grid has to come first: fill_flow sizes its arrays by the ncellsD set here and then
    // replaces the geometry's dsxy with a formula.
    xur::test::fill_hand_grid(run->grid, run->geometry);
    run->control.run_mode = xur::mode_flow_alone;
    run->clock.iteration = 7;
    fill_flow();
  }

  void fill_flow() {
    // The arrays run to ncellsD because the dump also reads the neighbours 13, 14 and 15 of the
    // failing cell.
    const int n = run->geometry.ncellsD;
    xur::flow_state& f = run->flow;
    f.iwet = array1<int>(n, 1);
    // Cell 5 is dry now but wet at the previous level, which gives the pair 0, 1. Neighbour 14 is
    // the only dry one, so the neighbour row must read 1, 0, 1, 1 and shows a wrong face order.
    f.iwet(cell) = 0;
    f.iwet(14) = 0;
    f.iwet1 = array1<int>(n, 1);
    f.u = per_cell(n, [](int c) { return c + 0.5; });
    f.v = per_cell(n, [](int c) { return -c; });
    f.uv = per_cell(n, [](int c) { return 2 * c; });
    f.u1 = per_cell(n, [](int c) { return c + 0.25; });
    f.v1 = per_cell(n, [](int c) { return c - 0.25; });
    // The dump prints p in two ways. For the cell itself it is multiplied by gravinv, so 9.81 * 5
    // appears as 5; for the neighbours it is printed as stored, so cell 13 appears as 127.53.
    f.p = per_cell(n, [](int c) { return 9.81 * c; });
    f.pp = per_cell(n, [](int c) { return 0.01 * c; });
    f.h = per_cell(n, [](int c) { return c + 1; });
    f.h1 = per_cell(n, [](int c) { return c + 2; });
    // Tens carry the face and units the cell: face 2 of cell 5 gives 25. The acoef values are the
    // same numbers negated, so the two rows cannot be mistaken for each other.
    f.flux = per_pair(4, n, [](int k, int c) { return 10 * k + c; });
    f.acoef = per_pair(4, n, [](int k, int c) { return -(10 * k + c); });
    f.hk = per_pair(4, n, [](int k, int c) { return k + 0.1 * c; });
    run->geometry.dsxy = per_pair(4, n, [](int k, int c) { return k + 0.01 * c; });
    f.visk = per_pair(4, n, [](int k, int c) { return 0.1 * k + c; });
    f.su = per_cell(n, [](int c) { return 3 * c; });
    f.sp = per_cell(n, [](int c) { return -4 * c; });
    run->hydro.friction.cfrict = per_cell(n, [](int c) { return 0.001 * c; });
    f.vis = per_cell(n, [](int c) { return 0.1 * c; });
    run->hydro.friction.uelwc = per_cell(n, [](int c) { return 0.2 * c; });
    f.dpx = per_cell(n, [](int c) { return c + 0.1; });
    f.dpy = per_cell(n, [](int c) { return c + 0.2; });
    f.dppx = per_cell(n, [](int c) { return c + 0.3; });
    f.dppy = per_cell(n, [](int c) { return c + 0.4; });
    f.dux = per_cell(n, [](int c) { return c + 0.5; });
    f.duy = per_cell(n, [](int c) { return c + 0.6; });
    f.dvx = per_cell(n, [](int c) { return c + 0.7; });
    f.dvy = per_cell(n, [](int c) { return c + 0.8; });
    f.us = per_cell(n, [](int c) { return 0.04 * c; });
    f.vs = per_cell(n, [](int c) { return -0.04 * c; });
  }

  void fill_waves() {
    // The us and vs printed in the wave block are not set here; they belong to the flow state and
    // come from fill_flow.
    const int n = run->geometry.ncellsD;
    xur::wave_on_flow& w = run->coupling.waves;
    w.Whgt = per_cell(n, [](int c) { return 0.1 * c; });
    w.Wper = per_cell(n, [](int c) { return c + 3; });
    w.Wlen = per_cell(n, [](int c) { return 10 * c; });
    w.wavestrx = per_cell(n, [](int c) { return 0.01 * c; });
    w.wavestry = per_cell(n, [](int c) { return -0.01 * c; });
    w.Worb = per_cell(n, [](int c) { return 0.02 * c; });
    w.Worbrep = per_cell(n, [](int c) { return 0.03 * c; });
  }

  // Three classes (or one) and two bed layers.
  void fill_sediment(int nsed, bool single) {
    // Classes and cells enter the formulas with different weights, so a wrong class or cell
    // changes the number: Sb of class 2 in cell 5 is 10 * 2 + 5 = 25.
    const int n = run->geometry.ncellsD;
    run->sediment.settings.calc_sed = true;
    run->sediment.settings.nsed = nsed;
    run->sediment.settings.single_size = single;
    run->sediment.classes.wsfall = per_cell(nsed, [](int ks) { return 0.01 * ks; });
    xur::sed_bed_state& b = run->sediment.bed;
    xur::sed_conc_state& s = run->sediment.conc;
    s.alphat = per_cell(n, [](int c) { return 0.1 * c; });
    b.dzb = per_cell(n, [](int c) { return -0.001 * c; });
    b.dzbk = per_pair(n, nsed, [](int c, int ks) { return ks + 0.1 * c; });
    s.Sb = per_pair(n, nsed, [](int c, int ks) { return 10 * ks + c; });
    s.varsigma = per_pair(n, nsed, [](int c, int ks) { return ks + 0.01 * c; });
    s.CtstarP = per_pair(n, nsed, [](int c, int ks) { return 100 * ks + c; });
    // Ctkstar is expected only in the one-size block, where class 1 of cell 5 gives 7 + 5 = 12.
    s.Ctkstar = per_pair(n, nsed, [](int c, int ks) { return 7 * ks + c; });
    s.btk = per_pair(n, nsed, [](int c, int ks) { return ks + 0.2 * c; });
    s.btk1 = per_pair(n, nsed, [](int c, int ks) { return ks + 0.3 * c; });
    s.Ctk = per_pair(n, nsed, [](int c, int ks) { return 0.1 * ks + c; });
    s.Ctk1 = per_pair(n, nsed, [](int c, int ks) { return 0.2 * ks + c; });
    s.rsk = per_pair(n, nsed, [](int c, int ks) { return 0.25 * ks + 0.01 * c; });
    // pbk has a layer index and pbk1 has none. The dump shows layer 1, so class 1 of cell 5 gives
    // 0.1 + 0.01 + 5 = 5.11; layer 2 would show as 5.12.
    b.pbk = array3<real>(n, nsed, 2);
    b.pbk1 = array2<real>(n, nsed);
    for (int l = 1; l <= 2; ++l)
      for (int ks = 1; ks <= nsed; ++ks)
        for (int c = 1; c <= n; ++c) {
          b.pbk(c, ks, l) = static_cast<real>(0.1 * ks + 0.01 * l + c);
          // Filled once, during the pass over layer 1, and one higher than pbk there: 6.11 against
          // 5.11 for class 1 of cell 5.
          if (l == 1) b.pbk1(c, ks) = static_cast<real>(0.1 * ks + 0.01 * l + c + 1);
        }
    b.db = per_pair(n, 2, [](int c, int l) { return l + 0.1 * c; });
    b.db1 = per_pair(n, 2, [](int c, int l) { return l + 0.2 * c; });
  }

  std::vector<std::string> dump(int equation) {
    // The cell is fixed; only the equation code varies. It selects the error line and, for the
    // sediment equation, the sediment block.
    xur::diag_dump_cell(*run, cell, equation);
    return lines();
  }
};

// A label line and the values expected on the line after it.
struct labelled {
  // Compared as exact text, without the leading blank that expect_block adds.
  const char* label;
  std::vector<double> values;
};

// Values are the fill_flow formulas at cell 5, or at cells 13, 14, 15 and 4 in the neighbour rows.
// The 19 entries take two lines each, so the block is 38 lines long.
const std::vector<labelled> flow_block = {
    {"iwet(i),iwet1(i)", {0, 1}},
    {"u(i),v(i),uv(i),u1(i),v1(i)", {5.5, -5, 10, 5.25, 4.75}},
    {"zb(i),p(i)*gravinv,pp(i),h(i),h1(i)", {-6, 5, 0.05, 6, 7}},
    {"cell2cell(1:ncface(i),i)", {13, 14, 15, 4}},
    {"iwet(cell2cell(1:ncface(i),i))", {1, 0, 1, 1}},
    {"pp(cell2cell(1:ncface(i),i)", {0.13, 0.14, 0.15, 0.04}},
    {"h(cell2cell(1:ncface(i),i)", {14, 15, 16, 5}},
    {"p(cell2cell(1:ncface(i),i)", {127.53, 137.34, 147.15, 39.24}},
    {"(flux(k,i),k=1,ncface(i))", {15, 25, 35, 45}},
    {"(acoef(k,i),k=1,ncface(i))", {-15, -25, -35, -45}},
    {"(hk(k,i),k=1,ncface(i))", {1.5, 2.5, 3.5, 4.5}},
    {"(dsxy(k,i),k=1,ncface(i))", {1.05, 2.05, 3.05, 4.05}},
    {"(visk(k,i),k=1,ncface(i))", {5.1, 5.2, 5.3, 5.4}},
    {"su(i),sp(i)", {15, -20}},
    {"cfrict(i)", {0.005}},
    {"vis(i),uelwc(i)", {0.5, 1.0}},
    {"dpx(i),dpy(i)", {5.1, 5.2}},
    {"dppx(i),dppy(i)", {5.3, 5.4}},
    {"dux(i),duy(i),dvx(i),dvy(i)", {5.5, 5.6, 5.7, 5.8}},
};

// Fourteen entries, 28 lines, for exactly three size classes. A change in the number of entries
// also changes the line counts and start positions used in the tests.
const std::vector<labelled> sediment_block = {
    {"alphat(i),dzb(i)", {0.5, -0.005}},
    {"(dzbk(i,ks),ks=1,nsed)", {1.5, 2.5, 3.5}},
    {"(wsfall(ks),ks=1,nsed)", {0.01, 0.02, 0.03}},
    {"(Sb(i,ks),ks=1,nsed)", {15, 25, 35}},
    {"(varsigma(i,ks),ks=1,nsed)", {1.05, 2.05, 3.05}},
    {"(CtstarP(i,ks),ks=1,nsed)", {105, 205, 305}},
    {"(btk(i,ks),ks=1,nsed)", {2, 3, 4}},
    {"(btk1(i,ks),ks=1,nsed)", {2.5, 3.5, 4.5}},
    {"(Ctk(i,ks),ks=1,nsed)", {5.1, 5.2, 5.3}},
    {"(Ctk1(i,ks),ks=1,nsed)", {5.2, 5.4, 5.6}},
    {"(pbk(i,ks,1),ks=1,nsed)", {5.11, 5.21, 5.31}},
    {"(pbk1(i,ks),ks=1,nsed)", {6.11, 6.21, 6.31}},
    {"db(i,1),db1(i,1)", {1.5, 2.0}},
    {"(rsk(i,ks),ks=1,nsed)", {0.30, 0.55, 0.80}},
};

// With one size class this replaces the block above and takes 10 lines.
const std::vector<labelled> single_size_block = {
    {"alphat(i),dzb(i)", {0.5, -0.005}},
    {"wsfall(1),varsigma(i,1),Sb(i,1)", {0.01, 1.05, 15}},
    {"btk(i,1),btk1(i,1)", {2.0, 2.5}},
    {"CtstarP(i,1),Ctkstar(i,1)", {105, 12}},
    {"Ctk(i,1),Ctk1(i,1)", {5.1, 5.2}},
};

const std::vector<labelled> wave_block = {
    {"Whgt(i),Wper(i),Wlen(i)", {0.5, 8, 50}},
    {"wavestrx(i),wavestry(i)", {0.05, -0.05}},
    {"Worb(i),Worbrep(i)", {0.1, 0.15}},
    {"us(i),vs(i)", {0.2, -0.2}},
};

// Checks `block` at lines[at...]: each label with one leading blank, then
// its values as blank-separated numbers.
void expect_block(const std::vector<std::string>& lines, std::size_t at,
                  const std::vector<labelled>& block) {
  // A failed ASSERT leaves only this function, not the calling test. It is needed here because the
  // loop indexes lines without a further check.
  ASSERT_GE(lines.size(), at + 2 * block.size());
  for (std::size_t b = 0; b < block.size(); ++b) {
    const std::string& label = lines[at + 2 * b];
    const std::string& values = lines[at + 2 * b + 1];
    EXPECT_EQ(label, std::string(" ") + block[b].label);
    const auto words = tokens(values);
    ASSERT_EQ(words.size(), block[b].values.size()) << block[b].label << ": " << values;
    for (std::size_t v = 0; v < words.size(); ++v) {
      const double expected = block[b].values[v];
      // The tolerance is absolute for small values and relative for large ones: about 1e-6 for
      // 0.005, about 1.3e-4 for 127.53.
      EXPECT_NEAR(std::strtod(words[v].c_str(), nullptr), expected, 1e-6 * (1 + std::abs(expected)))
          << block[b].label << " value " << v + 1 << ": " << values;
    }
  }
}

TEST(CellDump, MomentumFailureOnCartesianGridWritesHeaderAndFlowBlockToBoth) {
  dump_run r;
  const auto lines = r.dump(xur::eq_u);
  // Six heading lines, the first of them blank, and the 38 lines of the flow block.
  ASSERT_EQ(lines.size(), 44u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " ERROR in solving the U-momentum equation");
  EXPECT_EQ(tokens(lines[2]), (std::vector<std::string>{"Iteration:", "7"}));
  // The heading shows the grid-file number 6, not the active number 5 that was passed in.
  EXPECT_EQ(tokens(lines[3]), (std::vector<std::string>{"Cell", "ID:", "6"}));
  const auto coords = tokens(lines[4]);
  ASSERT_EQ(coords.size(), 4u) << lines[4];
  EXPECT_EQ(coords[0] + " " + coords[1], "Global Coordinates:");
  EXPECT_DOUBLE_EQ(std::strtod(coords[2].c_str(), nullptr), 32.5);
  EXPECT_DOUBLE_EQ(std::strtod(coords[3].c_str(), nullptr), 7.0);
  EXPECT_EQ(tokens(lines[5]), (std::vector<std::string>{"i:", "3", ",", "j:", "2"}));
  expect_block(lines, 6, flow_block);
  // The same lines, in the same order, in the diagnostic file.
  EXPECT_EQ(r.file(), lines);
}

TEST(CellDump, BlocksFollowEquationRunModeAndWaveFields) {
  const struct {
    const char* name;
    int equation, run_mode;
    bool waves;
    int nsed;  // 0 no sediment records; negative: one size class
    // Total length of the dump: 44 is the heading plus the flow block, 28 or 10 lines come from
    // sediment and 8 from waves. Codes 0 and 6 lose the equation line, hence 43.
    std::size_t lines;
  } cases[] = {
      {"no equation line for code 0", 0, 2, false, 0, 43},
      {"no equation line for code 6", 6, 2, false, 0, 43},
      {"pressure", 1, 2, false, 0, 44},
      {"sediment, three classes", 4, 2, false, 3, 44 + 28},
      {"sediment, one size", 4, 2, false, -1, 44 + 10},
      {"sediment block only for code 4", 5, 2, false, 3, 44},
      {"coupled run with wave fields", 2, 3, true, 0, 44 + 8},
      {"waves from datasets", 3, 4, true, 0, 44 + 8},
      {"constant waves, no wave fields", 2, 5, false, 0, 44},
      {"constant waves with wave fields", 2, 5, true, 0, 44 + 8},
      {"flow alone ignores wave fields", 2, 2, true, 0, 44},
      {"sediment and waves", 4, 3, true, 3, 44 + 28 + 8},
  };
  for (const auto& c : cases) {
    dump_run r;
    r.run->control.run_mode = c.run_mode;
    if (c.waves) r.fill_waves();
    // The sign of nsed picks the variant; with 0 neither call runs and calc_sed is not set here.
    if (c.nsed > 0) r.fill_sediment(c.nsed, false);
    if (c.nsed < 0) r.fill_sediment(1, true);
    const auto lines = r.dump(c.equation);
    EXPECT_EQ(lines.size(), c.lines) << c.name;
    EXPECT_EQ(r.file(), lines) << c.name;
  }
}

TEST(CellDump, SedimentAndWaveBlocksShowTheCellsValues) {
  dump_run r;
  r.run->control.run_mode = xur::mode_coupled;
  r.fill_waves();
  r.fill_sediment(3, false);
  auto lines = r.dump(xur::eq_sediment);
  EXPECT_EQ(lines[1], " ERROR in solving the sediment transport equation");
  // The sediment block follows the 44 lines of heading and flow, and the wave block follows its 28
  // lines, at 72.
  expect_block(lines, 44, sediment_block);
  expect_block(lines, 72, wave_block);

  // This run keeps the flow-alone mode of the constructor, so no wave block follows: 44 + 10
  // lines.
  dump_run one;
  one.fill_sediment(1, true);
  lines = one.dump(xur::eq_sediment);
  ASSERT_EQ(lines.size(), 54u);
  expect_block(lines, 44, single_size_block);
}

TEST(CellDump, GridWithoutColumnsShowsActiveNumberAndCentre) {
  dump_run r;
  // An unstructured mesh: no grid-file map, no columns and rows.
  r.run->grid.grid_type = 2;
  // With these maps empty the dump falls back to the active number 5 as cell ID and leaves out the
  // line with i and j. The heading is then five lines, the flow block starts at 5 and the total is
  // 43.
  r.run->geometry.active2full.clear();
  r.run->geometry.cell_i.clear();
  r.run->geometry.cell_j.clear();
  const auto lines = r.dump(xur::eq_v);
  ASSERT_EQ(lines.size(), 43u);
  EXPECT_EQ(lines[1], " ERROR in solving the V-momentum equation");
  EXPECT_EQ(tokens(lines[3]), (std::vector<std::string>{"Cell", "ID:", "5"}));
  const auto coords = tokens(lines[4]);
  ASSERT_EQ(coords.size(), 4u) << lines[4];
  EXPECT_DOUBLE_EQ(std::strtod(coords[2].c_str(), nullptr), 32.5);
  EXPECT_DOUBLE_EQ(std::strtod(coords[3].c_str(), nullptr), 7.0);
  expect_block(lines, 5, flow_block);
}

// A summary that holds the diagnostic file open and calls the dump: the
// dump leaves the file closed, and the summary's later lines still reach it.
TEST(CellDump, HoldersLaterLinesStillReachTheFile) {
  dump_run r;
  xur::diag_state& d = r.run->diag;
  xur::diag_hold(d);
  xur::diag_message(d, "before the dump");
  xur::diag_dump_cell(*r.run, cell, xur::eq_pressure);
  // The dump closes the held stream although diag_release has not been called yet, so the holder's
  // next message must reach the file without it.
  EXPECT_FALSE(d.held.is_open());
  // Everything so far is on disk while the holder still holds.
  const auto file_after_dump = r.file();
  // One message and the 44 lines of the dump.
  EXPECT_EQ(file_after_dump.size(), 45u);
  xur::diag_message(d, "after the dump");
  xur::diag_release(d);
  xur::diag_message(d, "after the release");
  const auto file = r.file();
  ASSERT_EQ(file.size(), 47u);
  EXPECT_EQ(file.front(), "before the dump");
  // The first message shifts the dump by one line: its blank line is at 1, the error line at 2,
  // and the next message at 1 + 44 = 45.
  EXPECT_EQ(file[2], " ERROR in solving the pressure equation");
  EXPECT_EQ(file[45], "after the dump");
  EXPECT_EQ(file[46], "after the release");
  EXPECT_EQ(r.lines(), file);
}

}  // namespace
