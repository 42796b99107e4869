#pragma once
// A Cartesian grid record as the grid reader leaves it (counts, maps,
// connectivity, centres, sizes and bed), for tests of the code that reads
// the record without needing a grid file.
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
#include "support/grid_builder.h"

namespace xur::test {

inline void fill_hand_grid(grid_settings& s, grid_geometry& g) {
  s.grid_type = 0;
  s.ni = 3;
  s.nj = 2;
  // The active cells as rectangles; grid-file cell 3 (x 30-35, y 0-4) is
  // inactive, so cell 2 has a ghost on the east and cell 5 on the south.
  const std::vector<rect> cells = {{0, 10, 0, 4}, {10, 30, 0, 4}, {0, 10, 4, 10}, {10, 30, 4, 10}, {30, 35, 4, 10}};
  build_cells(g, cells_from_rects(cells), 4, 2, {1, 2, 4, 5, 6});
  g.ncellsfull = 6;
  const int n = g.ncellsD;

  g.cell_types = array1<int>(6);
  const int types[6] = {1, 1, 0, 1, 2, 1};
  for (int k = 1; k <= 6; ++k) g.cell_types(k) = types[k - 1];

  g.full2active = array1<int>(6);
  const int f2a[6] = {1, 2, 0, 3, 4, 5};
  for (int k = 1; k <= 6; ++k) g.full2active(k) = f2a[k - 1];

  g.cell_i = array1<int>(n, 0);
  g.cell_j = array1<int>(n, 0);
  for (int a = 1; a <= 5; ++a) {
    const int k = g.active2full(a);
    g.cell_i(a) = (k - 1) % 3 + 1;
    g.cell_j(a) = (k - 1) / 3 + 1;
    g.zb(a) = -static_cast<real>(k);
  }
  // The grid lies at the origin, unrotated.
  g.x_global = g.x;
  g.y_global = g.y;
}

}  // namespace xur::test
