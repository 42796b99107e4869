// The time-step primitives: reads, appends and accesses of the datasets of
// a dataset group, seen through the "NumTimes" views.

#include "datafile/nolu_timestep.h"

#include <cstdio>
#include <cstring>

#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

namespace xur {

namespace {

// Cuts the directories off __FILE__ for the error messages: "a/b/c.cpp" gives "c.cpp". The result
// points into the literal and needs no release.
const char* source_name() {
  const char* f = __FILE__;
  const char* slash = std::strrchr(f, '/');
  return slash ? slash + 1 : f;
}

// The view's limit of the first dimension, or 0 for none.
hsize_t view_limit(hid_t loc, nlt_view view) {
  // The reader view shows NumTimes rows and the writer view one fewer, so the step being written
  // counts as not yet there. With NumTimes 5 a reader sees rows 0 to 4, while a writer sees rows 0
  // to 3 and appends at row 4.
  if (view == nlt_view::none) return 0;
  int num_times = -1;
  // The status is not needed: num_times stays -1 when the attribute is missing or unreadable, and
  // the view then has no limit.
  nltReadNumTimes(loc, num_times);
  if (num_times < 0) return 0;
  // The subtraction is done in long long, so it cannot overflow for any int.
  const long long limit = view == nlt_view::reader ? num_times : num_times - 1LL;
  return limit > 0 ? static_cast<hsize_t>(limit) : 0;
}

// Only lowers the first dimension. A dataset with 3 rows keeps 3 under a limit of 5, and a scalar
// dataset, which has no dimensions, is left alone.
void apply_view(hid_t loc, nlt_view view, std::vector<hsize_t>& dims) {
  const hsize_t limit = view_limit(loc, view);
  if (limit > 0 && !dims.empty() && dims[0] > limit) dims[0] = limit;
}

// A type that cannot be read counts as a mismatch, so callers need no separate error path.
bool class_is(hid_t dset, H5T_class_t wanted) {
  h5_handle type = type_handle(H5Dget_type(dset));
  return type.valid() && H5Tget_class(type.get()) == wanted;
}

// An open dataset with its stored extent and the extent its view shows.
struct viewed {
  // The dataset stays open here so that the caller can transfer data or extend it after the
  // checks, and then close it and report how the close went.
  h5_handle dset;
  // This is the extent as it was on opening; extend_at_least does not update it after growing the
  // dataset.
  nolu_detail::extent stored;
  // Equal to the stored dimensions except that the first may be lower. Rows between the two exist
  // in the file but lie outside the view.
  std::vector<hsize_t> seen;
};

// Opens the dataset and checks its rank and (unless H5T_NO_CLASS) its class.
int open_viewed(hid_t loc, const std::string& name, nlt_view view, int rank,
                H5T_class_t type_class, viewed& v) {
  // Every failure in here returns nl_err_dataset, whatever the cause, and success returns 0. The
  // view is applied last, to a copy of the stored dimensions.
  v.dset = dataset_handle(H5Dopen2(loc, name.c_str(), H5P_DEFAULT));
  if (!v.dset.valid()) return nl_err_dataset;
  h5_handle space = space_handle(H5Dget_space(v.dset.get()));
  if (!space.valid() || H5Sis_simple(space.get()) <= 0) return nl_err_dataset;
  // Callers index the dimensions and their own start and count arrays by the rank they asked for,
  // so a different stored rank has to be refused here.
  if (nlpGetDataspaceDims(space.get(), v.stored.rank, v.stored.dims, v.stored.maxdims) < 0 ||
      v.stored.rank != rank)
    return nl_err_dataset;
  if (type_class != H5T_NO_CLASS && !class_is(v.dset.get(), type_class)) return nl_err_dataset;
  v.seen = v.stored.dims;
  apply_view(loc, view, v.seen);
  return 0;
}

// Whether the block (start, count) lies within `dims`.
bool inside(int rank, const hsize_t* start, const hsize_t* count, const std::vector<hsize_t>& dims) {
  // The end is exclusive and its sum is checked for overflow. With a dimension of 10, start 8 and
  // count 2 end at 10 and fit, while count 3 ends at 11 and does not. An empty block may start
  // right at the end.
  for (int a = 0; a < rank; ++a) {
    hsize_t end = 0;
    if (!nolu_detail::add_sizes(start[a], count[a], end) || end > dims[static_cast<std::size_t>(a)])
      return false;
  }
  return true;
}

// Reads (or writes) the block (start, count) of an open dataset from memory
// of `n` values in storage order.
int transfer_block(hid_t dset, hid_t mem_type, const hsize_t* start,
                   const hsize_t* count, hsize_t n, nlt_access mode, void* buffer) {
  // An empty block succeeds without touching the file. Otherwise n must be the product of count,
  // since HDF5 refuses a transfer whose memory and file selections differ in size.
  if (n == 0) return 0;
  // The selection is made on a fresh copy of the dataspace, so nothing is left over from an
  // earlier transfer. HDF5 reads as many entries of start and count as the dataset has dimensions.
  h5_handle space = space_handle(H5Dget_space(dset));
  if (!space.valid()) return static_cast<int>(space.get());
  herr_t status = H5Sselect_hyperslab(space.get(), H5S_SELECT_SET, start, nullptr, count, nullptr);
  if (status < 0) return status;
  // Memory is one flat run, filled with the last axis varying fastest. For a block of 2 rows and 3
  // columns, values 0 to 2 are the first row and 3 to 5 the second.
  h5_handle memspace = space_handle(H5Screate_simple(1, &n, nullptr));
  if (!memspace.valid()) return static_cast<int>(memspace.get());
  if (mode == nlt_access::read)
    return H5Dread(dset, mem_type, memspace.get(), space.get(), H5P_DEFAULT, buffer);
  return H5Dwrite(dset, mem_type, memspace.get(), space.get(), H5P_DEFAULT, buffer);
}

// A block read through the reader view.
int read_block(hid_t loc, const std::string& name, int rank, H5T_class_t type_class,
               hid_t mem_type, const hsize_t* start, const hsize_t* count, void* buffer,
               std::size_t nbytes) {
  // The element count and the caller's buffer are checked before the dataset is opened. The
  // product can overflow with large counts, and a wrapped value would pass the size check.
  hsize_t n = 0;
  if (!nolu_detail::product(count, static_cast<std::size_t>(rank), n) ||
      !nolu_detail::fits(n, H5Tget_size(mem_type), buffer ? nbytes : 0))
    return nl_err_range;
  viewed v;
  int status = open_viewed(loc, name, nlt_view::reader, rank, type_class, v);
  if (status < 0) return status;
  // The block is held against the visible rows, not the stored ones. With NumTimes 5 and 7 rows in
  // the file, asking for row 5 is a range error even though it is stored.
  if (!inside(rank, start, count, v.seen)) return nl_err_range;
  return transfer_block(v.dset.get(), mem_type, start, count, n, nlt_access::read, buffer);
}

// Extends an open dataset so that every axis holds at least `size`;
// never shrinks it.
int extend_at_least(viewed& v, const std::vector<hsize_t>& size) {
  // The target starts from the stored extent, not from the view, so rows hidden by the view are
  // kept. A stored 7 by 3 dataset asked for 5 by 3 stays as it is.
  std::vector<hsize_t> target = v.stored.dims;
  bool grow = false;
  for (std::size_t a = 0; a < target.size(); ++a) {
    // An unlimited axis passes, because H5S_UNLIMITED is the largest hsize_t value. The extent is
    // set only after all axes have passed, so a refusal leaves the dataset unchanged.
    if (size[a] > v.stored.maxdims[a]) return nl_err_dataset;
    if (size[a] > target[a]) {
      target[a] = size[a];
      grow = true;
    }
  }
  if (grow && H5Dset_extent(v.dset.get(), target.data()) < 0) return nl_err_dataset;
  return 0;
}

// Grows a dataset by `sizes[0]` rows after the rows its writer view shows;
// the other axes must have sizes[1..]. The first new row goes to `row`.
int grow_rows(hid_t loc, const std::string& name, int rank, H5T_class_t type_class,
              const hsize_t* sizes, viewed& v, hsize_t& row) {
  // Rows are counted from the writer view, so the new row may already be stored. With NumTimes 5
  // and one row to add, the row is 4: a dataset of 4 rows grows to 5, and one of 7 rows keeps its
  // size and has row 4 reused.
  int status = open_viewed(loc, name, nlt_view::writer, rank, type_class, v);
  if (status < 0) return status;
  std::vector<hsize_t> size = v.seen;
  // Rows can only be added whole, so the other axes must match exactly; they are never extended
  // here.
  for (int a = 1; a < rank; ++a)
    if (v.seen[static_cast<std::size_t>(a)] != sizes[a]) return nl_err_dataset;
  if (!nolu_detail::add_sizes(v.seen[0], sizes[0], size[0])) return nl_err_dataset;
  status = extend_at_least(v, size);
  if (status < 0) return status;
  // Set only on success; on an error the caller's value is unchanged.
  row = v.seen[0];
  return 0;
}

// Grows by rows and writes them (skipped while no-data-write is set when
// `honour_no_write`).
int append_rows(hid_t loc, const std::string& name, int rank, H5T_class_t type_class,
                hid_t mem_type, const hsize_t* sizes, const void* values, std::size_t nbytes,
                bool honour_no_write) {
  // With writing switched off the dataset still grows, so its shape follows the time steps even
  // though no values are stored.
  const bool write = !(honour_no_write && nlp_no_data_write());
  hsize_t n = 0;
  // The product is needed even when nothing is written, so that sizes that overflow are refused in
  // both cases.
  if (!nolu_detail::product(sizes, static_cast<std::size_t>(rank), n)) return nl_err_range;
  // The buffer is checked only when it will be used. While writes are skipped, a null or short
  // buffer is accepted.
  if (write && !nolu_detail::fits(n, H5Tget_size(mem_type), values ? nbytes : 0))
    return nl_err_range;
  viewed v;
  hsize_t row = 0;
  int status = grow_rows(loc, name, rank, type_class, sizes, v, row);
  if (status >= 0 && write) {
    // The array has room for the highest rank used, 3. For lower ranks HDF5 ignores the extra
    // zeros.
    hsize_t start[3] = {row, 0, 0};
    // The cast serves the shared read and write signature; in write mode the buffer is only read.
    status = transfer_block(v.dset.get(), mem_type, start, sizes, n, nlt_access::write,
                            const_cast<void*>(values));
  }
  // The close writes out the chunks the write left in HDF5's cache.
  return with_close(status, v.dset.close());
}

bool holds(nl_span<const hsize_t> v, int n) {
  // A negative n is refused first, since the cast would turn it into a huge size.
  return n >= 0 && v.size() >= static_cast<std::size_t>(n);
}

// Reads or writes the current selection of `space` from `n` floats.
int transfer_selection(hid_t dset, hid_t space, nlt_access mode, nl_span<float> values) {
  // HDF5 accepts a selection beyond the extent when it is made, so whether it lies inside the
  // dataset is tested here, before any transfer.
  if (H5Sselect_valid(space) <= 0) return nl_err_range;
  hssize_t npoints = H5Sget_select_npoints(space);
  if (npoints < 0) return static_cast<int>(npoints);
  const auto n = static_cast<hsize_t>(npoints);
  // The selection decides how many values move. The buffer may be larger, and the values past n
  // are then left untouched.
  if (n > values.size()) return nl_err_range;
  if (n == 0) return 0;
  // Values are taken in the order of the selection: storage order for hyperslabs, and the order in
  // which the points were listed for elements.
  h5_handle memspace = space_handle(H5Screate_simple(1, &n, nullptr));
  if (!memspace.valid()) return static_cast<int>(memspace.get());
  if (mode == nlt_access::read)
    return H5Dread(dset, H5T_NATIVE_FLOAT, memspace.get(), space, H5P_DEFAULT, values.data());
  return H5Dwrite(dset, H5T_NATIVE_FLOAT, memspace.get(), space, H5P_DEFAULT, values.data());
}

}  // namespace

// Reports rank and dimensions without demanding a certain rank or type. The view lowers only
// dims[0]; maxdims stays as stored. The outputs are reset first, so a dataset that cannot be
// opened leaves rank 0 and empty vectors.
int nltGetSimpleDataspaceInfoFromName(hid_t loc, const std::string& name, nlt_view view,
                                      int& rank, std::vector<hsize_t>& dims,
                                      std::vector<hsize_t>& maxdims) {
  rank = 0;
  dims.clear();
  maxdims.clear();
  h5_handle dset = dataset_handle(H5Dopen2(loc, name.c_str(), H5P_DEFAULT));
  if (!dset.valid()) return static_cast<int>(dset.get());
  h5_handle space = space_handle(H5Dget_space(dset.get()));
  if (!space.valid()) return static_cast<int>(space.get());
  if (H5Sis_simple(space.get()) <= 0) return nl_err_dataset;
  int status = nlpGetDataspaceDims(space.get(), rank, dims, maxdims);
  if (status < 0) return status;
  apply_view(loc, view, dims);
  return 0;
}

// The return value is 1 in all cases, so the outcome is in num_times alone: -1 stands for a
// missing attribute as well as for one that is not a single integer in one dimension.
int nltReadNumTimes(hid_t loc, int& num_times) {
  num_times = -1;
  bool exists = false;
  nlpAttributeExists(loc, "NumTimes", exists);
  if (!exists) return 1;
  int value = -1;
  if (nlpReadAttributeInt(loc, "NumTimes", 1, nl_span<int>(&value, 1)) >= 0) num_times = value;
  return 1;
}

// Moves the group on to its next time step. Going from 5 to 6 makes the next append land on row 5
// and lets readers see that row, so the increment belongs before the appends of the new step.
int nltIncrementNumTimes(hid_t loc) {
  bool exists = false;
  nlpAttributeExists(loc, "NumTimes", exists);
  // A group without the attribute is not an error; nothing is created and the call reports
  // success.
  if (!exists) return 1;
  int value = 0;
  int status = nlpReadAttributeInt(loc, "NumTimes", 1, nl_span<int>(&value, 1));
  // Unlike nltReadNumTimes, a failed read is reported here, since writing back a made-up count
  // would shift the rows that every view shows.
  if (status < 0) return status;
  ++value;
  status = nlpWriteAttributeInt(loc, "NumTimes", 1, nl_span<const int>(&value, 1));
  return status < 0 ? status : 1;
}

// --- reads --------------------------------------------------------------------------

namespace {

// Reads a whole one-dimensional dataset as its reader view shows it, not a piece of it. The
// element type is not checked, so HDF5 converts what is stored to the type in memory.
template <class T>
int read_1d_part(hid_t loc, const std::string& name, hsize_t count, hid_t mem_type,
                 nl_span<T> values) {
  if (count > values.size()) return nl_err_range;
  viewed v;
  int status = open_viewed(loc, name, nlt_view::reader, 1, H5T_NO_CLASS, v);
  if (status < 0) return status;
  // The count must match exactly. With NumTimes 5 and 7 stored values only a count of 5 is
  // accepted; a smaller one is refused too.
  if (v.seen[0] != count) return nl_err_dataset;
  const hsize_t start = 0;
  return transfer_block(v.dset.get(), mem_type, &start, &count, count, nlt_access::read,
                        values.data());
}

}  // namespace

int nltReadDset1DDoublePart(hid_t loc, const std::string& name, hsize_t count,
                            nl_span<double> values) {
  return read_1d_part(loc, name, count, H5T_NATIVE_DOUBLE, values);
}

int nltReadDset1DFloatPart(hid_t loc, const std::string& name, hsize_t count,
                           nl_span<float> values) {
  return read_1d_part(loc, name, count, H5T_NATIVE_FLOAT, values);
}

// The type class is not checked, so an integer dataset can be read as floats through HDF5's
// conversion. The 3D reads below do insist on a float class.
int nltReadDset2DFloatPart(hid_t loc, const std::string& name, hsize_t row, hsize_t col,
                           hsize_t rows, hsize_t cols, nl_span<float> values) {
  const hsize_t start[2] = {row, col}, count[2] = {rows, cols};
  return read_block(loc, name, 2, H5T_NO_CLASS, H5T_NATIVE_FLOAT, start, count, values.data(),
                    values.size() * sizeof(float));
}

// Reads cols values from a single row, and prints a line to standard output for each failure after
// the first size check. It makes its own checks instead of using read_block, so that each message
// can name the call that failed.
int nltReadDset2DDoublePortion(hid_t loc, const std::string& name, hsize_t row, hsize_t col,
                               hsize_t cols, nl_span<double> values) {
  const char* who = "nltReadDset2DDoublePortion";
  if (cols > values.size()) return nl_err_range;
  h5_handle dset = dataset_handle(H5Dopen2(loc, name.c_str(), H5P_DEFAULT));
  if (!dset.valid()) {
    std::printf("%s:%d: ERROR in %s: H5Dopen = %d\n", source_name(), __LINE__, who,
                static_cast<int>(dset.get()));
    return nl_err_dataset;
  }
  h5_handle type = type_handle(H5Dget_type(dset.get()));
  if (!type.valid()) {
    std::printf("%s:%d: ERROR in %s: H5Dget_type = %d\n", source_name(), __LINE__, who,
                static_cast<int>(type.get()));
    return static_cast<int>(type.get());
  }
  const H5T_class_t cls = H5Tget_class(type.get());
  if (cls != H5T_FLOAT) {
    std::printf("%s:%d: ERROR in %s: H5Tget_class H5T_FLOAT != %d\n", source_name(), __LINE__,
                who, static_cast<int>(cls));
    return nl_err_dataset;
  }
  h5_handle space = space_handle(H5Dget_space(dset.get()));
  if (!space.valid()) {
    std::printf("%s:%d: ERROR in %s: H5Dget_space %d < 0\n", source_name(), __LINE__, who,
                static_cast<int>(space.get()));
    return nl_err_dataset;
  }
  if (H5Sis_simple(space.get()) <= 0) {
    std::printf("%s:%d: ERROR in %s: H5Sis_simple <= 0\n", source_name(), __LINE__, who);
    return nl_err_dataset;
  }
  int rank = 0;
  std::vector<hsize_t> dims, maxdims;
  // The dataspace opened above has the stored extent, so the dimensions limited by the reader view
  // are fetched separately. The rank must be known to be 2 before the two-element arrays below are
  // handed to HDF5.
  int status = nltGetSimpleDataspaceInfoFromName(loc, name, nlt_view::reader, rank, dims, maxdims);
  if (status < 0 || rank != 2) {
    std::printf("%s:%d: ERROR in %s: nltGetSimpleDataspaceInfoFromName %d < 0 || Rank %d != 2\n",
                source_name(), __LINE__, who, status, rank);
    return nl_err_dataset;
  }
  const hsize_t start[2] = {row, col}, count[2] = {1, cols};
  status = H5Sselect_hyperslab(space.get(), H5S_SELECT_SET, start, nullptr, count, nullptr);
  if (status < 0) {
    std::printf("%s:%d: ERROR in %s: H5Sselect_hyperslab %d < 0\n", source_name(), __LINE__, who,
                status);
    return status;
  }
  // The selection must lie within the rows the reader view shows.
  if (!inside(2, start, count, dims) || H5Sselect_valid(space.get()) <= 0) {
    std::printf("%s:%d: ERROR in %s: H5Sselect_valid < 0\n", source_name(), __LINE__, who);
    return nl_err_range;
  }
  // An empty request returns only after all the checks, so it still reports a wrong dataset or
  // row.
  if (cols == 0) return 0;
  // The memory shape of 1 by cols matches the file selection in its number of values, which is
  // what HDF5 compares.
  const hsize_t mem_dims[2] = {1, cols};
  h5_handle memspace = space_handle(H5Screate_simple(2, mem_dims, nullptr));
  if (!memspace.valid()) {
    std::printf("%s:%d: ERROR in %s: H5Screate_simple %d < 0\n", source_name(), __LINE__, who,
                static_cast<int>(memspace.get()));
    return static_cast<int>(memspace.get());
  }
  status = H5Dread(dset.get(), H5T_NATIVE_DOUBLE, memspace.get(), space.get(), H5P_DEFAULT,
                   values.data());
  if (status < 0)
    std::printf("%s:%d: ERROR in %s: H5Dread %d < 0\n", source_name(), __LINE__, who, status);
  return status;
}

// Accepts integer datasets only, so float data is refused rather than cut to whole numbers.
int nltReadDset2DIntPart(hid_t loc, const std::string& name, hsize_t row, hsize_t col,
                         hsize_t rows, hsize_t cols, nl_span<int> values) {
  const hsize_t start[2] = {row, col}, count[2] = {rows, cols};
  return read_block(loc, name, 2, H5T_INTEGER, H5T_NATIVE_INT, start, count, values.data(),
                    values.size() * sizeof(int));
}

int nltReadDset2DBytePart(hid_t loc, const std::string& name, hsize_t row, hsize_t col,
                          hsize_t rows, hsize_t cols, nl_span<unsigned char> values) {
  const hsize_t start[2] = {row, col}, count[2] = {rows, cols};
  // The number of values is also the number of bytes here, so no multiplication is needed.
  return read_block(loc, name, 2, H5T_INTEGER, H5T_NATIVE_UCHAR, start, count, values.data(),
                    values.size());
}

int nltReadDset3DDoublePart(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                            hsize_t start1, hsize_t count1, hsize_t start2, hsize_t count2,
                            nl_span<double> values) {
  // The arguments come as a start and count pair for each axis and are regrouped into one array of
  // starts and one of counts, as HDF5 expects.
  const hsize_t start[3] = {start0, start1, start2}, count[3] = {count0, count1, count2};
  return read_block(loc, name, 3, H5T_FLOAT, H5T_NATIVE_DOUBLE, start, count, values.data(),
                    values.size() * sizeof(double));
}

int nltReadDset3DFloatPart(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                           hsize_t start1, hsize_t count1, hsize_t start2, hsize_t count2,
                           nl_span<float> values) {
  const hsize_t start[3] = {start0, start1, start2}, count[3] = {count0, count1, count2};
  return read_block(loc, name, 3, H5T_FLOAT, H5T_NATIVE_FLOAT, start, count, values.data(),
                    values.size() * sizeof(float));
}

// --- appends --------------------------------------------------------------------------

int nltAppendDset1DDouble(hid_t loc, const std::string& name, hsize_t count,
                          nl_span<const double> values) {
  // With rank 1 the address of count serves as the array of sizes. The final true makes the 1D
  // appends obey the no-data-write setting; the 2D and 3D appends pass false and write regardless
  // of it.
  return append_rows(loc, name, 1, H5T_FLOAT, H5T_NATIVE_DOUBLE, &count, values.data(),
                     values.size() * sizeof(double), true);
}

int nltAppendDset1DFloat(hid_t loc, const std::string& name, hsize_t count,
                         nl_span<const float> values) {
  return append_rows(loc, name, 1, H5T_FLOAT, H5T_NATIVE_FLOAT, &count, values.data(),
                     values.size() * sizeof(float), true);
}

// Makes room for rows without writing values. Only the class of mem_type is used, to check the
// dataset. Rows added to the file read as the fill value until written, and rows that were already
// stored keep their contents.
int nltGrowDset2DRows(hid_t loc, const std::string& name, hid_t mem_type, hsize_t rows,
                      hsize_t cols) {
  const hsize_t sizes[2] = {rows, cols};
  viewed v;
  hsize_t row = 0;
  const int status = grow_rows(loc, name, 2, H5Tget_class(mem_type), sizes, v, row);
  return with_close(status, v.dset.close());
}

// Works like the 2D version, with both trailing sizes having to match the dataset.
int nltGrowDset3DRows(hid_t loc, const std::string& name, hid_t mem_type, hsize_t rows,
                      hsize_t size1, hsize_t size2) {
  const hsize_t sizes[3] = {rows, size1, size2};
  viewed v;
  hsize_t row = 0;
  const int status = grow_rows(loc, name, 3, H5Tget_class(mem_type), sizes, v, row);
  return with_close(status, v.dset.close());
}

int nltAppendDset2DFloatRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t cols,
                             nl_span<const float> values) {
  // The buffer holds the rows one after another: 2 rows of 3 columns need 6 values, the second row
  // starting at index 3.
  const hsize_t sizes[2] = {rows, cols};
  return append_rows(loc, name, 2, H5T_FLOAT, H5T_NATIVE_FLOAT, sizes, values.data(),
                     values.size() * sizeof(float), false);
}

