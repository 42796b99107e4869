#pragma once
// Moving cell values between the grid file's numbering (every cell of the
// file, 1 to ncellsfull, inactive ones included) and the model's active
// cells (1 to ncells, ghost cells after them), through full2active of the
// grid record. The field moves serve Cartesian and telescoping grids; on
// unstructured meshes, which keep no maps, the dataset readers and writers
// interpolate between nodes and cells instead. A single cell's number goes
// through grid_geometry::file_number and active_cell, on every grid kind.
//
// A vector field in grid-file numbering holds pairs: x of cell k at 2k - 1,
// y at 2k, the layout in which model data files keep vector time steps.

#include "frame/array.h"
#include "frame/real.h"
#include "grid/grid_record.h"

namespace xur {

struct diag_state;
struct model_run;

// The value that marks a grid-file cell without a model value.
inline constexpr real cell_null_value = -999.0f;

// Replaces cells(1..n), grid-file cell numbers, by their active-cell
// numbers in place (grid_geometry::active_cell, so on every grid kind: on a
// mesh the element numbers of its file). A number outside the grid file or
// of an inactive cell stops the run; the entries before it are mapped
// already.
void cell_full2active(diag_state& d, const grid_geometry& g, int n, array1<int>& cells);

// Active cells to grid-file numbering: dst becomes ncellsfull values
// (2 ncellsfull for the pair form), -999 wherever no selected active cell
// lies. all_cells == 1 selects every active cell; any other value only the
// wet ones (iwet == 1).
void scal_active2full(const grid_geometry& g, const array1<int>& iwet, const array1<real>& src,
                      array1<real>& dst, int all_cells);
void vec_active2full(const grid_geometry& g, const array1<int>& iwet, const array1<real>& src_x,
                     const array1<real>& src_y, array1<real>& dst, int all_cells);

// Grid-file numbering to active cells: each grid-file cell with an active
// cell gives it its value. Values of inactive cells are dropped; ghost
// cells and anything else in dst keep what they held.
void scal_full2active(const grid_geometry& g, const array1<real>& src, array1<real>& dst);
void vec_full2active(const grid_geometry& g, const array1<real>& src, array1<real>& dst_x,
                     array1<real>& dst_y);

// Fills cell_lat (ncellsD cells) of the active cells from the float
// property "Lats" of the group that the CELL_LATITUDES card names: the
// card's path cut after its last "/" (the cut path replaces the stored
// one). Each cell takes its own value, grid-file cell k the k-th. Ghost
// cells are not set. A file, group or property that cannot be read stops the run.
void read_cell_latitudes(model_run& run, array1<real>& cell_lat);

}  // namespace xur
