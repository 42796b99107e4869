// The models' procedures over geometric paths, multi-datasets, meshes,
// grids and cross sections: the models' conventions in, the library's
// operation called, its status out.

#include "datafile/model_side/nl_model_side_families.h"

#include <cstring>
#include <exception>
#include <vector>

#include "datafile/model_side/nl_model_side.h"
#include "datafile/nolu_geompath.h"
#include "datafile/nolu_grid.h"
#include "datafile/nolu_mesh.h"
#include "datafile/nolu_xsec.h"

namespace xur {

namespace {

// The models' `count` fields of `width` characters as the library's
// strings: each field without its trailing blanks, in a slot of width + 1
// characters filled up with NULs. 0; nl_err_range when the fields are
// fewer than `count` or a size is negative; nl_err_memory.
int fields_to_slots(int count, nl_span<const char> texts, int width, std::vector<char>& slots) {
  // Both signs are tested before the casts below. A negative int turned into size_t becomes a huge
  // number, and the division and the slot arithmetic that follow would then work on nonsense
  // sizes.
  if (count < 0 || width < 0) return nl_err_range;
  const auto n = static_cast<std::size_t>(count);
  const auto w = static_cast<std::size_t>(width);
  // The buffer size is divided by the width rather than count multiplied by width, so the test
  // cannot overflow. With 25 characters and width 10 the quotient is 2: a count of 2 passes, with
  // the last 5 characters ignored, and a count of 3 is refused. Width 0 is let through first,
  // because the division would be by zero and empty fields need no input.
  if (w != 0 && texts.size() / w < n) return nl_err_range;
  try {
    // The one extra character per slot keeps a NUL behind a field that fills its whole width.
    // Since the slots start out as NULs, the copy below has to write no terminator and no padding.
    // The sum w + 1 is formed in size_t, so even the largest int width does not overflow it.
    slots.assign(n * (w + 1), '\0');
  } catch (const std::exception&) {
    // A failed allocation and a size beyond what a vector can hold both arrive as classes derived
    // from std::exception, so either one becomes a status here instead of leaving the function as
    // an exception.
    return nl_err_memory;
  }
  // Source fields lie w characters apart and slots w + 1 apart, so the two offsets drift by one
  // character per field. With count 2 and width 4, the 8 characters "AB  C   " become 10: "AB" and
  // three NULs in the slot at 0, "C" and four NULs in the slot at 5.
  for (std::size_t i = 0; i < n; ++i) {
    const char* field = texts.data() + i * w;
    // Only blanks at the end are cut; leading and inner blanks stay, as do tabs. The loop tests
    // length > 0 before it looks at field[length - 1], so an all-blank field stops at length 0 and
    // becomes an empty string instead of reading in front of the field.
    std::size_t length = w;
    while (length > 0 && field[length - 1] == ' ') --length;
    // The length is at most w, so the copy cannot reach the last character of the slot and the
    // text stays NUL-terminated.
    std::memcpy(slots.data() + i * (w + 1), field, length);
  }
  // Success is 0 and not the number of fields; the caller takes a negative value as the error.
  return 0;
}

// Common path of the string writers: convert the fields, then hand the slots to `write`, a
// callable that makes the actual library call. Its result becomes the status. When the conversion
// fails, `write` is not called at all and the conversion's error is returned, so a bad count or
// width leaves the stored data untouched.
template <class Write>
int write_fields(int count, nl_span<const char> texts, int width, Write write) {
  std::vector<char> slots;
  const int status = fields_to_slots(count, texts, width, slots);
  if (status < 0) return status;
  // The span only refers to the local vector, which is destroyed when this function returns. A
  // `write` callable may use it during the call but must not keep it.
  return write(nl_span<const char>(slots));
}

// Gives the models' integer logicals exactly 1 or 0, never another nonzero value.
int flag(bool b) { return b ? 1 : 0; }

}  // namespace

// --- geometric paths and multi-datasets ----------------------------------------------------

void nl_geompath_create_group(hid_t parent, const std::string& path, const std::string& guid,
                              int compression, hid_t& group, double null_value, int& status) {
  // The models pass the null value after the group output and before the status, while the library
  // takes it last, so the argument order here is deliberately not that of the signature. Both
  // texts lose their padding first, since trailing blanks would otherwise become part of the
  // stored path and guid.
  status = geompath_create_group(parent, nl_trimmed(path), nl_trimmed(guid), compression, group,
                                 null_value);
}

void nl_geompath_write_step(hid_t group, int dims, double time, int num_paths,
                            nl_span<const double> positions, int& status) {
  // No size is checked at this level: the span carries its own length and goes on together with
  // dims and num_paths.
  status = geompath_write_step(group, dims, time, num_paths, positions);
}

void nl_geompath_get_null_value(hid_t group, double& null_value, int& status) {
  status = geompath_get_null_value(group, null_value);
}

void nl_geompath_get_num_paths(hid_t group, int& count, int& status) {
  status = geompath_get_num_paths(group, count);
}

void nl_geompath_get_num_times(hid_t group, int& count, int& status) {
  status = geompath_get_num_times(group, count);
}

void nl_geompath_get_dims(hid_t group, int& count, int& status) {
  status = geompath_get_dims(group, count);
}

void nl_geompath_read_times(hid_t group, int count, nl_span<double> times, int& status) {
  // Here count is an input, not a result: the caller says how many times it wants, and the span
  // brings the capacity of its array.
  status = geompath_read_times(group, count, times);
}

void nl_geompath_read_locs_at_time(hid_t group, int step, int first_path, int num_paths,
                                   nl_span<double> positions, int& status) {
  // Selects one step and a run of num_paths paths starting at first_path. Step and path indices go
  // on unshifted, so they must already be in the library's numbering.
  status = geompath_read_locs_at_time(group, step, first_path, num_paths, positions);
}

void nl_geompath_read_locs_at_time_b(hid_t group, int path, int first_step, int num_steps,
                                     nl_span<double> positions, int& status) {
  // The other way round from the call above: one path is fixed and the run goes over num_steps
  // steps from first_step.
  status = geompath_read_locs_at_time_b(group, path, first_step, num_steps, positions);
}

void nl_geompath_read_path_over_times(hid_t group, int count, nl_span<const int> paths,
                                      int first_step, int num_steps, nl_span<double> positions,
                                      int& status) {
  // Takes an explicit list of paths instead of a run, so the wanted paths need not be neighbours;
  // count belongs to that list, while first_step and num_steps give the run of steps.
  status = geompath_read_path_over_times(group, count, paths, first_step, num_steps, positions);
}

void nl_multi_setup_to_write(const std::string& file_name, const std::string& group_path,
                             const std::string& subgroup_path, const std::string& guid, int mode,
                             hid_t& file, hid_t& group, int& status) {
  // Two ids come back from one call, the file and the group, and this procedure closes neither of
  // them. All four texts are trimmed, the file name too, because a blank-padded name would be a
  // different file name.
  status = multi_setup_to_write(nl_trimmed(file_name), nl_trimmed(group_path),
                                nl_trimmed(subgroup_path), nl_trimmed(guid), mode, file, group);
}

void nl_multi_create_group(hid_t parent, const std::string& path, const std::string& guid,
                           hid_t& group, hid_t& status) {
  // The status is hid_t and not int because a group id is returned through it, and hid_t can be
  // wider than int. Narrowing it would damage the id.
  status = multi_create_group(parent, nl_trimmed(path), nl_trimmed(guid), group);
}

void nl_multi_read_guid(hid_t group, std::string& guid, int& status) {
  // The guid is handed back as the library sets it; it is not padded with blanks to a fixed field
  // width.
  status = multi_read_guid(group, guid);
}

void nl_multi_get_for_geometry(hid_t geometry, hid_t& group, hid_t& status) {
  status = multi_get_for_geometry(geometry, group);
}

// --- meshes ------------------------------------------------------------------------------------

void nl_mesh_create_group(hid_t parent, const std::string& path, hid_t& mesh, hid_t& status) {
  // After success the caller has the new id twice, in `mesh` and in the status, but it is one id:
  // closing it through both variables would close it twice.
  status = mesh_create_group(parent, nl_trimmed(path), mesh);
}

void nl_mesh_set_num_elems(hid_t mesh, int count, int& status) {
  status = mesh_set_num_elems(mesh, count);
}

void nl_mesh_set_all_elems_same_type(hid_t mesh, int type, int& status) {
  status = mesh_set_all_elems_same_type(mesh, type);
}

void nl_mesh_write_elem_types(hid_t mesh, int num_elems, nl_span<const int> types,
                              int compression, int& status) {
  status = mesh_write_elem_types(mesh, num_elems, types, compression);
}

void nl_mesh_write_elem_node_ids(hid_t mesh, int num_elems, int nodes_per_elem,
                                 nl_span<const int> node_ids, int compression, int& status) {
  // The two counts go on separately rather than as a product, so no int multiplication that could
  // overflow for a big mesh takes place here.
  status = mesh_write_elem_node_ids(mesh, num_elems, nodes_per_elem, node_ids, compression);
}

void nl_mesh_set_num_nodes(hid_t mesh, int count, int& status) {
  status = mesh_set_num_nodes(mesh, count);
}

void nl_mesh_write_x_node_locs(hid_t mesh, int num_nodes, nl_span<const double> x,
                               int compression, int& status) {
  // Of the three coordinate writers this one alone takes a compression argument; those for y and z
  // have none to pass on.
  status = mesh_write_x_node_locs(mesh, num_nodes, x, compression);
}

void nl_mesh_write_y_node_locs(hid_t mesh, int num_nodes, nl_span<const double> y, int& status) {
  status = mesh_write_y_node_locs(mesh, num_nodes, y);
}

void nl_mesh_write_z_node_locs(hid_t mesh, int num_nodes, nl_span<const double> z, int& status) {
  status = mesh_write_z_node_locs(mesh, num_nodes, z);
}

void nl_mesh_get_num_elems(hid_t mesh, int& count, int& status) {
  status = mesh_get_num_elems(mesh, count);
}

void nl_mesh_get_num_nodes(hid_t mesh, int& count, int& status) {
  status = mesh_get_num_nodes(mesh, count);
}

void nl_mesh_get_max_nodes_per_elem(hid_t mesh, int& count, int& status) {
  status = mesh_get_max_nodes_per_elem(mesh, count);
}

void nl_mesh_all_elems_same_type(hid_t mesh, int& same, int& status) {
  // The answer goes into a local first, so a failed call leaves the caller's `same` as it was;
  // callers must test the status before they use it. On success any nonzero answer is reduced to
  // 1, so a 2, for instance, comes out as 1.
  int value = 0;
  status = mesh_all_elems_same_type(mesh, value);
  if (status >= 0) same = flag(value != 0);
}

void nl_mesh_read_elem_types(hid_t mesh, int& type, int& status) {
  // Yields a single int, in contrast to the _b form below, which fills an array for num_elems
  // elements.
  status = mesh_read_elem_types(mesh, type);
}

void nl_mesh_read_elem_types_b(hid_t mesh, int num_elems, nl_span<int> types, int& status) {
  status = mesh_read_elem_types_b(mesh, num_elems, types);
}

void nl_mesh_read_elem_node_ids(hid_t mesh, int num_elems, int nodes_per_elem,
                                nl_span<int> node_ids, int& status) {
  status = mesh_read_elem_node_ids(mesh, num_elems, nodes_per_elem, node_ids);
}

void nl_mesh_read_x_node_locs(hid_t mesh, int num_nodes, nl_span<double> x, int& status) {
  status = mesh_read_x_node_locs(mesh, num_nodes, x);
}

void nl_mesh_read_y_node_locs(hid_t mesh, int num_nodes, nl_span<double> y, int& status) {
  status = mesh_read_y_node_locs(mesh, num_nodes, y);
}

void nl_mesh_read_z_node_locs(hid_t mesh, int num_nodes, nl_span<double> z, int& status) {
  status = mesh_read_z_node_locs(mesh, num_nodes, z);
}

void nl_mesh_create_props_group(hid_t mesh, hid_t& group, hid_t& status) {
  // The props procedures from here on come in pairs: the create form makes a group and the get
  // form opens one that exists. Both deliver the group id through `group` and give a hid_t status.
  status = mesh_create_props_group(mesh, group);
}
void nl_mesh_get_props_group(hid_t mesh, hid_t& group, hid_t& status) {
  status = mesh_get_props_group(mesh, group);
}
void nl_mesh_create_node_props_group(hid_t mesh, hid_t& group, hid_t& status) {
  status = mesh_create_node_props_group(mesh, group);
}
void nl_mesh_get_node_props_group(hid_t mesh, hid_t& group, hid_t& status) {
  status = mesh_get_node_props_group(mesh, group);
}
void nl_mesh_create_elem_props_group(hid_t mesh, hid_t& group, hid_t& status) {
  status = mesh_create_elem_props_group(mesh, group);
}
void nl_mesh_get_elem_props_group(hid_t mesh, hid_t& group, hid_t& status) {
  status = mesh_get_elem_props_group(mesh, group);
}

// --- grids ---------------------------------------------------------------------------------------
// Each procedure calls the library operation of its name.

void nl_grid_create_group(hid_t parent, const std::string& path, hid_t& grid, hid_t& status) {
  status = grid_create_group(parent, nl_trimmed(path), grid);
}

// The macros build both names from the same token: `set_type` gives nl_grid_set_type, which calls
// grid_set_type. An operation fits here only if the library takes the grid and a single value;
// anything with more arguments is written out by hand below.
#define XUR_NL_GRID_SET(op, type)                        \
  void nl_grid_##op(hid_t grid, type value, int& status) { \
    status = grid_##op(grid, value);                      \
  }
