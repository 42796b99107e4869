#pragma once
// Geometric paths and multi-datasets.
//
// A geometric-path group ("Grouptype" "GEOMETRIC PATHS") stores the
// positions of moving points over time:
//   "Guid"                  one-string dataset, the group's identifier
//   "GeompathCompression"   int attribute: -1 no deflate, else the level
//   "GeompathNullvalue"     double attribute: the value of absent positions
//   "Times"                 steps (double; unlimited, chunk 10)
//   "Locations"             steps x paths x 3 (double; unlimited x
//                           unlimited x 3, chunk 1 x 20 x 3, filled with
//                           the null value)
//   "GeompathMins", "GeompathMaxs"   3 doubles each: the running minimum
//                           and maximum of x, y and z over every position
//                           written, null values included
// Paths and steps count from 1. The number of paths may grow from step to
// step (earlier steps then hold the null value for the new paths) but
// never shrink.
//
// A multi-dataset group ("Grouptype" "MULTI DATASETS") gathers the
// datasets of one geometry (a mesh or grid) under that geometry's
// identifier, its one-string dataset "Guid" (at most 36 characters). A
// geometry keeps its identifier as the one-string property "Guid" of its
// "PROPERTIES" group, and its multi-dataset group is its subgroup
// "Datasets".
//
// Results: 0 or more is success; the geometric-path operations push a
// message onto the error stack and return -1 where they name one, other
// failures are the codes of datafile/nolu_status.h or HDF5's own results.

#include <hdf5.h>

#include <string>

#include "datafile/nl_span.h"
#include "datafile/nolu_status.h"

namespace xur {

// --- geometric paths -------------------------------------------------------------------

// Makes the group with its "Guid", "GeompathCompression" and
// "GeompathNullvalue". The status of the last write; on a failure (with a
// pushed message once the group exists) the group is closed and `group`
// is -1.
int geompath_create_group(hid_t parent, const std::string& path, const std::string& guid,
                          int compression, hid_t& group, double null_value);
// Appends one step: the time and the positions of `num_paths` paths (the
// x, y and z of a path together). Everything is checked before the file
// is touched: a count of paths of 0 or less, values per position other
// than 3, fewer paths than the last step, a misshapen "Locations", or
// only one of the two extremes give -1 with a pushed message; positions
// shorter than num_paths x 3 give nl_err_range. The status of the
// positions' write.
int geompath_write_step(hid_t group, int dims, double time, int num_paths,
                        nl_span<const double> positions);
int geompath_get_null_value(hid_t group, double& null_value);
// The number of paths, of steps and of values per position (also
// returned). nl_err_dataspace when the dataspace is not simple, -1 for a
// dataset of another rank; a failing open passes its status through.
int geompath_get_num_paths(hid_t group, int& count);
int geompath_get_num_times(hid_t group, int& count);
int geompath_get_dims(hid_t group, int& count);
// All times; nl_err_dataset unless `count` is their number.
int geompath_read_times(hid_t group, int count, nl_span<double> times);
// The positions of paths first .. first + count - 1 at one step.
int geompath_read_locs_at_time(hid_t group, int step, int first_path, int num_paths,
                               nl_span<double> positions);
// The positions of one path over steps first .. first + count - 1.
int geompath_read_locs_at_time_b(hid_t group, int path, int first_step, int num_steps,
                                 nl_span<double> positions);
// The positions of the listed paths over a run of steps, in the file's
// order: step, then path number, then coordinate (a path listed twice is
// delivered once).
int geompath_read_path_over_times(hid_t group, int count, nl_span<const int> paths,
                                  int first_step, int num_steps, nl_span<double> positions);

// --- multi-datasets ----------------------------------------------------------------------

// Makes the group at `path` and its "Guid". The group id (also in
// `group`), or a negative status (`group` -1).
hid_t multi_create_group(hid_t parent, const std::string& path, const std::string& guid,
                         hid_t& group);
// The "Guid" (a stored size of at most 37 characters with its NUL).
int multi_read_guid(hid_t group, std::string& guid);
// The "Datasets" group of a "MESH" or "GRID" group, made when missing
// (with the geometry's "PROPERTIES/Guid" when it has one). The group id,
// or -1 for a group of another type.
hid_t multi_get_for_geometry(hid_t geometry, hid_t& group);
// Opens or makes the file and the multi-dataset group to write datasets
// into. Mode 1 starts a new file (replacing one of that name); any other
// mode opens the file for writing and creates it only when no file of
// that name exists, so that a file that merely fails to open is never
// replaced. An existing group must carry the type and the identifier
// given. With a subgroup path, the (generic) subgroup is the group handed
// out; otherwise the multi-dataset group. Mode 2 empties the group handed
// out first. 1 with the file and the group open (the caller closes both);
// otherwise -1 or the failing file operation's status, with nothing left
// open.
int multi_setup_to_write(const std::string& file_name, const std::string& group_path,
                         const std::string& subgroup_path, const std::string& guid, int mode,
                         hid_t& file, hid_t& group);

}  // namespace xur
