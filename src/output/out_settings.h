#pragma once
// The output settings of the run: which listings and point outputs the
// output cards switch on.

namespace xur {

struct out_settings {
  bool obs_cells_on = false;    // observation cells were given
  bool save_points_on = false;  // save points were given
  // Listings of the mesh connectivity and geometry, written by the grid.
  bool cell2node_output = false;  // CELL_TO_NODE_OUTPUT, OUTPUT_CELL_TO_NODE
  bool cell2cell_output = false;  // CELL_TO_CELL_OUTPUT, OUTPUT_CELL_TO_CELL
  bool node2cell_output = false;  // NODE_TO_CELL_OUTPUT, OUTPUT_NODE_TO_CELL
  bool geo_output = false;        // GEOMETRY_OUTPUT, OUTPUT_GEOMETRY, GEO_CELLS_OUTPUT, OUTPUT_GEO_CELLS
};

}  // namespace xur
