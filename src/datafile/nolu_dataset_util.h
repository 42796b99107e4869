#pragma once
// Helpers shared by the sources of the dataset groups and their time steps.

#include <hdf5.h>

#include <string>

#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

namespace xur::nolu_detail {

constexpr const char* scalar_group_type = "DATASET SCALAR";
constexpr const char* vector_group_type = "DATASET VECTOR";

inline bool is_scalar_group(hid_t group) { return nlpCheckGroupType(group, scalar_group_type) == 1; }
inline bool is_vector_group(hid_t group) { return nlpCheckGroupType(group, vector_group_type) == 1; }
inline bool is_dataset_group(hid_t group) {
  return is_scalar_group(group) || is_vector_group(group);
}

// Whether a dataset of that name opens (probed quietly).
inline bool has_dataset(hid_t loc, const std::string& name) {
  return dataset_handle(open_dataset_quietly(loc, name)).valid();
}

// The deflate level of a dataset group's datasets from its
// "DatasetCompression": -1 (no deflate) for any negative value.
inline int read_compression(hid_t group, int& deflate) {
  int value = -1;
  int status = nlpReadAttributeInt(group, "DatasetCompression", 1, nl_span<int>(&value, 1));
  deflate = value < 0 ? -1 : value;
  return status;
}

// The number of entries per block of a sparse read. The stored size is
// taken as it was set; one of less than 1 could never end a read and
// counts as 1.
inline hsize_t sparse_block_size() {
  const auto size = nlpGetReadBlockSize();
  return size < 1 ? 1 : static_cast<hsize_t>(size);
}

}  // namespace xur::nolu_detail