int nltAppendDset2DDoubleRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t cols,
                              nl_span<const double> values) {
  const hsize_t sizes[2] = {rows, cols};
  return append_rows(loc, name, 2, H5T_FLOAT, H5T_NATIVE_DOUBLE, sizes, values.data(),
                     values.size() * sizeof(double), false);
}

int nltAppendDset2DByteRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t cols,
                            nl_span<const unsigned char> values) {
  const hsize_t sizes[2] = {rows, cols};
  // The dataset must be of integer class, and one value is one byte, so the span's size is passed
  // as it is.
  return append_rows(loc, name, 2, H5T_INTEGER, H5T_NATIVE_UCHAR, sizes, values.data(),
                     values.size(), false);
}

int nltAppendDset3DFloatRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t size1,
                             hsize_t size2, nl_span<const float> values) {
  // Each row is a block of size1 by size2 values. For 2 rows of 3 by 4 the buffer needs 24 values,
  // and the second row starts at index 12.
  const hsize_t sizes[3] = {rows, size1, size2};
  return append_rows(loc, name, 3, H5T_FLOAT, H5T_NATIVE_FLOAT, sizes, values.data(),
                     values.size() * sizeof(float), false);
}

int nltAppendDset3DDoubleRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t size1,
                              hsize_t size2, nl_span<const double> values) {
  const hsize_t sizes[3] = {rows, size1, size2};
  return append_rows(loc, name, 3, H5T_FLOAT, H5T_NATIVE_DOUBLE, sizes, values.data(),
                     values.size() * sizeof(double), false);
}

