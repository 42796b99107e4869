/*
 * Turns a dcparams record into the HDF5 dataspace and creation property list of a new dataset, and
 * creates that dataset with or without its values. A caller sizes the record, sets every axis,
 * adds a fill value or filter flags if wanted, and hands it to a create function, which reads it
 * without changing it. The typed writers share one path that checks the caller's buffer before
 * anything is made in the file. The record owns its shape arrays but only borrows the fill value.
 */
#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

namespace xur {

namespace {

// The rank is checked before anything is assigned, so a refused call leaves the record as it was.
// The flags are not touched here; init and reset differ in just that.
int size_record(dcparams& dc, int rank, bool chunked, int deflate_level) {
  if (rank < 0 || rank > H5S_MAX_RANK) return nl_err_range;
  const auto n = static_cast<std::size_t>(rank);
  dc.rank = rank;
  // H5S_UNLIMITED marks an axis as not yet set. HDF5 refuses it as a current size, so a forgotten
  // axis makes the creation fail.
  dc.dims.assign(n, H5S_UNLIMITED);
  dc.maxdims.assign(n, H5S_UNLIMITED);
  dc.chunked = chunked;
  if (chunked) {
    dc.chunk_dims.assign(n, H5S_UNLIMITED);
  } else {
    dc.chunk_dims.clear();
    dc.chunk_dims.shrink_to_fit();
  }
  dc.deflate_level = deflate_level;
  dc.fill_set = false;
  dc.fill_type = -1;
  dc.fill_value = nullptr;
  return 1;
}

// HDF5 reads rank entries through bare pointers, so arrays shorter than the rank would be read
// past their end. Chunk lengths count only in a chunked record.
bool record_consistent(const dcparams& dc) {
  const auto n = static_cast<std::size_t>(dc.rank);
  return dc.rank >= 0 && dc.rank <= H5S_MAX_RANK && dc.dims.size() == n &&
         dc.maxdims.size() == n && (!dc.chunked || dc.chunk_dims.size() == n);
}

}  // namespace

int nlpInitDcParams(dcparams& dc, int rank, bool chunked, int deflate_level) {
  dc.flags = 0;
  return size_record(dc, rank, chunked, deflate_level);
}

// Keeps the szip and shuffle flags of the earlier use, but drops its axes and fill value.
int nlpResetDcParams(dcparams& dc, int rank, bool chunked, int deflate_level) {
  return size_record(dc, rank, chunked, deflate_level);
}

int nlpSetDcParamsAxis(dcparams& dc, int axis, hsize_t dim, hsize_t maxdim, hsize_t chunk) {
  if (axis < 0 || axis >= dc.rank || !record_consistent(dc)) return nl_err_range;
  const auto a = static_cast<std::size_t>(axis);
  dc.dims[a] = dim;
  dc.maxdims[a] = maxdim;
  if (dc.chunked) dc.chunk_dims[a] = chunk;
  return 1;
}

// Stores the pointer, not the value: type and value must stay alive until the property list is
// made, when HDF5 takes its own copy.
int nlpSetDcParamsFill(dcparams& dc, hid_t type, const void* value) {
  dc.fill_set = true;
  dc.fill_type = type;
  dc.fill_value = value;
  return 1;
}

int nlpSetDcParamsSzip(dcparams& dc, bool on) {
  dc.flags = on ? (dc.flags | dc_flag_szip) : (dc.flags & ~dc_flag_szip);
  return 1;
}

int nlpSetDcParamsShuffle(dcparams& dc, bool on) {
  dc.flags = on ? (dc.flags | dc_flag_shuffle) : (dc.flags & ~dc_flag_shuffle);
  return 1;
}

// The freed record still passes as a consistent one of rank 0, so size it again before describing
// another dataset.
void nlpFreeDcParams(dcparams& dc) {
  dc.dims.clear();
  dc.dims.shrink_to_fit();
  dc.maxdims.clear();
  dc.maxdims.shrink_to_fit();
  dc.chunk_dims.clear();
  dc.chunk_dims.shrink_to_fit();
  dc.rank = 0;
}

hid_t nlpCreateDcParamsSpace(const dcparams& dc) {
  if (!record_consistent(dc)) return nl_err_range;
  return H5Screate_simple(dc.rank, dc.dims.data(), dc.maxdims.data());
}

hid_t nlpCreateDcParamsPlist(const dcparams& dc) {
  if (!record_consistent(dc)) return nl_err_range;
  hid_t plist = H5Pcreate(H5P_DATASET_CREATE);
  if (plist <= 0) return plist;
  if (dc.chunked) {
    herr_t status = H5Pset_chunk(plist, dc.rank, dc.chunk_dims.data());
    if (status < 0) {
      H5Pclose(plist);
      return status;
    }
  }
  const bool szip = (dc.flags & dc_flag_szip) != 0;
  // HDF5 applies filters in the order they are added, so shuffle must come before the compressor
  // it helps. Alone it saves nothing: with level -1 and no szip it is left out.
  if ((dc.flags & dc_flag_shuffle) != 0 && (dc.deflate_level != -1 || szip)) H5Pset_shuffle(plist);
  if (dc.deflate_level != -1) H5Pset_deflate(plist, static_cast<unsigned>(dc.deflate_level));
  if (dc.fill_set) H5Pset_fill_value(plist, dc.fill_type, dc.fill_value);
  // Nearest-neighbour coding with K13 allowed, 16 pixels per block.
  if (szip) H5Pset_szip(plist, H5_SZIP_NN_OPTION_MASK | H5_SZIP_ALLOW_K13_OPTION_MASK, 16);
  return plist;
}

// --- creating datasets -------------------------------------------------------

hid_t nlpCreateDset(hid_t loc, const std::string& name, const dcparams& dc, hid_t file_type,
                    hid_t& dset) {
  dset = -1;
  h5_handle space = space_handle(nlpCreateDcParamsSpace(dc));
  if (!space.valid()) return space.get() < 0 ? space.get() : -1;
  h5_handle plist = plist_handle(nlpCreateDcParamsPlist(dc));
  if (!plist.valid()) return plist.get() < 0 ? plist.get() : -1;
  dset = H5Dcreate2(loc, name.c_str(), file_type, space.get(), H5P_DEFAULT, plist.get(),
                    H5P_DEFAULT);
  return dset;
}

namespace {

// With honour_no_write set and data writing switched off, the dataset is created but neither
// checked against the buffer nor written.
int create_write(hid_t loc, const std::string& name, const dcparams& dc, hid_t file_type,
                 hid_t mem_type, const void* values, std::size_t nbytes, bool honour_no_write) {
  const bool write = !(honour_no_write && nlp_no_data_write());
  if (write) {
    if (!record_consistent(dc)) return nl_err_range;
    hsize_t n = 0;
    std::size_t elem = H5Tget_size(mem_type);
    // Null values count as 0 bytes whatever nbytes says. Floats for dims 3 x 4 take 12 x 4 = 48
    // bytes.
    if (!nolu_detail::product(dc.dims.data(), dc.dims.size(), n) ||
        !nolu_detail::fits(n, elem, values ? nbytes : 0)) {
      return nl_err_range;
    }
  }
  hid_t id = -1;
  hid_t created = nlpCreateDset(loc, name, dc, file_type, id);
  if (created < 0) return static_cast<int>(created);
  h5_handle dset = dataset_handle(id);
  const int status = write ? H5Dwrite(dset.get(), mem_type, H5S_ALL, H5S_ALL, H5P_DEFAULT, values) : 0;
  return with_close(status, dset.close());
}

}  // namespace

int nlpCreateWriteDset(hid_t loc, const std::string& name, const dcparams& dc, hid_t type,
                       const void* values, std::size_t nbytes) {
  return create_write(loc, name, dc, type, type, values, nbytes, true);
}

int nlpCreateWriteDsetFloat(hid_t loc, const std::string& name, const dcparams& dc,
                            nl_span<const float> values) {
  return nlpCreateWriteDset(loc, name, dc, H5T_NATIVE_FLOAT, values.data(),
                            values.size() * sizeof(float));
}

// Memory holds native doubles while the file type is the library's own choice; HDF5 converts
// during the write.
int nlpCreateWriteDsetDouble(hid_t loc, const std::string& name, const dcparams& dc,
                             nl_span<const double> values) {
  return create_write(loc, name, dc, nlpGetFileDoubleType(), H5T_NATIVE_DOUBLE, values.data(),
                      values.size() * sizeof(double), true);
}

// Passes false for honour_no_write, so integers are written even while float and double data are
// held back.
int nlpCreateWriteDsetInt(hid_t loc, const std::string& name, hid_t file_type,
                          const dcparams& dc, nl_span<const int> values) {
  return create_write(loc, name, dc, file_type, H5T_NATIVE_INT, values.data(),
                      values.size() * sizeof(int), false);
}

int nlpCreateWriteDsetUint(hid_t loc, const std::string& name, hid_t file_type,
                           const dcparams& dc, nl_span<const unsigned> values) {
  return create_write(loc, name, dc, file_type, H5T_NATIVE_UINT, values.data(),
                      values.size() * sizeof(unsigned), false);
}

int nlpCreateWriteDsetByte(hid_t loc, const std::string& name, hid_t file_type,
                           const dcparams& dc, nl_span<const unsigned char> values) {
  return create_write(loc, name, dc, file_type, H5T_NATIVE_UCHAR, values.data(),
                      values.size(), false);
}

}  // namespace xur
