// Properties: rank-1 datasets of an object's "PROPERTIES" group.

#include <exception>
#include <limits>
#include <vector>

#include "datafile/nolu_files.h"
#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

namespace xur {

namespace {

// The storage rule of a numeric property of n values with compression c.
// Only a chunked dataset gets the deflate filter.
void property_record(dcparams& dc, hsize_t n, int c) {
  // Compression needs at least 50 values: n = 49 with c = 6 gives a contiguous, uncompressed
  // dataset, n = 50 a chunked one. The level is passed as -1 otherwise, since HDF5 filters work on
  // chunks only.
  const bool chunked = c > 0 && n >= 50;
  nlpInitDcParams(dc, 1, chunked, chunked ? c : -1);
  // Aims at about a hundred chunks, held between 10 and 1000 values each: n = 50 gives 0, raised
  // to 10; n = 5000 gives 50; n = 250000 gives 2500, cut to 1000.
  hsize_t chunk = n / 100;
  if (chunk < 10) chunk = 10;
  if (chunk > 1000) chunk = 1000;
  if (chunk > n) chunk = n;
  // The maximum size equals the size, so a property is fixed at n values and cannot be extended by
  // the append operations.
  nlpSetDcParamsAxis(dc, 0, n, n, chunk);
}

// Shared frame of the four numeric writers: it checks n, builds the storage record and hands it to
// the writer, which supplies the file type and the HDF5 write. The record is released once the
// writer returns, so a writer must not keep a reference to it.
template <class T, class Writer>
int write_numeric(int n, nl_span<const T> values, int compression, Writer writer) {
  // The sign is tested first, because a negative n cast to an unsigned size would become huge. A
  // span longer than n is accepted.
  if (n < 0 || static_cast<std::size_t>(n) > values.size()) return nl_err_range;
  dcparams dc;
  property_record(dc, static_cast<hsize_t>(n), compression);
  int status = writer(dc);
  nlpFreeDcParams(dc);
  return status;
}

// The open property, its datatype and its simple rank-1 dataspace.
struct property {
  h5_handle dset;
  h5_handle type;
  int rank = 0;
  // Size of axis 0 only, whatever the rank; it stays 0 for a scalar or non-simple dataspace.
  hsize_t count = 0;
  bool simple = false;
};

// Returns 0 or a negative status. An unusual shape is not a failure here: it is recorded in simple
// and rank, and each caller decides what it accepts.
int open_property(hid_t group, const std::string& name, property& p) {
  p.dset = dataset_handle(H5Dopen2(group, name.c_str(), H5P_DEFAULT));
  if (!p.dset.valid()) return static_cast<int>(p.dset.get());
  p.type = type_handle(H5Dget_type(p.dset.get()));
  if (!p.type.valid()) return static_cast<int>(p.type.get());
  h5_handle space = space_handle(H5Dget_space(p.dset.get()));
  if (!space.valid()) return static_cast<int>(space.get());
  // A negative result, meaning that the query failed, counts as not simple.
  p.simple = H5Sis_simple(space.get()) > 0;
  if (p.simple) {
    p.rank = H5Sget_simple_extent_ndims(space.get());
    if (p.rank >= 1) {
      std::vector<hsize_t> dims(static_cast<std::size_t>(p.rank));
      if (H5Sget_simple_extent_dims(space.get(), dims.data(), nullptr) < 0) return nl_err_dataspace;
      p.count = dims[0];
    }
  }
  return 0;
}

// Strings are read byte for byte in slots of their stored size: only
// fixed-length ones can be (a variable-length string is stored as a
// pointer, which would land in the caller's text).
bool fixed_string(hid_t type) {
  // Comparing with 0 also turns down a type whose query fails with a negative result.
  return H5Tget_class(type) == H5T_STRING && H5Tis_variable_str(type) == 0;
}

}  // namespace

int prop_write_int(hid_t group, const std::string& name, int n, nl_span<const int> values,
                   int compression) {
  return write_numeric(n, values, compression, [&](const dcparams& dc) {
    return nlpCreateWriteDsetInt(group, name, H5T_NATIVE_INT, dc, values);
  });
}

int prop_write_uint(hid_t group, const std::string& name, int n, nl_span<const unsigned> values,
                    int compression) {
  return write_numeric(n, values, compression, [&](const dcparams& dc) {
    return nlpCreateWriteDsetUint(group, name, H5T_NATIVE_UINT, dc, values);
  });
}

int nlWritePropertyFloat(hid_t group, const std::string& name, int n,
                         nl_span<const float> values, int compression) {
  return write_numeric(n, values, compression, [&](const dcparams& dc) {
    return nlpCreateWriteDsetFloat(group, name, dc, values);
  });
}

int prop_write_double(hid_t group, const std::string& name, int n, nl_span<const double> values,
                      int compression) {
  return write_numeric(n, values, compression, [&](const dcparams& dc) {
    return nlpCreateWriteDsetDouble(group, name, dc, values);
  });
}

int prop_write_strings(hid_t group, const std::string& name, int count, int length,
                       nl_span<const char> strings) {
  // At least one string is required because the dataset is stored as one chunk of count, and HDF5
  // accepts no chunk of size 0. A length of 0 is allowed: each slot is then just the terminator.
  // For count 3 and length 8 the caller supplies 3 x 9 = 27 characters.
  if (count < 1 || length < 0) return nl_err_range;
  return nlpWriteDsetStrings(group, name, static_cast<hsize_t>(count),
                             static_cast<std::size_t>(length), strings);
}

// The answer is in exists, not in the status. The name must open as a dataset, so a group of that
// name gives false.
int prop_exists(hid_t group, const std::string& name, bool& exists) {
  h5_handle dset = dataset_handle(nolu_detail::open_dataset_quietly(group, name));
  exists = dset.valid();
  return 1;
}

// On success the result is the count itself, so 0 means an empty property and only a negative
// value is a failure. For higher ranks it is the size of axis 0.
int nlGetPropertyCount(hid_t group, const std::string& name, int& count) {
  count = 0;
  property p;
  int status = open_property(group, name, p);
  if (status < 0) return status;
  if (!p.simple || p.rank < 1) return nl_err_dataspace;
  if (p.count > static_cast<hsize_t>(std::numeric_limits<int>::max())) return nl_err_range;
  count = static_cast<int>(p.count);
  return count;
}

// Tells a property whose values were written from one that was only created, as happens to a float
// property while no-data-write is set. A result of 1 with stored false is a valid answer; negative
// results are failures. The cheap checks come first, and chunks are counted only when the space
// status cannot decide.
int prop_values_stored(hid_t group, const std::string& name, bool& stored) {
  stored = false;
  property p;
  int status = open_property(group, name, p);
  if (status < 0) return status;
  h5_handle plist = plist_handle(H5Dget_create_plist(p.dset.get()));
  if (!plist.valid()) return static_cast<int>(plist.get());
  const H5D_layout_t layout = H5Pget_layout(plist.get());
  if (layout == H5D_COMPACT) {
    stored = true;  // the values live in the object header
    return 1;
  }
  // With no values there is nothing to allocate, so the space status below would wrongly make an
  // empty property look unwritten.
  if (p.count == 0) {
    stored = true;
    return 1;
  }
  H5D_space_status_t space = H5D_SPACE_STATUS_ERROR;
  if (H5Dget_space_status(p.dset.get(), &space) < 0) return nl_err_dataset;
  if (space == H5D_SPACE_STATUS_NOT_ALLOCATED) return 1;
  // Only a partly allocated chunked dataset goes on to the chunk count; for other layouts, partial
  // allocation means not stored.
  if (layout != H5D_CHUNKED || space == H5D_SPACE_STATUS_ALLOCATED) {
    stored = space == H5D_SPACE_STATUS_ALLOCATED;
    return 1;
  }
  // A filtered chunked dataset reports part of its space allocated even when
  // every chunk is written: count the chunks instead.
#if H5_VERSION_GE(1, 10, 5)
  const int rank = H5Pget_chunk(plist.get(), 0, nullptr);
  // Both vectors below are sized by this rank and filled by HDF5, so the chunk rank has to match
  // the dataspace's.
  if (rank != p.rank || rank < 1) return nl_err_dataset;
  std::vector<hsize_t> chunk(static_cast<std::size_t>(rank)), dims(static_cast<std::size_t>(rank));
  if (H5Pget_chunk(plist.get(), rank, chunk.data()) < 0) return nl_err_dataset;
  h5_handle space_id = space_handle(H5Dget_space(p.dset.get()));
  if (!space_id.valid() || H5Sget_simple_extent_dims(space_id.get(), dims.data(), nullptr) < 0)
    return nl_err_dataspace;
  // Chunks needed to cover the extent, rounded up on each axis and multiplied: 105 values in
  // chunks of 10 need (105 + 10 - 1) / 10 = 11, the last one partly filled.
  hsize_t needed = 1;
  for (int k = 0; k < rank; ++k) {
    if (chunk[static_cast<std::size_t>(k)] == 0) return nl_err_dataset;
    needed *= (dims[static_cast<std::size_t>(k)] + chunk[static_cast<std::size_t>(k)] - 1) /
              chunk[static_cast<std::size_t>(k)];
  }
  hsize_t written = 0;
  if (H5Dget_num_chunks(p.dset.get(), space_id.get(), &written) < 0) return nl_err_dataset;
  // One chunk never written is enough to give false; a chunk written in part counts as a whole
  // one.
  stored = written >= needed;
#else
  // Without the chunk count, a partly written chunked dataset is taken as
  // stored; an unwritten one has already been refused above.
  stored = true;
#endif
  return 1;
}

// Codes: 1 signed integer, 5 unsigned integer, 2 four-byte float, 3 eight-byte float, 4 string, 11
// anything else or a failure. Integer width plays no part. Code 4 includes variable-length
// strings, which the string readers here refuse.
int prop_get_type(hid_t group, const std::string& name, int& code) {
  code = 11;
  property p;
  int status = open_property(group, name, p);
  if (status < 0) return status;
  switch (H5Tget_class(p.type.get())) {
    case H5T_INTEGER: code = H5Tget_sign(p.type.get()) == H5T_SGN_NONE ? 5 : 1; break;
    case H5T_FLOAT: {
      const std::size_t size = H5Tget_size(p.type.get());
      code = size == 4 ? 2 : size == 8 ? 3 : 11;
      break;
    }
    case H5T_STRING: code = 4; break;
    default: code = 11; break;
  }
  return 1;
}

// The size is the stored one, terminator included: strings written with length 8 report 9.
int prop_get_string_info(hid_t group, const std::string& name, int& count, int& size) {
  count = 0;
  size = 0;
  property p;
  int status = open_property(group, name, p);
  if (status < 0) return status;
  if (!fixed_string(p.type.get())) return nl_err_type_class;
  if (!p.simple || p.rank != 1) return nl_err_dataspace;
  count = static_cast<int>(p.count);
  size = static_cast<int>(H5Tget_size(p.type.get()));
  return 1;
}

// max_size is only an upper limit on the stored size, not the spacing of the result. With a stored
// size of 9 and max_size 20, string 2 starts at character 18. The count must match the dataset
// exactly.
int prop_read_strings(hid_t group, const std::string& name, int count, int max_size,
                      nl_span<char> strings) {
  property p;
  int status = open_property(group, name, p);
  if (status < 0) return status;
  if (!fixed_string(p.type.get())) return nl_err_type_class;
  const std::size_t size = H5Tget_size(p.type.get());
  if (max_size < 0 || size > static_cast<std::size_t>(max_size)) return nl_err_dataset;
  if (!p.simple || p.rank != 1 || count < 0 || p.count != static_cast<hsize_t>(count))
    return nl_err_dataset;
  // H5Dread is not told how long the buffer is, so the capacity has to be checked before the call.
  if (!nolu_detail::fits(p.count, size, strings.size())) return nl_err_range;
  // Read with the stored type itself: every string lands in a slot of the
  // stored size, byte for byte.
  return H5Dread(p.dset.get(), p.type.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, strings.data());
}

int prop_read_strings_alloc(hid_t group, const std::string& name, int& count, int& size,
                            std::vector<char>& strings) {
  strings.clear();
  int status = prop_get_string_info(group, name, count, size);
  // An empty property returns success with an empty vector.
  if (status < 0 || count <= 0 || size <= 0) return status;
  try {
    // One character per string more than the read fills: 3 strings of size 9 take 30 characters,
    // the slots start at 0, 9 and 18, and the last 3 characters remain NUL.
    strings.assign(static_cast<std::size_t>(count) * (static_cast<std::size_t>(size) + 1), '\0');
  } catch (const std::exception&) {
    return nl_err_memory;
  }
  return prop_read_strings(group, name, count, size, strings);
}

// n must equal the stored count; a shorter read is refused, not truncated. The capacity is passed
// in bytes because the reader takes an untyped buffer.
int nlReadPropertyInt(hid_t group, const std::string& name, int n, nl_span<int> values) {
  if (n < 0) return nl_err_range;
  return nlpReadDset1DTyped(group, name, static_cast<hsize_t>(n), H5T_INTEGER, H5T_NATIVE_INT,
                            values.data(), values.size() * sizeof(int));
}

// Signed and unsigned properties share the integer class, so either can be read here; HDF5
// converts the values, and a stored negative becomes 0.
int prop_read_uint(hid_t group, const std::string& name, int n, nl_span<unsigned> values) {
  if (n < 0) return nl_err_range;
  return nlpReadDset1DTyped(group, name, static_cast<hsize_t>(n), H5T_INTEGER, H5T_NATIVE_UINT,
                            values.data(), values.size() * sizeof(unsigned));
}

// A property stored as double is accepted too and rounded to float by HDF5; an integer property is
// refused by its class.
int nlReadPropertyFloat(hid_t group, const std::string& name, int n, nl_span<float> values) {
  if (n < 0) return nl_err_range;
  return nlpReadDset1DTyped(group, name, static_cast<hsize_t>(n), H5T_FLOAT, H5T_NATIVE_FLOAT,
                            values.data(), values.size() * sizeof(float));
}

int prop_read_double(hid_t group, const std::string& name, int n, nl_span<double> values) {
  if (n < 0) return nl_err_range;
  return nlpReadDset1DTyped(group, name, static_cast<hsize_t>(n), H5T_FLOAT, H5T_NATIVE_DOUBLE,
                            values.data(), values.size() * sizeof(double));
}

}  // namespace xur
