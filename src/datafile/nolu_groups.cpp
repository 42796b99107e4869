// Typed group paths, the recursive search for groups of a type, object
// paths and the deletion of a group's members.

#include <cstring>

#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

namespace xur {

using nolu_detail::open_group_quietly;

namespace {

// Creates and opens groups along "/"-separated paths, reads and checks the "Grouptype" text that
// marks what a group holds, and finds the groups of one type below a location. The search runs in
// two passes over the same recursive walk: nlpCountGroupsOfType yields a count and a slot width,
// the caller allocates count times width characters, and nlpGetGroupPathsOfType fills them. Both
// passes share a group_search, which carries the mode, the totals and the stack of groups being
// visited. The file must not gain matching groups between the passes, or the second one ends with
// nl_err_memory.
const char* const grouptype_name = "Grouptype";

// "Mesh/Data" and "Mesh/Data/" both give two parts; "Mesh//Data" gives just "Mesh", and "/Mesh"
// gives none, which nlpCreateGroupPath refuses.
std::vector<std::string> path_components(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (;;) {
    std::size_t end = path.find('/', begin);
    std::string part = path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    if (part.empty()) break;  // a leading or doubled "/" ends the path
    parts.push_back(part);
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return parts;
}

// The smallest local heap hint keeps the space reserved for member names low in each new group. A
// failed property list is returned as the negative id.
hid_t create_group(hid_t loc, const std::string& name) {
  h5_handle gcpl = plist_handle(H5Pcreate(H5P_GROUP_CREATE));
  if (!gcpl.valid()) return gcpl.get();
  H5Pset_local_heap_size_hint(gcpl.get(), 1);
  return H5Gcreate2(loc, name.c_str(), H5P_DEFAULT, gcpl.get(), H5P_DEFAULT);
}

}  // namespace

// Walks the path one part at a time, opening what exists and making what doesn't. The returned id
// belongs to the caller, who must close it.
hid_t nlpCreateGroupPath(hid_t loc, const std::string& path, const std::string& group_type) {
  std::vector<std::string> parts = path_components(path);
  if (parts.empty()) return -1;
  h5_handle current;  // the group reached so far; the caller's location is never closed
  bool created = false;
  for (const std::string& part : parts) {
    hid_t parent = current.valid() ? current.get() : loc;
    hid_t id = open_group_quietly(parent, part);
    // Overwritten for each part, so after the loop it tells whether the last group was new; groups
    // made on the way there get no "Grouptype".
    created = id < 0;
    if (created) id = create_group(parent, part);
    if (id < 0) return id;
    current = group_handle(id);
  }
  if (created) {
    int status = nlpWriteAttributeString(current.get(), grouptype_name, group_type);
    if (status < 0) return status;
  } else {
    // A group that already existed is accepted only with the same type, so one path can't serve
    // two purposes.
    std::vector<std::string> texts;
    int status = nlpReadAttributeString(current.get(), grouptype_name, 1, texts);
    if (status < 0 || texts.size() != 1 || texts[0] != group_type) return nl_err_dataset;
  }
  return current.release();
}

int nlpReadGroupType(hid_t group, std::string& group_type) {
  group_type.clear();
  std::vector<std::string> texts;
  int status = nlpReadAttributeString(group, grouptype_name, 1, texts);
  if (status >= 0 && texts.size() == 1) group_type = texts[0];
  return status;
}

// A missing or unreadable "Grouptype" counts as a mismatch and gives 0, with HDF5's error printing
// held off meanwhile.
int nlpCheckGroupType(hid_t group, const std::string& group_type) {
  hdf5_reporting_off quiet;
  std::string stored;
  return nlpReadGroupType(group, stored) >= 0 && stored == group_type ? 1 : 0;
}

// The path comes without its leading "/", in the form that nlpCreateGroupPath takes. The root has
// no path here and gives -1.
int nlpGetObjectPath(hid_t object, std::string& path) {
  path.clear();
  ssize_t n = H5Iget_name(object, nullptr, 0);
  if (n <= 1) return -1;  // no name, or only "/"
  // H5Iget_name reports the length without the terminator but writes one, hence the extra
  // character, cut off again below.
  std::string name(static_cast<std::size_t>(n) + 1, '\0');
  if (H5Iget_name(object, name.data(), name.size()) < 0) return -1;
  name.resize(static_cast<std::size_t>(n));
  path = name[0] == '/' ? name.substr(1) : name;
  return path.empty() ? -1 : 0;
}

// Depth-first walk in name order, so both passes meet the groups in the same sequence. `loc`
// itself is never tested for a match, just what lies below it. Returns 0, or the first negative
// status, which ends the whole search.
int nlpRecurseCountGroups(hid_t loc, group_search& search) {
  h5_handle root;
  hid_t group = loc;
  H5I_type_t kind = H5Iget_type(loc);
  if (kind == H5I_FILE) {
    root = group_handle(H5Gopen2(loc, "/", H5P_DEFAULT));
    if (!root.valid()) return static_cast<int>(root.get());
    group = root.get();
  } else if (kind != H5I_GROUP) {
    return -1;
  }

  H5G_info_t info;
  if (H5Gget_info(group, &info) < 0) return -1;
  H5O_info_t self;
  if (H5Oget_info(group, &self) < 0) return -1;
  // Holds the addresses from the starting group down to this one; the check before descending
  // relies on it.
  search.ancestors.push_back(self.addr);
  // Pops on every return below, the error returns included, so the stack matches the recursion
  // depth again for the caller.
  struct pop_on_exit {
    std::vector<haddr_t>& v;
    ~pop_on_exit() { v.pop_back(); }
  } pop{search.ancestors};

  for (hsize_t i = 0; i < info.nlinks; ++i) {
    // Only hard links to groups are members to look at.
    H5L_info_t link;
    if (H5Lget_info_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, i, &link, H5P_DEFAULT) < 0 ||
        link.type != H5L_TYPE_HARD)
      continue;
    H5O_info_t object;
    if (H5Oget_info_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, i, &object, H5P_DEFAULT) < 0 ||
        object.type != H5O_TYPE_GROUP)
      continue;
    ssize_t length =
        H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, i, nullptr, 0, H5P_DEFAULT);
    if (length < 0) {
      nlpPushError(
          "Error in nlpRecurseCountGroups. The length of a group's name could not be found.");
      return static_cast<int>(length);
    }
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    ssize_t got = H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, i, name.data(),
                                     name.size(), H5P_DEFAULT);
    if (got < 0) return static_cast<int>(got);
    name.resize(static_cast<std::size_t>(length));
    // Closed at the end of each pass through the loop. A member that can't be opened is skipped
    // and doesn't fail the search.
    h5_handle member = group_handle(H5Gopen2(group, name.c_str(), H5P_DEFAULT));
    if (!member.valid()) continue;

    std::string type;
    // Groups without a "Grouptype" are expected here, so the failed read must not print errors.
    int typed;
    {
      hdf5_reporting_off quiet;
      typed = nlpReadGroupType(member.get(), type);
    }
    bool descend = true;
    if (typed >= 0) {
      std::string path;
      // A matcher, when given, replaces the comparison with group_type altogether.
      const bool match =
          search.accept ? search.accept(member.get(), type) : type == search.group_type;
      if (match && nlpGetObjectPath(member.get(), path) >= 0) {
        // One more than the path for its terminator: "Mesh/Data" needs 10. The widest match sets
        // the width of all slots.
        const int needed = static_cast<int>(path.size()) + 1;
        if (search.mode == group_search::count) {
          ++search.matches;
          if (needed > search.width) search.width = needed;
        } else {
          if (search.width < needed || search.collected >= search.capacity) return nl_err_memory;
          // Slots are laid end to end: with width 10 the third path (collected 2) starts at 20.
          const std::size_t at =
              static_cast<std::size_t>(search.collected) * static_cast<std::size_t>(search.width);
          if (at + static_cast<std::size_t>(search.width) > search.paths.size()) return nl_err_memory;
          std::memcpy(search.paths.data() + at, path.c_str(), path.size() + 1);
          ++search.collected;
        }
      }
      // Without `recurse` the walk stops at typed groups, except "Generic" ones, which are treated
      // as mere containers. Untyped groups are entered either way.
      descend = search.recurse || type == "Generic";
    }
    // A hard link may lead back to a group above; entering it would recurse without end. A group
    // linked twice side by side is still visited twice.
    for (haddr_t a : search.ancestors)
      if (a == object.addr) descend = false;
    if (descend) {
      int status = nlpRecurseCountGroups(member.get(), search);
      if (status < 0) return status;
    }
  }
  return 0;
}

