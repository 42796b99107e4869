// The options file in its two forms, std.dat, the checks and the stops.

#include "wave/driver/input/options_file.h"
#include "wave/driver/input/sim_file.h"
#include "wave_run_fixture.h"

using namespace xur;
using namespace xur::test;

// Feeds option texts straight to the reader, without a whole model run, and compares the resulting
// options, cell lists and messages. read() prepares a run, opens case.opt and calls
// read_wave_options; in the named form this also reads the cells after !kout and !inest. In the
// fixed form the cells remain in the file, and read_cells() must follow a read() that returned 0,
// as it goes on from the line where that one stopped. A std.dat in the folder affects each later
// read() until it is removed.
struct OptionsFile : wave_run_fixture {
  // Reads `text` as the options file of a run whose simulation file is
  // `sim_name`; 1 when the reading stopped the run.
  int read(const std::string& text, const std::string& sim_name = "case.sim") {
    fresh_run(1);
    dir.write("case.opt", text);
    // Options start from their defaults, so what a test finds afterwards comes from the text,
    // std.dat or the checks.
    run->wave.options = wave_options{};
    run->wave.file_names.sim_file = sim_name;
    // The steering state is derived from the name before the options are read, because the reader
    // uses it to switch inolu off.
    const steer_name steer = steering_cycle_name(sim_name);
    run->wave.options.swsteer = steer.swsteer;
    run->wave.options.steer_cycle = steer.cycle;
    EXPECT_TRUE(run->wave.units.options.open("case.opt"));
    // A stop arrives as a fatal_stop exception; turning it into 1 lets a test go on and look at
    // the console.
    try {
      read_wave_options(*run);
    } catch (const fatal_stop&) {
      return 1;
    }
    return 0;
  }
  // Continues on the options unit left open by read(), and takes the number of observation cells
  // from the kout read there.
  int read_cells() {
    try {
      read_option_cell_lines(*run);
    } catch (const fatal_stop&) {
      return 1;
    }
    return 0;
  }
  const wave_options& o() const { return run->wave.options; }
  const wave_cell_lists& cells() const { return run->wave.cell_lists; }
};

namespace {

// Every option of a set of options, in the order of the fixed form (inest last).
std::vector<float> all_options(const wave_options& o) {
  // Everything becomes float so that one vector comparison covers integer and real options.
  // Position p of the fixed form is element p - 1, and inest is element 25.
  return {float(o.iprp),  float(o.icur),  float(o.ibk),   float(o.irs),   float(o.kout),  float(o.ibnd),
          float(o.iwet),  float(o.ibf),   float(o.iark),  float(o.iarkr), o.akap,          o.bf,
          o.ark,           o.arkr,          float(o.iwvbk), float(o.nonln), float(o.igrav), float(o.irunup),
          float(o.imud),  float(o.iwnd),  float(o.isolv), float(o.inolu), float(o.iproc), float(o.iview),
          float(o.iroll), float(o.inest)};
}

}  // namespace

TEST_F(OptionsFile, FixedFormFirstLineAndCellLines) {
  ASSERT_EQ(read("1 0 1 1 3\n2 2\n3 3\n4 4\n"), 0);
  EXPECT_FALSE(o().named_form);
  std::vector<float> expected = all_options(wave_options{});
  expected[0] = 1, expected[1] = 0, expected[2] = 1, expected[3] = 1, expected[4] = 3;
  EXPECT_EQ(all_options(o()), expected) << "five options set, 21 at their defaults";
  // kout 3 asks for three cell lines, and the cell lists count from 1.
  ASSERT_EQ(read_cells(), 0);
  ASSERT_EQ(cells().obs.size(), 3);
  EXPECT_EQ(cells().obs(3).i, 4);
  EXPECT_EQ(cells().obs(3).j, 4);
  EXPECT_EQ(o().inest, 0) << "the file ends where inest would stand";
}

