#pragma once
// Unstructured meshes stored beside their datasets.
//
// A mesh group ("Grouptype" "MESH") holds
//   "Elements" ("ElemGroup"): int attribute "NumElems" (E); native int
//       datasets "Types" (one code shared by all elements, or E codes) and
//       "Nodeids" (E x M, M the largest number of nodes of an element);
//   "Nodes" ("NodeGroup"): int attribute "NumNodes" (N); double dataset
//       "NodeLocs" (N x 3: x, y and z of each node in columns 0, 1, 2);
//   "PROPERTIES", "Nodes/PROPERTIES", "Elements/PROPERTIES" ("PROPERTIES").
// "Types", "Nodeids" and "NodeLocs" of first dimension n written with
// compression c are chunked (min(n, 1000) by the full width) and deflated
// at level c when c is 0 or more, except that with c > 0 and n < 50 they
// are neither; they never grow. A single shared type is one contiguous
// element. Element type codes mean what the writer says.
//
// Results: 0 or more is success. nl_err_mesh_elems, nl_err_mesh_nodes for
// counts that differ from "NumElems" and "NumNodes"; every reader gives
// nl_err_not_mesh for a group that is not a "MESH" and nl_err_mesh_dataset
// for a missing or misshapen dataset; other failures are HDF5's own.

#include <hdf5.h>

#include <string>

#include "datafile/nl_span.h"
#include "datafile/nolu_status.h"

namespace xur {

// The mesh group and its "Nodes" and "Elements" subgroups. The mesh id
// (also in `mesh`), or -1 when any of the three cannot be made.
hid_t mesh_create_group(hid_t parent, const std::string& path, hid_t& mesh);

int mesh_set_num_elems(hid_t mesh, int count);
int mesh_set_num_nodes(hid_t mesh, int count);
// "Types" as one code for every element.
int mesh_set_all_elems_same_type(hid_t mesh, int type);
// "Types" with one code per element.
int mesh_write_elem_types(hid_t mesh, int num_elems, nl_span<const int> types, int compression);
// "Nodeids", num_elems x nodes_per_elem node numbers, element by element;
// nothing is written (status 0) while "NumElems" is 0.
int mesh_write_elem_node_ids(hid_t mesh, int num_elems, int nodes_per_elem,
                             nl_span<const int> node_ids, int compression);
// Creates "NodeLocs" and fills its x column; the y and z writers fill
// their columns of the existing dataset, so x comes first.
int mesh_write_x_node_locs(hid_t mesh, int num_nodes, nl_span<const double> x, int compression);
int mesh_write_y_node_locs(hid_t mesh, int num_nodes, nl_span<const double> y);
int mesh_write_z_node_locs(hid_t mesh, int num_nodes, nl_span<const double> z);

int mesh_get_num_elems(hid_t mesh, int& count);
int mesh_get_num_nodes(hid_t mesh, int& count);
// Flag 1 when "Types" holds exactly one code, else 0.
int mesh_all_elems_same_type(hid_t mesh, int& flag);
// The one shared code; nl_err_mesh_dataset unless "Types" holds exactly one.
int mesh_read_elem_types(hid_t mesh, int& type);
// Every element's code: the shared code repeated, or the stored codes
// (which must be num_elems).
int mesh_read_elem_types_b(hid_t mesh, int num_elems, nl_span<int> types);
// The second dimension of "Nodeids" (also returned).
int mesh_get_max_nodes_per_elem(hid_t mesh, int& count);
// "Nodeids", which must be exactly num_elems x nodes_per_elem; nothing is
// read (status 0) when num_elems is 0 or less.
int mesh_read_elem_node_ids(hid_t mesh, int num_elems, int nodes_per_elem,
                            nl_span<int> node_ids);
// One column of "NodeLocs", which must be exactly num_nodes x 3.
int mesh_read_x_node_locs(hid_t mesh, int num_nodes, nl_span<double> x);
int mesh_read_y_node_locs(hid_t mesh, int num_nodes, nl_span<double> y);
int mesh_read_z_node_locs(hid_t mesh, int num_nodes, nl_span<double> z);

// The property groups, opened or made; the create and get forms are the
// same. The group id (also in `group`) or a negative status.
hid_t mesh_create_props_group(hid_t mesh, hid_t& group);
hid_t mesh_get_props_group(hid_t mesh, hid_t& group);
hid_t mesh_create_node_props_group(hid_t mesh, hid_t& group);
hid_t mesh_get_node_props_group(hid_t mesh, hid_t& group);
hid_t mesh_create_elem_props_group(hid_t mesh, hid_t& group);
hid_t mesh_get_elem_props_group(hid_t mesh, hid_t& group);

}  // namespace xur