// Same shape as the setter, except that the value is a reference the library fills directly, with
// no local copy in between.
#define XUR_NL_GRID_GET(op, type)                         \
  void nl_grid_##op(hid_t grid, type& value, int& status) { \
    status = grid_##op(grid, value);                       \
  }
// The library answers with a bool and the models expect an int, so a local is needed between them.
// It starts as false, which makes `defined` 0 if the call fails without setting it. Unlike
// nl_mesh_all_elems_same_type, `defined` is written whatever the status is, so a 0 means "not
// defined" only when the status is not negative.
#define XUR_NL_GRID_DEFINED(op)                                \
  void nl_grid_##op(hid_t grid, int& defined, int& status) {   \
    bool exists = false;                                       \
    status = grid_##op(grid, exists);                          \
    defined = flag(exists);                                    \
  }
// Serves both directions: a writer passes `const double` as the element type and a reader plain
// `double`, and the constness ends up in the span. The number n is an input in both cases.
#define XUR_NL_GRID_LINE(op, values_type)                                        \
  void nl_grid_##op(hid_t grid, int n, nl_span<values_type> values, int& status) { \
    status = grid_##op(grid, n, values);                                          \
  }
// The status is hid_t here, unlike in the macros above, since it carries a group id.
#define XUR_NL_GRID_GROUP(op)                                      \
  void nl_grid_##op(hid_t grid, hid_t& group, hid_t& status) {    \
    status = grid_##op(grid, group);                              \
  }

