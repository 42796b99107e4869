// The invariant checker on a small record built by hand: a row of three
// 10 m cells, west to east, with a ghost cell behind every open face.

#include "grid_invariants.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/grid_builder.h"

namespace {

using xur::grid_geometry;
using xur::test::grid_invariant_failures;
using xur::test::grid_invariants_hold;

// Tests the invariant checker itself on a record small enough to fill by hand. row_of_three() lets
// build_cells() lay out the connectivity and then writes the geometry that follows for 10 m
// squares. One test shows that the checker accepts this record; the other breaks one thing at a
// time in a fresh copy and expects the first failure to name the matching invariant.
grid_geometry row_of_three() {
  grid_geometry g;
  // Connectivity, centres and ghost cells as a reader leaves them; the rest
  // is filled here by hand, independently of the geometry routines.
  xur::test::build_cells(g, xur::test::cells_from_rects(xur::test::cartesian_rects({0, 10, 20, 30}, {0, 10})));
  // Three cells plus eight ghosts: three north, three south and one at each end.
  const int nd = g.ncellsD;  // 11
  g.ncellsimple = 3;
  // Faces count from 1, so entry 0 is filler here and in the normals below.
  const int opposite[5] = {0, 3, 4, 1, 2};
  const double nx[5] = {0, 0, 1, 0, -1}, ny[5] = {0, 1, 0, -1, 0};
  for (auto* a : {&g.x_global, &g.y_global, &g.areap, &g.zbx, &g.zby}) a->resize(nd);
  for (auto* a : {&g.nface_own, &g.nface_own_x, &g.nface_own_y}) a->resize(nd);
  for (auto* a : {&g.face_back, &g.face_own}) a->resize(4, nd);
  g.face_own_x.resize(2, nd);
  g.face_own_y.resize(2, nd);
  for (auto* a : {&g.ds, &g.fnx, &g.fny, &g.dsx, &g.dsy, &g.dn, &g.dnx, &g.dny, &g.dsxy, &g.dcc, &g.rx, &g.ry,
                  &g.rnx, &g.rny, &g.rpx, &g.rpy}) {
    a->resize(4, nd);
  }
  for (int i = 1; i <= 3; ++i) {
    for (int k = 1; k <= 4; ++k) {
      g.face_back(k, i) = opposite[k];
      g.ds(k, i) = g.dn(k, i) = g.dcc(k, i) = 10.0f;
      // The diffusion weight is ds / dn, here 10 / 10.
      g.dsxy(k, i) = 1.0f;
      g.fnx(k, i) = nx[k];
      g.fny(k, i) = ny[k];
      g.dsx(k, i) = g.dnx(k, i) = 10.0f * nx[k];
      g.dsy(k, i) = g.dny(k, i) = 10.0f * ny[k];
      // From the cell centre to the face is 5 m straight along the normal, so r equals its normal
      // part, and rpx and rpy are given no value.
      g.rx(k, i) = g.rnx(k, i) = 5.0f * nx[k];
      g.ry(k, i) = g.rny(k, i) = 5.0f * ny[k];
    }
    // Cell 1 owns all its faces, cells 2 and 3 all but the west face.
    const int owned = i == 1 ? 4 : 3;
    g.nface_own(i) = owned;
    // West is face 4, the last one, so leaving it out still gives the plain run 1, 2, 3.
    for (int m = 1; m <= owned; ++m) g.face_own(m, i) = m;
    g.nface_own_y(i) = 2;
    g.face_own_y(1, i) = 1;
    g.face_own_y(2, i) = 3;
    g.nface_own_x(i) = i == 1 ? 2 : 1;
    g.face_own_x(1, i) = 2;
    if (i == 1) g.face_own_x(2, i) = 4;
  }
  g.simple_cells.resize(3);
  for (int i = 1; i <= 3; ++i) g.simple_cells(i) = i;
  return g;
}

TEST(GridInvariants, HandBuiltRowHoldsAndOwnsTenFaces) {
  const grid_geometry g = row_of_three();
  EXPECT_TRUE(grid_invariants_hold(g));
  int owned = 0;
  // Ghost cells are summed too, so a face owned by one of them would spoil the total of 4 + 3 + 3.
  for (int i = 1; i <= g.ncellsD; ++i) owned += g.nface_own(i);
  EXPECT_EQ(owned, 10);  // two shared faces and eight open ones
}

TEST(GridInvariants, EachFaultIsReportedUnderItsInvariant) {
  struct fault {
    const char* what;
    std::function<void(grid_geometry&)> apply;
    const char* reported;
  };
  const fault faults[] = {
      {"west face of cell 2 leads to cell 3", [](grid_geometry& g) { g.cell2cell(4, 2) = 3; }, "invariant 1"},
      {"a face without neighbour", [](grid_geometry& g) { g.cell2cell(1, 3) = 0; }, "invariant 1"},
      {"shared face longer on one side",
       [](grid_geometry& g) {
         // The vector part and the weight follow the new length, 9 / 10 = 0.9, so that invariant 3
         // still holds and the mismatch with the 10 m on cell 2's west face is what gets reported.
         g.ds(2, 1) = 9.0f;
         g.dsx(2, 1) = 9.0f;
         g.dsxy(2, 1) = 0.9f;
       },
       "invariant 2"},
      {"diffusion weight not ds / dn", [](grid_geometry& g) { g.dsxy(1, 1) = 2.0f; }, "invariant 3"},
      {"split of r broken", [](grid_geometry& g) { g.rpx(3, 2) = 1.0f; }, "invariant 4"},
      {"north face with a south code",
       [](grid_geometry& g) {
         g.face_dir(1, 3) = 3;
       },
       "invariant 5"},
      {"cell 2 also owns its west face",
       [](grid_geometry& g) {
         g.nface_own(2) = 4;
         g.face_own(4, 2) = 4;
       },
       "invariant 6"},
      {"faces owned out of order",
       [](grid_geometry& g) {
         g.face_own(1, 1) = 2;
         g.face_own(2, 1) = 1;
       },
       "invariant 6"},
      {"a ghost cell owns a face", [](grid_geometry& g) { g.nface_own(6) = 1; }, "invariant 6"},
      {"x list misses a face", [](grid_geometry& g) { g.nface_own_x(1) = 1; }, "invariant 6"},
      {"cell 3 in both cell lists",
       [](grid_geometry& g) {
         g.ncelljoint = 1;
         g.joint_cells.resize(1, 3);
       },
       "invariant 7"},
      {"per-face array of the wrong extent", [](grid_geometry& g) { g.dcc.resize(4, 10); }, "extent"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    grid_geometry g = row_of_three();
    f.apply(g);
    const auto failures = grid_invariant_failures(g);
    // front() below needs a non-empty list, hence an assertion that leaves the test.
    ASSERT_FALSE(failures.empty());
    // The first failure alone is compared, by its prefix; a fault may break further invariants
    // after it.
    EXPECT_EQ(failures.front().rfind(f.reported, 0), 0u) << failures.front();
  }
}

}  // namespace
