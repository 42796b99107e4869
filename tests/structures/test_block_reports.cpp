// What the blocks tell the modeller: the cards and lines that stop the
// run.

#include "structures/block_fixture.h"
#include "structures/example_cards.h"
#include "support/diag_capture.h"
#include "support/test_support.h"

namespace xur::test {
namespace {

using StructureBlockReports = block_fixture;

TEST_F(StructureBlockReports, TheThreeBlocksOfOneCardFile) {
  EXPECT_TRUE(read("HYDRO_TIMESTEP 60\n" + example_structures + "END_PARAMETERS\n") ==
              (std::vector<loose_card>{{1, "HYDRO_TIMESTEP"}, {44, "END_PARAMETERS"}}));
  EXPECT_EQ(s().ntidegate, 2);
  EXPECT_EQ(s().nweir, 2);
  EXPECT_EQ(s().nculvert, 2);
  EXPECT_EQ(s().nrubmound, 0);
  // Offsets are running totals that start at 0: gates of 3 and 2 cells give 0, 3, 5, so the second
  // gate owns entries 4 and 5 of the cell list.
  EXPECT_EQ(offsets(s().gates.gate_cell_off), (std::vector<int>{0, 3, 5}));
  EXPECT_EQ(offsets(s().weirs.weir_cell_off), (std::vector<int>{0, 4, 5}));
  // The first index is the culvert and the second its end, so this is the first cell of culvert 2.
  EXPECT_EQ(s().culverts.culvert_cells(2, 1), 30);
  EXPECT_EQ(out.str(), "");
}

struct stop_case {
  const char* name;
  // The text may break off at the offending card, since the stop is thrown there and nothing after
  // it is read.
  std::string cards;
  std::vector<std::string> error;  // the message lines after the blank line
};

// Each case stops the run with its message, in the diagnostic file and on
// the console.
void expect_stops_in(block_fixture& f, const std::vector<stop_case>& cases) {
  // A fresh state for each case keeps a block defined by one case from being refused as a
  // duplicate in the next. The stop arrives as an exception, so the loop can go on to the
  // following case. The order of the two comparisons matters: the diagnostic file is checked
  // before the Enter prompt is added to the expected lines, because the prompt belongs to the
  // console alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.fresh();
    EXPECT_THROW(f.read(c.cards), fatal_stop);
    std::vector<std::string> expected = {""};
    expected.insert(expected.end(), c.error.begin(), c.error.end());
    EXPECT_EQ(f.diag_file(), as_written(expected));
    expected.push_back("   Press Enter to continue.");
    EXPECT_EQ(f.console(), as_written(expected));
  }
}

// Counts must come before the cards that they size, and may be given once. With
// NUM_CONTROL_ELEMENT 3, the start time, frequency and duration fill the three places, so a
// further REG_ card is refused whatever its keyword. A block counts as defined even when it is
// empty: TIDE_GATE_BEGIN followed directly by TIDE_GATE_END is enough to refuse a second one.
TEST_F(StructureBlockReports, CardsThatStopTheRun) {
  // Numbers may carry on over the next lines, words may not. Weirs of 4 and 1 cells need 5
  // numbers; CELLS gives 3, so the reader turns to the next line and stops at METH. Gates of 3 and
  // 2 cells also need 5, but there the file ends first. OPERATION_TYPE for two gates finds one
  // word on its own line, and the DES below it does not count.
  const std::vector<stop_case> cases = {
      {"a fourth REG_ card for three control elements",
       "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nSCHEDULE_BEGIN\nNUM_CONTROL_ELEMENT 3\nREG_START_TIME 0\n"
       "REG_OPEN_FREQUENCY 12\nREG_OPEN_DURATION 3\nREG_OPEN_DURATION 4\n",
       {"ERROR: Structure card out of place: REG_OPEN_DURATION",
        "  More control elements than NUM_CONTROL_ELEMENT gives (3)"}},
      {"a REG_ card before NUM_CONTROL_ELEMENT",
       "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nSCHEDULE_BEGIN\nREG_START_TIME 0\n",
       {"ERROR: Structure card out of place: REG_START_TIME", "  NUM_CONTROL_ELEMENT must come first"}},
      {"a DES_ card before NUM_CONTROL_ELEMENT",
       "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nSCHEDULE_BEGIN\nDES_START_TIME 5\n",
       {"ERROR: Structure card out of place: DES_START_TIME", "  NUM_CONTROL_ELEMENT must come first"}},
      {"NUM_CELL_TIDE_GATE before NUMBER_TIDE_GATE", "TIDE_GATE_BEGIN\nNUM_CELL_TIDE_GATE 3 2\n",
       {"ERROR: Structure card out of place: NUM_CELL_TIDE_GATE", "  NUMBER_TIDE_GATE must come first"}},
      {"SCHEDULE_BEGIN before NUMBER_TIDE_GATE", "TIDE_GATE_BEGIN\nSCHEDULE_BEGIN\n",
       {"ERROR: Structure card out of place: SCHEDULE_BEGIN", "  NUMBER_TIDE_GATE must come first"}},
      {"a second NUMBER_TIDE_GATE", "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nNUMBER_TIDE_GATE 2\n",
       {"ERROR: Structure card out of place: NUMBER_TIDE_GATE", "  NUMBER_TIDE_GATE was given already"}},
      {"a second NUM_CELL_TIDE_GATE",
       "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nNUM_CELL_TIDE_GATE 1\nNUM_CELL_TIDE_GATE 2\n",
       {"ERROR: Structure card out of place: NUM_CELL_TIDE_GATE", "  NUM_CELL_TIDE_GATE was given already"}},
      {"a second schedule block",
       "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nSCHEDULE_BEGIN\nSCHEDULE_END\nSCHEDULE_BEGIN\n",
       {"ERROR: Structure card out of place: SCHEDULE_BEGIN", "  SCHEDULE_BEGIN was given already"}},
      {"a second NUM_CONTROL_ELEMENT",
       "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nSCHEDULE_BEGIN\nNUM_CONTROL_ELEMENT 3\nNUM_CONTROL_ELEMENT 3\n",
       {"ERROR: Structure card out of place: NUM_CONTROL_ELEMENT", "  NUM_CONTROL_ELEMENT was given already"}},
      {"a second tide gate block", "TIDE_GATE_BEGIN\nTIDE_GATE_END\nTIDE_GATE_BEGIN\n",
       {"ERROR: Structure card out of place: TIDE_GATE_BEGIN",
        "  The tide gates are defined already, by TIDE_GATE_BEGIN"}},
      {"a second NUMBER_WEIRS", "WEIR_BEGIN\nNUMBER_WEIRS 2\nNUMBER_WEIRS 2\n",
       {"ERROR: Structure card out of place: NUMBER_WEIRS", "  NUMBER_WEIRS was given already"}},
      {"NUM_CELL_WEIRS before NUMBER_WEIRS", "WEIR_BEGIN\nNUM_CELL_WEIRS 4 1\n",
       {"ERROR: Structure card out of place: NUM_CELL_WEIRS", "  NUMBER_WEIRS must come first"}},
      {"a second weir block", "WEIR_BEGIN\nWEIR_END\nWEIR_BEGIN\nWEIR_END\n",
       {"ERROR: Structure card out of place: WEIR_BEGIN", "  The weirs are defined already, by WEIR_BEGIN"}},
      {"a second culvert block", "CULVERT_BEGIN\nNUMBER_CULVERTS 1\nCULVERT_END\nCULVERT_BEGIN\n",
       {"ERROR: Structure card out of place: CULVERT_BEGIN",
        "  The culverts are defined already, by CULVERT_BEGIN"}},
      {"a second NUMBER_CULVERTS", "CULVERT_BEGIN\nNUMBER_CULVERTS 1\nNUMBER_CULVERTS 1\n",
       {"ERROR: Structure card out of place: NUMBER_CULVERTS", "  NUMBER_CULVERTS was given already"}},
      {"a CELLS continuation line that begins with a keyword",
       "WEIR_BEGIN\nNUMBER_WEIRS 2\nNUM_CELL_WEIRS 4 1\nCELLS 2001 2002 2003\nMETH 1 2\n",
       {"ERROR: Invalid Card Specification: ", "CELLS 2001 2002 2003", "  Missing Card Value",
        "  The next line does not begin with a number: METH 1 2"}},
      {"values missing at the end of the file",
       "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 2\nNUM_CELL_TIDE_GATE 3 2\nCELLS 1 2 3\n",
       {"ERROR: Invalid Card Specification: ", "CELLS 1 2 3", "  Missing Card Value",
        "  The card file ends before all values are read"}},
      {"an unreadable value", "CULVERT_BEGIN\nNUMBER_CULVERTS 1\nLENGTH abc\n",
       {"ERROR: Invalid Card Specification: ", "LENGTH abc", "  Invalid Card Value"}},
      {"a count without its value", "WEIR_BEGIN\nNUMBER_WEIRS\nNUM_CELL_WEIRS 1\n",
       {"ERROR: Invalid Card Specification: ", "NUMBER_WEIRS", "  Missing Card Value",
        "  The next line does not begin with a number: NUM_CELL_WEIRS 1"}},
      {"OPERATION_TYPE with fewer words than gates",
       "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 2\nSCHEDULE_BEGIN\nOPERATION_TYPE REG\nDES\n",
       {"ERROR: Invalid Card Specification: ", "OPERATION_TYPE REG", "  Missing Card Value",
        "  One word per structure is read from the card's own line"}},
      {"culvert TYPE with fewer words than culverts", "CULVERT_BEGIN\nNUMBER_CULVERTS 3\nTYPE BOX BOX\n",
       {"ERROR: Invalid Card Specification: ", "TYPE BOX BOX", "  Missing Card Value",
        "  One word per structure is read from the card's own line"}},
      {"FLAP_GATE with fewer words than culverts", "CULVERT_BEGIN\nNUMBER_CULVERTS 2\nFLAP_GATE ON\n",
       {"ERROR: Invalid Card Specification: ", "FLAP_GATE ON", "  Missing Card Value",
        "  One word per structure is read from the card's own line"}},
  };
  expect_stops_in(*this, cases);
}

// A block's lines are used or refused: a word that is none of the block's
// keywords (a misspelt end card too) and a block still open after its limit
// of lines stop the run, naming the line and the nearest keyword or the
// block's first line. The card loop would otherwise take the rest of the
// block as cards of its own and pass over them.
TEST_F(StructureBlockReports, UnknownKeywordsAndBlocksPastTheirLimitStop) {
  const auto unknown = [](const std::string& begin, const std::string& word, int line,
                          const std::string& nearest) {
    return xur::test::unknown_keyword_lines(begin, word, line, nearest, "test.xrcards");
  };
  auto past = [](const std::string& begin, const std::string& end, int limit, int begin_line, int line) {
    return std::vector<std::string>{
        "ERROR: " + begin + " block without " + end + " in its " + std::to_string(limit) + " lines",
        "  The block begins on line " + std::to_string(begin_line) + " of test.xrcards",
        "  Line " + std::to_string(line) + " of test.xrcards is past the limit",
        "  Its own lines count, comments and blank lines included; lines that carry on a card's values do not"};
  };
  const std::string gate = "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\n";
  const std::string schedule = gate + "SCHEDULE_BEGIN\n";
  const std::vector<stop_case> cases = {
      {"a misspelt rubble-mound card", "RUBBLE_MOUND_BEGIN\nROCK_DIAMETR_CONSTANT 0.5\nRUBBLE_MOUND_END\n",
       unknown("RUBBLE_MOUND_BEGIN", "ROCK_DIAMETR_CONSTANT", 2, "ROCK_DIAMETER_CONSTANT")},
      {"a misspelt rubble-mound end", "RUBBLE_MOUND_BEGIN\nROCK_DIAMETER_CONSTANT 0.5\nRUBBLE_MOUND_ED\n",
       unknown("RUBBLE_MOUND_BEGIN", "RUBBLE_MOUND_ED", 3, "RUBBLE_MOUND_END")},
      {"a rubble-mound block past its 10 lines",
       "RUBBLE_MOUND_BEGIN\n" + repeated("! note\n", 9) + "\nROCK_DIAMETER_CONSTANT 0.5\nRUBBLE_MOUND_END\n",
       past("RUBBLE_MOUND_BEGIN", "RUBBLE_MOUND_END", 10, 1, 12)},
      {"a misspelt weir card", "WEIR_BEGIN\nNUMBER_WEIRS 1\nCREST_ELEVATON 1.0\nWEIR_END\n",
       unknown("WEIR_BEGIN", "CREST_ELEVATON", 3, "CREST_ELEVATION")},
      {"a weir keyword in lower case", "WEIR_BEGIN\n! note\nnumber_weirs 1\nWEIR_END\n",
       unknown("WEIR_BEGIN", "number_weirs", 3, "NUMBER_WEIRS")},
      {"the end of the cards inside a weir block", "WEIR_BEGIN\nNUMBER_WEIRS 1\nEND_PARAMETERS\nWEIR_END\n",
       unknown("WEIR_BEGIN", "END_PARAMETERS", 3, "NUMBER_WEIRS")},
      {"a misspelt weir end", "WEIR_BEGIN\nNUMBER_WEIRS 1\nWEIR_EDN\n", unknown("WEIR_BEGIN", "WEIR_EDN", 3, "WEIR_END")},
      {"a weir block past its 30 lines",
       "\nWEIR_BEGIN\nNUMBER_WEIRS 1\n" + repeated("! note\n", 28) + "METH 2\nCREST_ELEVATION 1.0\nWEIR_END\n",
       past("WEIR_BEGIN", "WEIR_END", 30, 2, 33)},
      {"a misspelt tide gate card", gate + "OPEN_HIGHT 1.5\nTIDE_GATE_END\n",
       unknown("TIDE_GATE_BEGIN", "OPEN_HIGHT", 3, "OPEN_HEIGHT")},
      {"a schedule card outside the schedule", gate + "NUM_CONTROL_ELEMENT 3\n",
       unknown("TIDE_GATE_BEGIN", "NUM_CONTROL_ELEMENT", 3, "NUM_CELL_TIDE_GATE")},
      {"a tide gate block past its 30 lines", gate + repeated("ORIENTATION 2\n", 29) + "OPEN_HEIGHT 1.5\nTIDE_GATE_END\n",
       past("TIDE_GATE_BEGIN", "TIDE_GATE_END", 30, 1, 32)},
      {"a misspelt schedule card", schedule + "REG_START_TIM 0\nSCHEDULE_END\n",
       unknown("SCHEDULE_BEGIN", "REG_START_TIM", 4, "REG_START_TIME")},
      {"a schedule keyword cut to 34 characters", schedule + "BAR_CARD_WITH_A_NAME_LONGER_THAN_34_CHARACTERS\n",
       unknown("SCHEDULE_BEGIN", "BAR_CARD_WITH_A_NAME_LONGER_THAN_3", 4, "NUM_CONTROL_ELEMENT")},
      {"a schedule ended by the gate block's end", schedule + "OPERATION_TYPE REG\nTIDE_GATE_END\n",
       unknown("SCHEDULE_BEGIN", "TIDE_GATE_END", 5, "SCHEDULE_END")},
      {"a schedule past its 30 lines", schedule + repeated("# note\n", 30) + "TIDE_GATE_END\n",
       past("SCHEDULE_BEGIN", "SCHEDULE_END", 30, 3, 34)},
      {"a misspelt culvert card", "CULVERT_BEGIN\nNUMBER_CULVERTS 1\nLENGHT 4\nCULVERT_END\n",
       unknown("CULVERT_BEGIN", "LENGHT", 3, "HEIGHT, LENGTH")},
      {"a misspelt culvert end", "CULVERT_BEGIN\nNUMBER_CULVERTS 1\nCULVERTS_END\n",
       unknown("CULVERT_BEGIN", "CULVERTS_END", 3, "CULVERT_END")},
      {"a culvert block past its 20 lines, continuation lines aside",
       "CULVERT_BEGIN\nNUMBER_CULVERTS 2\nLENGTH 3\n4\n" + repeated("! comment\n", 18) + "END_PARAMETERS\n",
       past("CULVERT_BEGIN", "CULVERT_END", 20, 1, 23)},
  };
  expect_stops_in(*this, cases);
}

// What the blocks are specified to accept still reads: comment and blank
// lines, and the end card as the line just past the limit.
TEST_F(StructureBlockReports, EndCardsJustPastTheLimitAndCommentsStillRead) {
  EXPECT_TRUE(read("RUBBLE_MOUND_BEGIN\n" + repeated("! note\n", 8) + "\nROCK_DIAMETER_CONSTANT 0.5\n"
                   "RUBBLE_MOUND_END\nNEXT\n") == (std::vector<loose_card>{{13, "NEXT"}}));
  EXPECT_EQ(s().rubble.rubble_diam_const, 0.5f);

  fresh();
  EXPECT_TRUE(read("WEIR_BEGIN\nNUMBER_WEIRS 1\n" + repeated("# note\n", 27) + "\nMETH 2\nWEIR_END\nNEXT\n") ==
              (std::vector<loose_card>{{33, "NEXT"}}));
  EXPECT_EQ(values(s().weirs.weir_meth), (std::vector<int>{2}));

  fresh();
  // The schedule and the gate block around it are counted separately, and both are filled to the
  // limit here. The schedule has 1 + 28 + 1 = 30 lines before SCHEDULE_END. The gate block has
  // NUMBER_TIDE_GATE, SCHEDULE_BEGIN, 27 notes and OPEN_HEIGHT, also 30. If the schedule's lines
  // counted for the gate block too, it would be refused long before its end card.
  EXPECT_TRUE(read("TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nSCHEDULE_BEGIN\nNUM_CONTROL_ELEMENT 1\n" +
                   repeated("! note\n", 28) + "REG_START_TIME 2\nSCHEDULE_END\n" + repeated("! note\n", 27) +
                   "OPEN_HEIGHT 1.5\nTIDE_GATE_END\n")
                  .empty());
  EXPECT_EQ(values(s().gates.gate_ctrl), (std::vector<real>{2.0f}));
  EXPECT_EQ(values(s().gates.gate_open_height), (std::vector<real>{1.5f}));

  fresh();
  // The count, 18 notes and LENGTH make 20 lines. The 3 on the line below is a continuation and
  // stays out of the count, so CULVERT_END is still accepted. The case also covers a card with no
  // value on its own line, and notes and values that begin with blanks.
  EXPECT_TRUE(read("CULVERT_BEGIN\nNUMBER_CULVERTS 1\n" + repeated("  ! a note\n", 18) + "LENGTH\n 3\nCULVERT_END\n")
                  .empty());
  EXPECT_EQ(values(s().culverts.culvert_length), (std::vector<real>{3.0f}));
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace xur::test