// A line in this list must agree with the declaration in the header, its type included. Naming int
// where the header says double would compile as a separate overload and leave the declared
// function without a definition, which shows up only when the program is linked. New single-value
// operations need one line here and one declaration there.
XUR_NL_GRID_SET(set_type, int)
XUR_NL_GRID_SET(set_num_dims, int)
XUR_NL_GRID_SET(set_extrude_type, int)
XUR_NL_GRID_SET(set_orientation, int)
XUR_NL_GRID_SET(set_comp_origin, int)
XUR_NL_GRID_SET(set_u_direction, int)
XUR_NL_GRID_SET(set_num_cells_i, int)
XUR_NL_GRID_SET(set_num_cells_j, int)
XUR_NL_GRID_SET(set_num_cells_k, int)
XUR_NL_GRID_SET(set_bearing, double)
XUR_NL_GRID_SET(set_dip, double)
XUR_NL_GRID_SET(set_roll, double)
XUR_NL_GRID_GET(get_type, int)
XUR_NL_GRID_GET(get_extrude_type, int)
XUR_NL_GRID_GET(get_num_dims, int)
XUR_NL_GRID_GET(get_orientation, int)
XUR_NL_GRID_GET(get_comp_origin, int)
XUR_NL_GRID_GET(get_u_direction, int)
XUR_NL_GRID_GET(get_num_cells_i, int)
XUR_NL_GRID_GET(get_num_cells_j, int)
XUR_NL_GRID_GET(get_num_cells_k, int)
XUR_NL_GRID_GET(get_num_extrude_layers, int)
XUR_NL_GRID_GET(get_bearing, double)
XUR_NL_GRID_GET(get_dip, double)
XUR_NL_GRID_GET(get_roll, double)
XUR_NL_GRID_DEFINED(origin_defined)
XUR_NL_GRID_DEFINED(bearing_defined)
XUR_NL_GRID_DEFINED(dip_defined)
XUR_NL_GRID_DEFINED(roll_defined)
XUR_NL_GRID_DEFINED(comp_origin_defined)
XUR_NL_GRID_DEFINED(u_direction_defined)
XUR_NL_GRID_LINE(write_coords_i, const double)
XUR_NL_GRID_LINE(write_coords_j, const double)
XUR_NL_GRID_LINE(write_coords_k, const double)
XUR_NL_GRID_LINE(read_coords_i, double)
XUR_NL_GRID_LINE(read_coords_j, double)
XUR_NL_GRID_LINE(read_coords_k, double)
XUR_NL_GRID_LINE(read_extrude_values, double)
XUR_NL_GRID_GROUP(create_props_group)
XUR_NL_GRID_GROUP(get_props_group)
XUR_NL_GRID_GROUP(create_cell_props_group)
XUR_NL_GRID_GROUP(get_cell_props_group)
XUR_NL_GRID_GROUP(create_node_props_group)
XUR_NL_GRID_GROUP(get_node_props_group)

