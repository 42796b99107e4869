// What the blocks tell the modeller: unknown cards (a console line, no
// wait) and the cards that stop the run.

#include "structures/block_fixture.h"
#include "structures/example_cards.h"
#include "support/diag_capture.h"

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
  EXPECT_EQ(offsets(s().gates.gate_cell_off), (std::vector<int>{0, 3, 5}));
  EXPECT_EQ(offsets(s().weirs.weir_cell_off), (std::vector<int>{0, 4, 5}));
  EXPECT_EQ(s().culverts.culvert_cells(2, 1), 30);
  EXPECT_EQ(out.str(), "");
}

TEST_F(StructureBlockReports, UnknownCardsInGateAndWeirBlocksAreReportedWithoutWaiting) {
  fresh("a line the run must not read\n");
  const auto loose = read(
      "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\n! note\nFOO 1\nSCHEDULE_BEGIN\n  # note\nBAR_CARD_WITH_A_NAME_LONGER_THAN_34_CHARACTERS\n"
      "SCHEDULE_END\nTIDE_GATE_END\n"
      "WEIR_BEGIN\n! note\nFOO 1\nnumber_weirs 1\nWEIR_END\nNEXT\n");
  const std::string padded_foo = "FOO" + std::string(31, ' ');
  EXPECT_EQ(console(), (std::vector<std::string>{
                           "WARNING: Card " + padded_foo + " not found",
                           "WARNING: Card BAR_CARD_WITH_A_NAME_LONGER_THAN_3 not found",
                           "WARNING: Card " + padded_foo + " not found",
                           "WARNING: Card number_weirs" + std::string(22, ' ') + " not found",
                       }));
  EXPECT_TRUE(loose == (std::vector<loose_card>{{15, "NEXT"}}));
  EXPECT_EQ(s().nweir, 0);
  EXPECT_EQ(in.tellg(), 0) << "the console input was read";
  EXPECT_TRUE(diag_file().empty()) << "the warnings are for the console only";
}

struct stop_case {
  const char* name;
  std::string cards;
  std::vector<std::string> error;  // the message lines after the blank line
};

TEST_F(StructureBlockReports, CardsThatStopTheRun) {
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    EXPECT_THROW(read(c.cards), fatal_stop);
    std::vector<std::string> expected = {""};
    expected.insert(expected.end(), c.error.begin(), c.error.end());
    const auto file_lines = diag_file();
    EXPECT_EQ(file_lines, as_written(expected));
    expected.push_back("   Press Enter to continue.");
    EXPECT_EQ(console(), as_written(expected));
  }
}

}  // namespace
}  // namespace xur::test
