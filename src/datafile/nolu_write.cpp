// Writes of blocks at offsets and appends that grow extendible datasets.

#include <zlib.h>

#include <memory>

#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

namespace xur {

using nolu_detail::extent;

namespace {

int dataset_extent(hid_t dset, int rank, extent& e) {
  h5_handle space = space_handle(H5Dget_space(dset));
  if (!space.valid() || H5Sis_simple(space.get()) <= 0) return nl_err_dataset;
  if (nlpGetDataspaceDims(space.get(), e.rank, e.dims, e.maxdims) < 0 || e.rank != rank)
    return nl_err_dataset;
  return 0;
}

bool class_matches(hid_t dset, H5T_class_t wanted) {
  h5_handle type = type_handle(H5Dget_type(dset));
  return type.valid() && H5Tget_class(type.get()) == wanted;
}

// Selects the block (start, count) of the dataset's current dataspace and
// writes it from memory of the block's shape.
int write_selected(hid_t dset, int rank, hid_t mem_type, const hsize_t* start,
                   const hsize_t* count, const void* values) {
  h5_handle space = space_handle(H5Dget_space(dset));
  if (!space.valid()) return static_cast<int>(space.get());
  herr_t status = H5Sselect_hyperslab(space.get(), H5S_SELECT_SET, start, nullptr, count, nullptr);
  if (status < 0) return status;
  h5_handle memspace = space_handle(H5Screate_simple(rank, count, nullptr));
  if (!memspace.valid()) return static_cast<int>(memspace.get());
  return H5Dwrite(dset, mem_type, memspace.get(), space.get(), H5P_DEFAULT, values);
}

// A block that is exactly one chunk of a dataset whose only filter is
// deflate, in the dataset's own element type, goes to the file as that
// chunk, compressed here as the filter would compress it (one zlib call
// at the filter's level). HDF5 would otherwise hold a copy of the chunk
// and a compressed copy beside the caller's values for the write; this
// holds only the compressed one. `nbytes` is the block's size. 1 when
// written, 0 when the block is not such a chunk (the caller writes it by
// selection), negative on failure.
int write_whole_chunk(hid_t dset, hid_t mem_type, int rank, const hsize_t* start, const hsize_t* count,
                      const void* values, std::size_t nbytes) {
  if (values == nullptr || nbytes == 0) return 0;
  h5_handle create = plist_handle(H5Dget_create_plist(dset));
  if (!create.valid() || H5Pget_layout(create.get()) != H5D_CHUNKED) return 0;
  if (H5Pget_chunk(create.get(), rank, nullptr) != rank) return 0;
  std::vector<hsize_t> chunk(static_cast<std::size_t>(rank));
  if (H5Pget_chunk(create.get(), rank, chunk.data()) != rank) return 0;
  for (int a = 0; a < rank; ++a) {
    const hsize_t c = chunk[static_cast<std::size_t>(a)];
    if (c == 0 || count[a] != c || start[a] % c != 0) return 0;
  }
  if (H5Pget_nfilters(create.get()) != 1) return 0;
  unsigned flags = 0;
  std::size_t nvalues = 1;
  unsigned level = 0;
  if (H5Pget_filter2(create.get(), 0, &flags, &nvalues, &level, 0, nullptr, nullptr) != H5Z_FILTER_DEFLATE ||
      nvalues < 1 || level > 9)
    return 0;
  h5_handle type = type_handle(H5Dget_type(dset));
  if (!type.valid() || H5Tequal(type.get(), mem_type) <= 0) return 0;

  // Left unset: only what the compression writes is touched.
  uLongf packed = compressBound(static_cast<uLong>(nbytes));
  const std::unique_ptr<Bytef[]> chunk_bytes(new Bytef[packed]);
  if (compress2(chunk_bytes.get(), &packed, static_cast<const Bytef*>(values), static_cast<uLong>(nbytes),
                static_cast<int>(level)) != Z_OK)
    return 0;
  return H5Dwrite_chunk(dset, H5P_DEFAULT, 0, start, packed, chunk_bytes.get()) < 0 ? -1 : 1;
}

// A block write at an offset. Axes below `growing` may grow; the others
// must already hold the block. check_class: the memory type's class must
// be the dataset's.
int write_block(hid_t loc, const std::string& name, int rank, int growing, hid_t mem_type,
                bool check_class, const hsize_t* start, const hsize_t* count, const void* values,
                std::size_t nbytes) {
  hsize_t n = 0;
  if (!nolu_detail::product(count, static_cast<std::size_t>(rank), n) ||
      !nolu_detail::fits(n, H5Tget_size(mem_type), values ? nbytes : 0)) {
    return nl_err_range;
  }
  // The dataset is opened for this one write and closed after it: a chunk
  // cache would only hold a copy of the block beside the caller's until
  // the close, so the chunks go to the file as they are written.
  h5_handle access = plist_handle(H5Pcreate(H5P_DATASET_ACCESS));
  if (!access.valid()) return static_cast<int>(access.get());
  if (H5Pset_chunk_cache(access.get(), H5D_CHUNK_CACHE_NSLOTS_DEFAULT, 0, H5D_CHUNK_CACHE_W0_DEFAULT) < 0)
    return nl_err_dataset;
  h5_handle dset = dataset_handle(H5Dopen2(loc, name.c_str(), access.get()));
  if (!dset.valid()) return static_cast<int>(dset.get());
  extent e;
  if (dataset_extent(dset.get(), rank, e) < 0) return nl_err_dataset;
  if (check_class && !class_matches(dset.get(), H5Tget_class(mem_type))) return nl_err_dataset;

  std::vector<hsize_t> size = e.dims;
  bool grow = false;
  for (int a = 0; a < rank; ++a) {
    const auto i = static_cast<std::size_t>(a);
    hsize_t needed = 0;
    if (!nolu_detail::add_sizes(start[a], count[a], needed)) return nl_err_dataset;
    if (a < growing) {
      if (needed > e.maxdims[i]) return nl_err_dataset;
      if (needed > size[i]) {
        size[i] = needed;
        grow = true;
      }
    } else if (needed > e.dims[i]) {
      return nl_err_dataset;
    }
  }
  if (grow && H5Dset_extent(dset.get(), size.data()) < 0) return nl_err_dataset;
  int status = write_whole_chunk(dset.get(), mem_type, rank, start, count, values, n * H5Tget_size(mem_type));
  if (status == 0) {
    status = write_selected(dset.get(), rank, mem_type, start, count, values);
  } else if (status > 0) {
    status = 0;
  }
  // The close writes out the chunks the write left in HDF5's cache.
  status = with_close(status, dset.close());
  return status < 0 ? nl_err_dataset : status;
}

// An append along `axis`: `sizes` holds the caller's count on that axis and
// the sizes the other axes must have.
int append_block(hid_t loc, const std::string& name, int rank, int axis, H5T_class_t type_class,
                 hid_t mem_type, const hsize_t* sizes, const void* values, std::size_t nbytes,
                 bool honour_no_write) {
  const bool write = !(honour_no_write && nlp_no_data_write());
  if (write) {
    hsize_t n = 0;
    if (!nolu_detail::product(sizes, static_cast<std::size_t>(rank), n) ||
        !nolu_detail::fits(n, H5Tget_size(mem_type), values ? nbytes : 0)) {
      return nl_err_range;
    }
  }
  // The dataset is opened for this one write and closed after it: a chunk
  // cache would only hold a copy of the block beside the caller's until
  // the close, so the chunks go to the file as they are written.
  h5_handle access = plist_handle(H5Pcreate(H5P_DATASET_ACCESS));
  if (!access.valid()) return static_cast<int>(access.get());
  if (H5Pset_chunk_cache(access.get(), H5D_CHUNK_CACHE_NSLOTS_DEFAULT, 0, H5D_CHUNK_CACHE_W0_DEFAULT) < 0)
    return nl_err_dataset;
  h5_handle dset = dataset_handle(H5Dopen2(loc, name.c_str(), access.get()));
  if (!dset.valid()) return static_cast<int>(dset.get());
  extent e;
  if (dataset_extent(dset.get(), rank, e) < 0) return nl_err_dataset;

  std::vector<hsize_t> size = e.dims;
  std::vector<hsize_t> start(static_cast<std::size_t>(rank), 0);
  const auto g = static_cast<std::size_t>(axis);
  for (int a = 0; a < rank; ++a) {
    const auto i = static_cast<std::size_t>(a);
    if (a != axis && e.dims[i] != sizes[a]) return nl_err_dataset;
  }
  if (!nolu_detail::add_sizes(e.dims[g], sizes[axis], size[g]) || size[g] > e.maxdims[g])
    return nl_err_dataset;
  if (!class_matches(dset.get(), type_class)) return nl_err_dataset;
  if (H5Dset_extent(dset.get(), size.data()) < 0) return nl_err_dataset;
  int status = 0;
  if (write) {
    start[g] = e.dims[g];
    status = write_selected(dset.get(), rank, mem_type, start.data(), sizes, values);
  }
  return with_close(status, dset.close());
}

}  // namespace

int nlpWriteDset1DPortion(hid_t loc, const std::string& name, hsize_t start, hsize_t count,
                          hid_t mem_type, const void* values, std::size_t nbytes) {
  return write_block(loc, name, 1, 1, mem_type, false, &start, &count, values, nbytes);
}

int nlpWriteDset1DDoublePortion(hid_t loc, const std::string& name, hsize_t start, hsize_t count,
                                nl_span<const double> values) {
  return nlpWriteDset1DPortion(loc, name, start, count, H5T_NATIVE_DOUBLE, values.data(),
                               values.size() * sizeof(double));
}

int nlpWriteDset1DFloatPortion(hid_t loc, const std::string& name, hsize_t start, hsize_t count,
                               nl_span<const float> values) {
  return nlpWriteDset1DPortion(loc, name, start, count, H5T_NATIVE_FLOAT, values.data(),
                               values.size() * sizeof(float));
}

int nlpWriteDset2DRows(hid_t loc, const std::string& name, hid_t mem_type, hsize_t row_start,
                       hsize_t rows, hsize_t col_start, hsize_t cols, const void* values,
                       std::size_t nbytes) {
  const hsize_t start[2] = {row_start, col_start};
  const hsize_t count[2] = {rows, cols};
  return write_block(loc, name, 2, 2, mem_type, true, start, count, values, nbytes);
}

int nlpWriteDset2DFloatRows(hid_t loc, const std::string& name, hsize_t row_start, hsize_t rows,
                            hsize_t col_start, hsize_t cols, nl_span<const float> values) {
  return nlpWriteDset2DRows(loc, name, H5T_NATIVE_FLOAT, row_start, rows, col_start, cols,
                            values.data(), values.size() * sizeof(float));
}

int nlpWriteDset3DRows(hid_t loc, const std::string& name, hid_t mem_type, hsize_t row_start,
                       hsize_t rows, hsize_t start1, hsize_t count1, hsize_t start2,
                       hsize_t count2, const void* values, std::size_t nbytes) {
  const hsize_t start[3] = {row_start, start1, start2};
  const hsize_t count[3] = {rows, count1, count2};
  return write_block(loc, name, 3, 2, mem_type, true, start, count, values, nbytes);
}

int nlpAppendDset1DDouble(hid_t loc, const std::string& name, hsize_t count,
                          nl_span<const double> values) {
  return append_block(loc, name, 1, 0, H5T_FLOAT, H5T_NATIVE_DOUBLE, &count, values.data(),
                      values.size() * sizeof(double), true);
}

int nlpAppendDset1DFloat(hid_t loc, const std::string& name, hsize_t count,
                         nl_span<const float> values) {
  return append_block(loc, name, 1, 0, H5T_FLOAT, H5T_NATIVE_FLOAT, &count, values.data(),
                      values.size() * sizeof(float), true);
}

int nlpAppendDset1DInt(hid_t loc, const std::string& name, hsize_t count, nl_span<const int> values) {
  return append_block(loc, name, 1, 0, H5T_INTEGER, H5T_NATIVE_INT, &count, values.data(),
                      values.size() * sizeof(int), false);
}

int nlpAppendDset2DFloatRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t cols,
                             nl_span<const float> values) {
  const hsize_t sizes[2] = {rows, cols};
  return append_block(loc, name, 2, 0, H5T_FLOAT, H5T_NATIVE_FLOAT, sizes, values.data(),
                      values.size() * sizeof(float), false);
}

