/*
 * Exercises the Lagrange weights of plagr_fit together with plagr_eval, which applies them to
 * tabulated values, and the ordering check first_nonincreasing. A fit sets the order, the weights
 * and istart, the first point of its window; the evaluation needs all three. Since istart also
 * carries over as the next search's starting place, the sequence of calls matters.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "numerics/lagrange_interpolation.h"
#include "support/real_array.h"
#include "support/test_support.h"

using namespace xur;
using xur::test::real_array;

struct LagrangeInterpolation : ::testing::Test {
  std::istringstream in;
  std::ostringstream out;
  // Declared after the streams it points to, so it is destroyed before them.
  diag_state d;
  void SetUp() override {
    d.console.in = &in;
    d.console.out = &out;
  }
};

TEST_F(LagrangeInterpolation, ReproducesPolynomialsSteppingForward) {
  // Uneven abscissae; each order must reproduce every polynomial up to it.
  const array1<real> x = real_array({0.0f, 0.7f, 1.5f, 2.0f, 3.2f, 4.1f, 5.0f});
  const int n = x.size();
  // Horner's rule: degree 2 gives 0.25 t^2 + 0.5 t + 0.75.
  auto poly = [](int deg, real t) {
    real p = 0.0f;
    for (int k = 0; k <= deg; ++k) p = p * t + static_cast<real>(k + 1) * 0.25f;
    return p;
  };
  for (int m : {1, 2, 3}) {
    const int nw = 4;
    for (int deg = 0; deg <= m; ++deg) {
      array1<real> y(n), w(nw);
      for (int i = 1; i <= n; ++i) y(i) = poly(deg, x(i));
      // The -9 shows that the fit sets the order itself; istart is kept through the rising sweep.
      int order = -9, istart = 0;
      for (int k = 0; k <= 100; ++k) {
        const real xi = static_cast<real>(k) / 20.0f;
        plagr_fit(d, n, x, xi, nw, w, m, order, istart);
        ASSERT_EQ(order, m);
        real sum = 0.0f;
        for (int j = 1; j <= nw; ++j) sum += w(j);
        EXPECT_NEAR(sum, 1.0f, 1e-5);
        EXPECT_NEAR(plagr_eval(n, y, nw, w, order, istart), poly(deg, xi), 2e-4)
            << "m=" << m << " deg=" << deg << " xi=" << xi;
        // The window of order + 1 points must bracket the target, so nothing is extrapolated.
        EXPECT_LE(x(istart), xi);
        EXPECT_GE(x(istart + order), xi);
      }
      // Exact at every abscissa, the end points included.
      istart = 0;
      // The sweep above left istart near the table's end, hence the reset before starting again
      // from the first point.
      for (int i = 1; i <= n; ++i) {
        plagr_fit(d, n, x, x(i), nw, w, m, order, istart);
        EXPECT_NEAR(plagr_eval(n, y, nw, w, order, istart), y(i), 1e-5);
      }
    }
  }
  EXPECT_EQ(out.str(), "");  // stepping forward never warns
}

TEST_F(LagrangeInterpolation, OrderAndEnds) {
  array1<real> w(3);
  int order = 0, istart = 1;
  // Two points limit the order to 1: (2 - 1.25) / (2 - 1) = 0.75, and the spare weight is cleared.
  plagr_fit(d, 2, real_array({1, 2}), 1.25f, 3, w, 2, order, istart);
  EXPECT_EQ(order, 1);
  EXPECT_NEAR(w(1), 0.75f, 1e-6);
  EXPECT_NEAR(w(2), 0.25f, 1e-6);
  EXPECT_EQ(w(3), 0.0f);

  const array1<real> x = real_array({0, 1, 2, 3, 4, 5});
  // Six points would allow order 5, but room for three weights caps it at 2.
  plagr_fit(d, 6, x, 2.5f, 3, w, 5, order, istart);
  EXPECT_EQ(order, 2);

  istart = 3;
  plagr_fit(d, 6, x, -0.001f, 3, w, 2, order, istart);
  EXPECT_EQ(w.vec(), (std::vector<real>{1, 0, 0}));
  EXPECT_EQ(istart, 1);
  // Beyond the table the end value is held: the window is points 4 to 6, with all weight on the
  // last.
  plagr_fit(d, 6, x, 5.001f, 3, w, 2, order, istart);
  EXPECT_EQ(w.vec(), (std::vector<real>{0, 0, 1}));
  EXPECT_EQ(istart, 4);
  const array1<real> y = real_array({0, 0, 0, 0, 1, 7});
  EXPECT_EQ(plagr_eval(6, y, 3, w, order, istart), 7.0f);

  // A single point: order 0, weight 1.
  array1<real> w1(4);
  istart = 1;
  plagr_fit(d, 1, real_array({2}), 2.0f, 4, w1, 3, order, istart);
  EXPECT_EQ(order, 0);
  EXPECT_EQ(w1(1), 1.0f);
  EXPECT_EQ(plagr_eval(0, y, 4, w1, -1, 1), 0.0f);  // an order below 0 gives 0
  EXPECT_EQ(out.str(), "");
}

TEST_F(LagrangeInterpolation, BackwardJumpWarnsOnceAndBisects) {
  const array1<real> x = real_array({0, 1, 2, 3, 4, 5, 6, 7});
  array1<real> y(8), w(4);
  for (int i = 1; i <= 8; ++i) y(i) = x(i) * x(i);
  int order = 0, istart = 0;
  plagr_fit(d, 8, x, 6.5f, 4, w, 2, order, istart);
  ASSERT_EQ(out.str(), "");
  // The window for 6.5 starts at point 6, well past 1.5, so the search cannot step forward.
  plagr_fit(d, 8, x, 1.5f, 4, w, 2, order, istart);
  EXPECT_EQ(test::split_lines(out.str()),
            (std::vector<std::string>{" WARNING: Problem calculating starting location in plagr_fit",
                                      "   Using Bisection search"}));
  EXPECT_LE(x(istart), 1.5f);
  EXPECT_GE(x(istart + order), 1.5f);
  EXPECT_NEAR(plagr_eval(8, y, 4, w, order, istart), 2.25f, 1e-5);
}

TEST_F(LagrangeInterpolation, FirstNonIncreasingRow) {
  struct row {
    std::initializer_list<real> x;
    int expect;
  };
  // The result is the 1-based position of the first element not above its predecessor, or 0: in 0,
  // 1, 1, 3 the repeat is element 3.
  for (const row& r : {row{{0, 1, 2.5f, 3}, 0}, row{{0, 1, 1, 3}, 3}, row{{2, 1, 3}, 2},
                       row{{0, 1, 2, 1.5f}, 4}, row{{7}, 0}}) {
    const array1<real> x = real_array(r.x);
    EXPECT_EQ(first_nonincreasing(x.size(), x), r.expect);
  }
}
