/*
 * Calls the limiters through one function pointer type, first at two arguments whose results they
 * share, then at single points chosen to land on particular branches.
 */
#include <gtest/gtest.h>

#include "numerics/flux_limiters.h"

using namespace xur;

TEST(FluxLimiters, SecondOrderPointAndCases) {
  // Every flux limiter passes through (1, 1), the second-order point, and
  // vanishes at r = 0.
  using lim = real (*)(real);
  const lim second_order[] = {flux_limiter_superbee,   flux_limiter_minmod, flux_limiter_clip2,
                              flux_limiter_van_leer,   flux_limiter_charm,  flux_limiter_hcus,
                              flux_limiter_hquick,     flux_limiter_ospre,  flux_limiter_koren,
                              flux_limiter_van_albada, flux_limiter_smart};
  for (lim f : second_order) {
    EXPECT_NEAR(f(1.0f), 1.0f, 1e-6);
    EXPECT_NEAR(f(0.0f), 0.0f, 1e-7);
  }
  struct row {
    lim f;
    real r, expect;
  };
  // Expected values follow from the limiter formulas. Van Leer at 3 gives (3 + 3) / (1 + 3) = 1.5,
  // and superbee at 0.5 gives min(2 * 0.5, 1) = 1. HQUICK only approaches 4, hence the huge
  // argument.
  const row rows[] = {
      {flux_limiter_superbee, 0.5f, 1.0f},  {flux_limiter_superbee, 3.0f, 2.0f},
      {flux_limiter_superbee, -1.0f, 0.0f}, {flux_limiter_minmod, 5.0f, 1.0f},
      {flux_limiter_clip2, 5.0f, 2.0f},     {flux_limiter_van_leer, 3.0f, 1.5f},
      {flux_limiter_van_leer, -2.0f, 0.0f}, {flux_limiter_charm, -1.0f, 0.0f},
      {flux_limiter_koren, 0.25f, 0.5f},    {flux_limiter_koren, 10.0f, 2.0f},
      {flux_limiter_smart, 0.1f, 0.2f},     {flux_limiter_smart, 10.0f, 4.0f},
      {flux_limiter_hquick, 1e7f, 4.0f},
  };
  for (const row& r : rows) EXPECT_NEAR(r.f(r.r), r.expect, 1e-5) << r.r;
}