TEST_F(OptionsFile, FixedFormAllPositionsNestingCellsAndAWordAfterTheValues) {
  // The 25 values are followed by a word, which is ignored. After the two cells for kout -2, the
  // line with a lone 2 is the count of nesting cells.
  ASSERT_EQ(read("0 1 2 1 -2 1 1 1 2 2 2.5 0.5 0.75 0.25 4 1 1 1 0 1 0 1 3 1 1 stored-by-an-old-tool\n"
                 "1 2\n3 4\n  2\n5 6\n7 8\n"),
            0);
  // inest is still 0 here, since its count stands after the observation cells and is read only by
  // read_cells().
  EXPECT_EQ(all_options(o()), (std::vector<float>{0, 1, 2, 1, -2, 1, 1, 1, 2, 2, 2.5, 0.5, 0.75, 0.25, 4, 1, 1, 1,
                                                   0, 1, 0, 1, 3, 1, 1, 0}));
  ASSERT_EQ(read_cells(), 0);
  ASSERT_EQ(cells().obs.size(), 2) << "a negative kout reads |kout| cell lines";
  EXPECT_EQ(cells().obs(2).i, 3);
  EXPECT_EQ(o().inest, 2);
  ASSERT_EQ(cells().nest.size(), 2);
  EXPECT_EQ(cells().nest(2).i, 7);
  EXPECT_EQ(cells().nest(2).j, 8);
}

TEST_F(OptionsFile, FixedFormStopsAtTheFirstUnreadableValue) {
  // Reading ends at the x, so the two 1s after it are not used and kout, the fifth position, keeps
  // its default.
  ASSERT_EQ(read("2 1 x 1 1\n"), 0);
  EXPECT_EQ(o().iprp, 2);
  EXPECT_EQ(o().icur, 1);
  EXPECT_EQ(o().ibk, 0);
  EXPECT_EQ(o().kout, 0);
}

TEST_F(OptionsFile, NamedFormNamesAndCells) {
  struct named_case {
    const char* what;
    std::string text;
    std::vector<std::pair<int, float>> set;  // position (1-based, 26 = inest) and value
  };
  // Several names are the beginning of others, such as iark of iarkr and ark of arkr, so the order
  // in which names are tried matters. A line sets one option, the one whose name stands first in
  // the line: "1 !irs  !iprp" changes irs alone.
  const named_case cases[] = {
      {"!iarkr sets iarkr, not iark", "2 !iarkr\n", {{10, 2}}},
      {"!iark followed by another letter", "2 !iarkx\n", {{9, 2}}},
      {"!ark followed by a blank", "0.75 !ark \n", {{13, 0.75}}},
      {"!arkr sets arkr", "0.25 !arkr\n", {{14, 0.25}}},
      {"!free changes nothing", "9 !free\n", {}},
      {"a longer name that begins with !ibre", "3 !ibreaking\n", {{3, 3}}},
      {"names searched column by column", "1 !irs  !iprp\n", {{4, 1}}},
      {"blank lines pass", "4 !iwvbk\n\n   \n1 !nonln\n", {{15, 4}, {16, 1}}},
      {"a named -2 !kout reads two cells, as the fixed form", "-2 !kout\n3 4\n5 6\n1 !irunup\n", {{5, -2}, {18, 1}}},
      {"cells over several lines, then blank lines", "2 !kout\n3 4\n5\n6\n\n\n1 !icur\n", {{5, 2}, {2, 1}}},
      {"nesting cells", "1 !inest\n7 8\n1 !iview\n", {{26, 1}, {24, 1}}},
  };
  for (const named_case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(read(c.text), 0) << console.out.str();
    EXPECT_TRUE(o().named_form);
    // Starting from the defaults also catches an option that was changed by mistake.
    std::vector<float> expected = all_options(wave_options{});
    for (const auto& [pos, value] : c.set) expected[static_cast<std::size_t>(pos - 1)] = value;
    EXPECT_EQ(all_options(o()), expected);
  }
  // Cells are read as a stream of numbers, not one per line: here the second cell is spread over
  // two lines, and further down two cells share one line.
  ASSERT_EQ(read("2 !kout\n3 4\n5\n6\n"), 0);
  ASSERT_EQ(cells().obs.size(), 2);
  EXPECT_EQ(cells().obs(2).i, 5);
  EXPECT_EQ(cells().obs(2).j, 6);
  ASSERT_EQ(read("-2 !kout\n7 8 1 2\n"), 0);
  ASSERT_EQ(cells().obs.size(), 2) << "a negative kout reads |kout| cells";
  EXPECT_EQ(cells().obs(1).i, 7);
  EXPECT_EQ(cells().obs(2).j, 2);
}

TEST_F(OptionsFile, NamedFormEndsAtAnUnrecognisedLine) {
  ASSERT_EQ(read("1 !iprp\n\n0 0 0 0\n2 !irs\n"), 0);
  EXPECT_EQ(o().irs, 0);
  std::string next;
  // The line that ended the options is still the next one to be read, while the blank line before
  // it has been passed.
  ASSERT_TRUE(run->wave.units.options.next_line(next));
  EXPECT_EQ(next, "0 0 0 0");
}

