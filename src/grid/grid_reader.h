#pragma once
// The Cartesian grid reader: a grid of ni columns and nj rows from a model
// data file.

namespace xur {

struct model_run;

// Reads the grid file of the run (grid_file) with the cell types at
// cell_types_path and the bathymetry at depth_dataset_path, numbers the
// active cells row by row, adds one ghost cell behind every open face and
// fills the Cartesian members of the grid record. The file holds
//   - the int property "CellTypes" (ni * nj values, I fastest; 1 or more is
//     an active cell) in the group of cell_types_path up to its last "/";
//   - the float properties "CoordsI" and "CoordsJ" (right edges of the
//     columns, upper edges of the rows, from 0 at the lower left corner) in
//     the group of depth_dataset_path up to its first "/";
//   - the scalar dataset at depth_dataset_path, whose first step holds the
//     depths (positive down) in the order of "CellTypes".
// Stops the run on a file that cannot be read, on counts that do not fit
// together, on coordinates that do not rise, on a grid without active cells
// and on an active cell without an active neighbour.
void read_grid_nolu(model_run& run);

}  // namespace xur
