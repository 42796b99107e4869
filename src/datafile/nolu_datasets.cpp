// Scalar and vector dataset groups: creation, their counts, units, minima,
// maxima and activity flags.

#include "datafile/nolu_datasets.h"

#include <algorithm>

#include "datafile/nolu_dataset_util.h"
#include "datafile/nolu_timestep.h"

namespace xur {

using namespace nolu_detail;

namespace {

// On success the open group is both returned and left in `dataset`, one id that the caller has to
// close once. On failure `dataset` is -1 and the return value is negative.
hid_t create_dataset_group(hid_t parent, const std::string& path, const std::string& units,
                           const std::string& time_units, int compression, const char* type,
                           hid_t& dataset) {
  dataset = -1;
  // An old dataset at the path goes first. Only a path with a "/" can be
  // unlinked from the group before it; an old group at a one-component
  // path stays, and writing its units again fails below.
  if (group_handle(open_group_quietly(parent, path)).valid()) {
    // The cut is at the first slash: for "A/B/C" the group "A" is opened and the link "B/C" is
    // deleted relative to it.
    const std::size_t slash = path.find('/');
    if (slash != std::string::npos) {
      h5_handle head = group_handle(H5Gopen2(parent, path.substr(0, slash).c_str(), H5P_DEFAULT));
      if (head.valid()) H5Ldelete(head.get(), path.substr(slash + 1).c_str(), H5P_DEFAULT);
    }
  }
  hid_t id = nlpCreateGroupPath(parent, path, type);
  if (id < 0) return id;
  // From here the handle owns the group, so the failure return below closes it; release() hands it
  // to the caller once all three attributes are written.
  h5_handle group = group_handle(id);
  int status = nlpWriteAttributeString(id, "TimeUnits", time_units);
  if (status >= 0) status = nlpWriteAttributeString(id, "DatasetUnits", units);
  if (status >= 0)
    status = nlpWriteAttributeInt(id, "DatasetCompression", 1, nl_span<const int>(&compression, 1));
  if (status < 0) return status;
  dataset = group.release();
  return dataset;
}

// The extent of a dataset of the group as its reader view shows it.
int seen_extent(hid_t dataset, const char* name, extent& e) {
  return nltGetSimpleDataspaceInfoFromName(dataset, name, nlt_view::reader, e.rank, e.dims,
                                           e.maxdims);
}

// `units` is emptied first, so a failed read never leaves an old text behind. Exactly one string
// is accepted, and `longest` is inclusive: with 25, a text of 25 characters passes and one of 26
// is refused.
int read_units(hid_t dataset, const char* name, std::size_t longest, std::string& units) {
  units.clear();
  if (!is_dataset_group(dataset)) return nl_err_dataset;
  std::vector<std::string> texts;
  int status = nlpReadAttributeString(dataset, name, 1, texts);
  if (status < 0) return status;
  if (texts.size() != 1 || texts[0].size() > longest) return nl_err_dataset;
  units = texts[0];
  return 1;
}

// Refuses a negative count before the cast to hsize_t, which would turn it into a huge one. T
// appears in no parameter, so callers have to name it.
template <class T, class Reader>
int read_extremes(hid_t dataset, int count, Reader reader) {
  if (!is_dataset_group(dataset) || count < 0) return nl_err_dataset;
  return reader(static_cast<hsize_t>(count));
}

}  // namespace

// The type text passed on is what is_scalar_group later looks for; it alone sets this group apart
// from a vector one.
hid_t nlCreateScalarDataset(hid_t parent, const std::string& path, const std::string& units,
                            const std::string& time_units, int compression, hid_t& dataset) {
  return create_dataset_group(parent, path, units, time_units, compression, scalar_group_type,
                              dataset);
}

hid_t nlCreateVectorDataset(hid_t parent, const std::string& path, const std::string& units,
                            const std::string& time_units, int compression, hid_t& dataset) {
  return create_dataset_group(parent, path, units, time_units, compression, vector_group_type,
                              dataset);
}

// Returns 1 rather than the group's id, which comes back through `dataset` for the caller to
// close. If the fill value cannot be written the group is closed here and `dataset` set to -1, so
// the caller has nothing to close after a failure.
int scalar_set_extend_fill(hid_t parent, const std::string& path, const std::string& units,
                           const std::string& time_units, float fill, int compression,
                           hid_t& dataset) {
  if (nlCreateScalarDataset(parent, path, units, time_units, compression, dataset) < 0)
    return -1;
  if (nlpWriteAttributeFloat(dataset, "DatasetExtendFillValue", 1,
                             nl_span<const float>(&fill, 1)) < 0) {
    nlpPushError("Error: couldn't add the fill value to this stupid data set");
    H5Gclose(dataset);
    dataset = -1;
    return -1;
  }
  return 1;
}

// Widens the columns of "Values" and keeps its rows. With 4 rows of 10, n = 15 gives 4 by 15,
// while n = 6 leaves 4 by 10. A negative n counts as 0, since converted to hsize_t it would become
// enormous.
int scalar_extend_values(hid_t dataset, int n) {
  h5_handle values = dataset_handle(H5Dopen2(dataset, "Values", H5P_DEFAULT));
  if (!values.valid()) {
    nlpPushError("Error: couldn't extend this stupid data set");
    return -1;
  }
  h5_handle space = space_handle(H5Dget_space(values.get()));
  // H5Sis_simple gives 0 for a space that is not simple and a negative value on error; both are
  // refused.
  if (!space.valid() || H5Sis_simple(space.get()) <= 0) {
    nlpPushError("Error-Dataset Values are not simple");
    return -1;
  }
  extent e;
  if (nlpGetDataspaceDims(space.get(), e.rank, e.dims, e.maxdims) < 0 || e.rank != 2) {
    nlpPushError("Error-Can't get dataset info or rank is wrong");
    return -1;
  }
  // Existing columns are never dropped.
  const hsize_t size[2] = {e.dims[0], std::max<hsize_t>(e.dims[1], n < 0 ? 0 : n)};
  // Success is HDF5's own non-negative status, not necessarily 1, so callers should test for a
  // value below 0.
  herr_t status = H5Dset_extent(values.get(), size);
  if (status < 0) nlpPushError("Error-Can't extend the space of the Data Set");
  return status;
}

// Opens the child group whose name is the type text itself. The id belongs to the caller, and is
// negative when the child cannot be opened.
hid_t scalar_open_child(hid_t group) { return H5Gopen2(group, scalar_group_type, H5P_DEFAULT); }
hid_t vector_open_child(hid_t group) { return H5Gopen2(group, vector_group_type, H5P_DEFAULT); }

int dset_get_num_values(hid_t dataset, int& n) {
  n = 0;
  extent e;
  if (is_scalar_group(dataset)) {
    if (seen_extent(dataset, "Values", e) < 0 || e.rank != 2) return nl_err_dataset;
    // Without "Indices" every column holds a value, so the width is the answer.
    if (!has_dataset(dataset, "Indices")) {
      n = static_cast<int>(e.dims[1]);
      return 1;
    }
    // A sparse dataset: the used entries of the first row of "Indices".
    const hsize_t m = e.dims[1];
    // Reading in blocks bounds the memory used: with m = 250 and a block of 100, the reads start
    // at 0, 100 and 200 and take 100, 100 and 50 entries.
    const hsize_t block = sparse_block_size();
    std::vector<int> index;
    int used = 0;
    for (hsize_t begin = 0; begin < m; begin += block) {
      const hsize_t count = std::min(block, m - begin);
      index.assign(static_cast<std::size_t>(count), -1);
      int status = nltReadDset2DIntPart(dataset, "Indices", 0, begin, 1, count, index);
      if (status < 0) return status;
      // -1 marks an unused entry. Used ones are counted wherever they stand in the row, so they
      // need not be at its front.
      used += static_cast<int>(std::count_if(index.begin(), index.end(), [](int i) { return i != -1; }));
      // Leaves on the last block before `begin` is advanced, so that adding a very large block
      // size cannot wrap it round and restart the loop.
      if (m - begin <= block) break;
    }
    n = used;
    return 1;
  }
  if (is_vector_group(dataset)) {
    // Vector values have three axes: steps, locations and components. The location count is the
    // middle one, and "Indices" is not consulted.
    if (seen_extent(dataset, "Values", e) < 0 || e.rank != 3) return nl_err_dataset;
    n = static_cast<int>(e.dims[1]);
    return 1;
  }
  return nl_err_dataset;
}

// For a dataset with "Indices" `locations` stays 0 although the call succeeds, because the width
// is then no location count; dset_get_num_values counts the used entries instead.
int dset_get_shape(hid_t dataset, bool& vector, int& locations, int& steps) {
  locations = steps = 0;
  vector = is_vector_group(dataset);
  if (!vector && !is_scalar_group(dataset)) return nl_err_dataset;
  extent e;
  if (seen_extent(dataset, "Values", e) < 0 || e.rank != (vector ? 3 : 2)) return nl_err_dataset;
  steps = static_cast<int>(e.dims[0]);
  if (!has_dataset(dataset, "Indices")) locations = static_cast<int>(e.dims[1]);
  return 1;
}

// Tests the type's class and not its size, so float and double both count as real, and integers do
// not.
int dset_values_are_real(hid_t dataset, bool& real) {
  real = false;
  h5_handle values = dataset_handle(H5Dopen2(dataset, "Values", H5P_DEFAULT));
  if (!values.valid()) return nl_err_dataset;
  h5_handle type = type_handle(H5Dget_type(values.get()));
  if (!type.valid()) return nl_err_dataset;
  real = H5Tget_class(type.get()) == H5T_FLOAT;
  return 1;
}

int vector_get_num_components(hid_t dataset, int& c) {
  c = 0;
  extent e;
  if (!is_vector_group(dataset) || seen_extent(dataset, "Values", e) < 0 || e.rank != 3)
    return nl_err_dataset;
  c = static_cast<int>(e.dims[2]);
  return 1;
}

// A dataset without "Active" is no error: it gives count 0 and success, which callers can take as
// having no activity flags.
int dset_get_num_active(hid_t dataset, int& count) {
  count = 0;
  if (!is_dataset_group(dataset)) return nl_err_dataset;
  if (!has_dataset(dataset, "Active")) return 1;
  extent e;
  if (seen_extent(dataset, "Active", e) < 0 || e.rank != 2) return nl_err_dataset;
  count = static_cast<int>(e.dims[1]);
  return 1;
}

int dset_read_time_units(hid_t dataset, std::string& units) {
  return read_units(dataset, "TimeUnits", 25, units);
}

int dset_read_units(hid_t dataset, std::string& units) {
  return read_units(dataset, "DatasetUnits", 100, units);
}

int dset_read_mins_float(hid_t dataset, int count, nl_span<float> mins) {
  return read_extremes<float>(dataset, count, [&](hsize_t n) {
    return nltReadDset1DFloatPart(dataset, "Mins", n, mins);
  });
}

int dset_read_maxs_float(hid_t dataset, int count, nl_span<float> maxs) {
  return read_extremes<float>(dataset, count, [&](hsize_t n) {
    return nltReadDset1DFloatPart(dataset, "Maxs", n, maxs);
  });
}

int dset_read_mins_double(hid_t dataset, int count, nl_span<double> mins) {
  return read_extremes<double>(dataset, count, [&](hsize_t n) {
    return nltReadDset1DDoublePart(dataset, "Mins", n, mins);
  });
}

int dset_read_maxs_double(hid_t dataset, int count, nl_span<double> maxs) {
  return read_extremes<double>(dataset, count, [&](hsize_t n) {
    return nltReadDset1DDoublePart(dataset, "Maxs", n, maxs);
  });
}

// --- activity flags --------------------------------------------------------------------

int active_step_prepare(hid_t dataset, int n, std::int64_t& step) {
  // Makes room for one more row of flags and gives its one-based number in `step`; the flags
  // themselves are written by active_step_write_values afterwards.
  if (n <= 0) return nl_err_count;
  int deflate = -1;
  int status = read_compression(dataset, deflate);
  if (status < 0) return status;
  const auto width = static_cast<hsize_t>(n);
  // The first step creates "Active" with one row and an unlimited row axis, while the column axis
  // is fixed at this n.
  if (!has_dataset(dataset, "Active")) {
    dcparams dc;
    nlpInitDcParams(dc, 2, true, deflate);
    nlpSetDcParamsAxis(dc, 0, 1, H5S_UNLIMITED, 1);
    nlpSetDcParamsAxis(dc, 1, width, width, width);
    hid_t id = -1;
    hid_t created = nlpCreateDset(dataset, "Active", dc, H5T_NATIVE_UCHAR, id);
    if (created < 0) return static_cast<int>(created);
    H5Dclose(id);
    step = 1;
    return 1;
  }
  // Later steps add one row, and the new row count is the step number: growing from 2 rows to 3
  // gives step 3.
  status = nltGrowDset2DRows(dataset, "Active", H5T_NATIVE_UCHAR, 1, width);
  if (status < 0) return status;
  extent e;
  status = seen_extent(dataset, "Active", e);
  if (status == nl_err_dataset) return nl_err_dataset;
  if (status < 0 || e.rank != 2) return -1;
  step = static_cast<std::int64_t>(e.dims[0]);
  return 1;
}

// Steps and locations count from 1 here and from 0 in the file: step 3, first 1 and count 10 write
// row 2, columns 0 to 9. `first` and `count` let a step's flags be written in several pieces.
int active_step_write_values(hid_t dataset, std::int64_t step, int count, int first,
                             nl_span<const unsigned char> flags) {
  if (step < 1 || first < 1 || count < 0) return nl_err_range;
  return nlpWriteDset2DRows(dataset, "Active", H5T_NATIVE_UCHAR, static_cast<hsize_t>(step - 1), 1,
                            static_cast<hsize_t>(first - 1), static_cast<hsize_t>(count),
                            flags.data(), flags.size());
}

int dset_write_active_step(hid_t dataset, int n, nl_span<const unsigned char> flags) {
  // Checked before active_step_prepare, which would already have added a row to the file by the
  // time a short buffer was noticed. An n of 0 or less passes here and is refused there.
  if (n > 0 && flags.size() < static_cast<std::size_t>(n)) return nl_err_range;
  std::int64_t step = 0;
  int status = active_step_prepare(dataset, n, step);
  if (status < 0) return status;
  return active_step_write_values(dataset, step, n, 1, flags);
}

// Reads one row from its first column: step 2 with count 5 takes row 1, columns 0 to 4.
int dset_read_active_step(hid_t dataset, int step, int count, nl_span<unsigned char> flags) {
  if (!is_dataset_group(dataset)) return nl_err_dataset;
  if (step < 1 || count < 0) return nl_err_range;
  return nltReadDset2DBytePart(dataset, "Active", static_cast<hsize_t>(step - 1), 0, 1,
                               static_cast<hsize_t>(count), flags);
}

// Reads down a column instead, one location's flags over several steps: index 5, first_step 2 and
// num_steps 3 take column 4 of rows 1 to 3.
int dset_read_active_portion(hid_t dataset, int index, int first_step, int num_steps,
                             nl_span<unsigned char> flags) {
  if (!is_dataset_group(dataset)) return nl_err_dataset;
  if (index < 1 || first_step < 1 || num_steps < 0) return nl_err_range;
  return nltReadDset2DBytePart(dataset, "Active", static_cast<hsize_t>(first_step - 1),
                               static_cast<hsize_t>(index - 1), static_cast<hsize_t>(num_steps),
                               1, flags);
}

}  // namespace xur
