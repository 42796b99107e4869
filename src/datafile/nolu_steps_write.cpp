// Appending time steps to scalar and vector datasets: the time, a row of
// values and the step's minimum and maximum; portions of a step; changing
// values of a stored step; the "NumTimes" count; dropping the steps from
// a time on.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "datafile/nolu_dataset_util.h"
#include "datafile/nolu_datasets.h"
#include "datafile/nolu_files.h"
#include "datafile/nolu_timestep.h"

namespace xur {

using namespace nolu_detail;

namespace {

// What one append adds: n values (of c components for a vector), stored
// as floats ("Data Type" 0) or doubles (1).
struct step_shape {
  bool vector = false;
  bool doubles = false;
  hsize_t n = 0;
  hsize_t c = 1;
};

// The null value of the dataset, in the values' own precision; false when
// the dataset has none.
template <class T>
bool read_null_value(hid_t dataset, T& null) {
  hdf5_reporting_off quiet;
  h5_handle props = group_handle(H5Gopen2(dataset, "PROPERTIES", H5P_DEFAULT));
  if (!props.valid()) return false;
  if constexpr (std::is_same_v<T, float>)
    return nlReadPropertyFloat(props.get(), "nullvalue", 1, nl_span<float>(&null, 1)) >= 0;
  else
    return prop_read_double(props.get(), "nullvalue", 1, nl_span<double>(&null, 1)) >= 0;
}

// Minimum and maximum over the values that differ from the null value
// (compared exactly), in double precision; both the null value when no
// value was taken (NaN when there is no null value either).
template <class T>
void scalar_min_max(hid_t dataset, const T* values, hsize_t n, double& min, double& max) {
  T null{};
  const bool has_null = read_null_value(dataset, null);
  min = DBL_MAX;
  max = -DBL_MAX;
  for (hsize_t i = 0; i < n; ++i) {
    const T v = values[i];
    if (has_null && v == null) continue;
    if (v < min) min = v;
    if (v > max) max = v;
  }
  if (min > max) min = max = has_null ? static_cast<double>(null) : std::nan("");
}

// Minimum and maximum of the locations' Euclidean magnitudes; components
// equal to the null value are left out (all of them null: magnitude 0).
template <class T>
void vector_min_max(hid_t dataset, const T* values, hsize_t n, hsize_t c, double& min,
                    double& max) {
  T null{};
  const bool has_null = read_null_value(dataset, null);
  min = DBL_MAX;
  max = -DBL_MAX;
  for (hsize_t i = 0; i < n; ++i) {
    double sum = 0.0;
    for (hsize_t k = 0; k < c; ++k) {
      const T v = values[i * c + k];
      if (has_null && v == null) continue;
      sum += static_cast<double>(v) * static_cast<double>(v);
    }
    if (sum < min) min = sum;
    if (sum > max) max = sum;
  }
  min = std::sqrt(min);
  max = std::sqrt(max);
}

// An existing dataset of the group: its stored extent and its class and size.
struct existing {
  bool present = false;
  extent stored;
  H5T_class_t type_class = H5T_NO_CLASS;
  std::size_t type_size = 0;
};

int inspect(hid_t dataset, const char* name, existing& x) {
  h5_handle dset = dataset_handle(open_dataset_quietly(dataset, name));
  x.present = dset.valid();
  if (!x.present) return 0;
  h5_handle space = space_handle(H5Dget_space(dset.get()));
  if (!space.valid() || H5Sis_simple(space.get()) <= 0 ||
      nlpGetDataspaceDims(space.get(), x.stored.rank, x.stored.dims, x.stored.maxdims) < 1)
    return nl_err_dataset;
  h5_handle type = type_handle(H5Dget_type(dset.get()));
  if (!type.valid()) return nl_err_dataset;
  x.type_class = H5Tget_class(type.get());
  x.type_size = H5Tget_size(type.get());
  return 0;
}

// Rows that the writer view will show once "NumTimes" is raised: the
// stored rows, limited to the "NumTimes" found now (when it is 1 or more).
hsize_t rows_for_writer(const existing& x, int num_times) {
  const hsize_t rows = x.stored.dims[0];
  return num_times >= 1 && rows > static_cast<hsize_t>(num_times)
             ? static_cast<hsize_t>(num_times)
             : rows;
}

// Whether one more row fits after `row` rows.
bool can_add_row(const existing& x, hsize_t row) { return row < x.stored.maxdims[0]; }

// A rank-1 record of one entry that grows without limit in chunks of 10.
void series_record(dcparams& dc, int deflate) {
  nlpInitDcParams(dc, 1, true, deflate);
  nlpSetDcParamsAxis(dc, 0, 1, H5S_UNLIMITED, 10);
}

// The series of a dataset as found before an append: "Times", "Values",
// "Mins" and "Maxs", the compression, "NumTimes" (when the attribute is
// there) and the row that the new step takes.
struct step_series {
  existing times, values, mins, maxs;
  int deflate = -1;
  bool counted = false;
  int num_times = -1;
  hsize_t row = 0;
};

// The series of `dataset`, read and checked. The new step goes after the
// rows of "Times"; every other series must end there too, and "NumTimes"
// must count exactly those rows.
int inspect_series(hid_t dataset, const step_shape& s, step_series& x) {
  const std::size_t element_size = s.doubles ? 8 : 4;
  const int rank = s.vector ? 3 : 2;
  if (inspect(dataset, "Times", x.times) < 0 || inspect(dataset, "Values", x.values) < 0 ||
      inspect(dataset, "Mins", x.mins) < 0 || inspect(dataset, "Maxs", x.maxs) < 0)
    return nl_err_dataset;
  const int status = read_compression(dataset, x.deflate);
  if (status < 0) return status;
  if (x.mins.present != x.maxs.present) return nl_err_memory;

  nlpAttributeExists(dataset, "NumTimes", x.counted);
  nltReadNumTimes(dataset, x.num_times);

  const existing& times = x.times;
  const existing& values = x.values;
  const hsize_t row = times.present ? rows_for_writer(times, x.num_times) : 0;
  x.row = row;
  if (times.present && (times.stored.rank != 1 || times.type_class != H5T_FLOAT ||
                        !can_add_row(times, row)))
    return nl_err_dataset;
  if (values.present) {
    if (values.stored.rank != rank || values.type_class != H5T_FLOAT ||
        values.type_size != element_size || values.stored.dims[1] != s.n ||
        (s.vector && values.stored.dims[2] != s.c) ||
        rows_for_writer(values, x.num_times) != row || !can_add_row(values, row))
      return nl_err_dataset;
  } else if (row != 0) {
    return nl_err_dataset;
  }
  for (const existing* e : {&x.mins, &x.maxs}) {
    if (!e->present) {
      if (row != 0) return nl_err_dataset;
      continue;
    }
    if (e->stored.rank != 1 || e->type_class != H5T_FLOAT || e->type_size != element_size ||
        rows_for_writer(*e, x.num_times) != row || !can_add_row(*e, row))
      return nl_err_dataset;
  }
  if (x.counted && static_cast<long long>(x.num_times) != static_cast<long long>(row))
    return nl_err_dataset;
  return 0;
}

int append_time(hid_t dataset, const step_series& x, double time) {
  if (x.times.present) return nltAppendDset1DDouble(dataset, "Times", 1, nl_span<const double>(&time, 1));
  dcparams dc;
  series_record(dc, x.deflate);
  return nlpCreateWriteDsetDouble(dataset, "Times", dc, nl_span<const double>(&time, 1));
}

// The first "Values": one row, of fixed width unless the group asks to
// extend it with a fill value (scalars only); its "Data Type".
int create_values(hid_t dataset, const step_shape& s, int deflate) {
  const hid_t element = s.doubles ? nlpGetFileDoubleType() : H5T_NATIVE_FLOAT;
  float fill = 0.0f;
  const bool extendable =
      !s.vector && nlpReadAttributeFloat(dataset, "DatasetExtendFillValue", 1,
                                         nl_span<float>(&fill, 1)) >= 0;
  const double fill_double = fill;
  dcparams dc;
  nlpInitDcParams(dc, s.vector ? 3 : 2, true, deflate);
  nlpSetDcParamsAxis(dc, 0, 1, H5S_UNLIMITED, 1);
  if (extendable) {
    nlpSetDcParamsAxis(dc, 1, s.n, H5S_UNLIMITED, std::min<hsize_t>(s.n, 50));
    if (s.doubles)
      nlpSetDcParamsFill(dc, H5T_NATIVE_DOUBLE, &fill_double);
    else
      nlpSetDcParamsFill(dc, H5T_NATIVE_FLOAT, &fill);
  } else {
    nlpSetDcParamsAxis(dc, 1, s.n, s.n, s.n);
  }
  if (s.vector) nlpSetDcParamsAxis(dc, 2, s.c, s.c, s.c);
  hid_t id = -1;
  hid_t created = nlpCreateDset(dataset, "Values", dc, element, id);
  if (created < 0) return static_cast<int>(created);
  if (H5Dclose(id) < 0) return nl_err_dataset;
  const int data_type = s.doubles ? 1 : 0;
  return nlpWriteAttributeInt(dataset, "Data Type", 1, nl_span<const int>(&data_type, 1));
}

// A row more of "Values", not written.
int grow_values(hid_t dataset, const step_shape& s, const step_series& x) {
  if (!x.values.present) return create_values(dataset, s, x.deflate);
  const hid_t element = s.doubles ? nlpGetFileDoubleType() : H5T_NATIVE_FLOAT;
  if (s.vector) return nltGrowDset3DRows(dataset, "Values", element, 1, s.n, s.c);
  return nltGrowDset2DRows(dataset, "Values", element, 1, s.n);
}

// The step's minimum and maximum, stored as floats (rounded) for "Data
// Type" 0, as doubles for 1.
int append_extremes(hid_t dataset, const step_shape& s, const step_series& x, double min, double max) {
  const float min_float = static_cast<float>(min), max_float = static_cast<float>(max);
  int status;
  if (!x.mins.present) {
    dcparams dc;
    series_record(dc, x.deflate);
    status = s.doubles
                 ? nlpCreateWriteDsetDouble(dataset, "Mins", dc, nl_span<const double>(&min, 1))
                 : nlpCreateWriteDsetFloat(dataset, "Mins", dc, nl_span<const float>(&min_float, 1));
    if (status >= 0)
      status = s.doubles
                   ? nlpCreateWriteDsetDouble(dataset, "Maxs", dc, nl_span<const double>(&max, 1))
                   : nlpCreateWriteDsetFloat(dataset, "Maxs", dc,
                                             nl_span<const float>(&max_float, 1));
  } else {
    status = s.doubles
                 ? nltAppendDset1DDouble(dataset, "Mins", 1, nl_span<const double>(&min, 1))
                 : nltAppendDset1DFloat(dataset, "Mins", 1, nl_span<const float>(&min_float, 1));
    if (status >= 0)
      status = s.doubles
                   ? nltAppendDset1DDouble(dataset, "Maxs", 1, nl_span<const double>(&max, 1))
                   : nltAppendDset1DFloat(dataset, "Maxs", 1, nl_span<const float>(&max_float, 1));
  }
  return status;
}

// Adds the step's time, its row of "Values" (not written) and its minimum
// and maximum, and tells its number. Everything that can make the append
// fail is checked before the file is touched, so that a refused step
// leaves "Times", "Values", "Mins", "Maxs" and "NumTimes" as they were.
int prepare_step(hid_t dataset, double time, const step_shape& s, double min, double max,
                 std::int64_t& step) {
  step = 0;
  if (s.n < 1 || s.c < 1) return nl_err_count;
  if (!(s.vector ? is_vector_group(dataset) : is_scalar_group(dataset))) return nl_err_dataset;
  step_series x;
  int status = inspect_series(dataset, s, x);
  if (status < 0) return status;

  // From here on the file changes.
  status = nltIncrementNumTimes(dataset);
  if (status < 0) return status;
  status = append_time(dataset, x, time);
  if (status < 0) return status;
  status = grow_values(dataset, s, x);
  if (status < 0) return status;
  status = append_extremes(dataset, s, x, min, max);
  if (status < 0) return status;
  step = static_cast<std::int64_t>(x.row) + 1;
  return 1;
}

// Writes the values of a prepared step from value (and component) `first`.
int write_step_values(hid_t dataset, const step_shape& s, std::int64_t step, hsize_t count,
                      hsize_t first, hsize_t first_component, const void* values,
                      std::size_t nbytes) {
  if (step < 1 || first < 1 || first_component < 1) return nl_err_range;
  const hid_t memory = s.doubles ? H5T_NATIVE_DOUBLE : H5T_NATIVE_FLOAT;
  const auto row = static_cast<hsize_t>(step - 1);
  if (s.vector)
    return nlpWriteDset3DRows(dataset, "Values", memory, row, 1, first - 1, count,
                              first_component - 1, s.c, values, nbytes);
  return nlpWriteDset2DRows(dataset, "Values", memory, row, 1, first - 1, count, values, nbytes);
}

// A whole step: checked against the caller's values, prepared, written.
template <class T>
int append_step(hid_t dataset, double time, const step_shape& s, nl_span<const T> values,
                const double* given_min, const double* given_max) {
  if (s.n < 1 || s.c < 1) return nl_err_count;
  if (values.size() / s.c < s.n) return nl_err_range;
  double min = 0.0, max = 0.0;
  if (given_min) {
    min = *given_min;
    max = *given_max;
  } else if (s.vector) {
    vector_min_max(dataset, values.data(), s.n, s.c, min, max);
  } else {
    scalar_min_max(dataset, values.data(), s.n, min, max);
  }
  std::int64_t step = 0;
  int status = prepare_step(dataset, time, s, min, max, step);
  if (status < 0) return status;
  return write_step_values(dataset, s, step, s.n, 1, 1, values.data(), values.size() * sizeof(T));
}

step_shape scalar_shape(int n, bool doubles) {
  step_shape s;
  s.doubles = doubles;
  s.n = n < 1 ? 0 : static_cast<hsize_t>(n);
  return s;
}

step_shape vector_shape(int n, int c, bool doubles) {
  step_shape s = scalar_shape(n, doubles);
  s.vector = true;
  s.c = c < 1 ? 0 : static_cast<hsize_t>(c);
  return s;
}

}  // namespace

// --- whole steps ------------------------------------------------------------------------

int nlWriteScalarTimestepFloat(hid_t dataset, double time, int n, nl_span<const float> values) {
  return append_step(dataset, time, scalar_shape(n, false), values, nullptr, nullptr);
}

int nlWriteScalarTimestepDouble(hid_t dataset, double time, int n, nl_span<const double> values) {
  return append_step(dataset, time, scalar_shape(n, true), values, nullptr, nullptr);
}

int scalar_write_step_float_minmax(hid_t dataset, double time, int n, nl_span<const float> values,
                                   float min, float max) {
  const double lo = min, hi = max;
  return append_step(dataset, time, scalar_shape(n, false), values, &lo, &hi);
}

int scalar_write_step_double_minmax(hid_t dataset, double time, int n,
                                    nl_span<const double> values, double min, double max) {
  return append_step(dataset, time, scalar_shape(n, true), values, &min, &max);
}

int nlWriteVectorTimestepFloat(hid_t dataset, double time, int n, int c,
                               nl_span<const float> values) {
  return append_step(dataset, time, vector_shape(n, c, false), values, nullptr, nullptr);
}

int nlWriteVectorTimestepDouble(hid_t dataset, double time, int n, int c,
                                nl_span<const double> values) {
  return append_step(dataset, time, vector_shape(n, c, true), values, nullptr, nullptr);
}

int vector_write_step_float_minmax(hid_t dataset, double time, int n, int c,
                                   nl_span<const float> values, float min, float max) {
  const double lo = min, hi = max;
  return append_step(dataset, time, vector_shape(n, c, false), values, &lo, &hi);
}

int vector_write_step_double_minmax(hid_t dataset, double time, int n, int c,
                                    nl_span<const double> values, double min, double max) {
  return append_step(dataset, time, vector_shape(n, c, true), values, &min, &max);
}

// --- portions -----------------------------------------------------------------------------

int scalar_step_init_float(hid_t dataset, double time, int n, float min, float max,
                           std::int64_t& step) {
  return prepare_step(dataset, time, scalar_shape(n, false), min, max, step);
}

int scalar_write_step_portion(hid_t dataset, std::int64_t step, int count, int first,
                              nl_span<const float> values) {
  if (count < 0 || first < 1) return nl_err_range;
  return write_step_values(dataset, scalar_shape(1, false), step, static_cast<hsize_t>(count),
                           static_cast<hsize_t>(first), 1, values.data(),
                           values.size() * sizeof(float));
}

int vector_step_init_float(hid_t dataset, double time, int n, int c, float min, float max,
                           std::int64_t& step) {
  return prepare_step(dataset, time, vector_shape(n, c, false), min, max, step);
}

int vector_write_step_portion(hid_t dataset, std::int64_t step, int count, int c, int first,
                              int first_component, nl_span<const float> values) {
  if (count < 0 || c < 0 || first < 1 || first_component < 1) return nl_err_range;
  step_shape s = vector_shape(1, 1, false);
  s.c = static_cast<hsize_t>(c);
  return write_step_values(dataset, s, step, static_cast<hsize_t>(count),
                           static_cast<hsize_t>(first), static_cast<hsize_t>(first_component),
                           values.data(), values.size() * sizeof(float));
}

int scalar_set_step_minmax_float(hid_t dataset, std::int64_t step, float min, float max) {
  if (step < 1) return nl_err_range;
  const auto entry = static_cast<hsize_t>(step - 1);
  int status = nlpWriteDset1DFloatPortion(dataset, "Mins", entry, 1, nl_span<const float>(&min, 1));
  if (status < 0) return status;
  return nlpWriteDset1DFloatPortion(dataset, "Maxs", entry, 1, nl_span<const float>(&max, 1));
}

int scalar_change_values(hid_t dataset, int step, int count, nl_span<const int> indices,
                         nl_span<const float> values) {
  if (count < 0 || indices.size() < static_cast<std::size_t>(count) ||
      values.size() < static_cast<std::size_t>(count))
    return nl_err_range;
  // The step and every index are checked before anything is written.
  int num_times = 0;
  int status = nlGetDatasetNumTimes(dataset, num_times);
  if (status < 0) return status;
  if (step < 1 || step > num_times) return nl_err_range;
  int n = 0;
  status = dset_get_num_values(dataset, n);
  if (status < 0) return status;

  std::vector<hsize_t> points;
  points.reserve(2 * static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const int index = indices[static_cast<std::size_t>(k)];
    if (index < 1) return nl_err_range;
    points.push_back(static_cast<hsize_t>(step - 1));
    points.push_back(static_cast<hsize_t>(index - 1));
  }
  std::vector<float> changed(values.data(), values.data() + count);
  status = nltAccessDsetFloatElements(dataset, "Values", 2, static_cast<hsize_t>(count), points,
                                      nlt_access::write, changed);
  if (status < 0) return status;

  std::vector<float> row(static_cast<std::size_t>(n));
  status = nlReadScalarTimestepFloat(dataset, step, n, row);
  if (status < 0) return status;
  double min = 0.0, max = 0.0;
  scalar_min_max(dataset, row.data(), row.size(), min, max);
  if (has_dataset(dataset, "Mins") && has_dataset(dataset, "Maxs"))
    return scalar_set_step_minmax_float(dataset, step, static_cast<float>(min),
                                        static_cast<float>(max));
  return status;
}

// --- step counts -----------------------------------------------------------------------------

int nlGetDatasetNumTimes(hid_t dataset, int& count) {
  count = 0;
  if (!is_dataset_group(dataset)) return nl_err_dataset;
  bool counted = false;
  nlpAttributeExists(dataset, "NumTimes", counted);
  if (counted) {
    int num_times = 0;
    int status = nlpReadAttributeInt(dataset, "NumTimes", 1, nl_span<int>(&num_times, 1));
    if (status < 0) return status;
    count = num_times;
    return 1;
  }
  extent e;
  if (nltGetSimpleDataspaceInfoFromName(dataset, "Times", nlt_view::none, e.rank, e.dims,
                                        e.maxdims) < 0 ||
      e.rank != 1)
    return nl_err_dataset;
  count = static_cast<int>(e.dims[0]);
  return 1;
}

int dset_set_num_times(hid_t dataset, int count) {
  // A count below 1 would put the next step on row 0 of "Values" but at
  // the end of "Times".
  if (count < 1) return -1;
  int current = 0;
  int status = nlGetDatasetNumTimes(dataset, current);
  if (status < 0 || current < 0) {
    extent e;
    status = nltGetSimpleDataspaceInfoFromName(dataset, "Values", nlt_view::none, e.rank, e.dims,
                                               e.maxdims);
    if (status < 0) return status;
    if (e.rank < 1) return nl_err_dataset;
    if (static_cast<hsize_t>(count) > e.dims[0]) return -1;
  } else if (count > current) {
    return -1;
  }
  return nlpWriteAttributeInt(dataset, "NumTimes", 1, nl_span<const int>(&count, 1));
}

int nlReadDatasetTimes(hid_t dataset, int count, nl_span<double> times) {
  if (!is_dataset_group(dataset) || count < 0) return nl_err_dataset;
  return nltReadDset1DDoublePart(dataset, "Times", static_cast<hsize_t>(count), times);
}

}  // namespace xur

