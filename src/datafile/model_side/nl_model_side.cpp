// The models' procedures over files, groups, properties, datasets and time
// steps: the models' conventions in, the library's operation called, its
// status out.

#include "datafile/model_side/nl_model_side.h"

#include <cstdint>
#include <filesystem>
#include <type_traits>
#include <vector>

#include "datafile/model_side/nl_model_side_util.h"
#include "datafile/nolu_datasets.h"
#include "datafile/nolu_files.h"
#include "datafile/nolu_state.h"

namespace xur {

using namespace nl_model_detail;

// Cuts after the last character that is not a blank: "Depth  " has it at index 4, so the first 5
// characters remain. Only the blank counts; a trailing tab or NUL stays. An empty or all-blank
// text has no such character and needs the npos case.
std::string nl_trimmed(const std::string& text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

// --- library and files ------------------------------------------------------------

void nl_initialize(int& status) {
  H5open();
  nlpInitializeLibrary();
  status = 0;
}

void nl_lib_close(int& status) {
  H5close();
  status = 0;
}

void nl_create_file(const std::string& name, int overwrite, hid_t& file, hid_t& status, bool written_whole) {
  status = nlCreateFile(nl_trimmed(name), file, overwrite != 0, written_whole);
}

void nl_open_file(const std::string& name, int read_only, hid_t& file, hid_t& status) {
  status = nlOpenFile(nl_trimmed(name), file, read_only != 0);
}

// Goes from the file system inward: whether the name leads to a file, whether it has bytes, and
// only then what the library and HDF5 found. The file queries report through ec instead of
// throwing.
std::string nl_open_failure_reason(const std::string& name, hid_t status) {
  const std::string path = nl_trimmed(name);
  std::error_code ec;
  // status follows links, so a link is judged by its target and a dangling one counts as a missing
  // file.
  const auto found = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(found)) return "The file does not exist";
  if (!std::filesystem::is_regular_file(found)) return "It is no file (a folder or the like)";
  // On failure file_size returns the largest value of its type and sets ec; a size that cannot be
  // had therefore falls through to the later checks.
  if (std::filesystem::file_size(path, ec) == 0 && !ec) return "The file is empty";
  if (status == nl_err_not_nolu) return "The file is an HDF5 file but no model data file (its File Type is not Nolu)";
  // HDF5's stack, innermost call first: the first description says what
  // the library found (a file cut short, a damaged block, no permission).
  int count = 0;
  std::vector<std::string> messages;
  if (nlpGetErrorCount(count) > 0 && nlpGetErrorMessages(count, messages) > 0) {
    const std::string& first = messages.front();
    // The description is what follows "(): ". From "in H5F_open(): truncated file\n" the 4
    // characters of that mark are skipped and the loop removes the line end, leaving "truncated
    // file". A message without the mark falls through to the plain answers below.
    const std::size_t at = first.find("(): ");
    if (at != std::string::npos) {
      std::string desc = first.substr(at + 4);
      while (!desc.empty() && (desc.back() == '\n' || desc.back() == ' ')) desc.pop_back();
      if (!desc.empty()) return "HDF5: " + desc;
    }
  }
  if (status == nl_err_not_hdf5) return "The file is not an HDF5 file, or is cut short before its first block";
  return "HDF5 gave no reason";
}

// Tries to open for writing first and creates only as a second step, so existing data is kept. On
// the early return for an entry that is there but does not open, status still holds the open's
// negative value.
void nl_open_or_create_file(const std::string& name, hid_t& file, hid_t& status) {
  const std::string path = nl_trimmed(name);
  status = nlOpenFile(path, file, false);
  if (status >= 0) return;
  // Only a name that leads to nothing at all is created; anything else
  // there (another kind of file, a locked or unreadable one, a dangling
  // link, a folder we cannot look into) keeps the open's failure. The
  // creation is exclusive as well, so a file that appears meanwhile is
  // not truncated either.
  std::error_code ec;
  // symlink_status looks at the link itself and not at its target, so a dangling link is found
  // here and no file is created through it.
  const auto found = std::filesystem::symlink_status(path, ec);
  if (found.type() != std::filesystem::file_type::not_found) return;
  status = nlCreateFile(path, file, false);
}

void nl_close_file(hid_t file, int& status) { status = nlCloseFile(file); }

void nl_get_library_version(nl_real& version, int& status) {
  float v = 0.0f;
  status = nlGetLibraryVersion(v);
  version = static_cast<nl_real>(v);
}

void nl_file_get_version(hid_t file, nl_real& version, int& status) {
  // Starts from the caller's value, so a failing call that leaves v untouched hands the same
  // version back.
  float v = static_cast<float>(version);
  status = file_get_version(file, v);
  version = static_cast<nl_real>(v);
}

void nl_file_get_open_id_count(hid_t file, int& count, int& status) {
  status = file_get_open_id_count(file, count);
}

// Afterwards the group and dataset ids the caller still holds for this file are stale and must not
// be used or closed again.
void nl_file_close_all_ids(hid_t file, int& status) { status = nlpCloseAllIds(file); }

// --- groups ---------------------------------------------------------------------------

void nl_create_generic_group(hid_t parent, const std::string& path, hid_t& group, hid_t& status) {
  status = nlCreateGenericGroup(parent, nl_trimmed(path), group);
}

void nl_open_group(hid_t parent, const std::string& path, hid_t& group, hid_t& status) {
  status = nlOpenGroup(parent, nl_trimmed(path), group);
}

void nl_close_group(hid_t group, int& status) { status = nlCloseGroup(group); }

void nl_create_property_group(hid_t object, hid_t& group, hid_t& status) {
  status = nlCreatePropertyGroup(object, group);
}

void nl_open_property_group(hid_t object, hid_t& group, hid_t& status) {
  status = nlOpenPropertyGroup(object, group);
}

// First of two calls, a pattern the other group types share: this one gives the sizes, the caller
// allocates count * width characters, and the matching paths call fills them. With 3 groups and a
// longest path of 11 characters, width is 12 and the buffer 36.
void nl_mesh_count_groups(hid_t loc, int& count, int& width, int& status) {
  status = mesh_count_groups(loc, count, width);
}
void nl_grid_count_groups(hid_t loc, int& count, int& width, int& status) {
  status = grid_count_groups(loc, count, width);
}
void nl_xsec_count_groups(hid_t loc, int& count, int& width, int& status) {
  status = xsec_count_groups(loc, count, width);
}
void nl_geompath_count_groups(hid_t loc, int& count, int& width, int& status) {
  status = geompath_count_groups(loc, count, width);
}
void nl_scalar_count_groups(hid_t loc, int& count, int& width, int& status) {
  status = scalar_count_groups(loc, count, width);
}
void nl_vector_count_groups(hid_t loc, int& count, int& width, int& status) {
  status = vector_count_groups(loc, count, width);
}
void nl_multi_count_groups(hid_t loc, int& count, int& width, int& status) {
  status = multi_count_groups(loc, count, width);
}
// count and width must be those of the matching count call on the same loc. Slot i, counted from
// 0, begins at character i * width, so with width 12 the third path begins at 24.
void nl_mesh_group_paths(hid_t loc, int count, int width, nl_span<char> paths, int& status) {
  status = mesh_group_paths(loc, count, width, paths);
}
void nl_grid_group_paths(hid_t loc, int count, int width, nl_span<char> paths, int& status) {
  status = grid_group_paths(loc, count, width, paths);
}
void nl_xsec_group_paths(hid_t loc, int count, int width, nl_span<char> paths, int& status) {
  status = xsec_group_paths(loc, count, width, paths);
}
void nl_geompath_group_paths(hid_t loc, int count, int width, nl_span<char> paths, int& status) {
  status = geompath_group_paths(loc, count, width, paths);
}
void nl_scalar_group_paths(hid_t loc, int count, int width, nl_span<char> paths, int& status) {
  status = scalar_group_paths(loc, count, width, paths);
}
void nl_vector_group_paths(hid_t loc, int count, int width, nl_span<char> paths, int& status) {
  status = vector_group_paths(loc, count, width, paths);
}
void nl_multi_group_paths(hid_t loc, int count, int width, nl_span<char> paths, int& status) {
  status = multi_group_paths(loc, count, width, paths);
}

// The length counts the leading "/" that nl_obj_get_path_api leaves out: for "/Data/Depth" it is
// 11, while the path returned has 10 characters.
void nl_obj_get_path_length(hid_t object, int& length, int& status) {
  status = obj_get_path_length(object, length);
}

void nl_obj_get_path_api(hid_t object, int length, std::string& path, int& status) {
  status = obj_get_path_api(object, length, path);
}

void nl_check_object_tree(hid_t parent, const std::string& path, int& exists, std::string& failed, int& status) {
  // The library reports through a bool, the models through 1 or 0. Starting from false gives
  // exists a defined value even when the call fails early.
  bool there = false;
  status = nlCheckObjectTree(parent, nl_trimmed(path), there, failed);
  exists = there ? 1 : 0;
}

// --- properties -------------------------------------------------------------------------

void nl_write_property_float(hid_t group, const std::string& name, int n,
                             nl_span<const nl_real> values, int compression, int& status) {
  // v presents the caller's reals as the library's 32-bit floats. As a named local it outlives the
  // call that uses its span. The other float writers follow the same pattern.
  floats_in v(values);
  status = nlWritePropertyFloat(group, nl_trimmed(name), n, v.span(), compression);
}

void nl_prop_write_int(hid_t group, const std::string& name, int n, nl_span<const int> values,
                       int compression, int& status) {
  status = prop_write_int(group, nl_trimmed(name), n, values, compression);
}

void nl_prop_write_uint(hid_t group, const std::string& name, int n, nl_span<const unsigned> values,
                        int compression, int& status) {
  status = prop_write_uint(group, nl_trimmed(name), n, values, compression);
}

void nl_prop_write_double(hid_t group, const std::string& name, int n, nl_span<const double> values,
                          int compression, int& status) {
  status = prop_write_double(group, nl_trimmed(name), n, values, compression);
}

void nl_prop_write_strings(hid_t group, const std::string& name, const std::string& text,
                           int& status) {
  // Trimmed before it is measured: for "m/s  " the value is "m/s", the slot has 4 characters with
  // the NUL, and the size passed is 3, without the NUL. An all-blank text gives a slot holding
  // just the NUL, and size 0.
  const std::string value = nl_trimmed(text);
  // One slot of length + 1 characters: the text and its NUL.
  std::vector<char> slot(value.begin(), value.end());
  slot.push_back('\0');
  status = prop_write_strings(group, nl_trimmed(name), 1, static_cast<int>(value.size()),
                              nl_span<const char>(slot));
}

void nl_get_property_count(hid_t group, const std::string& name, int& count, int& status) {
  status = nlGetPropertyCount(group, nl_trimmed(name), count);
}

void nl_read_property_int(hid_t group, const std::string& name, int n, nl_span<int> values,
                          int& status) {
  status = nlReadPropertyInt(group, nl_trimmed(name), n, values);
}

void nl_read_property_float(hid_t group, const std::string& name, int n, nl_span<nl_real> values,
                            int& status) {
  // The counterpart of floats_in for reading: the library writes its floats into v's span, and the
  // results reach the caller's values.
  floats_out v(values);
  status = nlReadPropertyFloat(group, nl_trimmed(name), n, v.span());
}

void nl_prop_read_double(hid_t group, const std::string& name, int n, nl_span<double> values,
                         int& status) {
  status = prop_read_double(group, nl_trimmed(name), n, values);
}

void nl_prop_values_stored(hid_t group, const std::string& name, int& stored, int& status) {
  // Because flag starts as false, a failed call can also leave stored at 0. Only with a good
  // status does 0 mean that values are missing.
  bool flag = false;
  status = prop_values_stored(group, nl_trimmed(name), flag);
  stored = flag ? 1 : 0;
}

void nl_prop_exists(hid_t group, const std::string& name, int& exists, int& status) {
  bool flag = false;
  status = prop_exists(group, nl_trimmed(name), flag);
  exists = flag ? 1 : 0;
}

void nl_prop_get_string_info(hid_t group, const std::string& name, int& count, int& size,
                             int& status) {
  status = prop_get_string_info(group, nl_trimmed(name), count, size);
}

void nl_prop_get_type(hid_t group, const std::string& name, int& code, int& status) {
  status = prop_get_type(group, nl_trimmed(name), code);
}

// The strings follow one another at the stored size, so a caller that steps through them must use
// the size from nl_prop_get_string_info and not a larger one of its own.
void nl_prop_read_strings(hid_t group, const std::string& name, int count, int size,
                          nl_span<char> strings, int& status) {
  status = prop_read_strings(group, nl_trimmed(name), count, size, strings);
}

// --- scalar and vector datasets -----------------------------------------------------------

void nl_create_scalar_dataset(hid_t parent, const std::string& path, const std::string& units,
                              const std::string& time_units, int compression, hid_t& dataset,
                              hid_t& status) {
  // Path and both units are trimmed, as trailing blanks would otherwise become part of the stored
  // name and texts: a dataset created as "Depth  " is the one later opened as "Depth".
  status = nlCreateScalarDataset(parent, nl_trimmed(path), nl_trimmed(units),
                                 nl_trimmed(time_units), compression, dataset);
}

void nl_create_vector_dataset(hid_t parent, const std::string& path, const std::string& units,
                              const std::string& time_units, int compression, hid_t& dataset,
                              hid_t& status) {
  status = nlCreateVectorDataset(parent, nl_trimmed(path), nl_trimmed(units),
                                 nl_trimmed(time_units), compression, dataset);
}

void nl_scalar_set_extend_fill(hid_t parent, const std::string& path, const std::string& units,
                               const std::string& time_units, nl_real fill, int compression,
                               hid_t& dataset, int& status) {
  // Here status only tells success or failure, so the id must be taken from dataset, whereas
  // nl_create_scalar_dataset gives it in status as well.
  status =
      scalar_set_extend_fill(parent, nl_trimmed(path), nl_trimmed(units), nl_trimmed(time_units),
                             static_cast<float>(fill), compression, dataset);
}

void nl_scalar_extend_values(hid_t dataset, int n, int& status) {
  status = scalar_extend_values(dataset, n);
}

// status is the only output: a nonnegative value is the child's open id, which the caller then has
// to close.
void nl_scalar_open_child(hid_t group, hid_t& status) { status = scalar_open_child(group); }

void nl_vector_open_child(hid_t group, hid_t& status) { status = vector_open_child(group); }

void nl_get_dataset_num_times(hid_t dataset, int& count, int& status) {
  status = nlGetDatasetNumTimes(dataset, count);
}

void nl_dset_set_num_times(hid_t dataset, int count, int& status) {
  status = dset_set_num_times(dataset, count);
}

// For a dataset with steps at 0, 3, 6 and 9 hours and from = 6, the steps at 6 and 9 go and first
// becomes 6; with whole nonzero the steps at 0 and 3 go too.
void nl_drop_steps_from(hid_t file, double from, int whole, int& groups, double& first, int& status) {
  status = drop_steps_from(file, from, whole != 0, groups, first);
}

void nl_dset_get_num_values(hid_t dataset, int& n, int& status) {
  status = dset_get_num_values(dataset, n);
}

void nl_dset_get_shape(hid_t dataset, bool& vector, int& locations, int& steps, int& status) {
  status = dset_get_shape(dataset, vector, locations, steps);
}

void nl_dset_values_are_real(hid_t dataset, bool& real, int& status) {
  status = dset_values_are_real(dataset, real);
}

void nl_dset_get_num_active(hid_t dataset, int& n, int& status) {
  status = dset_get_num_active(dataset, n);
}

void nl_vector_get_num_components(hid_t dataset, int& c, int& status) {
  status = vector_get_num_components(dataset, c);
}

void nl_dset_read_time_units(hid_t dataset, std::string& units, int& status) {
  status = dset_read_time_units(dataset, units);
}

void nl_read_dataset_times(hid_t dataset, int count, nl_span<double> times, int& status) {
  status = nlReadDatasetTimes(dataset, count, times);
}

void nl_dset_read_mins_float(hid_t dataset, int count, nl_span<nl_real> mins, int& status) {
  floats_out v(mins);
  status = dset_read_mins_float(dataset, count, v.span());
}

void nl_dset_read_maxs_float(hid_t dataset, int count, nl_span<nl_real> maxs, int& status) {
  floats_out v(maxs);
  status = dset_read_maxs_float(dataset, count, v.span());
}

// --- time steps ---------------------------------------------------------------------------

void nl_write_scalar_timestep_float(hid_t dataset, double time, int n,
                                    nl_span<const nl_real> values, int& status) {
  floats_in v(values);
  status = nlWriteScalarTimestepFloat(dataset, time, n, v.span());
}

// min and max go along as given. Nothing here compares them with values, so the caller has to pass
// the range that belongs to the step.
void nl_scalar_write_step_float_minmax(hid_t dataset, double time, int n,
                                       nl_span<const nl_real> values, nl_real min, nl_real max,
                                       int& status) {
  floats_in v(values);
  status = scalar_write_step_float_minmax(dataset, time, n, v.span(), static_cast<float>(min),
                                          static_cast<float>(max));
}

// Starts a step whose values follow in pieces: nl_scalar_write_step_portion takes the step number
// handed out here, and nl_scalar_set_step_minmax_float can set the range afterwards.
void nl_scalar_step_init_float(hid_t dataset, double time, int n, nl_real min, nl_real max,
                               int& step, int& status) {
  // The library wants a reference to a 64-bit step, to which an int cannot bind. wide starts from
  // step, so a value the call leaves alone comes back.
  std::int64_t wide = step;
  status = scalar_step_init_float(dataset, time, n, static_cast<float>(min),
                                  static_cast<float>(max), wide);
  step = narrowed(wide);
}

// Ten values in two pieces of five go as count 5, first 1 and then count 5, first 6. count comes
// before first, and as both are int a swap compiles unnoticed.
void nl_scalar_write_step_portion(hid_t dataset, int step, int count, int first,
                                  nl_span<const nl_real> values, int& status) {
  floats_in v(values);
  status = scalar_write_step_portion(dataset, step, count, first, v.span());
}

void nl_scalar_set_step_minmax_float(hid_t dataset, int step, nl_real min, nl_real max,
                                     int& status) {
  status =
      scalar_set_step_minmax_float(dataset, step, static_cast<float>(min), static_cast<float>(max));
}

// values holds n * c reals, location by location: for n = 3 and c = 2 that is x1 y1 x2 y2 x3 y3.
void nl_write_vector_timestep_float(hid_t dataset, double time, int n, int c,
                                    nl_span<const nl_real> values, int& status) {
  floats_in v(values);
  status = nlWriteVectorTimestepFloat(dataset, time, n, c, v.span());
}

void nl_vector_write_step_float_minmax(hid_t dataset, double time, int n, int c,
                                       nl_span<const nl_real> values, nl_real min, nl_real max,
                                       int& status) {
  floats_in v(values);
  status = vector_write_step_float_minmax(dataset, time, n, c, v.span(), static_cast<float>(min),
                                          static_cast<float>(max));
}

// Handles step as nl_scalar_step_init_float does; the portions written afterwards must use the
// step returned here.
void nl_vector_step_init_float(hid_t dataset, double time, int n, int c, nl_real min, nl_real max,
                               int& step, int& status) {
  std::int64_t wide = step;
  status = vector_step_init_float(dataset, time, n, c, static_cast<float>(min),
                                  static_cast<float>(max), wide);
  step = narrowed(wide);
}

void nl_vector_write_step_portion(hid_t dataset, int step, int n, int c, int first,
                                  int first_component, nl_span<const nl_real> values, int& status) {
  floats_in v(values);
  status = vector_write_step_portion(dataset, step, n, c, first, first_component, v.span());
}

void nl_dset_write_active_step(hid_t dataset, int n, nl_span<const unsigned char> flags,
                               int& status) {
  status = dset_write_active_step(dataset, n, flags);
}

void nl_active_step_prepare(hid_t dataset, int n, int& step, int& status) {
  std::int64_t wide = step;
  status = active_step_prepare(dataset, n, wide);
  step = narrowed(wide);
}

// Fills the row that nl_active_step_prepare reported as step, so that call has to come first.
void nl_active_step_write_values(hid_t dataset, int step, int n, int first,
                                 nl_span<const unsigned char> flags, int& status) {
  status = active_step_write_values(dataset, step, n, first, flags);
}

// indices and values run in parallel: count 2 with indices 4 and 9 and values 1.5 and 2.0 sets the
// 4th value of the step to 1.5 and the 9th to 2.0.
void nl_scalar_change_values(hid_t dataset, int step, int count, nl_span<const int> indices,
                             nl_span<const nl_real> values, int& status) {
  floats_in v(values);
  status = scalar_change_values(dataset, step, count, indices, v.span());
}

void nl_read_scalar_timestep_float(hid_t dataset, int step, int n, nl_span<nl_real> values,
                                   int& status) {
  floats_out v(values);
  status = nlReadScalarTimestepFloat(dataset, step, n, v.span());
}

void nl_read_vector_timestep_float(hid_t dataset, int step, int n, int c, nl_span<nl_real> values,
                                   int& status) {
  floats_out v(values);
  status = nlReadVectorTimestepFloat(dataset, step, n, c, v.span());
}

// A time series at one location: index 7, first_step 3 and num_steps 4 read value 7 of steps 3 to
// 6, so values needs room for 4 reals.
void nl_scalar_read_at_indices(hid_t dataset, int index, int first_step, int num_steps,
                               nl_span<nl_real> values, int& status) {
  floats_out v(values);
  status = scalar_read_at_indices(dataset, index, first_step, num_steps, v.span());
}

// Each step yields c reals, so 4 steps with c = 2 need room for 8.
void nl_vector_read_at_indices(hid_t dataset, int index, int first_step, int num_steps, int c,
                               nl_span<nl_real> values, int& status) {
  floats_out v(values);
  status = vector_read_at_indices(dataset, index, first_step, num_steps, c, v.span());
}

// values needs count * num_steps reals: 3 indices over 4 steps make 12.
void nl_scalar_read_values_at_indices(hid_t dataset, int count, nl_span<const int> indices,
                                      int first_step, int num_steps, nl_span<nl_real> values,
                                      int& status) {
  floats_out v(values);
  status = scalar_read_values_at_indices(dataset, count, indices, first_step, num_steps, v.span());
}

// The library delivers flags as bytes, while the caller's are int. read_flags lends the lambda a
// byte span for the library to fill, and the lambda returns the library's status, which ends up in
// status.
void nl_dset_read_active_step(hid_t dataset, int step, int n, nl_span<int> flags, int& status) {
  status = read_flags(flags, n, [&](nl_span<unsigned char> bytes) {
    return dset_read_active_step(dataset, step, n, bytes);
  });
}

// Reads one flag per step for a single index, so the number handed to read_flags is num_steps and
// not a count of locations.
void nl_dset_read_active_portion(hid_t dataset, int index, int first_step, int num_steps,
                                 nl_span<int> flags, int& status) {
  status = read_flags(flags, num_steps, [&](nl_span<unsigned char> bytes) {
    return dset_read_active_portion(dataset, index, first_step, num_steps, bytes);
  });
}

}  // namespace xur
