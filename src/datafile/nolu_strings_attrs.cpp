// String datasets and attributes.

#include <cstring>
#include <exception>

#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

namespace xur {

namespace {

// The text of a slot of fixed size, up to its first NUL.
std::string slot_text(const char* slot, std::size_t size) {
  // The search is bounded by the slot size, so a slot without a NUL is not read past its end and
  // is taken whole. Four bytes holding a, b, NUL, x give "ab", while a, b, c, d give all four
  // characters.
  const void* nul = std::memchr(slot, '\0', size);
  return std::string(slot, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - slot) : size);
}

}  // namespace

// Reads a dataset that holds exactly one string. The text is cleared first and assigned only after
// a successful read, so it is empty on every error return. Negative HDF5 ids and statuses are
// passed on as they are, and the checks made here return nl_err codes.
int nlpReadDsetString(hid_t loc, const std::string& name, std::string& text) {
  text.clear();
  h5_handle dset = dataset_handle(H5Dopen2(loc, name.c_str(), H5P_DEFAULT));
  if (!dset.valid()) return static_cast<int>(dset.get());
  h5_handle space = space_handle(H5Dget_space(dset.get()));
  if (!space.valid()) return static_cast<int>(space.get());
  if (H5Sis_simple(space.get()) <= 0) return nl_err_dataspace;
  if (H5Sget_simple_extent_npoints(space.get()) != 1) return nl_err_range;
  h5_handle ftype = type_handle(H5Dget_type(dset.get()));
  if (!ftype.valid()) return static_cast<int>(ftype.get());
  // HDF5 reports a failed size query as 0, so zero is an error here and not an empty string.
  std::size_t size = H5Tget_size(ftype.get());
  if (size == 0) return nl_err_type_class;
  // One character more than stored: a text that fills its stored size
  // without a NUL (NUL-padded strings) keeps its last character.
  h5_handle mtype = nolu_detail::string_type(size + 1);
  if (!mtype.valid()) return static_cast<int>(mtype.get());
  std::vector<char> buffer;
  try {
    // The size comes from the file, so a failed allocation is turned into an error code instead of
    // letting the exception reach the caller.
    buffer.assign(size + 1, '\0');
  } catch (const std::exception&) {
    return nl_err_memory;
  }
  int status = H5Dread(dset.get(), mtype.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer.data());
  if (status < 0) return status;
  text = slot_text(buffer.data(), buffer.size());
  return status;
}