#undef XUR_NL_GRID_SET
#undef XUR_NL_GRID_GET
#undef XUR_NL_GRID_DEFINED
#undef XUR_NL_GRID_LINE
#undef XUR_NL_GRID_GROUP

void nl_grid_set_origin(hid_t grid, double x, double y, double z, int& status) {
  // Written out because the origin takes three values and so does not fit the single-value macros.
  status = grid_set_origin(grid, x, y, z);
}

void nl_grid_get_origin(hid_t grid, double& x, double& y, double& z, int& status) {
  status = grid_get_origin(grid, x, y, z);
}

void nl_grid_write_extrude_layers(hid_t grid, int layers, int n, nl_span<const double> values,
                                  int& status) {
  // Takes a layer count next to the number of values, so the coordinate-line macro cannot produce
  // it. Both numbers are passed on without being compared with each other here.
  status = grid_write_extrude_layers(grid, layers, n, values);
}

// --- cross sections --------------------------------------------------------------------------
// Each procedure calls the library operation of its name.

void nl_xsec_create_group(hid_t parent, const std::string& path, hid_t& xsec, hid_t& status) {
  status = xsec_create_group(parent, nl_trimmed(path), xsec);
}

void nl_xsec_set_count(hid_t xsec, int count, int compression, int& status) {
  status = xsec_set_count(xsec, count, compression);
}

