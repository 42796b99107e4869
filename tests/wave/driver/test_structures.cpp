// The structures file and the run-up cells.

#include "wave_run_fixture.h"

using namespace xur;
using namespace xur::test;

// Runs the wave model in-process on a small grid with a structures file and checks what its lines
// do to the cell depths, the cell lists and the printed totals. write_structures lays down the
// case, a test may then overwrite single files, and run_wave reads them, so a changed file has to
// be in place before that call. Results are read from run->wave. fresh_run starts another run in
// the same folder, where files that are not rewritten stay in force.
struct structures_test : wave_run_fixture {
  // A 6 x 4 grid 2 m deep (4 m at (4, 1)) under a level of 0.5 m, and the
  // given structures file.
  void write_structures(const std::string& structures, const std::string& options = "1 !iprp\n") {
    write_case(options, "ETA   case.eta\nSTRUC case.str\n");
    // The rows run from j = 4 down to j = 1, so the 4 in the last row is cell (4, 1).
    dir.write("case.dep", "6 4 10.0\n2 2 2 2 2 2\n2 2 2 2 2 2\n2 2 2 2 2 2\n2 2 2 4 2 2\n");
    dir.write("case.eta", "level\n0\n"
                          "0.5 0.5 0.5 0.5 0.5 0.5\n0.5 0.5 0.5 0.5 0.5 0.5\n0.5 0.5 0.5 0.5 0.5 0.5\n"
                              "0.5 0.5 0.5 0.5 0.5 0.5\n");
    dir.write("case.str", structures);
  }
  float depth(int i, int j) const { return run->wave.depth(i, j); }
};

