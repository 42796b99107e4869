// Mesh groups: elements with their types and node lists, nodes with their
// locations, and property groups.

#include "datafile/nolu_mesh.h"

#include <algorithm>

#include "datafile/nolu_geometry_util.h"
#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

namespace xur {

using nolu_detail::extent;
using nolu_detail::open_group_quietly;

namespace {

// These names are the stored layout. Writers and readers share them, so changing one leaves meshes
// already on disk unreadable here.
const char* const mesh_type = "MESH";
const char* const elements_name = "Elements";
const char* const nodes_name = "Nodes";
const char* const num_elems_name = "NumElems";
const char* const num_nodes_name = "NumNodes";
const char* const types_name = "Types";
const char* const node_ids_name = "Nodeids";
const char* const node_locs_name = "NodeLocs";
constexpr hsize_t coords = 3;

// The storage of a mesh dataset of first dimension n (and `width` columns
// for rank 2): unlike properties it is chunked from compression 0 on. A
// dataset without values has no chunks.
void mesh_record(dcparams& dc, int rank, hsize_t n, hsize_t width, int c) {
  // With c = 0 and n = 30 the dataset is chunked; with c = 5 and n = 30 it is not, while c = 5 and
  // n = 50 is chunked again. A zero n or width turns chunking off because HDF5 refuses a chunk
  // dimension of zero.
  const bool chunked = c >= 0 && !(c > 0 && n < 50) && n > 0 && (rank == 1 || width > 0);
  // HDF5 filters need a chunked layout, so the level drops to -1 whenever chunking is off.
  nlpInitDcParams(dc, rank, chunked, chunked ? c : -1);
  // Current and maximum size are both n, which fixes the extent. For n = 2500 a chunk spans 1000
  // rows and three are needed; for n = 200 one chunk of 200 rows holds everything.
  nlpSetDcParamsAxis(dc, 0, n, n, std::min<hsize_t>(n, 1000));
  if (rank == 2) nlpSetDcParamsAxis(dc, 1, width, width, width);
}

// An int attribute of one value on a subgroup of the mesh.
int write_count(hid_t mesh, const char* sub, const char* name, int value) {
  // A failed open leaves a negative id, which doubles as the status returned to the caller.
  h5_handle g = group_handle(H5Gopen2(mesh, sub, H5P_DEFAULT));
  if (!g.valid()) return static_cast<int>(g.get());
  return nlpWriteAttributeInt(g.get(), name, 1, nl_span<const int>(&value, 1));
}

int read_count(hid_t mesh, const char* sub, const char* name, int& value) {
  h5_handle g = group_handle(H5Gopen2(mesh, sub, H5P_DEFAULT));
  if (!g.valid()) return static_cast<int>(g.get());
  return nlpReadAttributeInt(g.get(), name, 1, nl_span<int>(&value, 1));
}

// Whether the stored count reads as `expected`.
bool count_is(hid_t mesh, const char* sub, const char* name, int expected) {
  int stored = 0;
  // An unreadable count is treated as a mismatch, so the writers that ask here refuse to run until
  // the matching count has been set.
  return read_count(mesh, sub, name, stored) >= 0 && stored == expected;
}

// Comparing with 1 also turns a failed type lookup into "not a mesh".
bool is_mesh(hid_t group) { return nlpCheckGroupType(group, mesh_type) == 1; }

// A mesh dataset to read: its subgroup open and its simple extent of
// `rank` axes; nl_err_mesh_dataset when either is missing or misshapen.
int open_mesh_dataset(hid_t mesh, const char* sub, const char* name, int rank, h5_handle& group,
                      extent& e) {
  // The subgroup goes back to the caller open, because the read that follows addresses the dataset
  // by name inside it. The dataset and dataspace opened here are only for inspection.
  group = group_handle(open_group_quietly(mesh, sub));
  if (!group.valid()) return nl_err_mesh_dataset;
  h5_handle dset = dataset_handle(nolu_detail::open_dataset_quietly(group.get(), name));
  if (!dset.valid()) return nl_err_mesh_dataset;
  h5_handle space = space_handle(H5Dget_space(dset.get()));
  // The rank test comes last because the call before it fills `e`. It is what lets callers index
  // dims[0], and dims[1] for rank 2.
  if (!space.valid() || H5Sis_simple(space.get()) <= 0 ||
      nlpGetDataspaceDims(space.get(), e.rank, e.dims, e.maxdims) < 0 || e.rank != rank)
    return nl_err_mesh_dataset;
  return 0;
}

// Writes an n x 1 block into "NodeLocs", which mesh_write_x_node_locs must have created. With 4
// nodes and column 1 it sets y in rows 0 to 3 and leaves x and z as they were.
int write_node_column(hid_t mesh, int num_nodes, hsize_t column, nl_span<const double> values) {
  if (num_nodes < 0 || !count_is(mesh, nodes_name, num_nodes_name, num_nodes))
    return nl_err_mesh_nodes;
  const auto n = static_cast<hsize_t>(num_nodes);
  if (values.size() < n) return nl_err_range;
  // Without nodes there is no block to select, so success is returned without looking for the
  // dataset.
  if (n == 0) return 0;
  h5_handle nodes = group_handle(H5Gopen2(mesh, nodes_name, H5P_DEFAULT));
  if (!nodes.valid()) return static_cast<int>(nodes.get());
  return nlpWriteDset2DRows(nodes.get(), node_locs_name, H5T_NATIVE_DOUBLE, 0, n, column, 1,
                            values.data(), values.size() * sizeof(double));
}

// Compares num_nodes with the rows of the dataset itself; the "NumNodes" attribute is not
// consulted.
int read_node_column(hid_t mesh, int num_nodes, hsize_t column, nl_span<double> values) {
  if (!is_mesh(mesh)) return nl_err_not_mesh;
  h5_handle nodes;
  extent e;
  // The sign is tested before the cast, since -1 as an hsize_t would become a huge row count. A
  // mesh of no nodes must still have a 0 x 3 dataset to get past this check.
  if (open_mesh_dataset(mesh, nodes_name, node_locs_name, 2, nodes, e) < 0 || num_nodes < 0 ||
      e.dims[0] != static_cast<hsize_t>(num_nodes) || e.dims[1] != coords)
    return nl_err_mesh_dataset;
  if (num_nodes == 0) return 0;
  return nlpReadDset2DDoublePortion(nodes.get(), node_locs_name, 0,
                                    static_cast<hsize_t>(num_nodes), column, 1, values);
}

}  // namespace

hid_t mesh_create_group(hid_t parent, const std::string& path, hid_t& mesh) {
  // Set first so that each failing return below leaves the caller with an invalid id.
  mesh = -1;
  h5_handle m = group_handle(nlpCreateGroupPath(parent, path, mesh_type));
  if (!m.valid()) return -1;
  h5_handle nodes = group_handle(nlpCreateGroupPath(m.get(), nodes_name, "NodeGroup"));
  if (!nodes.valid()) return -1;
  h5_handle elems = group_handle(nlpCreateGroupPath(m.get(), elements_name, "ElemGroup"));
  if (!elems.valid()) return -1;
  // Ownership passes to the caller here. The two subgroups were needed only to make sure they
  // exist, and their handles end with this function.
  mesh = m.release();
  return mesh;
}

// Must run before mesh_write_elem_types and mesh_write_elem_node_ids, which compare their
// num_elems with this attribute.
int mesh_set_num_elems(hid_t mesh, int count) {
  return write_count(mesh, elements_name, num_elems_name, count);
}

// Must run before the x, y and z location writers, which check their num_nodes against it.
int mesh_set_num_nodes(hid_t mesh, int count) {
  return write_count(mesh, nodes_name, num_nodes_name, count);
}

// Does not consult "NumElems", so unlike mesh_write_elem_types it may be called before the count
// is set.
int mesh_set_all_elems_same_type(hid_t mesh, int type) {
  h5_handle elems = group_handle(H5Gopen2(mesh, elements_name, H5P_DEFAULT));
  if (!elems.valid()) return static_cast<int>(elems.get());
  dcparams dc;
  nlpInitDcParams(dc, 1, false, -1);
  nlpSetDcParamsAxis(dc, 0, 1, 1, 1);
  int status = nlpCreateWriteDsetInt(elems.get(), types_name, H5T_NATIVE_INT, dc,
                                     nl_span<const int>(&type, 1));
  // Freed before the status is returned, so success and failure both release the parameters.
  nlpFreeDcParams(dc);
  return status;
}

// With num_elems 1 the result has the same extent as a shared type, so mesh_all_elems_same_type
// then reports 1.
int mesh_write_elem_types(hid_t mesh, int num_elems, nl_span<const int> types, int compression) {
  if (num_elems < 0 || !count_is(mesh, elements_name, num_elems_name, num_elems))
    return nl_err_mesh_elems;
  const auto n = static_cast<hsize_t>(num_elems);
  h5_handle elems = group_handle(H5Gopen2(mesh, elements_name, H5P_DEFAULT));
  if (!elems.valid()) return static_cast<int>(elems.get());
  dcparams dc;
  mesh_record(dc, 1, n, 1, compression);
  int status = nlpCreateWriteDsetInt(elems.get(), types_name, H5T_NATIVE_INT, dc, types);
  nlpFreeDcParams(dc);
  return status;
}

int mesh_write_elem_node_ids(hid_t mesh, int num_elems, int nodes_per_elem,
                             nl_span<const int> node_ids, int compression) {
  // Checked ahead of the early return for zero: passing 0 while "NumElems" holds 12 is an error,
  // not a silent success.
  if (num_elems < 0 || !count_is(mesh, elements_name, num_elems_name, num_elems))
    return nl_err_mesh_elems;
  if (num_elems == 0) return 0;
  // A negative width has to be caught before the cast to an unsigned size.
  if (nodes_per_elem < 0) return nl_err_range;
  const auto n = static_cast<hsize_t>(num_elems);
  const auto m = static_cast<hsize_t>(nodes_per_elem);
  h5_handle elems = group_handle(H5Gopen2(mesh, elements_name, H5P_DEFAULT));
  if (!elems.valid()) return static_cast<int>(elems.get());
  dcparams dc;
  // For 2500 elements of up to 8 nodes at compression 5, this gives deflated chunks of 1000 x 8.
  mesh_record(dc, 2, n, m, compression);
  int status = nlpCreateWriteDsetInt(elems.get(), node_ids_name, H5T_NATIVE_INT, dc, node_ids);
  nlpFreeDcParams(dc);
  return status;
}

int mesh_write_x_node_locs(hid_t mesh, int num_nodes, nl_span<const double> x, int compression) {
  if (num_nodes < 0 || !count_is(mesh, nodes_name, num_nodes_name, num_nodes))
    return nl_err_mesh_nodes;
  const auto n = static_cast<hsize_t>(num_nodes);
  // Tested before the dataset is created, so too short an x leaves no "NodeLocs" behind.
  if (x.size() < n) return nl_err_range;
  h5_handle nodes = group_handle(H5Gopen2(mesh, nodes_name, H5P_DEFAULT));
  if (!nodes.valid()) return static_cast<int>(nodes.get());
  dcparams dc;
  mesh_record(dc, 2, n, coords, compression);
  hid_t id = -1;
  // Creates all three columns at once, although only x is filled below; y and z are written into
  // the same dataset later.
  hid_t created = nlpCreateDset(nodes.get(), node_locs_name, dc, nlpGetFileDoubleType(), id);
  nlpFreeDcParams(dc);
  if (created < 0) return static_cast<int>(created);
  // The dataset id is no longer needed, because write_node_column reaches "NodeLocs" by name.
  H5Dclose(id);
  return write_node_column(mesh, num_nodes, 0, x);
}

int mesh_write_y_node_locs(hid_t mesh, int num_nodes, nl_span<const double> y) {
  return write_node_column(mesh, num_nodes, 1, y);
}

int mesh_write_z_node_locs(hid_t mesh, int num_nodes, nl_span<const double> z) {
  return write_node_column(mesh, num_nodes, 2, z);
}

int mesh_get_num_elems(hid_t mesh, int& count) {
  if (!is_mesh(mesh)) return nl_err_not_mesh;
  return read_count(mesh, elements_name, num_elems_name, count);
}

int mesh_get_num_nodes(hid_t mesh, int& count) {
  if (!is_mesh(mesh)) return nl_err_not_mesh;
  return read_count(mesh, nodes_name, num_nodes_name, count);
}

int mesh_all_elems_same_type(hid_t mesh, int& flag) {
  if (!is_mesh(mesh)) return nl_err_not_mesh;
  h5_handle elems;
  extent e;
  if (open_mesh_dataset(mesh, elements_name, types_name, 1, elems, e) < 0)
    return nl_err_mesh_dataset;
  flag = e.dims[0] == 1 ? 1 : 0;
  // Success is 1 whichever way the question is answered, so callers must look at `flag` and not at
  // the result.
  return 1;
}

int mesh_read_elem_types(hid_t mesh, int& type) {
  if (!is_mesh(mesh)) return nl_err_not_mesh;
  h5_handle elems;
  extent e;
  // The length is tested last, once `e` has been filled. A dataset with one code per element is
  // refused here unless the mesh has a single element.
  if (open_mesh_dataset(mesh, elements_name, types_name, 1, elems, e) < 0 || e.dims[0] != 1)
    return nl_err_mesh_dataset;
  const hsize_t one = 1;
  return nlpReadDsetInt(elems.get(), types_name, 1, nl_span<const hsize_t>(&one, 1),
                        nl_span<int>(&type, 1));
}

int mesh_read_elem_types_b(hid_t mesh, int num_elems, nl_span<int> types) {
  if (!is_mesh(mesh)) return nl_err_not_mesh;
  h5_handle elems;
  extent e;
  if (open_mesh_dataset(mesh, elements_name, types_name, 1, elems, e) < 0)
    return nl_err_mesh_dataset;
  // Guarantees room for num_elems codes, which the fill below relies on.
  if (num_elems < 0 || types.size() < static_cast<std::size_t>(num_elems)) return nl_err_range;
  const auto n = static_cast<hsize_t>(num_elems);
  // One stored code 4 and num_elems 3 give 4, 4, 4. When num_elems is 1 both layouts look alike
  // and the plain read below serves; with 0 nothing is filled.
  if (e.dims[0] == 1 && n != 1) {
    int shared = 0;
    const hsize_t one = 1;
    int status = nlpReadDsetInt(elems.get(), types_name, 1, nl_span<const hsize_t>(&one, 1),
                                nl_span<int>(&shared, 1));
    if (status < 0) return status;
    std::fill(types.data(), types.data() + n, shared);
    return status;
  }
  // Past the shared case the lengths must agree: 5 stored codes cannot answer a request for 3.
  if (e.dims[0] != n) return nl_err_mesh_dataset;
  if (n == 0) return 0;
  return nlpReadDsetInt(elems.get(), types_name, 1, nl_span<const hsize_t>(&n, 1), types);
}

int mesh_get_max_nodes_per_elem(hid_t mesh, int& count) {
  if (!is_mesh(mesh)) return nl_err_not_mesh;
  h5_handle elems;
  extent e;
  if (open_mesh_dataset(mesh, elements_name, node_ids_name, 2, elems, e) < 0)
    return nl_err_mesh_dataset;
  // The width comes from the extent of "Nodeids", so it is known only once that dataset has been
  // written.
  count = static_cast<int>(e.dims[1]);
  return count;
}

int mesh_read_elem_node_ids(hid_t mesh, int num_elems, int nodes_per_elem,
                            nl_span<int> node_ids) {
  if (!is_mesh(mesh)) return nl_err_not_mesh;
  // Returns before the dataset is looked for, because mesh_write_elem_node_ids creates none for an
  // empty mesh.
  if (num_elems <= 0) return 0;
  h5_handle elems;
  extent e;
  if (open_mesh_dataset(mesh, elements_name, node_ids_name, 2, elems, e) < 0 ||
      nodes_per_elem < 0 || e.dims[0] != static_cast<hsize_t>(num_elems) ||
      e.dims[1] != static_cast<hsize_t>(nodes_per_elem))
    return nl_err_mesh_dataset;
  // The stored extent is passed on; the checks above have shown it equal to the requested one.
  return nlpReadDsetInt(elems.get(), node_ids_name, 2, nl_span<const hsize_t>(e.dims), node_ids);
}

int mesh_read_x_node_locs(hid_t mesh, int num_nodes, nl_span<double> x) {
  return read_node_column(mesh, num_nodes, 0, x);
}

int mesh_read_y_node_locs(hid_t mesh, int num_nodes, nl_span<double> y) {
  return read_node_column(mesh, num_nodes, 1, y);
}

int mesh_read_z_node_locs(hid_t mesh, int num_nodes, nl_span<double> z) {
  return read_node_column(mesh, num_nodes, 2, z);
}

hid_t mesh_create_props_group(hid_t mesh, hid_t& group) {
  return nolu_detail::open_or_make_props_group(mesh, "PROPERTIES", group);
}
hid_t mesh_get_props_group(hid_t mesh, hid_t& group) {
  return nolu_detail::open_or_make_props_group(mesh, "PROPERTIES", group);
}
hid_t mesh_create_node_props_group(hid_t mesh, hid_t& group) {
  // The path runs through "Nodes", which keeps node properties apart from those of the whole mesh.
  // The element groups below do the same through "Elements".
  return nolu_detail::open_or_make_props_group(mesh, "Nodes/PROPERTIES", group);
}
hid_t mesh_get_node_props_group(hid_t mesh, hid_t& group) {
  return nolu_detail::open_or_make_props_group(mesh, "Nodes/PROPERTIES", group);
}
hid_t mesh_create_elem_props_group(hid_t mesh, hid_t& group) {
  return nolu_detail::open_or_make_props_group(mesh, "Elements/PROPERTIES", group);
}
hid_t mesh_get_elem_props_group(hid_t mesh, hid_t& group) {
  return nolu_detail::open_or_make_props_group(mesh, "Elements/PROPERTIES", group);
}

}  // namespace xur
