// The culvert block.

#include <functional>

#include "structures/block_fixture.h"
#include "structures/example_cards.h"

namespace xur::test {
namespace {

using CulvertBlock = block_fixture;

// read() hands the card text to the card reader and returns the cards nothing claimed, so an empty
// result means the block took every card up to its end card.
TEST_F(CulvertBlock, TheExampleJoinsItsCells) {
  EXPECT_TRUE(read(example_culvert_block).empty());
  const culvert_data& c = s().culverts;
  EXPECT_EQ(s().nculvert, 2);
  // The cell array is indexed by culvert and then by end, both from 1: culvert 1 joins cells 10
  // and 20, culvert 2 joins 30 and 40.
  EXPECT_EQ(c.culvert_cells(1, 1), 10);
  EXPECT_EQ(c.culvert_cells(1, 2), 20);
  EXPECT_EQ(c.culvert_cells(2, 1), 30);
  EXPECT_EQ(c.culvert_cells(2, 2), 40);
  EXPECT_EQ(values(c.culvert_type), (std::vector<int>{1, 2}));
  EXPECT_EQ(values(c.culvert_flap), (std::vector<int>{0, 1}));
  // Width and radius describe the same barrel and must stay in step, the width being twice the
  // radius: 0.5 goes with 1.0 and 1.0 with 2.0.
  EXPECT_EQ(values(c.culvert_width), (std::vector<real>{1.0f, 2.0f}));
  EXPECT_EQ(values(c.culvert_radius), (std::vector<real>{0.5f, 1.0f}));
  EXPECT_EQ(values(c.culvert_height), (std::vector<real>{1.0f, 1.5f}));
  EXPECT_EQ(values(c.culvert_length), (std::vector<real>{20.0f, 35.0f}));
  EXPECT_EQ(values(c.culvert_invert1), (std::vector<real>{-2.0f, -1.0f}));
  EXPECT_EQ(values(c.culvert_invert2), (std::vector<real>{-2.1f, -1.2f}));
  EXPECT_EQ(c.cards.defined_by, "CULVERT_BEGIN");
  EXPECT_EQ(out.str(), "");
}

// One block text and what reading it must leave behind. The loop puts CULVERT_BEGIN before the
// cards, so a line number seen by check is one more than the line's place in them. The console
// text is compared whole; left at its default it demands a silent read, so a case that expects a
// warning has to spell it out.
struct culvert_case {
  const char* name;
  std::string cards;  // after CULVERT_BEGIN
  std::function<void(const culvert_data&, const std::vector<loose_card>&)> check;
  std::string console = "";
};

// Radians as the block stores them: degrees times pi/180 in single
// precision (numpy: np.float32(90) * np.float32(0.017453292) = 1.5707964).
TEST_F(CulvertBlock, EdgeCases) {
  const std::vector<culvert_case> cases = {
      {"NUMBER_CULVERTS alone gives the defaults", "NUMBER_CULVERTS 2\nCULVERT_END\n",
       [](const culvert_data& c, auto&) {
         // Without a TYPE card the type is 2, the value BOX also gives, and without FLAP_GATE
         // there is no flap.
         EXPECT_EQ(values(c.culvert_type), (std::vector<int>{2, 2}));
         EXPECT_EQ(values(c.culvert_flap), (std::vector<int>{0, 0}));
         EXPECT_EQ(values(c.culvert_darcy), (std::vector<real>{0.04f, 0.04f}));
         EXPECT_EQ(values(c.culvert_manning), (std::vector<real>{0.02f, 0.02f}));
         for (const auto* loss : {&c.culvert_entry_loss1, &c.culvert_entry_loss2, &c.culvert_exit_loss1,
                                  &c.culvert_exit_loss2}) {
           EXPECT_EQ(values(*loss), (std::vector<real>{0.5f, 0.5f}));
         }
         for (const auto* q : {&c.culvert_q, &c.culvert_dq1, &c.culvert_dq2}) {
           EXPECT_EQ(values(*q), (std::vector<real>{0.0f, 0.0f}));
         }
         // The count card alone sizes the arrays: a row per culvert and a column for each of the
         // two ends.
         EXPECT_EQ(c.culvert_cells.size1(), 2);
         EXPECT_EQ(c.culvert_cells.size2(), 2);
         EXPECT_EQ(c.culvert_vel.size(), 2);
       }},
      {"TYPE by the first three letters, case-sensitive",
       "NUMBER_CULVERTS 3\nTYPE CIRCULAR BOX circular\nCULVERT_END\n",
       [](const culvert_data& c, auto&) { EXPECT_EQ(values(c.culvert_type), (std::vector<int>{1, 2, 2})); }},
      {"FLAP_GATE by the first two letters", "NUMBER_CULVERTS 3\nFLAP_GATE ON OFF ONE\nCULVERT_END\n",
       [](const culvert_data& c, auto&) { EXPECT_EQ(values(c.culvert_flap), (std::vector<int>{1, 0, 1})); }},
      {"RADIUS sets the widths", "NUMBER_CULVERTS 2\nRADIUS 0.5 0.75\nCULVERT_END\n",
       [](const culvert_data& c, auto&) {
         // No WIDTH card is needed: each width is twice its radius, 0.5 giving 1.0 and 0.75 giving
         // 1.5.
         EXPECT_EQ(values(c.culvert_width), (std::vector<real>{1.0f, 1.5f}));
       }},
      {"a later WIDTH sets the radii whatever the type",
       "NUMBER_CULVERTS 2\nTYPE CIRCULAR BOX\nRADIUS 0.5 0.75\nWIDTH 2.0 3.0\nCULVERT_END\n",
       [](const culvert_data& c, auto&) {
         // The later card wins. WIDTH 2.0 3.0 halves to radii 1.0 and 1.5 and replaces the 0.5 and
         // 0.75 read before it, for the BOX culvert as well, so the order of the two cards
         // matters.
         EXPECT_EQ(values(c.culvert_radius), (std::vector<real>{1.0f, 1.5f}));
         EXPECT_EQ(values(c.culvert_width), (std::vector<real>{2.0f, 3.0f}));
       }},
      {"friction coefficients are at least 0.001",
       "NUMBER_CULVERTS 2\nDARCY_FRICTION_FACTOR 0 0.03\nMANNINGS_COEFFICIENT -0.5 0.025\nCULVERT_END\n",
       [](const culvert_data& c, auto&) {
         // The floor works value by value: 0 and -0.5 are raised to 0.001, while 0.03 and 0.025 on
         // the same cards pass unchanged.
         EXPECT_EQ(values(c.culvert_darcy), (std::vector<real>{0.001f, 0.03f}));
         EXPECT_EQ(values(c.culvert_manning), (std::vector<real>{0.001f, 0.025f}));
       }},
      {"negative losses become 0", "NUMBER_CULVERTS 1\nENTRY_HEAD_LOSSES -0.2 0.3\nEXIT_HEAD_LOSSES 1.0 -1\nCULVERT_END\n",
       [](const culvert_data& c, auto&) {
         // Each loss card holds a pair for the two ends of one culvert, and only the negative
         // member is cut: -0.2 0.3 becomes 0 and 0.3, and 1.0 -1 becomes 1.0 and 0.
         EXPECT_EQ(values(c.culvert_entry_loss1), (std::vector<real>{0.0f}));
         EXPECT_EQ(values(c.culvert_entry_loss2), (std::vector<real>{0.3f}));
         EXPECT_EQ(values(c.culvert_exit_loss1), (std::vector<real>{1.0f}));
         EXPECT_EQ(values(c.culvert_exit_loss2), (std::vector<real>{0.0f}));
       }},
      {"outflow angles in radians", "NUMBER_CULVERTS 1\nOUTFLOW_ANGLES 90 180\nCULVERT_END\n",
       [](const culvert_data& c, auto&) {
         EXPECT_EQ(c.culvert_angle1(1), 1.5707964f);
         EXPECT_EQ(c.culvert_angle2(1), 3.1415927f);
       }},
      {"two-ended values continue on the next line",
       "NUMBER_CULVERTS 2\nINVERT_ELEVATIONS -2.0 -2.1\n -1.0 -1.2\nLENGTH 5 6\nCULVERT_END\n",
       [](const culvert_data& c, auto&) {
         // Two culverts need four elevations, taken pair by pair: the first line is culvert 1 and
         // the continuation culvert 2, so the end 1 values are -2.0 and -1.0. LENGTH is then read
         // as a new card, which shows that the reader stopped after the fourth number.
         EXPECT_EQ(values(c.culvert_invert1), (std::vector<real>{-2.0f, -1.0f}));
         EXPECT_EQ(values(c.culvert_invert2), (std::vector<real>{-2.1f, -1.2f}));
         EXPECT_EQ(values(c.culvert_length), (std::vector<real>{5.0f, 6.0f}));
       }},
      {"comment lines are skipped silently but count toward the 20 lines: the end card may be the 21st",
       "NUMBER_CULVERTS 1\n  ! a note\n#another\n" + repeated("LENGTH 3\n", 16) + "  # last of 20\nCULVERT_END\nNEXT\n",
       [](const culvert_data& c, auto& loose) {
         EXPECT_EQ(values(c.culvert_length), (std::vector<real>{3.0f}));
         EXPECT_TRUE(loose == (std::vector<loose_card>{{23, "NEXT"}}));
       }},
      {"a negative count gives no culverts and later cards read nothing",
       "NUMBER_CULVERTS -3\nCELLS\nTYPE\nLENGTH\nCULVERT_END\n",
       [](const culvert_data& c, auto& loose) {
         // The count is held at 0, so CELLS, TYPE and LENGTH may stand without values and are
         // still claimed by the block.
         EXPECT_TRUE(c.culvert_type.empty());
         EXPECT_EQ(c.culvert_cells.size1(), 0);
         EXPECT_TRUE(loose.empty());
       }},
      {"cards before NUMBER_CULVERTS read nothing", "LENGTH 4\nNUMBER_CULVERTS 1\nCULVERT_END\n",
       [](const culvert_data& c, auto&) {
         // With no count yet there is nothing to fill, and the card is not recorded as given
         // either: the length stays 0 although a number stood on the card.
         EXPECT_FALSE(c.cards.has("LENGTH"));
         EXPECT_EQ(values(c.culvert_length), (std::vector<real>{0.0f}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new run, since cards and console text left by the case before would spoil
    // the checks below.
    fresh();
    const auto loose = read("CULVERT_BEGIN\n" + c.cards);
    c.check(s().culverts, loose);
    // The count and the array sizes must agree in every case, the negative count included, where
    // both are 0.
    EXPECT_EQ(s().nculvert, s().culverts.culvert_type.size());
    EXPECT_EQ(out.str(), c.console);
  }
  // The end of the file inside the block stops the run naming the block:
  // the block would otherwise take the lines that follow it.
  fresh();
  // The text ends on its last value, with neither a line end nor CULVERT_END.
  EXPECT_THROW(read("CULVERT_BEGIN\nNUMBER_CULVERTS 1\nLENGTH 4"), fatal_stop);
  EXPECT_TRUE(has_lines(out.str(), {"ERROR: Block not closed: CULVERT_BEGIN",
                                    "  The card file ends before CULVERT_END"}))
      << out.str();
}

}  // namespace
}  // namespace xur::test