void nl_xsec_get_count(hid_t xsec, int& count, int& status) {
  status = xsec_get_count(xsec, count);
}

void nl_xsec_set_num_line_props(hid_t xsec, int count, int compression, int& status) {
  status = xsec_set_num_line_props(xsec, count, compression);
}

void nl_xsec_get_num_line_props(hid_t xsec, int& count, int& status) {
  status = xsec_get_num_line_props(xsec, count);
}

void nl_xsec_write_num_enums(hid_t xsec, int item, int count, int compression, int& status) {
  // Stores a count for one item, where nl_xsec_set_count above stores one for the whole group.
  status = xsec_write_num_enums(xsec, item, count, compression);
}

void nl_xsec_read_num_enums(hid_t xsec, int item, int& count, int& status) {
  status = xsec_read_num_enums(xsec, item, count);
}

void nl_xsec_point_props_check(hid_t xsec, int, int, int& status) {
  // The two unnamed ints keep their places in the argument list but are not passed on. The outcome
  // is a status alone; there is no group id for the caller to close.
  status = xsec_point_props_check(xsec);
}

// The element type is given without const, and the macro adds it to the span. The grid line macro
// differs in this: there the caller writes the const.
#define XUR_NL_XSEC_WRITE(op, type)                                                         \
  void nl_xsec_##op(hid_t xsec, int count, nl_span<const type> values, int compression,     \
                    int& status) {                                                          \
    status = xsec_##op(xsec, count, values, compression);                                   \
  }
// Here count is an output. The only limit the library gets for the caller's array is the size of
// the span, so the span must be made with the array's real capacity.
#define XUR_NL_XSEC_READ(op, type)                                                         \
  void nl_xsec_##op(hid_t xsec, int& count, nl_span<type> values, int& status) {           \
    status = xsec_##op(xsec, count, values);                                                \
  }
