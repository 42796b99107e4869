#pragma once
// The procedures through which the models call the model data file
// library, one per library operation. They keep the models' conventions:
//
//   - every result comes back through an argument, and the library's
//     status in the last one: 0 or more is success, negative a failure
//     (datafile/nolu_status.h or HDF5's own); the procedures add no checks
//     and no messages of their own;
//   - texts are the models' blank-padded fields: trailing blanks are
//     removed before the library sees them, leading and inner blanks stay,
//     and an all-blank text becomes the empty text;
//   - a logical input counts as true when it is nonzero; a logical output
//     is set to 1 or 0;
//   - step indices are the models' 32-bit integers, widened where the
//     library takes 64 bits and narrowed back where it hands one out;
//   - reals are the models' real (nl_real), converted here to the
//     library's 32-bit floats should the two ever differ.
//
// File, group and dataset identifiers are HDF5's 64-bit identifiers. Where
// the library operation answers with an identifier (files, groups,
// datasets, child groups), the status argument is an identifier too, so
// that it carries the identifier unchanged.
//
// Arrays come with their capacity (nl_span): the library never reads or
// writes more than the span holds (nl_err_range otherwise).
//
// Typical use by a dataset writer, once per output time:
//   nl_open_or_create_file; nl_open_group on the dataset's path, and when
//   that fails nl_create_scalar_dataset, nl_write_dataset_reftime,
//   nl_create_property_group with nl_write_property_float "nullvalue",
//   nl_set_scalar_data_location; nl_write_scalar_timestep_float;
//   nl_close_group; nl_close_file.
// And by a reader: nl_open_file; nl_open_group; nl_get_dataset_num_times,
//   nl_read_dataset_times, nl_read_dataset_reftime,
//   nl_read_scalar_timestep_float, the properties it needs; nl_close_group;
//   nl_close_file.

#include <hdf5.h>

#include <string>

#include "datafile/nl_span.h"
#include "datafile/nolu_status.h"

