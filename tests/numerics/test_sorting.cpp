/*
 * Checks the in-place ascending sort, with and without an index array, and the mean of the first n
 * values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "numerics/sorting.h"
#include "support/real_array.h"

using namespace xur;
using xur::test::real_array;

TEST(Sorting, SortIndexAndMean) {
  array1<real> x = real_array({3, 1, 2});
  array1<int> idx(3);
  sort_index(3, x, &idx);
  EXPECT_EQ(x.vec(), (std::vector<real>{1, 2, 3}));
  // Entries are original 1-based positions: the smallest value, 1, stood at 2.
  EXPECT_EQ(idx.vec(), (std::vector<int>{2, 3, 1}));

  const array1<real> orig = real_array({5, -1, 5, 0, 2.5f, -1, 7});
  array1<real> y = orig;
  array1<int> iy(7);
  sort_index(7, y, &iy);
  for (int i = 1; i <= 7; ++i) {
    if (i > 1) {
      EXPECT_LE(y(i - 1), y(i));
    }
    // Checking through the value leaves the index order of the equal 5s and -1s open.
    EXPECT_EQ(orig(iy(i)), y(i));
  }
  array1<real> z = real_array({2, 1});
  sort_index(2, z);  // without an index
  EXPECT_EQ(z.vec(), (std::vector<real>{1, 2}));
  array1<real> one = real_array({4});
  sort_index(1, one);
  EXPECT_EQ(one(1), 4.0f);

  EXPECT_FLOAT_EQ(array_mean(4, real_array({1, 2, 3, 6})), 3.0f);
  EXPECT_FLOAT_EQ(array_mean(2, real_array({1, 2, 3, 6})), 1.5f);  // first n only
}
