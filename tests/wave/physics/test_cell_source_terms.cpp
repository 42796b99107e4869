// The assembly of a run's system: the turning rate of depth refraction
// against its textbook form, reflection into the mirrored bin, and the
// rules for end rows, cell types, wind and diffraction.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "column_case.h"
#include "wave/physics/cell_source_terms.h"
#include "wave/physics/reflection_lookup.h"

namespace xur {
namespace {

using test::column_case;
using test::pi;

int assemble(column_case& c, int q, int r, int source_column = 0) {
  return cell_source_terms(*c.run, {column_case::i, q, r, column_case::freq, column_case::df, 1, source_column});
}

// An interior row over a bed falling 0.2 m across the column (dh/dx =
// -0.02): waves of bin 24 (30 degrees) turn towards the shallower water,
// leaving through the bin's lower face and arriving from bin 25.
TEST(CellSourceTerms, DepthRefractionTurningRate) {
  column_case flat(3, 1, 35, 5.0f, 10.0f);
  flat.kinematics(1, 3, 5.0f);
  const int n = assemble(flat, 1, 3);
  column_case slope(3, 1, 35, 5.0f, 10.0f);
  slope.set_edge_depths(5.1f, 4.9f);
  slope.kinematics(1, 3, 5.0f);
  ASSERT_EQ(assemble(slope, 1, 3), n);

  const int p = slope.var(1, 2, 24);
  const double ct_hi = slope.col().sys_coef(5, p);
  const double ct_lo_out = slope.col().sys_coef(1, p) - flat.col().sys_coef(1, p);
  EXPECT_EQ(slope.col().sys_link(5, p), slope.var(1, 2, 25));
  EXPECT_EQ(slope.col().sys_coef(4, p), 0.0f);
  EXPECT_NEAR(ct_hi, -0.07245, 0.01 * 0.07245);
  EXPECT_NEAR(ct_lo_out, 0.06227, 0.01 * 0.06227);

  // Holthuijsen's c_theta = (1/k)(d sigma/dh)(sin theta dh/dx) over the bin
  // width at the faces 27.5 and 32.5 degrees, by numpy.
  const auto lines = test::reference_lines("refraction");
  if (lines.empty() && !HasFailure()) GTEST_SKIP() << "no python3 with numpy";
  ASSERT_EQ(lines.size(), 1u);
  const double ds = std::stod(lines[0][2]);
  const double want_lo = std::stod(lines[0][3]);
  const double want_hi = std::stod(lines[0][4]);
  EXPECT_NEAR(ds, 0.054635, 2e-6);
  EXPECT_NEAR(ct_hi, want_hi, 0.01 * std::fabs(want_hi));
  EXPECT_NEAR(ct_lo_out, -want_lo, 0.01 * std::fabs(want_lo));
  std::printf("turning rates: ct+ %.6f (numpy %.6f), |ct-| %.6f (numpy %.6f), dsigma/dh %.6f\n", ct_hi, want_hi,
              ct_lo_out, -want_lo, ds);
}

// Under a current nearly square to the waves the Doppler shift, and with
// it the turning rate, differs from face to face: each bin face takes the
// root of the relation along its own direction (the lower face of a bin is
// the upper face of the bin below). The model's iteration converges on the
// root, so the rates agree with numpy's to single precision.
TEST(CellSourceTerms, DepthRefractionUnderACurrent) {
  const auto lines = test::reference_lines("refraction_current");
  if (lines.empty() && !HasFailure()) GTEST_SKIP() << "no python3 with numpy";
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 6u);
  const real u = std::stof(lines[0][1]), v = std::stof(lines[0][2]);
  const double rate[3] = {std::stod(lines[0][3]), std::stod(lines[0][4]), std::stod(lines[0][5])};

  column_case flat(3, 1, 35, 5.0f, 10.0f);
  flat.set_current(u, v);
  flat.kinematics(1, 3, 5.0f);
  const int n = assemble(flat, 1, 3);
  column_case slope(3, 1, 35, 5.0f, 10.0f);
  slope.set_current(u, v);
  slope.set_edge_depths(5.1f, 4.9f);
  slope.kinematics(1, 3, 5.0f);
  ASSERT_EQ(assemble(slope, 1, 3), n);