// The same as the whole-group writer with the item index put in front of the count. The index goes
// on as it is, starting from 0.
#define XUR_NL_XSEC_ITEM_WRITE(op, type)                                                    \
  void nl_xsec_##op(hid_t xsec, int item, int count, nl_span<const type> values,            \
                    int compression, int& status) {                                         \
    status = xsec_##op(xsec, item, count, values, compression);                             \
  }
#define XUR_NL_XSEC_ITEM_READ(op, type)                                                     \
  void nl_xsec_##op(hid_t xsec, int item, int& count, nl_span<type> values, int& status) {  \
    status = xsec_##op(xsec, item, count, values);                                          \
  }
// Makes two procedures per name, the writer and the size query. The library is given the models'
// width without the NUL, although the slots lie width + 1 characters apart: for width 16 it gets
// 16 and slots of 17. The lambda may capture by reference because write_fields calls it before
// returning.
#define XUR_NL_XSEC_STRINGS(op)                                                             \
  void nl_xsec_write_##op(hid_t xsec, int count, nl_span<const char> texts, int width,      \
                          int& status) {                                                    \
    status = write_fields(count, texts, width, [&](nl_span<const char> slots) {             \
      return xsec_write_##op(xsec, count, width, slots);                                    \
    });                                                                                     \
  }                                                                                         \
  void nl_xsec_get_##op##_size(hid_t xsec, int& count, int& width, int& status) {           \
    status = xsec_get_##op##_size(xsec, count, width);                                      \
  }
// Kept apart from the macro above because `names` gets a writer and a size query from these lists
// but no reader. Width is an output here, and the texts arrive NUL-terminated, with no conversion
// back to blank-padded fields.
#define XUR_NL_XSEC_READ_STRINGS(op)                                                        \
  void nl_xsec_read_##op(hid_t xsec, int& count, int& width, nl_span<char> texts,           \
                         int& status) {                                                     \
    status = xsec_read_##op(xsec, count, width, texts);                                     \
  }

// The prefix read_ or write_ is part of the name passed in, so the macro chosen and the prefix
// must match. A reader put through the write macro would ask for a library call with the wrong
// arguments and not compile.
XUR_NL_XSEC_WRITE(write_ids, int)
XUR_NL_XSEC_WRITE(write_types, int)
XUR_NL_XSEC_WRITE(write_ptypes, int)
XUR_NL_XSEC_WRITE(write_db_links, int)
XUR_NL_XSEC_WRITE(write_line_prop_ids, int)
XUR_NL_XSEC_WRITE(write_line_prop_categories, int)
XUR_NL_XSEC_WRITE(write_line_prop_exclusive, int)
XUR_NL_XSEC_WRITE(write_point_prop_ids, int)
XUR_NL_XSEC_WRITE(write_point_prop_exclusive, int)
XUR_NL_XSEC_WRITE(write_stations, double)
XUR_NL_XSEC_WRITE(write_line_prop_fdefaults, double)
XUR_NL_XSEC_READ(read_ids, int)
XUR_NL_XSEC_READ(read_types, int)
XUR_NL_XSEC_READ(read_ptypes, int)
XUR_NL_XSEC_READ(read_db_links, int)
XUR_NL_XSEC_READ(read_line_prop_ids, int)
XUR_NL_XSEC_READ(read_line_prop_categories, int)
XUR_NL_XSEC_READ(read_line_prop_exclusive, int)
XUR_NL_XSEC_READ(read_point_prop_ids, int)
XUR_NL_XSEC_READ(read_stations, double)
XUR_NL_XSEC_READ(read_line_prop_fdefaults, double)