TEST_F(OptionsFile, ChecksAndTheirResetLines) {
  ASSERT_EQ(read("6.0 !akap\n2.0 !bf\n1 !ibf\n1.5 !ark\n1.5 !arkr\n0 !iproc\n"), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"*** diffraction coef akap > 4, reset to 4 ***",
                                                 "*** bed friction index bf > 3, reset to 1 ***",
                                                 "*** norm reflect index ark > 1, reset to 1 ***",
                                                 "*** sea reflect index arkr > 1, reset to 1 ***"}));
  EXPECT_FLOAT_EQ(o().akap, 4.0f);
  EXPECT_FLOAT_EQ(o().bf, 1.0f);
  EXPECT_FLOAT_EQ(o().ark, 1.0f);
  EXPECT_FLOAT_EQ(o().arkr, 1.0f);
  // An iproc of 0 is raised to 1, and no line reports it.
  EXPECT_EQ(o().iproc, 1);
  // bf 0.5 without bottom friction becomes 0 without a line.
  ASSERT_EQ(read("0.5 !bf\n0 !ibf\n"), 0);
  EXPECT_FLOAT_EQ(o().bf, 0.0f);
  EXPECT_TRUE(lines().empty());
  // A column solver forces iproc 1.
  ASSERT_EQ(read("1 !isolv\n5 !iproc\n"), 0);
  EXPECT_EQ(o().iproc, 1);
  // The same iproc without the solver keeps its 5, so isolv caused the reset above.
  ASSERT_EQ(read("5 !iproc\n"), 0);
  EXPECT_EQ(o().iproc, 5);
}

TEST_F(OptionsFile, StdDatOverridesMostOptions) {
  // All 25 values: kout and positions 7 to 25 replace the options file's,
  // positions 1, 2, 4 and 6 do not, and the third is the lowest ibk.
  dir.write("std.dat", "9 9 2 9 3 9 1 1 2 2 3.0 0.5 0.7 0.2 4 1 1 1 0 1 0 1 2 1 1\n");
  ASSERT_EQ(read("1 !iprp\n0 !ibre\n"), 0);
  EXPECT_EQ(lines(), std::vector<std::string>{" *** Reset dissipation index to           2  ***"});
  EXPECT_EQ(all_options(o()), (std::vector<float>{1, 0, 2, 0, 3, 0, 1, 1, 2, 2, 3.0, 0.5, 0.7, 0.2, 4, 1, 1, 1, 0,
                                                   1, 0, 1, 2, 1, 1, 0}));
  // Fewer values: kout stays, the positions read from 7 on replace theirs.
  dir.write("std.dat", "9 9 1 9 3 9 1 1 x\n");
  ASSERT_EQ(read("4 !kout\n1 1 2 2 3 3 4 4\n3 !ibre\n"), 0);
  EXPECT_TRUE(lines().empty()) << "ibk 3 is above the lowest value 1";
  EXPECT_EQ(o().kout, 4);
  EXPECT_EQ(o().ibk, 3);
  EXPECT_EQ(o().iwet, 1);
  EXPECT_EQ(o().ibf, 1);
  EXPECT_EQ(o().iark, 0);
  std::filesystem::remove(dir.file("std.dat"));
}

TEST_F(OptionsFile, SteeringCycleNameSwitchesTheDataFileOff) {
  // Either path separator must lead to the same file name, from which cycle 1 is taken.
  for (const char* name : {"runs\\1swsteer.sim", "runs/1swsteer.sim"}) {
    ASSERT_EQ(read("1 !inolu\n", name), 0);
    EXPECT_EQ(o().inolu, 0) << name;
    EXPECT_TRUE(o().swsteer);
    EXPECT_EQ(o().steer_cycle, 1);
  }
  // The contrast: an ordinary name leaves inolu as given.
  ASSERT_EQ(read("1 !inolu\n", "runs/case.sim"), 0);
  EXPECT_EQ(o().inolu, 1);
}

