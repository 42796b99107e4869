#pragma once
// Structured grids stored beside their datasets.
//
// A grid group ("Grouptype" "GRID") holds rank-1 attributes: ints
// "Gridtype", "Numdimensions", "Extrudetype", "Orientation", "CompOrigin",
// "Direction", "NumI", "NumJ", "NumK", "Extrudelayers"; doubles "Origin"
// (x, y, z), "Bearing", "Dip", "Roll". Its double datasets "CoordsI",
// "CoordsJ", "CoordsK" (coordinate lines) and "Extrudevals" are
// contiguous and unfiltered. Property groups: "PROPERTIES",
// "GridCellProps", "GridNodeProps" ("Grouptype" "PROPERTIES").
//
// The setters refuse, writing nothing: "Gridtype" and "Extrudetype"
// outside 0 to 3 and "Orientation" other than 0 or 1 (nl_err_grid_type),
// "Numdimensions" other than 2 or 3 (nl_err_grid_dims). The int setters
// rewrite an existing attribute; the double setters only create (a second
// write fails). The codes mean what the writer says; the library itself
// interprets only "Numdimensions" 3 (before "CoordsK") and "Extrudetype"
// 0, 2 and 3 (for the number of extrusion values).

#include <hdf5.h>

#include <string>

#include "datafile/nl_span.h"
#include "datafile/nolu_status.h"

namespace xur {

// The group id (also in `grid`), or a negative status.
hid_t grid_create_group(hid_t parent, const std::string& path, hid_t& grid);

int grid_set_type(hid_t grid, int value);
int grid_set_num_dims(hid_t grid, int value);
int grid_set_extrude_type(hid_t grid, int value);
int grid_set_orientation(hid_t grid, int value);
int grid_set_comp_origin(hid_t grid, int value);
int grid_set_u_direction(hid_t grid, int value);
int grid_set_num_cells_i(hid_t grid, int value);
int grid_set_num_cells_j(hid_t grid, int value);
int grid_set_num_cells_k(hid_t grid, int value);
int grid_set_bearing(hid_t grid, double value);
int grid_set_dip(hid_t grid, double value);
int grid_set_roll(hid_t grid, double value);
int grid_set_origin(hid_t grid, double x, double y, double z);

int grid_get_type(hid_t grid, int& value);
int grid_get_num_dims(hid_t grid, int& value);
int grid_get_extrude_type(hid_t grid, int& value);
int grid_get_orientation(hid_t grid, int& value);
int grid_get_comp_origin(hid_t grid, int& value);
int grid_get_u_direction(hid_t grid, int& value);
int grid_get_num_cells_i(hid_t grid, int& value);
int grid_get_num_cells_j(hid_t grid, int& value);
int grid_get_num_cells_k(hid_t grid, int& value);
int grid_get_num_extrude_layers(hid_t grid, int& value);
int grid_get_bearing(hid_t grid, double& value);
int grid_get_dip(hid_t grid, double& value);
int grid_get_roll(hid_t grid, double& value);
int grid_get_origin(hid_t grid, double& x, double& y, double& z);

// Whether the attribute exists (probed quietly); return 1.
int grid_origin_defined(hid_t grid, bool& defined);
int grid_bearing_defined(hid_t grid, bool& defined);
int grid_dip_defined(hid_t grid, bool& defined);
int grid_roll_defined(hid_t grid, bool& defined);
int grid_comp_origin_defined(hid_t grid, bool& defined);
int grid_u_direction_defined(hid_t grid, bool& defined);

// A coordinate line of n values. "CoordsK" only on a grid whose
// "Numdimensions" reads as 3 (nl_err_grid_dims otherwise; a failing read
// passes its status through).
int grid_write_coords_i(hid_t grid, int n, nl_span<const double> values);
int grid_write_coords_j(hid_t grid, int n, nl_span<const double> values);
int grid_write_coords_k(hid_t grid, int n, nl_span<const double> values);
// nl_err_dataset unless the dataset holds exactly n values.
int grid_read_coords_i(hid_t grid, int n, nl_span<double> values);
int grid_read_coords_j(hid_t grid, int n, nl_span<double> values);
int grid_read_coords_k(hid_t grid, int n, nl_span<double> values);
int grid_read_extrude_values(hid_t grid, int n, nl_span<double> values);
// "Extrudelayers" = layers and the n values of "Extrudevals". By
// "Extrudetype" the values number layers (0), (NumI + 1)(NumJ + 1) layers
// (2) or NumI NumJ layers (3); another type gives nl_err_extrusion_type,
// another count nl_err_extrusion_count, both before anything is written.
// The status of the values' write.
int grid_write_extrude_layers(hid_t grid, int layers, int n, nl_span<const double> values);

// The property groups, opened or made; the create and get forms are the
// same. The group id (also in `group`) or a negative status.
hid_t grid_create_props_group(hid_t grid, hid_t& group);
hid_t grid_get_props_group(hid_t grid, hid_t& group);
hid_t grid_create_cell_props_group(hid_t grid, hid_t& group);
hid_t grid_get_cell_props_group(hid_t grid, hid_t& group);
hid_t grid_create_node_props_group(hid_t grid, hid_t& group);
hid_t grid_get_node_props_group(hid_t grid, hid_t& group);

}  // namespace xur
