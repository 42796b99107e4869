// The one-line structure cards, the claim of the keywords and the
// rubble-mound block.

#include <cmath>

#include "structures/block_fixture.h"
#include "structures/forchheimer.h"

namespace xur::test {
namespace {

using StructureCards = block_fixture;

// Each list is read to its full length, across line ends where needed. The offsets 2 and 5 are the
// running ends of the cell lists: gate 1 has cells 11 and 12, gate 2 has 21, 22 and 23.
TEST_F(StructureCards, OneLineCards) {
  // Two gates with offsets 2 and 5: 5 cells, 5 coefficients, 12 per-gate
  // values, the last of them on a line of numbers only.
  EXPECT_TRUE(read("TIDE_GATE 2 2 5 11 12 21 22 23 1 1 .5 .5 .5\n"
                   "  1 0.8 0.6 2.0 -1.5 1  2 0.7 0.5 1.5 -4.0\n 2\n"
                   "TIDE_GATE_OPERATION_SCHEDULE 1 4 3 3 0 12 3\n"
                   "WEIR 0\n"
                   "CULVERT 1 10 20 1 0 2.0 2.0 -2 -2.1 30 0.5 0.6 0.7 0.8 0.04 0.02 90 180\n")
                  .empty());
  const tide_gate_data& t = s().gates;
  EXPECT_EQ(s().ntidegate, 2);
  EXPECT_EQ(t.gate_cell_off.first(1), 1);
  EXPECT_EQ(t.gate_cell_off.last(1), 2);
  // The list of a gate begins one past the end of the one before, 2 + 1 = 3.
  EXPECT_EQ(t.gate_cell_off.first(2), 3);
  EXPECT_EQ(t.gate_cell_off.last(2), 5);
  EXPECT_EQ(values(t.gate_cells), (std::vector<int>{11, 12, 21, 22, 23}));
  EXPECT_EQ(values(t.gate_dist_coef), (std::vector<real>{1, 1, .5f, .5f, .5f}));
  EXPECT_EQ(values(t.gate_orient), (std::vector<int>{1, 2}));
  // The to direction is the orientation itself and the from direction the opposite face: 1 pairs
  // with 3 and 2 with 4.
  EXPECT_EQ(values(t.gate_dir_to), (std::vector<int>{1, 2}));
  EXPECT_EQ(values(t.gate_dir_from), (std::vector<int>{3, 4}));
  // The second index picks the flow direction, 1 with the orientation and 2 against it.
  EXPECT_EQ(t.gate_flow_coef(2, 1), 0.7f);
  EXPECT_EQ(t.gate_flow_coef(2, 2), 0.5f);
  EXPECT_EQ(values(t.gate_open_height), (std::vector<real>{2.0f, 1.5f}));
  EXPECT_EQ(values(t.gate_bottom_elev), (std::vector<real>{-1.5f, -4.0f}));
  EXPECT_EQ(values(t.gate_meth), (std::vector<int>{1, 2}));
  // The opening flag is kept per cell, five here, but the flow per gate, two here.
  EXPECT_EQ(t.gate_open.size(), 5);
  EXPECT_EQ(t.gate_flow.size(), 2);
  // The schedule as the schedule block builds it.
  EXPECT_EQ(values(t.gate_op_type), (std::vector<int>{1, 4}));
  // The card gives only the ends, 3 and 3, and a leading 0 is added, so the values of gate k run
  // from offset k-1 plus 1 to offset k. Gate 1 owns all three and gate 2, always open, owns none.
  EXPECT_EQ(t.gate_ctrl_off(0), 0);
  EXPECT_EQ(t.gate_ctrl_off(1), 3);
  EXPECT_EQ(t.gate_ctrl_off(2), 3);
  EXPECT_EQ(values(t.gate_ctrl), (std::vector<real>{0, 12, 3}));

  EXPECT_EQ(s().nweir, 0);
  // A count of 0 leaves the weirs as if no card had been given: no arrays and no defining card
  // recorded.
  EXPECT_TRUE(s().weirs.weir_cells.empty());
  EXPECT_TRUE(s().weirs.cards.defined_by.empty());

  const culvert_data& c = s().culverts;
  EXPECT_EQ(s().nculvert, 1);
  EXPECT_EQ(c.culvert_cells(1, 1), 10);
  EXPECT_EQ(c.culvert_cells(1, 2), 20);
  // The card gives the width 2.0, and the radius is derived as half of it.
  EXPECT_EQ(c.culvert_radius(1), 1.0f);
  EXPECT_EQ(c.culvert_angle1(1), 1.5707964f);  // numpy float32: 90 * 3.1415927 / 180
  // The four losses stand on this card as entry and exit of end 1, then entry and exit of end 2.
  // The block has them the other way round, with both entry losses on one card and both exit
  // losses on another, so the two readers must not share an order.
  EXPECT_EQ(c.culvert_entry_loss1(1), 0.5f);
  EXPECT_EQ(c.culvert_exit_loss1(1), 0.6f);
  EXPECT_EQ(c.culvert_entry_loss2(1), 0.7f);
  EXPECT_EQ(c.culvert_exit_loss2(1), 0.8f);
  EXPECT_EQ(c.culvert_length(1), 30.0f);
  EXPECT_EQ(c.culvert_q(1), 0.0f);
}

TEST_F(StructureCards, OnlyTheExactUpperCaseKeywordsAreClaimed) {
  // Near misses of real keywords: one in lower case and three with extra letters. A match by
  // prefix or without regard to case would claim them; they must come back as loose cards, each
  // with its line number.
  const auto loose = read("tide_gate 1 1 5 1 1 0.8 0.6 2 -1 1\nTIDE_GATE_X 0\nWEIRS 0\nRUBBLE_MOUND_BEGINS\n");
  EXPECT_EQ(loose, (std::vector<loose_card>{{1, "tide_gate"}, {2, "TIDE_GATE_X"}, {3, "WEIRS"},
                                            {4, "RUBBLE_MOUND_BEGINS"}}));
  EXPECT_EQ(s().ntidegate, 0);
}

TEST_F(StructureCards, StopsNamingTheCard) {
  // A kind of structure may be defined once, whether by one-line card or by block, so a second
  // TIDE_GATE stops and so does a WEIR_BEGIN after WEIR. The schedule needs the gate count and
  // must follow the gates.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"TIDE_GATE 1 1 5 1 1 0.8 0.6 2 -1 1\nTIDE_GATE 1 1 5 1 1 0.8 0.6 2 -1 1\n",
       "ERROR: Structure card out of place: TIDE_GATE"},
      {"WEIR 1 1 5 1 2 1 .8 .6 .5 1\nWEIR_BEGIN\nNUMBER_WEIRS 1\nWEIR_END\n",
       "ERROR: Structure card out of place: WEIR_BEGIN"},
      {"TIDE_GATE_OPERATION_SCHEDULE 4 0\nTIDE_GATE 1 1 5 1 1 0.8 0.6 2 -1 1\n",
       "ERROR: Structure card out of place: TIDE_GATE_OPERATION_SCHEDULE"},
      // The offsets stand on the card's own line.
      {"TIDE_GATE 2 2\n 5 11 12 21 22 23\n", "ERROR: Invalid Card Specification:"},
      {"CULVERT 1 10 20 1 0 2.0\n", "ERROR: Invalid Card Specification:"},
  };
  for (const auto& [cards, message] : cases) {
    // A stopped read may leave structures and console text behind, so every case starts on a new
    // run.
    fresh();
    EXPECT_THROW(read(cards), fatal_stop) << cards;
    EXPECT_TRUE(out.str().find(message) != std::string::npos) << cards << out.str();
  }
}

