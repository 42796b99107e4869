// Reading the time steps of scalar and vector datasets, dense or sparse:
// whole steps, one value over steps, listed values over steps.

#include <algorithm>
#include <type_traits>

#include "datafile/nolu_dataset_util.h"
#include "datafile/nolu_datasets.h"
#include "datafile/nolu_timestep.h"

namespace xur {

using namespace nolu_detail;

namespace {

// A rectangle of the rank-2 "Values" (or "Indices") in the memory type T.
template <class T>
int read_rect(hid_t dataset, const char* name, hsize_t row, hsize_t col, hsize_t rows,
              hsize_t cols, nl_span<T> out) {
  // The memory type is settled at compile time, so each instantiation keeps one branch. All three
  // fill `out` row after row, with `cols` values to a row.
  if constexpr (std::is_same_v<T, float>) {
    return nltReadDset2DFloatPart(dataset, name, row, col, rows, cols, out);
  } else if constexpr (std::is_same_v<T, int>) {
    return nltReadDset2DIntPart(dataset, name, row, col, rows, cols, out);
  } else {
    // Doubles are read a row at a time.
    if (rows > 0 && out.size() / rows < cols) return nl_err_range;
    // Row r lands at out[r * cols]: with cols = 4, row 2 fills out[8] to out[11]. A failure
    // part-way leaves the rows already read in `out`.
    for (hsize_t r = 0; r < rows; ++r) {
      int status = nltReadDset2DDoublePortion(
          dataset, name, row + r, col, cols,
          nl_span<double>(out.data() + r * cols, static_cast<std::size_t>(cols)));
      if (status < 0) return status;
    }
    return 0;
  }
}

// A box of the rank-3 "Values" in the memory type T.
// Vector values are floating point only.
template <class T>
int read_box(hid_t dataset, hsize_t row, hsize_t rows, hsize_t col, hsize_t cols, hsize_t c,
             nl_span<T> out) {
  // The last branch is there for int: read_step chooses between scalar and vector at run time, so
  // read_step<int> has to compile a read_box<int> even though the int readers pass c = 0 and never
  // reach it.
  if constexpr (std::is_same_v<T, float>)
    return nltReadDset3DFloatPart(dataset, "Values", row, rows, col, cols, 0, c, out);
  else if constexpr (std::is_same_v<T, double>)
    return nltReadDset3DDoublePart(dataset, "Values", row, rows, col, cols, 0, c, out);
  else
    return nl_err_dataset;
}

// The width of the sparse "Values" as the reader view shows it.
int sparse_width(hid_t dataset, int rank, hsize_t& m) {
  // The rank is checked before dims[1] is used, so a scalar dataset must show rank 2 and a vector
  // dataset rank 3. dims[1] is then the number of entries in one row, not the number of values in
  // the dataset.
  extent e;
  if (nltGetSimpleDataspaceInfoFromName(dataset, "Values", nlt_view::reader, e.rank, e.dims,
                                        e.maxdims) < 0 ||
      e.rank != rank)
    return nl_err_dataset;
  m = e.dims[1];
  return 0;
}

// One step (values first..first + n - 1, c components each; c = 0 for a
// scalar dataset). A sparse step is read in blocks of entries: each entry
// whose index lies in the asked range moves to its position; positions
// that no entry names keep the caller's values.
template <class T>
int read_step(hid_t dataset, int step, int first, int n, int c, nl_span<T> out) {
  // c alone selects the layout, and the group's type must agree with it before anything is read.
  const bool vector = c > 0;
  if (!(vector ? is_vector_group(dataset) : is_scalar_group(dataset))) return nl_err_dataset;
  // Steps and values count from 1. Rejecting smaller ones here keeps the subtractions below from
  // wrapping to huge unsigned offsets. n = 0 is allowed.
  if (step < 1 || first < 1 || n < 0 || (vector && c < 1)) return nl_err_range;
  const auto width = static_cast<hsize_t>(vector ? c : 1);
  const auto count = static_cast<hsize_t>(n);
  // Dividing the buffer size avoids a product that could overflow. For n = 10 and c = 3, a buffer
  // of 29 gives 29 / 3 = 9 and is refused, while 30 passes.
  if (out.size() / width < count) return nl_err_range;
  const auto row = static_cast<hsize_t>(step - 1);

  // Without "Indices" the column is simply the value's number less one, so the asked range is one
  // contiguous block and goes straight into `out`.
  if (!has_dataset(dataset, "Indices")) {
    int status = vector ? read_box(dataset, row, 1, first - 1, count, width, out)
                        : read_rect(dataset, "Values", row, first - 1, 1, count, out);
    return vector && status >= 0 ? 1 : status;
  }

  // From here on the columns are entries, not value numbers, so the whole row has to be searched
  // for the asked range.
  hsize_t m = 0;
  int status = sparse_width(dataset, vector ? 3 : 2, m);
  if (status < 0) return status;
  const hsize_t block = sparse_block_size();
  std::vector<int> index;
  std::vector<T> stored;
  for (hsize_t begin = 0; begin < m; begin += block) {
    // The last block may be short: with blocks of 1000 and m = 2500, the reads begin at 0, 1000
    // and 2000 and take 1000, 1000 and 500 entries.
    const hsize_t entries = std::min(block, m - begin);
    index.assign(static_cast<std::size_t>(entries), -1);
    stored.assign(static_cast<std::size_t>(entries * width), T{});
    status = nltReadDset2DIntPart(dataset, "Indices", row, begin, 1, entries, index);
    if (status < 0) return status;
    // T is spelled out because it cannot be deduced from a std::vector argument that converts to a
    // span. The columns must match those just read from "Indices", since entry j of both belongs
    // together.
    status = vector ? read_box<T>(dataset, row, 1, begin, entries, width, stored)
                    : read_rect<T>(dataset, "Values", row, begin, 1, entries, stored);
    if (status < 0) return status;
    for (hsize_t j = 0; j < entries; ++j) {
      // The wider type keeps first + n - 1 from overflowing int when `first` is near the top of
      // its range.
      const long long i = index[static_cast<std::size_t>(j)];
      if (i == -1 || i < first || i > static_cast<long long>(first) + n - 1) continue;
      // For first = 1 and width = 3, index 4 gives at = 9, so its components go to out[9] to
      // out[11]. If two entries name the same value, the later one overwrites the earlier.
      const auto at = static_cast<std::size_t>(i - first) * width;
      for (hsize_t k = 0; k < width; ++k)
        out[at + k] = stored[static_cast<std::size_t>(j * width + k)];
    }
    // Leaving before `begin` advances means the addition cannot wrap past the end of hsize_t when
    // the block size is very large.
    if (m - begin <= block) break;
  }
  // A vector step reports 1, a scalar step the status of its last read. With m = 0 nothing is read
  // and `out` stays untouched.
  return vector ? 1 : status;
}

// The column of value `index` in row `row` of a sparse dataset: the first
// entry of that row of "Indices" that names it. nl_err_range when the row
// does not store the value.
int nlFindStoredPosition(hid_t dataset, int index, hsize_t row, hsize_t& column) {
  // "Indices" has rank 2 for vectors as well as scalars, because all components of a value share
  // one entry.
  extent e;
  if (nltGetSimpleDataspaceInfoFromName(dataset, "Indices", nlt_view::reader, e.rank, e.dims,
                                        e.maxdims) < 0 ||
      e.rank != 2)
    return nl_err_dataset;
  const hsize_t m = e.dims[1];
  const hsize_t block = sparse_block_size();
  std::vector<int> entries;
  for (hsize_t begin = 0; begin < m; begin += block) {
    const hsize_t count = std::min(block, m - begin);
    entries.assign(static_cast<std::size_t>(count), -1);
    int status = nltReadDset2DIntPart(dataset, "Indices", row, begin, 1, count, entries);
    if (status < 0) return status;
    auto found = std::find(entries.begin(), entries.end(), index);
    if (found != entries.end()) {
      // The match is relative to its block: offset 5 in the block beginning at 1000 is column
      // 1005. `column` is written only on success.
      column = begin + static_cast<hsize_t>(found - entries.begin());
      return 0;
    }
    if (m - begin <= block) break;
  }
  return nl_err_range;
}

// One value over `num_steps` steps (c components for a vector, c = 0 for
// a scalar).
template <class T>
int read_at_index(hid_t dataset, int index, int first_step, int num_steps, int c,
                  nl_span<T> out) {
  const bool vector = c > 0;
  if (!(vector ? is_vector_group(dataset) : is_scalar_group(dataset))) return nl_err_dataset;
  if (index < 1 || first_step < 1 || num_steps < 0 || (vector && c < 1)) return nl_err_range;
  const auto row = static_cast<hsize_t>(first_step - 1);
  // This is the dense column. A sparse dataset replaces it with the position found in "Indices".
  hsize_t column = static_cast<hsize_t>(index - 1);
  if (has_dataset(dataset, "Indices")) {
    int status = nlFindStoredPosition(dataset, index, row, column);
    if (status < 0) return status;
  }
  const auto steps = static_cast<hsize_t>(num_steps);
  // The selection is one column wide and `steps` rows high, so `out` receives the steps in order,
  // with c consecutive components for each step of a vector.
  if (vector) return read_box(dataset, row, steps, column, 1, static_cast<hsize_t>(c), out);
  return read_rect(dataset, "Values", row, column, steps, 1, out);
}

// The points (step, value[, component]) of listed values over steps, step
// by step, in the order listed.
int listed_values(hid_t dataset, int count, nl_span<const int> indices, int first_step,
                  int num_steps, int c, nl_span<float> out) {
  const bool vector = c > 0;
  if (!(vector ? is_vector_group(dataset) : is_scalar_group(dataset))) return nl_err_dataset;
  if (count < 0 || num_steps < 0 || first_step < 1 || (vector && c < 1) ||
      indices.size() < static_cast<std::size_t>(count))
    return nl_err_range;
  const int rank = vector ? 3 : 2;
  const auto width = static_cast<hsize_t>(vector ? c : 1);
  // One point is needed per stored number: 2 steps of 3 listed values with 3 components make 18
  // points, and `out` must hold as many.
  const hsize_t npoints = static_cast<hsize_t>(num_steps) * static_cast<hsize_t>(count) * width;
  if (npoints > out.size()) return nl_err_range;
  // The coordinates lie flat in one list, `rank` of them to a point.
  std::vector<hsize_t> points;
  points.reserve(static_cast<std::size_t>(npoints) * static_cast<std::size_t>(rank));
  for (int j = 0; j < num_steps; ++j) {
    for (int k = 0; k < count; ++k) {
      const int index = indices[static_cast<std::size_t>(k)];
      // An index below 1 would wrap when made zero-based. The list is complete before the dataset
      // is accessed, so a bad index leaves `out` unchanged.
      if (index < 1) return nl_err_range;
      for (hsize_t comp = 0; comp < width; ++comp) {
        // With first_step = 5, num_steps = 2 and indices {7, 2}, a scalar dataset gets the points
        // (4,6), (4,1), (5,6), (5,1).
        points.push_back(static_cast<hsize_t>(first_step - 1 + j));
        points.push_back(static_cast<hsize_t>(index - 1));
        if (vector) points.push_back(comp);
      }
    }
  }
  return nltAccessDsetFloatElements(dataset, "Values", rank, npoints, points, nlt_access::read,
                                    out);
}

}  // namespace

// The fixed arguments ask for values 1 to n and, through c = 0, for a scalar group. For a sparse
// dataset the caller should fill `values` beforehand, as positions without an entry are not set.
int nlReadScalarTimestepFloat(hid_t dataset, int step, int n, nl_span<float> values) {
  return read_step(dataset, step, 1, n, 0, values);
}

int nlReadScalarTimestepDouble(hid_t dataset, int step, int n, nl_span<double> values) {
  return read_step(dataset, step, 1, n, 0, values);
}

int nlReadScalarTimestepInt(hid_t dataset, int step, int n, nl_span<int> values) {
  return read_step(dataset, step, 1, n, 0, values);
}

int nlReadVectorTimestepFloat(hid_t dataset, int step, int n, int c, nl_span<float> values) {
  // A c of 0 would make read_step treat the request as scalar, so it has to be refused here.
  if (c < 1) return nl_err_range;
  return read_step(dataset, step, 1, n, c, values);
}

int nlReadVectorTimestepDouble(hid_t dataset, int step, int n, int c, nl_span<double> values) {
  if (c < 1) return nl_err_range;
  return read_step(dataset, step, 1, n, c, values);
}

int scalar_read_at_indices(hid_t dataset, int index, int first_step, int num_steps,
                           nl_span<float> values) {
  return read_at_index(dataset, index, first_step, num_steps, 0, values);
}

// Each step is a separate read of one value here, because read_rect takes doubles row by row.
int scalar_read_at_indices_double(hid_t dataset, int index, int first_step, int num_steps,
                                  nl_span<double> values) {
  return read_at_index(dataset, index, first_step, num_steps, 0, values);
}

int scalar_read_at_indices_int(hid_t dataset, int index, int first_step, int num_steps,
                               nl_span<int> values) {
  return read_at_index(dataset, index, first_step, num_steps, 0, values);
}

int vector_read_at_indices(hid_t dataset, int index, int first_step, int num_steps, int c,
                           nl_span<float> values) {
  // Checked before the call, since read_at_index would take c = 0 for a scalar request.
  if (c < 1) return nl_err_range;
  return read_at_index(dataset, index, first_step, num_steps, c, values);
}

int vector_read_at_indices_double(hid_t dataset, int index, int first_step, int num_steps, int c,
                                  nl_span<double> values) {
  if (c < 1) return nl_err_range;
  return read_at_index(dataset, index, first_step, num_steps, c, values);
}

int scalar_read_values_at_indices(hid_t dataset, int count, nl_span<const int> indices,
                                  int first_step, int num_steps, nl_span<float> values) {
  return listed_values(dataset, count, indices, first_step, num_steps, 0, values);
}

int vector_read_values_at_indices(hid_t dataset, int count, nl_span<const int> indices,
                                  int first_step, int num_steps, int c, nl_span<float> values) {
  // listed_values also reads c = 0 as scalar and would build points of two coordinates instead of
  // three.
  if (c < 1) return nl_err_range;
  return listed_values(dataset, count, indices, first_step, num_steps, c, values);
}

}  // namespace xur
