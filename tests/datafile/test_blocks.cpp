// Copies between interleaved and packed arrays.

#include "datafile_fixture.h"

namespace xur::test {
namespace {

TEST(Blocks, gather_and_scatter_move_blocks_between_interleaved_and_packed_arrays) {
  // Blocks of 2 values, each followed by a gap of 1: [a0 a1 g | b0 b1 g | c0 c1 g]
  const std::vector<double> interleaved = {1, 2, -1, 3, 4, -1, 5, 6, -1};
  std::vector<double> packed;
  ASSERT_EQ(nlpGatherDoubleBlocks(interleaved, 2, 1, 2, 1, packed), 1);
  EXPECT_EQ(packed, (std::vector<double>{3, 4, 5, 6}));
  std::vector<double> back(9, 0.0);
  ASSERT_EQ(nlpScatterDoubleBlocks(packed, 2, 1, 2, 1, back), 1);
  EXPECT_EQ(back, (std::vector<double>{0, 0, 0, 3, 4, 0, 5, 6, 0}));

  const std::vector<int> ints = {1, 2, 3, 4, 5, 6};
  std::vector<int> p;
  ASSERT_EQ(nlpGatherIntBlocks(ints, 3, 0, 2, 0, p), 1);
  EXPECT_EQ(p, ints);
  std::vector<int> out(6, 0);
  ASSERT_EQ(nlpScatterIntBlocks(std::vector<int>{7, 8}, 1, 0, 2, 2, out), 1);
  EXPECT_EQ(out, (std::vector<int>{7, 0, 0, 8, 0, 0}));

  // Blocks beyond either array are refused and nothing is copied.
  EXPECT_EQ(nlpGatherDoubleBlocks(interleaved, 2, 2, 2, 1, packed), nl_err_range);
  EXPECT_EQ(nlpScatterIntBlocks(std::vector<int>{7, 8}, 1, 1, 2, 4, out), nl_err_range);
  EXPECT_EQ(nlpScatterIntBlocks(std::vector<int>{7}, 1, 0, 2, 0, out), nl_err_range);
  EXPECT_EQ(out, (std::vector<int>{7, 0, 0, 8, 0, 0}));
}

}  // namespace
}  // namespace xur::test
