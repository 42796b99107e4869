/*
 * Checks slope limiting from the scalar factor functions up to whole gradient fields. The field
 * tests build a small run with an irregular field and its unlimited gradient, limit copies of that
 * gradient, and compare the copies with the original and with the neighbouring values. A last test
 * isolates one cell of a three-cell row, where the factor can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/extremum_limiters.h"
#include "numerics/gradient_evaluation.h"
#include "numerics/gradient_limiters.h"
#include "numerics/gradient_operators.h"
#include "numerics/interpolation.h"
#include "numerics/ratio_limiters.h"
#include "run/model_run.h"
#include "support/grid_builder.h"

using namespace xur;

TEST(GradientLimiters, FactorTable) {
  // The flux limiters divided by (1 + r) / 2.
  struct row {
    limiter_fn psi;
    real at_half, at_one, at_two;
  };
  // Van Leer's flux limiter at 0.5 is 1 / 1.5 = 0.6667, and divided by (1 + 0.5) / 2 = 0.75 it
  // gives 0.8889. The values at 0.5 and 2 agree because swapping the two slopes must not change
  // the factor.
  const row rows[] = {
      {ratio_limiter_minmod, 0.6667f, 1.0f, 0.6667f},
      {ratio_limiter_van_leer, 0.8889f, 1.0f, 0.8889f},
      {ratio_limiter_van_albada, 0.8f, 1.0f, 0.8f},
      {ratio_limiter_muscl, 1.0f, 1.0f, 1.0f},
  };
  for (const row& r : rows) {
    EXPECT_NEAR(r.psi(0.5f), r.at_half, 1e-4);
    EXPECT_NEAR(r.psi(1.0f), r.at_one, 1e-6);
    EXPECT_NEAR(r.psi(2.0f), r.at_two, 1e-4);
    // A NaN ratio has to end as 0 like the negative ones, or it would spread through the
    // multiplication into the gradient.
    for (real x : {0.0f, -0.5f, -3.0f, std::numeric_limits<real>::quiet_NaN()}) EXPECT_EQ(r.psi(x), 0.0f);
  }
  // The three values fit (y^2 + 2y + e) / (y^2 + y + 2 + e) with e = 0.001: 0.001 / 2.001 at 0,
  // 3.001 / 4.001 at 1, and exactly 1 at 2.
  EXPECT_NEAR(venkatakrishnan_factor(0.0f), 0.0004998f, 1e-6);
  EXPECT_NEAR(venkatakrishnan_factor(1.0f), 0.75006f, 1e-5);
  EXPECT_NEAR(venkatakrishnan_factor(2.0f), 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(barth_jespersen_factor(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(barth_jespersen_factor(0.3f), 0.3f);
  EXPECT_FLOAT_EQ(barth_jespersen_factor(4.0f), 1.0f);
}

namespace {

// A Cartesian run holding a rough field and its unlimited Green-Gauss
// gradient, ghost values included.
struct rough_case {
  model_run run;
  array1<real> phi, gx, gy;
  explicit rough_case(int limiter) {
    test::build_rect_grid(run, test::cartesian_rects({0, 1, 3, 4, 6, 7, 8}, {0, 2, 3, 5, 6, 8}));
    const grid_geometry& g = run.geometry;
    run.flow.iwet.resize(g.ncellsD, 1);
    run.flow.iwet1.resize(g.ncellsD, 1);
    run.der_settings.der_method = gradient_method::cell_based_green_gauss;
    // Must be set before der_init, which leaves the spacing ratios empty when no limiter is
    // chosen.
    run.der_settings.slope_limiter = limiter;
    interp_cell2node_init(run);
    der_init(run);
    phi.resize(g.ncellsD);
    // A fixed seed and wrapping unsigned arithmetic give the same field on each run. The shift
    // drops the low bits, which repeat quickly in such a generator; the values span 0 to 9.99
    // before the slope in x is added.
    unsigned s = 12345u;
    for (int i = 1; i <= g.ncellsD; ++i) {
      s = s * 1103515245u + 12345u;
      phi(i) = static_cast<real>((s >> 8) % 1000u) / 100.0f + 0.3f * g.x(i);
    }
    gx.resize(g.ncellsD, 0.0f);
    gy.resize(g.ncellsD, 0.0f);
    // Limiter code 0 here, whatever the run's setting, keeps gx and gy unlimited as the baseline.
    gradient_limited(run, run.der_state.grad_op_all, 0, phi, gx, gy);
  }
};

}  // namespace

TEST(GradientLimiters, ExtremumLimitersBoundEveryFaceExtrapolation) {
  for (int code = 5; code <= 8; ++code) {
    rough_case rc(code);
    const grid_geometry& g = rc.run.geometry;
    array1<real> lx = rc.gx, ly = rc.gy;
    apply_limiter(rc.run, rc.phi, code, lx, ly);
    // Smooth factors (6, 8) may pass the bound by a small part of the
    // unlimited extrapolation.
    const real slack = (code == 6 || code == 8) ? 5e-4f : 0.0f;
    // Counts the cells whose gradient changed. Without the check on it below, a limiter that did
    // nothing could go unnoticed wherever the bounds happened to hold.
    int limited = 0;
    for (int p = 1; p <= g.ncells; ++p) {
      // The range starts from the cell's own value, so at a local maximum hi equals phi(p) and no
      // face may be extrapolated above it.
      real lo = rc.phi(p), hi = rc.phi(p);
      for (int k = 1; k <= g.ncface(p); ++k) {
        lo = std::min(lo, rc.phi(g.cell2cell(k, p)));
        hi = std::max(hi, rc.phi(g.cell2cell(k, p)));
      }
      limited += (lx(p) != rc.gx(p) || ly(p) != rc.gy(p)) ? 1 : 0;
      for (int k = 1; k <= g.ncface(p); ++k) {
        const real d = lx(p) * g.rx(k, p) + ly(p) * g.ry(k, p);
        const real d0 = std::fabs(rc.gx(p) * g.rx(k, p) + rc.gy(p) * g.ry(k, p));
        const real tol = slack * d0 + 1e-5f;
        // Codes 5 and 6 are bounded by the range over all neighbours, 7 and 8 face by face. With a
        // neighbour higher by 2, d must lie in 0 to 2; with one lower by 2, in -2 to 0.
        if (code <= 6) {
          EXPECT_LE(rc.phi(p) + d, hi + tol) << code << " cell " << p << " face " << k;
          EXPECT_GE(rc.phi(p) + d, lo - tol) << code << " cell " << p << " face " << k;
        } else {
          const real dphi = rc.phi(g.cell2cell(k, p)) - rc.phi(p);
          EXPECT_LE(d, std::max(dphi, 0.0f) + tol) << code << " cell " << p << " face " << k;
          EXPECT_GE(d, std::min(dphi, 0.0f) - tol) << code << " cell " << p << " face " << k;
        }
      }
    }
    EXPECT_GT(limited, 5) << code;

    // The two-component evaluator limits by codes 1 to 6 only.
    array1<real> ux = rc.gx, uy = rc.gy, vx = rc.gx, vy = rc.gy;
    // The same field is passed for both components, so each result can be compared directly with
    // the scalar one in lx and ly.
    gradient_vector_limited(rc.run, rc.run.der_state.grad_op_all, code, rc.phi, rc.phi, ux, uy, vx, vy);
    for (int p = 1; p <= g.ncells; ++p) {
      if (code <= 6) {
        EXPECT_FLOAT_EQ(ux(p), lx(p));
        EXPECT_FLOAT_EQ(vy(p), ly(p));
      } else {
        EXPECT_FLOAT_EQ(ux(p), rc.gx(p));
        EXPECT_FLOAT_EQ(vy(p), rc.gy(p));
      }
    }
  }
}

TEST(GradientLimiters, CodesThatLimitNothing) {
  // Code 2 makes der_init fill the spacing ratios that the ratio limiters below are handed.
  rough_case rc(2);
  for (int code : {0, -1, 9}) {
    array1<real> lx = rc.gx, ly = rc.gy;
    apply_limiter(rc.run, rc.phi, code, lx, ly);
    EXPECT_EQ(lx.vec(), rc.gx.vec()) << code;
    EXPECT_EQ(ly.vec(), rc.gy.vec()) << code;
  }
  // Ratio limiters never touch polygon cells.
  grid_geometry poly = rc.run.geometry;
  // Only this copy of the geometry counts its cells as polygons; the run and its spacing ratios
  // stay as built.
  poly.ncellpoly = poly.ncells;
  for (int code = 1; code <= 4; ++code) {
    array1<real> lx = rc.gx, ly = rc.gy;
    apply_limiter(poly, rc.run.der_state.spacing_ratio_x, rc.run.der_state.spacing_ratio_y, rc.phi, code, lx, ly);
    EXPECT_EQ(lx.vec(), rc.gx.vec()) << code;
  }
}

TEST(GradientLimiters, RatioLimiterCases) {
  // Three uniform columns: the middle cell (2) sees its west and east
  // neighbours across faces 4 and 2.
  model_run run;
  test::build_rect_grid(run, test::cartesian_rects({0, 1, 2, 3}, {0, 1}));
  const grid_geometry& g = run.geometry;
  array1<real> sx, sy;
  spacing_ratios(g, sx, sy);
  struct row {
    real west, centre, east;
    real expect;  // factor on dphidx of the middle cell
  };
  const row rows[] = {
      {1.0f, 2.0f, 3.0f, 1.0f},           // equal slopes: r = 1
      {1.0f, 2.0f, 1.5f, 0.0f},           // a local maximum: r < 0
      {2.0f, 2.0f, 5.0f, 1.0f},           // no west difference: not limited
      {1.0f, 2.0f, 2.5f, 2.0f / 3.0f},    // r = 0.5, minmod
  };
  for (const row& r : rows) {
    // With gx set to 1, the limited value in the middle cell is the factor itself. The last row
    // has differences 1 and 0.5, so minmod gives 0.5 / 0.75 = 2/3.
    array1<real> phi(g.ncellsD, 0.0f), gx(g.ncellsD, 1.0f), gy(g.ncellsD, 0.0f);
    phi(1) = r.west;
    phi(2) = r.centre;
    phi(3) = r.east;
    limit_ratio(g, sx, sy, ratio_limiter_minmod, phi, gx, gy);
    EXPECT_NEAR(gx(2), r.expect, 1e-5) << r.west << " " << r.centre << " " << r.east;
  }
}
