/*
 * Declares the free functions through which the models store and fetch geometry and property data
 * in HDF5 groups. Control runs one way: a create procedure yields a group id, that id is the first
 * argument of the later calls on the object, and the closing argument reports the outcome. The
 * functions share no state of their own, so what links two calls is the id and the contents of the
 * file. For reading, the usual order is to ask for the counts or sizes, provide arrays big enough,
 * and then read. Errors are negative statuses, which callers should test before using other
 * outputs.
 */
#pragma once
// The models' procedures over geometric paths, multi-datasets, meshes,
// grids and cross sections, in the conventions of datafile/nl_model_side.h:
// the library's status in the last argument, texts without their trailing
// blanks, logical outputs 1 or 0, arrays with their capacity. The status
// of an operation that makes or opens a group is the group id.
//
// Text arrays from the models (the cross-section string writers) are
// `count` fixed-width fields of `width` characters, one after the other,
// blank-padded; each is stored without its trailing blanks in a string of
// width + 1 characters. Text arrays read back are the library's: `count`
// NUL-terminated texts in slots of the stored width.

#include <hdf5.h>

#include <string>

#include "datafile/nl_span.h"
#include "datafile/nolu_status.h"

namespace xur {

// --- geometric paths and multi-datasets ----------------------------------------------------

void nl_geompath_create_group(hid_t parent, const std::string& path, const std::string& guid,
                              int compression, hid_t& group, double null_value, int& status);
// Hands over the positions belonging to one time, together with that time. The status is an int,
// as no id is returned.
void nl_geompath_write_step(hid_t group, int dims, double time, int num_paths,
                            nl_span<const double> positions, int& status);
// Gives back the value that was passed as null_value when the group was created, so a reader can
// tell missing positions from real ones.
void nl_geompath_get_null_value(hid_t group, double& null_value, int& status);
// This and the next two queries give the sizes that a caller needs for its arrays before it reads
// times or positions.
void nl_geompath_get_num_paths(hid_t group, int& count, int& status);
void nl_geompath_get_num_times(hid_t group, int& count, int& status);
void nl_geompath_get_dims(hid_t group, int& count, int& status);
// The caller supplies count, normally the result of nl_geompath_get_num_times, and an array with
// room for that many doubles.
void nl_geompath_read_times(hid_t group, int count, nl_span<double> times, int& status);
// One step, many paths: suited to drawing or comparing all paths at a moment. The run starts at
// first_path and has num_paths members, so first_path 4 with num_paths 3 means paths 4, 5 and 6.
void nl_geompath_read_locs_at_time(hid_t group, int step, int first_path, int num_paths,
                                   nl_span<double> positions, int& status);
// One path, many steps: first_step 10 with num_steps 5 means steps 10 to 14. The argument list has
// the same types as the call above, so mixing up the two compiles without complaint and selects
// different data.
void nl_geompath_read_locs_at_time_b(hid_t group, int path, int first_step, int num_steps,
                                     nl_span<double> positions, int& status);
// `paths` is input and only read; `positions` is the output. Both are spans, told apart by the
// const element type.
void nl_geompath_read_path_over_times(hid_t group, int count, nl_span<const int> paths,
                                      int first_step, int num_steps, nl_span<double> positions,
                                      int& status);
// Needs no open file: it takes a file name, and returns the file and the group as two separate ids
// that belong to the caller. The status is an int here and does not stand in for either id.
void nl_multi_setup_to_write(const std::string& file_name, const std::string& group_path,
                             const std::string& subgroup_path, const std::string& guid, int mode,
                             hid_t& file, hid_t& group, int& status);
// The status variable must be a hid_t: it is a non-const reference, so where hid_t and int are
// different types an int variable will not bind to it.
void nl_multi_create_group(hid_t parent, const std::string& path, const std::string& guid,
                           hid_t& group, hid_t& status);
// The string is replaced through the reference, so the caller needs no buffer of a certain length.
void nl_multi_read_guid(hid_t group, std::string& guid, int& status);
// Takes the id of a geometry group and gives a second id, that of the multi-dataset group. The two
// are separate handles, each to be closed on its own.
void nl_multi_get_for_geometry(hid_t geometry, hid_t& group, hid_t& status);

// --- meshes ------------------------------------------------------------------------------------

void nl_mesh_create_group(hid_t parent, const std::string& path, hid_t& mesh, hid_t& status);
// Takes the count alone; types and node ids are passed by separate calls that repeat the number of
// elements, and callers must keep these numbers the same.
void nl_mesh_set_num_elems(hid_t mesh, int count, int& status);
// One type code for the whole mesh, as against the array of codes taken by the next procedure.
void nl_mesh_set_all_elems_same_type(hid_t mesh, int type, int& status);
void nl_mesh_write_elem_types(hid_t mesh, int num_elems, nl_span<const int> types,
                              int compression, int& status);
// The ids are described by two numbers, elements and nodes per element. For 100 elements of up to
// 8 nodes the array has 800 entries.
void nl_mesh_write_elem_node_ids(hid_t mesh, int num_elems, int nodes_per_elem,
                                 nl_span<const int> node_ids, int compression, int& status);
void nl_mesh_set_num_nodes(hid_t mesh, int count, int& status);
// The three coordinates are separate arrays with one value per node, not interleaved triples.
// Compression can be chosen only in this call.
void nl_mesh_write_x_node_locs(hid_t mesh, int num_nodes, nl_span<const double> x,
                               int compression, int& status);
void nl_mesh_write_y_node_locs(hid_t mesh, int num_nodes, nl_span<const double> y, int& status);
void nl_mesh_write_z_node_locs(hid_t mesh, int num_nodes, nl_span<const double> z, int& status);
// Together with the next two queries this gives the array sizes for the read calls: the element
// count for types, the node count for coordinates, and elements times the maximum nodes per
// element for the node ids.
void nl_mesh_get_num_elems(hid_t mesh, int& count, int& status);
void nl_mesh_get_num_nodes(hid_t mesh, int& count, int& status);
void nl_mesh_get_max_nodes_per_elem(hid_t mesh, int& count, int& status);
// `same` is 1 or 0.
void nl_mesh_all_elems_same_type(hid_t mesh, int& same, int& status);
// Fills one int, so it belongs with a mesh whose elements share a type. For an array of types use
// the _b form.
void nl_mesh_read_elem_types(hid_t mesh, int& type, int& status);
void nl_mesh_read_elem_types_b(hid_t mesh, int num_elems, nl_span<int> types, int& status);
// Here nodes_per_elem is an input; nl_mesh_get_max_nodes_per_elem supplies it.
void nl_mesh_read_elem_node_ids(hid_t mesh, int num_elems, int nodes_per_elem,
                                nl_span<int> node_ids, int& status);
// Each coordinate has its own read call and its own status, so a caller that needs x and y must
// test both.
void nl_mesh_read_x_node_locs(hid_t mesh, int num_nodes, nl_span<double> x, int& status);
void nl_mesh_read_y_node_locs(hid_t mesh, int num_nodes, nl_span<double> y, int& status);
void nl_mesh_read_z_node_locs(hid_t mesh, int num_nodes, nl_span<double> z, int& status);
// Three property groups can hang on a mesh: a general one, one for nodes and one for elements.
// Each has a create and a get procedure, and an id obtained from any of them is separate from the
// mesh id.
void nl_mesh_create_props_group(hid_t mesh, hid_t& group, hid_t& status);
void nl_mesh_get_props_group(hid_t mesh, hid_t& group, hid_t& status);
void nl_mesh_create_node_props_group(hid_t mesh, hid_t& group, hid_t& status);
void nl_mesh_get_node_props_group(hid_t mesh, hid_t& group, hid_t& status);
void nl_mesh_create_elem_props_group(hid_t mesh, hid_t& group, hid_t& status);
void nl_mesh_get_elem_props_group(hid_t mesh, hid_t& group, hid_t& status);

// --- grids ---------------------------------------------------------------------------------------

void nl_grid_create_group(hid_t parent, const std::string& path, hid_t& grid, hid_t& status);
// The setters change one property per call and pass the number on as it is, without checking here
// that a code or a cell count makes sense.
void nl_grid_set_type(hid_t grid, int value, int& status);
void nl_grid_set_num_dims(hid_t grid, int value, int& status);
void nl_grid_set_extrude_type(hid_t grid, int value, int& status);
void nl_grid_set_orientation(hid_t grid, int value, int& status);
void nl_grid_set_comp_origin(hid_t grid, int value, int& status);
void nl_grid_set_u_direction(hid_t grid, int value, int& status);
void nl_grid_set_num_cells_i(hid_t grid, int value, int& status);
void nl_grid_set_num_cells_j(hid_t grid, int value, int& status);
void nl_grid_set_num_cells_k(hid_t grid, int value, int& status);
// The three angles are doubles, unlike the int properties above. An int argument converts silently
// when setting, but the matching getters need a real double variable.
void nl_grid_set_bearing(hid_t grid, double value, int& status);
void nl_grid_set_dip(hid_t grid, double value, int& status);
void nl_grid_set_roll(hid_t grid, double value, int& status);
// All three coordinates are set in one call, so the origin cannot be left half given.
void nl_grid_set_origin(hid_t grid, double x, double y, double z, int& status);
// The getters return through the reference. For properties that have a `_defined` query further
// down, ask that first when the property may not have been set.
void nl_grid_get_type(hid_t grid, int& value, int& status);
void nl_grid_get_extrude_type(hid_t grid, int& value, int& status);
void nl_grid_get_num_dims(hid_t grid, int& value, int& status);
void nl_grid_get_orientation(hid_t grid, int& value, int& status);
void nl_grid_get_comp_origin(hid_t grid, int& value, int& status);
void nl_grid_get_u_direction(hid_t grid, int& value, int& status);
void nl_grid_get_num_cells_i(hid_t grid, int& value, int& status);
void nl_grid_get_num_cells_j(hid_t grid, int& value, int& status);
void nl_grid_get_num_cells_k(hid_t grid, int& value, int& status);
// There is no setter of this name; the number of layers is passed as `layers` to
// nl_grid_write_extrude_layers.
void nl_grid_get_num_extrude_layers(hid_t grid, int& value, int& status);
void nl_grid_get_bearing(hid_t grid, double& value, int& status);
void nl_grid_get_dip(hid_t grid, double& value, int& status);
void nl_grid_get_roll(hid_t grid, double& value, int& status);
void nl_grid_get_origin(hid_t grid, double& x, double& y, double& z, int& status);
// `defined` is 1 or 0.
void nl_grid_origin_defined(hid_t grid, int& defined, int& status);
// As for the origin, a `defined` of 0 also results when the query itself fails, so the status has
// to be looked at as well.
void nl_grid_bearing_defined(hid_t grid, int& defined, int& status);
void nl_grid_dip_defined(hid_t grid, int& defined, int& status);
void nl_grid_roll_defined(hid_t grid, int& defined, int& status);
void nl_grid_comp_origin_defined(hid_t grid, int& defined, int& status);
void nl_grid_u_direction_defined(hid_t grid, int& defined, int& status);
// One line of coordinates per direction, with n as the number of values in `values`. The readers
// below take the same form with a writable span.
void nl_grid_write_coords_i(hid_t grid, int n, nl_span<const double> values, int& status);
void nl_grid_write_coords_j(hid_t grid, int n, nl_span<const double> values, int& status);
void nl_grid_write_coords_k(hid_t grid, int n, nl_span<const double> values, int& status);
// `layers` and n are both plain ints side by side, so swapping them is not caught by the compiler;
// the layer count comes first.
void nl_grid_write_extrude_layers(hid_t grid, int layers, int n, nl_span<const double> values,
                                  int& status);
void nl_grid_read_coords_i(hid_t grid, int n, nl_span<double> values, int& status);
void nl_grid_read_coords_j(hid_t grid, int n, nl_span<double> values, int& status);
void nl_grid_read_coords_k(hid_t grid, int n, nl_span<double> values, int& status);
// Reads the values alone. The number of layers comes from nl_grid_get_num_extrude_layers.
void nl_grid_read_extrude_values(hid_t grid, int n, nl_span<double> values, int& status);
// General, cell and node property groups, each with a create and a get form. The status has the
// type hid_t, as for the mesh property groups.
void nl_grid_create_props_group(hid_t grid, hid_t& group, hid_t& status);
void nl_grid_get_props_group(hid_t grid, hid_t& group, hid_t& status);
void nl_grid_create_cell_props_group(hid_t grid, hid_t& group, hid_t& status);
void nl_grid_get_cell_props_group(hid_t grid, hid_t& group, hid_t& status);
void nl_grid_create_node_props_group(hid_t grid, hid_t& group, hid_t& status);
void nl_grid_get_node_props_group(hid_t grid, hid_t& group, hid_t& status);

// --- cross sections --------------------------------------------------------------------------
// The first argument is the cross-section group; `item` is the index (from
// 0) of the section or material the values belong to.

void nl_xsec_create_group(hid_t parent, const std::string& path, hid_t& xsec, hid_t& status);
// Sets the count for the whole group; the arrays written afterwards state their own count again,
// and nothing in this layer compares the two.
void nl_xsec_set_count(hid_t xsec, int count, int compression, int& status);
void nl_xsec_get_count(hid_t xsec, int& count, int& status);
void nl_xsec_set_num_line_props(hid_t xsec, int count, int compression, int& status);
void nl_xsec_get_num_line_props(hid_t xsec, int& count, int& status);
// The count here is that of a single item, so different items may have different numbers.
void nl_xsec_write_num_enums(hid_t xsec, int item, int count, int compression, int& status);
void nl_xsec_read_num_enums(hid_t xsec, int item, int& count, int& status);
// Opens and closes "PointProperties"; the two further arguments are not used.
void nl_xsec_point_props_check(hid_t xsec, int unused1, int unused2, int& status);

// Value arrays of the whole group: write `count` values; read the stored
// values and their count (left alone when there are none, nl_err_range
// when they do not fit).
void nl_xsec_write_ids(hid_t xsec, int count, nl_span<const int> values, int compression,
                       int& status);
// The order of the arguments is count, values, compression; count and compression are both ints,
// and exchanging them would not be noticed by the compiler.
void nl_xsec_write_types(hid_t xsec, int count, nl_span<const int> values, int compression,
                         int& status);
void nl_xsec_write_ptypes(hid_t xsec, int count, nl_span<const int> values, int compression,
                          int& status);
void nl_xsec_write_db_links(hid_t xsec, int count, nl_span<const int> values, int compression,
                            int& status);
void nl_xsec_write_line_prop_ids(hid_t xsec, int count, nl_span<const int> values,
                                 int compression, int& status);
void nl_xsec_write_line_prop_categories(hid_t xsec, int count, nl_span<const int> values,
                                        int compression, int& status);
void nl_xsec_write_line_prop_exclusive(hid_t xsec, int count, nl_span<const int> values,
                                       int compression, int& status);
void nl_xsec_write_point_prop_ids(hid_t xsec, int count, nl_span<const int> values,
                                  int compression, int& status);
void nl_xsec_write_point_prop_exclusive(hid_t xsec, int count, nl_span<const int> values,
                                        int compression, int& status);
// From here the values are doubles. The span type enforces this, so an int array cannot be passed
// by mistake.
void nl_xsec_write_stations(hid_t xsec, int count, nl_span<const double> values,
                            int compression, int& status);
void nl_xsec_write_line_prop_fdefaults(hid_t xsec, int count, nl_span<const double> values,
                                       int compression, int& status);
// Since count is left alone when nothing is stored, set it to 0 before the call. Otherwise a value
// left over from an earlier read looks like that many new entries.
void nl_xsec_read_ids(hid_t xsec, int& count, nl_span<int> values, int& status);
void nl_xsec_read_types(hid_t xsec, int& count, nl_span<int> values, int& status);
void nl_xsec_read_ptypes(hid_t xsec, int& count, nl_span<int> values, int& status);
void nl_xsec_read_db_links(hid_t xsec, int& count, nl_span<int> values, int& status);
void nl_xsec_read_line_prop_ids(hid_t xsec, int& count, nl_span<int> values, int& status);
void nl_xsec_read_line_prop_categories(hid_t xsec, int& count, nl_span<int> values,
                                       int& status);
void nl_xsec_read_line_prop_exclusive(hid_t xsec, int& count, nl_span<int> values,
                                      int& status);
void nl_xsec_read_point_prop_ids(hid_t xsec, int& count, nl_span<int> values, int& status);
void nl_xsec_read_stations(hid_t xsec, int& count, nl_span<double> values, int& status);
void nl_xsec_read_line_prop_fdefaults(hid_t xsec, int& count, nl_span<double> values,
                                      int& status);

// Value arrays of one section or material.
void nl_xsec_write_line_prop_type(hid_t xsec, int item, int count, nl_span<const int> values,
                                  int compression, int& status);
// Values for one item at a time: to store properties for 5 items a caller makes 5 calls, with item
// 0 to 4, and tests the status after each.
void nl_xsec_write_line_prop_ivalue(hid_t xsec, int item, int count, nl_span<const int> values,
                                    int compression, int& status);
void nl_xsec_write_enum_ids(hid_t xsec, int item, int count, nl_span<const int> values,
                            int compression, int& status);
void nl_xsec_write_enum_values(hid_t xsec, int item, int count, nl_span<const int> values,
                               int compression, int& status);
void nl_xsec_write_point_prop_types(hid_t xsec, int item, int count, nl_span<const int> values,
                                    int compression, int& status);
// The coordinates of one section are spread over separate arrays and calls, and each call has its
// own count. Nothing here makes sure that the counts agree.
void nl_xsec_write_geom_x(hid_t xsec, int item, int count, nl_span<const double> values,
                          int compression, int& status);
void nl_xsec_write_geom_y(hid_t xsec, int item, int count, nl_span<const double> values,
                          int compression, int& status);
void nl_xsec_write_geom_d(hid_t xsec, int item, int count, nl_span<const double> values,
                          int compression, int& status);
void nl_xsec_write_geom_z(hid_t xsec, int item, int count, nl_span<const double> values,
                          int compression, int& status);
void nl_xsec_write_line_prop_from(hid_t xsec, int item, int count, nl_span<const double> values,
                                  int compression, int& status);
void nl_xsec_write_line_prop_to(hid_t xsec, int item, int count, nl_span<const double> values,
                                int compression, int& status);
void nl_xsec_write_line_prop_fvalue(hid_t xsec, int item, int count,
                                    nl_span<const double> values, int compression, int& status);
void nl_xsec_write_point_prop_measures(hid_t xsec, int item, int count,
                                       nl_span<const double> values, int compression,
                                       int& status);
// As with the whole-group readers, count is a result and the size of the span is the limit. A
// buffer reused from item to item must be as large as the longest item needs.
void nl_xsec_read_line_prop_type(hid_t xsec, int item, int& count, nl_span<int> values,
                                 int& status);
void nl_xsec_read_line_prop_ivalue(hid_t xsec, int item, int& count, nl_span<int> values,
                                   int& status);
void nl_xsec_read_enum_ids(hid_t xsec, int item, int& count, nl_span<int> values, int& status);
void nl_xsec_read_enum_values(hid_t xsec, int item, int& count, nl_span<int> values,
                              int& status);
void nl_xsec_read_point_prop_types(hid_t xsec, int item, int& count, nl_span<int> values,
                                   int& status);
void nl_xsec_read_geom_x(hid_t xsec, int item, int& count, nl_span<double> values, int& status);
void nl_xsec_read_geom_y(hid_t xsec, int item, int& count, nl_span<double> values, int& status);
void nl_xsec_read_geom_d(hid_t xsec, int item, int& count, nl_span<double> values, int& status);
void nl_xsec_read_geom_z(hid_t xsec, int item, int& count, nl_span<double> values, int& status);
void nl_xsec_read_line_prop_from(hid_t xsec, int item, int& count, nl_span<double> values,
                                 int& status);
void nl_xsec_read_line_prop_to(hid_t xsec, int item, int& count, nl_span<double> values,
                               int& status);
void nl_xsec_read_line_prop_fvalue(hid_t xsec, int item, int& count, nl_span<double> values,
                                   int& status);
void nl_xsec_read_point_prop_measures(hid_t xsec, int item, int& count, nl_span<double> values,
                                      int& status);

// Strings: `count` model fields of `width` characters in `texts`.
void nl_xsec_write_names(hid_t xsec, int count, nl_span<const char> texts, int width,
                         int& status);
// The same as nl_xsec_write_names: the model's fields are converted like
// those of every other string writer.
void nl_xsec_write_names_raw(hid_t xsec, int count, nl_span<const char> texts, int width,
                             int& status);
// The width is that of the models' field, without room for a NUL. The span must hold at least
// count times width characters, otherwise the status is nl_err_range and nothing is written; 3
// fields of width 20 need 60.
void nl_xsec_write_reach_names(hid_t xsec, int count, nl_span<const char> texts, int width,
                               int& status);
void nl_xsec_write_topo_ids(hid_t xsec, int count, nl_span<const char> texts, int width,
                            int& status);
void nl_xsec_write_notes(hid_t xsec, int count, nl_span<const char> texts, int width,
                         int& status);
void nl_xsec_write_line_prop_names(hid_t xsec, int count, nl_span<const char> texts, int width,
                                   int& status);
void nl_xsec_write_line_prop_descs(hid_t xsec, int count, nl_span<const char> texts, int width,
                                   int& status);
void nl_xsec_write_point_prop_names(hid_t xsec, int count, nl_span<const char> texts,
                                    int width, int& status);
void nl_xsec_write_point_prop_descs(hid_t xsec, int count, nl_span<const char> texts,
                                    int width, int& status);
void nl_xsec_write_topo_names(hid_t xsec, int count, nl_span<const char> texts, int width,
                              int& status);
void nl_xsec_write_topo_descs(hid_t xsec, int count, nl_span<const char> texts, int width,
                              int& status);
// Names within one item. The item comes before the count, and the fields are treated just like
// those of the other string writers.
void nl_xsec_write_enum_names(hid_t xsec, int item, int count, nl_span<const char> texts,
                              int width, int& status);
// Reads: the count, the stored width (NUL included) and the texts.
void nl_xsec_read_reach_names(hid_t xsec, int& count, int& width, nl_span<char> texts,
                              int& status);
// The span needs count times width characters, with the stored width that already includes the
// NUL. Fields written with width 16 are stored with 17, so 8 of them take 8 x 17 = 136 characters;
// text i starts at i x 17.
void nl_xsec_read_topo_ids(hid_t xsec, int& count, int& width, nl_span<char> texts,
                           int& status);
void nl_xsec_read_notes(hid_t xsec, int& count, int& width, nl_span<char> texts, int& status);
void nl_xsec_read_line_prop_names(hid_t xsec, int& count, int& width, nl_span<char> texts,
                                  int& status);
void nl_xsec_read_line_prop_descs(hid_t xsec, int& count, int& width, nl_span<char> texts,
                                  int& status);
void nl_xsec_read_point_prop_names(hid_t xsec, int& count, int& width, nl_span<char> texts,
                                   int& status);
void nl_xsec_read_point_prop_descs(hid_t xsec, int& count, int& width, nl_span<char> texts,
                                   int& status);
void nl_xsec_read_topo_names(hid_t xsec, int& count, int& width, nl_span<char> texts,
                             int& status);
void nl_xsec_read_topo_descs(hid_t xsec, int& count, int& width, nl_span<char> texts,
                             int& status);
// Like the readers above for the names of one item; the sizes for the buffer come from
// nl_xsec_get_enum_names_size with the same item.
void nl_xsec_read_enum_names(hid_t xsec, int item, int& count, int& width, nl_span<char> texts,
                             int& status);
// The count and stored width of a string property.
void nl_xsec_get_names_size(hid_t xsec, int& count, int& width, int& status);
// Call the size query before the matching reader, to allocate the buffer. The width it gives is
// one more than the width passed to the writer, so it must not be fed back into a writer unchanged
// for the same fields.
void nl_xsec_get_reach_names_size(hid_t xsec, int& count, int& width, int& status);
void nl_xsec_get_topo_ids_size(hid_t xsec, int& count, int& width, int& status);
void nl_xsec_get_notes_size(hid_t xsec, int& count, int& width, int& status);
void nl_xsec_get_line_prop_names_size(hid_t xsec, int& count, int& width, int& status);
void nl_xsec_get_line_prop_descs_size(hid_t xsec, int& count, int& width, int& status);
void nl_xsec_get_point_prop_names_size(hid_t xsec, int& count, int& width, int& status);
void nl_xsec_get_point_prop_descs_size(hid_t xsec, int& count, int& width, int& status);
void nl_xsec_get_topo_names_size(hid_t xsec, int& count, int& width, int& status);
void nl_xsec_get_topo_descs_size(hid_t xsec, int& count, int& width, int& status);
// Sizes can differ between items, so ask again for each item rather than reuse the answer for
// another.
void nl_xsec_get_enum_names_size(hid_t xsec, int item, int& count, int& width, int& status);

}  // namespace xur
