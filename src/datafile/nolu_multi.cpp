// Multi-dataset groups: the datasets of one geometry under its identifier.

#include <cstring>
#include <filesystem>
#include <system_error>

#include "datafile/nolu_files.h"
#include "datafile/nolu_geompath.h"
#include "datafile/nolu_geometry_util.h"
#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

namespace xur {

using nolu_detail::open_group_quietly;

namespace {

// Written as the group type on creation and demanded by multi_setup_to_write before it reuses an
// existing group.
const char* const multi_type = "MULTI DATASETS";
const char* const guid_name = "Guid";
constexpr int guid_size = 37;  // 36 characters and the NUL

// Whether a name leads to nothing at all (no file, folder or link).
bool nothing_there(const std::string& name) {
  // The link itself is examined, so a dangling link counts as something there. So does a name
  // whose status cannot be determined, since only not_found passes.
  std::error_code ec;
  return std::filesystem::symlink_status(name, ec).type() ==
         std::filesystem::file_type::not_found;
}

}  // namespace

hid_t multi_create_group(hid_t parent, const std::string& path, const std::string& guid,
                         hid_t& group) {
  group = -1;
  hid_t id = nlpCreateGroupPath(parent, path, multi_type);
  if (id < 0) return id;
  // From here the handle owns the id, so a failed "Guid" write closes the group.
  h5_handle g = group_handle(id);
  int status = nlpWriteDsetString(g.get(), guid_name, guid);
  if (status < 0) return status;
  group = g.release();
  return group;
}

int multi_read_guid(hid_t group, std::string& guid) {
  guid.clear();
  char text[guid_size + 1] = {};
  int status = prop_read_strings(group, guid_name, 1, guid_size, nl_span<char>(text, guid_size));
  // The length is bounded because the stored text may fill all its bytes without a NUL. On failure
  // `guid` stays empty.
  if (status >= 0) guid.assign(text, ::strnlen(text, guid_size));
  return status;
}

namespace {

// The same where the identifier may be missing: read quietly.
int read_guid(hid_t group, std::string& guid) {
  hdf5_reporting_off quiet;
  return multi_read_guid(group, guid);
}

}  // namespace

hid_t multi_get_for_geometry(hid_t geometry, hid_t& group) {
  group = -1;
  if (nlpCheckGroupType(geometry, "MESH") != 1 && nlpCheckGroupType(geometry, "GRID") != 1)
    return -1;
  hid_t id = open_group_quietly(geometry, "Datasets");
  // An existing group is returned as it stands, without comparing its "Guid" with the geometry's.
  if (id >= 0) {
    group = id;
    return id;
  }
  std::string guid;
  // Starting at -1 sends a geometry without "PROPERTIES" down the same path as one without a
  // readable "Guid": the group is made with no identifier.
  int status = -1;
  {
    h5_handle props = group_handle(open_group_quietly(geometry, "PROPERTIES"));
    if (props.valid()) status = read_guid(props.get(), guid);
  }
  if (status < 0) {
    id = nlpCreateGroupPath(geometry, "Datasets", multi_type);
    if (id >= 0) group = id;
    return id;
  }
  return multi_create_group(geometry, "Datasets", guid, group);
}

int multi_setup_to_write(const std::string& file_name, const std::string& group_path,
                         const std::string& subgroup_path, const std::string& guid, int mode,
                         hid_t& file, hid_t& group) {
  file = -1;
  group = -1;
  hid_t id = -1;
  bool new_file = false;
  // Mode 1 starts a new file. Other modes open the file and create it only when nothing has that
  // name; mode 2 also empties the target group if it already exists.
  if (mode == 1) {
    hid_t status = nlCreateFile(file_name, id, true);
    if (status < 0) return static_cast<int>(status);
    new_file = true;
  } else {
    hid_t status = nlOpenFile(file_name, id, false);
    if (status < 0) {
      // A file that exists but does not open (another kind of file, a
      // locked one) is the caller's to sort out: it is never replaced.
      if (!nothing_there(file_name)) return static_cast<int>(status);
      status = nlCreateFile(file_name, id, false);
      if (status < 0) return static_cast<int>(status);
      new_file = true;
    }
  }
  // The handles own the ids until the end, so each early return closes what was opened and leaves
  // `file` and `group` at -1.
  h5_handle f(id, nlp_close_file);

  h5_handle multi;
  bool new_group = new_file;
  if (!new_file) multi = group_handle(open_group_quietly(f.get(), group_path));
  if (!multi.valid()) {
    hid_t g = -1;
    if (multi_create_group(f.get(), group_path, guid, g) < 0) return -1;
    multi = group_handle(g);
    new_group = true;
  } else {
    std::string stored;
    // A group found at the path is reused only for the same geometry; another type, an unreadable
    // "Guid" or a different one ends the call.
    if (nlpCheckGroupType(multi.get(), multi_type) != 1 || read_guid(multi.get(), stored) < 0 ||
        stored != guid)
      return -1;
  }

  if (!subgroup_path.empty()) {
    h5_handle sub;
    bool made = false;
    if (!new_group) sub = group_handle(open_group_quietly(multi.get(), subgroup_path));
    if (!sub.valid()) {
      hid_t g = -1;
      if (nlCreateGenericGroup(multi.get(), subgroup_path, g) < 0) return -1;
      sub = group_handle(g);
      made = true;
    }
    // Only the subgroup is emptied, so its siblings and the parent's "Guid" survive.
    if (!made && mode == 2 && nlpDeleteGroupMembers(sub.get()) < 0) return -1;
    group = sub.release();
  } else {
    if (!new_group && mode == 2) {
      // Emptying the group removes "Guid" too. Without writing it back, the identifier check above
      // would refuse this group on the next call.
      if (nlpDeleteGroupMembers(multi.get()) < 0 ||
          nlpWriteDsetString(multi.get(), guid_name, guid) < 0)
        return -1;
    }
    group = multi.release();
  }
  file = f.release();
  return 1;
}

}  // namespace xur