// A structure block whose card file ends before its end card would have
// taken the lines after it, END_PARAMETERS included, and the run would have
// gone on: it stops naming the block, as the sediment blocks do.
TEST_F(StructureCards, BlocksWithoutTheirEndStop) {
  struct row {
    std::string cards, begin, end;
  };
  // When a schedule is open inside a gate block, the message names the inner one, the block still
  // waiting for its end. A trailing comment line or a block with no cards at all must not hide the
  // missing end.
  const std::vector<row> table = {
      {"CULVERT_BEGIN\nNUMBER_CULVERTS 1\n", "CULVERT_BEGIN", "CULVERT_END"},
      {"WEIR_BEGIN\nNUMBER_WEIRS 1\n", "WEIR_BEGIN", "WEIR_END"},
      {"TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\n", "TIDE_GATE_BEGIN", "TIDE_GATE_END"},
      {"TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nSCHEDULE_BEGIN\n! a note\n", "SCHEDULE_BEGIN", "SCHEDULE_END"},
      {"RUBBLE_MOUND_BEGIN\nROCK_DIAMETER_CONSTANT 0.5\n", "RUBBLE_MOUND_BEGIN", "RUBBLE_MOUND_END"},
      {"CULVERT_BEGIN\n", "CULVERT_BEGIN", "CULVERT_END"},
  };
  for (const row& r : table) {
    SCOPED_TRACE(r.cards);
    fresh();
    EXPECT_THROW(read(r.cards), fatal_stop);
    EXPECT_TRUE(has_lines(out.str(), {"ERROR: Block not closed: " + r.begin, "  The card file ends before " + r.end}))
        << out.str();
  }
}