// Writes a block at a given place and extends the dataset on either axis if the block reaches past
// it. Unlike an append, the caller chooses the row, and columns may grow too.
int nltWriteDset2DFloatBlock(hid_t loc, const std::string& name, hsize_t row, hsize_t col,
                             hsize_t rows, hsize_t cols, nl_span<const float> values) {
  const hsize_t start[2] = {row, col}, count[2] = {rows, cols};
  hsize_t n = 0;
  if (!nolu_detail::product(count, 2, n) || n > values.size()) return nl_err_range;
  viewed v;
  int status = open_viewed(loc, name, nlt_view::writer, 2, H5T_FLOAT, v);
  if (status < 0) return status;
  std::vector<hsize_t> size = v.seen;
  // Each axis is raised to the end of the block if that lies further out. For a stored 4 by 10
  // dataset, one row of 4 columns at row 4, column 8 asks for 5 by 12. The maximum dimensions must
  // allow it, or extend_at_least refuses.
  for (std::size_t a = 0; a < 2; ++a) {
    hsize_t end = 0;
    if (!nolu_detail::add_sizes(start[a], count[a], end)) return nl_err_dataset;
    if (end > size[a]) size[a] = end;
  }
  status = extend_at_least(v, size);
  // An empty block writes nothing, but the extension before it has already been made.
  if (status >= 0)
    status = transfer_block(v.dset.get(), H5T_NATIVE_FLOAT, start, count, n, nlt_access::write,
                            const_cast<float*>(values.data()));
  return with_close(status, v.dset.close());
}

