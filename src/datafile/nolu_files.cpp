// Model data files, typed groups and the search for groups of a type.

#include "datafile/nolu_files.h"

#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

// The library uses the interface of HDF5 1.10.2 and later (a whole chunk
// written directly, a closed object's records released).
static_assert(H5_VERSION_GE(1, 10, 2), "HDF5 1.10.2 or later is needed");

namespace xur {

namespace {

// Creating and opening share these names and the text, so changing one makes existing files
// unreadable as model data files.
const char* const file_type_name = "File Type";
const char* const file_version_name = "File Version";
const char* const nolu_text = "Nolu";
constexpr float nolu_version = 2.0f;

// What every file create and open does first: the library initialised, the
// message stack emptied and our handler installed for HDF5's failures.
void begin_file_access() {
  if (!nlpIsInitialized()) nlpInitializeLibrary();
  nlpClearErrors();
  // Set again at each create and open, so a handler that the caller installed on the default error
  // stack in between is replaced.
  H5Eset_auto2(H5E_DEFAULT, nlpHdf5ErrorHandler, nullptr);
}

// File access with the strong close degree: closing the file closes every
// object still open in it. A file written whole (see nlCreateFile) has its
// objects' records dropped from the cache as they are closed.
h5_handle file_access_list(bool in_memory, bool written_whole = false) {
  h5_handle fapl = plist_handle(H5Pcreate(H5P_FILE_ACCESS));
  if (!fapl.valid()) return fapl;
  H5Pset_fclose_degree(fapl.get(), H5F_CLOSE_STRONG);
  // The memory image grows in steps of 10000 bytes; the 0 turns off the backing store, so closing
  // the file discards its contents.
  if (in_memory) H5Pset_fapl_core(fapl.get(), 10000, 0);
  // A failure here gives up the whole list rather than going on without eviction, and the caller
  // sees an invalid handle.
  if (written_whole && H5Pset_evict_on_close(fapl.get(), 1) < 0) return plist_handle(-1);
  return fapl;
}

// The creation list of a file of small indexes (see nlCreateFile); none
// (HDF5's defaults) otherwise. The least of each: a chunk index node of
// two entries, a group index node of two and symbol nodes of eight.
h5_handle file_creation_list(bool written_whole) {
  // An empty handle stands for the defaults here, not for a failure; create_file_core tells the
  // two apart by written_whole.
  if (!written_whole) return h5_handle();
  h5_handle fcpl = plist_handle(H5Pcreate(H5P_FILE_CREATE));
  if (!fcpl.valid()) return fcpl;
  // HDF5 takes half sizes: 1 gives nodes of two entries, and 4 gives symbol nodes of eight. They
  // are fixed at creation and cannot be changed in an existing file.
  if (H5Pset_istore_k(fcpl.get(), 1) < 0 || H5Pset_sym_k(fcpl.get(), 1, 4) < 0) return plist_handle(-1);
  return fcpl;
}

// Shared by the disk and memory forms. The out argument stays -1 until both the type and the
// version are written, so the caller never receives a file that nlOpenFile would turn away for
// lacking its type.
hid_t create_file_core(const std::string& name, hid_t& file, bool overwrite, bool in_memory,
                       bool written_whole = false) {
  file = -1;
  begin_file_access();
  h5_handle fapl = file_access_list(in_memory, written_whole);
  if (!fapl.valid()) return fapl.get();
  h5_handle fcpl = file_creation_list(written_whole);
  if (written_whole && !fcpl.valid()) return fcpl.get();
  // The HDF5 library against the headers it was built with; HDF5 itself
  // reports a mismatch.
  H5check();
  hid_t id = H5Fcreate(name.c_str(), overwrite ? H5F_ACC_TRUNC : H5F_ACC_EXCL,
                       written_whole ? fcpl.get() : H5P_DEFAULT, fapl.get());
  if (id < 0) {
    nlp_note_file_create_failed();
    return id;
  }
  int status = nlpWriteDsetString(id, file_type_name, nolu_text);
  if (status >= 0)
    status = nlWritePropertyFloat(id, file_version_name, 1,
                                  nl_span<const float>(&nolu_version, 1), -1);
  // The caller gets just the status and has no id to close, so the file must be closed here.
  if (status < 0) {
    nlp_close_file(id);
    return status;
  }
  file = id;
  return id;
}

// The failing status is returned while the out argument becomes a plain -1, so the reason for a
// failure is found in the result alone.
hid_t typed_group(hid_t parent, const std::string& path, const char* type, hid_t& group) {
  group = nlpCreateGroupPath(parent, path, type);
  if (group < 0) {
    const hid_t status = group;
    group = -1;
    return status;
  }
  return group;
}

}  // namespace

// --- files ---------------------------------------------------------------------

hid_t nlCreateFile(const std::string& name, hid_t& file, bool overwrite, bool written_whole) {
  return create_file_core(name, file, overwrite, false, written_whole);
}

hid_t nlCreateFileInMemory(const std::string& name, hid_t& file) {
  return create_file_core(name, file, true, true);
}

hid_t nlOpenFile(const std::string& name, hid_t& file, bool read_only) {
  file = -1;
  begin_file_access();
  // HDF5 answers 0 for a file of another format and a negative value when it cannot look, as for a
  // missing file; both end in the same status.
  if (H5Fis_hdf5(name.c_str()) <= 0) return nl_err_not_hdf5;
  h5_handle fapl = file_access_list(false);
  if (!fapl.valid()) return fapl.get();
  H5check();
  hid_t id = H5Fopen(name.c_str(), read_only ? H5F_ACC_RDONLY : H5F_ACC_RDWR, fapl.get());
  if (id < 0) return id;
  std::string text;
  // A file without the type dataset is turned away like one with another text. The version is not
  // compared here; a caller who cares asks file_get_version.
  if (nlpReadDsetString(id, file_type_name, text) < 0 || text != nolu_text) {
    nlp_close_file(id);
    return nl_err_not_nolu;
  }
  file = id;
  return id;
}

// Because of the strong close degree, ids of groups and datasets still open in the file become
// invalid here and must not be used or closed afterwards.
int nlCloseFile(hid_t file) { return nlp_close_file(file); }

int file_get_version(hid_t file, float& version) {
  return nlReadPropertyFloat(file, file_version_name, 1, nl_span<float>(&version, 1));
}

int nlGetLibraryVersion(float& version) {
  version = nolu_version;
  return 1;
}

// The file's own id counts too: a file with one open group and nothing else gives 2.
int file_get_open_id_count(hid_t file, int& count) {
  count = 0;
  ssize_t n = H5Fget_obj_count(file, H5F_OBJ_ALL);
  if (n < 0) return static_cast<int>(n);
  count = static_cast<int>(n);
  return count;
}

// Takes the count from file_get_open_id_count, with nothing opened or closed in between. When an
// object fails midway, the list keeps the ones gathered before it.
int file_list_open_ids(hid_t file, int count, std::vector<open_object>& objects) {
  objects.clear();
  ssize_t n = H5Fget_obj_count(file, H5F_OBJ_ALL);
  if (n < 0 || n != count) return -2;
  std::vector<hid_t> ids(static_cast<std::size_t>(n));
  if (n > 0) {
    ssize_t listed = H5Fget_obj_ids(file, H5F_OBJ_ALL, ids.size(), ids.data());
    if (listed != n) return -2;
  }
  for (hid_t id : ids) {
    open_object object;
    object.id = id;
    H5I_type_t type = H5Iget_type(id);
    if (type <= H5I_BADID || type >= H5I_NTYPES) return -3;
    object.type = static_cast<int>(type);
    // The name is asked for twice, first for its length without the NUL, then for its text.
    // "/mesh" gives 5, needs a buffer of 6, and is cut back to 5 to drop the NUL.
    ssize_t length = H5Iget_name(id, nullptr, 0);
    if (length < 0) return static_cast<int>(length);
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    length = H5Iget_name(id, name.data(), name.size());
    if (length < 0) return static_cast<int>(length);
    name.resize(static_cast<std::size_t>(length));
    object.name = name;
    objects.push_back(object);
  }
  return 1;
}

// --- groups ----------------------------------------------------------------------

hid_t nlCreateGenericGroup(hid_t parent, const std::string& path, hid_t& group) {
  return typed_group(parent, path, "Generic", group);
}

hid_t station_create_group(hid_t parent, const std::string& path, hid_t& group) {
  return typed_group(parent, path, "Station", group);
}

hid_t material_create_group(hid_t parent, const std::string& path, hid_t& group) {
  return typed_group(parent, path, "Material Simulation", group);
}

// Does not look at the group's type, unlike the creating forms. The caller closes the result with
// nlCloseGroup.
hid_t nlOpenGroup(hid_t parent, const std::string& path, hid_t& group) {
  group = H5Gopen2(parent, path.c_str(), H5P_DEFAULT);
  return group;
}

int nlCloseGroup(hid_t group) { return H5Gclose(group); }

hid_t nlCreatePropertyGroup(hid_t object, hid_t& group) {
  return typed_group(object, "PROPERTIES", "PROPERTIES", group);
}

// Fails when the object has no properties yet; nlCreatePropertyGroup is the form that makes the
// subgroup.
hid_t nlOpenPropertyGroup(hid_t object, hid_t& group) {
  return nlOpenGroup(object, "PROPERTIES", group);
}

// A null buffer makes HDF5 report the length alone, without the NUL: "/mesh/a" gives 7 and the
// root group 1.
int obj_get_path_length(hid_t object, int& length) {
  length = 0;
  ssize_t n = H5Iget_name(object, nullptr, 0);
  if (n < 0) return static_cast<int>(n);
  length = static_cast<int>(n);
  return length;
}

// The length only serves to rule out the root group; it does not limit the path. Any failure of
// the lookup becomes -1.
int obj_get_path_api(hid_t object, int length, std::string& path) {
  path.clear();
  if (length < 2) return -1;
  return nlpGetObjectPath(object, path) < 0 ? -1 : 1;
}

// --- group search ----------------------------------------------------------------

namespace {

int count_groups(hid_t loc, const char* type, int& count, int& width) {
  return nlpCountGroupsOfType(loc, type, count, width, false);
}

// Takes count and width as the counting form gave them. For the paths "a/m" and "mesh1" these are
// 2 and 6, so the buffer holds 12 characters.
int group_paths(hid_t loc, const char* type, int count, int width, nl_span<char> paths) {
  return nlpGetGroupPathsOfType(loc, type, count, width, paths, false);
}

}  // namespace

// Cross-section groups typed "MESH" are counted here as well, so this count and that of
// xsec_count_groups can overlap.
int mesh_count_groups(hid_t loc, int& count, int& width) {
  return count_groups(loc, "MESH", count, width);
}
int mesh_group_paths(hid_t loc, int count, int width, nl_span<char> paths) {
  return group_paths(loc, "MESH", count, width, paths);
}
int grid_count_groups(hid_t loc, int& count, int& width) {
  return count_groups(loc, "GRID", count, width);
}
int grid_group_paths(hid_t loc, int count, int width, nl_span<char> paths) {
  return group_paths(loc, "GRID", count, width, paths);
}

namespace {

// A cross-section group is a "MESH" whose subgroup "XSECS" carries the
// type "XSECSGroup"; a group typed "XSECS" counts as one as well.
bool is_xsec_group(hid_t group, const std::string& type) {
  // Tested first, so a group typed "XSECS" counts without a look at its subgroups.
  if (type == "XSECS") return true;
  if (type != "MESH") return false;
  hid_t sub;
  {
    // An ordinary mesh has no "XSECS" subgroup, so a failed open is an expected answer and not
    // worth a message. The block ends before the type check, which reports as usual.
    hdf5_reporting_off quiet;
    sub = H5Gopen2(group, "XSECS", H5P_DEFAULT);
  }
  h5_handle xsecs = group_handle(sub);
  // Validity is tested first, so the type check is not run on an id that failed to open.
  return xsecs.valid() && nlpCheckGroupType(xsecs.get(), "XSECSGroup") == 1;
}

}  // namespace

// Counting and listing must use the same test, is_xsec_group; otherwise the slots sized from the
// count would not match the paths found.
int xsec_count_groups(hid_t loc, int& count, int& width) {
  return nlpCountGroupsOfType(loc, "XSECS", count, width, false, is_xsec_group);
}
int xsec_group_paths(hid_t loc, int count, int width, nl_span<char> paths) {
  return nlpGetGroupPathsOfType(loc, "XSECS", count, width, paths, false, is_xsec_group);
}
int geompath_count_groups(hid_t loc, int& count, int& width) {
  return count_groups(loc, "GEOMETRIC PATHS", count, width);
}
int geompath_group_paths(hid_t loc, int count, int width, nl_span<char> paths) {
  return group_paths(loc, "GEOMETRIC PATHS", count, width, paths);
}
int multi_count_groups(hid_t loc, int& count, int& width) {
  return count_groups(loc, "MULTI DATASETS", count, width);
}
int multi_group_paths(hid_t loc, int count, int width, nl_span<char> paths) {
  return group_paths(loc, "MULTI DATASETS", count, width, paths);
}
// The text must stay the type that scalar dataset groups carry, or the search finds none of them.
int scalar_count_groups(hid_t loc, int& count, int& width) {
  return count_groups(loc, "DATASET SCALAR", count, width);
}
int scalar_group_paths(hid_t loc, int count, int width, nl_span<char> paths) {
  return group_paths(loc, "DATASET SCALAR", count, width, paths);
}
int vector_count_groups(hid_t loc, int& count, int& width) {
  return count_groups(loc, "DATASET VECTOR", count, width);
}
int vector_group_paths(hid_t loc, int count, int width, nl_span<char> paths) {
  return group_paths(loc, "DATASET VECTOR", count, width, paths);
}
// Looks for the same type text that station_create_group gives its groups; change both together.
int station_count_groups(hid_t loc, int& count, int& width) {
  return count_groups(loc, "Station", count, width);
}
int station_group_paths(hid_t loc, int count, int width, nl_span<char> paths) {
  return group_paths(loc, "Station", count, width, paths);
}

}  // namespace xur