TEST_F(StructureCards, RubbleMoundCardTakesTheViscosityKnownThen) {
  // This must be set before the read: the one-line card works out its coefficients while it is
  // read, whereas the block leaves that to the set-up.
  run->flow_constants.kin_viscosity = 1.0e-6f;
  EXPECT_TRUE(read("RUBBLE_MOUND 2 1 2 7 8 0.5 0.4 3 0.5 0.4 2\n").empty());
  const rubble_mound_data& r = s().rubble;
  EXPECT_EQ(s().nrubmound, 2);
  EXPECT_EQ(values(r.rubble_cells), (std::vector<int>{7, 8}));
  // These are the method 3 and method 2 values of the Forchheimer test below scaled by the
  // viscosity: 1.7338715e-4 / 1.1812 = 1.4678898e-4.
  EXPECT_NEAR(r.rubble_forch_a(1), 1.4678898e-4, 1.4678898e-4 * 1e-5);
  EXPECT_NEAR(r.rubble_forch_a(2), 0.0018512302, 0.0018512302 * 1e-5);
  // The flag belongs to the block form and stays 0 for the one-line card.
  EXPECT_EQ(r.rubble_block_on, 0);
}

// d = 0.5 m, n = 0.4, nu = 1.1812e-6 m^2/s; expected values from numpy in
// float32.
TEST(Forchheimer, CoefficientsOfTheFourMethods) {
  struct row {
    int method;
    double a, b;
  };
  const row rows[] = {{1, 0.008914825, 1.3251232}, {2, 0.002186673, 3.8226298}, {3, 1.7338715e-4, 2.12844},
                      {4, 9.4496e-7, 0.22627419}};
  for (const auto& r : rows) {
    real a = 0, b = 0;
    ASSERT_TRUE(forchheimer_coefficients(r.method, 0.5f, 0.4f, 1.1812e-6f, a, b));
    // The tolerance is relative because the values of a run from about 1e-6 to 1e-2, too wide a
    // range for one fixed margin.
    EXPECT_NEAR(a, r.a, r.a * 1e-5) << r.method;
    EXPECT_NEAR(b, r.b, r.b * 1e-5) << r.method;
  }
  real a = 7, b = 8;
  // An unknown method is reported by the return value, and a keeps the 7 it had before the call.
  EXPECT_FALSE(forchheimer_coefficients(5, 0.5f, 0.4f, 1.1812e-6f, a, b));
  EXPECT_EQ(a, 7.0f);
}

TEST_F(StructureCards, RubbleMoundBlock) {
  // A repeated card replaces the earlier one, so the diameter ends at 0.5 and not 0.3. The dataset
  // card only has its path stored: reading succeeds although the test supplies no data file.
  const auto loose = read("RUBBLE_MOUND_BEGIN\n"
                          "ROCK_DIAMETER_CONSTANT 0.3\n"
                          "! a note\n"
                          "ROCK_DIAMETER_CONSTANT 0.5\n"
                          "STRUCTURE_POROSITY_CONSTANT 0.4\n"
                          "RUBBLE_MOUND_DATASET Datasets/flag\n"
                          "RUBBLE_MOUND_END\n"
                          "CULVERT_BEGIN\nCULVERT_END\n");
  // Both blocks must be taken whole; the empty culvert block also shows that the mound block ended
  // at its own end card.
  EXPECT_TRUE(loose.empty());
  const rubble_mound_data& r = s().rubble;
  EXPECT_EQ(r.rubble_block_on, 1);  // a culvert block leaves it alone
  EXPECT_EQ(r.rubble_diam_const, 0.5f);
  EXPECT_EQ(r.rubble_porosity_const, 0.4f);
  EXPECT_EQ(r.rubble_mound_path, "Datasets/flag");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace xur::test
