#pragma once
// Checks a grid record once its geometry routine has run: the extents of
// its arrays and the seven invariants that every grid kind keeps.
//
//   1 every face of an active cell has a neighbour, and an active
//     neighbour's face_back leads back to the cell;
//   2 a face between two active cells has the same ds, dn, dcc, dsxy on both
//     sides and opposite normals (fnx, fny, dsx, dsy, dnx, dny);
//   3 dsx, dsy, dnx, dny are the normal times ds or dn, dsxy = ds / dn;
//   4 (rx, ry) = (rnx, rny) + (rpx, rpy);
//   5 Cartesian and telescoping grids: the normal of direction code 1-4 is
//     (0, 1), (1, 0), (0, -1), (-1, 0);
//   6 face_own lists each shared face once (by the lower-numbered cell) and
//     each open face by its active cell, ascending; ghost cells own
//     nothing; face_own_x / face_own_y split the list by axis;
//   7 Cartesian and telescoping grids: simple_cells and joint_cells hold
//     every active cell exactly once, ascending.
//
// Each failure is one line that begins with "invariant N:" (or "extent:").

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/grid_record.h"

namespace xur::test {

// At most `limit` failure lines; none when the record holds.
std::vector<std::string> grid_invariant_failures(const grid_geometry& g, std::size_t limit = 20);

// For EXPECT_TRUE(grid_invariants_hold(run.geometry)).
::testing::AssertionResult grid_invariants_hold(const grid_geometry& g);

}  // namespace xur::test