int nlpAppendDset2DDoubleRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t cols,
                              nl_span<const double> values) {
  const hsize_t sizes[2] = {rows, cols};
  return append_block(loc, name, 2, 0, H5T_FLOAT, H5T_NATIVE_DOUBLE, sizes, values.data(),
                      values.size() * sizeof(double), false);
}

int nlpAppendDset2DByteRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t cols,
                            nl_span<const unsigned char> values) {
  const hsize_t sizes[2] = {rows, cols};
  return append_block(loc, name, 2, 0, H5T_INTEGER, H5T_NATIVE_UCHAR, sizes, values.data(),
                      values.size(), false);
}

int nlpAppendDset2DDoubleColumns(hid_t loc, const std::string& name, hsize_t cols, hsize_t rows,
                                 nl_span<const double> values) {
  const hsize_t sizes[2] = {rows, cols};
  return append_block(loc, name, 2, 1, H5T_FLOAT, H5T_NATIVE_DOUBLE, sizes, values.data(),
                      values.size() * sizeof(double), false);
}

int nlpAppendDset3DDouble(hid_t loc, const std::string& name, hsize_t count0, hsize_t size1,
                          hsize_t size2, nl_span<const double> values) {
  const hsize_t sizes[3] = {count0, size1, size2};
  return append_block(loc, name, 3, 0, H5T_FLOAT, H5T_NATIVE_DOUBLE, sizes, values.data(),
                      values.size() * sizeof(double), false);
}

int nlpAppendDset3DFloat(hid_t loc, const std::string& name, hsize_t count0, hsize_t size1,
                         hsize_t size2, nl_span<const float> values) {
  const hsize_t sizes[3] = {count0, size1, size2};
  return append_block(loc, name, 3, 0, H5T_FLOAT, H5T_NATIVE_FLOAT, sizes, values.data(),
                      values.size() * sizeof(float), false);
}

}  // namespace xur