// --- dropping the steps from a time on ------------------------------------------------------

namespace xur {

using namespace nolu_detail;

namespace {

// Cuts one series of a dataset group ("Times", "Values", ...) to its first
// `rows` rows; a series that holds no more is left as it is.
int cut_series(hid_t dataset, const char* name, hsize_t rows) {
  if (!has_dataset(dataset, name)) return 0;
  h5_handle d = dataset_handle(H5Dopen2(dataset, name, H5P_DEFAULT));
  if (!d.valid()) return nl_err_dataset;
  int rank = 0;
  std::vector<hsize_t> dims, maxdims;
  {
    h5_handle space = space_handle(H5Dget_space(d.get()));
    if (!space.valid() || nlpGetDataspaceDims(space.get(), rank, dims, maxdims) < 0 || rank < 1)
      return nl_err_dataset;
  }
  if (dims[0] <= rows) return 0;
  dims[0] = rows;
  const int status = H5Dset_extent(d.get(), dims.data()) < 0 ? nl_err_dataset : 0;
  return with_close(status, d.close());
}

// The steps of one dataset group from `from` on: how many it keeps, how
// many go and the time of the first that goes. A group that keeps none is
// unlinked whole by the caller.
int steps_from(hid_t dataset, double from, int& kept, int& dropped, double& first) {
  kept = dropped = 0;
  int count = 0;
  int status = nlGetDatasetNumTimes(dataset, count);
  if (status < 0) return status;
  std::vector<double> times(static_cast<std::size_t>(std::max(count, 0)));
  if (count > 0) {
    status = nlReadDatasetTimes(dataset, count, nl_span<double>(times.data(), times.size()));
    if (status < 0) return status;
  }
  while (kept < count && times[static_cast<std::size_t>(kept)] < from) ++kept;
  dropped = count - kept;
  if (dropped > 0) first = times[static_cast<std::size_t>(kept)];
  return 0;
}

// Cuts a dataset group to its first `kept` steps (1 or more). The count is
// set first: a file left between the cuts reads as the steps kept, and
// takes the next step after them. A group that had no count loses it again
// once every series is cut.
int cut_steps(hid_t dataset, int kept) {
  bool counted = false;
  nlpAttributeExists(dataset, "NumTimes", counted);
  int status = nlpWriteAttributeInt(dataset, "NumTimes", 1, nl_span<const int>(&kept, 1));
  if (status < 0) return status;
  for (const char* name : {"Times", "Values", "Mins", "Maxs"}) {
    status = cut_series(dataset, name, static_cast<hsize_t>(kept));
    if (status < 0) return status;
  }
  if (!counted && H5Adelete(dataset, "NumTimes") < 0) return nl_err_dataset;
  return 0;
}

// The paths of every scalar and vector dataset group below `loc`.
int dataset_group_paths(hid_t loc, std::vector<std::string>& paths) {
  paths.clear();
  for (const bool scalar : {true, false}) {
    int count = 0, width = 0;
    int status = scalar ? scalar_count_groups(loc, count, width) : vector_count_groups(loc, count, width);
    if (status < 0) return status;
    if (count < 1) continue;
    std::vector<char> text(static_cast<std::size_t>(count) * static_cast<std::size_t>(width), '\0');
    const nl_span<char> slots(text.data(), text.size());
    status = scalar ? scalar_group_paths(loc, count, width, slots) : vector_group_paths(loc, count, width, slots);
    if (status < 0) return status;
    for (int i = 0; i < count; ++i) {
      const char* slot = text.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(width);
      paths.emplace_back(slot, ::strnlen(slot, static_cast<std::size_t>(width)));
    }
  }
  return 0;
}

}  // namespace

int drop_steps_from(hid_t file, double from, bool whole, int& groups_cut, double& first_dropped) {
  groups_cut = 0;
  first_dropped = 0.0;
  std::vector<std::string> paths;
  int status = dataset_group_paths(file, paths);
  if (status < 0) return status;
  for (const std::string& path : paths) {
    int kept = 0, dropped = 0;
    double first = 0.0;
    {
      h5_handle group = group_handle(H5Gopen2(file, path.c_str(), H5P_DEFAULT));
      if (!group.valid()) return nl_err_dataset;
      status = steps_from(group.get(), from, kept, dropped, first);
      if (status < 0) return status;
      if (dropped == 0) continue;
      if (whole) kept = 0;
      if (kept > 0) {
        status = cut_steps(group.get(), kept);
        status = with_close(status, group.close());
        if (status < 0) return status;
      }
    }
    // Nothing kept: the group goes whole, in one step.
    if (kept == 0 && H5Ldelete(file, path.c_str(), H5P_DEFAULT) < 0) return nl_err_dataset;
    if (groups_cut == 0 || first < first_dropped) first_dropped = first;
    ++groups_cut;
  }
  return 1;
}

}  // namespace xur