XUR_NL_XSEC_ITEM_WRITE(write_line_prop_type, int)
XUR_NL_XSEC_ITEM_WRITE(write_line_prop_ivalue, int)
XUR_NL_XSEC_ITEM_WRITE(write_enum_ids, int)
XUR_NL_XSEC_ITEM_WRITE(write_enum_values, int)
XUR_NL_XSEC_ITEM_WRITE(write_point_prop_types, int)
XUR_NL_XSEC_ITEM_WRITE(write_geom_x, double)
XUR_NL_XSEC_ITEM_WRITE(write_geom_y, double)
XUR_NL_XSEC_ITEM_WRITE(write_geom_d, double)
XUR_NL_XSEC_ITEM_WRITE(write_geom_z, double)
XUR_NL_XSEC_ITEM_WRITE(write_line_prop_from, double)
XUR_NL_XSEC_ITEM_WRITE(write_line_prop_to, double)
XUR_NL_XSEC_ITEM_WRITE(write_line_prop_fvalue, double)
XUR_NL_XSEC_ITEM_WRITE(write_point_prop_measures, double)
XUR_NL_XSEC_ITEM_READ(read_line_prop_type, int)
XUR_NL_XSEC_ITEM_READ(read_line_prop_ivalue, int)
XUR_NL_XSEC_ITEM_READ(read_enum_ids, int)
XUR_NL_XSEC_ITEM_READ(read_enum_values, int)
XUR_NL_XSEC_ITEM_READ(read_point_prop_types, int)
XUR_NL_XSEC_ITEM_READ(read_geom_x, double)
XUR_NL_XSEC_ITEM_READ(read_geom_y, double)
XUR_NL_XSEC_ITEM_READ(read_geom_d, double)
XUR_NL_XSEC_ITEM_READ(read_geom_z, double)
XUR_NL_XSEC_ITEM_READ(read_line_prop_from, double)
XUR_NL_XSEC_ITEM_READ(read_line_prop_to, double)
XUR_NL_XSEC_ITEM_READ(read_line_prop_fvalue, double)
XUR_NL_XSEC_ITEM_READ(read_point_prop_measures, double)

XUR_NL_XSEC_STRINGS(names)
XUR_NL_XSEC_STRINGS(reach_names)
XUR_NL_XSEC_STRINGS(topo_ids)
XUR_NL_XSEC_STRINGS(notes)
XUR_NL_XSEC_STRINGS(line_prop_names)
XUR_NL_XSEC_STRINGS(line_prop_descs)
XUR_NL_XSEC_STRINGS(point_prop_names)
XUR_NL_XSEC_STRINGS(point_prop_descs)
XUR_NL_XSEC_STRINGS(topo_names)
XUR_NL_XSEC_STRINGS(topo_descs)
XUR_NL_XSEC_READ_STRINGS(reach_names)
XUR_NL_XSEC_READ_STRINGS(topo_ids)
XUR_NL_XSEC_READ_STRINGS(notes)
XUR_NL_XSEC_READ_STRINGS(line_prop_names)
XUR_NL_XSEC_READ_STRINGS(line_prop_descs)
XUR_NL_XSEC_READ_STRINGS(point_prop_names)
XUR_NL_XSEC_READ_STRINGS(point_prop_descs)
XUR_NL_XSEC_READ_STRINGS(topo_names)
XUR_NL_XSEC_READ_STRINGS(topo_descs)

#undef XUR_NL_XSEC_WRITE
#undef XUR_NL_XSEC_READ
#undef XUR_NL_XSEC_ITEM_WRITE
#undef XUR_NL_XSEC_ITEM_READ
#undef XUR_NL_XSEC_STRINGS
#undef XUR_NL_XSEC_READ_STRINGS

// The names given as a raw buffer are the same fixed-width fields: they
// are converted like every other string writer's, never read past the
// model's buffer.
void nl_xsec_write_names_raw(hid_t xsec, int count, nl_span<const char> texts, int width,
                             int& status) {
  // Forwards the raw fields, not converted slots: nl_xsec_write_names does the conversion, and
  // doing it here as well would shift the fields, since slots are one character wider than the
  // width passed along.
  nl_xsec_write_names(xsec, count, texts, width, status);
}

void nl_xsec_write_enum_names(hid_t xsec, int item, int count, nl_span<const char> texts,
                              int width, int& status) {
  // The same route as the generated string writers, written out because the library call also
  // needs the item, which the lambda captures.
  status = write_fields(count, texts, width, [&](nl_span<const char> slots) {
    return xsec_write_enum_names(xsec, item, count, width, slots);
  });
}

void nl_xsec_read_enum_names(hid_t xsec, int item, int& count, int& width, nl_span<char> texts,
                             int& status) {
  // Count and width are both results, and the span bounds what may be written into the caller's
  // buffer.
  status = xsec_read_enum_names(xsec, item, count, width, texts);
}

void nl_xsec_get_enum_names_size(hid_t xsec, int item, int& count, int& width, int& status) {
  status = xsec_get_enum_names_size(xsec, item, count, width);
}

}  // namespace xur