namespace xur {

// The models' real quantities (the project's `real`).
using nl_real = float;

// A model text as the library takes it: without its trailing blanks.
std::string nl_trimmed(const std::string& text);

// --- library and files ------------------------------------------------------------

// Opens HDF5 and initialises the library; status 0.
void nl_initialize(int& status);
// Closes HDF5; status 0.
void nl_lib_close(int& status);
// Creates a model data file; without `overwrite` an existing file is left
// untouched and the status is negative. The status is the file id.
void nl_create_file(const std::string& name, int overwrite, hid_t& file, hid_t& status, bool written_whole = false);
// Opens a model data file, read-only when `read_only` is nonzero. The
// status is the file id, nl_err_not_hdf5 or nl_err_not_nolu.
void nl_open_file(const std::string& name, int read_only, hid_t& file, hid_t& status);
// Why the open of `name` that has just failed with `status` failed, for the
// stop that reports it: a missing, empty or unreadable file, one that is
// no HDF5 file or no model data file, or HDF5's own account of the
// failure (a file cut short: "truncated file: eof = ..."). Read before any
// other call of the library empties its error stack.
std::string nl_open_failure_reason(const std::string& name, hid_t status);
// Opens a model data file for reading and writing, creating it only when
// no file of that name exists. An existing file that cannot be opened (not
// HDF5, not a model data file, locked) is never replaced: its open's
// failure is the status. The status is the file id on success.
void nl_open_or_create_file(const std::string& name, hid_t& file, hid_t& status);
// Closes the file (and every object of it still open).
void nl_close_file(hid_t file, int& status);
void nl_get_library_version(nl_real& version, int& status);
void nl_file_get_version(hid_t file, nl_real& version, int& status);
// The number of open objects of the file (0 when it cannot be had).
void nl_file_get_open_id_count(hid_t file, int& count, int& status);
// Closes every open object of the file.
void nl_file_close_all_ids(hid_t file, int& status);

// --- groups ---------------------------------------------------------------------------
// The status of a group's creation or opening is the group id.

void nl_create_generic_group(hid_t parent, const std::string& path, hid_t& group, hid_t& status);
void nl_open_group(hid_t parent, const std::string& path, hid_t& group, hid_t& status);
void nl_close_group(hid_t group, int& status);
void nl_create_property_group(hid_t object, hid_t& group, hid_t& status);
void nl_open_property_group(hid_t object, hid_t& group, hid_t& status);

// The groups of one type below a file or group: their number and the width
// of the longest path + 1; then their paths in `count` slots of `width`
// characters, each ending in a NUL.
void nl_mesh_count_groups(hid_t loc, int& count, int& width, int& status);
void nl_grid_count_groups(hid_t loc, int& count, int& width, int& status);
void nl_xsec_count_groups(hid_t loc, int& count, int& width, int& status);
void nl_geompath_count_groups(hid_t loc, int& count, int& width, int& status);
void nl_scalar_count_groups(hid_t loc, int& count, int& width, int& status);
void nl_vector_count_groups(hid_t loc, int& count, int& width, int& status);
void nl_multi_count_groups(hid_t loc, int& count, int& width, int& status);
void nl_mesh_group_paths(hid_t loc, int count, int width, nl_span<char> paths, int& status);
void nl_grid_group_paths(hid_t loc, int count, int width, nl_span<char> paths, int& status);
void nl_xsec_group_paths(hid_t loc, int count, int width, nl_span<char> paths, int& status);
void nl_geompath_group_paths(hid_t loc, int count, int width, nl_span<char> paths, int& status);
void nl_scalar_group_paths(hid_t loc, int count, int width, nl_span<char> paths, int& status);
void nl_vector_group_paths(hid_t loc, int count, int width, nl_span<char> paths, int& status);
void nl_multi_group_paths(hid_t loc, int count, int width, nl_span<char> paths, int& status);

// The length of an object's full path (leading "/" included), and the path
// without its leading "/".
void nl_obj_get_path_length(hid_t object, int& length, int& status);
void nl_obj_get_path_api(hid_t object, int length, std::string& path, int& status);
// Opens the object at `path` below `parent` and every object below it
// once, before a reader takes them apart (see nlCheckObjectTree):
// `exists` 1 or 0, `failed` the path of the first that did not open;
// status 0, or the failure.
void nl_check_object_tree(hid_t parent, const std::string& path, int& exists, std::string& failed, int& status);

// --- properties -------------------------------------------------------------------------

void nl_write_property_float(hid_t group, const std::string& name, int n,
                             nl_span<const nl_real> values, int compression, int& status);
void nl_prop_write_int(hid_t group, const std::string& name, int n, nl_span<const int> values,
                       int compression, int& status);
void nl_prop_write_uint(hid_t group, const std::string& name, int n, nl_span<const unsigned> values,
                        int compression, int& status);
void nl_prop_write_double(hid_t group, const std::string& name, int n, nl_span<const double> values,
                          int compression, int& status);
// A property of one string: the trimmed text, stored in a size of its
// length + 1.
void nl_prop_write_strings(hid_t group, const std::string& name, const std::string& text,
                           int& status);
void nl_get_property_count(hid_t group, const std::string& name, int& count, int& status);
// `stored` is 1 when the file holds every value the property declares, 0
// when part of it was never written (it would read back as fill values).
void nl_prop_values_stored(hid_t group, const std::string& name, int& stored, int& status);
void nl_read_property_int(hid_t group, const std::string& name, int n, nl_span<int> values,
                          int& status);
void nl_read_property_float(hid_t group, const std::string& name, int n, nl_span<nl_real> values,
                            int& status);
void nl_prop_read_double(hid_t group, const std::string& name, int n, nl_span<double> values,
                         int& status);
// `exists` is 1 or 0.
void nl_prop_exists(hid_t group, const std::string& name, int& exists, int& status);
void nl_prop_get_string_info(hid_t group, const std::string& name, int& count, int& size,
                             int& status);
void nl_prop_get_type(hid_t group, const std::string& name, int& code, int& status);
// `count` strings packed in slots of the stored size (at most `size`).
void nl_prop_read_strings(hid_t group, const std::string& name, int count, int size,
                          nl_span<char> strings, int& status);

// --- scalar and vector datasets -----------------------------------------------------------
// The status of a creation is the dataset id.

void nl_create_scalar_dataset(hid_t parent, const std::string& path, const std::string& units,
                              const std::string& time_units, int compression, hid_t& dataset,
                              hid_t& status);
void nl_create_vector_dataset(hid_t parent, const std::string& path, const std::string& units,
                              const std::string& time_units, int compression, hid_t& dataset,
                              hid_t& status);
// Status 1, or -1.
void nl_scalar_set_extend_fill(hid_t parent, const std::string& path, const std::string& units,
                               const std::string& time_units, nl_real fill, int compression,
                               hid_t& dataset, int& status);
void nl_scalar_extend_values(hid_t dataset, int n, int& status);
// The status receives the id of the group's child "DATASET SCALAR"
// ("DATASET VECTOR"), or the failure.
void nl_scalar_open_child(hid_t group, hid_t& status);
void nl_vector_open_child(hid_t group, hid_t& status);
void nl_get_dataset_num_times(hid_t dataset, int& count, int& status);
void nl_dset_set_num_times(hid_t dataset, int count, int& status);
// Drops the steps at `from` hours or later from every dataset of the open
// file (see drop_steps_from; with `whole` nonzero a dataset that loses a
// step goes whole); `groups` the datasets cut, `first` the earliest time
// dropped.
void nl_drop_steps_from(hid_t file, double from, int whole, int& groups, double& first, int& status);
void nl_dset_get_num_values(hid_t dataset, int& n, int& status);
// Vector or scalar, the locations of a step (0 for a sparse dataset) and
// the stored steps, before any value is read.
void nl_dset_get_shape(hid_t dataset, bool& vector, int& locations, int& steps, int& status);
// Whether its values are floating-point numbers (not integers).
void nl_dset_values_are_real(hid_t dataset, bool& real, int& status);
void nl_dset_get_num_active(hid_t dataset, int& n, int& status);
void nl_vector_get_num_components(hid_t dataset, int& c, int& status);
void nl_dset_read_time_units(hid_t dataset, std::string& units, int& status);
void nl_read_dataset_times(hid_t dataset, int count, nl_span<double> times, int& status);
void nl_dset_read_mins_float(hid_t dataset, int count, nl_span<nl_real> mins, int& status);
void nl_dset_read_maxs_float(hid_t dataset, int count, nl_span<nl_real> maxs, int& status);

// --- time steps ---------------------------------------------------------------------------
// Steps and value indices count from 1. Vector values hold the c
// components of each location together.

void nl_write_scalar_timestep_float(hid_t dataset, double time, int n,
                                    nl_span<const nl_real> values, int& status);
void nl_scalar_write_step_float_minmax(hid_t dataset, double time, int n,
                                       nl_span<const nl_real> values, nl_real min, nl_real max,
                                       int& status);
void nl_scalar_step_init_float(hid_t dataset, double time, int n, nl_real min, nl_real max,
                               int& step, int& status);
void nl_scalar_write_step_portion(hid_t dataset, int step, int count, int first,
                                  nl_span<const nl_real> values, int& status);
void nl_scalar_set_step_minmax_float(hid_t dataset, int step, nl_real min, nl_real max,
                                     int& status);
void nl_write_vector_timestep_float(hid_t dataset, double time, int n, int c,
                                    nl_span<const nl_real> values, int& status);
void nl_vector_write_step_float_minmax(hid_t dataset, double time, int n, int c,
                                       nl_span<const nl_real> values, nl_real min, nl_real max,
                                       int& status);
void nl_vector_step_init_float(hid_t dataset, double time, int n, int c, nl_real min, nl_real max,
                               int& step, int& status);
void nl_vector_write_step_portion(hid_t dataset, int step, int n, int c, int first,
                                  int first_component, nl_span<const nl_real> values, int& status);
// Activity flags are written as bytes and read back as integers 1 or 0.
void nl_dset_write_active_step(hid_t dataset, int n, nl_span<const unsigned char> flags,
                               int& status);
// `step` is in and out: the library reports the new row's step in it.
void nl_active_step_prepare(hid_t dataset, int n, int& step, int& status);
void nl_active_step_write_values(hid_t dataset, int step, int n, int first,
                                 nl_span<const unsigned char> flags, int& status);
void nl_scalar_change_values(hid_t dataset, int step, int count, nl_span<const int> indices,
                             nl_span<const nl_real> values, int& status);
void nl_read_scalar_timestep_float(hid_t dataset, int step, int n, nl_span<nl_real> values,
                                   int& status);
void nl_read_vector_timestep_float(hid_t dataset, int step, int n, int c, nl_span<nl_real> values,
                                   int& status);
void nl_scalar_read_at_indices(hid_t dataset, int index, int first_step, int num_steps,
                               nl_span<nl_real> values, int& status);
void nl_vector_read_at_indices(hid_t dataset, int index, int first_step, int num_steps, int c,
                               nl_span<nl_real> values, int& status);
void nl_scalar_read_values_at_indices(hid_t dataset, int count, nl_span<const int> indices,
                                      int first_step, int num_steps, nl_span<nl_real> values,
                                      int& status);
void nl_dset_read_active_step(hid_t dataset, int step, int n, nl_span<int> flags, int& status);
void nl_dset_read_active_portion(hid_t dataset, int index, int first_step, int num_steps,
                                 nl_span<int> flags, int& status);

// --- data location, reference time and dates ------------------------------------------------

void nl_set_scalar_data_location(hid_t dataset, int code, int& status);
void nl_set_vector_data_location_ij(hid_t dataset, int i, int j, int& status);
void nl_vector_set_data_location_ijk(hid_t dataset, int i, int j, int k, int& status);
void nl_scalar_get_data_location(hid_t dataset, int& code, int& status);
void nl_vector_get_data_location_ij(hid_t dataset, int& i, int& j, int& status);
void nl_vector_get_data_location_ijk(hid_t dataset, int& i, int& j, int& k, int& status);
void nl_set_vector_local_coords(hid_t dataset, int& status);
// `flag` is 1 or 0; the status is negative when the dataset has no flag.
void nl_vector_uses_local_coords(hid_t dataset, int& flag, int& status);
// The reference time is a Julian date; it can be written once per group.
void nl_write_dataset_reftime(hid_t dataset, double julian, int& status);
void nl_read_dataset_reftime(hid_t dataset, double& julian, int& status);
void nl_reftime_write(hid_t group, double julian, int& status);
// `defined` is 1 or 0.
void nl_reftime_defined(hid_t group, int& defined, int& status);
void nl_reftime_read(hid_t group, double& julian, int& status);
// Era 0 is BC, any other value AD. Status 1, or -1 for year 0 or a day
// that the Gregorian reform dropped (AD 1582-10-05 to -14).
void nl_calendar_to_julian(int era, int year, int month, int day, int hour, int minute, int second,
                           double& julian, int& status);
// Era 1 (AD) or 0 (BC); the time to the nearest second.
void nl_julian_to_calendar(int& era, int& year, int& month, int& day, int& hour, int& minute,
                           int& second, double julian, int& status);

// --- the coordinates group ---------------------------------------------------------------
// The first argument is the "Coordinates" group.

// Status 1 with the group open, or negative.
void nl_create_coordinate_group(hid_t file, hid_t& group, int& status);
void nl_open_coordinate_group(hid_t file, hid_t& group, hid_t& status);
// Version 1 with status 0 when the group holds no version.
void nl_get_coordinate_version(hid_t group, int& version, int& status);
void nl_coord_get_horiz_datum(hid_t group, int& value, int& status);
void nl_get_horizontal_units(hid_t group, int& value, int& status);
void nl_get_vertical_datum(hid_t group, int& value, int& status);
void nl_get_vertical_units(hid_t group, int& value, int& status);
void nl_coord_get_lat_hemisphere(hid_t group, int& value, int& status);
void nl_coord_get_lon_hemisphere(hid_t group, int& value, int& status);
void nl_coord_get_utm_zone(hid_t group, int& value, int& status);
void nl_coord_get_spc_zone(hid_t group, int& value, int& status);
void nl_coord_get_hpgn_area(hid_t group, int& value, int& status);
void nl_coord_get_ellipse(hid_t group, int& value, int& status);
void nl_coord_get_cpp_lat(hid_t group, double& value, int& status);
void nl_coord_get_cpp_lon(hid_t group, double& value, int& status);
void nl_coord_get_major_r(hid_t group, double& value, int& status);
void nl_coord_get_minor_r(hid_t group, double& value, int& status);
void nl_coord_set_horiz_datum(hid_t group, int value, int& status);
void nl_coord_set_horiz_units(hid_t group, int value, int& status);
void nl_coord_set_vert_datum(hid_t group, int value, int& status);
void nl_coord_set_vert_units(hid_t group, int value, int& status);
void nl_coord_set_lat_hemisphere(hid_t group, int value, int& status);
void nl_coord_set_lon_hemisphere(hid_t group, int value, int& status);
void nl_coord_set_utm_zone(hid_t group, int value, int& status);
void nl_coord_set_spc_zone(hid_t group, int value, int& status);
void nl_coord_set_hpgn_area(hid_t group, int value, int& status);
void nl_coord_set_ellipse(hid_t group, int value, int& status);
void nl_coord_set_cpp_lat(hid_t group, double value, int& status);
void nl_coord_set_cpp_lon(hid_t group, double value, int& status);
void nl_coord_set_major_r(hid_t group, double value, int& status);
void nl_coord_set_minor_r(hid_t group, double value, int& status);
// The length of the WKT text, then the text itself.
void nl_get_wkt_length(hid_t group, int& length, int& status);
void nl_get_wkt(hid_t group, std::string& wkt, int& status);

}  // namespace xur
