// The tide gate block and its schedule block.

#include <functional>

#include "structures/block_fixture.h"
#include "structures/example_cards.h"

namespace xur::test {
namespace {

using TideGateBlock = block_fixture;

// Reads the example block from start to end, then checks the records it filled, the cards marked
// as given and the messages printed.
TEST_F(TideGateBlock, TheTwoGateExampleFillsEveryArray) {
  EXPECT_TRUE(read(example_gate_block + "NEXT_CARD 1\n") == (std::vector<loose_card>{{21, "NEXT_CARD"}}));
  const tide_gate_data& g = s().gates;
  EXPECT_EQ(s().ntidegate, 2);
  // Offsets are running sums of the cells per gate, with a leading 0: counts 3 and 2 give 0, 3, 5.
  // Gate 1 owns entries 1 to 3 of the cell arrays and gate 2 entries 4 and 5.
  EXPECT_EQ(offsets(g.gate_cell_off), (std::vector<int>{0, 3, 5}));
  EXPECT_EQ(values(g.gate_cells), (std::vector<int>{1201, 1202, 1203, 4410, 4411}));
  EXPECT_EQ(values(g.gate_dist_coef), (std::vector<real>{1.0f, 1.0f, 1.0f, 0.5f, 0.5f}));
  EXPECT_EQ(values(g.gate_orient), (std::vector<int>{1, 2}));
  // The first index is the gate and the second picks one of its two coefficients.
  EXPECT_EQ(g.gate_flow_coef(1, 1), 0.8f);
  EXPECT_EQ(g.gate_flow_coef(1, 2), 0.6f);
  EXPECT_EQ(g.gate_flow_coef(2, 1), 0.8f);
  EXPECT_EQ(g.gate_flow_coef(2, 2), 0.8f);
  EXPECT_EQ(values(g.gate_open_height), (std::vector<real>{2.0f, 1.5f}));
  EXPECT_EQ(values(g.gate_bottom_elev), (std::vector<real>{-1.5f, -2.0f}));
  EXPECT_EQ(values(g.gate_meth), (std::vector<int>{1, 1}));
  EXPECT_EQ(values(g.gate_dir_to), (std::vector<int>{1, 2}));
  // The from side is the face opposite the to side: 1 pairs with 3, and 2 with 4.
  EXPECT_EQ(values(g.gate_dir_from), (std::vector<int>{3, 4}));
  EXPECT_EQ(values(g.gate_op_type), (std::vector<int>{gate_regular, gate_designated}));
  EXPECT_EQ(offsets(g.gate_ctrl_off), (std::vector<int>{0, 3, 7}));
  // Both gates share one flat array, split by the offsets above. Regular gate 1 holds three
  // values; designated gate 2 holds two pairs, 24 with 2 and 48 with 3, its start times in every
  // second slot.
  EXPECT_EQ(values(g.gate_ctrl), (std::vector<real>{0.0f, 12.42f, 6.0f, 24.0f, 2.0f, 48.0f, 3.0f}));
  // Per-step arrays exist, sized per cell and per gate.
  EXPECT_EQ(g.gate_open.size(), 5);
  EXPECT_EQ(g.gate_q.size(), 5);
  EXPECT_EQ(values(g.gate_dq_down), std::vector<real>(5, 0.0f));
  EXPECT_EQ(values(g.gate_dq_up), std::vector<real>(5, 0.0f));
  EXPECT_EQ(g.gate_flow.size(), 2);
  EXPECT_EQ(g.cards.defined_by, "TIDE_GATE_BEGIN");
  // The cards of the nested schedule are marked in the same list as those of the gate block
  // itself.
  for (const char* card : {"NUMBER_TIDE_GATE", "NUM_CELL_TIDE_GATE", "CELLS", "DISTRIBUTION_COEFFICIENT", "ORIENTATION",
                           "FLOW_COEFFICIENT", "OPEN_HEIGHT", "BOTTOM_ELEVATION", "METH", "SCHEDULE_BEGIN",
                           "OPERATION_TYPE", "NUM_CONTROL_ELEMENT", "REG_START_TIME", "DES_START_TIME"}) {
    EXPECT_TRUE(g.cards.has(card)) << card;
  }
  EXPECT_EQ(out.str(), "");
}

// One row of the edge-case table: the text to read and a check on what it left behind.
struct gate_case {
  const char* name;
  std::string cards;  // after TIDE_GATE_BEGIN
  // Gets the records and also the loose cards, since a value or card that escapes the block shows
  // up only in the latter.
  std::function<void(const structure_records&, const std::vector<loose_card>&)> check;
};

TEST_F(TideGateBlock, EdgeCases) {
  const std::vector<gate_case> cases = {
      {"orientations 1 to 4 then METH give the opposite faces",
       "NUMBER_TIDE_GATE 4\nORIENTATION 1 2 3 4\nMETH 1 1 2 2\nTIDE_GATE_END\n",
       [](const structure_records& s, auto&) {
         EXPECT_EQ(values(s.gates.gate_dir_to), (std::vector<int>{1, 2, 3, 4}));
         // Faces 3 and 4 wrap round to 1 and 2 rather than running on to 5 and 6.
         EXPECT_EQ(values(s.gates.gate_dir_from), (std::vector<int>{3, 4, 1, 2}));
       }},
      {"METH before ORIENTATION derives the same directions",
       "NUMBER_TIDE_GATE 4\nMETH 1 1 2 2\nORIENTATION 1 2 3 4\nTIDE_GATE_END\n",
       [](const structure_records& s, auto&) {
         // The orientations are still unknown when METH is read here, so the directions may not
         // depend on METH coming last.
         EXPECT_EQ(values(s.gates.gate_dir_to), (std::vector<int>{1, 2, 3, 4}));
         EXPECT_EQ(values(s.gates.gate_dir_from), (std::vector<int>{3, 4, 1, 2}));
       }},
      {"NUMBER 0 gives empty arrays and NUM_CELL reads nothing",
       "NUMBER_TIDE_GATE 0\nNUM_CELL_TIDE_GATE\nCELLS\nORIENTATION\nTIDE_GATE_END\n",
       [](const structure_records& s, auto& loose) {
         EXPECT_EQ(s.ntidegate, 0);
         // The offset array has one entry more than there are gates, so the leading 0 remains even
         // with none.
         EXPECT_EQ(offsets(s.gates.gate_cell_off), (std::vector<int>{0}));
         EXPECT_TRUE(s.gates.gate_cells.empty());
         EXPECT_TRUE(s.gates.gate_orient.empty());
         EXPECT_TRUE(s.gates.gate_flow_coef.empty());
         EXPECT_TRUE(loose.empty());
       }},
      {"a negative count defines no gate and later cards read nothing",
       "NUMBER_TIDE_GATE -2\nNUM_CELL_TIDE_GATE\nORIENTATION\nFLOW_COEFFICIENT\nTIDE_GATE_END\n",
       [](const structure_records& s, auto&) {
         // The count is held at 0 instead of being stored as -2.
         EXPECT_EQ(s.ntidegate, 0);
         EXPECT_EQ(offsets(s.gates.gate_cell_off), (std::vector<int>{0}));
         EXPECT_TRUE(s.gates.gate_orient.empty());
       }},
      {"CELLS before any NUM_CELL reads nothing and does not count as given",
       "NUMBER_TIDE_GATE 1\nCELLS 5 6\nDISTRIBUTION_COEFFICIENT 0.5 0.5\nNUM_CELL_TIDE_GATE 2\nTIDE_GATE_END\n",
       [](const structure_records& s, auto& loose) {
         // With no cell counts yet the total is 0, so 5 and 6 are dropped; NUM_CELL_TIDE_GATE then
         // sizes the array to two zeros.
         EXPECT_EQ(values(s.gates.gate_cells), (std::vector<int>{0, 0}));
         EXPECT_FALSE(s.gates.cards.has("CELLS"));
         EXPECT_FALSE(s.gates.cards.has("DISTRIBUTION_COEFFICIENT"));
         EXPECT_TRUE(loose.empty());
       }},
      {"a short CELLS line continues on the next lines, extra values are ignored",
       "NUMBER_TIDE_GATE 2\nNUM_CELL_TIDE_GATE 3 2\nCELLS 1201 1202\n\n1203, 4410\n  4411 9999 9998\n"
       "FLOW_COEFFICIENT 0.8 0.6 0.7 0.9 0.1\nTIDE_GATE_END\n",
       [](const structure_records& s, auto& loose) {
         // Five values are due (3 + 2). Reading passes over the blank line and the comma until it
         // has them, then leaves 9999 and 9998.
         EXPECT_EQ(values(s.gates.gate_cells), (std::vector<int>{1201, 1202, 1203, 4410, 4411}));
         // Values fill gate by gate: 0.8 and 0.6 go to gate 1, 0.7 and 0.9 to gate 2, and 0.1 is
         // surplus.
         EXPECT_EQ(s.gates.gate_flow_coef(2, 1), 0.7f);
         EXPECT_EQ(s.gates.gate_flow_coef(2, 2), 0.9f);
         EXPECT_TRUE(loose.empty());
       }},
      {"operation types by their first three letters, case-sensitive",
       "NUMBER_TIDE_GATE 4\nSCHEDULE_BEGIN\nOPERATION_TYPE REGULAR DESIGNATED EBB ALWAYS\nSCHEDULE_END\nTIDE_GATE_END\n",
       [](const structure_records& s, auto&) {
         EXPECT_EQ(values(s.gates.gate_op_type), (std::vector<int>{1, 2, 3, 4}));
       }},
      {"operation types in lower case are all type 4",
       "NUMBER_TIDE_GATE 4\nSCHEDULE_BEGIN\nOPERATION_TYPE regular designated ebb always\nSCHEDULE_END\n"
       "TIDE_GATE_END\n",
       [](const structure_records& s, auto&) {
         // Type 4 is the fallback for a word that matches none of the three prefixes, not a match
         // on ALWAYS.
         EXPECT_EQ(values(s.gates.gate_op_type), (std::vector<int>{4, 4, 4, 4}));
       }},
      {"T = 7, DES_START_TIME at c = 3 fills positions 4 and 6",
       "NUMBER_TIDE_GATE 2\nSCHEDULE_BEGIN\nNUM_CONTROL_ELEMENT 3 4\n" + repeated("REG_START_TIME 1\n", 3) +
           "DES_START_TIME 24 48 72\nSCHEDULE_END\nTIDE_GATE_END\n",
       [](const structure_records& s, auto&) {
         // The three REG_START_TIME cards move the position c to 3. Start times then go to c + 1
         // and every second slot after it: 24 to 4, 48 to 6. The next would be 8, past T = 7, so
         // 72 is ignored and slots 5 and 7 stay 0.
         EXPECT_EQ(values(s.gates.gate_ctrl), (std::vector<real>{1, 1, 1, 24, 0, 48, 0}));
       }},
      {"T = 7, DES_START_TIME at c = 6 fills position 7",
       "NUMBER_TIDE_GATE 2\nSCHEDULE_BEGIN\nNUM_CONTROL_ELEMENT 6 1\n" + repeated("REG_START_TIME 1\n", 6) +
           "DES_START_TIME 9 10\nSCHEDULE_END\nTIDE_GATE_END\n",
       [](const structure_records& s, auto&) {
         // One free slot still takes a start time: slot 7 gets 9, and 10 would need slot 9.
         EXPECT_EQ(values(s.gates.gate_ctrl), (std::vector<real>{1, 1, 1, 1, 1, 1, 9}));
       }},
      {"T = 7, DES_START_TIME at c = 7 reads nothing",
       "NUMBER_TIDE_GATE 1\nSCHEDULE_BEGIN\nNUM_CONTROL_ELEMENT 7\n" + repeated("REG_START_TIME 1\n", 7) +
           "DES_START_TIME\nSCHEDULE_END\nTIDE_GATE_END\n",
       [](const structure_records& s, auto& loose) {
         EXPECT_EQ(values(s.gates.gate_ctrl), std::vector<real>(7, 1.0f));
         EXPECT_TRUE(loose.empty());
       }},
      {"a 12-line block around a 25-line schedule is read whole",
       "NUMBER_TIDE_GATE 1\nNUM_CELL_TIDE_GATE 1\nCELLS 7\nDISTRIBUTION_COEFFICIENT 1\nORIENTATION 3\n"
       "FLOW_COEFFICIENT 0.8\n0.6\nOPEN_HEIGHT 1\nBOTTOM_ELEVATION -1\nMETH 2\n! schedule follows\nSCHEDULE_BEGIN\n"
       "OPERATION_TYPE REG\nNUM_CONTROL_ELEMENT 3\n" + repeated("! note\n", 19) +
           "REG_START_TIME 0\nREG_OPEN_FREQUENCY 12\nREG_OPEN_DURATION\n3\nSCHEDULE_END\nTIDE_GATE_END\nNEXT_CARD\n",
       [](const structure_records& s, auto& loose) {
         EXPECT_EQ(values(s.gates.gate_ctrl), (std::vector<real>{0, 12, 3}));
         EXPECT_EQ(values(s.gates.gate_dir_from), (std::vector<int>{1}));
         EXPECT_EQ(s.gates.gate_flow_coef(1, 2), 0.6f);
         EXPECT_TRUE(loose == (std::vector<loose_card>{{41, "NEXT_CARD"}}));
       }},
      {"30 lines and the end card as line 31",
       "NUMBER_TIDE_GATE 1\n" + repeated("ORIENTATION 2\n", 28) + "OPEN_HEIGHT 1.5\nTIDE_GATE_END\n",
       [](const structure_records& s, auto& loose) {
         EXPECT_EQ(values(s.gates.gate_open_height), (std::vector<real>{1.5f}));
         // Repeating a card is allowed, and the from side is derived although this block has no
         // METH card.
         EXPECT_EQ(values(s.gates.gate_dir_from), (std::vector<int>{4}));
         EXPECT_TRUE(loose.empty());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs new records and empty output, or arrays and messages of the one before would
    // leak into its checks.
    fresh();
    const auto loose = read("TIDE_GATE_BEGIN\n" + c.cards);
    c.check(s(), loose);
    EXPECT_EQ(out.str(), "");
  }
  // The end of the file inside the block stops the run naming the block:
  // the block would otherwise take the lines that follow it.
  fresh();
  // Two blocks are open when the text ends; the message must name the inner one, the schedule.
  EXPECT_THROW(read("TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nORIENTATION 4\nSCHEDULE_BEGIN\nOPERATION_TYPE EBB"), fatal_stop);
  EXPECT_TRUE(has_lines(out.str(), {"ERROR: Block not closed: SCHEDULE_BEGIN",
                                    "  The card file ends before SCHEDULE_END"}))
      << out.str();
}

}  // namespace
}  // namespace xur::test
