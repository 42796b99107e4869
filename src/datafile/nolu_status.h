#pragma once
// Status codes of the model data file library. Every operation returns 0 or
// more on success (an identifier, a count or 1) and a negative value on
// failure: one of these codes, or HDF5's own negative result passed through.
// A few operations give -1, -2 or -3 with a local meaning, documented at the
// operation.

namespace xur {

// The file is not an HDF5 file (or does not exist).
constexpr int nl_err_not_hdf5 = -4001;
// The file has no one-element "File Type" string or its text is not "Nolu".
constexpr int nl_err_not_nolu = -4002;
// A dataspace is not simple, or its extent or rank is not what the reader needs.
constexpr int nl_err_dataspace = -4101;
// The datatype class is not the one required (string, integer, floating point).
constexpr int nl_err_type_class = -4201;
// An index or selection is out of range: an axis beyond the rank, a hyperslab
// outside the dataset, a number of values that differs from the stored one,
// an index outside the caller's buffer, a caller buffer smaller than needed.
constexpr int nl_err_range = -4301;
// A number of values that is zero or negative.
constexpr int nl_err_count = -4302;
// A dataset error: missing, wrong rank, shape or type class, growth beyond
// its maximum dimensions, a failed write step, or a group of the wrong type.
constexpr int nl_err_dataset = -4304;
// The number of elements does not match the mesh's "NumElems".
constexpr int nl_err_mesh_elems = -4501;
// The number of nodes does not match the mesh's "NumNodes".
constexpr int nl_err_mesh_nodes = -4502;
// The group is not a mesh (its "Grouptype" is not "MESH").
constexpr int nl_err_not_mesh = -4503;
// A mesh dataset ("Types", "Nodeids", "NodeLocs") is missing, unreadable or
// of the wrong shape.
constexpr int nl_err_mesh_dataset = -4505;
// A grid or extrusion type outside 0 to 3, or an orientation other than 0 or 1.
constexpr int nl_err_grid_type = -4601;
// A number of grid dimensions other than 2 or 3, or K-direction data on a
// grid that is not three-dimensional.
constexpr int nl_err_grid_dims = -4602;
// An extrusion type other than 0, 2 or 3 when extrusion layers are written.
constexpr int nl_err_extrusion_type = -4603;
// The number of extrusion values differs from what the extrusion type and
// the cell counts require.
constexpr int nl_err_extrusion_count = -4604;
// A buffer could not be had, a group search found more groups than the
// caller has room for or a path longer than the caller's slots, or only one
// of "Mins" and "Maxs" exists.
constexpr int nl_err_memory = -9901;

}  // namespace xur
