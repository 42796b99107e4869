#pragma once
// Small helpers shared by the primitives' sources.

#include <hdf5.h>

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "datafile/nolu_handle.h"
#include "datafile/nolu_state.h"

namespace xur::nolu_detail {

// a + b, or false when it overflows.
inline bool add_sizes(hsize_t a, hsize_t b, hsize_t& out) {
  if (b > std::numeric_limits<hsize_t>::max() - a) return false;
  out = a + b;
  return true;
}

// The product of n sizes, or false when it overflows.
inline bool product(const hsize_t* v, std::size_t n, hsize_t& out) {
  hsize_t p = 1;
  for (std::size_t i = 0; i < n; ++i) {
    if (v[i] != 0 && p > std::numeric_limits<hsize_t>::max() / v[i]) return false;
    p *= v[i];
  }
  out = p;
  return true;
}

// Whether a buffer of `nbytes` holds `count` values of `elem` bytes.
inline bool fits(hsize_t count, std::size_t elem, std::size_t nbytes) {
  if (elem == 0) return false;
  return count <= nbytes / elem;
}

// Opens a dataset with HDF5 reporting off: for things that may be missing.
inline hid_t open_dataset_quietly(hid_t loc, const std::string& name) {
  hdf5_reporting_off quiet;
  return H5Dopen2(loc, name.c_str(), H5P_DEFAULT);
}

inline hid_t open_attribute_quietly(hid_t loc, const std::string& name) {
  hdf5_reporting_off quiet;
  return H5Aopen_by_name(loc, ".", name.c_str(), H5P_DEFAULT, H5P_DEFAULT);
}

// A C string type of `size` characters with NUL-terminated padding.
inline h5_handle string_type(std::size_t size) {
  h5_handle t = type_handle(H5Tcopy(H5T_C_S1));
  if (!t.valid()) return t;
  if (H5Tset_size(t.get(), size) < 0 || H5Tset_strpad(t.get(), H5T_STR_NULLTERM) < 0) t.reset();
  return t;
}

// Rank, dims and maxdims of a simple dataspace.
struct extent {
  int rank = 0;
  std::vector<hsize_t> dims;
  std::vector<hsize_t> maxdims;
};

}  // namespace xur::nolu_detail
