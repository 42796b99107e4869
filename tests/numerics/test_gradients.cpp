/*
 * Tests gradient operators from card input through setup to evaluation on small rectangle grids.
 * Most tests build a complete run in which der_init makes two operators, one over all cells and
 * one restricted to wet cells, and then apply them to a field whose gradient is known. Other tests
 * change the wet flags afterwards and check that an update or a rebuild brings the wet operator in
 * line with them. The card tests need only default settings and a card stream, and look at the
 * stored settings, the messages and the stops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "frame/card_values.h"
#include "numerics/gradient_cards.h"
#include "numerics/gradient_evaluation.h"
#include "numerics/gradient_operators.h"
#include "numerics/interpolation.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/grid_builder.h"

using namespace xur;
using xur::test::rect;
using gm = xur::gradient_method;

namespace {

// A run on a grid of rectangles with every cell wet, its face weights and
// both operators built by `method`.
struct grid_run {
  // Has to stay ahead of run: members are initialised in declaration order, and the reference
  // binds to what cap holds.
  test::captured_run cap{"gradients"};
  model_run& run = *cap.run;
  explicit grid_run(const std::vector<rect>& cells, gm method = gm::cell_based_green_gauss,
                    bool skewness = true) {
    // Order matters here. der_default resets the settings, so the method is chosen after it, and
    // the wet flags, skewness switch and node weights must be in place before der_init builds the
    // operators and possibly replaces the method.
    test::build_rect_grid(run, cells);
    const int nd = run.geometry.ncellsD;
    run.flow.iwet.resize(nd, 1);
    run.flow.iwet1.resize(nd, 1);
    run.flow_constants.SKEWNESS_CORRECTION = skewness;
    der_default(run);
    run.der_settings.der_method = method;
    interp_cell2node_init(run);
    der_init(run);
  }
  const grid_geometry& g() const { return run.geometry; }
  array1<real> field(real (*f)(real, real)) const {
    array1<real> phi(g().ncellsD);
    // Runs to ncellsD and not ncells, because the stencils of border cells also read ghost values.
    for (int i = 1; i <= g().ncellsD; ++i) phi(i) = f(g().x(i), g().y(i));
    return phi;
  }
};

real linear(real x, real y) { return 3.0f * x - 2.0f * y; }

// Twenty cells in 5 columns and 4 rows, numbered along x first, so column c of row r is cell 5 (r
// - 1) + c. The drying tests rely on this numbering.
std::vector<rect> cartesian_5x4() {
  return test::cartesian_rects({0, 10, 20, 30, 40, 50}, {0, 10, 20, 30, 40});
}

// The same cells in another numbering: reversed, so coarse cells come
// before fine ones where they came after, and the other way round.
std::vector<rect> reversed(std::vector<rect> r) {
  std::reverse(r.begin(), r.end());
  return r;
}

}  // namespace

TEST(Gradients, LinearFieldIsExact) {
  struct row {
    const char* name;
    std::vector<rect> cells;
    gm method;
  };
  const gm ls = gm::cell_based_weighted_least_squares;
  const row rows[] = {
      {"cartesian CBGG", cartesian_5x4(), gm::cell_based_green_gauss},
      {"cartesian CBWLSFS", cartesian_5x4(), ls},
      {"cartesian CBFD", cartesian_5x4(), gm::cell_based_finite_difference},
      {"uneven cartesian CBWLSFS", test::cartesian_rects({0, 1, 3, 7, 8}, {0, 2, 3, 6}), ls},
      // Cells of a kilometre: the least-squares determinant is tiny in
      // absolute terms but the stencil is well spread.
      {"1 km cartesian CBWLSFS", test::cartesian_rects({0, 1000, 2000, 3000}, {0, 1000, 2000, 3000}), ls},
      {"telescoping CBWLSFS", test::telescoping_rects(), ls},
      {"telescoping CBWLSFS renumbered", reversed(test::telescoping_rects()), ls},
  };
  for (const row& r : rows) {
    grid_run gr(r.cells, r.method);
    const array1<real> phi = gr.field(linear);
    array1<real> gx(gr.g().ncellsD, 0.0f), gy(gr.g().ncellsD, 0.0f);
    // With every cell wet the two operators must agree, so both are held to the same exact
    // gradient.
    for (const grad_op* op : {&gr.run.der_state.grad_op_all, &gr.run.der_state.grad_op_wet}) {
      gradient_limited(gr.g(), gr.run.der_state, *op, 0, phi, gx, gy);
      for (int i = 1; i <= gr.g().ncells; ++i) {
        EXPECT_NEAR(gx(i), 3.0f, 1e-5) << r.name << " cell " << i;
        EXPECT_NEAR(gy(i), -2.0f, 1e-5) << r.name << " cell " << i;
      }
    }
  }
}

TEST(Gradients, TelescopingGreenGaussIsExactAwayFromFineJointCells) {
  // At a fine cell beside a coarse one the linear face value lies off the
  // face's mid-point, so plain Green-Gauss is only exact elsewhere; this is
  // what the cell-reconstruction correction is for.
  grid_run gr(test::telescoping_rects(), gm::cell_based_green_gauss);
  const grid_geometry& g = gr.g();
  const array1<real> phi = gr.field(linear);
  array1<real> gx(g.ncellsD, 0.0f), gy(g.ncellsD, 0.0f);
  gradient_limited(g, gr.run.der_state, gr.run.der_state.grad_op_all, 0, phi, gx, gy);
  int exact = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    // Cells narrower than 1.5 count as fine. Only those that are also in the joint list are
    // skipped; coarse joint cells are still checked.
    const bool fine = g.dx(i) < 1.5f;
    bool joint = false;
    for (int n = 1; n <= g.ncelljoint; ++n) joint = joint || g.joint_cells(n) == i;
    if (fine && joint) continue;
    EXPECT_NEAR(gx(i), 3.0f, 1e-5) << i;
    EXPECT_NEAR(gy(i), -2.0f, 1e-5) << i;
    ++exact;
  }
  // Guards against a grid or joint list that would have nearly all cells skipped and let the loop
  // pass without testing much.
  EXPECT_GT(exact, 10);
}

TEST(Gradients, CbggcrConvergesOnTelescopingGridInAnyNumbering) {
  for (const auto& cells : {test::telescoping_rects(), reversed(test::telescoping_rects())}) {
    grid_run gr(cells, gm::cell_based_green_gauss_cell_reconstruction);
    const grid_geometry& g = gr.g();
    // Without joint cells, or with the method replaced during setup, the loops below would pass
    // without using the reconstruction at all.
    ASSERT_GT(g.ncelljoint, 0);
    ASSERT_EQ(gr.run.der_settings.der_method, gm::cell_based_green_gauss_cell_reconstruction);
    const array1<real> phi = gr.field(linear);
    array1<real> gx(g.ncellsD, 0.0f), gy(g.ncellsD, 0.0f);
    // The correction at joint cells uses the gradient it is correcting, so one call is not enough.
    // gx and gy start at 0 and carry each result into the next call until the values settle.
    for (int it = 0; it < 40; ++it)
      gradient_limited(g, gr.run.der_state, gr.run.der_state.grad_op_wet, 0, phi, gx, gy);
    for (int n = 1; n <= g.ncelljoint; ++n) {
      const int c = g.joint_cells(n);
      EXPECT_NEAR(gx(c), 3.0f, 1e-4) << "joint cell " << c;
      EXPECT_NEAR(gy(c), -2.0f, 1e-4) << "joint cell " << c;
    }
  }
}

TEST(Gradients, FiniteDifferencesAreExactForQuadraticsOnUnevenSpacing) {
  // Centres of the three columns at 1.25, 3.25 and 4.25: hm = 2, hp = 1.
  grid_run gr(test::cartesian_rects({0, 2.5f, 4, 4.5f}, {0, 1, 2, 3}), gm::cell_based_finite_difference);
  const array1<real> phi = gr.field([](real x, real) { return x * x; });
  real gx = 0.0f;
  // Cell 5 is the centre of the 3 x 3 grid. Its one-sided slopes are (10.5625 - 1.5625) / 2 = 4.5
  // and (18.0625 - 10.5625) / 1 = 7.5. Weighted by the opposite spacings they give (1 * 4.5 + 2 *
  // 7.5) / 3 = 6.5, which is 2 * 3.25. A plain difference across both neighbours would give 5.5.
  cell_ddx(gr.run.der_state.grad_op_all, 5, phi, gx);  // the middle cell
  EXPECT_NEAR(gx, 2.0f * 3.25f, 1e-4);
}

TEST(Gradients, DerivativeCards) {
  struct row {
    const char* card;
    gm method;
    int power, limiter;
  };
  const gm cr = gm::cell_based_green_gauss_cell_reconstruction;  // the default
  // Each row lists all three settings, so a card that also disturbed another one would fail. The
  // defaults are power 2 and no limiter, and powers outside 0 to 2 are clamped: -3 becomes 0 and 7
  // becomes 2.
  const row rows[] = {
      {"SPATIAL_DERIVATIVE_SCHEME CELL_BASED_GREEN_GAUSS", gm::cell_based_green_gauss, 2, 0},
      {"SPATIAL_DERIVATIVES CBFD", gm::cell_based_finite_difference, 2, 0},
      {"SPATIAL_DERIVATIVE CELL-BASED_WEIGHTED-LEAST-SQUARES", gm::cell_based_weighted_least_squares, 2, 0},
      {"INVERSE_DISTANCE_POWER -3", cr, 0, 0},
      {"INVERSE_DISTANCE_POWER 7", cr, 2, 0},
      {"SLOPE_LIMITER VAN_LEER", cr, 2, 2},
      {"SLOPE_LIMITER LCDV", cr, 2, 8},
  };
  for (const row& r : rows) {
    // A fresh run per card keeps one row's setting from leaking into the next.
    test::captured_run cap;
    model_run& run = *cap.run;
    der_default(run);
    card_stream cards;
    cards.open_text(r.card);
    // The stream must be moved to a line before its keyword can be read; der_cards then takes the
    // value from the same line.
    ASSERT_TRUE(cards.next_line());
    EXPECT_TRUE(der_cards(run, cards, cards.keyword())) << r.card;
    EXPECT_EQ(run.der_settings.der_method, r.method) << r.card;
    EXPECT_EQ(run.der_settings.inv_dist_power, r.power) << r.card;
    EXPECT_EQ(run.der_settings.slope_limiter, r.limiter) << r.card;
  }
}

TEST(Gradients, CardsThatChangeNothingOrStop) {
  test::captured_run cap;
  model_run& run = *cap.run;
  der_default(run);
  card_stream cards;
  // Five cards in one stream, consumed in this order by the next_line calls below. The run is
  // shared, so settings stay from one card to the next.
  cards.open_text("SLOPE_LIMITER MUSCL\nSPATIAL_DERIVATIVE_METHOD NBGG\nGRID_ANGLE 3\n"
                  "INVERSE_DISTANCE_POWER 7\nSPATIAL_DERIVATIVE_METHOD cbgg\n");
  cards.next_line();
  EXPECT_TRUE(der_cards(run, cards, cards.keyword()));
  EXPECT_EQ(run.der_settings.slope_limiter, 4);
  // A method without a coefficient scheme falls back to CBGG with a warning.
  cards.next_line();
  EXPECT_TRUE(der_cards(run, cards, cards.keyword()));
  EXPECT_EQ(run.der_settings.der_method, gm::cell_based_green_gauss);
  EXPECT_TRUE(cap.console_has({"WARNING: Spatial derivative method NBGG is not available"}));
  cards.next_line();
  // False means the keyword is not a derivative card, which is different from a derivative card
  // with a bad value: that one throws.
  EXPECT_FALSE(der_cards(run, cards, cards.keyword()));
  // A power outside its range is clamped, and said so.
  cards.next_line();
  EXPECT_TRUE(der_cards(run, cards, cards.keyword()));
  EXPECT_EQ(run.der_settings.inv_dist_power, 2);
  EXPECT_TRUE(cap.console_has({"WARNING: INVERSE_DISTANCE_POWER 7 is outside 0 to 2", "  2 is used"}));
  // An unknown method stops, naming the value, on the console and in the
  // diagnostic file.
  cards.next_line();
  EXPECT_THROW(der_cards(run, cards, cards.keyword()), fatal_stop);
  const std::vector<std::string> stop = {"ERROR: Invalid spatial derivative method or scheme: cbgg",
                                         "  Card: SPATIAL_DERIVATIVE_METHOD cbgg"};
  EXPECT_TRUE(cap.console_has(stop));
  const auto file = cap.file();
  // Searching for the two lines as a sequence requires them to stand next to each other in the
  // file, in this order, whatever else was written there.
  EXPECT_NE(std::search(file.begin(), file.end(), stop.begin(), stop.end()), file.end());
}

// An unknown limiter word stops like an unknown option word of any other
// card, naming the card's words, and leaves the limiter as it was.
TEST(Gradients, UnknownSlopeLimiterStops) {
  test::captured_run cap;
  model_run& run = *cap.run;
  der_default(run);
  card_stream cards;
  // The second argument names the source, which the stop message repeats in its line about the
  // card's position.
  cards.open_text("SLOPE_LIMITER SUPERBEE\n", "case.xrcards");
  cards.next_line();
  EXPECT_THROW(der_cards(run, cards, cards.keyword()), fatal_stop);
  EXPECT_EQ(run.der_settings.slope_limiter, 0);
  EXPECT_EQ(test::as_written(cap.file()),
            test::as_written({"", "ERROR: Unknown option word for SLOPE_LIMITER: SUPERBEE", "  Line 1 of case.xrcards",
                              "  The card's words, nearest first: NONE, VAN_LEER, MUSCL, BJ, BJV, MINMOD, LCD, LCDV, "
                              "VAN_ALBADA"}));
}

TEST(Gradients, MethodDemotionAndOperatorMembers) {
  struct row {
    const char* name;
    std::vector<rect> cells;
    bool skewness;
    gm method;
  };
  const gm gg = gm::cell_based_green_gauss, cr = gm::cell_based_green_gauss_cell_reconstruction;
  const row rows[] = {
      {"cartesian", cartesian_5x4(), true, gg},
      {"telescoping, skewness off", test::telescoping_rects(), false, gg},
      {"telescoping, skewness on", test::telescoping_rects(), true, cr},
  };
  for (const row& r : rows) {
    // The reconstruction method is requested in each row. It survives only where the grid has
    // joint cells and the skewness correction is on; otherwise der_init falls back to plain
    // Green-Gauss.
    grid_run gr(r.cells, cr, r.skewness);
    EXPECT_EQ(gr.run.der_settings.der_method, r.method) << r.name;
    const grad_op& op = gr.run.der_state.grad_op_wet;
    EXPECT_EQ(op.method, r.method) << r.name;
    EXPECT_EQ(op.kind, 1);
    EXPECT_EQ(gr.run.der_state.grad_op_all.kind, 0);
    // The members for the correction are filled only for the reconstruction method, so code
    // reading them has to test the method first.
    EXPECT_EQ(op.ncx.empty(), r.method != cr) << r.name;
    EXPECT_EQ(op.wc_yx.empty(), r.method != cr) << r.name;
    EXPECT_TRUE(op.wc_xx.empty() && op.wc_yy.empty()) << r.name;  // meshes only
    // The 20 cells of the 5 x 4 grid mark the Cartesian row, which needs 3 stencil entries per
    // cell; the telescoping rows need 7.
    EXPECT_EQ(op.nstencil, r.cells.size() == 20 ? 3 : 7) << r.name;
    // Ghost cells supply values to other stencils but own none, so their entry counts must be 0 in
    // both operators.
    for (int i = gr.g().ncells + 1; i <= gr.g().ncellsD; ++i) {
      EXPECT_EQ(op.nx(i) + op.ny(i) + gr.run.der_state.grad_op_all.nx(i), 0) << r.name << " ghost " << i;
    }
    EXPECT_TRUE(gr.run.der_state.spacing_ratio_x.empty());  // no limiter
  }
  // The names are padded with blanks, so they have to be trimmed before they are compared.
  EXPECT_EQ(std::string(rtrim(der_method_names[1])), "CBGG");
}

TEST(Gradients, FiniteDifferencesRefuseTelescopingGrids) {
  // Set up by hand, because grid_run calls der_init in its constructor: the throw would leave no
  // object whose console could be examined.
  test::captured_run cap;
  model_run& run = *cap.run;
  test::build_rect_grid(run, test::telescoping_rects());
  run.flow.iwet.resize(run.geometry.ncellsD, 1);
  run.flow.iwet1.resize(run.geometry.ncellsD, 1);
  run.der_settings.der_method = gm::cell_based_finite_difference;
  interp_cell2node_init(run);
  EXPECT_THROW(der_init(run), fatal_stop);
  EXPECT_TRUE(cap.console_has({"ERROR: Cannot use CBFD scheme for Telescoping or Unstructured Grids"}));
}

TEST(Gradients, WetOperatorFollowsDrying) {
  for (gm method : {gm::cell_based_green_gauss, gm::cell_based_weighted_least_squares,
                    gm::cell_based_finite_difference}) {
    grid_run gr(cartesian_5x4(), method);
    const int code = static_cast<int>(method);
    model_run& run = gr.run;
    const grad_op& wet = run.der_state.grad_op_wet;
    const int dry = 8;  // column 3, row 2: four active neighbours
    // Only the current flag changes; iwet1 still says wet. der_update finds the cells to rebuild
    // from the difference between the two levels.
    run.flow.iwet(dry) = 0;
    der_update(run);
    // The dried cell and its four neighbours are rebuilt, since a neighbour's stencil may still
    // refer to the dried cell; 1 + 4 = 5.
    EXPECT_EQ(run.der_state.nupdate_cells, 5) << code;
    EXPECT_EQ(wet.nx(dry) + wet.ny(dry), 0) << code;
    for (int i = 1; i <= gr.g().ncells; ++i) {
      for (int j = 1; j <= wet.nx(i); ++j) EXPECT_NE(wet.idx_x(j, i), dry) << code << " cell " << i;
      for (int j = 1; j <= wet.ny(i); ++j) EXPECT_NE(wet.idx_y(j, i), dry) << code << " cell " << i;
    }
    EXPECT_GT(run.der_state.grad_op_all.nx(dry), 0);  // the all-cells operator never changes
    // Bringing the previous level up to date removes the difference, so a second update finds
    // nothing to do.
    run.flow.iwet1 = run.flow.iwet;
    der_update(run);
    EXPECT_EQ(run.der_state.nupdate_cells, 0) << code;
  }
}

TEST(Gradients, RebuildAfterStartStateFollowsCurrentWetFlags) {
  // A start state that dries a margin without touching the previous level:
  // the rebuild must not rely on the difference of the two.
  for (gm method : {gm::cell_based_green_gauss, gm::cell_based_weighted_least_squares}) {
    grid_run gr(cartesian_5x4(), method);
    const int code = static_cast<int>(method);
    model_run& run = gr.run;
    for (int i = 1; i <= 5; ++i) run.flow.iwet(i) = 0;    // the bottom row
    // Cells 10 and 15 are the last ones in rows 2 and 3.
    run.flow.iwet(10) = run.flow.iwet(15) = 0;          // and part of the east column
    der_rebuild_wet(run);
    const grad_op& wet = run.der_state.grad_op_wet;
    for (int i = 1; i <= gr.g().ncells; ++i) {
      if (run.flow.iwet(i) == 1) {
        // Cells that stay wet must keep a stencil even though neighbours were lost, while dry ones
        // must end with none.
        EXPECT_GT(wet.nx(i) + wet.ny(i), 0) << code << " cell " << i;
      } else {
        EXPECT_EQ(wet.nx(i) + wet.ny(i), 0) << code << " cell " << i;
      }
    }
  }
}

TEST(Gradients, LeastSquaresCellWithoutWetSpreadGetsEmptyStencil) {
  // A wet cell whose active and ghost neighbours are all dry.
  grid_run gr(cartesian_5x4(), gm::cell_based_weighted_least_squares);
  model_run& run = gr.run;
  // The loop includes the ghosts, as a wet ghost would count as a further point for the fit.
  for (int i = 1; i <= run.geometry.ncellsD; ++i) run.flow.iwet(i) = 0;
  run.flow.iwet(8) = 1;
  // Cells 8 and 9 lie side by side in row 2, so each sees the other in x and nothing in y. The
  // least-squares determinant is then 0, and the cells must get an empty stencil instead of a
  // division by it.
  run.flow.iwet(9) = 1;  // one wet neighbour: all wet points on a line
  der_rebuild_wet(run);
  EXPECT_EQ(run.der_state.grad_op_wet.nx(8) + run.der_state.grad_op_wet.ny(8), 0);
  EXPECT_EQ(run.der_state.grad_op_wet.nx(9) + run.der_state.grad_op_wet.ny(9), 0);
}
