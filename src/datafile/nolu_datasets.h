#pragma once
// Scalar and vector datasets of model data files and their time steps.
//
// A dataset is a group of type "DATASET SCALAR" or "DATASET VECTOR" with
// the attributes "TimeUnits", "DatasetUnits", "DatasetCompression", from
// its first step "Data Type" (0: floats, 1: doubles) and optionally
// "NumTimes", and the datasets
//   "Times"          steps                 (double)
//   "Values"         steps x n (x c)       (float or double)
//   "Mins", "Maxs"   steps                 (float or double)
//   "Active"         steps x n             (unsigned byte), optional
//   "Indices"        steps x m             (int), only in sparse datasets
// where n is the number of values per step and c the number of components
// of a vector. Its "PROPERTIES" group may hold "nullvalue"; values equal
// to it are left out of the minima and maxima.
//
// Time steps and value indices count from 1 in every operation. Results:
// 0 or more is success, negative a status of datafile/nolu_status.h or
// HDF5's own. The readers and counters give nl_err_dataset for a group of
// another type.

#include <hdf5.h>

#include <cstdint>
#include <string>

#include "datafile/nl_span.h"
#include "datafile/nolu_status.h"

namespace xur {

// --- dataset groups ---------------------------------------------------------------

// Makes the group at `path` (an old group at a path of two or more
// components is removed first) with its "TimeUnits", "DatasetUnits" and
// "DatasetCompression" (-1: no deflate, else the deflate level of its
// datasets). Returns the group id, also in `dataset` (-1 on failure).
hid_t nlCreateScalarDataset(hid_t parent, const std::string& path, const std::string& units,
                            const std::string& time_units, int compression, hid_t& dataset);
hid_t nlCreateVectorDataset(hid_t parent, const std::string& path, const std::string& units,
                            const std::string& time_units, int compression, hid_t& dataset);
// A scalar dataset whose "Values" can later be widened, new columns
// holding `fill`. 1, or -1 (a message pushed when the fill attribute
// cannot be written).
int scalar_set_extend_fill(hid_t parent, const std::string& path, const std::string& units,
                           const std::string& time_units, float fill, int compression,
                           hid_t& dataset);
// Widens "Values" to n values per step (never narrows it). The extension's
// status, or -1 with a pushed message.
int scalar_extend_values(hid_t dataset, int n);
// The child group named "DATASET SCALAR" ("DATASET VECTOR") of a group.
hid_t scalar_open_child(hid_t group);
hid_t vector_open_child(hid_t group);

// The number of values per step: the width of "Values", or for a sparse
// scalar dataset the number of used entries of the first row of "Indices".
int dset_get_num_values(hid_t dataset, int& n);
// The shape of a dataset as a reader meets it before reading a value:
// `vector` whether it is a vector dataset, `locations` the width of
// "Values" (one value, or c components, per location), 0 for a sparse
// dataset, whose "Indices" name its locations; `steps` the rows of
// "Values". nl_err_dataset for a group that is no dataset or a "Values"
// of another rank.
int dset_get_shape(hid_t dataset, bool& vector, int& locations, int& steps);
// Whether "Values" holds floating-point numbers (an integer dataset
// converts to reals without a word, its fractions long lost).
int dset_values_are_real(hid_t dataset, bool& real);
int vector_get_num_components(hid_t dataset, int& c);
// The width of "Active"; 0 (status 1) when there is none.
int dset_get_num_active(hid_t dataset, int& count);
// "TimeUnits" (at most 25 characters) and "DatasetUnits" (at most 100);
// nl_err_dataset for a longer text.
int dset_read_time_units(hid_t dataset, std::string& units);
int dset_read_units(hid_t dataset, std::string& units);
// All valid minima or maxima; nl_err_dataset unless `count` is the number
// of valid steps.
int dset_read_mins_float(hid_t dataset, int count, nl_span<float> mins);
int dset_read_maxs_float(hid_t dataset, int count, nl_span<float> maxs);
int dset_read_mins_double(hid_t dataset, int count, nl_span<double> mins);
int dset_read_maxs_double(hid_t dataset, int count, nl_span<double> maxs);

// --- activity flags ------------------------------------------------------------------

// Adds a row of n flags to "Active" (created when missing) and tells its step.
int active_step_prepare(hid_t dataset, int n, std::int64_t& step);
// Writes `count` flags into a step from value `first` on.
int active_step_write_values(hid_t dataset, std::int64_t step, int count, int first,
                             nl_span<const unsigned char> flags);
// Both: a new row of n flags.
int dset_write_active_step(hid_t dataset, int n, nl_span<const unsigned char> flags);
// Flags 1..count of one step.
int dset_read_active_step(hid_t dataset, int step, int count, nl_span<unsigned char> flags);
// The flag of one value over `num_steps` steps from `first_step`.
int dset_read_active_portion(hid_t dataset, int index, int first_step, int num_steps,
                             nl_span<unsigned char> flags);

// --- appending steps -------------------------------------------------------------------
// Each append adds the time, a row of values and the step's minimum and
// maximum (over the values that are not the null value; of the magnitudes
// for vectors). Everything is checked before the file is touched: n and c
// against an existing "Values" (nl_err_dataset), the datasets' types and
// rows, "Mins" without "Maxs" or the reverse (nl_err_memory). n (or c) of
// 0 or less gives nl_err_count. Returns 0 or more on success.

int nlWriteScalarTimestepFloat(hid_t dataset, double time, int n, nl_span<const float> values);
int nlWriteScalarTimestepDouble(hid_t dataset, double time, int n, nl_span<const double> values);
int scalar_write_step_float_minmax(hid_t dataset, double time, int n, nl_span<const float> values,
                                   float min, float max);
int scalar_write_step_double_minmax(hid_t dataset, double time, int n,
                                    nl_span<const double> values, double min, double max);
// Values hold the c components of each location together.
int nlWriteVectorTimestepFloat(hid_t dataset, double time, int n, int c,
                               nl_span<const float> values);
int nlWriteVectorTimestepDouble(hid_t dataset, double time, int n, int c,
                                nl_span<const double> values);
int vector_write_step_float_minmax(hid_t dataset, double time, int n, int c,
                                   nl_span<const float> values, float min, float max);
int vector_write_step_double_minmax(hid_t dataset, double time, int n, int c,
                                    nl_span<const double> values, double min, double max);

// Adds a step (time, an unwritten row of values, minimum, maximum) and
// tells its number; its values follow in portions.
int scalar_step_init_float(hid_t dataset, double time, int n, float min, float max,
                           std::int64_t& step);
int scalar_write_step_portion(hid_t dataset, std::int64_t step, int count, int first,
                              nl_span<const float> values);
int vector_step_init_float(hid_t dataset, double time, int n, int c, float min, float max,
                           std::int64_t& step);
int vector_write_step_portion(hid_t dataset, std::int64_t step, int count, int c, int first,
                              int first_component, nl_span<const float> values);
// Overwrites a step's minimum and maximum.
int scalar_set_step_minmax_float(hid_t dataset, std::int64_t step, float min, float max);
// Writes floats at the listed values of one step, then recomputes that
// step's minimum and maximum.
int scalar_change_values(hid_t dataset, int step, int count, nl_span<const int> indices,
                         nl_span<const float> values);

// --- step counts and times ----------------------------------------------------------------

// "NumTimes" when present, else the number of stored times (also returned
// as 1 on success).
int nlGetDatasetNumTimes(hid_t dataset, int& count);
// Sets "NumTimes": at least 1 and at most the current number of steps
// (-1 otherwise, nothing written).
int dset_set_num_times(hid_t dataset, int count);
// All valid times; nl_err_dataset unless `count` is their number.
int nlReadDatasetTimes(hid_t dataset, int count, nl_span<double> times);
// Drops every step at `from` or later from every scalar and vector dataset
// group of the open file: a group keeps its earlier steps (its "Times",
// "Values", "Mins" and "Maxs" cut to them), and one that keeps none is
// removed; with `whole`, a group that loses any step is removed. Tells how
// many groups lost steps and the earliest time dropped.
// Each group is cut so that, should the writer stop between two groups or
// two series, every group still reads as a whole one.
int drop_steps_from(hid_t file, double from, bool whole, int& groups_cut, double& first_dropped);

// --- reading values -------------------------------------------------------------------------
// Steps outside the valid ones give nl_err_range. In a sparse dataset,
// values that the step does not store keep what the caller put there.

int nlReadScalarTimestepFloat(hid_t dataset, int step, int n, nl_span<float> values);
int nlReadScalarTimestepDouble(hid_t dataset, int step, int n, nl_span<double> values);
int nlReadScalarTimestepInt(hid_t dataset, int step, int n, nl_span<int> values);
int nlReadVectorTimestepFloat(hid_t dataset, int step, int n, int c, nl_span<float> values);
int nlReadVectorTimestepDouble(hid_t dataset, int step, int n, int c, nl_span<double> values);
// One value over `num_steps` steps from `first_step`. In a sparse dataset
// the value is found in the first step's "Indices"; nl_err_range when that
// step does not store it.
int scalar_read_at_indices(hid_t dataset, int index, int first_step, int num_steps,
                           nl_span<float> values);
int scalar_read_at_indices_double(hid_t dataset, int index, int first_step, int num_steps,
                                  nl_span<double> values);
int scalar_read_at_indices_int(hid_t dataset, int index, int first_step, int num_steps,
                               nl_span<int> values);
int vector_read_at_indices(hid_t dataset, int index, int first_step, int num_steps, int c,
                           nl_span<float> values);
int vector_read_at_indices_double(hid_t dataset, int index, int first_step, int num_steps, int c,
                                  nl_span<double> values);
// The listed values (columns of "Values") over consecutive steps, step by
// step, in the order listed (with all c components for vectors).
int scalar_read_values_at_indices(hid_t dataset, int count, nl_span<const int> indices,
                                  int first_step, int num_steps, nl_span<float> values);
int vector_read_values_at_indices(hid_t dataset, int count, nl_span<const int> indices,
                                  int first_step, int num_steps, int c, nl_span<float> values);

}  // namespace xur
