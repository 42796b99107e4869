// Scalar and vector datasets and their time steps: layout as h5dump shows
// it, minima and maxima against numpy, the "NumTimes" views, refused
// appends, sparse datasets written by h5py, widening, units, activity
// flags, re-creation, portions and the readers.

#include <cmath>

#include "datafile/nolu_timestep.h"
#include "nolu_fixture.h"

namespace xur::test {
namespace {

using Datasets = NoluTest;

// The value the expected arrays use for "no data". A step holding nothing else is expected to
// report it as both minimum and maximum. It is a whole number that float holds exactly, so the
// plain equality checks on it are sound.
constexpr float null = -999.0f;

// The same data is checked by three routes: the library's own readers, the text of h5dump, and a
// recomputation in numpy. A writer and reader that agree on a wrong layout would pass the first
// route but not the other two.
TEST_F(Datasets, steps_are_stored_as_h5dump_shows_with_extremes_matching_numpy) {
  XUR_NEED_TOOL("h5dump");
  XUR_NEED_H5PY();
  hid_t depth = make_scalar("Datasets/Depth");
  set_null(depth);
  // The three rows cover nulls mixed in, mostly nulls and nothing but nulls. Without the nulls,
  // row one runs from -0.5 to 7 and row two from 2 to 5; row three has nothing left and falls back
  // to the null value.
  const std::vector<std::vector<float>> steps = {
      {1.5f, null, 3.25f, -0.5f, null, 7.0f},
      {5.0f, null, 2.0f, null, null, null},
      {null, null, null, null, null, null},
  };
  for (std::size_t s = 0; s < steps.size(); ++s)
    ASSERT_GE(nlWriteScalarTimestepFloat(depth, 0.5 * static_cast<double>(s), 6, steps[s]), 0);
  int count = 0;
  ASSERT_EQ(nlGetDatasetNumTimes(depth, count), 1);
  EXPECT_EQ(count, 3);
  std::vector<float> mins(3), maxs(3);
  ASSERT_GE(dset_read_mins_float(depth, 3, mins), 0);
  ASSERT_GE(dset_read_maxs_float(depth, 3, maxs), 0);
  EXPECT_EQ(mins, (std::vector<float>{-0.5f, 2.0f, null}));
  EXPECT_EQ(maxs, (std::vector<float>{7.0f, 5.0f, null}));
  for (int s = 1; s <= 3; ++s) {
    std::vector<float> back(6);
    // Steps count from 1 while the vector of rows counts from 0, hence the `s - 1` below.
    ASSERT_GE(nlReadScalarTimestepFloat(depth, s, 6, back), 0);
    EXPECT_EQ(back, steps[static_cast<std::size_t>(s - 1)]);
    std::vector<double> wide(6);
    ASSERT_GE(nlReadScalarTimestepDouble(depth, s, 6, wide), 0);
    // Every float converts to double without loss, so reading the stored floats as doubles has to
    // match exactly, with no tolerance.
    EXPECT_EQ(wide, std::vector<double>(back.begin(), back.end()));
  }
  std::vector<double> times(3);
  ASSERT_GE(nlReadDatasetTimes(depth, 3, times), 0);
  EXPECT_EQ(times, (std::vector<double>{0.0, 0.5, 1.0}));
  H5Gclose(depth);
  EXPECT_EQ(error_count(), 0);  // the probes along the way are quiet

  // Vectors: minimum and maximum of the magnitudes; a location whose
  // components are all null counts as 0.
  hid_t vel = make_vector("Datasets/Vel");
  set_null(vel);
  // The two locations are (3, 4) and (0, 1), so the magnitudes are 5 and 1.
  ASSERT_GE(nlWriteVectorTimestepFloat(vel, 0.0, 2, 2, std::vector<float>{3, 4, 0, 1}), 0);
  // Were the nulls taken as numbers, (-999, -999) would have a magnitude near 1413 and the minimum
  // would be 5. The expected 0 shows that they are not.
  ASSERT_GE(nlWriteVectorTimestepFloat(vel, 1.0, 2, 2, std::vector<float>{3, 4, null, null}), 0);
  hid_t vel3 = make_vector("Datasets/Vel3");
  // Three components give magnitudes that are again whole: (1, 2, 2) gives 3 and (2, 3, 6) gives
  // 7. That keeps the comparisons here and in the numpy check free of rounding.
  ASSERT_GE(nlWriteVectorTimestepFloat(vel3, 0.0, 2, 3, std::vector<float>{1, 2, 2, 2, 3, 6}), 0);
  // `mins` and `maxs` still have three elements from the scalar part. The count passed may be
  // smaller than the buffer, but it has to match the number of steps in the dataset.
  ASSERT_GE(dset_read_mins_float(vel, 2, mins), 0);
  ASSERT_GE(dset_read_maxs_float(vel, 2, maxs), 0);
  EXPECT_EQ(mins[0], 1.0f);
  EXPECT_EQ(maxs[0], 5.0f);
  EXPECT_EQ(mins[1], 0.0f);
  ASSERT_GE(dset_read_mins_float(vel3, 1, mins), 0);
  ASSERT_GE(dset_read_maxs_float(vel3, 1, maxs), 0);
  EXPECT_EQ(mins[0], 3.0f);
  EXPECT_EQ(maxs[0], 7.0f);
  int n = 0, c = 0;
  ASSERT_EQ(dset_get_num_values(vel3, n), 1);
  ASSERT_EQ(vector_get_num_components(vel3, c), 1);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(c, 3);
  std::vector<float> back(6);
  ASSERT_EQ(nlReadVectorTimestepFloat(vel3, 1, 2, 3, back), 1);
  EXPECT_EQ(back, (std::vector<float>{1, 2, 2, 2, 3, 6}));
  H5Gclose(vel3);
  H5Gclose(vel);

  // The -p option makes h5dump print the storage properties, which the chunk and compression
  // checks below read. Searching within one section keeps a match in another dataset from
  // satisfying a check.
  const std::string out = dump("-H -p -A -g /Datasets");
  const std::string d = section(out, "GROUP \"Depth\"");
  const std::string times_part = section(d, "DATASET \"Times\"");
  EXPECT_NE(times_part.find("H5T_IEEE_F64LE"), std::string::npos) << d;
  EXPECT_NE(times_part.find("( 3 ) / ( H5S_UNLIMITED )"), std::string::npos) << d;
  EXPECT_NE(times_part.find("CHUNKED ( 10 )"), std::string::npos) << d;
  const std::string values_part = section(d, "DATASET \"Values\"");
  // The step dimension alone is unlimited; the number of values per step is fixed at 6. This is
  // why steps can be appended while a dataset made this way cannot be widened later.
  EXPECT_NE(values_part.find("( 3, 6 ) / ( H5S_UNLIMITED, 6 )"), std::string::npos) << d;
  // A chunk holds exactly one step, so the chunk shape follows the number of values.
  EXPECT_NE(values_part.find("CHUNKED ( 1, 6 )"), std::string::npos) << d;
  EXPECT_NE(values_part.find("NONE"), std::string::npos) << d;  // compression -1
  for (const char* name : {"DATASET \"Mins\"", "DATASET \"Maxs\""})
    EXPECT_NE(section(d, name).find("( 3 ) / ( H5S_UNLIMITED )"), std::string::npos) << d;
  const std::string v = section(out, "GROUP \"Vel\"");
  // The dimensions are steps, locations and components, in that order.
  EXPECT_NE(v.find("( 2, 2, 2 ) / ( H5S_UNLIMITED, 2, 2 )"), std::string::npos) << v;
  EXPECT_NE(v.find("CHUNKED ( 1, 2, 2 )"), std::string::npos) << v;

  // Attributes: "Data Type" 0, and strings of their length + 1.
  const struct {
    const char* attribute;
    // The sizes follow from the text plus one: "DATASET SCALAR" has 14 characters and gives 15.
    // The semicolon is part of the search so that "STRSIZE 2" cannot match a longer number such as
    // 25.
    const char* size;
  } strings[] = {{"Grouptype", "STRSIZE 15;"}, {"TimeUnits", "STRSIZE 6;"},
                 {"DatasetUnits", "STRSIZE 2;"}};
  for (const auto& s : strings)
    EXPECT_NE(section(d, std::string("ATTRIBUTE \"") + s.attribute + "\"").find(s.size),
              std::string::npos)
        << d;
  EXPECT_NE(section(d, "ATTRIBUTE \"Data Type\"").find("(0): 0"), std::string::npos) << d;

  // The script masks the nulls itself and recomputes the extremes from the stored values. For
  // "Vel" it looks at the first step, which has no nulls, because a plain hypot would count them
  // as numbers.
  const run_result r = python(R"(
import sys, h5py, numpy as np
f = h5py.File(sys.argv[1], "r")
d = f["Datasets/Depth"]
v = d["Values"][...]
for s in range(v.shape[0]):
    row = v[s][v[s] != -999.0]
    lo, hi = (row.min(), row.max()) if row.size else (-999.0, -999.0)
    assert d["Mins"][s] == np.float32(lo) and d["Maxs"][s] == np.float32(hi), (s, lo, hi)
w = f["Datasets/Vel/Values"][0]
mag = np.hypot(w[:, 0], w[:, 1])
assert f["Datasets/Vel/Mins"][0] == mag.min() and f["Datasets/Vel/Maxs"][0] == mag.max()
w = f["Datasets/Vel3/Values"][0]
mag = np.sqrt((w.astype(np.float64) ** 2).sum(axis=1))
assert f["Datasets/Vel3/Mins"][0] == mag.min() and f["Datasets/Vel3/Maxs"][0] == mag.max()
print("ok")
)");
  EXPECT_EQ(r.status, 0) << r.output;
  // "ok" is printed after the last assertion, so finding it shows that the script ran to its end.
  EXPECT_NE(r.output.find("ok"), std::string::npos) << r.output;
}

TEST_F(Datasets, num_times_limits_what_readers_see_and_where_the_next_step_goes) {
  hid_t d = make_scalar("D");
  for (int s = 0; s < 5; ++s) {
    // Both values and the time derive from the step number, so a row that lands in the wrong place
    // can be recognised by its contents.
    const float x = static_cast<float>(s);
    ASSERT_GE(nlWriteScalarTimestepFloat(d, s, 2, std::vector<float>{x, 10 * x}), 0);
  }
  // Five rows stay in the file; the attribute only narrows the view to the first three.
  ASSERT_GE(dset_set_num_times(d, 3), 0);
  // Counts below 1 or above the steps are refused and change nothing.
  for (int refused : {4, 6, 0, -2}) {
    // 4 is refused although five rows are stored: once the view is three steps, those three are
    // the upper bound.
    EXPECT_EQ(dset_set_num_times(d, refused), -1) << refused;
    EXPECT_EQ(int_attribute(d, "NumTimes"), 3);
  }
  int count = 0;
  ASSERT_EQ(nlGetDatasetNumTimes(d, count), 1);
  EXPECT_EQ(count, 3);
  std::vector<double> times(5);
  // Asking for more steps than the view holds is an error, not a shortened read. The count has to
  // be exactly 3, as the next call shows.
  EXPECT_EQ(nlReadDatasetTimes(d, 5, times), nl_err_dataset);
  ASSERT_GE(nlReadDatasetTimes(d, 3, times), 0);
  std::vector<float> mins(5), row(2);
  EXPECT_EQ(dset_read_mins_float(d, 5, mins), nl_err_dataset);
  // Row 4 exists in the file but lies outside the view, so it is treated like a step that does not
  // exist.
  EXPECT_EQ(nlReadScalarTimestepFloat(d, 4, 2, row), nl_err_range);

  // The new step goes after the last visible one, not after the last stored one. It overwrites row
  // 4 (time 3, values 3 and 30) with time 99 and values 7 and 8, and the view grows from 3 to 4.
  ASSERT_GE(nlWriteScalarTimestepFloat(d, 99.0, 2, std::vector<float>{7, 8}), 0);
  EXPECT_EQ(int_attribute(d, "NumTimes"), 4);
  const stored t = read_all(d, "Times");
  EXPECT_EQ(t.values, (std::vector<double>{0, 1, 2, 99, 4}));  // the fifth row stays
  EXPECT_EQ(read_all(d, "Values").values, (std::vector<double>{0, 0, 1, 10, 2, 20, 7, 8, 4, 40}));
  // The extremes move in step with the values: row 4 now holds 7, the smaller of 7 and 8, in place
  // of 3.
  EXPECT_EQ(read_all(d, "Mins").values, (std::vector<double>{0, 1, 2, 7, 4}));
  ASSERT_GE(nlReadScalarTimestepFloat(d, 4, 2, row), 0);
  EXPECT_EQ(row, (std::vector<float>{7, 8}));
  // The fifth row is still stored, but the view ends at 4. Step 0 fails as well because steps
  // count from 1.
  EXPECT_EQ(nlReadScalarTimestepFloat(d, 5, 2, row), nl_err_range);
  EXPECT_EQ(nlReadScalarTimestepFloat(d, 0, 2, row), nl_err_range);
  H5Gclose(d);
}

// The steps of a continued run's join on go from every dataset of the
// file: a dataset keeps its earlier steps whole (every series cut to them,
// no count left behind) and takes the next step after them; one that keeps
// none goes; a dataset of only earlier steps is left as it is; with
// `whole`, a dataset that loses any step goes.
TEST_F(Datasets, steps_from_a_time_on_go_from_every_dataset_of_the_file) {
  hid_t level = make_scalar("Run/Level");
  hid_t current = make_vector("Run/Current");
  hid_t late = make_scalar("Run/Late");
  hid_t early = make_scalar("Run/Early");
  for (int s = 0; s < 5; ++s) {
    const float x = static_cast<float>(s);
    // The times are 0, 0.5, 1, 1.5 and 2, so a cut just below 1 leaves two steps and removes
    // three.
    ASSERT_GE(nlWriteScalarTimestepFloat(level, 0.5 * s, 2, std::vector<float>{x, 10 * x}), 0);
    ASSERT_GE(nlWriteVectorTimestepFloat(current, 0.5 * s, 2, 2, std::vector<float>{x, -x, 2 * x, -2 * x}), 0);
  }
  ASSERT_GE(nlWriteScalarTimestepFloat(late, 1.5, 2, std::vector<float>{1, 2}), 0);
  ASSERT_GE(nlWriteScalarTimestepFloat(early, 0.5, 2, std::vector<float>{1, 2}), 0);
  // HDF5 keeps an unlinked object alive while an id to it is open, so the ids are closed before
  // steps are dropped and the datasets are looked up again by path.
  for (hid_t d : {level, current, late, early}) H5Gclose(d);

  int cut = 0;
  double first = 0.0;
  ASSERT_GE(drop_steps_from(file_, 0.9999, false, cut, first), 0);
  // The count is of datasets touched, not of steps: Level, Current and Late. `first` is the
  // earliest time removed, 1.0, which is not the limit that was passed in.
  EXPECT_EQ(cut, 3);
  EXPECT_EQ(first, 1.0);
  level = H5Gopen2(file_, "Run/Level", H5P_DEFAULT);
  EXPECT_EQ(read_all(level, "Times").values, (std::vector<double>{0.0, 0.5}));
  EXPECT_EQ(read_all(level, "Values").values, (std::vector<double>{0, 0, 1, 10}));
  EXPECT_EQ(read_all(level, "Maxs").values, (std::vector<double>{0, 10}));
  EXPECT_EQ(int_attribute(level, "NumTimes"), -12345);
  // The step appended now has to land in row 3, directly after 0.5. Rows left over from the old
  // run would show up in the full reads below.
  ASSERT_GE(nlWriteScalarTimestepFloat(level, 1.0, 2, std::vector<float>{7, 8}), 0);
  EXPECT_EQ(read_all(level, "Times").values, (std::vector<double>{0.0, 0.5, 1.0}));
  EXPECT_EQ(read_all(level, "Values").values, (std::vector<double>{0, 0, 1, 10, 7, 8}));
  H5Gclose(level);
  current = H5Gopen2(file_, "Run/Current", H5P_DEFAULT);
  EXPECT_EQ(read_all(current, "Values").values, (std::vector<double>{0, 0, 0, 0, 1, -1, 2, -2}));
  H5Gclose(current);
  // H5Lexists gives 1 for a link that is there, 0 for none and a negative value on failure, so
  // "less than 1" means not found.
  EXPECT_LT(H5Lexists(file_, "Run/Late", H5P_DEFAULT), 1);
  early = H5Gopen2(file_, "Run/Early", H5P_DEFAULT);
  EXPECT_EQ(read_all(early, "Times").values, (std::vector<double>{0.5}));
  H5Gclose(early);

  // Whole datasets: the level loses its step at 1 h and goes.
  ASSERT_GE(drop_steps_from(file_, 0.75, true, cut, first), 0);
  // Level holds 0, 0.5 and 1.0 after the append and loses its last step, so it goes whole. Current
  // and Early end at 0.5, before the limit of 0.75, and stay.
  EXPECT_EQ(cut, 1);
  EXPECT_LT(H5Lexists(file_, "Run/Level", H5P_DEFAULT), 1);
  EXPECT_EQ(H5Lexists(file_, "Run/Current", H5P_DEFAULT), 1);
}

TEST_F(Datasets, a_refused_append_leaves_every_series_as_it_was) {
  hid_t s = make_scalar("S");
  hid_t v = make_vector("V");
  for (double t : {0.0, 1.0}) {
    ASSERT_GE(nlWriteScalarTimestepFloat(s, t, 3, std::vector<float>{1, 2, 3}), 0);
    ASSERT_GE(nlWriteVectorTimestepFloat(v, t, 2, 2, std::vector<float>{1, 2, 3, 4}), 0);
  }
  // Sets the count to the two steps that exist. The view does not change, but the attribute is now
  // present, so a refused append that raised it would show in the snapshot.
  ASSERT_GE(dset_set_num_times(s, 2), 0);
  auto snapshot = [](hid_t d) {
    std::vector<stored> all;
    for (const char* name : {"Times", "Values", "Mins", "Maxs"}) all.push_back(read_all(d, name));
    // The count is wrapped as one more `stored`, so a single comparison of two snapshots covers
    // the four series and the attribute together.
    all.push_back(stored{{}, {static_cast<double>(int_attribute(d, "NumTimes"))}});
    return all;
  };
  const auto before_s = snapshot(s);
  const auto before_v = snapshot(v);
  // Twelve values are more than any case below asks for (at most 2 x 3 or 3 x 2), so the refusals
  // come from shape or type. The "too few values" case cuts the span down on purpose.
  const std::vector<float> f(12, 1.0f);
  const std::vector<double> dbl(12, 1.0);
  std::int64_t step = 0;
  // The calls run while this array is being initialised, so all the refusals have happened before
  // the first comparison. The snapshots afterwards then check their combined effect.
  const struct {
    const char* what;
    int status;
    int result;
  } cases[] = {
      {"other n", nl_err_dataset, nlWriteScalarTimestepFloat(s, 2.0, 4, f)},
      {"no values", nl_err_count, nlWriteScalarTimestepFloat(s, 2.0, 0, f)},
      {"doubles into floats", nl_err_dataset, nlWriteScalarTimestepDouble(s, 2.0, 3, dbl)},
      {"portion of other n", nl_err_dataset, scalar_step_init_float(s, 2.0, 2, 0, 1, step)},
      {"vector step into a scalar", nl_err_dataset, nlWriteVectorTimestepFloat(s, 2.0, 3, 1, f)},
      {"other c", nl_err_dataset, nlWriteVectorTimestepFloat(v, 2.0, 2, 3, f)},
      {"other n of a vector", nl_err_dataset, nlWriteVectorTimestepFloat(v, 2.0, 3, 2, f)},
      {"no components", nl_err_count, nlWriteVectorTimestepFloat(v, 2.0, 2, 0, f)},
      {"too few values", nl_err_range, nlWriteScalarTimestepFloat(s, 2.0, 3, nl_span<const float>(f.data(), 2))},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.status) << c.what;
  EXPECT_TRUE(snapshot(s) == before_s);
  EXPECT_TRUE(snapshot(v) == before_v);

  // "Mins" without "Maxs".
  ASSERT_GE(H5Ldelete(s, "Maxs", H5P_DEFAULT), 0);
  // Taken after the deletion, so that the missing "Maxs" is part of the state to compare with. The
  // append must fail before it has extended "Times", "Values" or "Mins".
  const auto before = snapshot(s);
  EXPECT_EQ(nlWriteScalarTimestepFloat(s, 2.0, 3, f), nl_err_memory);
  EXPECT_TRUE(snapshot(s) == before);
  H5Gclose(v);
  H5Gclose(s);
}

TEST_F(Datasets, doubles_keep_their_precision_and_data_type_1) {
  hid_t d = make_scalar("D");
  hid_t props = -1;
  ASSERT_GE(nlCreatePropertyGroup(d, props), 0);
  const double null_double = -999.0;
  ASSERT_EQ(prop_write_double(props, "nullvalue", 1, nl_span<const double>(&null_double, 1), -1), 0);
  H5Gclose(props);
  // Both numbers would betray a detour through float: 0.1 would come back slightly different and
  // 1e-300 would become 0. With -999 left out as the null value, they are also the maximum and the
  // minimum.
  const std::vector<double> values = {0.1, -999.0, 1e-300};
  ASSERT_GE(nlWriteScalarTimestepDouble(d, 0.0, 3, values), 0);
  EXPECT_EQ(int_attribute(d, "Data Type"), 1);
  std::vector<double> back(3), mins(1), maxs(1);
  ASSERT_GE(nlReadScalarTimestepDouble(d, 1, 3, back), 0);
  EXPECT_EQ(back, values);
  ASSERT_GE(dset_read_mins_double(d, 1, mins), 0);
  ASSERT_GE(dset_read_maxs_double(d, 1, maxs), 0);
  EXPECT_EQ(mins[0], 1e-300);
  EXPECT_EQ(maxs[0], 0.1);
  EXPECT_EQ(read_all(d, "Mins").values, std::vector<double>{1e-300});  // stored as a double
  H5Gclose(d);
}

// A sparse scalar and a sparse vector dataset written by h5py: "Indices"
// row 1 is 5, -1, 7 and row 2 is 7, 2, -1.
const char* const sparse_fixture = R"(
import sys, h5py, numpy as np
f = h5py.File(sys.argv[1], "w")
f.create_dataset("File Type", data=np.array([b"Nolu"], dtype="S4"))
f.create_dataset("File Version", data=np.array([2.0], dtype=np.float32))
def group(name, kind, values):
    g = f.create_group(name)
    g.attrs.create("Grouptype", np.array([kind], dtype="S%d" % len(kind)))
    g.attrs.create("TimeUnits", np.array([b"Hours"], dtype="S5"))
    g.attrs.create("DatasetUnits", np.array([b"m"], dtype="S1"))
    g.attrs.create("DatasetCompression", np.array([-1], dtype=np.int32))
    g.create_dataset("Times", data=np.array([0.0, 1.0]))
    g.create_dataset("Values", data=np.array(values, dtype=np.float32))
    g.create_dataset("Indices", data=np.array([[5, -1, 7], [7, 2, -1]], dtype=np.int32))
group("Sparse", b"DATASET SCALAR", [[50, 0, 70], [52, 12, 99]])
group("SparseV", b"DATASET VECTOR", [[[1, 2], [0, 0], [3, 4]], [[5, 6], [7, 8], [0, 0]]])
g = f.create_group("Ints")
g.attrs.create("Grouptype", np.array([b"DATASET SCALAR"], dtype="S14"))
g.create_dataset("Values", data=np.array([[1, 2, 3], [4, 5, 6]], dtype=np.int32))
f.close()
)";

TEST_F(Datasets, sparse_steps_from_h5py_land_at_their_indices_in_any_block_size) {
  XUR_NEED_H5PY();
  const run_result r = python(sparse_fixture);
  ASSERT_EQ(r.status, 0) << r.output;
  ASSERT_GE(nlOpenFile(path_, file_, false), 0);  // a "Nolu" file of another writer
  hid_t s = H5Gopen2(file_, "Sparse", H5P_DEFAULT);
  hid_t v = H5Gopen2(file_, "SparseV", H5P_DEFAULT);
  int n = 0;
  ASSERT_EQ(dset_get_num_values(s, n), 1);
  // The count is 2 although a row of "Values" has three columns: both rows of "Indices" hold two
  // positions and one -1.
  EXPECT_EQ(n, 2);

  // The same reads are repeated with a block far larger than the data, with one that splits a row
  // of three, and with the smallest. The results must not depend on where a row is split.
  for (std::int64_t block : {2000000, 2, 1}) {
    nlpSetReadBlockSize(block);
    // The buffer starts at -5 to show which elements the reader leaves alone. Indices count from
    // 1: index 5 puts 50 into element 4 and index 7 puts 70 into element 6, while the 0 stored
    // under index -1 is dropped.
    std::vector<float> out(8, -5.0f);
    ASSERT_GE(nlReadScalarTimestepFloat(s, 1, 8, out), 0) << block;
    EXPECT_EQ(out, (std::vector<float>{-5, -5, -5, -5, 50, -5, 70, -5})) << block;
    std::vector<double> wide(8, -5.0);
    ASSERT_GE(nlReadScalarTimestepDouble(s, 2, 8, wide), 0) << block;
    // Row 2 lists its indices as 7, 2, -1, so they need not ascend: 52 goes to element 6 and 12 to
    // element 1. The 99 stored under -1 is dropped.
    EXPECT_EQ(wide, (std::vector<double>{-5, 12, -5, -5, -5, -5, 52, -5})) << block;
    // An index beyond n is skipped.
    std::vector<float> six(6, -5.0f);
    ASSERT_GE(nlReadScalarTimestepFloat(s, 1, 6, six), 0) << block;
    EXPECT_EQ(six, (std::vector<float>{-5, -5, -5, -5, 50, -5})) << block;
    std::vector<float> vec(16, -5.0f);
    ASSERT_EQ(nlReadVectorTimestepFloat(v, 1, 8, 2, vec), 1) << block;
    // With two components, index i starts at element (i - 1) * 2, so index 5 fills elements 8 and
    // 9 and index 7 fills 12 and 13.
    EXPECT_EQ(vec, (std::vector<float>{-5, -5, -5, -5, -5, -5, -5, -5, 1, 2, -5, -5, 3, 4, -5, -5}))
        << block;
    // One value over steps sits at its position in the first step's row.
    std::vector<float> over(2);
    // Index 7 is found in the third column of row 1, and that column is read for both steps,
    // giving 70 and 99. Row 2 lists 7 in its first column with the value 52, but its own indices
    // are not consulted here.
    ASSERT_GE(scalar_read_at_indices(s, 7, 1, 2, over), 0) << block;
    EXPECT_EQ(over, (std::vector<float>{70, 99})) << block;
    std::vector<float> none = {-5.0f, -5.0f};
    // Index 6 is not in the first step's row. The read is refused and the caller's buffer keeps
    // its contents.
    EXPECT_EQ(scalar_read_at_indices(s, 6, 1, 2, none), nl_err_range) << block;
    EXPECT_EQ(none, (std::vector<float>{-5, -5}));
    // Index 2 is listed in row 2 but not in row 1. The first step read decides, so this is refused
    // too.
    EXPECT_EQ(vector_read_at_indices(v, 2, 1, 1, 2, over), nl_err_range) << block;
  }
  // The block size is set without naming a file, so it would outlast this test and stay at 1 for
  // whatever reads next.
  nlpSetReadBlockSize(2000000);
  H5Gclose(v);
  H5Gclose(s);

  // Integer values of a dense dataset.
  hid_t ints = H5Gopen2(file_, "Ints", H5P_DEFAULT);
  std::vector<int> row(3), over(2);
  ASSERT_GE(nlReadScalarTimestepInt(ints, 2, 3, row), 0);
  EXPECT_EQ(row, (std::vector<int>{4, 5, 6}));
  ASSERT_GE(scalar_read_at_indices_int(ints, 2, 1, 2, over), 0);
  EXPECT_EQ(over, (std::vector<int>{2, 5}));
  H5Gclose(ints);
}

TEST_F(Datasets, a_dataset_made_with_a_fill_value_widens_and_others_do_not) {
  hid_t wide = -1;
  ASSERT_EQ(scalar_set_extend_fill(file_, "Ext/Fill", "m", "Hours", -1.0f, 5, wide), 1);
  std::vector<float> ten(10);
  for (int i = 0; i < 10; ++i) ten[static_cast<std::size_t>(i)] = static_cast<float>(i);
  ASSERT_GE(nlWriteScalarTimestepFloat(wide, 0.0, 10, ten), 0);
  ASSERT_GE(nlWriteScalarTimestepFloat(wide, 1.0, 10, ten), 0);
  // Widening changes the two steps already stored: their columns 11 to 20 must then read as the
  // fill value -1, while the first ten keep their numbers.
  ASSERT_GE(scalar_extend_values(wide, 20), 0);
  int n = 0;
  ASSERT_EQ(dset_get_num_values(wide, n), 1);
  EXPECT_EQ(n, 20);
  for (int step : {1, 2}) {
    std::vector<float> row(20);
    ASSERT_GE(nlReadScalarTimestepFloat(wide, step, 20, row), 0);
    std::vector<float> expected = ten;
    expected.resize(20, -1.0f);
    EXPECT_EQ(row, expected);
  }
  ASSERT_GE(nlWriteScalarTimestepFloat(wide, 2.0, 20, std::vector<float>(20, 3.0f)), 0);
  H5Gclose(wide);

  hid_t plain = make_scalar("Ext/Plain");
  ASSERT_GE(nlWriteScalarTimestepFloat(plain, 0.0, 10, ten), 0);
  // "Values" of an ordinary dataset is created with its second dimension fixed at the number of
  // values, so HDF5 refuses to extend it and the count stays at 10.
  EXPECT_LT(scalar_extend_values(plain, 20), 0);
  EXPECT_TRUE(stack_has("Error-Can't extend the space of the Data Set"));
  ASSERT_EQ(dset_get_num_values(plain, n), 1);
  EXPECT_EQ(n, 10);
  H5Gclose(plain);
}

TEST_F(Datasets, units_are_read_back_up_to_their_longest_length) {
  const struct {
    std::size_t time_length;
    std::size_t units_length;
    int time_status;
    int units_status;
  } cases[] = {{25, 100, 1, 1}, {26, 101, nl_err_dataset, nl_err_dataset}};
  int k = 0;
  for (const auto& c : cases) {
    const std::string time_units(c.time_length, 't'), units(c.units_length, 'u');
    hid_t d = -1;
    // Creation accepts the overlong strings too; the limit applies when they are read. A new name
    // is used per case because re-creating a dataset at a one-component path fails.
    ASSERT_GE(nlCreateScalarDataset(file_, "U" + std::to_string(k++), units, time_units, -1, d), 0);
    std::string got;
    EXPECT_EQ(dset_read_time_units(d, got), c.time_status) << c.time_length;
    if (c.time_status == 1) {
      EXPECT_EQ(got, time_units);
    }
    EXPECT_EQ(dset_read_units(d, got), c.units_status) << c.units_length;
    if (c.units_status == 1) {
      EXPECT_EQ(got, units);
    }
    H5Gclose(d);
  }
  hid_t g = -1;
  ASSERT_GE(nlCreateGenericGroup(file_, "G", g), 0);
  std::string got;
  // A generic group has no time units at all, and that is reported with the same status as units
  // that are too long.
  EXPECT_EQ(dset_read_time_units(g, got), nl_err_dataset);
  H5Gclose(g);
}

TEST_F(Datasets, activity_flags_take_one_row_per_step) {
  hid_t d = make_scalar("D");
  int count = -1;
  // A dataset without flags is not an error here: the call succeeds with a count of 0. No value
  // steps are written in this test, so the flags do not depend on them.
  EXPECT_EQ(dset_get_num_active(d, count), 1);
  EXPECT_EQ(count, 0);
  // The 5 is there to show that flags are stored as the bytes given and not reduced to 0 or 1; it
  // is read back below as 5.
  const std::vector<unsigned char> first = {1, 0, 5, 1}, second = {0, 1, 1, 0};
  ASSERT_GE(dset_write_active_step(d, 4, first), 0);
  ASSERT_GE(dset_write_active_step(d, 4, second), 0);
  EXPECT_EQ(dset_get_num_active(d, count), 1);
  EXPECT_EQ(count, 4);
  std::vector<unsigned char> row(4);
  ASSERT_GE(dset_read_active_step(d, 2, 4, row), 0);
  EXPECT_EQ(row, second);
  std::vector<unsigned char> over(2);
  // Reads location 3 over steps 1 and 2, which takes the third byte of both rows: 5 and 1.
  ASSERT_GE(dset_read_active_portion(d, 3, 1, 2, over), 0);
  EXPECT_EQ(over, (std::vector<unsigned char>{5, 1}));
  EXPECT_EQ(dset_read_active_step(d, 3, 4, row), nl_err_range);

  std::int64_t step = 0;
  // The first row fixed the width at 4, so a row of 3 is refused. The two refusals add no row,
  // which the step number 3 below confirms.
  EXPECT_EQ(active_step_prepare(d, 3, step), nl_err_dataset);
  EXPECT_EQ(active_step_prepare(d, 0, step), nl_err_count);
  ASSERT_EQ(active_step_prepare(d, 4, step), 1);
  EXPECT_EQ(step, 3);
  // Writes two flags starting at location 3 of the prepared row. Locations 1 and 2 are not written
  // and read as 0.
  ASSERT_GE(active_step_write_values(d, step, 2, 3, std::vector<unsigned char>{7, 8}), 0);
  ASSERT_GE(dset_read_active_step(d, 3, 4, row), 0);
  EXPECT_EQ(row, (std::vector<unsigned char>{0, 0, 7, 8}));
  H5Gclose(d);
}

TEST_F(Datasets, re_creating_replaces_a_two_component_path_and_fails_at_one_component) {
  hid_t d = make_scalar("Datasets/D");
  ASSERT_GE(nlWriteScalarTimestepFloat(d, 0.0, 2, std::vector<float>{1, 2}), 0);
  H5Gclose(d);
  ASSERT_GE(nlCreateScalarDataset(file_, "Datasets/D", "ft", "Days", -1, d), 0);
  std::string units;
  ASSERT_EQ(dset_read_units(d, units), 1);
  EXPECT_EQ(units, "ft");
  int count = 0;
  // Unlike the count of activity flags, the number of steps of an empty dataset is an error rather
  // than 0.
  EXPECT_EQ(nlGetDatasetNumTimes(d, count), nl_err_dataset);  // no steps
  H5Gclose(d);
  hid_t parent = H5Gopen2(file_, "Datasets", H5P_DEFAULT);
  H5G_info_t info;
  H5Gget_info(parent, &info);
  // One link means that the old dataset was replaced and not kept beside the new one under another
  // name.
  EXPECT_EQ(info.nlinks, 1u);
  H5Gclose(parent);

  // A dataset kept as the child "DATASET SCALAR" of a group.
  hid_t holder = -1;
  ASSERT_GE(nlCreateGenericGroup(file_, "Holder", holder), 0);
  H5Gclose(make_scalar("Holder/DATASET SCALAR"));
  hid_t child = scalar_open_child(holder);
  EXPECT_GE(child, 0);
  EXPECT_EQ(nlpCheckGroupType(child, "DATASET SCALAR"), 1);
  H5Gclose(child);
  EXPECT_LT(vector_open_child(holder), 0);
  H5Gclose(holder);

  hid_t solo = make_scalar("Solo");
  ASSERT_GE(nlWriteScalarTimestepFloat(solo, 0.0, 2, std::vector<float>{3, 4}), 0);
  H5Gclose(solo);
  // Starts at a value that is not -1, so the check below shows that the failed call itself resets
  // the id.
  hid_t again = 99;
  EXPECT_LT(nlCreateScalarDataset(file_, "Solo", "ft", "Days", -1, again), 0);
  EXPECT_EQ(again, -1);
  solo = H5Gopen2(file_, "Solo", H5P_DEFAULT);
  ASSERT_EQ(dset_read_units(solo, units), 1);
  EXPECT_EQ(units, "m");
  std::vector<float> row(2);
  ASSERT_GE(nlReadScalarTimestepFloat(solo, 1, 2, row), 0);
  EXPECT_EQ(row, (std::vector<float>{3, 4}));
  H5Gclose(solo);
}

TEST_F(Datasets, portions_changes_and_reads_over_steps) {
  hid_t d = make_scalar("D");
  set_null(d);
  std::int64_t step = 0;
  ASSERT_GE(scalar_step_init_float(d, 0.0, 5, -1.0f, 1.0f, step), 0);
  EXPECT_EQ(step, 1);
  // Writes two values from location 4 on, before locations 1 to 3 are written. Portions may arrive
  // in any order within a step that has been initialised.
  ASSERT_GE(scalar_write_step_portion(d, step, 2, 4, std::vector<float>{40, 50}), 0);
  ASSERT_GE(scalar_write_step_portion(d, step, 3, 1, std::vector<float>{10, 20, 30}), 0);
  std::vector<float> row(5), mins(1), maxs(1);
  ASSERT_GE(nlReadScalarTimestepFloat(d, 1, 5, row), 0);
  EXPECT_EQ(row, (std::vector<float>{10, 20, 30, 40, 50}));
  ASSERT_GE(dset_read_mins_float(d, 1, mins), 0);
  // Writing portions does not recompute the extremes: -1 stays although the smallest value in the
  // row is 10.
  EXPECT_EQ(mins[0], -1.0f);  // the caller's

  // Changing values recomputes the step's extremes without the null value.
  ASSERT_GE(scalar_change_values(d, 1, 3, std::vector<int>{2, 5, 1},
                                 std::vector<float>{-7, 99, null}),
            0);
  ASSERT_GE(nlReadScalarTimestepFloat(d, 1, 5, row), 0);
  // The indices count from 1 and need not ascend: 2 takes -7, 5 takes 99 and 1 takes the null
  // value. The extremes then come from -7, 30, 40 and 99.
  EXPECT_EQ(row, (std::vector<float>{null, -7, 30, 40, 99}));
  ASSERT_GE(dset_read_mins_float(d, 1, mins), 0);
  ASSERT_GE(dset_read_maxs_float(d, 1, maxs), 0);
  EXPECT_EQ(mins[0], -7.0f);
  EXPECT_EQ(maxs[0], 99.0f);
  EXPECT_EQ(scalar_change_values(d, 2, 1, std::vector<int>{1}, std::vector<float>{0}),
            nl_err_range);
  // Stores the given extremes without comparing them with the row, so 0.75 stands as the maximum
  // although the row holds 99.
  ASSERT_GE(scalar_set_step_minmax_float(d, 1, 0.5f, 0.75f), 0);
  EXPECT_EQ(read_all(d, "Maxs").values, std::vector<double>{0.75});

  // A whole step with the caller's extremes.
  ASSERT_GE(scalar_write_step_float_minmax(d, 1.0, 5, std::vector<float>{1, 2, 3, 4, 5}, -3, 3),
            0);
  EXPECT_EQ(read_all(d, "Maxs").values, (std::vector<double>{0.75, 3}));
  std::vector<float> over(2);
  ASSERT_GE(scalar_read_at_indices(d, 5, 1, 2, over), 0);
  EXPECT_EQ(over, (std::vector<float>{99, 5}));
  std::vector<double> over_double(2);
  ASSERT_GE(scalar_read_at_indices_double(d, 2, 1, 2, over_double), 0);
  EXPECT_EQ(over_double, (std::vector<double>{-7, 2}));
  // Two steps from step 2 on would need a step 3, so the whole read is refused instead of
  // returning the one step that exists.
  EXPECT_EQ(scalar_read_at_indices(d, 5, 2, 2, over), nl_err_range);
  std::vector<float> listed(4);
  ASSERT_GE(scalar_read_values_at_indices(d, 2, std::vector<int>{5, 3}, 1, 2, listed), 0);
  // The result runs step by step, and within a step in the order the locations were asked for: 99
  // and 30 for locations 5 and 3 of step 1, then 5 and 3 of step 2.
  EXPECT_EQ(listed, (std::vector<float>{99, 30, 5, 3}));

  // A failing double read says where on standard output.
  std::vector<double> wide(5);
  testing::internal::CaptureStdout();
  EXPECT_EQ(nlReadScalarTimestepDouble(d, 3, 5, wide), nl_err_range);
  const std::string said = testing::internal::GetCapturedStdout();
  // `rfind` with position 0 tests for a prefix. The message is checked in two parts, its beginning
  // and its text, so whatever stands between them may change.
  EXPECT_EQ(said.rfind("nolu_timestep.cpp:", 0), 0u) << said;
  EXPECT_NE(said.find(": ERROR in nltReadDset2DDoublePortion: H5Sselect_valid < 0\n"),
            std::string::npos)
      << said;
  H5Gclose(d);

  // Vector portions and reads.
  hid_t v = make_vector("V");
  ASSERT_GE(vector_step_init_float(v, 0.0, 3, 2, 0.0f, 5.0f, step), 0);
  EXPECT_EQ(step, 1);
  ASSERT_GE(vector_write_step_portion(v, step, 2, 2, 2, 1, std::vector<float>{3, 4, 5, 6}), 0);
  // Writes the second component of location 1 by itself. Its first component is never written and
  // reads back as 0.
  ASSERT_GE(vector_write_step_portion(v, step, 1, 1, 1, 2, std::vector<float>{9}), 0);
  std::vector<float> vrow(6);
  ASSERT_EQ(nlReadVectorTimestepFloat(v, 1, 3, 2, vrow), 1);
  EXPECT_EQ(vrow, (std::vector<float>{0, 9, 3, 4, 5, 6}));
  ASSERT_GE(nlWriteVectorTimestepFloat(v, 1.0, 3, 2, std::vector<float>{1, 2, 3, 4, 5, 6}), 0);
  std::vector<float> comps(4);
  ASSERT_GE(vector_read_at_indices(v, 3, 1, 2, 2, comps), 0);
  EXPECT_EQ(comps, (std::vector<float>{5, 6, 5, 6}));
  std::vector<float> vlisted(8);
  ASSERT_GE(vector_read_values_at_indices(v, 2, std::vector<int>{2, 1}, 1, 2, 2, vlisted), 0);
  // Locations 2 and 1 of step 1 give 3, 4 and 0, 9; the same locations of step 2 give 3, 4 and 1,
  // 2.
  EXPECT_EQ(vlisted, (std::vector<float>{3, 4, 0, 9, 3, 4, 1, 2}));
  H5Gclose(v);
}

TEST_F(Datasets, row_primitives_write_at_the_row_the_writer_view_shows) {
  hid_t g = -1;
  ASSERT_GE(nlCreateGenericGroup(file_, "G", g), 0);
  make_dataset("G/rows", H5T_NATIVE_FLOAT, {3, 2}, {H5S_UNLIMITED, 2}, {1, 2});
  const int num_times = 2;  // the writer view shows one row
  ASSERT_GE(nlpWriteAttributeInt(g, "NumTimes", 1, nl_span<const int>(&num_times, 1)), 0);
  // With "NumTimes" at 2 the row goes to index 1, the last one counted, not behind it and not
  // behind the three stored rows. The third row stays as it was.
  ASSERT_GE(nltAppendDset2DFloatRows(g, "rows", 1, 2, std::vector<float>{7, 8}), 0);
  EXPECT_EQ(read_all(g, "rows").values, (std::vector<double>{0, 0, 7, 8, 0, 0}));
  EXPECT_EQ(nltAppendDset2DFloatRows(g, "rows", 1, 3, std::vector<float>(3)), nl_err_dataset);
  // This call takes an explicit row that counts from 0. Row 3 is one past the end, so the dataset
  // grows from three rows to four.
  ASSERT_GE(nltWriteDset2DFloatBlock(g, "rows", 3, 0, 1, 2, std::vector<float>{1, 2}), 0);
  EXPECT_EQ(read_all(g, "rows").dims, (std::vector<hsize_t>{4, 2}));
  std::vector<float> got(3);
  // The vectors are grouped by dimension and indexed by block. Block 0 is row 1, columns 0 and 1
  // (7 and 8); block 1 is row 3, column 1 (2). Together that makes the three values in `got`.
  const std::vector<hsize_t> s0 = {1, 3}, c0 = {1, 1}, s1 = {0, 1}, c1 = {2, 1};
  ASSERT_GE(nltAccessDset2DFloatUnion(g, "rows", 2, s0, c0, s1, c1, nlt_access::read, got), 0);
  EXPECT_EQ(got, (std::vector<float>{7, 8, 2}));
  std::vector<float> two(2);
  EXPECT_EQ(nltReadDset2DFloatPart(g, "rows", 2, 0, 1, 2, two), nl_err_range);  // hidden
  H5Gclose(g);
}

}  // namespace
}  // namespace xur::test
