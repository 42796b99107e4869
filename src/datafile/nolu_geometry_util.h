#pragma once
// Helpers shared by the sources of meshes, grids, multi-datasets and
// cross sections.

#include <hdf5.h>

#include <string>

#include "datafile/nolu_private.h"

namespace xur::nolu_detail {

// Opens the property group at `path` below an object, or makes it (type
// "PROPERTIES"). The group id (also in `group`, -1 on failure).
inline hid_t open_or_make_props_group(hid_t object, const std::string& path, hid_t& group) {
  group = open_group_quietly(object, path);
  if (group >= 0) return group;
  const hid_t id = nlpCreateGroupPath(object, path, "PROPERTIES");
  group = id < 0 ? -1 : id;
  return id;
}

}  // namespace xur::nolu_detail
