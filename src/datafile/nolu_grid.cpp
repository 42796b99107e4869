// Grid groups: typed and range-checked attributes, coordinate lines and
// extrusion layers.

#include "datafile/nolu_grid.h"

#include <cstdint>

#include "datafile/nolu_geometry_util.h"
#include "datafile/nolu_private.h"

namespace xur {

namespace {

int set_int(hid_t grid, const char* name, int value) {
  return nlpWriteAttributeInt(grid, name, 1, nl_span<const int>(&value, 1));
}

int get_int(hid_t grid, const char* name, int& value) {
  return nlpReadAttributeInt(grid, name, 1, nl_span<int>(&value, 1));
}

int set_double(hid_t grid, const char* name, double value) {
  return nlpWriteAttributeDouble(grid, name, 1, nl_span<const double>(&value, 1));
}

int get_double(hid_t grid, const char* name, double& value) {
  return nlpReadAttributeDouble(grid, name, 1, nl_span<double>(&value, 1));
}

// The answer comes back in `exists`, while the return value is the status of the query, so the two
// have to be looked at separately.
int defined(hid_t grid, const char* name, bool& exists) {
  return nlpAttributeExists(grid, name, exists);
}

// Creates the dataset with its maximum equal to its size, without deflate, so a line has a fixed
// length of n values. The check comes first because a negative n would become a huge size in the
// cast.
int write_line(hid_t grid, const char* name, int n, nl_span<const double> values) {
  if (n < 0) return nl_err_range;
  dcparams dc;
  nlpInitDcParams(dc, 1, false, -1);
  nlpSetDcParamsAxis(dc, 0, static_cast<hsize_t>(n), static_cast<hsize_t>(n), 0);
  int status = nlpCreateWriteDsetDouble(grid, name, dc, values);
  nlpFreeDcParams(dc);
  return status;
}

// A negative n can match no dataset, so it gets the dataset code here, where write_line answers
// with the range code.
int read_line(hid_t grid, const char* name, int n, nl_span<double> values) {
  if (n < 0) return nl_err_dataset;
  return nlpReadDset1DDouble(grid, name, static_cast<hsize_t>(n), values);
}

// The range shared by the grid type and the extrusion type.
bool type_code(int v) { return v >= 0 && v <= 3; }

}  // namespace

// On failure `grid` is always -1, while the return value keeps the negative code of the failed
// creation.
hid_t grid_create_group(hid_t parent, const std::string& path, hid_t& grid) {
  const hid_t id = nlpCreateGroupPath(parent, path, "GRID");
  grid = id < 0 ? -1 : id;
  return id;
}

// A refused value returns before the write, so a type stored earlier stays as it was.
int grid_set_type(hid_t grid, int value) {
  return type_code(value) ? set_int(grid, "Gridtype", value) : nl_err_grid_type;
}
// Only 2 and 3 are accepted, and grid_write_coords_k later relies on the stored number.
int grid_set_num_dims(hid_t grid, int value) {
  return value == 2 || value == 3 ? set_int(grid, "Numdimensions", value) : nl_err_grid_dims;
}
// Accepts 0 to 3, although grid_write_extrude_layers takes values just for 0, 2 and 3.
int grid_set_extrude_type(hid_t grid, int value) {
  return type_code(value) ? set_int(grid, "Extrudetype", value) : nl_err_grid_type;
}
int grid_set_orientation(hid_t grid, int value) {
  return value == 0 || value == 1 ? set_int(grid, "Orientation", value) : nl_err_grid_type;
}
// This setter and those below, down to the roll, store the value as given, without a range check.
int grid_set_comp_origin(hid_t grid, int value) { return set_int(grid, "CompOrigin", value); }
int grid_set_u_direction(hid_t grid, int value) { return set_int(grid, "Direction", value); }
int grid_set_num_cells_i(hid_t grid, int value) { return set_int(grid, "NumI", value); }
int grid_set_num_cells_j(hid_t grid, int value) { return set_int(grid, "NumJ", value); }
int grid_set_num_cells_k(hid_t grid, int value) { return set_int(grid, "NumK", value); }
int grid_set_bearing(hid_t grid, double value) { return set_double(grid, "Bearing", value); }
int grid_set_dip(hid_t grid, double value) { return set_double(grid, "Dip", value); }
int grid_set_roll(hid_t grid, double value) { return set_double(grid, "Roll", value); }
int grid_set_origin(hid_t grid, double x, double y, double z) {
  const double origin[3] = {x, y, z};
  return nlpWriteAttributeDouble(grid, "Origin", 3, nl_span<const double>(origin, 3));
}

int grid_get_type(hid_t grid, int& value) { return get_int(grid, "Gridtype", value); }
int grid_get_num_dims(hid_t grid, int& value) { return get_int(grid, "Numdimensions", value); }
int grid_get_extrude_type(hid_t grid, int& value) { return get_int(grid, "Extrudetype", value); }
int grid_get_orientation(hid_t grid, int& value) { return get_int(grid, "Orientation", value); }
int grid_get_comp_origin(hid_t grid, int& value) { return get_int(grid, "CompOrigin", value); }
int grid_get_u_direction(hid_t grid, int& value) { return get_int(grid, "Direction", value); }
int grid_get_num_cells_i(hid_t grid, int& value) { return get_int(grid, "NumI", value); }
int grid_get_num_cells_j(hid_t grid, int& value) { return get_int(grid, "NumJ", value); }
int grid_get_num_cells_k(hid_t grid, int& value) { return get_int(grid, "NumK", value); }
// The value read here is stored by grid_write_extrude_layers, together with the extrusion values.
int grid_get_num_extrude_layers(hid_t grid, int& value) {
  return get_int(grid, "Extrudelayers", value);
}
int grid_get_bearing(hid_t grid, double& value) { return get_double(grid, "Bearing", value); }
int grid_get_dip(hid_t grid, double& value) { return get_double(grid, "Dip", value); }
int grid_get_roll(hid_t grid, double& value) { return get_double(grid, "Roll", value); }
int grid_get_origin(hid_t grid, double& x, double& y, double& z) {
  // Reads into a local array so that x, y and z change together and only on success; after a
  // failed read the caller's values are untouched.
  double origin[3] = {x, y, z};
  int status = nlpReadAttributeDouble(grid, "Origin", 3, nl_span<double>(origin, 3));
  if (status >= 0) {
    x = origin[0];
    y = origin[1];
    z = origin[2];
  }
  return status;
}

// These queries let a caller tell an attribute that was not set from one that cannot be read.
int grid_origin_defined(hid_t grid, bool& d) { return defined(grid, "Origin", d); }
int grid_bearing_defined(hid_t grid, bool& d) { return defined(grid, "Bearing", d); }
int grid_dip_defined(hid_t grid, bool& d) { return defined(grid, "Dip", d); }
int grid_roll_defined(hid_t grid, bool& d) { return defined(grid, "Roll", d); }
int grid_comp_origin_defined(hid_t grid, bool& d) { return defined(grid, "CompOrigin", d); }
int grid_u_direction_defined(hid_t grid, bool& d) { return defined(grid, "Direction", d); }

int grid_write_coords_i(hid_t grid, int n, nl_span<const double> values) {
  return write_line(grid, "CoordsI", n, values);
}
int grid_write_coords_j(hid_t grid, int n, nl_span<const double> values) {
  return write_line(grid, "CoordsJ", n, values);
}
// Needs grid_set_num_dims first: without a readable number of dimensions the read's failure is
// returned, and a grid of 2 dimensions is refused before anything is written.
int grid_write_coords_k(hid_t grid, int n, nl_span<const double> values) {
  int dims = 0;
  int status = grid_get_num_dims(grid, dims);
  if (status < 0) return status;
  if (dims != 3) return nl_err_grid_dims;
  return write_line(grid, "CoordsK", n, values);
}

int grid_read_coords_i(hid_t grid, int n, nl_span<double> values) {
  return read_line(grid, "CoordsI", n, values);
}
int grid_read_coords_j(hid_t grid, int n, nl_span<double> values) {
  return read_line(grid, "CoordsJ", n, values);
}
// Unlike the write, this does not look at the number of dimensions; the outcome depends on the
// "CoordsK" dataset alone.
int grid_read_coords_k(hid_t grid, int n, nl_span<double> values) {
  return read_line(grid, "CoordsK", n, values);
}
int grid_read_extrude_values(hid_t grid, int n, nl_span<double> values) {
  return read_line(grid, "Extrudevals", n, values);
}

// Works out how many values the stored extrusion type calls for and writes only when n matches.
// With 4 x 3 cells and 2 layers, type 0 needs 2 values, type 2 needs 5 * 4 * 2 = 40 and type 3
// needs 4 * 3 * 2 = 24. The type, and for types 2 and 3 the cell counts, must be stored
// beforehand.
int grid_write_extrude_layers(hid_t grid, int layers, int n, nl_span<const double> values) {
  int type = 0;
  int status = grid_get_extrude_type(grid, type);
  if (status < 0) return status;
  std::int64_t expected = 0;
  if (type == 0) {
    // One value per layer, so the cell counts are neither needed nor read.
    expected = layers;
  } else if (type == 2 || type == 3) {
    int ni = 0, nj = 0;
    status = grid_get_num_cells_i(grid, ni);
    if (status < 0) return status;
    status = grid_get_num_cells_j(grid, nj);
    if (status < 0) return status;
    // In 64 bits: the product of three 32-bit counts.
    const std::int64_t i = type == 2 ? std::int64_t{ni} + 1 : ni;
    // Type 2 takes one more than the cell count in each direction, type 3 the count itself.
    // Widening before adding 1 keeps the largest int from overflowing.
    const std::int64_t j = type == 2 ? std::int64_t{nj} + 1 : nj;
    expected = i * j * layers;
  } else {
    // Type 1 ends here, as does any stored number outside 0 to 3.
    return nl_err_extrusion_type;
  }
  // The comparison is made in 64 bits, so an expected count too large for an int is refused
  // instead of being cut down to a matching one.
  if (n < 0 || n != expected) return nl_err_extrusion_count;
  // n is known to be non-negative here, so the cast keeps its value. A longer span is accepted.
  if (values.size() < static_cast<std::size_t>(n)) return nl_err_range;
  // Written only after every check, so refused arguments leave the stored layer count unchanged.
  status = set_int(grid, "Extrudelayers", layers);
  if (status < 0) return status;
  return write_line(grid, "Extrudevals", n, values);
}

// Opens the group when it exists, so a repeated call does not try to create it twice.
hid_t grid_create_props_group(hid_t grid, hid_t& group) {
  return nolu_detail::open_or_make_props_group(grid, "PROPERTIES", group);
}
// Does the same as the create call, so asking for a missing group adds it to the file and
// therefore needs write access.
hid_t grid_get_props_group(hid_t grid, hid_t& group) {
  return nolu_detail::open_or_make_props_group(grid, "PROPERTIES", group);
}
// Cell and node properties live in separate groups that differ in name but carry the same type,
// "PROPERTIES".
hid_t grid_create_cell_props_group(hid_t grid, hid_t& group) {
  return nolu_detail::open_or_make_props_group(grid, "GridCellProps", group);
}
hid_t grid_get_cell_props_group(hid_t grid, hid_t& group) {
  return nolu_detail::open_or_make_props_group(grid, "GridCellProps", group);
}
hid_t grid_create_node_props_group(hid_t grid, hid_t& group) {
  return nolu_detail::open_or_make_props_group(grid, "GridNodeProps", group);
}
hid_t grid_get_node_props_group(hid_t grid, hid_t& group) {
  return nolu_detail::open_or_make_props_group(grid, "GridNodeProps", group);
}

}  // namespace xur