TEST_F(OptionsFile, StopsNameTheFileAndTheLine) {
  const std::string f = "!ERROR - Options file \"case.opt\"";
  // The first line sets the same option correctly, so the message has to count lines to name the
  // second.
  ASSERT_EQ(read("1 !iprp\nx !iprp\n"), 1);
  EXPECT_TRUE(console_has({f + ", line 2: the value of !iprp is no number", "  x !iprp"})) << console.out.str();
  ASSERT_EQ(read("!irs\n"), 1);
  EXPECT_TRUE(console_has({f + ", line 1: the value of !irs is no number", "  !irs"})) << console.out.str();

  struct count_case {
    std::string text;
    std::string message;
  };
  // 1001 nesting cells are within the limit, but with 3000 observation cells they make 4001. The
  // combined message gives |kout|, whereas the message for kout alone keeps the sign.
  std::string nest_cells = "1001 !inest\n";
  for (int k = 0; k < 1001; ++k) nest_cells += "1 1\n";
  // No cells follow the counts that are too high, yet the message is about the limit: the count is
  // checked before its cells are read.
  const count_case counts[] = {
      {"1 0 0 0 4001\n", f + ": 4001 observation cells (kout), the limit is 4000"},
      {"1 0 0 0 -4001\n", f + ": -4001 observation cells (kout), the limit is 4000"},
      {"4001 !kout\n", f + ": 4001 observation cells (kout), the limit is 4000"},
      {"4001 !inest\n", f + ": 4001 nesting cells (inest), the limit is 4000"},
      {nest_cells + "-3000 !kout\n", f + ": 3000 observation and 1001 nesting cells, the limit is 4000 in all"},
  };
  for (const count_case& c : counts) {
    ASSERT_EQ(read(c.text), 1) << c.text;
    EXPECT_TRUE(console_has(c.message)) << console.out.str();
  }
  // Exactly 4000 in all passes.
  std::string cells_text;
  for (int k = 0; k < 2000; ++k) cells_text += "1 1\n";
  // 2000 + 2000 reaches the limit without passing it.
  ASSERT_EQ(read("-2000 !kout\n" + cells_text + "2000 !inest\n" + cells_text), 0) << console.out.str();

  // Fixed form: the count of nesting cells is known once their line is read.
  {
    std::string text = "1 0 0 0 -3000\n";
    for (int k = 0; k < 3000; ++k) text += "1 1\n";
    text += "1001\n";
    // read() succeeds because 3000 alone is allowed; the sum of 4001 appears only when
    // read_cells() meets the 1001.
    ASSERT_EQ(read(text), 0);
    ASSERT_EQ(read_cells(), 1);
    EXPECT_TRUE(console_has(f + ": 3000 observation and 1001 nesting cells, the limit is 4000 in all"));
  }
  // Cell lines that run out or cannot be read.
  ASSERT_EQ(read("1 0 0 0 2\n1 1\n"), 0);
  ASSERT_EQ(read_cells(), 1);
  EXPECT_TRUE(console_has(f + " ends before its 2 observation cells")) << console.out.str();
  // An unreadable count stops the run, unlike a file that simply ends there, which gives inest 0.
  ASSERT_EQ(read("1 0 0 0 1\n1 1\nx\n"), 0);
  ASSERT_EQ(read_cells(), 1);
  EXPECT_TRUE(console_has(f + ", line 3: unreadable count of nesting cells")) << console.out.str();
  // Two cells need four numbers and only three are there. The named form reads its cells within
  // read(), so this call itself returns 1.
  ASSERT_EQ(read("2 !kout\n1 1 2\n"), 1);
  EXPECT_TRUE(console_has(f + " ends before its 2 observation cells")) << console.out.str();
  ASSERT_EQ(read("-2 !kout\n"), 1);
  EXPECT_TRUE(console_has(f + " ends before its 2 observation cells")) << console.out.str();
}

TEST_F(OptionsFile, ModeOptionsAtTheEndsOfTheirSetsPass) {
  // The last setting counts: a named line may set a mode again, and std.dat
  // may set a good value over a bad one.
  const char* good[] = {"-1 !iprp\n", "3 !iprp\n", "2 !ibnd\n", "-5 !iwet\n", "1 !iwet\n", "2 !iark\n2 !iarkr\n",
                        "2 !isolv\n", "3 !iark\n0 !iark\n"};
  for (const char* text : good) {
    ASSERT_EQ(read(text), 0) << text << console.out.str();
  }
  // Position 9 holds the good iark of 1, which replaces the 3 of the options file before the range
  // check.
  dir.write("std.dat", "1 0 0 0 0 0 0 0 1 2 1.0 0.0 0.5 0.3 0 0 0 0 0 0 0 0 1 0 0\n");
  ASSERT_EQ(read("3 !iark\n"), 0) << console.out.str();
  EXPECT_EQ(o().iark, 1);
  EXPECT_EQ(o().iarkr, 2);
  // With std.dat gone the same text must stop, which shows that the file alone made it pass.
  std::filesystem::remove(dir.file("std.dat"));
  ASSERT_EQ(read("3 !iark\n"), 1);
  EXPECT_TRUE(console_has("!ERROR - Options file \"case.opt\", line 1: iark 3 is out of range (0 to 2)"));
}