// `count` and `width` are set even when the walk fails, and then cover just what was met before
// the failure.
int nlpCountGroupsOfType(hid_t loc, const std::string& group_type, int& count, int& width,
                         bool recurse, group_matcher accept) {
  group_search search;
  search.group_type = group_type;
  search.accept = accept;
  search.mode = group_search::count;
  search.recurse = recurse;
  int status = nlpRecurseCountGroups(loc, search);
  count = search.matches;
  width = search.width;
  return status < 0 ? status : 1;
}

// Call with the count and width from nlpCountGroupsOfType and the same type, recurse and matcher.
// Slots beyond the paths found are left as they were.
int nlpGetGroupPathsOfType(hid_t loc, const std::string& group_type, int count, int width,
                           nl_span<char> paths, bool recurse, group_matcher accept) {
  // The signs are tested first, since a negative value cast to size_t would become huge.
  if (count < 0 || width < 0 ||
      static_cast<std::size_t>(count) * static_cast<std::size_t>(width) > paths.size())
    return nl_err_memory;
  group_search search;
  search.group_type = group_type;
  search.accept = accept;
  search.mode = group_search::collect;
  search.recurse = recurse;
  search.capacity = count;
  search.width = width;
  search.paths = paths;
  int status = nlpRecurseCountGroups(loc, search);
  if (status < 0) return status;

  // Below a group, the paths become relative to it.
  std::string own;
  // The walk stores paths from the file root; with `loc` at "A/B", "A/B/C" becomes "C". For the
  // root there is no own path and the slots stay as they are.
  if (nlpGetObjectPath(loc, own) >= 0) {
    const std::string prefix = own + "/";
    for (int i = 0; i < search.collected; ++i) {
      char* slot = paths.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
      std::string text(slot, ::strnlen(slot, static_cast<std::size_t>(width)));
      if (text.compare(0, prefix.size(), prefix) != 0) continue;
      std::string rest = text.substr(prefix.size());
      // The shortened text always fits, as it replaces a longer one in the same slot.
      std::memcpy(slot, rest.c_str(), rest.size() + 1);
    }
  }
  return 1;
}

// Removes the links of the group; an object's storage goes once no other hard link holds it.
// Returns 1, or the first failing status, with the members deleted before it already gone.
int nlpDeleteGroupMembers(hid_t group) {
  H5G_info_t info;
  herr_t status = H5Gget_info(group, &info);
  if (status < 0) return status;
  // All names are gathered before the first deletion, because each deletion would shift the
  // indices of the links after it.
  std::vector<std::string> names;
  for (hsize_t i = 0; i < info.nlinks; ++i) {
    ssize_t length =
        H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, i, nullptr, 0, H5P_DEFAULT);
    if (length < 0) return static_cast<int>(length);
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    ssize_t got = H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, i, name.data(),
                                     name.size(), H5P_DEFAULT);
    if (got < 0) return static_cast<int>(got);
    name.resize(static_cast<std::size_t>(length));
    names.push_back(name);
  }
  for (const std::string& name : names) {
    status = H5Ldelete(group, name.c_str(), H5P_DEFAULT);
    if (status < 0) return status;
  }
  return 1;
}

}  // namespace xur
