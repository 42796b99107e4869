// The boundary cards: the boundary block with the type its sub-blocks
// decide, the parent simulation of nested boundaries, and the one-line
// cards of older card files with their tidal and harmonic lists; then
// whole runs whose boundaries come from Boundary ID files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "block_texts.h"
#include "boundary/setup/bnd_cards.h"
#include "boundary/setup/bnd_lists.h"
#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "frame/card_values.h"
#include "run/model_run.h"
#include "support/file_guard.h"
#include "support/test_support.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

using xur::test::parent_block;
using xur::test::vel_block;
using xur::test::wse_block;

constexpr double deg = 3.14159265358979323846 / 180.0;

struct BndCards : flow_run_fixture {
  std::vector<std::string> not_found;
  void SetUp() override {
    flow_run_fixture::SetUp();
    dir.write("bnd.bid", bnd_bid);
    // Data files of the dataset cards (their contents are read only later).
    for (const char* f : {"lev.h5", "cur.h5", "c.h5", "l.h5"}) dir.write(f, "");
  }
  static constexpr const char* bnd_bid = "3\n5\n6 11 16 21 26\n5\n10 15 20 25 30\n3\n2 3 4\n";
  bnd_lists& b() { return run->bnd; }
  // Offers the cards to the boundary card routine as the card loop does;
  // the keywords it leaves are kept in not_found.
  void read(const std::string& text) {
    card_stream cards;
    cards.open_text(text, "case.xrcards");
    while (cards.next_line()) {
      const std::string key = cards.keyword();
      if (key.empty() || key[0] == '!' || key[0] == '#') continue;
      if (!bnd_card(*run, cards, key)) not_found.push_back(key);
    }
  }
  void fresh() {
    SetUp();
    not_found.clear();
  }
  // A fresh run reads `text` and stops with `expected` on the console.
  void stops(const std::string& text, const std::vector<std::string>& expected) {
    fresh();
    EXPECT_THROW(read(text), fatal_stop) << text;
    EXPECT_TRUE(console_has(expected)) << text << "\n" << console.out.str();
  }
};

std::string block(const std::string& body, const std::string& string = "CELLSTRING bnd.bid 1\n") {
  return "BOUNDARY_BEGIN\n" + string + body + "BOUNDARY_END\n";
}
std::string tdb() { return "TIDAL_DATABASE_BEGIN\nTIDAL_DATABASE_NAME EC2001\nTIDAL_DATABASE_END\n"; }

