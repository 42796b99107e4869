// Whole, indexed and portion reads of datasets.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>

#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

namespace xur {

using nolu_detail::extent;

namespace {

// The source name in the two readers' diagnostics.
const char* source_name() {
  // __FILE__ may hold a path, so only the part after the last slash is kept:
  // "src/datafile/nolu_read.cpp" gives "nolu_read.cpp". Without a slash the whole string is
  // returned.
  const char* f = __FILE__;
  const char* slash = std::strrchr(f, '/');
  return slash ? slash + 1 : f;
}

// Rank, dims and maxdims of a dataspace that must be simple.
int simple_extent(hid_t space, extent& e) {
  // H5Sis_simple answers 0 for "no" and a negative value for its own failure; both become
  // nl_err_dataset.
  if (H5Sis_simple(space) <= 0) return nl_err_dataset;
  // On success this returns the rank, which is flattened to 0 below. A scalar dataspace also
  // succeeds, with rank 0 and empty vectors, and is turned away later by the rank comparison.
  int status = nlpGetDataspaceDims(space, e.rank, e.dims, e.maxdims);
  return status < 0 ? status : 0;
}

// Comparing the ranks first keeps the loop inside e.dims. Only current sizes count: maxdims is
// ignored, so an extendible dataset matches at its present size.
bool same_dims(const extent& e, int rank, const hsize_t* dims) {
  if (e.rank != rank) return false;
  for (int i = 0; i < rank; ++i)
    if (e.dims[static_cast<std::size_t>(i)] != dims[i]) return false;
  return true;
}

// A whole-dataset read of an expected class (or any class with
// H5T_NO_CLASS) and shape.
int read_whole(hid_t loc, const std::string& name, H5T_class_t type_class, int rank,
               const hsize_t* dims, hid_t mem_type, void* buffer, std::size_t nbytes,
               bool pass_open_failure) {
  hsize_t n = 0;
  // The shape and buffer checks come before anything is opened, so a failure here returns
  // nl_err_range without touching the file. A null buffer is given a capacity of 0 whatever nbytes
  // says.
  if (!nolu_detail::product(dims, static_cast<std::size_t>(rank), n) ||
      !nolu_detail::fits(n, H5Tget_size(mem_type), buffer ? nbytes : 0)) {
    return nl_err_range;
  }
  h5_handle dset = dataset_handle(H5Dopen2(loc, name.c_str(), H5P_DEFAULT));
  // With pass_open_failure the caller gets the value held by the invalid handle, otherwise the
  // library's nl_err_dataset. Only nlpReadDset1DTyped asks for the former.
  if (!dset.valid()) return pass_open_failure ? static_cast<int>(dset.get()) : nl_err_dataset;
  if (type_class != H5T_NO_CLASS) {
    h5_handle type = type_handle(H5Dget_type(dset.get()));
    if (!type.valid()) return static_cast<int>(type.get());
    // Only the class is compared, not width or byte order, because H5Dread converts those to
    // mem_type. Skipping the check lets HDF5 convert between integers and floating point as well.
    if (H5Tget_class(type.get()) != type_class) return nl_err_type_class;
  }
  h5_handle space = space_handle(H5Dget_space(dset.get()));
  if (!space.valid()) return static_cast<int>(space.get());
  extent e;
  if (simple_extent(space.get(), e) < 0) return nl_err_dataset;
  // H5S_ALL below makes the dataset's own extent decide how many elements are written to buffer.
  // The capacity check used the caller's dims, so it protects the buffer only if the two shapes
  // are equal.
  if (!same_dims(e, rank, dims)) return nl_err_dataset;
  return H5Dread(dset.get(), mem_type, H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer);
}

}  // namespace

// Returns the rank on success, 0 for a scalar or null dataspace and a negative value on failure.
// The vectors have rank entries on success and are empty in the other cases.
int nlpGetDataspaceDims(hid_t space, int& rank, std::vector<hsize_t>& dims,
                        std::vector<hsize_t>& maxdims) {
  rank = H5Sget_simple_extent_ndims(space);
  dims.clear();
  maxdims.clear();
  if (rank <= 0) return rank;
  dims.resize(static_cast<std::size_t>(rank));
  maxdims.resize(static_cast<std::size_t>(rank));
  int status = H5Sget_simple_extent_dims(space, dims.data(), maxdims.data());
  // rank keeps its positive value on this path although the vectors are emptied, so callers must
  // test the returned status and not rank.
  if (status < 0) {
    dims.clear();
    maxdims.clear();
    return status;
  }
  return rank;
}

// Every failure is reported as -1, and a scalar dataset as 0. If the dataset or its dataspace
// cannot be opened, rank is 0 while dims and maxdims keep whatever the caller had in them.
int nlpGetDsetDims(hid_t loc, const std::string& name, int& rank, std::vector<hsize_t>& dims,
                   std::vector<hsize_t>& maxdims) {
  rank = 0;
  h5_handle dset = dataset_handle(H5Dopen2(loc, name.c_str(), H5P_DEFAULT));
  if (!dset.valid()) return -1;
  h5_handle space = space_handle(H5Dget_space(dset.get()));
  if (!space.valid()) return -1;
  int status = nlpGetDataspaceDims(space.get(), rank, dims, maxdims);
  return status < 0 ? -1 : status;
}

// The address of count serves as a one-entry shape. The caller vouches that nbytes is the real
// size of buffer, and may pass H5T_NO_CLASS to accept any class.
int nlpReadDset1DTyped(hid_t loc, const std::string& name, hsize_t count, H5T_class_t type_class,
                       hid_t mem_type, void* buffer, std::size_t nbytes) {
  return read_whole(loc, name, type_class, 1, &count, mem_type, buffer, nbytes, true);
}

// No class is demanded, so an integer dataset is accepted too and HDF5 converts its values to
// double. The dataset must still have rank 1 and exactly count elements.
int nlpReadDset1DDouble(hid_t loc, const std::string& name, hsize_t count, nl_span<double> values) {
  return read_whole(loc, name, H5T_NO_CLASS, 1, &count, H5T_NATIVE_DOUBLE, values.data(),
                    values.size() * sizeof(double), false);
}

int nlpReadDset1DFloat(hid_t loc, const std::string& name, hsize_t count, nl_span<float> values) {
  return read_whole(loc, name, H5T_NO_CLASS, 1, &count, H5T_NATIVE_FLOAT, values.data(),
                    values.size() * sizeof(float), false);
}

int nlpReadDsetInt(hid_t loc, const std::string& name, int rank, nl_span<const hsize_t> dims,
                   nl_span<int> values) {
  // rank is tested for being positive before the cast, since a negative one would turn into a huge
  // unsigned number. dims may be longer than rank; the extra entries are ignored.
  if (rank < 1 || dims.size() < static_cast<std::size_t>(rank)) return nl_err_range;
  return read_whole(loc, name, H5T_INTEGER, rank, dims.data(), H5T_NATIVE_INT, values.data(),
                    values.size() * sizeof(int), false);
}

// dims is the shape of the stored dataset, and values the array to fill. Without a dataset
// "Indices" in the same location this is a plain whole read. With one, stored value j goes to
// position Indices[j]: for ten values, stored {1.5, 9, 4} and Indices {7, -1, 2} set values[7] to
// 1.5 and values[2] to 4, drop the 9 and leave the other eight elements as they were.
int nlpReadDsetDoubleIndexed(hid_t loc, const std::string& name, int rank,
                             nl_span<const hsize_t> dims, nl_span<double> values) {
  if (rank < 1 || dims.size() < static_cast<std::size_t>(rank)) return nl_err_range;
  hsize_t n = 0;
  if (!nolu_detail::product(dims.data(), static_cast<std::size_t>(rank), n)) return nl_err_range;
  {
    // The inner scope ends the life of these handles before read_whole opens the same dataset
    // again. Checking here also settles class and shape before "Indices" is looked for.
    h5_handle dset = dataset_handle(H5Dopen2(loc, name.c_str(), H5P_DEFAULT));
    if (!dset.valid()) return nl_err_dataset;
    h5_handle type = type_handle(H5Dget_type(dset.get()));
    if (!type.valid()) return static_cast<int>(type.get());
    if (H5Tget_class(type.get()) != H5T_FLOAT) return nl_err_type_class;
    h5_handle space = space_handle(H5Dget_space(dset.get()));
    if (!space.valid()) return static_cast<int>(space.get());
    extent e;
    if (simple_extent(space.get(), e) < 0 || !same_dims(e, rank, dims.data()))
      return nl_err_dataset;
  }

  h5_handle indices = dataset_handle(nolu_detail::open_dataset_quietly(loc, "Indices"));
  // A missing "Indices" is an ordinary case and selects the dense read. An open that fails for
  // another reason takes the same path.
  if (!indices.valid()) {
    return read_whole(loc, name, H5T_FLOAT, rank, dims.data(), H5T_NATIVE_DOUBLE, values.data(),
                      values.size() * sizeof(double), false);
  }

  // A packed list: read every stored value (all of them, whatever the rank)
  // and the indices, check every index, then place the values.
  std::vector<double> packed;
  std::vector<double> index;
  try {
    // n comes from the caller's dims, but these were matched with the dataset's extent above, so
    // it is the true number of stored values.
    packed.resize(static_cast<std::size_t>(n));
  } catch (const std::exception&) {
    return nl_err_memory;
  }
  // Reading into a temporary keeps values untouched if this read, or a later check, fails.
  int status = read_whole(loc, name, H5T_FLOAT, rank, dims.data(), H5T_NATIVE_DOUBLE,
                          packed.data(), packed.size() * sizeof(double), false);
  if (status < 0) return status;
  h5_handle ispace = space_handle(H5Dget_space(indices.get()));
  if (!ispace.valid()) return static_cast<int>(ispace.get());
  // Counting points instead of reading dimensions lets "Indices" have any simple shape; its
  // elements are taken in storage order.
  hssize_t m = H5Sget_simple_extent_npoints(ispace.get());
  if (m < 0) return static_cast<int>(m);
  // The placing loop uses one packed value per index, so more indices than values would run past
  // the end of packed. Fewer are accepted, and the surplus packed values are not used.
  if (static_cast<hsize_t>(m) > n) return nl_err_range;
  index.resize(static_cast<std::size_t>(m));
  status = H5Dread(indices.get(), H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, index.data());
  if (status < 0) return status;
  // Indices are whole numbers stored in any numeric type; a fraction is cut.
  for (double x : index) {
    // An index of exactly -1 marks a stored value that has no place in the output; both loops skip
    // it.
    if (x == -1.0) continue;
    const double position = std::trunc(x);
    // The negated comparison also rejects NaN, for which every ordered comparison is false. With
    // ten values, 9.9 is cut to 9 and accepted, 10.0 is refused, and -1.5 is cut to -1 and
    // refused, as it did not equal the skip mark.
    if (!(position >= 0.0) || position >= static_cast<double>(values.size())) return nl_err_range;
  }
  for (std::size_t j = 0; j < index.size(); ++j) {
    if (index[j] == -1.0) continue;
    // All indices have passed the loop above, so the cast and the access stay in range and a bad
    // list changes nothing in values. If two entries name the same position, the later one wins.
    values[static_cast<std::size_t>(std::trunc(index[j]))] = packed[j];
  }
  return status;
}

// --- portion reads ---------------------------------------------------------------

namespace {

// Selects what read_portions prints: double_1d only a class mismatch, double_2d most HDF5 and
// dataset failures, none nothing. The nl_err_range results are silent for all three.
enum class diag_kind { none, double_1d, double_2d };

// A read of one portion or the union of n portions of a dataset of `rank`
// axes. starts[a] and counts[a] hold the n starts and counts of axis a.
int read_portions(hid_t loc, const std::string& name, int rank, H5T_class_t type_class,
                  hid_t mem_type, int n, const hsize_t* const* starts,
                  const hsize_t* const* counts, void* buffer, std::size_t nbytes,
                  diag_kind diag) {
  const bool talk = diag == diag_kind::double_2d;
  const char* who = "nlpReadDset2DDoublePortion";
  if (n < 0) return nl_err_range;

  h5_handle dset = dataset_handle(H5Dopen2(loc, name.c_str(), H5P_DEFAULT));
  if (!dset.valid()) {
    if (talk)
      std::printf("%s:%d: ERROR in %s: %d %lld %s\n", source_name(), __LINE__, who,
                  static_cast<int>(dset.get()), static_cast<long long>(loc), name.c_str());
    return nl_err_dataset;
  }
  h5_handle type = type_handle(H5Dget_type(dset.get()));
  if (!type.valid()) {
    if (talk)
      std::printf("%s:%d: ERROR in %s: %d\n", source_name(), __LINE__, who,
                  static_cast<int>(type.get()));
    return static_cast<int>(type.get());
  }
  H5T_class_t cls = H5Tget_class(type.get());
  // Unlike read_whole, which has nl_err_type_class for this, a wrong class is reported here as
  // nl_err_dataset.
  if (cls != type_class) {
    if (diag == diag_kind::double_1d)
      std::printf("%s:%d: ERROR: dataset must be H5T_FLOAT\n", source_name(), __LINE__);
    if (talk)
      std::printf("%s:%d: ERROR in %s: Classtype %d != H5T_FLOAT\n", source_name(), __LINE__, who,
                  static_cast<int>(cls));
    return nl_err_dataset;
  }
  h5_handle space = space_handle(H5Dget_space(dset.get()));
  if (!space.valid()) {
    if (talk)
      std::printf("%s:%d: ERROR in %s: %d\n", source_name(), __LINE__, who,
                  static_cast<int>(space.get()));
    return static_cast<int>(space.get());
  }
  if (H5Sis_simple(space.get()) <= 0) {
    if (talk) std::printf("%s:%d: ERROR in %s: NOT H5Sis_simple!\n", source_name(), __LINE__, who);
    return nl_err_dataset;
  }
  extent e;
  int status = nlpGetDataspaceDims(space.get(), e.rank, e.dims, e.maxdims);
  // The rank must match exactly: the selection loop fills rank entries of start and count, and
  // H5Sselect_hyperslab reads as many as the dataspace has axes.
  if (status < 0 || e.rank != rank) {
    if (talk)
      std::printf("%s:%d: ERROR in %s: %d %d\n", source_name(), __LINE__, who, status, e.rank);
    return nl_err_dataset;
  }

  // A dataspace fresh from a dataset has everything selected, and OR-ing portions into that would
  // still select everything. Starting from nothing gives just their union, and with n 0 the
  // selection stays empty.
  status = H5Sselect_none(space.get());
  for (int p = 0; p < n && status >= 0; ++p) {
    hsize_t start[H5S_MAX_RANK];
    hsize_t count[H5S_MAX_RANK];
    for (int a = 0; a < rank; ++a) {
      // The caller's arrays are grouped by axis, HDF5 wants one start and count per portion, so
      // entry p is collected across the axes.
      start[a] = starts[a][p];
      count[a] = counts[a][p];
    }
    // The union counts overlapping elements once: over 4 columns, rows 0-1 and rows 1-2 give 12
    // elements, not 16. The data later arrive in the dataset's row-major order, not in the order
    // of the portions, so row 5 listed before row 2 still comes out after it.
    status = H5Sselect_hyperslab(space.get(), H5S_SELECT_OR, start, nullptr, count, nullptr);
  }
  if (status < 0) {
    if (talk) std::printf("%s:%d: ERROR in %s: %d\n", source_name(), __LINE__, who, status);
    return status;
  }
  // Selecting a hyperslab does not itself refuse one that leaves the extent, such as start 8 with
  // count 5 on an axis of 10. This test catches it before the read.
  if (H5Sselect_valid(space.get()) <= 0) return nl_err_range;
  hssize_t npoints = H5Sget_select_npoints(space.get());
  if (npoints < 0) return static_cast<int>(npoints);
  const auto points = static_cast<hsize_t>(npoints);
  // The capacity is checked against the size of the union, not the sum of the portions, so
  // overlapping portions need less room.
  if (!nolu_detail::fits(points, H5Tget_size(mem_type), buffer ? nbytes : 0)) return nl_err_range;

  // The memory side is one flat axis whatever the rank, so the elements land next to each other.
  // For a single portion of counts 2, 3 and 4, element (i, j, k) lands at (i * 3 + j) * 4 + k.
  h5_handle memspace = space_handle(H5Screate_simple(1, &points, nullptr));
  if (!memspace.valid()) {
    if (talk)
      std::printf("%s:%d: ERROR in %s: %d %lld\n", source_name(), __LINE__, who,
                  static_cast<int>(memspace.get()), static_cast<long long>(points));
    return static_cast<int>(memspace.get());
  }
  status = H5Dread(dset.get(), mem_type, memspace.get(), space.get(), H5P_DEFAULT, buffer);
  if (status < 0 && talk)
    std::printf("%s:%d: ERROR in %s: %d\n", source_name(), __LINE__, who, status);
  return status;
}

// Presents a single portion, given as one start and one count per axis, in the per-axis layout
// read_portions expects with n equal to 1. rank may be at most 3.
template <class T>
int read_one(hid_t loc, const std::string& name, int rank, H5T_class_t type_class, hid_t mem_type,
             const hsize_t* start, const hsize_t* count, nl_span<T> values,
             diag_kind diag = diag_kind::none) {
  // Each entry points at the single value of its axis, read as starts[a][0]. Entries past rank are
  // null and are not followed, as the loop over axes stops at rank.
  const hsize_t* s[3] = {&start[0], rank > 1 ? &start[1] : nullptr, rank > 2 ? &start[2] : nullptr};
  const hsize_t* c[3] = {&count[0], rank > 1 ? &count[1] : nullptr, rank > 2 ? &count[2] : nullptr};
  return read_portions(loc, name, rank, type_class, mem_type, 1, s, c, values.data(),
                       values.size() * sizeof(T), diag);
}

// Tests that v has at least n entries. The sign test comes first, because a negative n would
// become huge when cast.
bool holds(nl_span<const hsize_t> v, int n) { return n >= 0 && v.size() >= static_cast<std::size_t>(n); }

}  // namespace

// The by-value parameters act as one-entry arrays; their addresses stay valid for the whole call.
int nlpReadDset1DIntPortion(hid_t loc, const std::string& name, hsize_t start, hsize_t count,
                            nl_span<int> values) {
  return read_one(loc, name, 1, H5T_INTEGER, H5T_NATIVE_INT, &start, &count, values);
}

// Prints a line when the dataset is not floating point, and returns other failures silently.
int nlpReadDset1DDoublePortion(hid_t loc, const std::string& name, hsize_t start, hsize_t count,
                               nl_span<double> values) {
  return read_one(loc, name, 1, H5T_FLOAT, H5T_NATIVE_DOUBLE, &start, &count, values,
                  diag_kind::double_1d);
}

int nlpReadDset2DFloatPortion(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                              hsize_t start1, hsize_t count1, nl_span<float> values) {
  const hsize_t s[2] = {start0, start1}, c[2] = {count0, count1};
  return read_one(loc, name, 2, H5T_FLOAT, H5T_NATIVE_FLOAT, s, c, values);
}

// The one reader that asks for the full set of diagnostics; the messages go to standard output in
// addition to the returned status.
int nlpReadDset2DDoublePortion(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                               hsize_t start1, hsize_t count1, nl_span<double> values) {
  const hsize_t s[2] = {start0, start1}, c[2] = {count0, count1};
  return read_one(loc, name, 2, H5T_FLOAT, H5T_NATIVE_DOUBLE, s, c, values, diag_kind::double_2d);
}

int nlpReadDset2DIntPortion(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                            hsize_t start1, hsize_t count1, nl_span<int> values) {
  const hsize_t s[2] = {start0, start1}, c[2] = {count0, count1};
  return read_one(loc, name, 2, H5T_INTEGER, H5T_NATIVE_INT, s, c, values);
}

// Integers of any width are accepted and converted by HDF5, which clips what does not fit: a
// stored 300 becomes 255 and a negative value 0.
int nlpReadDset2DBytePortion(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                             hsize_t start1, hsize_t count1, nl_span<unsigned char> values) {
  const hsize_t s[2] = {start0, start1}, c[2] = {count0, count1};
  return read_one(loc, name, 2, H5T_INTEGER, H5T_NATIVE_UCHAR, s, c, values);
}

int nlpReadDset2DFloatPortions(hid_t loc, const std::string& name, int n,
                               nl_span<const hsize_t> starts0, nl_span<const hsize_t> counts0,
                               nl_span<const hsize_t> starts1, nl_span<const hsize_t> counts1,
                               nl_span<float> values) {
  // read_portions receives bare pointers and cannot know their lengths, so every array is checked
  // here to hold n entries. Longer arrays are accepted, and only the first n entries are used.
  if (!holds(starts0, n) || !holds(counts0, n) || !holds(starts1, n) || !holds(counts1, n))
    return nl_err_range;
  const hsize_t* s[2] = {starts0.data(), starts1.data()};
  const hsize_t* c[2] = {counts0.data(), counts1.data()};
  return read_portions(loc, name, 2, H5T_FLOAT, H5T_NATIVE_FLOAT, n, s, c, values.data(),
                       values.size() * sizeof(float), diag_kind::none);
}

int nlpReadDset3DDoublePortion(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                               hsize_t start1, hsize_t count1, hsize_t start2, hsize_t count2,
                               nl_span<double> values) {
  const hsize_t s[3] = {start0, start1, start2}, c[3] = {count0, count1, count2};
  return read_one(loc, name, 3, H5T_FLOAT, H5T_NATIVE_DOUBLE, s, c, values);
}

int nlpReadDset3DFloatPortion(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                              hsize_t start1, hsize_t count1, hsize_t start2, hsize_t count2,
                              nl_span<float> values) {
  const hsize_t s[3] = {start0, start1, start2}, c[3] = {count0, count1, count2};
  return read_one(loc, name, 3, H5T_FLOAT, H5T_NATIVE_FLOAT, s, c, values);
}

// Portion p is the box formed by entry p of all six arrays. values receives the union of the boxes
// in row-major order, so overlapping or unsorted boxes cannot be split apart by their counts
// alone.
int nlpReadDset3DDoublePortions(hid_t loc, const std::string& name, int n,
                                nl_span<const hsize_t> starts0, nl_span<const hsize_t> counts0,
                                nl_span<const hsize_t> starts1, nl_span<const hsize_t> counts1,
                                nl_span<const hsize_t> starts2, nl_span<const hsize_t> counts2,
                                nl_span<double> values) {
  if (!holds(starts0, n) || !holds(counts0, n) || !holds(starts1, n) || !holds(counts1, n) ||
      !holds(starts2, n) || !holds(counts2, n))
    return nl_err_range;
  const hsize_t* s[3] = {starts0.data(), starts1.data(), starts2.data()};
  const hsize_t* c[3] = {counts0.data(), counts1.data(), counts2.data()};
  return read_portions(loc, name, 3, H5T_FLOAT, H5T_NATIVE_DOUBLE, n, s, c, values.data(),
                       values.size() * sizeof(double), diag_kind::none);
}

}  // namespace xur
