// The weir block.

#include <functional>

#include "structures/block_fixture.h"
#include "structures/example_cards.h"

namespace xur::test {
namespace {

using WeirBlock = block_fixture;

// Reads the example block once and checks the arrays against each other. read returns the cards
// left over, so an empty result means the block took every line.
TEST_F(WeirBlock, TheExampleFillsEveryArray) {
  EXPECT_TRUE(read(example_weir_block).empty());
  const weir_data& w = s().weirs;
  EXPECT_EQ(s().nweir, 2);
  // One offset more than there are weirs: weir 1 owns entries 0 to 3 of the cell arrays and weir 2
  // owns entry 4, so the last offset, 5, is their total length.
  EXPECT_EQ(offsets(w.weir_cell_off), (std::vector<int>{0, 4, 5}));
  EXPECT_EQ(values(w.weir_cells), (std::vector<int>{2001, 2002, 2003, 2004, 3010}));
  EXPECT_EQ(values(w.weir_dist_coef), (std::vector<real>{0.25f, 0.25f, 0.25f, 0.25f, 1.0f}));
  EXPECT_EQ(values(w.weir_orient), (std::vector<int>{2, 1}));
  EXPECT_EQ(values(w.weir_type), (std::vector<int>{1, 1}));
  // Both subscripts count from 1. The four values all differ, so swapped subscripts would show.
  EXPECT_EQ(w.weir_flow_coef(1, 1), 0.8f);
  EXPECT_EQ(w.weir_flow_coef(1, 2), 0.6f);
  EXPECT_EQ(w.weir_flow_coef(2, 1), 0.7f);
  EXPECT_EQ(w.weir_flow_coef(2, 2), 0.9f);
  EXPECT_EQ(values(w.weir_crest_elev), (std::vector<real>{0.5f, -0.2f}));
  EXPECT_EQ(values(w.weir_meth), (std::vector<int>{1, 2}));
  // The first direction equals the orientation and the second is the opposite face: 2 gives 2 and
  // 4, 1 gives 1 and 3.
  EXPECT_EQ(values(w.weir_dir_to), (std::vector<int>{2, 1}));
  EXPECT_EQ(values(w.weir_dir_from), (std::vector<int>{4, 3}));
  EXPECT_EQ(values(w.weir_dq_down), std::vector<real>(5, 0.0f));
  EXPECT_EQ(values(w.weir_dq_up), std::vector<real>(5, 0.0f));
  // weir_q has an entry for each weir cell (4 + 1 = 5), weir_flow one for each weir.
  EXPECT_EQ(w.weir_q.size(), 5);
  EXPECT_EQ(w.weir_flow.size(), 2);
  EXPECT_EQ(w.cards.defined_by, "WEIR_BEGIN");
  EXPECT_EQ(out.str(), "");
}

struct weir_case {
  const char* name;
  std::string cards;  // after WEIR_BEGIN
  // Gets the records and the cards that read returned, so a case can also check that no line of
  // the block leaked out.
  std::function<void(const structure_records&, const std::vector<loose_card>&)> check;
};

TEST_F(WeirBlock, EdgeCases) {
  const std::vector<weir_case> cases = {
      {"orientations 1 to 4 then METH give the opposite faces",
       "NUMBER_WEIRS 4\nORIENTATION 1 2 3 4\nMETH 1 1 2 2\nWEIR_END\n",
       [](const structure_records& s, auto&) {
         // The opposite of face o is (o + 1) % 4 + 1, so 1, 2, 3, 4 give 3, 4, 1, 2. METH 1 and
         // METH 2 both lead to it.
         EXPECT_EQ(values(s.weirs.weir_dir_to), (std::vector<int>{1, 2, 3, 4}));
         EXPECT_EQ(values(s.weirs.weir_dir_from), (std::vector<int>{3, 4, 1, 2}));
       }},
      {"METH before ORIENTATION derives the same directions",
       "NUMBER_WEIRS 4\nMETH 1 1 2 2\nORIENTATION 1 2 3 4\nWEIR_END\n",
       [](const structure_records& s, auto&) {
         EXPECT_EQ(values(s.weirs.weir_dir_from), (std::vector<int>{3, 4, 1, 2}));
       }},
      {"NUMBER 0 gives empty arrays and NUM_CELL reads nothing",
       "NUMBER_WEIRS 0\nNUM_CELL_WEIRS\nCELLS\nWEIR_END\n",
       [](const structure_records& s, auto& loose) {
         EXPECT_EQ(s.nweir, 0);
         // The leading 0 stays even without weirs, so the last offset is still the cell count.
         EXPECT_EQ(offsets(s.weirs.weir_cell_off), (std::vector<int>{0}));
         EXPECT_TRUE(s.weirs.weir_cells.empty());
         EXPECT_TRUE(s.weirs.weir_orient.empty());
         EXPECT_TRUE(loose.empty());
       }},
      {"a negative count defines no weir",
       "NUMBER_WEIRS -1\nNUM_CELL_WEIRS\nCREST_ELEVATION\nWEIR_END\n",
       [](const structure_records& s, auto&) {
         EXPECT_EQ(s.nweir, 0);
         EXPECT_EQ(offsets(s.weirs.weir_cell_off), (std::vector<int>{0}));
       }},
      {"CELLS before any NUM_CELL reads nothing",
       "NUMBER_WEIRS 1\nCELLS 5 6\nNUM_CELL_WEIRS 2\nWEIR_END\n",
       [](const structure_records& s, auto& loose) {
         // 5 and 6 are dropped because no cell count is known yet. The later count of 2 then sizes
         // the list, which holds zeros, and CELLS does not count as given.
         EXPECT_EQ(values(s.weirs.weir_cells), (std::vector<int>{0, 0}));
         EXPECT_FALSE(s.weirs.cards.has("CELLS"));
         EXPECT_TRUE(loose.empty());
       }},
      {"a short CELLS line continues on the next line, extra values are ignored",
       "NUMBER_WEIRS 2\nNUM_CELL_WEIRS 4 1\nCELLS 2001 2002\n2003 2004 3010 77\nMETH 1 2\nWEIR_END\n",
       [](const structure_records& s, auto&) {
         // The counts 4 + 1 ask for five values: two come from the first line and three from the
         // next. METH is still read correctly after the surplus 77.
         EXPECT_EQ(values(s.weirs.weir_cells), (std::vector<int>{2001, 2002, 2003, 2004, 3010}));
         EXPECT_EQ(values(s.weirs.weir_meth), (std::vector<int>{1, 2}));
       }},
      {"TYPE is stored and changes nothing else",
       "NUMBER_WEIRS 2\nORIENTATION 1 1\nTYPE 7 3\nWEIR_END\n",
       [](const structure_records& s, auto&) {
         EXPECT_EQ(values(s.weirs.weir_type), (std::vector<int>{7, 3}));
         EXPECT_EQ(values(s.weirs.weir_meth), (std::vector<int>{0, 0}));
         // The directions follow from ORIENTATION alone here: without a METH card the method stays
         // 0.
         EXPECT_EQ(values(s.weirs.weir_dir_from), (std::vector<int>{3, 3}));
       }},
      {"30 lines and the end card as line 31",
       "NUMBER_WEIRS 1\n" + repeated("! note\n", 27) + "METH 2\nCREST_ELEVATION 1.0\nWEIR_END\n",
       [](const structure_records& s, auto& loose) {
         // NUMBER_WEIRS, 27 notes, METH and CREST_ELEVATION make the 30 lines.
         EXPECT_EQ(values(s.weirs.weir_meth), (std::vector<int>{2}));
         EXPECT_EQ(values(s.weirs.weir_crest_elev), (std::vector<real>{1.0f}));
         EXPECT_TRUE(loose.empty());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    const auto loose = read("WEIR_BEGIN\n" + c.cards);
    c.check(s(), loose);
    // Dropped and surplus values pass without a message.
    EXPECT_EQ(out.str(), "");
  }
  // The end of the file inside the block stops the run naming the block:
  // the block would otherwise take the lines that follow it.
  fresh();
  // The message is written before fatal_stop leaves read, so out can be checked afterwards.
  EXPECT_THROW(read("WEIR_BEGIN\nNUMBER_WEIRS 1\nORIENTATION 2"), fatal_stop);
  EXPECT_TRUE(has_lines(out.str(), {"ERROR: Block not closed: WEIR_BEGIN",
                                    "  The card file ends before WEIR_END"}))
      << out.str();
}

}  // namespace
}  // namespace xur::test
