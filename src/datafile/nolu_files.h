#pragma once
// Model data files: creating, opening, checking and closing them, typed
// groups, the search for groups of a type, and properties.
//
// A model data file is an HDF5 file whose root holds the one-string
// dataset "File Type" = "Nolu" and the one-float dataset "File Version" =
// 2.0. Every group the library makes carries the string attribute
// "Grouptype" naming its kind. The properties of an object are rank-1
// datasets of its subgroup "PROPERTIES".
//
// Every operation returns 0 or more on success and a negative status on
// failure (datafile/nolu_status.h, or HDF5's own result passed through).
// Operations that hand out an HDF5 identifier return it (hid_t) and also
// store it in their out argument (-1 on failure).

#include <hdf5.h>

#include <string>
#include <vector>

#include "datafile/nl_span.h"
#include "datafile/nolu_state.h"
#include "datafile/nolu_status.h"

namespace xur {

// --- files ---------------------------------------------------------------------

// Creates a model data file: truncating an existing file when `overwrite`
// is set, else failing (and leaving it untouched) when it exists.
// `written_whole`: a file written whole at one time, in one open, of few
// steps per dataset. Its chunk and group indexes are made small: HDF5's
// defaults size each chunked dataset's index for 64 chunks and each
// group's for 32 entries, some 2 kB a piece that such a file never fills,
// and with the four chunked records of every dataset they were most of
// it. And HDF5 drops an object's records from its cache once the object
// is closed: in a file open for all of its datasets they would otherwise
// gather in memory until its close, some 80 kB a dataset.
hid_t nlCreateFile(const std::string& name, hid_t& file, bool overwrite, bool written_whole = false);
// The same, always overwriting, with the file held in memory only: nothing
// reaches the disk.
hid_t nlCreateFileInMemory(const std::string& name, hid_t& file);
// Opens a model data file read-only or read-write. nl_err_not_hdf5 for a
// missing file or one that is not HDF5; nl_err_not_nolu (the file closed
// again) when its "File Type" is not exactly "Nolu".
hid_t nlOpenFile(const std::string& name, hid_t& file, bool read_only);
int nlCloseFile(hid_t file);
// The file's "File Version".
int file_get_version(hid_t file, float& version);
// 2.0; returns 1.
int nlGetLibraryVersion(float& version);
// The number of open HDF5 objects of the file, of every kind (also returned).
int file_get_open_id_count(hid_t file, int& count);
// Lists the open objects of the file. 1; -2 when `count` is not their
// current number; -3 when one of them has an invalid type; a failing name
// query's status.
int file_list_open_ids(hid_t file, int count, std::vector<open_object>& objects);

// --- groups ----------------------------------------------------------------------

// Open or create the group at `path` (relative, components separated by
// "/") with the given "Grouptype"; an existing group must carry that type.
hid_t nlCreateGenericGroup(hid_t parent, const std::string& path, hid_t& group);
hid_t station_create_group(hid_t parent, const std::string& path, hid_t& group);
hid_t material_create_group(hid_t parent, const std::string& path, hid_t& group);
hid_t nlOpenGroup(hid_t parent, const std::string& path, hid_t& group);
int nlCloseGroup(hid_t group);
// The object's subgroup "PROPERTIES" (type "PROPERTIES"), created when missing.
hid_t nlCreatePropertyGroup(hid_t object, hid_t& group);
hid_t nlOpenPropertyGroup(hid_t object, hid_t& group);
// The length of the object's full path, leading "/" included (also returned).
int obj_get_path_length(hid_t object, int& length);
// The object's path without its leading "/"; -1 when `length` is below 2
// (the root group's path is "/" alone) or the object has no path.
int obj_get_path_api(hid_t object, int length, std::string& path);

// Opens the object at `path` below `loc` (a file or group; "/" separates
// the names, a leading or trailing one is ignored) and every object below
// it through hard links, each once: its header, every attribute by
// position (name, type, extent) and a dataset's type, extent and creation
// properties. 0 when all open, or when `path` is not there (`exists`
// false); otherwise the first failure, with the path of the object that
// did not open (or of the link that could not be looked up) in `failed`.
// Nothing is reported while it runs.
int nlCheckObjectTree(hid_t loc, const std::string& path, bool& exists, std::string& failed);

// --- group search ----------------------------------------------------------------
// The count forms give the number of groups of one "Grouptype" below a file
// or group and the width of the longest path (without leading "/") + 1.
// The paths forms write those paths into `paths`: `count` slots of `width`
// characters, each path NUL-terminated; below a group they are relative to
// it. The search descends only into groups without "Grouptype" and into
// "Generic" groups. 1; nl_err_memory when the slots are too few or too
// narrow; a failing search's status.

int mesh_count_groups(hid_t loc, int& count, int& width);
int mesh_group_paths(hid_t loc, int count, int width, nl_span<char> paths);
int grid_count_groups(hid_t loc, int& count, int& width);
int grid_group_paths(hid_t loc, int count, int width, nl_span<char> paths);
// Cross-section groups: "MESH" groups whose subgroup "XSECS" carries the
// type "XSECSGroup" (as xsec_create_group makes them), and groups typed
// "XSECS".
int xsec_count_groups(hid_t loc, int& count, int& width);
int xsec_group_paths(hid_t loc, int count, int width, nl_span<char> paths);
int geompath_count_groups(hid_t loc, int& count, int& width);
int geompath_group_paths(hid_t loc, int count, int width, nl_span<char> paths);
int multi_count_groups(hid_t loc, int& count, int& width);
int multi_group_paths(hid_t loc, int count, int width, nl_span<char> paths);
int scalar_count_groups(hid_t loc, int& count, int& width);
int scalar_group_paths(hid_t loc, int count, int width, nl_span<char> paths);
int vector_count_groups(hid_t loc, int& count, int& width);
int vector_group_paths(hid_t loc, int count, int width, nl_span<char> paths);
int station_count_groups(hid_t loc, int& count, int& width);
int station_group_paths(hid_t loc, int count, int width, nl_span<char> paths);

// --- properties --------------------------------------------------------------------
// A numeric property of n values written with compression c is stored
// chunked and deflated at level c only when c > 0 and n >= 50 (chunk
// length n / 100, at least 10, at most 1000, at most n); otherwise it is
// contiguous and unfiltered. Dimension and maximum are n.

int prop_write_int(hid_t group, const std::string& name, int n, nl_span<const int> values,
                   int compression);
int prop_write_uint(hid_t group, const std::string& name, int n, nl_span<const unsigned> values,
                    int compression);
int nlWritePropertyFloat(hid_t group, const std::string& name, int n,
                         nl_span<const float> values, int compression);
// Stored in the file double type.
int prop_write_double(hid_t group, const std::string& name, int n, nl_span<const double> values,
                      int compression);
// N strings, each in a slot of length + 1 characters of `strings`; stored
// as one chunk of N strings of size length + 1, deflated at level 9.
int prop_write_strings(hid_t group, const std::string& name, int count, int length,
                       nl_span<const char> strings);

// Whether a dataset of that name opens; returns 1.
int prop_exists(hid_t group, const std::string& name, bool& exists);
// The first dimension of the property (also returned); nl_err_dataspace
// when its dataspace is not simple, nl_err_range when it exceeds what an int
// holds (count is then 0).
int nlGetPropertyCount(hid_t group, const std::string& name, int& count);
// Whether the file stores every value that the property's dataspace
// declares: a dataset whose storage was never written, or a chunked one
// with chunks missing, only reads back fill values. Returns 1.
int prop_values_stored(hid_t group, const std::string& name, bool& stored);
// 1 signed integer, 5 unsigned integer, 2 float of 4 bytes, 3 float of 8
// bytes, 4 string, 11 anything else; returns 1.
int prop_get_type(hid_t group, const std::string& name, int& code);
// The number of strings and their stored size (NUL included).
int prop_get_string_info(hid_t group, const std::string& name, int& count, int& size);
// Reads `count` strings packed in slots of the stored size, which may not
// exceed `max_size`.
int prop_read_strings(hid_t group, const std::string& name, int count, int max_size,
                      nl_span<char> strings);
// The string info, then a buffer of count x (size + 1) characters filled
// by prop_read_strings; nothing is read when count or size is not positive.
int prop_read_strings_alloc(hid_t group, const std::string& name, int& count, int& size,
                            std::vector<char>& strings);
// Exactly `n` values of a rank-1 property of the integer class (int,
// unsigned) or the floating-point class (float, double): nl_err_type_class
// for another class, nl_err_dataset for another shape.
int nlReadPropertyInt(hid_t group, const std::string& name, int n, nl_span<int> values);
int prop_read_uint(hid_t group, const std::string& name, int n, nl_span<unsigned> values);
int nlReadPropertyFloat(hid_t group, const std::string& name, int n, nl_span<float> values);
int prop_read_double(hid_t group, const std::string& name, int n, nl_span<double> values);

}  // namespace xur
