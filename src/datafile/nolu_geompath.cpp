// Geometric-path groups: the positions of moving points over time.

#include "datafile/nolu_geompath.h"

#include <exception>
#include <limits>
#include <vector>

#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

namespace xur {

using nolu_detail::extent;

namespace {

// Keeps two datasets in step, one time per step and one block of positions per step, with
// attributes that hold settings and running extremes. Creating the group stores the null value and
// compression that the first written step later reads back, so creation must come before any step.
// A step is checked first, then either creates both datasets or appends to both, and only then
// widens the extremes. The readers turn numbers counted from 1 into file offsets counted from 0
// and take the values per position from the stored positions, so position reads fail until a step
// exists.
const char* const compression_name = "GeompathCompression";
const char* const null_name = "GeompathNullvalue";
const char* const mins_name = "GeompathMins";
const char* const maxs_name = "GeompathMaxs";
const char* const times_name = "Times";
const char* const locations_name = "Locations";
constexpr hsize_t coords = 3;  // x, y, z

// Rank, dims and maxdims of an open dataset. -1 when its dataspace
// cannot be had, nl_err_dataspace when it is not simple.
int dataset_extent(hid_t dset, extent& e) {
  h5_handle space = space_handle(H5Dget_space(dset));
  if (!space.valid()) return -1;
  // H5Sis_simple answers positive, zero or negative, so this test catches both a dataspace that is
  // not simple and a query that failed.
  if (H5Sis_simple(space.get()) <= 0) return nl_err_dataspace;
  return nlpGetDataspaceDims(space.get(), e.rank, e.dims, e.maxdims) < 0 ? nl_err_dataspace : 0;
}

// One dimension of a dataset of the group that must have `rank` axes.
int dimension(hid_t group, const char* name, int rank, std::size_t axis, int& count) {
  h5_handle dset = dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
  if (!dset.valid()) return static_cast<int>(dset.get());
  extent e;
  int status = dataset_extent(dset.get(), e);
  // Keeps -1 as it is and folds every other failure into the dataspace code, so callers see just
  // these two from the extent query.
  if (status < 0) return status == -1 ? -1 : nl_err_dataspace;
  if (e.rank != rank) return -1;
  // For positions stored as 10 x 25 x 3, axis 1 gives 25 paths and axis 2 gives 3 values per
  // position.
  count = static_cast<int>(e.dims[axis]);
  return count;
}

// Overwrites an existing attribute of exactly three doubles.
int rewrite_extremes(hid_t group, const char* name, const double* values) {
  h5_handle attr = attr_handle(H5Aopen_by_name(group, ".", name, H5P_DEFAULT, H5P_DEFAULT));
  if (!attr.valid()) return static_cast<int>(attr.get());
  h5_handle space = space_handle(H5Aget_space(attr.get()));
  if (!space.valid()) return static_cast<int>(space.get());
  // H5Awrite takes no length and reads as many values as the attribute holds, so an attribute
  // larger than three would read past the end of the caller's array. A failed count is negative
  // and is refused here too.
  if (H5Sget_simple_extent_npoints(space.get()) != static_cast<hssize_t>(coords)) return nl_err_range;
  return H5Awrite(attr.get(), H5T_NATIVE_DOUBLE, values);
}

// The values per position, or -1 with a pushed message.
int particle_dims(hid_t group, hsize_t& dims) {
  int count = 0;
  // The count comes from the third axis of "Locations", so a group without any written step ends
  // here. The test for less than 1 also keeps a zero or negative count from becoming an unsigned
  // size.
  if (geompath_get_dims(group, count) < 0 || count < 1) {
    nlpPushError("Error-Unable to get particle dimensionality");
    return -1;
  }
  dims = static_cast<hsize_t>(count);
  return 0;
}

// Guards the numbers that count from 1: subtracting 1 from 0 and casting to the unsigned hsize_t
// would give a huge offset.
bool positive(int v) { return v >= 1; }

// The extremes of every coordinate over all steps written so far: both
// attributes or neither; without them the extremes start empty.
struct path_extremes {
  // Set when both attributes were found on reading. It decides whether write_extremes overwrites
  // them in place or creates them.
  bool stored = false;
  double mins[coords], maxs[coords];
};

// Runs before the step is written, so that a group holding just one of the two attributes is
// refused while its datasets are still untouched.
int read_extremes(hid_t group, path_extremes& e) {
  bool have_mins = false, have_maxs = false;
  nlpAttributeExists(group, mins_name, have_mins);
  nlpAttributeExists(group, maxs_name, have_maxs);
  if (have_mins != have_maxs) {
    nlpPushError("Error-Inconsistend mins and maxes of Geometric Paths");
    return -1;
  }
  e.stored = have_mins;
  for (hsize_t k = 0; k < coords; ++k) {
    // Starting from the opposite ends of the range lets the first finite value replace both: a
    // first x of 5 makes the minimum and the maximum 5.
    e.mins[k] = std::numeric_limits<double>::max();
    e.maxs[k] = -std::numeric_limits<double>::max();
  }
  if (!e.stored) return 0;
  int status = nlpReadAttributeDouble(group, mins_name, coords, nl_span<double>(e.mins, coords));
  if (status >= 0) status = nlpReadAttributeDouble(group, maxs_name, coords, nl_span<double>(e.maxs, coords));
  return status < 0 ? status : 0;
}

// The first step: "Times" and "Locations" made, extendible in steps and
// paths, the positions' fill the group's null value.
int write_first_step(hid_t group, int deflate, double time, hsize_t n, nl_span<const double> positions) {
  double null_value = 0.0;
  // The null value has to be known before "Locations" is made, because it becomes that dataset's
  // fill value at creation.
  int status = nlpReadAttributeDouble(group, null_name, 1, nl_span<double>(&null_value, 1));
  if (status < 0) {
    nlpPushError("Error-Unable to read Geometric Path NullValue");
    return status;
  }
  dcparams dc;
  nlpInitDcParams(dc, 1, true, deflate);
  // One time now, no upper limit and chunks of 10, so later steps can be appended.
  nlpSetDcParamsAxis(dc, 0, 1, H5S_UNLIMITED, 10);
  status = nlpCreateWriteDsetDouble(group, times_name, dc, nl_span<const double>(&time, 1));
  if (status < 0) {
    nlpFreeDcParams(dc);
    nlpPushError("Error-Unable to write Geometric Path times");
    return status;
  }
  // The same parameter object is set up anew for three axes. From here it must be freed once,
  // after the second create, whether or not that create succeeds.
  nlpResetDcParams(dc, 3, true, deflate);
  nlpSetDcParamsAxis(dc, 0, 1, H5S_UNLIMITED, 1);
  // The path axis starts at this step's count but has no limit, which is what lets append_step
  // widen it later.
  nlpSetDcParamsAxis(dc, 1, n, H5S_UNLIMITED, 20);
  nlpSetDcParamsAxis(dc, 2, coords, coords, coords);
  nlpSetDcParamsFill(dc, H5T_NATIVE_DOUBLE, &null_value);
  status = nlpCreateWriteDsetDouble(group, locations_name, dc, positions);
  nlpFreeDcParams(dc);
  if (status < 0) H5Ldelete(group, times_name, H5P_DEFAULT);  // no time without its positions
  return status;
}

// A later step: the paths may grow, never shrink; a failed append leaves
// the steps and paths the datasets had.
int append_step(hid_t group, h5_handle& times, h5_handle& locations, double time, hsize_t n,
                nl_span<const double> positions) {
  extent loc, tim;
  int status = dataset_extent(locations.get(), loc);
  if (status == nl_err_dataspace) {
    nlpPushError("Error-Geometric Paths data is not simple");
    return -1;
  }
  // The order of the tests matters: the rank is checked before the third axis is read, and the
  // extent of "Times" is fetched before its fields are compared. Equal step counts are required so
  // that a time and its positions keep the same index.
  if (status < 0 || loc.rank != 3 || loc.dims[2] != coords || dataset_extent(times.get(), tim) < 0 ||
      tim.rank != 1 || tim.dims[0] != loc.dims[0]) {
    nlpPushError("Error-Can't get Geometric Paths data info");
    return -1;
  }
  if (n < loc.dims[1]) {
    nlpPushError("Error-Can't reduce the number of Geometric Paths");
    return -1;
  }
  // Remembered before any resizing, as the size to return to when an append fails.
  const hsize_t old_size[3] = {loc.dims[0], loc.dims[1], coords};
  if (n > loc.dims[1]) {
    const hsize_t wider[3] = {loc.dims[0], n, coords};
    // H5S_UNLIMITED is the largest hsize_t, so an unlimited path axis passes the first test. After
    // widening, the new places in earlier steps read as the fill value: with 2 steps of 3 paths
    // and n = 5, paths 4 and 5 hold the null value in both steps.
    if (n > loc.maxdims[1] || H5Dset_extent(locations.get(), wider) < 0) {
      nlpPushError("Error-Can't extend the space of the Geometric Paths");
      return -1;
    }
  }
  // The append below reaches "Times" by group and name, so this handle is done with. The one for
  // "Locations" stays open because the rollback needs it.
  times.reset();
  status = nlpAppendDset3DDouble(group, locations_name, 1, n, coords, positions);
  if (status >= 0) {
    // Kept apart from status so that on success the caller still gets the result of the positions'
    // write. The time goes second, after its positions are in place.
    const int appended = nlpAppendDset1DDouble(group, times_name, 1, nl_span<const double>(&time, 1));
    if (appended < 0) status = appended;
  }
  // With 4 steps of 6 paths and n = 8, a failed time append finds 5 x 8 x 3 and cuts it back to 4
  // x 6 x 3. The result of the resize is not looked at, so the first failure is what the caller
  // sees.
  if (status < 0) H5Dset_extent(locations.get(), old_size);  // back to the steps and paths it had
  return status;
}

// The extremes widened by the step's positions and written back. Null
// values take part like any other value.
int write_extremes(hid_t group, path_extremes& e, hsize_t n, nl_span<const double> positions) {
  for (hsize_t p = 0; p < n; ++p)
    for (hsize_t k = 0; k < coords; ++k) {
      // Positions lie path after path: the y of the third path is at 2 * 3 + 1 = 7. A NaN fails
      // both comparisons and leaves the extremes alone.
      const double v = positions[p * coords + k];
      if (v < e.mins[k]) e.mins[k] = v;
      if (v > e.maxs[k]) e.maxs[k] = v;
    }
  int written;
  if (e.stored) {
    written = rewrite_extremes(group, mins_name, e.mins);
    if (written >= 0) written = rewrite_extremes(group, maxs_name, e.maxs);
  } else {
    written = nlpWriteAttributeDouble(group, mins_name, coords, nl_span<const double>(e.mins, coords));
    if (written >= 0)
      written = nlpWriteAttributeDouble(group, maxs_name, coords, nl_span<const double>(e.maxs, coords));
  }
  return written;
}

}  // namespace

int geompath_create_group(hid_t parent, const std::string& path, const std::string& guid,
                          int compression, hid_t& group, double null_value) {
  group = -1;
  hid_t id = nlpCreateGroupPath(parent, path, "GEOMETRIC PATHS");
  if (id < 0) {
    nlpPushError("Failure creating Geometric Path Group");
    return static_cast<int>(id);
  }
  // The handle owns the group from here on, so each early return closes it while the caller's
  // `group` stays -1.
  h5_handle g = group_handle(id);
  int status = nlpWriteDsetString(g.get(), "Guid", guid);
  if (status < 0) {
    nlpPushError("Failure writing GUID for Geometric Path Group");
    return status;
  }
  status = nlpWriteAttributeInt(g.get(), compression_name, 1, nl_span<const int>(&compression, 1));
  if (status < 0) {
    nlpPushError("Failure writing compression type for Geometric Path Group");
    return status;
  }
  status = nlpWriteAttributeDouble(g.get(), null_name, 1, nl_span<const double>(&null_value, 1));
  if (status < 0) {
    nlpPushError("Failure writing NULLVALUE for Geometric Path Group");
    return status;
  }
  // Ownership passes to the caller only after all three writes succeeded.
  group = g.release();
  return status;
}

int geompath_write_step(hid_t group, int dims, double time, int num_paths,
                        nl_span<const double> positions) {
  if (num_paths <= 0) {
    nlpPushError("Error-Trying to save a timestep with 0 Geometric Paths");
    return -1;
  }
  // The shape checks and the extremes work with three coordinates.
  if (dims != static_cast<int>(coords)) {
    nlpPushError("Error-Geometric Paths need 3 values per location");
    return -1;
  }
  const auto n = static_cast<hsize_t>(num_paths);
  // Dividing the size avoids a product that could overflow. 8 values hold 2 whole positions, so
  // they are refused for 3 paths; surplus values pass.
  if (positions.size() / coords < n) return nl_err_range;

  int compression = -1;
  int status = nlpReadAttributeInt(group, compression_name, 1, nl_span<int>(&compression, 1));
  if (status < 0) return status;
  // Any negative stored compression is treated as -1, no deflate.
  const int deflate = compression < 0 ? -1 : compression;

  // Everything is checked before anything is written, so that a refused
  // step leaves the group as it was and "Times" never runs ahead of
  // "Locations".
  path_extremes extremes;
  status = read_extremes(group, extremes);
  if (status < 0) return status;
  h5_handle times = dataset_handle(nolu_detail::open_dataset_quietly(group, times_name));
  h5_handle locations = dataset_handle(nolu_detail::open_dataset_quietly(group, locations_name));
  // Both datasets present means a later step, both absent the first one; a lone dataset fits
  // neither case and is refused.
  if (times.valid() != locations.valid()) {
    nlpPushError("Error-Can't get Geometric Paths data info");
    return -1;
  }

  status = locations.valid() ? append_step(group, times, locations, time, n, positions)
                             : write_first_step(group, deflate, time, n, positions);
  if (status < 0) return status;
  // The extremes come last so that a step that could not be stored does not widen them.
  if (write_extremes(group, extremes, n, positions) < 0) {
    nlpPushError("Error-Can't setup mins and maxes of Geometric Paths");
    return -1;
  }
  return status;
}

int geompath_get_null_value(hid_t group, double& null_value) {
  return nlpReadAttributeDouble(group, null_name, 1, nl_span<double>(&null_value, 1));
}

int geompath_get_num_paths(hid_t group, int& count) {
  return dimension(group, locations_name, 3, 1, count);
}

int geompath_get_num_times(hid_t group, int& count) {
  return dimension(group, times_name, 1, 0, count);
}

int geompath_get_dims(hid_t group, int& count) {
  return dimension(group, locations_name, 3, 2, count);
}

int geompath_read_times(hid_t group, int count, nl_span<double> times) {
  // Must come before the cast, which would turn -1 into an enormous unsigned count.
  if (count < 0) return nl_err_dataset;
  return nlpReadDset1DDouble(group, times_name, static_cast<hsize_t>(count), times);
}

int geompath_read_locs_at_time(hid_t group, int step, int first_path, int num_paths,
                               nl_span<double> positions) {
  hsize_t dims = 0;
  if (particle_dims(group, dims) < 0) return -1;
  if (!positive(step) || !positive(first_path) || num_paths < 0) return nl_err_range;
  // Step 4, first path 2 and 3 paths select start 3 count 1, start 1 count 3, and all values per
  // position.
  return nlpReadDset3DDoublePortion(group, locations_name, static_cast<hsize_t>(step - 1), 1,
                                    static_cast<hsize_t>(first_path - 1),
                                    static_cast<hsize_t>(num_paths), 0, dims, positions);
}

int geompath_read_locs_at_time_b(hid_t group, int path, int first_step, int num_steps,
                                 nl_span<double> positions) {
  hsize_t dims = 0;
  if (particle_dims(group, dims) < 0) return -1;
  if (!positive(path) || !positive(first_step) || num_steps < 0) return nl_err_range;
  return nlpReadDset3DDoublePortion(group, locations_name, static_cast<hsize_t>(first_step - 1),
                                    static_cast<hsize_t>(num_steps),
                                    static_cast<hsize_t>(path - 1), 1, 0, dims, positions);
}

int geompath_read_path_over_times(hid_t group, int count, nl_span<const int> paths,
                                  int first_step, int num_steps, nl_span<double> positions) {
  hsize_t dims = 0;
  if (particle_dims(group, dims) < 0) return -1;
  if (count < 0 || paths.size() < static_cast<std::size_t>(count) || !positive(first_step) ||
      num_steps < 0)
    return nl_err_range;
  // All path numbers are checked before the selection is built, so one bad entry refuses the whole
  // read.
  for (int i = 0; i < count; ++i)
    if (!positive(paths[static_cast<std::size_t>(i)])) return nl_err_range;
  std::vector<hsize_t> starts0, counts0, starts1, counts1, starts2, counts2;
  try {
    const auto n = static_cast<std::size_t>(count);
    // Each listed path becomes one block of the selection. Paths {4, 2} from step 3 over 5 steps
    // give blocks starting at (2, 3, 0) and (2, 1, 0), each 5 x 1 x dims.
    starts0.assign(n, static_cast<hsize_t>(first_step - 1));
    counts0.assign(n, static_cast<hsize_t>(num_steps));
    starts1.resize(n);
    counts1.assign(n, 1);
    starts2.assign(n, 0);
    counts2.assign(n, dims);
    for (std::size_t i = 0; i < n; ++i) starts1[i] = static_cast<hsize_t>(paths[i] - 1);
  } catch (const std::exception&) {
    // A failed allocation is turned into a status, so that it does not leave this function as an
    // exception.
    return -1;
  }
  return nlpReadDset3DDoublePortions(group, locations_name, count, starts0, counts0, starts1,
                                     counts1, starts2, counts2, positions);
}

}  // namespace xur
