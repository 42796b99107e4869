#include <gtest/gtest.h>

#include <vector>

#include "numerics/sorting.h"

using namespace xur;

namespace {

array1<real> arr(std::initializer_list<real> v) {
  array1<real> a(static_cast<int>(v.size()));
  int i = 1;
  for (real x : v) a(i++) = x;
  return a;
}

}  // namespace

TEST(Sorting, SortIndexAndMean) {
  array1<real> x = arr({3, 1, 2});
  array1<int> idx(3);
  sort_index(3, x, &idx);
  EXPECT_EQ(x.vec(), (std::vector<real>{1, 2, 3}));
  EXPECT_EQ(idx.vec(), (std::vector<int>{2, 3, 1}));

  const array1<real> orig = arr({5, -1, 5, 0, 2.5f, -1, 7});
  array1<real> y = orig;
  array1<int> iy(7);
  sort_index(7, y, &iy);
  for (int i = 1; i <= 7; ++i) {
    if (i > 1) {
      EXPECT_LE(y(i - 1), y(i));
    }
    EXPECT_EQ(orig(iy(i)), y(i));
  }
  array1<real> z = arr({2, 1});
  sort_index(2, z);  // without an index
  EXPECT_EQ(z.vec(), (std::vector<real>{1, 2}));
  array1<real> one = arr({4});
  sort_index(1, one);
  EXPECT_EQ(one(1), 4.0f);

  EXPECT_FLOAT_EQ(array_mean(4, arr({1, 2, 3, 6})), 3.0f);
  EXPECT_FLOAT_EQ(array_mean(2, arr({1, 2, 3, 6})), 1.5f);  // first n only
}