TEST_F(structures_test, EveryKindChangesItsCellsAndIsSummed) {
  // After the count, a line holds i, j, the type and an optional value. The types are out of order
  // on purpose of the totals below, which keep their own order.
  write_structures("6\n1 1 0\n2 1 3 0.04\n3 1 6 3.0\n4 1 6 3.0\n5 1 4 -1.0\n6 2 2 2.0\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_FLOAT_EQ(depth(1, 1), -10.0f) << "a feature without a value is land at -10 m";
  EXPECT_FLOAT_EQ(depth(2, 1), 2.5f) << "a draft of 0.04 m is ignored";
  EXPECT_FLOAT_EQ(depth(3, 1), 3.5f) << "3 m without the breakwater, plus the level";
  // The bed of 4 m is deeper than the 3 m given and stands: 4 + 0.5 = 4.5.
  EXPECT_FLOAT_EQ(depth(4, 1), 4.5f) << "the level counts once";
  EXPECT_FLOAT_EQ(depth(5, 1), 1.5f) << "level 0.5 above a crest at -1";
  // The beach rises 2 m, which the level lowers to 1.5 m above water: 0.5 - 2.0 = -1.5. The run-up
  // list holds the same number with its sign turned.
  EXPECT_FLOAT_EQ(depth(6, 2), -1.5f);
  const wave_cell_lists& c = run->wave.cell_lists;
  ASSERT_EQ(c.runup.size(), 1);
  EXPECT_FLOAT_EQ(c.runup(1).height, 1.5f);
  ASSERT_EQ(c.breakwater.size(), 2);
  EXPECT_FLOAT_EQ(c.breakwater(1).depth_before, 2.5f);
  EXPECT_FLOAT_EQ(c.breakwater(2).depth_before, 4.5f);
  ASSERT_EQ(c.mound.size(), 1);
  EXPECT_FLOAT_EQ(c.mound(1).crest, -1.0f);
  // The type 0 line is the one counted under "Struc 1".
  ASSERT_EQ(c.feature.size(), 1);
  EXPECT_EQ(run->wave.options.irs, 2);
  EXPECT_TRUE(console_has({"", "*** Land/reef/trench feature ***", "   (need feature depth info,",
                           "    can be negative for land)", " Total Struc 1 Cell(s)=           1", "",
                           "*** Wave run-up calculation ***", "    (input max beach height,",
                           "     or top structure elev.,", "     no effect if elev < 0 m)",
                           " Total Struc 2 Cell(s)=             1", "", "*** Flexible Porous Breakwater ***",
                           "    (need without-breakwater", "     depth & > 0.05 m)",
                           " Total Struc 6 Cell(s)=           2", "", "*** Bottom-mound Breakwater ***",
                           "    (input crest elevation,", "     can be submerged < 0 m)",
                           " Total Struc 4/5 Cell(s)=           1"}))
      << console.out.str();
  // The only type 3 line was dropped for its small draft, and a kind without cells prints no
  // heading.
  EXPECT_FALSE(console_has("*** Floating Breakwater ***"));
  EXPECT_FALSE(run->wave.units.structures.is_open());
}

TEST_F(structures_test, LineRulesAndTheCopyInTheDiagnosticFile) {
  // A floating breakwater deeper than its cell, a line with j = 0, a mound
  // without a crest, a negative run-up value and a line that ends the pass.
  write_structures("7\n1 1 3 3.0\n2 2 3 1.0\n9 0 0 1.0\n3 3 5\n4 4 2 -1.0\n1 4 0 -2.0\nnot a line\n");
  fresh_run(3);
  run->control.steering_cycle = 1;
  // The run succeeds although i = 9 is beyond the 6 columns, because a line with j = 0 is passed
  // over without stopping.
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  // A coupled set-up reads no water level.
  EXPECT_EQ(run->wave.cell_lists.breakwater.size(), 1);
  // This is the one breakwater kept: its draft of 1 m fits the 2 m of water, while the draft of 3
  // m at (1, 1) does not.
  EXPECT_FLOAT_EQ(depth(2, 2), 2.0f);
  EXPECT_FLOAT_EQ(depth(3, 3), 2.0f) << "a mound without a crest keeps the depth";
  // The missing crest is taken at the bed, minus the depth of 2 m.
  EXPECT_FLOAT_EQ(run->wave.cell_lists.mound(1).crest, -2.0f);
  EXPECT_FLOAT_EQ(depth(4, 4), 2.0f) << "a negative run-up value leaves the depth";
  // The height is minus the cell's depth, not the -1.0 of the file.
  EXPECT_FLOAT_EQ(run->wave.cell_lists.runup(1).height, -2.0f);
  // The feature's depth is the set-up's; the coupled spectrum then takes
  // the depths the flow model hands over.
  ASSERT_EQ(run->wave.cell_lists.feature.size(), 1);
  EXPECT_FLOAT_EQ(run->wave.cell_lists.feature(1).depth, -2.0f);
  EXPECT_EQ(run->wave.options.irs, 2) << "a coupled run with run-up cells";
  const auto f = file();
  EXPECT_NE(std::find(f.begin(), f.end(), " Total Struc 2 Cell(s)=           1"), f.end());
  EXPECT_NE(std::find(f.begin(), f.end(), " Total Struc 3 Cell(s)=           1"), f.end());
}

TEST_F(structures_test, AutomaticRunupAlongTheShore) {
  write_structures("1\n2 2 2 1.0\n", "1 !iprp\n1 !irunup\n");
  // This replaces the depth file from write_structures, so it must follow that call. The second
  // row is j = 3.
  dir.write("case.dep", "6 4 10.0\n2 2 2 2 2 2\n-0.5 -1 -2.5 -3 -4 0.01\n2 2 2 2 2 2\n2 2 2 2 2 2\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has("*** Automatic Runup trigger ***"));
  // Model depths between -3 and 0.05 m (the level added): 0, -0.5, -2, -2.5.
  const wave_cell_lists& c = run->wave.cell_lists;
  // The other two cells of the row fall outside the range: -4 becomes -3.5 and 0.01 becomes 0.51.
  ASSERT_EQ(c.runup.size(), 4) << "the file's type 2 line is not read";
  EXPECT_EQ(c.runup(1).i, 1);
  EXPECT_EQ(c.runup(1).j, 3);
  EXPECT_FLOAT_EQ(c.runup(3).height, 2.0f);
  EXPECT_FLOAT_EQ(c.runup(4).height, 2.5f);

  // A grid without land uses the file's lines.
  fresh_run(1);
  // With 2.5 m everywhere no cell is in the range, so the type 2 line at (2, 2) supplies the
  // single entry although irunup is still 1.
  dir.write("case.dep", "6 4 10.0\n2 2 2 2 2 2\n2 2 2 2 2 2\n2 2 2 2 2 2\n2 2 2 2 2 2\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  ASSERT_EQ(run->wave.cell_lists.runup.size(), 1);
  EXPECT_FALSE(console_has("*** Automatic Runup trigger ***"));
}

TEST_F(structures_test, CellsOutsideTheGridAndFullListsStop) {
  const std::string f = "!ERROR - Structures file \"" + dir.path() + "/case.str\"";
  write_structures("2\n1 1 0 -1\n7 1 0 -1\n");
  ASSERT_EQ(run_wave(), 1);
  EXPECT_TRUE(console_has(f + ", line 3: cell (7, 1) lies outside the grid of 6 x 4 cells")) << console.out.str();

  fresh_run(1);
  // Unlike j = 0, i = 0 stops the run.
  dir.write("case.str", "1\n0 4 2 1.0\n");
  ASSERT_EQ(run_wave(), 1);
  EXPECT_TRUE(console_has(f + ", line 2: cell (0, 4) lies outside the grid of 6 x 4 cells")) << console.out.str();

  std::string lines = "4001\n";
  for (int k = 0; k < 4001; ++k) lines += "1 1 0 -1\n";
  fresh_run(1);
  dir.write("case.str", lines);
  ASSERT_EQ(run_wave(), 1);
  EXPECT_TRUE(console_has(f + ", line 4002: more than 4000 feature cells")) << console.out.str();
}
