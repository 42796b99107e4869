#pragma once
// Per-cell input onto the model's active cells (1 to ncells, ghost cells
// after them), one map for every grid kind, and the numbering of single
// cells.
//
// A dataset on the flow grid holds one value per grid-file location in the
// grid file's order (ncellsfull of them): a grid-file cell of a Cartesian
// or telescoping grid (inactive cells included), a node of an unstructured
// mesh (ncellsfull is then the node count). dataset_to_cells takes a
// grid-file cell's value through full2active of the grid record and gives
// a mesh cell the plain mean of its corner nodes; a reader of per-cell
// input goes through it and never asks which kind of grid it has. The way
// back, from cells to a dataset, needs the node weights of the numerics:
// cells_to_dataset (numerics/interpolation.h).
//
// A vector dataset holds pairs: x of location k at 2k - 1, y at 2k, the
// layout in which model data files keep vector time steps.

#include <functional>
#include <string>

#include "frame/array.h"
#include "frame/real.h"
#include "grid/grid_record.h"

namespace xur {

struct diag_state;
struct model_run;

// The value that marks a grid-file location without a model value.
inline constexpr real cell_null_value = -999.0f;

// Replaces cells(1..n), grid-file cell numbers, by their active-cell
// numbers in place (grid_geometry::active_cell, so on every grid kind: on a
// mesh the element numbers of its file). A number outside the grid file or
// of an inactive cell stops the run; the entries before it are mapped
// already. `where`, when given, names what listed entry i and where its
// card stands (a line of the stop), so that the user finds the number.
void cell_full2active(diag_state& d, const grid_geometry& g, int n, array1<int>& cells,
                      const std::function<std::string(int entry)>& where = {});

// The dataset's values (ncellsfull, or 2 ncellsfull pairs) onto the active
// cells 1..ncells. Values of inactive grid-file cells are dropped; ghost
// cells and anything else beyond ncells keep what they held.
void dataset_to_cells(const grid_geometry& g, const array1<real>& full, array1<real>& cells);
void dataset_to_cells(const grid_geometry& g, const array1<real>& full, array1<real>& x, array1<real>& y);

// Fills cell_lat (ncellsD cells) of the active cells from the float
// property "Lats" of the group that the CELL_LATITUDES card names: the
// card's path cut after its last "/" (the cut path replaces the stored
// one). The property holds a value per grid-file location, which reaches
// the cells through dataset_to_cells. Ghost cells are not set. A file,
// group or property that cannot be read stops the run.
void read_cell_latitudes(model_run& run, array1<real>& cell_lat);

}  // namespace xur
