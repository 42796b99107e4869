// The sub-block readers of a boundary block: keywords and their synonyms,
// clamps, units, turns into the grid frame, the type the block is left
// with, and the stops.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "block_texts.h"
#include "boundary/setup/bnd_block.h"
#include "boundary/setup/bnd_lists.h"
#include "boundary/setup/flux_units.h"
#include "frame/card_values.h"
#include "frame/dates.h"
#include "support/captured_run.h"
#include "support/test_support.h"

using namespace xur;
using xur::test::captured_run;

namespace {

using xur::test::parent_block;
using xur::test::vel_block;
using xur::test::wse_block;

using reader = void (*)(model_run&, card_stream&, bnd_block&);

// Each test gets a new fixture, so changes to `run`, such as the grid angle or the parameters
// file, last to the end of that test and reach every later read in it. A case is a short card text
// handed straight to one sub-block reader; the results are read from the block, or from the
// captured console when the run stops.
struct BndSubBlocks : ::testing::Test, captured_run {
  card_stream cards;
  BndSubBlocks() {
    // The angle enters the expected directions below as 90 - 30 - card value. Tests that need
    // another angle set it again before they read.
    run->grid.grid_angle = 30.0f;  // a GRID_ANGLE card of 330
    // Nodal factors and equilibrium arguments of the tide change with the date, so the numbers
    // expected in TidalConstituents belong to this start year.
    run->clock.start_year = 2014;
  }
  // Reads the sub-block in `text` (its first line the begin line) into
  // `blk`, as the block reader does after its own lines.
  void read_into(bnd_block& blk, reader r, const std::string& text) {
    cards.open_text(text, "case.xrcards");
    // The readers are entered with the begin line already current. That makes the begin line
    // number 1, and the first line of a body number 2 in the stop messages.
    cards.next_line();
    r(*run, cards, blk);
  }
  // Starts from a block with the defaults set, so nothing carries over in the block from one call
  // to the next. What a reader stores in `run` does carry over; a case that needs two sub-blocks
  // in the same block uses read_into instead.
  bnd_block read(reader r, const std::string& text) {
    bnd_block blk;
    bnd_block_default(blk);
    read_into(blk, r, text);
    return blk;
  }
  // Expects a fatal_stop and then looks for `lines` in the console text. An empty list names no
  // line, which leaves the throw as the thing under test.
  void stops(reader r, const std::string& text, const std::vector<std::string>& lines) {
    // Clears what earlier stops in the same test printed; otherwise an old message could satisfy
    // the check for a new one.
    console.out.str("");
    EXPECT_THROW(read(r, text), fatal_stop) << text;
    EXPECT_TRUE(console_has(lines)) << text << "\n" << console.out.str();
  }
};

// These wrappers add the begin and end lines around a body. A non-empty body has to end with a
// newline, or the end keyword would run on from its last line and the block would not be closed.
std::string flux(const std::string& body) { return "FLUX_BEGIN\n" + body + "FLUX_END\n"; }
std::string tidal(const std::string& body) { return "TIDAL_BEGIN\n" + body + "TIDAL_END\n"; }
std::string harmonic(const std::string& body) { return "HARMONIC_BEGIN\n" + body + "HARMONIC_END\n"; }
std::string tdb(const std::string& body) { return "TIDAL_DATABASE_BEGIN\n" + body + "TIDAL_DATABASE_END\n"; }

TEST_F(BndSubBlocks, FluxValuesUnitsAndClamps) {
  // The constant is kept as written, 250 and not its value in cubic metres; the unit goes into its
  // own code, to be applied later.
  bnd_block b = read(bnd_read_flux_block, flux("FLUX_CONSTANT 250 ft^3/s\n"));
  EXPECT_EQ(b.flux_const, 250.0f);
  EXPECT_EQ(b.flux_units, 2);
  EXPECT_EQ(b.data_kind, 1);
  EXPECT_EQ(b.bnd_type, 1);
  // Lines act in order: the later FLUX_UNITS line replaces the word on the constant's line, taking
  // the code from 2 to 1.
  EXPECT_EQ(read(bnd_read_flux_block, flux("FLUX_CONSTANT 250 ft^3/s\nFLUX_UNITS m^3/s\n")).flux_units, 1);
  EXPECT_EQ(read(bnd_read_flux_block, flux("FLUX_UNITS ft^3/s/cell\nVALUE 1\n")).flux_units, 3);
  // Text after the exclamation mark is not taken as a units word. The block ends with code 0,
  // cubic metres per second per cell, although FLUX_UNITS gave another unit first.
  EXPECT_EQ(read(bnd_read_flux_block, flux("FLUX_UNITS ft^3/s\nFLUX_CONSTANT 100 ! inflow\n")).flux_units, 0);

  // Values outside a range are brought to its nearest end and do not stop the run: conveyance 0.2
  // becomes 0.5 and 3 becomes 1, order 7 becomes 3 and 0 becomes 1. The accessors return double so
  // that integer and real fields fit in one table.
  struct {
    const char* line;
    std::function<double(const bnd_block&)> field;
    double expected;
  } cases[] = {
      {"CONVEYANCE 0.2", [](const bnd_block& x) { return x.conveyance; }, 0.5},
      {"CONVEYANCE_COEF 3", [](const bnd_block& x) { return x.conveyance; }, 1.0},
      {"ORDER 7", [](const bnd_block& x) { return x.flux_order; }, 3},
      {"ORDER_INTERP 0", [](const bnd_block& x) { return x.flux_order; }, 1},
      {"TIME_SMOOTH_ITER 5", [](const bnd_block& x) { return x.flux_time_smooth_iter; }, 3},
      {"TIME_SMOOTH_WIDTH 12", [](const bnd_block& x) { return x.flux_time_smooth_width; }, 9},
      // 90 - 30 - 100 = -40, brought to 320; 90 - 30 + 300 = 360 is kept.
      {"INFLOW_DIRECTION 100", [](const bnd_block& x) { return x.inflow_dir; }, 320.0},
      {"POSITIVE_FLOW_DIRECTION -300", [](const bnd_block& x) { return x.inflow_dir; }, 360.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The constant goes in first because a flux block without flow data stops at its end, which
    // would hide the card being tested.
    const bnd_block x = read(bnd_read_flux_block, flux("FLUX_CONSTANT 1\n" + std::string(c.line) + "\n"));
    EXPECT_NEAR(c.field(x), c.expected, 1e-4);
  }
  // A curve from the model parameters file.
  run->files.params_file = "model_mp.h5";
  // With a single word after FLUX_CURVE the word is the path, and the file is the run's parameters
  // file. Data kind 2 marks a curve, where a constant gives 1.
  b = read(bnd_read_flux_block, flux("FLUX_CURVE Flux/West\n"));
  EXPECT_EQ(b.data_kind, 2);
  EXPECT_EQ(b.flux_data_file, "model_mp.h5");
  EXPECT_EQ(b.flux_data_path, "Flux/West");
}

// The two stops of the flux sub-block say where and what to do: the block's
// line and the cards that give its flow; the units word as written, its line
// and every word of the four codes.
// The units a FLUX_UNITS word gives are the units the summary names and the
// set-up converts from: the word the summary prints reads back as its own
// code, and a cubic foot is (0.3048 m)^3, the international foot.
TEST_F(BndSubBlocks, FluxUnitsDecodeOnce) {
  struct unit_case {
    int code;
    const char* total;
    double boundary_factor;  // m^3/s for the whole boundary of 16 cells per unit
  };
  // About 0.0283168 m^3. A per-cell unit is multiplied by the number of cells as well, so ft^3/s
  // per cell over 16 cells gives about 0.45307 m^3/s for the boundary.
  const double foot3 = 0.3048 * 0.3048 * 0.3048;
  const unit_case cases[] = {{flux_m3s_per_cell, "m^3/s", 16.0},
                             {flux_m3s_boundary, "m^3/s", 1.0},
                             {flux_ft3s_boundary, "ft^3/s", foot3},
                             {flux_ft3s_per_cell, "ft^3/s", 16.0 * foot3}};
  for (const unit_case& c : cases) {
    const flux_unit_form u = flux_unit_of(c.code);
    SCOPED_TRACE(u.text);
    // The round trip goes from code to printed word and back through the reader. A word changed in
    // one place and not in the other fails here.
    EXPECT_EQ(read(bnd_read_flux_block, flux(std::string("FLUX_CONSTANT 1 ") + u.text + "\n")).flux_units, c.code);
    EXPECT_STREQ(u.total_text, c.total);
    EXPECT_FLOAT_EQ(flux_to_boundary_m3s(c.code, 16), static_cast<real>(c.boundary_factor));
  }
}

TEST_F(BndSubBlocks, FluxStops) {
  // The position of a line in this list is the code its words give, which the loop further down
  // relies on. Neighbouring literals without a comma between them join into one line, so there are
  // five entries; a lost or added comma would shift the codes.
  const std::vector<std::string> words = {
      "  m^3/s per cell: m^3/s/cell, m^3/sec/cell, CUBIC_METERS_PER_SECOND_PER_CELL",
      "  m^3/s for the boundary: m^3/s, m^3/s/boundary, m^3/sec, m^3/sec/boundary, "
      "CUBIC_METERS_PER_SECOND_PER_BOUNDARY",
      "  ft^3/s for the boundary: ft^3/s, ft^3/sec, ft^3/s/boundary, ft^3/sec/boundary, "
      "CUBIC_FEET_PER_SECOND_PER_BOUNDARY",
      "  ft^3/s per cell: ft^3/s/cell, ft^3/sec/cell, CUBIC_FEET_PER_SECOND_PER_CELL",
      "  A flux without a units word is per cell"};
  // Builds the whole expected message for one bad word: the fixed heading, the word as the user
  // wrote it with its line number, then the list of accepted words.
  const auto units_stop = [&](const std::string& word, int line) {
    std::vector<std::string> lines = {"ERROR: Unrecognized Flux Units",
                                      " Optional units are:",
                                      "  CUBIC_METERS_PER_SECOND_PER_CELL",
                                      "  CUBIC_METERS_PER_SECOND_PER_BOUNDARY",
                                      "  CUBIC_FEET_PER_SECOND_PER_BOUNDARY",
                                      "  CUBIC_FEET_PER_SECOND_PER_CELL",
                                      "  The units word \"" + word + "\" stands on line " + std::to_string(line) +
                                          " of case.xrcards"};
    lines.insert(lines.end(), words.begin(), words.end());
    return lines;
  };
  stops(bnd_read_flux_block, flux("FLUX_CONSTANT 250 cfs\n"), units_stop("cfs", 2));
  stops(bnd_read_flux_block, flux("FLUX_CONSTANT 50 m3/s\n"), units_stop("m3/s", 2));
  // The word of the last line that gave one: a later FLUX_UNITS line.
  stops(bnd_read_flux_block, flux("FLUX_CONSTANT 50 m^3/s\n! the river\nFLUX_UNITS m3/sec\n"),
        units_stop("m3/sec", 4));
  // Every word of the table is a code.
  for (const std::string& line : words) {
    const std::size_t colon = line.find(": ");
    // The closing line about a flux without a units word has no ": " in it and holds no words to
    // try.
    if (colon == std::string::npos) continue;
    // The added separator lets the last word be cut off like the others. In the first line
    // "m^3/s/cell" ends at the comma in position 10, and the next word starts at 12.
    std::string list = line.substr(colon + 2) + ", ";
    for (std::size_t at = 0, comma; (comma = list.find(", ", at)) != std::string::npos; at = comma + 2) {
      const std::string word = list.substr(at, comma - at);
      SCOPED_TRACE(word);
      const int code = read(bnd_read_flux_block, flux("FLUX_CONSTANT 1 " + word + "\n")).flux_units;
      // The distance from the first element is the index of the line and so the expected code. It
      // works because `line` is a reference into the vector; a copy in the loop would make the
      // subtraction meaningless.
      EXPECT_EQ(&line - &words[0], code);
    }
  }

  // The block begins on the card file's second line.
  cards.open_text("! the river\nFLUX_BEGIN\nFLUX_UNITS m^3/s\nCONVEYANCE 0.7\nFLUX_END\n", "case.xrcards");
  // The first call lands on the comment and the second on FLUX_BEGIN. `read` advances a single
  // line, so this case sets up the stream by hand to show that the message gives the block's real
  // line and not always 1.
  cards.next_line();
  cards.next_line();
  bnd_block blk;
  bnd_block_default(blk);
  console.out.str("");
  EXPECT_THROW(bnd_read_flux_block(*run, cards, blk), fatal_stop);
  // Units and conveyance alone do not count as flow data. The lack is noticed when the block has
  // been read, so the message points at its begin line.
  EXPECT_TRUE(console_has({"ERROR: Input flux data must be specified for flux block",
                           "  The flux block begins on line 2 of case.xrcards",
                           "  Give its flow with FLUX_CONSTANT (a value and its units word)",
                           "  or FLUX_CURVE (a file and the curve's path in it)"}))
      << console.out.str();
  // A bare constant is no constant.
  stops(bnd_read_flux_block, flux("FLUX_CONSTANT\n"), {"ERROR: Invalid Card Specification:", "FLUX_CONSTANT"});
  stops(bnd_read_flux_block, flux("FLUX_CONSTANT many\n"),
        {"ERROR: Invalid Card Specification:", "FLUX_CONSTANT many", "  Invalid Card Value"});
}

TEST_F(BndSubBlocks, SubBlocksReadToTheirEndLine) {
  // Comments and unknown lines take no room: twelve constituents and both
  // units lines are all kept, and the reader stops on its end line.
  std::string body = "AMPLITUDE_UNITS m\nPHASE_UNITS deg\n! a comment\n";
  const char* names[] = {"M2", "S2", "N2", "K1", "M4", "O1", "M6", "MK3", "S4", "MN4", "NU2", "S6"};
  for (const char* n : names) body += std::string("CONSTITUENT ") + n + " 0.1 10\n";
  // The extra BOUNDARY_END shows where the reader leaves the stream: the next call to next_line
  // must deliver it. A reader that went one line too far would swallow the end of the enclosing
  // block.
  cards.open_text(tidal(body) + "BOUNDARY_END\n");
  cards.next_line();
  bnd_block b;
  bnd_block_default(b);
  bnd_read_tidal_block(*run, cards, b);
  // Constituents are numbered from 1, so number 12 is the last one written and shows that none was
  // dropped on the way.
  EXPECT_EQ(b.ncons, 12);
  EXPECT_EQ(b.con_name(12), "S6");
  ASSERT_TRUE(cards.next_line());
  EXPECT_EQ(cards.keyword(), "BOUNDARY_END");

  // Two ways to lose an end line, with different messages: the enclosing block ends first, or the
  // card file does. The begin word is repeated as the user wrote it, here the longer
  // WSE_FORCING_BEGIN.
  stops(bnd_read_wse_block, "WSE_FORCING_BEGIN\nWSE_CONSTANT 1\nBOUNDARY_END\n",
        {"ERROR: Missing end of boundary sub-block WSE_FORCING_BEGIN", "  BOUNDARY_END came before it"});
  stops(bnd_read_vel_block, "VEL_BEGIN\nVEL_NEST\n",
        {"ERROR: Block not closed: VEL_BEGIN", "  The card file ends before VEL_END"});
}

// A line of a sub-block whose keyword is none of the sub-block's, or a
// constituent the table does not hold, would drop what the user wrote (a
// misspelt CONSTITUENT line a whole constituent): each stops the run naming
// the line and the nearest keyword or names.
TEST_F(BndSubBlocks, UnknownKeywordsAndConstituentsStop) {
  const auto unknown = [](const std::string& begin, const std::string& word, int line,
                          const std::string& nearest) {
    // The wording comes from a helper in the shared test support, so a change to the message is
    // made there and not in each table.
    return xur::test::unknown_keyword_lines(begin, word, line, nearest);
  };
  auto constituent = [](const std::string& name, int line, const std::string& nearest) {
    return std::vector<std::string>{"ERROR: Unknown tidal constituent: " + name,
                                    "  Line " + std::to_string(line) + " of case.xrcards",
                                    "  Nearest names in the constituent table: " + nearest};
  };
  struct {
    reader r;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {bnd_read_flux_block, flux("FLUX_CONSTNT 1\n"), unknown("FLUX_BEGIN", "FLUX_CONSTNT", 2, "FLUX_CONSTANT")},
      {bnd_read_wse_block, wse_block("WSE_CONSTANT 1\nWSE_OFSET 0.2\n"),
       unknown("WSE_BEGIN", "WSE_OFSET", 3, "WSE_OFFSET")},
      // A misspelt end line is no end line either.
      {bnd_read_wse_block, "WSE_FORCING_BEGIN\nWSE_CONSTANT 1\nWSE_ED\nWSE_END\n",
       unknown("WSE_FORCING_BEGIN", "WSE_ED", 3, "WSE_END")},
      {bnd_read_vel_block, vel_block("VEL_DATSET c.h5 C/W\n"), unknown("VEL_BEGIN", "VEL_DATSET", 2, "VEL_DATASET")},
      {bnd_read_tidal_block, tidal("CONSTITUTENT M2 0.45 100\n"),
       unknown("TIDAL_BEGIN", "CONSTITUTENT", 2, "CONSTITUENT")},
      // Keywords are compared as written; the nearest is found in capitals.
      {bnd_read_tidal_block, tidal("! comment\nconstituent M2 0.45 100\n"),
       unknown("TIDAL_BEGIN", "constituent", 3, "CONSTITUENT")},
      {bnd_read_harmonic_block, harmonic("HARMONC 28.98 0.5 45\n"),
       unknown("HARMONIC_BEGIN", "HARMONC", 2, "HARMONIC")},
      {bnd_read_parent_block, parent_block("CONTROL_FLE p.xrcards\n"),
       unknown("PARENT_BEGIN", "CONTROL_FLE", 2, "CONTROL_FILE")},
      {bnd_read_tdb_block, tdb("DATABASE_NAM EC2001\n"), unknown("TIDAL_DATABASE_BEGIN", "DATABASE_NAM", 2, "DATABASE_NAME")},
      // A projection block reads to its own end line: the sub-block's end
      // line is not one of its keywords, and a system it does not hold stops.
      {bnd_read_tdb_block, tdb("HORIZ_PROJ_BEGIN\nDATUM NAD83\n"),
       unknown("HORIZ_PROJ_BEGIN", "TIDAL_DATABASE_END", 4, "HORIZ_PROJ_END")},
      {bnd_read_parent_block, parent_block("HORIZONTAL_PROJECTION_BEGIN\nSYSTEM UTM_NAD83\nHORIZONTAL_PROJECTION_END\n"),
       {"ERROR: Unknown horizontal coordinate system: UTM_NAD83", "  Line 3 of case.xrcards", "  Nearest names: UTM"}},
      {bnd_read_tidal_block, tidal("CONSTITUENT MM2 0.45 100\n"), constituent("MM2", 2, "M2, MU2, MM")},
      {bnd_read_tidal_block, tidal("CONSTITUENT M2 0.45 100\nCONSTITUENT m2 9 9\n"), constituent("m2", 3, "M2")},
      // Names are compared whole: LAMBDA2 is not lambda-2's LDA2.
      {bnd_read_tidal_block, tidal("CONSTITUENT LAMBDA2 1 2\n"), constituent("LAMBDA2", 2, "LDA2")},
      // The database list, names on the card line and on the line after it.
      {bnd_read_tdb_block, tdb("CONSTITUENTS 2 M2 SS2\n"), constituent("SS2", 2, "S2, SSA")},
      {bnd_read_tdb_block, tdb("CONSTITUENTS 3 M2 S2\nK1X\n"), constituent("K1X", 3, "K1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    stops(c.r, c.text, c.lines);
  }
}

// The data keyword decides three things together: the numeric boundary type, the source key and
// whether nodal corrections apply. TIDAL and HARMONIC share type 2 and the same key, so nodal_on
// is what tells them apart here.
TEST_F(BndSubBlocks, WaterLevelDataKeywordsSetTheType) {
  // WSE_CURVE and WSE_DATASET are given a bare path below, and the path needs this file to belong
  // to.
  run->files.params_file = "model_mp.h5";
  struct {
    const char* line;
    int type;
    bool nodal;
    bnd_wse_source key;
  } cases[] = {
      {"WSE_CONSTANT 0.5", 3, false, bnd_wse_source::single},
      {"WSE_CURVE Levels/West", 3, false, bnd_wse_source::single},
      {"WSE_DATASET Levels/Cells", 4, false, bnd_wse_source::dataset},
      {"WSE_NEST", 7, false, bnd_wse_source::nest},
      {"WSE_CONSTITUENTS TIDAL", 2, true, bnd_wse_source::constituents},
      {"WSE_CONSTITUENTS HARMONIC", 2, false, bnd_wse_source::constituents},
      {"WSE_CONSTITUENTS TIDAL_DATABASE", 9, true, bnd_wse_source::tidal_database},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const bnd_block b = read(bnd_read_wse_block, wse_block(std::string(c.line) + "\n"));
    EXPECT_EQ(b.bnd_type, c.type);
    EXPECT_EQ(b.nodal_on, c.nodal);
    EXPECT_EQ(b.wse_key, c.key);
  }
  bnd_block b = read(bnd_read_wse_block, wse_block("WSE_CONSTANT 0.5\n"));
  EXPECT_EQ(b.wse_const, 0.5f);
  // A constant leaves the interpolation order at 0 unless a TIME_INTERP_ORDER line gives one, as
  // the next case does.
  EXPECT_EQ(b.wse_order, 0);
  EXPECT_EQ(read(bnd_read_wse_block, wse_block("WSE_CONSTANT 0.5\nTIME_INTERP_ORDER 2\n")).wse_order, 2);
  // Unlike a flux constant, a level is converted while it is read: 2 ft is stored as 2 * 0.3048 =
  // 0.6096 m, and the offset is treated the same way.
  EXPECT_NEAR(read(bnd_read_wse_block, wse_block("VALUE 2 ft\n")).wse_const, 0.6096f, 1e-6f);
  EXPECT_NEAR(read(bnd_read_wse_block, wse_block("WSE_NEST\nOFFSET 1 ft\n")).wse_offset, 0.3048f, 1e-6f);

  // The option word is compared with its case, so lower-case `tidal` is refused even though TIDAL
  // is accepted above.
  stops(bnd_read_wse_block, wse_block("WSE_CONSTITUENTS tidal\n"),
        {"ERROR: Invalid value for card WSE_CONSTITUENTS", "  Valid options are:", "    TIDAL_CONSTITUENTS",
         "    HARMONIC_CONSTITUENTS", "    TIDAL_DATABASE"});
}

TEST_F(BndSubBlocks, WaterLevelSmoothingGradientsAndEcho) {
  // Time smoothing iterations are held to 10, while the 25 spatial iterations are kept. An odd
  // spatial width goes up to the next even number, 3 to 4, and an even one stays. A negative time
  // width becomes 0.
  struct {
    const char* line;
    std::function<int(const bnd_block&)> field;
    int expected;
  } cases[] = {
      {"TIME_SMOOTH_ITER 12", [](const bnd_block& x) { return x.wse_time_smooth_iter; }, 10},
      {"TIME_SMOOTH_ITER 5", [](const bnd_block& x) { return x.wse_time_smooth_iter; }, 5},
      {"TIME_SMOOTH_WIDTH -2", [](const bnd_block& x) { return x.wse_time_smooth_width; }, 0},
      {"SMOOTHING_WIDTH 3", [](const bnd_block& x) { return x.wse_space_smooth_width; }, 4},
      {"SPACAIAL_SMOOTHING_WIDTH 4", [](const bnd_block& x) { return x.wse_space_smooth_width; }, 4},
      {"SPACIAL_SMOOTHING_ITERATIONS 25", [](const bnd_block& x) { return x.wse_space_smooth_iter; }, 25},
      {"TIME_INTERP_ORDER 9", [](const bnd_block& x) { return x.wse_order; }, 3},
      {"WIND_WAVE_CORRECTION OFF", [](const bnd_block& x) { return x.wse_corr_on; }, 0},
      {"WSE_OUTPUT ON", [](const bnd_block& x) { return x.wse_output; }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.field(read(bnd_read_wse_block, wse_block("WSE_NEST\n" + std::string(c.line) + "\n"))), c.expected);
  }
  // (gx cos t + gy sin t, gy cos t - gx sin t) at t = 90 degrees.
  run->grid.grid_angle = 90.0f;
  // With gx = 1 and gy = 0 the turn gives x = cos 90 = 0 and y = -sin 90 = -1. The small tolerance
  // is there because the cosine of 90 degrees is not exactly zero in floating point.
  bnd_block b = read(bnd_read_wse_block, wse_block("WSE_CONSTANT 0\nWSE_GRADIENTS 1 0\n"));
  EXPECT_NEAR(b.wse_grad_x, 0.0f, 1e-7f);
  EXPECT_NEAR(b.wse_grad_y, -1.0f, 1e-7f);
  stops(bnd_read_wse_block, wse_block("WSE_GRADIENTS 1\n"), {"ERROR: Invalid Card Specification:", "WSE_GRADIENTS 1"});

  b = read(bnd_read_wse_block, wse_block("WSE_NEST\nWSE_OUTPUT_FILE echo/w1.tsd\n"));
  EXPECT_EQ(b.wse_echo.file, "echo/w1.tsd");
  EXPECT_EQ(b.wse_echo.line_number, 3);
  EXPECT_EQ(b.wse_data_file, "");  // the echo is no input
  EXPECT_TRUE(b.wse_output);
}

TEST_F(BndSubBlocks, Velocity) {
  run->files.params_file = "model_mp.h5";
  struct {
    const char* line;
    int type;
    bnd_vel_source key;
  } cases[] = {
      {"VEL_DATASET Vel/Cells", 5, bnd_vel_source::dataset},
      {"VEL_NEST", 8, bnd_vel_source::nest},
      {"VEL_CONSTITUENTS TIDAL_DATABASE", 9, bnd_vel_source::tidal_database},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const bnd_block b = read(bnd_read_vel_block, vel_block(std::string(c.line) + "\n"));
    EXPECT_EQ(b.bnd_type, c.type);
    EXPECT_EQ(b.vel_key, c.key);
  }
  // The order is held to 3 and the odd width 7 becomes 8, but 5 time smoothing iterations are
  // kept, where the flux sub-block would cut them to 3. Quotes let the file name contain a blank.
  bnd_block b = read(bnd_read_vel_block, vel_block("VEL_NEST\nORDER 5\nTIME_SMOOTH_ITER 5\nSMOOTH_WIDTH 7\n"
                                             "OUTPUT_FILE \"echo dir/v1.tsd\"\n"));
  EXPECT_EQ(b.vel_order, 3);
  EXPECT_EQ(b.vel_time_smooth_iter, 5);
  EXPECT_EQ(b.vel_space_smooth_width, 8);
  EXPECT_EQ(b.vel_echo.file, "echo dir/v1.tsd");
  EXPECT_EQ(b.vel_data_file, "");
  EXPECT_TRUE(b.vel_output);
  // Velocities accept the tidal database as their one constituent source; HARMONIC, valid for
  // water levels, stops here.
  stops(bnd_read_vel_block, vel_block("VEL_CONSTITUENTS HARMONIC\n"),
        {"ERROR: Invalid value for card VEL_CONSTITUENTS", "  Only valid options is:", "    TIDAL_DATABASE"});

  // The data keywords of both sub-blocks stay known whatever their order.
  bnd_block both;
  // Both readers work on one block, so `read`, which starts a fresh one, will not do. The type is
  // a single field and ends as 4, from the water-level dataset, replacing the 5 of the velocity
  // dataset; the two source keys are separate fields and both survive.
  bnd_block_default(both);
  read_into(both, bnd_read_vel_block, vel_block("VEL_DATASET Vel/Cells\n"));
  read_into(both, bnd_read_wse_block, wse_block("WSE_DATASET Levels/Cells\n"));
  EXPECT_EQ(both.bnd_type, 4);
  EXPECT_EQ(both.wse_key, bnd_wse_source::dataset);
  EXPECT_EQ(both.vel_key, bnd_vel_source::dataset);
}

TEST_F(BndSubBlocks, TidalConstituents) {
  // Schureman: M2 28.9841042 and K1 15.0410686 degrees per hour.
  bnd_block b = read(bnd_read_tidal_block, tidal("CONSTITUENT M2 0.5 120\nCONSTITUENT K1 0.2 30\n"));
  // Fatal on purpose: the checks below index constituents 1 and 2, which must exist first.
  ASSERT_EQ(b.ncons, 2);
  EXPECT_EQ(b.bnd_type, 2);
  EXPECT_TRUE(b.nodal_on);
  EXPECT_EQ(b.wse_key, bnd_wse_source::constituents);
  EXPECT_EQ(b.con_name(1), "M2");
  EXPECT_EQ(b.con_name(2), "K1");
  EXPECT_NEAR(b.amp(1), 0.5f, 1e-7f);
  EXPECT_NEAR(b.amp(2), 0.2f, 1e-7f);
  // Phases are stored in radians and speeds in radians per hour: 120 degrees is 2.0943952, and
  // 28.9841042 degrees per hour is 0.5058681. The tolerances are relative, about single precision.
  EXPECT_NEAR(b.phase(1), 2.0943952, 2.0943952 * 1e-6);
  EXPECT_NEAR(b.phase(2), 0.5235988, 0.5235988 * 1e-6);
  EXPECT_NEAR(b.speed(1), 0.5058681, 0.5058681 * 1e-6);
  EXPECT_NEAR(b.speed(2), 0.2625162, 0.2625162 * 1e-6);
  EXPECT_NEAR(b.nodal_factor(1), 1.031, 1e-3);
  EXPECT_NEAR(b.nodal_factor(2), 0.908, 1e-3);
  EXPECT_NEAR(b.eq_arg(1), 0.1864361, 1e-5);
  EXPECT_NEAR(b.eq_arg(2), 0.2840349, 1e-5);

  // A block without constituent lines is a tidal block of none.
  b = read(bnd_read_tidal_block, tidal(""));
  EXPECT_EQ(b.bnd_type, 2);
  EXPECT_EQ(b.ncons, 0);

  // The units lines come before the constituent they apply to. 1 ft is stored as 0.3048 m, and a
  // phase already in radians is left as it is.
  b = read(bnd_read_tidal_block, tidal("AMPLITUDE_UNITS ft\nPHASE_UNITS rad\nCONSTITUENT M2 1.0 0.25\n"));
  EXPECT_NEAR(b.amp(1), 0.3048f, 1e-7f);
  EXPECT_NEAR(b.phase(1), 0.25f, 1e-7f);

  // 90 - 0 - 90 = 0; 90 - 0 - 180 = -90, brought to 270 degrees.
  run->grid.grid_angle = 0.0f;
  // The incident direction is held in radians, so 270 degrees reads back as 4.712389. The inflow
  // direction of the flux sub-block, by contrast, stays in degrees.
  EXPECT_NEAR(read(bnd_read_tidal_block, tidal("INCIDENT_ANGLE 90\n")).incident_dir, 0.0f, 1e-7f);
  EXPECT_NEAR(read(bnd_read_tidal_block, tidal("INCIDENT_DIRECTION 180\n")).incident_dir, 4.712389f, 1e-6f);

  // No message lines are given, so this case asks for the stop and leaves the wording open.
  stops(bnd_read_tidal_block, tidal("AMPLITUDE_UNITS fathom\nCONSTITUENT M2 1 0\n"), {});
  stops(bnd_read_tidal_block, tidal("CONSTITUENT M2 1\n"), {"ERROR: Invalid Card Specification:", "CONSTITUENT M2 1"});
}

TEST_F(BndSubBlocks, HarmonicConstituents) {
  bnd_block b;
  bnd_block_default(b);
  // Two tidal constituents go in first so that the harmonic reader has something to replace. It
  // must leave one constituent, clear the names and nodal factors, and switch nodal_on off;
  // leftovers of the old list would no longer match the new count.
  read_into(b, bnd_read_tidal_block, tidal("CONSTITUENT M2 1 0\nCONSTITUENT S2 1 0\n"));
  read_into(b, bnd_read_harmonic_block, harmonic("HARMONIC 28.984 0.5 45\n"));
  ASSERT_EQ(b.ncons, 1);
  EXPECT_EQ(b.bnd_type, 2);
  EXPECT_FALSE(b.nodal_on);
  EXPECT_NEAR(b.speed(1), 0.5058662, 0.5058662 * 1e-6);
  EXPECT_NEAR(b.amp(1), 0.5f, 1e-7f);
  EXPECT_NEAR(b.phase(1), 0.7853982, 0.7853982 * 1e-6);
  EXPECT_EQ(b.con_name.size(), 0);
  EXPECT_EQ(b.nodal_factor.size(), 0);

  // The values on a line are speed, amplitude and phase in that order. With SPEED_UNITS rad the
  // speed 0.5 is kept, and the amplitude of 2 ft becomes 0.6096 m.
  b = read(bnd_read_harmonic_block, harmonic("SPEED_UNITS rad\nAMPLITUDE_UNITS ft\nCONSTITUENT 0.5 2 1.5\n"));
  EXPECT_NEAR(b.speed(1), 0.5f, 1e-7f);
  EXPECT_NEAR(b.amp(1), 0.6096f, 1e-6f);
}

TEST_F(BndSubBlocks, ParentFilesAndStart) {
  bnd_block b = read(bnd_read_parent_block, parent_block("SOLUTION_FILE p_sol.h5\nVEL_FILE p_vel.h5\n"));
  EXPECT_EQ(b.parent.wse_file, "p_sol.h5");
  EXPECT_EQ(b.parent.vel_file, "p_vel.h5");
  // One solution file serves for velocities too, since SOL_FILE alone fills vel_file. The case
  // above shows that a later VEL_FILE line replaces that.
  b = read(bnd_read_parent_block, parent_block("SOL_FILE p_sol.h5\nGRID_FILE p_grid.h5\n"));
  EXPECT_EQ(b.parent.vel_file, "p_sol.h5");
  EXPECT_EQ(b.parent.grid_file, "p_grid.h5");

  // The parent's order overrides the water-level sub-block's.
  b = read(bnd_read_wse_block, wse_block("WSE_NEST\nTIME_INTERP_ORDER 1\n"));
  // The order 1 set by the water-level sub-block is replaced by the parent's 5, held to 3. The
  // outcome rests on reading the parent sub-block second into the same block.
  read_into(b, bnd_read_parent_block, parent_block("ORDER 5\n"));
  EXPECT_EQ(b.wse_order, 3);

  // Only the form given is stored; the set-up derives the other.
  b = read(bnd_read_parent_block, parent_block("RELATIVE_START_TIME 1\nPARENT_STARTING_DATE_TIME 2010-01-04 06:30:00\n"));
  // The fraction .2708 is 6.5 hours over 24. A float near 40000 has steps of about 0.004, so the
  // tolerance cannot be much tighter than 0.01.
  EXPECT_NEAR(b.parent.start_day, 40182.2708f, 0.01f);
  // The value -999 marks a form that was not given. Of two start lines the later one counts, and
  // the form given earlier goes back to this mark.
  EXPECT_EQ(b.parent.start_hours, -999.0f);
  b = read(bnd_read_parent_block, parent_block("START_DATE_TIME 2010-01-04 06:30:00\nRELATIVE_START_TIME 6\n"));
  EXPECT_EQ(b.parent.start_hours, 6.0f);
  EXPECT_EQ(b.parent.start_day, -999.0f);
  EXPECT_EQ(read(bnd_read_parent_block, parent_block("REFERENCE_TIME 30 min\n")).parent.start_hours, 0.5f);

  // The projection lines form a block of their own inside the parent sub-block. CTL_FILE after its
  // end line shows that the parent reader takes over again there.
  b = read(bnd_read_parent_block, parent_block("HORIZONTAL_PROJECTION_BEGIN\nDATUM NAD83\nSYSTEM GEOGRAPHIC\n"
                                         "UNITS DEGREES\nHORIZONTAL_PROJECTION_END\nCTL_FILE p.xrcards\n"));
  EXPECT_EQ(b.parent.proj.hdatum, 1);
  EXPECT_EQ(b.parent.proj.hsystem, 0);
  EXPECT_EQ(b.parent.ctl_file, "p.xrcards");
  stops(bnd_read_parent_block, parent_block("STARTING_DATE_TIME soon\n"), {"ERROR: Could not read date:", "STARTING_DATE_TIME soon"});
}

TEST_F(BndSubBlocks, ParentDatasetsFindTheirFilesAcrossBlocks) {
  // An empty file is enough, because the reader has to find it by name and does not need its
  // contents. The control and parameters files are not created, and their names are still stored
  // as written.
  dir.write("runs/parent/p_wse.h5", "");
  const std::string parent_dir = dir.path() + "/runs/parent/";
  bnd_block b = read(bnd_read_parent_block, parent_block("CONTROL_FILE " + parent_dir + "p.xrcards\n"
                                                   "PARAMS_FILE " + parent_dir + "p_mp.h5\n"));
  // The directory is kept in the run and not in the block, which is how a later block, read into a
  // fresh bnd_block, can still find files beside the control file.
  EXPECT_EQ(run->bnd.parent_dir, parent_dir);
  EXPECT_EQ(b.parent.ctl_file, parent_dir + "p.xrcards");
  // A later block: the file beside the control file, and the parameters
  // file as the default file of a bare dataset path.
  b = read(bnd_read_parent_block, parent_block("WSE_DATASET p_wse.h5 Datasets/WSE\nVEL_DATASET Datasets/Vel\n"));
  EXPECT_EQ(b.parent.wse_file, parent_dir + "p_wse.h5");
  EXPECT_EQ(b.parent.wse_path, "Datasets/WSE");
  EXPECT_EQ(b.parent.vel_file, parent_dir + "p_mp.h5");
  EXPECT_EQ(b.parent.vel_path, "Datasets/Vel");
}

TEST_F(BndSubBlocks, TidalDatabase) {
  // In an empty sub-block the smoothing fields hold -999, meaning not given, which keeps them
  // distinct from a 0 the user might write.
  bnd_block b = read(bnd_read_tdb_block, tdb(""));
  EXPECT_EQ(b.tdb_space_smooth_iter, -999);
  EXPECT_EQ(b.tdb_space_smooth_width, -999);
  EXPECT_EQ(b.tdb_ncons, 0);

  b = read(bnd_read_tdb_block, tdb("CONSTITUENTS 3 M2 S2 K1\nNAME FES2004\nSMOOTH_WIDTH 5\nSMOOTHING_ITER 2\n"));
  ASSERT_EQ(b.tdb_ncons, 3);
  EXPECT_EQ(b.tdb_con_names(3), "K1");
  EXPECT_EQ(b.tdb_name, "FES2004");
  EXPECT_EQ(b.tdb_space_smooth_width, 6);
  EXPECT_EQ(b.tdb_space_smooth_iter, 2);
  EXPECT_EQ(read(bnd_read_tdb_block, tdb("CONSTITUENTS 0\n")).tdb_ncons, 0);
  // A negative count is treated like 0: the list is empty and the run goes on.
  EXPECT_EQ(read(bnd_read_tdb_block, tdb("CONSTITUENTS -2\n")).tdb_con_names.size(), 0);
  // Names run on over the next line; a second list replaces the first.
  b = read(bnd_read_tdb_block, tdb("CONSTITUENTS 1 Q1\nCONSTITUENTS 4 M2 S2\nK1 O1\nDATABASE_NAME LEPROVOST\n"));
  // The count asks for four names; M2 and S2 come from the card line, K1 and O1 from the next. Q1
  // of the first list must be gone, so number 1 is M2.
  ASSERT_EQ(b.tdb_ncons, 4);
  EXPECT_EQ(b.tdb_con_names(1), "M2");
  EXPECT_EQ(b.tdb_con_names(4), "O1");
  EXPECT_EQ(b.tdb_name, "LEPROVOST");
  // Two names are missing and the next line has two words, yet they are not taken as names because
  // NAME starts a card of its own. The stop shows the list's line, where the count is wrong.
  stops(bnd_read_tdb_block, tdb("CONSTITUENTS 4 M2 S2\nNAME EC2001\n"),
        {"ERROR: Invalid Card Specification:", "CONSTITUENTS 4 M2 S2", "  Missing Card Value"});
  stops(bnd_read_tdb_block, tdb("CONSTITUENTS 2 M2\n"),
        {"ERROR: Invalid Card Specification:", "CONSTITUENTS 2 M2", "  Missing Card Value"});
  // An ADCIRC database is read whole: a list, before or after its name, is
  // refused rather than passed over; a list of none is no list.
  for (const char* lines : {"CONSTITUENTS 2 M2 K1\nNAME EC2001\n", "NAME ENPAC2003\n! tides\nCONSTITUENTS 1 M2\n"}) {
    SCOPED_TRACE(lines);
    stops(bnd_read_tdb_block, tdb(lines),
          {"ERROR: The tidal database " + std::string(lines[0] == 'C' ? "EC2001" : "ENPAC2003") +
               " takes every constituent it holds: a CONSTITUENTS list is not read",
           std::string("  Line ") + (lines[0] == 'C' ? "2" : "4") + " of case.xrcards",
           "  A CONSTITUENTS list chooses the constituents of an atlas (LEPROVOST, FES95, FES2004)"});
  }
  // A count of 0 asks for no selection, so it does not clash with a database that is read whole.
  EXPECT_EQ(read(bnd_read_tdb_block, tdb("NAME EC2001\nCONSTITUENTS 0\n")).tdb_name, "EC2001");

  // The path is stored ready for a file name to be appended: a slash is added when it ends in
  // neither kind of separator, and a backslash at the end is left alone. Quotes are removed and
  // the blank inside them kept.
  struct {
    const char* line;
    const char* path;
  } paths[] = {
      {"TIDAL_DATABASE_PATH db/tides", "db/tides/"},
      {"DATABASE_PATH db\\tides\\", "db\\tides\\"},
      {"PATH db/tides/", "db/tides/"},
      {"PATH \"my db/tides\"", "my db/tides/"},
  };
  for (const auto& p : paths) {
    SCOPED_TRACE(p.line);
    EXPECT_EQ(read(bnd_read_tdb_block, tdb(std::string(p.line) + "\n")).tdb_path, p.path);
  }
}

std::string salinity(const std::string& body) { return "SALINITY_BLOCK\n" + body + "SALINITY_END\n"; }

// The salinity sub-block: a constant (with a unit word of its kind) or a
// curve, the last line of the two counting, under every begin and end word;
// comments count toward its ten lines, and its end line may follow them.
TEST_F(BndSubBlocks, Salinity) {
  // The value is kept as given, negative included; this reader does not hold it to a range. The
  // line is stored along with it.
  bnd_salinity_series b = read(bnd_read_salinity_block, salinity("SALINITY_CONSTANT -35\n")).salinity;
  EXPECT_EQ(b.sal_kind, 1);
  EXPECT_EQ(b.sal_const, -35.0f);
  EXPECT_EQ(b.sal_line, 2);
  // Curve files are looked up under this directory, and the two files written next have to exist,
  // since a curve whose file is missing stops the run, as the last case shows.
  run->files.flow_path = dir.path() + "/";
  dir.write("river.xys", "");
  dir.write("sal.h5", "");
  // The curve comes after the constant and wins, so the kind changes from 1 to 2. The stored line
  // is 4 because the comment between them is counted.
  b = read(bnd_read_salinity_block, salinity("SALINITY_CONSTANT 3\n! the river\nSALINITY_CURVE river.xys\n")).salinity;
  EXPECT_EQ(b.sal_kind, 2);
  EXPECT_EQ(b.sal_file, dir.file("river.xys"));
  EXPECT_EQ(b.sal_line, 4);
  b = read(bnd_read_salinity_block, "SAL_BLOCK\nSALINITY_CURVE sal.h5 Series/Head\nSAL_END\n").salinity;
  EXPECT_EQ(b.sal_file, dir.file("sal.h5"));
  EXPECT_EQ(b.sal_path, "Series/Head");
  // A word without an extension is a path in the parameters file.
  run->files.params_file = dir.file("params.h5");
  b = read(bnd_read_salinity_block, "SALT_BLOCK\nSALINITY_CURVE Series/Head\nSALINITY_CURVE Series/Mouth\nSALT_END\n").salinity;
  EXPECT_EQ(b.sal_file, dir.file("params.h5"));
  EXPECT_EQ(b.sal_path, "Series/Mouth");
  EXPECT_EQ(read(bnd_read_salinity_block, salinity("SALINITY_CONSTANT 2 ! ppt\nSALINITY_CONSTANT 4\n")).salinity.sal_const, 4.0f);

  std::string nine;
  for (int k = 0; k < 9; ++k) nine += "! note\n";
  cards.open_text(salinity(nine + "SALINITY_CONSTANT 1\n") + "BOUNDARY_END\n", "case.xrcards");
  cards.next_line();
  bnd_block c;
  bnd_block_default(c);
  bnd_read_salinity_block(*run, cards, c);
  EXPECT_EQ(c.salinity.sal_const, 1.0f);
  EXPECT_EQ(cards.line_number(), 12);
  ASSERT_TRUE(cards.next_line());
  EXPECT_EQ(cards.keyword(), "BOUNDARY_END");

  const auto unknown = [](const std::string& word, int line, const std::string& nearest) {
    return xur::test::unknown_keyword_lines("SALINITY_BLOCK", word, line, nearest);
  };
  stops(bnd_read_salinity_block, salinity("SALINITY_CONSTNT 1\n"), unknown("SALINITY_CONSTNT", 2, "SALINITY_CONSTANT"));
  stops(bnd_read_salinity_block, salinity("SALINITY_CONSTANT 1\nSALINITY_ED\n"), unknown("SALINITY_ED", 3, "SALINITY_END"));
  // An older boundary block's bare header, or a forcing sub-block inside
  // the salinity sub-block, is no line of it.
  stops(bnd_read_salinity_block, "SALINITY_BLOCK\nWSE_BEGIN\nWSE_CONSTANT 1\nWSE_END\n",
        unknown("WSE_BEGIN", 2, "SAL_END"));
  stops(bnd_read_salinity_block, salinity(nine + "! tenth\nSALINITY_CONSTANT 1\n"),
        {"ERROR: SALINITY_BLOCK block without SALINITY_END in its 10 lines",
         "  The block begins on line 1 of case.xrcards", "  Line 12 of case.xrcards is past the limit",
         "  Its own lines count, comments included"});
  // A comment is not a series. The check needs the whole sub-block, so the message gives the begin
  // line and the two cards that would satisfy it.
  stops(bnd_read_salinity_block, salinity("! nothing\n"),
        {"ERROR: Salinity sub-block without its series: SALINITY_BLOCK",
         "  The sub-block begins on line 1 of case.xrcards",
         "  Give it SALINITY_CONSTANT <ppt> or SALINITY_CURVE <file> [<path>]"});
  stops(bnd_read_salinity_block, "SAL_BLOCK\nSALINITY_CONSTANT 1\nBOUNDARY_END\n",
        {"ERROR: Missing end of boundary sub-block SAL_BLOCK", "  BOUNDARY_END came before it"});
  stops(bnd_read_salinity_block, "SALINITY_BLOCK\nSALINITY_CONSTANT\nSALINITY_END\n",
        {"ERROR: Invalid Card Specification:", "SALINITY_CONSTANT", "  Missing Card Value"});
  stops(bnd_read_salinity_block, salinity("SALINITY_CURVE none.xys\n"),
        {"ERROR: Could not find file:", dir.file("none.xys")});
}

TEST(BndTdbRecords, AppendStoresTheDefaults) {
  bnd_lists b;
  bnd_add_tdb_wse(b);
  // This reference stays in use until the water-level list grows again below. After that the
  // record is fetched anew, because growing a list may move its records.
  tdb_wse_bnd_record& r = b.tdb_wse_bnd(1);
  EXPECT_TRUE(r.wse_corr_on);
  EXPECT_EQ(r.wse_offset, 0.0f);
  EXPECT_EQ(r.space_smooth_iter, 0);
  EXPECT_EQ(r.space_smooth_width, 0);
  EXPECT_FALSE(r.wse_out_on);
  EXPECT_EQ(r.db_proj.hdatum, 2);
  EXPECT_EQ(r.db_proj.hsystem, 22);
  // The combined record goes into a list of its own and starts with the correction off, where the
  // water-level record above starts with it on.
  bnd_add_tdb_wse_vel(b);
  EXPECT_FALSE(b.tdb_wse_vel_bnd(1).wse_corr_on);
  EXPECT_FALSE(b.tdb_wse_vel_bnd(1).vel_out_on);
  EXPECT_EQ(b.tdb_wse_vel_bnd(1).db_proj.hunits, 2);

  // The first record, filled, keeps everything when the list grows.
  r.db_name = "EC2001";
  r.db_path = "db/";
  r.db_proj.hdatum = 1;
  r.db_proj.hsystem = 0;
  r.wse_out_on = true;
  r.nlisted = 1;
  r.listed_names = std::make_shared<array1<std::string>>(1, "M2");
  r.ncons = 1;
  r.amp = std::make_shared<array2<real>>(3, 1);
  // The raw pointer is kept for comparison. Finding the same address after the list has grown
  // shows that the record still shares its amplitude array and did not receive a copy.
  const array2<real>* amp = r.amp.get();
  bnd_add_tdb_wse(b);
  ASSERT_EQ(b.ntdb_wse, 2);
  const tdb_wse_bnd_record& first = b.tdb_wse_bnd(1);
  EXPECT_EQ(first.db_name, "EC2001");
  EXPECT_EQ(first.db_path, "db/");
  EXPECT_EQ(first.db_proj.hdatum, 1);
  EXPECT_TRUE(first.wse_out_on);
  EXPECT_EQ((*first.listed_names)(1), "M2");
  EXPECT_EQ(first.amp.get(), amp);
  // The new record starts from the defaults, datum 2, and not from the first record, whose datum
  // was changed to 1.
  EXPECT_EQ(b.tdb_wse_bnd(2).db_proj.hdatum, 2);
}

}  // namespace