  // Bins 23 (faces 22.5 and 27.5 degrees) and 24 (27.5 and 32.5): a
  // negative rate leaves through the lower face (on the diagonal) and
  // arrives from the bin above (entry 5).
  for (int b : {23, 24}) {
    SCOPED_TRACE("bin " + std::to_string(b));
    const int p = slope.var(1, 2, b);
    const double lo = rate[b - 23], hi = rate[b - 22];
    EXPECT_NEAR(slope.col().sys_coef(5, p), hi, 2e-4 * std::fabs(hi));
    EXPECT_NEAR(slope.col().sys_coef(1, p) - flat.col().sys_coef(1, p), -lo, 2e-4 * std::fabs(lo));
  }
}

// The lateral coupling towards a reflecting wall, times Kr^2, links the bin
// at the angle 2 theta_r - theta_b of the same row.
TEST(CellSourceTerms, ReflectionIntoTheMirroredBin) {
  struct row {
    const char* what;
    int d1, d2;
    bool last;     // the wall above the last row, else below the first
    real angle;    // degrees
    int bin, mirror;  // mirror 0: couples nothing
  };
  const row rows[] = {
      {"last row, wall along the march", 1, 35, true, 0.0f, 16, 20},
      {"the same in a window of bins", 15, 21, true, 0.0f, 16, 20},
      {"first row, wall at 45 degrees", 1, 35, false, 45.0f, 30, 24},
      {"mirror beyond the bins in use", 1, 35, true, 45.0f, 10, 0},
      {"mirror beyond the window", 15, 21, true, 45.0f, 16, 0},
  };
  for (const row& t : rows) {
    const int wall_row = t.last ? 5 : 1;
    const int entry = t.last ? 3 : 2;
    column_case plain(5, t.d1, t.d2, 10.0f, 10.0f);
    plain.pass().cell_type(column_case::i, wall_row) = cell_water;  // the lateral coupling without a wall
    plain.kinematics(1, 5);
    column_case wall(5, t.d1, t.d2, 10.0f, 10.0f);
    wall.pass().cell_type(column_case::i, wall_row) = t.last ? cell_wall_above : cell_wall_below;
    wall.add_reflection_cell(wall_row, 0.5f, t.angle);
    wall.kinematics(1, 5);
    assemble(plain, 1, 5);
    assemble(wall, 1, 5);
    const int p = wall.var(1, wall_row, t.bin);
    const real lateral = plain.col().sys_coef(entry, p);
    ASSERT_LT(lateral, 0.0f) << t.what;
    EXPECT_FLOAT_EQ(wall.col().sys_coef(entry, p), 0.25f * lateral) << t.what;
    EXPECT_EQ(wall.col().sys_link(entry, p), t.mirror ? wall.var(1, wall_row, t.mirror) : 0) << t.what;
    EXPECT_EQ(wall.col().sys_coef(1, p), plain.col().sys_coef(1, p)) << t.what;
  }
}

TEST(CellSourceTerms, ReflectionListLookup) {
  column_case c(3, 1, 35, 10.0f, 10.0f);
  EXPECT_EQ(reflection_angle_at(*c.run, 2, 1), 0.0f);  // an empty list matches nothing
  c.add_reflection_cell(1, 0.7f, 30.0f);
  c.add_reflection_cell(1, 0.2f, -45.0f);  // the first match counts
  EXPECT_EQ(reflection_angle_at(*c.run, 2, 1), 30.0f);
  EXPECT_EQ(reflection_coef_at(*c.run, 2, 1), 0.7f);
  EXPECT_EQ(reflection_coef_at(*c.run, 2, 2), 0.0f);
  EXPECT_EQ(reflection_angle_at(*c.run, 3, 1), 0.0f);
}

// Entries of the end rows by cell type: a side row folds the coupling to
// the missing neighbour into its diagonal, a mirrored (or lee) side row
// drops it, any other keeps it without a link. Cells in a lee take in
// nothing from the previous column.
TEST(CellSourceTerms, EndRowsAndCellTypes) {
  auto build = [](int first_type, int last_type, int middle_type) {
    auto c = std::make_unique<column_case>(3, 1, 35, 10.0f, 10.0f);
    c->pass().cell_type(column_case::i, 1) = first_type;
    c->pass().cell_type(column_case::i, 3) = last_type;
    c->pass().cell_type(column_case::i, 2) = middle_type;
    c->kinematics(1, 3);
    for (int j = 1; j <= 3; ++j) {
      for (int b = 1; b <= 35; ++b) c->col().row_action(j, b) = 1e-3f;
    }
    assemble(*c, 1, 3);
    return c;
  };
  const auto open = build(cell_water, cell_water, cell_water);
  const auto folded = build(cell_side, cell_side, cell_water);
  const auto dropped = build(cell_side_mirrored, cell_side_mirrored, cell_water);
  const int up = 30, down = 6;  // bins heading up (60 degrees) and down (-60 degrees)
  const wave_column_state& o = open->col();
  const int p1 = open->var(1, 1, up), p3 = open->var(1, 3, down);
  ASSERT_LT(o.sys_coef(2, p1), 0.0f);
  EXPECT_EQ(o.sys_link(2, p1), 0);
  ASSERT_LT(o.sys_coef(3, p3), 0.0f);
  EXPECT_EQ(o.sys_link(3, p3), 0);
  EXPECT_FLOAT_EQ(folded->col().sys_coef(1, p1), o.sys_coef(1, p1) + o.sys_coef(2, p1));
  EXPECT_FLOAT_EQ(folded->col().sys_coef(1, p3), o.sys_coef(1, p3) + o.sys_coef(3, p3));
  EXPECT_EQ(folded->col().sys_coef(2, p1), 0.0f);
  EXPECT_EQ(dropped->col().sys_coef(1, p1), o.sys_coef(1, p1));
  EXPECT_EQ(dropped->col().sys_coef(2, p1), 0.0f);
  EXPECT_EQ(dropped->col().sys_coef(3, p3), 0.0f);
  // The end bins couple to no bin outside the run's bins.
  EXPECT_EQ(o.sys_link(4, open->var(1, 2, 1)), 0);
  EXPECT_EQ(o.sys_link(5, open->var(1, 2, 35)), 0);

  ASSERT_GT(o.sys_rhs(open->var(1, 2, 18)), 0.0f);
  for (int t : {cell_lee_wall_below, cell_lee_wall_above, cell_lee, cell_side_lee}) {
    const auto c = build(t, cell_side, t);
    for (int j : {1, 2}) EXPECT_EQ(c->col().sys_rhs(c->var(1, j, 18)), 0.0f) << "type " << t << " row " << j;
  }
}

// Without wind the forward march has no floor, no growth and no
// whitecapping (the diagonal does not depend on the upstream action); the
// backward pass keeps whitecapping. A wind raises the upstream action to
// the wind-sea floor and lowers the diagonal by the growth.
TEST(CellSourceTerms, WindAndWhitecapping) {
  struct outcome {
    real diag, action;
  };
  auto run_case = [](real n0, bool backward, real wind) {
    column_case c(3, 1, 35, 10.0f, 10.0f);
    c.col().backward_pass = backward;
    c.run->wave.spectrum.rec_wind_speed = wind;
    c.in().wind_peak = 0.88f;
    c.in().wind_weights.fill(1.0f);
    c.kinematics(1, 3);
    for (int j = 1; j <= 3; ++j) {
      for (int b = 1; b <= 35; ++b) c.col().row_action(j, b) = n0;
    }
    assemble(c, 1, 3);
    const int p = c.var(1, 2, 18);
    return outcome{c.col().sys_coef(1, p), c.col().row_action(2, 18)};
  };
  const outcome calm = run_case(0.0f, false, 0.0f);
  const outcome calm_sea = run_case(1e-3f, false, 0.0f);
  EXPECT_EQ(calm.action, 0.0f);
  EXPECT_EQ(calm_sea.diag, calm.diag);
  EXPECT_EQ(calm_sea.action, 1e-3f);
  const outcome back = run_case(0.0f, true, 0.0f);
  const outcome back_sea = run_case(1e-3f, true, 0.0f);
  EXPECT_EQ(back.diag, calm.diag);
  EXPECT_GT(back_sea.diag, back.diag);
  const outcome windy = run_case(0.0f, false, 10.0f);
  EXPECT_GT(windy.action, 0.0f);
  EXPECT_LT(windy.diag, calm.diag);
}

// akap above 1 applies only beyond source_column and where the column is
// flagged as not uniform along the rows; elsewhere kappa is at most 1.
TEST(CellSourceTerms, DiffractionCoefficientCap) {
  auto coupling = [](int source_column, int flag) {
    column_case c(3, 1, 35, 10.0f, 10.0f);
    c.run->wave.options.akap = 4.0f;
    c.pass().col_flag2.fill(flag);
    c.kinematics(1, 3);
    assemble(c, 1, 3, source_column);
    return c.col().sys_coef(4, c.var(1, 2, 18));  // -Kt on a flat bed without current
  };
  const real full = coupling(0, 1);
  ASSERT_LT(full, 0.0f);
  EXPECT_FLOAT_EQ(coupling(column_case::i, 1), full / 4);
  EXPECT_FLOAT_EQ(coupling(0, 0), full / 4);
  EXPECT_FLOAT_EQ(coupling(1, 1), full);
}

// Nonlinear transfer across the bins (nonln 1) drains a directional peak
// into its neighbours and leaves a directionally uniform sea alone; with
// no energy in the spectrum the frequency transfer is nothing.
TEST(CellSourceTerms, NonlinearDirectionTransfer) {
  auto diagonals = [](int nonln, bool peaked) {
    column_case c(3, 1, 35, 40.0f, 10.0f);  // the transfer grows with depth and action
    c.run->wave.options.nonln = nonln;
    c.kinematics(1, 3);
    for (int j = 1; j <= 3; ++j) {
      for (int b = 1; b <= 35; ++b) c.col().row_action(j, b) = peaked && b == 18 ? 10.0f : 1.0f;
    }
    assemble(c, 1, 3);
    std::vector<real> d;
    for (int b = 17; b <= 19; ++b) d.push_back(c.col().sys_coef(1, c.var(1, 2, b)));
    return d;
  };
  EXPECT_EQ(diagonals(1, false), diagonals(0, false));
  const std::vector<real> plain = diagonals(0, true), transfer = diagonals(1, true);
  std::printf("nonlinear: peak diagonal %.7g -> %.7g, neighbour %.7g -> %.7g\n", plain[1], transfer[1], plain[0],
              transfer[0]);
  EXPECT_GT(transfer[1], plain[1]);  // the peak loses
  EXPECT_LT(transfer[0], plain[0]);  // its neighbours gain
  EXPECT_LT(transfer[2], plain[2]);
}

}  // namespace
}  // namespace xur