TEST_F(BndCards, BlockTypes) {
  // Type code: 1 flux .. 10 tidal database with velocities.
  auto count = [&](int type) {
    const int counts[] = {b().nflux,     b().ntidal,         b().nwse,     b().nmwse,        b().nmwse_vel,
                          b().nxshore,   b().nnest_wse,      b().nnest_wse_vel, b().ntdb_wse, b().ntdb_wse_vel};
    return counts[type - 1];
  };
  // The block entry that record n of a type names.
  auto block_entry = [&](int type, int n) {
    int e = -1;
    for_each_bnd_kind(b(), [&](auto kind, const auto& list, int) {
      if (decltype(kind)::code == type) e = list(n).block;
    });
    return e;
  };
  const std::string pg = "GRID_FILE " + dir.file("p_grid.h5") + "\n";
  const std::string level = wse_block("WSE_DATASET lev.h5 Levels/West\n");
  const std::string velocity = vel_block("VEL_DATASET cur.h5 Currents/West\n");
  struct {
    const char* name;
    std::string text;
    int type;
  } cases[] = {
      {"level then velocity", block(level + velocity, "NODESTRING bnd.bid 1\n"), 5},
      {"velocity then level", block(velocity + level, "NODESTRING bnd.bid 1\n"), 5},
      {"levels only", block(level), 4},
      {"constant", block(wse_block("WSE_CONSTANT 0.5\n")), 3},
      {"harmonics", block("HARMONIC_BEGIN\nHARMONIC 15 0.2 90\nHARMONIC_END\n"), 2},
      {"velocity nest and parent", block(vel_block("VEL_NEST\n") + parent_block(pg)), 8},
      {"level nest and parent", block(wse_block("WSE_NEST\n") + parent_block(pg)), 7},
      {"database", block(wse_block("WSE_CONSTITUENTS TIDAL_DATABASE\n") + tdb()), 9},
      {"database and parent", block(wse_block("WSE_NEST\n") + parent_block(pg) + tdb()), 9},
      {"database, velocities and parent",
       block(wse_block("WSE_NEST\n") + vel_block("VEL_NEST\n") + parent_block(pg) + tdb()), 10},
      {"salinity sub-block and comments",
       block("SALINITY_BLOCK\n! x\n# y\nSALINITY_CONSTANT 1\nSALINITY_END\n" + wse_block("WSE_CONSTANT 1\n")), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    dir.write("p_grid.h5", "");
    dir.write("p_grid.xrcards", "");
    read(c.text);
    EXPECT_TRUE(not_found.empty());
    for (int t = 1; t <= 10; ++t) EXPECT_EQ(count(t), t == c.type ? 1 : 0) << t;
    ASSERT_EQ(b().block_salinity.size(), 1);
    EXPECT_EQ(b().block_salinity(1).bnd_type, c.type);
    EXPECT_EQ(block_entry(c.type, 1), 1);
    EXPECT_EQ(b().block_salinity(1).line, 1);

    // A salinity sub-block in every kind of block, before its forcing or
    // after it, leaves the type as it was and goes with the boundary made.
    if (c.text.find("SALINITY_BLOCK") != std::string::npos) continue;
    for (const bool first : {true, false}) {
      fresh();
      dir.write("p_grid.h5", "");
      dir.write("p_grid.xrcards", "");
      const std::string sal = "SALINITY_BLOCK\nSALINITY_CONSTANT -12.5\nSALINITY_END\n";
      std::string text = c.text;
      const std::size_t at = first ? text.find('\n', text.find('\n') + 1) + 1 : text.rfind("BOUNDARY_END");
      text.insert(at, sal);
      read("! two boundaries\n" + c.text + text);
      EXPECT_TRUE(not_found.empty());
      for (int t = 1; t <= 10; ++t) EXPECT_EQ(count(t), t == c.type ? 2 : 0) << t;
      ASSERT_EQ(b().block_salinity.size(), 2);
      const bnd_block_salinity& e = b().block_salinity(2);
      EXPECT_EQ(e.bnd_type, c.type);
      EXPECT_EQ(block_entry(c.type, 2), 2);
      EXPECT_EQ(e.sal_kind, 1);
      EXPECT_EQ(e.sal_const, -12.5f);
      EXPECT_EQ(e.card_file, "case.xrcards");
      EXPECT_EQ(e.line, 2 + static_cast<int>(std::count(c.text.begin(), c.text.end(), '\n')));
      EXPECT_EQ(b().block_salinity(1).sal_kind, 0);
    }
  }

  fresh();
  read(block(level + velocity, "NODESTRING bnd.bid 2\n"));
  const mwse_vel_bnd_record& r = b().mwse_vel_bnd(1);
  EXPECT_EQ(r.string_kind, 2);
  EXPECT_EQ(r.bid, 2);
  EXPECT_EQ(r.data_file, dir.file("lev.h5"));
  EXPECT_EQ(r.vel_data_path, "Currents/West");
}

TEST_F(BndCards, NestedBoundariesShareTheirParent) {
  dir.write("p_grid.h5", "");
  dir.write("p.xrcards", "");
  dir.write("p_grid.xrcards", "");
  const std::string pg = "GRID_FILE " + dir.file("p_grid.h5") + "\n";
  const std::string nest =
      block(wse_block("WSE_NEST\n") + vel_block("VEL_NEST\n") + parent_block(pg + "CONTROL_FILE " + dir.file("p.xrcards") + "\n"));
  read(nest + nest);
  ASSERT_EQ(b().nnest_wse_vel, 2);
  EXPECT_EQ(b().nparent, 1);
  EXPECT_EQ(b().nest_wse_vel_bnd(1).parent, 1);
  EXPECT_EQ(b().nest_wse_vel_bnd(2).parent, 1);
  EXPECT_TRUE(b().parent_sim(1).vel_on);
  EXPECT_EQ(b().parent_sim(1).par_grid_file, dir.file("p_grid.h5"));
  EXPECT_EQ(b().parent_sim(1).control_file, dir.file("p.xrcards"));

  // Velocities from a parent without a water-level sub-block.
  fresh();
  read(block(vel_block("VEL_NEST\n") + parent_block(pg)));
  EXPECT_EQ(b().nnest_wse_vel, 1);
  EXPECT_TRUE(console_has({"WARNING: WSE block not specified for nested BC"}));

  // The echo goes beside the card file, named by the string.
  fresh();
  std::string bid = "12\n";
  for (int k = 1; k <= 12; ++k) bid += "1\n" + std::to_string(k) + "\n";
  dir.write("twelve.bid", bid);
  read(block(wse_block("WSE_NEST\nWSE_OUTPUT ON\n") + parent_block(pg), "CELLSTRING twelve.bid 12\n"));
  ASSERT_EQ(b().nnest_wse, 1);
  EXPECT_TRUE(b().nest_wse_bnd(1).wse_out_on);
  EXPECT_EQ(b().nest_wse_bnd(1).wse_out_file, dir.path() + "/Nest_bnd_wse12.tsd");

  // A tidal database beside a parent still makes the parent.
  fresh();
  read(block(vel_block("VEL_NEST\n") + parent_block(pg) + tdb()));
  EXPECT_EQ(b().ntdb_wse_vel, 1);
  EXPECT_EQ(b().nparent, 1);
  EXPECT_TRUE(console_has({"WARNING: WARNING: WSE block not specified for tidal database BC"}));
}

// An output-file card names an echo file, which only a nested boundary
// writes: it never takes the place of the curve or dataset the forcing is
// read from, and on a boundary without an echo it stops at its line.
TEST_F(BndCards, OutputFileCardsNameOnlyEchoFiles) {
  const std::string pg = "GRID_FILE " + dir.file("p_grid.h5") + "\n";
  const auto refused = [](const std::string& line, int number) {
    return std::vector<std::string>{
        "ERROR: Invalid Card Specification:", line,
        "  Only a nested boundary (a PARENT_BEGIN sub-block) writes this echo file; this boundary has none",
        "  Line " + std::to_string(number) + " of case.xrcards"};
  };
  struct {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a level curve", block(wse_block("WSE_CURVE w.xys\nWSE_OUTPUT_FILE levels.xys\n")),
       refused("WSE_OUTPUT_FILE levels.xys", 5)},
      {"a constant level", block(wse_block("WSE_CONSTANT 0.5\nOUTPUT_FILE levels.xys\n")),
       refused("OUTPUT_FILE levels.xys", 5)},
      {"level and velocity datasets",
       block(wse_block("WSE_DATASET lev.h5 L/W\n") + vel_block("VEL_DATASET cur.h5 C/W\nVEL_OUTPUT_FILE v.tsd\n")),
       refused("VEL_OUTPUT_FILE v.tsd", 8)},
      {"a tidal database", block(wse_block("WSE_CONSTITUENTS TIDAL_DATABASE\nWSE_OUTPUT_FILE e.tsd\n") + tdb()),
       refused("WSE_OUTPUT_FILE e.tsd", 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("w.xys", "");
    dir.write("p_grid.h5", "");
    dir.write("p_grid.xrcards", "");
    stops(c.text, c.lines);
  }

  // The curve stays the forcing when the output is only switched on.
  fresh();
  dir.write("w.xys", "");
  read(block(wse_block("WSE_CURVE w.xys\nWSE_OUTPUT ON\n")));
  ASSERT_EQ(b().nwse, 1);
  EXPECT_EQ(b().wse_bnd(1).data_file, dir.file("w.xys"));

  // A nested boundary's echo files are the names given, beside the card
  // file, whatever curve came before.
  fresh();
  dir.write("w.xys", "");
  dir.write("p_grid.h5", "");
  dir.write("p_grid.xrcards", "");
  read(block(wse_block("WSE_CURVE w.xys\nWSE_NEST\nWSE_OUTPUT_FILE levels.tsd\n") +
             vel_block("VEL_NEST\nVEL_OUTPUT_FILE v.tsd\n") + parent_block(pg)));
  ASSERT_EQ(b().nnest_wse_vel, 1);
  const nest_wse_vel_bnd_record& r = b().nest_wse_vel_bnd(1);
  EXPECT_TRUE(r.wse_out_on && r.vel_out_on);
  EXPECT_EQ(r.wse_out_file, dir.path() + "/levels.tsd");
  EXPECT_EQ(r.vel_out_file, dir.path() + "/v.tsd");
}

TEST_F(BndCards, ParentFileNames) {
  // Names as Python's os.path.splitext splits them: D/run.xrcards gives
  // D/run + _grid.h5; fort.15 gives fort.14, else fort.grd.
  const std::string d = dir.path() + "/D/";
  std::filesystem::create_directories(d);
  const std::string by_control = parent_block("CONTROL_FILE " + d + "run.xrcards\n");
  stops(block(wse_block("WSE_NEST\n") + by_control), {"ERROR: Could not find Parent Grid File:", d + "run_grid.h5"});
  fresh();
  test::run_shell("touch D/run_grid.h5 D/run.xrcards", dir.path());
  read(block(wse_block("WSE_NEST\n") + by_control) + block(wse_block("WSE_NEST\n") + by_control));
  EXPECT_EQ(b().nparent, 1);
  EXPECT_EQ(b().parent_sim(1).par_grid_file, d + "run_grid.h5");
  if (test::have_python_h5py()) {
    const char* split = "import os, sys; print(os.path.splitext(sys.argv[1])[0] + '_grid.h5')";
    const auto py = test::run_program({test::python3, "-c", split, d + "run.xrcards"}, dir.path());
    EXPECT_EQ(py.output, b().parent_sim(1).par_grid_file + "\n");
  }

  struct {
    const char* files;
    const char* grid;
    const char* control;
  } cases[] = {
      {"fort.15 fort.14", "fort.14", "fort.15"},
      {"fort.15 fort.grd", "fort.grd", "fort.15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files);
    fresh();
    test::run_shell(std::string("mkdir -p A && cd A && touch ") + c.files, dir.path());
    read(block(wse_block("WSE_NEST\n") + parent_block("CONTROL_FILE " + dir.path() + "/A/fort.15\n")));
    EXPECT_EQ(b().parent_sim(1).par_grid_file, dir.path() + "/A/" + c.grid);
    EXPECT_EQ(b().parent_sim(1).control_file, dir.path() + "/A/" + c.control);
    test::run_shell("rm -r A", dir.path());
  }
  // From the grid file: p_grid.h5 gives p_grid.xrcards.
  test::run_shell("touch g.14 g.ctl p.h5", dir.path());
  fresh();
  read(block(wse_block("WSE_NEST\n") + parent_block("GRID_FILE " + dir.file("g.14") + "\n")));
  EXPECT_EQ(b().parent_sim(1).control_file, dir.file("g.ctl"));
  stops(block(wse_block("WSE_NEST\n") + parent_block("GRID_FILE " + dir.file("p.h5") + "\n")),
        {"ERROR: Could not find Parent Control File:", dir.file("p.xrcards")});
  stops(block(wse_block("WSE_NEST\n") + parent_block("CONTROL_FILE p.txt\n")),
        {"ERROR: Invalid Parent Control File Name:", "p.txt"});
  stops(block(wse_block("WSE_NEST\n") + parent_block("GRID_FILE " + dir.file("g.ctl") + "\n")),
        {"ERROR: Invalid Parent Grid File Name", dir.file("g.ctl")});
  stops(block(wse_block("WSE_NEST\n") + parent_block("")), {"ERROR: Must specify at the parent grid or control file"});
}

TEST_F(BndCards, BlockStopsAndWarnings) {
  stops(block(parent_block("GRID_FILE g.h5\n") + wse_block("WSE_NEST\n")),
        {"ERROR: Found conflicing boundary specifications",
         "  Parent block specification conflicts with the boundary type"});
  stops(block(wse_block("WSE_CONSTANT 1\n"), ""), {"ERROR: Missing Boundary ID file"});
  stops(block("NAME\n"), {"ERROR: Invalid Card Specification:", "NAME"});
  stops(block("FLUX_BEGIN\nFLUX_CONSTANT 1\nFLUX_END\n" + wse_block("WSE_CONSTANT 1\n")),
        {"ERROR: Invalid boundary specification", "  Cannot specify both flux and wse/vel conditions",
         "  at the same boundary"});
  // Velocities with a level of another kind would lose the levels.
  stops(block(wse_block("WSE_CONSTANT 1\n") + vel_block("VEL_DATASET c.h5 C/W\n")),
        {"ERROR: Invalid boundary specification", "  Water level data WSE_CONSTANT or WSE_CURVE",
         "  cannot go with velocity data VEL_DATASET"});
  // A nested boundary needs its parent.
  stops(block(wse_block("WSE_NEST\n"), "CELLSTRING bnd.bid 3\n"),
        {"ERROR: Nested boundary without a parent simulation", "  Give the block a PARENT_BEGIN sub-block",
         "  Boundary ID file: " + dir.file("bnd.bid") + ", Boundary ID: 3"});

  // A constant level leaves the order at 0, which a nested boundary cannot
  // interpolate with; an order given after it is kept.
  dir.write("g.h5", "");
  dir.write("g.xrcards", "");
  const std::string parent = parent_block("GRID_FILE " + dir.file("g.h5") + "\n");
  stops(block(wse_block("WSE_CONSTANT 1\nWSE_NEST\n") + parent),
        {"ERROR: Nested boundary without a time interpolation order",
         "  WSE_CONSTANT set it to 0; give TIME_INTERP_ORDER 1 or 2 after it",
         "  Boundary ID file: " + dir.file("bnd.bid") + ", Boundary ID: 1"});
  fresh();
  read(block(wse_block("WSE_CONSTANT 1\nWSE_NEST\nTIME_INTERP_ORDER 1\n") + parent));
  EXPECT_EQ(b().nnest_wse, 1);

  fresh();
  read(block(wse_block("WSE_DATASET l.h5 L/W\nWSE_GRADIENTS 0.001 0\n")));
  EXPECT_TRUE(console_has(
      {"WARNING: WSE_GRADIENTS is ignored: only tidal and single water level boundaries keep gradients"}));

}

// What a boundary block or an older list holds is used or refused: a word
// that is none of the block's keywords, a constituent the table does not
// hold, a block without forcing and a block or list cut at its line limit
// stop the run, naming the line or the block's first line.
TEST_F(BndCards, UnknownLinesAndCutBlocksStop) {
  const auto unknown = [](const std::string& begin, const std::string& word, int line,
                          const std::string& nearest) {
    return xur::test::unknown_keyword_lines(begin, word, line, nearest);
  };
  std::string comments;
  for (int k = 0; k < 36; ++k) comments += "! line\n";
  const std::string list = "TIDAL_CONSTITUENTS_BEGIN\n";
  struct {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a misspelt sub-block", block("TIDAL_CONSTITUENT_BEGIN\nCONSTITUENT M2 0.45 100\nTIDAL_CONSTITUENTS_END\n"),
       unknown("BOUNDARY_BEGIN", "TIDAL_CONSTITUENT_BEGIN", 3, "TIDAL_CONSTITUENTS_BEGIN")},
      {"a misspelt salinity line", block("SALINTY_BLOCK\n" + wse_block("WSE_CONSTANT 1\n")),
       unknown("BOUNDARY_BEGIN", "SALINTY_BLOCK", 3, "SALINITY_BLOCK")},
      {"a block without forcing", "\n" + block(""),
       {"ERROR: Boundary block without forcing: no boundary is made",
        "  Boundary ID file: " + dir.file("bnd.bid") + ", Boundary ID: 1",
        "  The block begins on line 2 of case.xrcards"}},
      {"a water-level sub-block without data", block(wse_block("WSE_OFFSET 0.2\n")),
       {"ERROR: Boundary block without forcing: no boundary is made"}},
      // Sixty lines at the block's level, comments included; BOUNDARY_END
      // is not among them.
      {"a block cut at 60 lines", block(comments + comments.substr(0, 7 * 23) + wse_block("WSE_CONSTANT 1\n")),
       {"ERROR: Boundary block without BOUNDARY_END in its 60 lines", "  The block begins on line 1 of case.xrcards",
        "  Line 62 of case.xrcards is past the limit"}},
      {"a constituent the table does not hold", list + "TIDAL_CONSTITUENT_MM2 0.45 100\nTIDAL_CONSTITUENTS_END\n",
       {"ERROR: Unknown tidal constituent: MM2", "  Line 2 of case.xrcards",
        "  Nearest names in the constituent table: M2, MU2, MM"}},
      {"a list word without its underscore", list + "TIDAL_CONSTITUENTM2 0.45 100\n",
       unknown("TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENTM2", 2, "TIDAL_CONSTITUENT_M2")},
      {"a list without its end", list + "TIDAL_CONSTITUENT_M2 0.45 100\n",
       {"ERROR: Block not closed: TIDAL_CONSTITUENTS_BEGIN", "  The card file ends before TIDAL_CONSTITUENTS_END",
        "  The block begins on line 1 of case.xrcards"}},
      {"a list cut at 37 lines", list + comments + "TIDAL_CONSTITUENT_M2 0.45 100\nTIDAL_CONSTITUENT_S2 0.1 10\n"
                                                    "TIDAL_CONSTITUENTS_END\n",
       {"ERROR: List without its end line in its 37 lines", "  The list begins on line 1 of case.xrcards",
        "  Line 39 of case.xrcards is past the limit"}},
      {"a harmonic list cut at 37 lines", "HARMONIC_BEGIN\n" + comments + "S1 15 0.2 90\nM2 28.98 0.5 0\nHARMONIC_END\n",
       {"ERROR: List without its end line in its 37 lines", "  The list begins on line 1 of case.xrcards"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stops(c.text, c.lines);
  }

  // What the block and the lists are specified to accept still reads: the
  // salinity sub-block under its synonyms and comments, an end line as the
  // 61st line of a block or the 38th of a list.
  fresh();
  read(block("SALT_BLOCK\nSALINITY_CONSTANT 2\nSALT_END\nSAL_BLOCK\n! x\n\nSALINITY_CONSTANT 3\nSAL_END\n" +
             wse_block("WSE_CONSTANT 1\n")));
  EXPECT_EQ(b().nwse, 1);
  ASSERT_EQ(b().block_salinity.size(), 1);
  EXPECT_EQ(b().block_salinity(1).sal_const, 3.0f);
  fresh();
  read(block(comments + comments.substr(0, 7 * 22) + wse_block("WSE_CONSTANT 1\n")));
  EXPECT_EQ(b().nwse, 1);
  EXPECT_TRUE(not_found.empty());
  fresh();
  read(list + comments + "TIDAL_CONSTITUENT_M2 0.45 100\nTIDAL_CONSTITUENTS_END\n");
  EXPECT_EQ(b().tidal_bnd(1).ncons, 1);
  EXPECT_TRUE(not_found.empty());
}

// An input that is not there stops with where it was looked for, made
// absolute, and the card that named it (or that its name follows from).
TEST_F(BndCards, MissingInputsSayWhereTheyWereLookedFor) {
  const std::string cwd = std::filesystem::current_path().string();
  auto no_such = [](const std::string& path, const std::string& card) {
    return "  No such file: " + path + " (named by " + card + ")";
  };
  dir.write("p.h5", "");
  std::filesystem::create_directories(dir.file("D"));
  const std::string nest = wse_block("WSE_NEST\n");
  struct {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"a Boundary ID file beside the card file", block(wse_block("WSE_CONSTANT 1\n"), "CELLSTRING nothere.bid 1\n"),
       {"ERROR: Could not find Boundary ID file:", dir.file("nothere.bid"),
        no_such(dir.file("nothere.bid"), "CELLSTRING")}},
      // A name with a folder is looked for as written, from where the run is.
      {"a Boundary ID file in a folder", "HDRIVER_CELLSTRING sub/none.bid 1\n",
       {"ERROR: Could not find Boundary ID file:", "sub/none.bid", no_such(cwd + "/sub/none.bid", "HDRIVER_CELLSTRING")}},
      {"a mesh", block(wse_block("WSE_CONSTANT 1\n"), "NODESTRING mesh.2dm 1\n"),
       {"ERROR: Could not find mesh file:", dir.file("mesh.2dm"), no_such(dir.file("mesh.2dm"), "NODESTRING")}},
      {"a level curve", block(wse_block("WSE_CURVE nothere.tsd\n")),
       {dir.file("nothere.tsd"), no_such(dir.file("nothere.tsd"), "WSE_CURVE")}},
      {"a flow curve", block("FLUX_BEGIN\nCURVE flow.xys\nFLUX_END\n"),
       {dir.file("flow.xys"), no_such(dir.file("flow.xys"), "CURVE")}},
      {"a parent grid", block(nest + parent_block("GRID_FILE " + dir.file("none_grid.h5") + "\n")),
       {"ERROR: Could not find Parent Grid File:", dir.file("none_grid.h5"),
        no_such(dir.file("none_grid.h5"), "PARENT_GRID_FILE")}},
      {"a parent grid named after the control file",
       block(nest + parent_block("CONTROL_FILE " + dir.file("D/run.xrcards") + "\n")),
       {"ERROR: Could not find Parent Grid File:", dir.file("D/run_grid.h5"),
        no_such(dir.file("D/run_grid.h5"), "PARENT_CONTROL_FILE")}},
      {"a parent control file named after the grid", block(nest + parent_block("GRID_FILE " + dir.file("p.h5") + "\n")),
       {"ERROR: Could not find Parent Control File:", dir.file("p.xrcards"),
        no_such(dir.file("p.xrcards"), "PARENT_GRID_FILE")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stops(c.text, c.lines);
  }
}

TEST_F(BndCards, OlderCards) {
  read("VELOCITY_DAMPING -5\n");
  EXPECT_EQ(b().bnd_vel_damping, 0.0f);
  read("BOUNDARY_VELOCITY_DAMPING 250\n");
  EXPECT_EQ(b().bnd_vel_damping, 100.0f);
  read("VELOCITY_DAMPING 30\nVELOCITY_DAMPING 40\n");
  EXPECT_EQ(b().bnd_vel_damping, 40.0f);
  stops("VELOCITY_DAMPING\n", {"ERROR: Invalid Card Specification:", "VELOCITY_DAMPING"});

  fresh();
  dir.write("q.h5", "");
  read("QDRIVER_CELLSTRING q.h5 \"Strings/East (2)\"\nHDRIVER_CELLSTRING bnd.bid 1\n"
       "MULTI_HVDRIVER_CELLSTRING bnd.bid 2\nCROSS_SHORE_CELLSTRING bnd.bid 3\nqdriver_cellstring q.h5 S\n");
  EXPECT_EQ(not_found, std::vector<std::string>{"qdriver_cellstring"});
  const flux_bnd_record& q = b().flux_bnd(1);
  EXPECT_EQ(q.data_kind, 2);
  EXPECT_EQ(q.bid, 2);
  EXPECT_EQ(q.data_file, q.bid_file);
  EXPECT_EQ(q.data_path, q.bid_path);
  EXPECT_EQ(q.bid_path, "Strings/East (2)");
  EXPECT_EQ(b().wse_bnd(1).data_file, dir.file("bnd.bid"));
  EXPECT_EQ(b().mwse_vel_bnd(1).vel_data_path, "2");
  EXPECT_EQ(b().xshore_bnd(1).bid, 3);
  EXPECT_EQ(b().xshore_bnd(1).string_kind, 1);
}

TEST_F(BndCards, OlderTidalAndHarmonicLists) {
  run->clock.start_year = 2014;
  read("TIDAL_CELLSTRING bnd.bid 3\n"
       "TIDAL_CONSTITUENTS_BEGIN\n"
       "! a comment\n"
       "TIDAL_CONSTITUENT_M2 0.5 120\n"
       "TIDAL_CONSTITUENT_K1 0.1 30\n"
       "TIDAL_CONSTITUENTS_END\n"
       "HARMONIC_CELLSTRING bnd.bid 1\n"
       "HARMONIC_BEGIN\n"
       "! a comment\n"
       "HARMONIC 0.3 45 0.1\n"
       "S1 15.0 0.2 90\n"
       "HARMONIC_END\n");
  // Both lists' end lines are the boundary cards' own.
  EXPECT_EQ(not_found, std::vector<std::string>{});
  ASSERT_EQ(b().ntidal, 2);
  EXPECT_FALSE(b().Tread);
  EXPECT_FALSE(b().Tide_read);
  EXPECT_TRUE(console_has({"Tidal Constituents read"}));
  EXPECT_TRUE(console_has({"Harmonic components read"}));
  const tidal_bnd_record& t = b().tidal_bnd(1);
  EXPECT_TRUE(t.nodal_on);
  EXPECT_EQ(t.bid, 3);
  ASSERT_EQ(t.ncons, 2);
  EXPECT_EQ(t.con_name(1), "M2");
  EXPECT_EQ(t.con_name(2), "K1");
  EXPECT_FLOAT_EQ(t.amp(1), 0.5f);
  EXPECT_NEAR(t.phase(1), 120 * deg, 1e-6);
  EXPECT_NEAR(t.speed(1), 28.984104 * deg, 1e-6);
  EXPECT_FLOAT_EQ(t.nodal_factor(1), 1.031f);
  const tidal_bnd_record& h = b().tidal_bnd(2);
  EXPECT_FALSE(h.nodal_on);
  ASSERT_EQ(h.ncons, 2);
  EXPECT_FLOAT_EQ(h.amp(1), 0.3f);
  EXPECT_NEAR(h.phase(1), 45 * deg, 1e-6);
  EXPECT_NEAR(h.speed(1), 18 * deg, 1e-6);
  EXPECT_NEAR(h.speed(2), 15 * deg, 1e-6);
  EXPECT_FLOAT_EQ(h.amp(2), 0.2f);
  EXPECT_NEAR(h.phase(2), 90 * deg, 1e-6);
  EXPECT_TRUE(h.con_name.empty());
  EXPECT_EQ(t.string_kind, 1);
  EXPECT_EQ(h.string_kind, 1);

  // The one-line cards have no word for the kind of string: the strings of
  // a mesh file are node strings, as the block's NODESTRING card says.
  fresh();
  dir.write("chan.2dm", "");
  read("TIDAL_CELLSTRING chan.2dm 1\nTIDAL_CONSTITUENTS_BEGIN\nTIDAL_CONSTITUENT_M2 0.5 120\n"
       "TIDAL_CONSTITUENTS_END\nHARMONIC_CELLSTRING chan.2dm 2\nHARMONIC_BEGIN\nHARMONIC 0.3 45 0.1\nHARMONIC_END\n"
       "HDRIVER_CELLSTRING chan.2dm 1\nQDRIVER_CELLSTRING bnd.bid 2\n");
  ASSERT_EQ(b().ntidal, 2);
  EXPECT_EQ(b().tidal_bnd(1).string_kind, 2);
  EXPECT_EQ(b().tidal_bnd(2).string_kind, 2);
  EXPECT_EQ(b().wse_bnd(1).string_kind, 2);
  EXPECT_EQ(b().flux_bnd(1).string_kind, 1);

  // List first, card after: one record. TIDAL_CORRECTIONS turns it off.
  fresh();
  read("TIDAL_CONSTITUENTS_BEGIN\nTIDAL_CONSTITUENT_M2 0.5 120\nTIDAL_CONSTITUENTS_END\n"
       "TIDAL_CELLSTRING bnd.bid 3\nTIDAL_CORRECTIONS OFF\n");
  ASSERT_EQ(b().ntidal, 1);
  EXPECT_EQ(b().tidal_bnd(1).bid, 3);
  EXPECT_EQ(b().tidal_bnd(1).ncons, 1);
  EXPECT_FALSE(b().tidal_bnd(1).nodal_on);

  // A block between a card and its list: the list fills the card's record.
  fresh();
  read("TIDAL_CELLSTRING bnd.bid 3\n" + block("HARMONIC_BEGIN\nHARMONIC 15 0.2 90\nHARMONIC_END\n") +
       "TIDAL_CONSTITUENTS_BEGIN\nTIDAL_CONSTITUENT_M2 0.5 120\nTIDAL_CONSTITUENTS_END\n");
  ASSERT_EQ(b().ntidal, 2);
  EXPECT_EQ(b().tidal_bnd(1).ncons, 1);
  EXPECT_EQ(b().tidal_bnd(1).con_name(1), "M2");
  EXPECT_EQ(b().tidal_bnd(2).ncons, 1);
  EXPECT_FALSE(b().tidal_bnd(2).nodal_on);

  // TIDAL_CORRECTIONS before any tidal record is ignored.
  fresh();
  read("TIDAL_CORRECTIONS OFF\n");
  EXPECT_TRUE(console_has({"WARNING: TIDAL_CORRECTIONS before any tidal boundary: the card is ignored"}));
  // A list line without its values stops the run.
  stops("TIDAL_CONSTITUENTS_BEGIN\nTIDAL_CONSTITUENT_M2 0.5\n",
        {"ERROR: Invalid Card Specification:", "TIDAL_CONSTITUENT_M2 0.5"});
  stops("HARMONIC_BEGIN\nS1 15 x 3\n", {"ERROR: Invalid Card Specification:", "S1 15 x 3"});
}

// The boundaries of a run on the 5 x 7 grid, in the card order of a
// modeller's file: the tidal list before the start date.
const std::string modeller_cards =
    "HYDRO_TIMESTEP 60\n"
    "DURATION_RUN 0\n"
    "BOUNDARY_BEGIN\nCELLSTRING bnd.bid 1\nWSE_BEGIN\nWSE_CONSTANT 0.5\nWSE_END\nBOUNDARY_END\n"
    "BOUNDARY_BEGIN\nCELLSTRING bnd.bid 2\nFLUX_BEGIN\nFLUX_CONSTANT 100 m^3/s\nFLUX_END\nBOUNDARY_END\n"
    "TIDAL_CELLSTRING bnd.bid 3\n"
    "TIDAL_CONSTITUENTS_BEGIN\nTIDAL_CONSTITUENT_M2 0.5 120\nTIDAL_CONSTITUENTS_END\n"
    "STARTING_DATE_TIME 2014-01-01 00:00:00\n"
    "END_PARAMETERS\n";
const std::vector<std::string> grid57 = {"ni=5", "nj=7", "dx=100", "dy=100", "depth=const:5"};

TEST_F(BndCards, ModellerRun) {
  cards(grid57, modeller_cards);
  flow_startup(*run);
  ASSERT_EQ(b().nbndstr, 3);
  struct {
    int type, ncells, face;
  } expected[] = {{bnd_flux, 5, 2}, {bnd_tidal, 3, 3}, {bnd_wse, 5, 4}};
  for (int s = 1; s <= 3; ++s) {
    const bnd_string_record& r = b().bnd_string(s);
    EXPECT_EQ(r.bnd_type, expected[s - 1].type) << s;
    EXPECT_EQ(r.ncells, expected[s - 1].ncells) << s;
    EXPECT_EQ(r.faces.vec(), std::vector<int>(static_cast<std::size_t>(r.ncells), expected[s - 1].face)) << s;
  }
  EXPECT_EQ(b().nclosed, 11);
  EXPECT_EQ(b().flux_bnd(1).data_kind, 1);
  EXPECT_EQ(b().flux_bnd(1).flux_const, 100.0f);
  EXPECT_EQ(b().flux_bnd(1).flux_units, 1);
  EXPECT_TRUE(b().flux_bnd(1).data_file.empty());
  const tidal_bnd_record& t = b().tidal_bnd(1);
  EXPECT_FLOAT_EQ(t.nodal_factor(1), 1.031f);
  EXPECT_NEAR(t.eq_arg(1) / deg, 10.682, 1e-3);
  EXPECT_FALSE(b().Tread);
  EXPECT_FALSE(b().Tide_read);

  // The same cards through the program, in a folder of their own.
  test::scratch_dir prog("bndprog");
  prog.write("g.xrcards", test::make_grid(prog, "g", grid57) + modeller_cards);
  prog.write("bnd.bid", bnd_bid);
  const auto r = test::run_program({test::program_path(), "g.xrcards"}, prog.path());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find(" not found"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Tidal Constituents read"), std::string::npos) << r.output;
}

// The tidal bay example's card file with one word misspelt as a modeller
// did: each would run without its tide (or a constituent) and exit 0; the
// program stops while it reads the cards, and the user's files stay as they
// were.
TEST(BoundaryProgram, TidalBayMisspellingsStop) {
  const std::string example = std::string(XUR_SOURCE_DIR) + "/examples/tidal_bay/";
  test::scratch_dir prog("tidalbay");
  for (const char* f : {"sea.bid", "st01h2014.txt"}) prog.write(f, test::read_file(example + f));
  // The example's grid, so that a run that did not stop would go on.
  std::istringstream args(test::read_file(example + "grid.args"));
  std::vector<std::string> shape;
  for (std::string w; args >> w;) {
    if (w.compare(0, 4, "out=") != 0) shape.push_back(w);
  }
  test::make_grid(prog, "tidal_bay", shape);
  const std::string cards = test::read_file(example + "tidal_bay.xrcards");
  auto line_of = [&](const std::string& text) {
    const std::size_t at = cards.find("\n" + text);
    return "  Line " + std::to_string(std::count(cards.begin(), cards.begin() + static_cast<long>(at) + 1, '\n') + 1) +
           " of tidal_bay.xrcards";
  };
  struct {
    std::string from, to;
    std::vector<std::string> lines;
  } cases[] = {
      {"TIDAL_CONSTITUENTS_BEGIN", "TIDAL_CONSTITUENT_BEGIN",
       {"ERROR: Unknown keyword in a BOUNDARY_BEGIN block: TIDAL_CONSTITUENT_BEGIN", line_of("TIDAL_CONSTITUENTS_BEGIN"),
        "  Nearest keyword of the block: TIDAL_CONSTITUENTS_BEGIN"}},
      {"CONSTITUENT M2", "CONSTITUTENT M2",
       {"ERROR: Unknown keyword in a TIDAL_CONSTITUENTS_BEGIN block: CONSTITUTENT", line_of("CONSTITUENT M2"),
        "  Nearest keyword of the block: CONSTITUENT"}},
      {"CONSTITUENT M2", "CONSTITUENT MM2",
       {"ERROR: Unknown tidal constituent: MM2", line_of("CONSTITUENT M2"),
        "  Nearest names in the constituent table: M2, MU2, MM"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = cards;
    const std::size_t at = text.find("\n" + c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + 1, c.from.size(), c.to);
    prog.write("tidal_bay.xrcards", text);
    const test::file_guard inputs({prog.file("tidal_bay.xrcards"), prog.file("sea.bid"), prog.file("st01h2014.txt"),
                                   prog.file("tidal_bay_grid.h5")});
    const auto r = test::run_program({test::program_path(), "tidal_bay.xrcards"}, prog.path());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(test::has_lines(r.output, c.lines)) << r.output;
    EXPECT_TRUE(inputs.unchanged());
  }
}

TEST_F(BndCards, MeshRunWithANodeString) {
  // The mesh and its cards in a folder of their own, for the program.
  test::scratch_dir prog("bndmesh");
  const auto made = test::run_program({XUR_MAKE_CARTESIAN_GRID, "mesh=m.2dm", "ni=4", "nj=3", "dx=10", "dy=10",
                                       "depth=const:2", "tri=2:3,1:3", "nodestring=south", "nodestring=west",
                                       "cards=m.cards"},
                                      prog.path());
  ASSERT_EQ(made.status, 0) << made.output;
  const std::string grid = test::read_file(prog.file("m.cards"));
  auto card_file = [&](const std::string& string) {
    return grid + "HYDRO_TIMESTEP 60\nDURATION_RUN 0\n" + block(wse_block("WSE_CONSTANT 0.5\n"), string) +
           "END_PARAMETERS\n";
  };
  prog.write("m.xrcards", card_file("NODESTRING m.2dm 2\n"));
  prog.write("bad.xrcards", card_file("NODESTRING m.2dm 3\n"));

  run->files.flow_path = prog.path() + "/";
  run->files.card_file = prog.file("m.xrcards");
  flow_startup(*run);
  ASSERT_EQ(b().nwse, 1);
  const wse_bnd_record& w = b().wse_bnd(1);
  EXPECT_EQ(w.string_kind, 2);
  EXPECT_EQ(w.cells->vec(), (std::vector<int>{1, 7, 13}));
  EXPECT_EQ(w.faces->vec(), (std::vector<int>{4, 4, 4}));
  EXPECT_EQ(b().nclosed, 11);

  const auto r = test::run_program({test::program_path(), "m.xrcards"}, prog.path());
  EXPECT_EQ(r.status, 0) << r.output;
  // Stops end the program with status 1 once the wait for a line ends at
  // the end of input.
  const auto bad = test::run_program({test::program_path(), "bad.xrcards"}, prog.path());
  EXPECT_EQ(bad.status, 1) << bad.output;
  EXPECT_NE(bad.output.find("ERROR: Boundary ID does not exist"), std::string::npos) << bad.output;
}

}  // namespace