// --- unions and points --------------------------------------------------------------------

int nltSelectHyperslabUnion(hid_t space, int n, nl_span<const hsize_t> starts0,
                            nl_span<const hsize_t> counts0, nl_span<const hsize_t> starts1,
                            nl_span<const hsize_t> counts1) {
  // Block p is described by entry p of all four spans, so each must have at least n entries.
  if (!holds(starts0, n) || !holds(counts0, n) || !holds(starts1, n) || !holds(counts1, n))
    return nl_err_range;
  // Starting from an empty selection makes the result the union of just these blocks, dropping
  // what was selected before. With n equal to 0 it stays empty.
  herr_t status = H5Sselect_none(space);
  for (int p = 0; p < n && status >= 0; ++p) {
    const auto i = static_cast<std::size_t>(p);
    const hsize_t start[2] = {starts0[i], starts1[i]}, count[2] = {counts0[i], counts1[i]};
    // Points covered by several blocks count once: columns 0 to 1 and 1 to 2 of the same row
    // select 3 points, not 4. Whether the blocks lie inside the extent is not tested here.
    status = H5Sselect_hyperslab(space, H5S_SELECT_OR, start, nullptr, count, nullptr);
  }
  return status;
}

// Reads or writes floats in several rectangles with one HDF5 call. Values follow storage order
// across the whole union, not block after block: columns 0 and 2 of rows 0 and 1 come as (0,0),
// (0,2), (1,0), (1,2).
int nltAccessDset2DFloatUnion(hid_t loc, const std::string& name, int n,
                              nl_span<const hsize_t> starts0, nl_span<const hsize_t> counts0,
                              nl_span<const hsize_t> starts1, nl_span<const hsize_t> counts1,
                              nlt_access mode, nl_span<float> values) {
  viewed v;
  // No view is applied, so rows beyond NumTimes can be reached; the stored extent is the limit,
  // and the dataset is not extended.
  int status = open_viewed(loc, name, nlt_view::none, 2, H5T_FLOAT, v);
  if (status < 0) return status;
  h5_handle space = space_handle(H5Dget_space(v.dset.get()));
  if (!space.valid()) return static_cast<int>(space.get());
  status = nltSelectHyperslabUnion(space.get(), n, starts0, counts0, starts1, counts1);
  if (status >= 0) status = transfer_selection(v.dset.get(), space.get(), mode, values);
  space.reset();
  return with_close(status, v.dset.close());
}

