#pragma once
// A Cartesian grid record filled by hand as the grid reader leaves it
// (counts, maps, connectivity, centres, sizes and bed), for tests of the
// code that reads the record without needing a grid file.
//
// Three columns (widths 10, 20, 5) by two rows (heights 4, 6); cell types
// in grid-file order, column fastest: 1 1 0 / 1 2 1, so grid-file cell 3
// (column 3, row 1) is inactive:
//
//   row 2:   3 (gf 4)   4 (gf 5)   5 (gf 6)
//   row 1:   1 (gf 1)   2 (gf 2)   --(gf 3)
//
// Faces in direction order: 1 north, 2 east, 3 south, 4 west. Ghost cells
// 6 to 15 stand behind the open faces, numbered cell by cell, face by face.
// The depths are 1 to 6 in grid-file order, so zb = -(grid-file number).

#include "grid/grid_record.h"

namespace xur::test {

inline void fill_hand_grid(grid_settings& s, grid_geometry& g) {
  s.grid_type = 0;
  s.ni = 3;
  s.nj = 2;
  g.ncellsfull = 6;
  g.ncells = 5;
  g.ncellsD = 15;
  g.nfacemax = 4;
  const int n = g.ncellsD;

  g.cell_types = array1<int>(6);
  const int types[6] = {1, 1, 0, 1, 2, 1};
  for (int k = 1; k <= 6; ++k) g.cell_types(k) = types[k - 1];

  g.full2active = array1<int>(6);
  const int f2a[6] = {1, 2, 0, 3, 4, 5};
  for (int k = 1; k <= 6; ++k) g.full2active(k) = f2a[k - 1];
  g.active2full = array1<int>(n, 0);  // 0 for ghost cells
  const int a2f[5] = {1, 2, 4, 5, 6};
  for (int a = 1; a <= 5; ++a) g.active2full(a) = a2f[a - 1];

  g.ncface = array1<int>(n, 4);
  g.cell2cell = array2<int>(4, n, 0);
  const int c2c[5][4] = {
      {3, 2, 6, 7},     // cell 1
      {4, 8, 9, 1},     // cell 2: east of it lies the inactive cell
      {10, 4, 1, 11},   // cell 3
      {12, 5, 2, 3},    // cell 4
      {13, 14, 15, 4},  // cell 5: south of it lies the inactive cell
  };
  for (int i = 1; i <= 5; ++i)
    for (int k = 1; k <= 4; ++k) g.cell2cell(k, i) = c2c[i - 1][k - 1];
  // Each ghost leads back to its cell through the opposite face slot.
  const int opposite[4] = {3, 4, 1, 2};
  for (int i = 1; i <= 5; ++i)
    for (int k = 1; k <= 4; ++k) {
      const int c = g.cell2cell(k, i);
      if (c > g.ncells) g.cell2cell(opposite[k - 1], c) = i;
    }

  const real col_x[3] = {5.0f, 20.0f, 32.5f}, col_dx[3] = {10.0f, 20.0f, 5.0f};
  const real row_y[2] = {2.0f, 7.0f}, row_dy[2] = {4.0f, 6.0f};
  g.cell_i = array1<int>(n, 0);
  g.cell_j = array1<int>(n, 0);
  g.x = array1<real>(n);
  g.y = array1<real>(n);
  g.dx = array1<real>(n);
  g.dy = array1<real>(n);
  g.zb = array1<real>(n);
  for (int a = 1; a <= 5; ++a) {
    const int k = g.active2full(a);
    const int ci = (k - 1) % 3 + 1, cj = (k - 1) / 3 + 1;
    g.cell_i(a) = ci;
    g.cell_j(a) = cj;
    g.x(a) = col_x[ci - 1];
    g.y(a) = row_y[cj - 1];
    g.dx(a) = col_dx[ci - 1];
    g.dy(a) = row_dy[cj - 1];
    g.zb(a) = -static_cast<real>(k);
  }
  // The grid lies at the origin, unrotated.
  g.x_global = g.x;
  g.y_global = g.y;
}

}  // namespace xur::test
