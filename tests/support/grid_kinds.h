#pragma once
// The three grid kinds that the whole-run tables run every case on, made by
// the fixture tool in a test's scratch folder: a 12 x 6 Cartesian grid of
// 100 m cells, 4 m deep at the west side and deepening eastward; its
// telescoping refinement (cells 5 to 8 of rows 2 to 5 in quarters, 120
// cells); and a mesh that splits every cell into two triangles (144
// elements). Card text names the grid's strings, cells and sizes by
// placeholders, which `with_values` fills for the grid at hand:
//   {S1} {S2}   the west and east sides as the boundary block's string card
//               (CELLSTRING chan.bid 1 on the grids, NODESTRING chan.2dm 1 on
//               the mesh)
//   {SFILE}     the file of those strings, for the one-line string cards
//   {C1} {C2}   two water cells by their grid-file numbers (cells (3, 3) and
//               (10, 3) of the 12 x 6 raster; on the mesh the triangle of
//               each that a modeller sees in the .2dm file)
//   {N}         the number of cells of the grid file (in files a row writes)
//   {NV}        the values of a dataset over the grid: the grid file's cells,
//               a mesh's nodes

#include <string>
#include <vector>

namespace xur::test {

class scratch_dir;

enum grid_kind { cartesian, telescoping, mesh };
inline constexpr const char* kind_names[3] = {"cartesian", "telescoping", "mesh"};

// The grid's card lines (GRID_FILE and what goes with it) and the values of
// the placeholders.
struct grid_case {
  std::string cards, s1, s2, sfile, c1, c2, n, nv;
};

// The bed of the grids: 4 m deep at the west side, deepening eastward, as
// the fixture tools' depth words.
inline constexpr const char* default_bed = "plane:4,0.001,0";

// Makes the grid of the kind in the folder (or in its sub-folder `sub`,
// whose card lines then name the files there as seen from it) over the
// bed `depth`, the blocks `land` of the 12 x 6 raster ("I1:I2,J1:J2", as
// the fixture tool takes them) land: on the Cartesian grid inactive cells
// of the grid file, on the telescoping grid records of depth -999 (a
// refined cell's four quarters), on the mesh cells left out, so that the
// mesh's elements and nodes after them number on (the placeholders follow).
// Land may not cover the west and east columns nor the cells {C1} and {C2}.
grid_case make_grid_of_kind(const scratch_dir& dir, grid_kind kind, const std::string& sub = "",
                            const std::string& depth = default_bed, const std::vector<std::string>& land = {});

// Every `key` of the text replaced by `value`.
std::string replaced(std::string text, const std::string& key, const std::string& value);

// The text with the placeholders filled for the grid.
std::string with_values(const std::string& text, const grid_case& g);

// Wind and pressure on a grid of 4 x 4 nodes 750 m by 500 m apart over the
// cells (WIND_GRID_PARAMETERS 4 4 1000 -500 500 750), `snapshots` of them:
// x and y wind and the pressure of each node, row by row from the top.
std::string wind_grid_file(int snapshots = 3);

}  // namespace xur::test