// The coordinates lie point after point: with rank 2 the points (4,1) and (0,7) are given as 4, 1,
// 0, 7. The rank must be that of the dataspace, because HDF5 takes that many coordinates for each
// point.
int nltSelectElements(hid_t space, int rank, hsize_t npoints, nl_span<const hsize_t> coords) {
  if (rank < 1) return nl_err_range;
  hsize_t n = 0;
  const hsize_t sizes[2] = {npoints, static_cast<hsize_t>(rank)};
  if (!nolu_detail::product(sizes, 2, n) || n > coords.size()) return nl_err_range;
  // H5Sselect_elements refuses an empty list, so no points is expressed as an empty selection.
  if (npoints == 0) return H5Sselect_none(space);
  return H5Sselect_elements(space, H5S_SELECT_SET, static_cast<std::size_t>(npoints),
                            coords.data());
}

// Reads or writes single floats, with values[i] belonging to the i-th point listed. As with
// unions, the stored extent counts and not the view.
int nltAccessDsetFloatElements(hid_t loc, const std::string& name, int rank, hsize_t npoints,
                               nl_span<const hsize_t> coords, nlt_access mode,
                               nl_span<float> values) {
  if (npoints > values.size()) return nl_err_range;
  viewed v;
  int status = open_viewed(loc, name, nlt_view::none, rank, H5T_FLOAT, v);
  if (status < 0) return status;
  if (static_cast<hsize_t>(rank) * npoints > coords.size()) return nl_err_range;
  // Coordinate a of point p is at index p * rank + a, so with rank 2 the column of point 3 is at
  // index 7. All points are checked before the transfer, so one outside the dataset fails the call
  // with nothing read or written.
  for (hsize_t p = 0; p < npoints; ++p)
    for (int a = 0; a < rank; ++a)
      if (coords[static_cast<std::size_t>(p * static_cast<hsize_t>(rank)) +
                 static_cast<std::size_t>(a)] >= v.stored.dims[static_cast<std::size_t>(a)])
        return nl_err_range;
  // An empty list succeeds, but only once the dataset has been opened and its rank and class have
  // been checked.
  if (npoints == 0) return 0;
  h5_handle space = space_handle(H5Dget_space(v.dset.get()));
  if (!space.valid()) return static_cast<int>(space.get());
  status = nltSelectElements(space.get(), rank, npoints, coords);
  if (status >= 0) status = transfer_selection(v.dset.get(), space.get(), mode, values);
  space.reset();
  return with_close(status, v.dset.close());
}

}  // namespace xur
