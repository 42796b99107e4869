// The walk that opens every object of a part of a file once before a reader
// takes it apart: the HDF5 library checks each header as it decodes it, so
// damage shows as a failure here, where a reader that asks a damaged header
// for one attribute after another by name (does it exist? then open it) may
// have the library go on from a failed decode and read memory it has freed.
// (Listing a damaged header's attributes by position can crash the library
// outright: see check_attributes.)

#include <hdf5.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datafile/nolu_handle.h"
#include "datafile/nolu_files.h"
#include "datafile/nolu_state.h"
#include "datafile/nolu_status.h"

namespace xur {

namespace {

// Deeper than any file of ours nests; a damaged file that claims more is
// not walked further.
constexpr int deepest_level = 32;

struct object_walk {
  std::vector<haddr_t> seen;  // objects checked: each once, however many links lead to it
  std::string failed;         // the path of the first object that did not open
};

// Every attribute message of an open object decoded once: asked for a
// name no file holds, the library decodes each message in turn looking
// for it and reports one it cannot decode. Taken by position instead
// (H5Aget_name_by_idx, H5Aiterate2), the library first builds a table of
// all of them, and when one fails to decode, the release of that table
// crashes (HDF5 1.10).
int check_attributes(hid_t object, hsize_t count) {
  if (count == 0) return 0;
  const htri_t there = H5Aexists(object, "\x01 no attribute of a model data file");
  return there < 0 ? static_cast<int>(there) : 0;
}

// A dataset's type, extent and creation properties.
int check_dataset(hid_t dataset) {
  h5_handle type = type_handle(H5Dget_type(dataset));
  h5_handle space = space_handle(H5Dget_space(dataset));
  h5_handle plist = plist_handle(H5Dget_create_plist(dataset));
  if (!type.valid() || !space.valid() || !plist.valid() || H5Tget_size(type.get()) == 0 ||
      H5Sget_simple_extent_ndims(space.get()) < 0)
    return nl_err_dataset;
  return 0;
}

int check_object(hid_t loc, const std::string& name, const std::string& path, int level, object_walk& walk);

// The objects a group's hard links lead to; soft and external links lead
// out of what the file holds here and are not followed.
int check_members(hid_t group, const std::string& path, int level, object_walk& walk) {
  H5G_info_t info;
  if (H5Gget_info(group, &info) < 0) return -1;
  for (hsize_t i = 0; i < info.nlinks; ++i) {
    H5L_info_t link;
    if (H5Lget_info_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, i, &link, H5P_DEFAULT) < 0) return -1;
    if (link.type != H5L_TYPE_HARD) continue;
    const ssize_t length = H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, i, nullptr, 0, H5P_DEFAULT);
    if (length < 0) return static_cast<int>(length);
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    if (H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, i, name.data(), name.size(), H5P_DEFAULT) < 0)
      return -1;
    name.resize(static_cast<std::size_t>(length));
    const int status = check_object(group, name, path.empty() ? name : path + "/" + name, level + 1, walk);
    if (status < 0) return status;
  }
  return 0;
}

// The object `name` below `loc`, at `path` in the file, and everything
// below it. A failure of the object itself names it; one of a member
// names the member.
int check_object(hid_t loc, const std::string& name, const std::string& path, int level, object_walk& walk) {
  h5_handle object(H5Oopen(loc, name.c_str(), H5P_DEFAULT), H5Oclose);
  H5O_info_t info;
  if (!object.valid() || H5Oget_info(object.get(), &info) < 0) {
    walk.failed = path;
    return -1;
  }
  if (std::find(walk.seen.begin(), walk.seen.end(), info.addr) != walk.seen.end()) return 0;
  walk.seen.push_back(info.addr);
  int status = check_attributes(object.get(), info.num_attrs);
  if (status >= 0 && info.type == H5O_TYPE_DATASET) status = check_dataset(object.get());
  if (status < 0) {
    walk.failed = path;
    return status;
  }
  if (info.type != H5O_TYPE_GROUP || level >= deepest_level) return 0;
  status = check_members(object.get(), path, level, walk);
  if (status < 0 && walk.failed.empty()) walk.failed = path;
  return status;
}

}  // namespace

int nlCheckObjectTree(hid_t loc, const std::string& path, bool& exists, std::string& failed) {
  hdf5_reporting_off quiet;
  exists = false;
  failed.clear();
  // Each link on the way down: one that is not there is no damage (the
  // reader finds nothing there either); one that cannot be looked up is.
  std::string at;
  std::size_t from = 0;
  while (from <= path.size()) {
    const std::size_t slash = std::min(path.find('/', from), path.size());
    if (slash > from) {
      at += (at.empty() ? "" : "/") + path.substr(from, slash - from);
      const htri_t there = H5Lexists(loc, at.c_str(), H5P_DEFAULT);
      if (there < 0) {
        failed = at;
        return static_cast<int>(there);
      }
      if (there == 0) return 0;
    }
    from = slash + 1;
  }
  exists = true;
  object_walk walk;
  const int status = check_object(loc, at.empty() ? "." : at, at, 0, walk);
  failed = walk.failed;
  return status < 0 ? status : 0;
}

}  // namespace xur