// Creates the dataset with a type cut to this text: "abc" makes a type of 4 bytes, the last for
// the NUL that c_str() supplies. The name must not exist yet, because H5Dcreate2 does not replace
// a dataset.
int nlpWriteDsetString(hid_t loc, const std::string& name, const std::string& text) {
  h5_handle type = nolu_detail::string_type(text.size() + 1);
  if (!type.valid()) return static_cast<int>(type.get());
  const hsize_t one = 1;
  // The maximum size equals the current one, so the dataset stays at one element.
  h5_handle space = space_handle(H5Screate_simple(1, &one, &one));
  if (!space.valid()) return static_cast<int>(space.get());
  h5_handle dset = dataset_handle(H5Dcreate2(loc, name.c_str(), type.get(), space.get(),
                                             H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  if (!dset.valid()) return static_cast<int>(dset.get());
  const int status = H5Dwrite(dset.get(), type.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, text.c_str());
  // The write status is taken before the close, and both go to with_close so that the result of
  // the close is not dropped.
  return with_close(status, dset.close());
}

// Writes count texts from one flat buffer in which each text owns a slot of width + 1 characters,
// padding included. With width 15 and count 3 the slots start at 0, 16 and 32, and the buffer must
// hold 48 characters.
int nlpWriteDsetStrings(hid_t loc, const std::string& name, hsize_t count, std::size_t width,
                        nl_span<const char> texts) {
  const std::size_t slot = width + 1;
  // A null buffer counts as having no room, whatever size the span claims, so it cannot reach
  // H5Dwrite with a nonzero count.
  if (!nolu_detail::fits(count, slot, texts.data() ? texts.size() : 0)) return nl_err_range;
  h5_handle type = nolu_detail::string_type(slot);
  if (!type.valid()) return static_cast<int>(type.get());
  dcparams dc;
  nlpInitDcParams(dc, 1, true, 9);
  nlpSetDcParamsAxis(dc, 0, count, count, count);
  hid_t id = -1;
  // Two values come back: the return value tells of failure, and id receives the open dataset,
  // which the handle below takes over.
  hid_t created = nlpCreateDset(loc, name, dc, type.get(), id);
  if (created < 0) return static_cast<int>(created);
  h5_handle dset = dataset_handle(id);
  const int status = H5Dwrite(dset.get(), type.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, texts.data());
  return with_close(status, dset.close());
}

// --- attributes ------------------------------------------------------------------------

int nlpAttributeExists(hid_t loc, const std::string& name, bool& exists) {
  // Existence is judged by opening the attribute, so one that exists but cannot be opened counts
  // as missing. The return value is 1 either way; callers must look at the flag.
  h5_handle attr = attr_handle(nolu_detail::open_attribute_quietly(loc, name));
  exists = attr.valid();
  return 1;
}

// Reads count strings of fixed size, one entry of texts for each. The vector is cleared first and
// filled only after the read succeeds, so an error return leaves it empty.
int nlpReadAttributeString(hid_t loc, const std::string& name, hsize_t count,
                           std::vector<std::string>& texts) {
  texts.clear();
  h5_handle attr = attr_handle(nolu_detail::open_attribute_quietly(loc, name));
  if (!attr.valid()) return static_cast<int>(attr.get());
  h5_handle ftype = type_handle(H5Aget_type(attr.get()));
  if (!ftype.valid()) return static_cast<int>(ftype.get());
  if (H5Tget_class(ftype.get()) != H5T_STRING) return nl_err_type_class;
  h5_handle space = space_handle(H5Aget_space(attr.get()));
  if (!space.valid()) return static_cast<int>(space.get());
  if (H5Sis_simple(space.get()) <= 0) return nl_err_dataspace;
  int rank = H5Sget_simple_extent_ndims(space.get());
  if (rank < 0) return nl_err_dataspace;
  // A scalar attribute holds one value without any dimension, so it matches only a count of 1.
  // Otherwise the attribute must have one dimension of exactly count entries; H5Aread transfers
  // the whole attribute, so a smaller buffer would be overrun.
  if (rank == 0) {
    if (count != 1) return nl_err_range;
  } else {
    hsize_t dim = 0;
    if (rank != 1 || H5Sget_simple_extent_dims(space.get(), &dim, nullptr) < 0 || dim != count)
      return nl_err_range;
  }
  std::size_t size = H5Tget_size(ftype.get());
  if (size == 0) return nl_err_type_class;
  // The extra byte keeps the last character of a text that fills its stored size without a NUL.
  const std::size_t slot = size + 1;
  h5_handle mtype = nolu_detail::string_type(slot);
  if (!mtype.valid()) return static_cast<int>(mtype.get());
  std::vector<char> buffer;
  try {
    // Dividing avoids the overflow that count * slot could have. With 16-byte slots a count of
    // 2^60 is refused, since the product would wrap to 0 and give an empty buffer.
    if (count > static_cast<hsize_t>(-1) / slot) return nl_err_memory;
    buffer.assign(static_cast<std::size_t>(count) * slot, '\0');
  } catch (const std::exception&) {
    return nl_err_memory;
  }
  int status = H5Aread(attr.get(), mtype.get(), buffer.data());
  if (status < 0) return status;
  // Slots lie back to back. With a stored size of 7 the slot is 8 bytes, so the third text starts
  // at offset 16.
  for (hsize_t i = 0; i < count; ++i)
    texts.push_back(slot_text(buffer.data() + static_cast<std::size_t>(i) * slot, slot));
  return status;
}

namespace {

// A numeric attribute of rank 1 and `count` values of class `type_class`.
int read_numeric_attribute(hid_t attr, hsize_t count, H5T_class_t type_class, hid_t mem_type,
                           void* values, std::size_t nbytes) {
  // H5Aread is not told how large the buffer is. This check ties count to the caller's bytes, and
  // the later test of dim against count ties the attribute to count; both are needed before the
  // read.
  if (!nolu_detail::fits(count, H5Tget_size(mem_type), values ? nbytes : 0)) return nl_err_range;
  h5_handle ftype = type_handle(H5Aget_type(attr));
  if (!ftype.valid()) return static_cast<int>(ftype.get());
  // HDF5 would convert between integers and floats by itself, so a class mismatch has to be
  // refused explicitly. A different width within the class is accepted and converted.
  if (H5Tget_class(ftype.get()) != type_class) return nl_err_type_class;
  h5_handle space = space_handle(H5Aget_space(attr));
  if (!space.valid()) return static_cast<int>(space.get());
  if (H5Sis_simple(space.get()) <= 0 || H5Sget_simple_extent_ndims(space.get()) != 1)
    return nl_err_dataspace;
  hsize_t dim = 0;
  if (H5Sget_simple_extent_dims(space.get(), &dim, nullptr) < 0) return nl_err_dataspace;
  if (dim != count) return nl_err_range;
  return H5Aread(attr, mem_type, values);
}

// Opens the attribute of the object loc itself, which is what the path "." means, and leaves all
// checks to read_numeric_attribute.
int read_attribute(hid_t loc, const std::string& name, hsize_t count, H5T_class_t type_class,
                   hid_t mem_type, void* values, std::size_t nbytes) {
  h5_handle attr =
      attr_handle(H5Aopen_by_name(loc, ".", name.c_str(), H5P_DEFAULT, H5P_DEFAULT));
  if (!attr.valid()) return static_cast<int>(attr.get());
  return read_numeric_attribute(attr.get(), count, type_class, mem_type, values, nbytes);
}

// Creates an attribute of `count` values of `file_type` and writes them.
int create_attribute(hid_t loc, const std::string& name, hsize_t count, hid_t file_type,
                     hid_t mem_type, const void* values, std::size_t nbytes) {
  // The check comes before the create, so a short or null buffer leaves no attribute behind
  // without values. H5Acreate2 fails if the name is taken, hence this cannot overwrite an
  // attribute.
  if (!nolu_detail::fits(count, H5Tget_size(mem_type), values ? nbytes : 0)) return nl_err_range;
  h5_handle space = space_handle(H5Screate_simple(1, &count, nullptr));
  if (!space.valid()) return static_cast<int>(space.get());
  h5_handle attr = attr_handle(
      H5Acreate2(loc, name.c_str(), file_type, space.get(), H5P_DEFAULT, H5P_DEFAULT));
  if (!attr.valid()) return static_cast<int>(attr.get());
  return H5Awrite(attr.get(), mem_type, values);
}

}  // namespace

int nlpReadAttributeInt(hid_t loc, const std::string& name, hsize_t count, nl_span<int> values) {
  return read_attribute(loc, name, count, H5T_INTEGER, H5T_NATIVE_INT, values.data(),
                        values.size() * sizeof(int));
}

int nlpReadAttributeFloat(hid_t loc, const std::string& name, hsize_t count,
                          nl_span<float> values) {
  bool exists = false;
  // The attribute is probed first, so a missing one returns -1 without going through
  // read_attribute.
  nlpAttributeExists(loc, name, exists);
  if (!exists) return -1;
  return read_attribute(loc, name, count, H5T_FLOAT, H5T_NATIVE_FLOAT, values.data(),
                        values.size() * sizeof(float));
}

int nlpReadAttributeDouble(hid_t loc, const std::string& name, hsize_t count,
                           nl_span<double> values) {
  return read_attribute(loc, name, count, H5T_FLOAT, H5T_NATIVE_DOUBLE, values.data(),
                        values.size() * sizeof(double));
}

// Stores the text as a one-element array, not a scalar, with room for its NUL.
// nlpReadAttributeString reads it back with a count of 1. An attribute of that name must not exist
// yet.
int nlpWriteAttributeString(hid_t loc, const std::string& name, const std::string& text) {
  h5_handle type = nolu_detail::string_type(text.size() + 1);
  if (!type.valid()) return static_cast<int>(type.get());
  const hsize_t one = 1;
  h5_handle space = space_handle(H5Screate_simple(1, &one, nullptr));
  if (!space.valid()) return static_cast<int>(space.get());
  h5_handle attr = attr_handle(
      H5Acreate2(loc, name.c_str(), type.get(), space.get(), H5P_DEFAULT, H5P_DEFAULT));
  if (!attr.valid()) return static_cast<int>(attr.get());
  return H5Awrite(attr.get(), type.get(), text.c_str());
}

// Creates the attribute if it is missing and otherwise rewrites its values in place, keeping its
// stored type and shape. nltIncrementNumTimes relies on the rewrite.
int nlpWriteAttributeInt(hid_t loc, const std::string& name, hsize_t count,
                         nl_span<const int> values) {
  if (!nolu_detail::fits(count, sizeof(int), values.data() ? values.size() * sizeof(int) : 0))
    return nl_err_range;
  bool exists = false;
  nlpAttributeExists(loc, name, exists);
  if (!exists)
    return create_attribute(loc, name, count, H5T_NATIVE_INT, H5T_NATIVE_INT, values.data(),
                            values.size() * sizeof(int));
  h5_handle attr =
      attr_handle(H5Aopen_by_name(loc, ".", name.c_str(), H5P_DEFAULT, H5P_DEFAULT));
  if (!attr.valid()) return static_cast<int>(attr.get());
  // HDF5 writes as many values as the attribute holds: they must be the
  // caller's count, or it would read past the caller's values.
  h5_handle space = space_handle(H5Aget_space(attr.get()));
  if (!space.valid()) return static_cast<int>(space.get());
  // Only the number of values is compared, not the rank, so a scalar attribute accepts a count of
  // 1. The sign is tested before the cast, because a negative error value would turn into a huge
  // unsigned count.
  hssize_t stored = H5Sget_simple_extent_npoints(space.get());
  if (stored < 0 || static_cast<hsize_t>(stored) != count) return nl_err_range;
  return H5Awrite(attr.get(), H5T_NATIVE_INT, values.data());
}

// The file type and the memory type may differ; HDF5 converts while writing. Unlike the integer
// version this only creates, so it fails when the attribute already exists.
int nlpWriteAttributeFloat(hid_t loc, const std::string& name, hsize_t count,
                           nl_span<const float> values) {
  return create_attribute(loc, name, count, nlpGetFileFloatType(), H5T_NATIVE_FLOAT,
                          values.data(), values.size() * sizeof(float));
}

int nlpWriteAttributeDouble(hid_t loc, const std::string& name, hsize_t count,
                            nl_span<const double> values) {
  return create_attribute(loc, name, count, nlpGetFileDoubleType(), H5T_NATIVE_DOUBLE,
                          values.data(), values.size() * sizeof(double));
}

}  // namespace xur
