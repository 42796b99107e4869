// The models' procedures: the writer and reader patterns through them
// alone, with blank-padded texts, and the conversions of texts, logicals,
// step indices and activity flags.

#include <string>
#include <type_traits>
#include <vector>

#include "datafile/model_side/nl_model_side.h"
#include "datafile/nolu_datasets.h"
#include "datafile/nolu_files.h"
#include "datafile_fixture.h"
#include "frame/real.h"

namespace xur::test {
namespace {

static_assert(std::is_same_v<nl_real, xur::real>, "the models' reals are the project's real");


class ModelSide : public DatafileTest {
 protected:
  void SetUp() override {
    DatafileTest::SetUp();
    close_file();
    remove(path_.c_str());
    int status = -1;
    nl_initialize(status);
    ASSERT_EQ(status, 0);
  }

  // One pass of the writer pattern: opens or creates the file, opens the
  // dataset or creates it with its reference time, "nullvalue" and data
  // location, writes a step and closes everything. The status of the step.
  int write_step(const std::string& file_name, const std::string& path, bool vector, double time,
                 const std::vector<nl_real>& values) {
    hid_t file = -1, status = -1;
    nl_open_or_create_file(padded(file_name, 200), file, status);
    if (status < 0) return static_cast<int>(status);
    hid_t dset = -1;
    nl_open_group(file, padded(path), dset, status);
    if (status < 0) {
      if (vector)
        nl_create_vector_dataset(file, padded(path), padded("m/s", 10), padded("Hours", 10), -1,
                                 dset, status);
      else
        nl_create_scalar_dataset(file, padded(path), padded("m", 10), padded("Hours", 10), -1, dset,
                                 status);
      EXPECT_GE(status, 1);
      ++created_;
      int s = -1;
      double reftime = 0.0;
      nl_calendar_to_julian(1, 2014, 5, 6, 0, 0, 0, reftime, s);
      EXPECT_EQ(s, 1);
      nl_write_dataset_reftime(dset, reftime, s);
      EXPECT_GE(s, 0);
      hid_t props = -1;
      nl_create_property_group(dset, props, status);
      EXPECT_GE(status, 0);
      const nl_real null = -999.0f;
      nl_write_property_float(props, padded("nullvalue", 20), 1, nl_span<const nl_real>(&null, 1),
                              -1, s);
      EXPECT_EQ(s, 0);
      if (vector) {
        nl_set_vector_local_coords(dset, s);
        EXPECT_GE(s, 0);
        nl_set_vector_data_location_ij(dset, 0, 0, s);
      } else {
        nl_set_scalar_data_location(dset, 0, s);
      }
      EXPECT_GE(s, 0);
    }
    int step_status = -1;
    if (vector)
      nl_write_vector_timestep_float(dset, time, static_cast<int>(values.size() / 2), 2, values,
                                     step_status);
    else
      nl_write_scalar_timestep_float(dset, time, static_cast<int>(values.size()), values,
                                     step_status);
    int s = -1;
    nl_close_group(dset, s);
    EXPECT_GE(s, 0);
    nl_close_file(file, s);
    EXPECT_GE(s, 0);
    return step_status;
  }
  int write_scalar_step(const std::string& file_name, const std::string& path, double time,
                        const std::vector<nl_real>& values) {
    return write_step(file_name, path, false, time, values);
  }

  int created_ = 0;  // datasets created by write_step
};

TEST_F(ModelSide, writer_pattern_creates_then_appends_and_reader_pattern_reads_back) {
  XUR_NEED_H5PY();
  const std::vector<nl_real> step1 = {1.5f, -999.0f, 3.0f};
  const std::vector<nl_real> step2 = {2.5f, 4.0f, -999.0f};
  ASSERT_GE(write_scalar_step(path_, "Datasets/Water_Elevation", 0.0, step1), 0);
  ASSERT_GE(write_scalar_step(path_, "Datasets/Water_Elevation", 0.5, step2), 0);
  EXPECT_EQ(created_, 1);  // the second pass only appends
  ASSERT_GE(write_step(path_, "Datasets/Current", true, 0.0, {3.0f, 4.0f, 0.0f, 1.0f}), 0);

  hid_t file = -1, status = -1;
  nl_open_file(padded(path_, 200), 1, file, status);
  ASSERT_GE(status, 0);
  hid_t dset = -1;
  nl_open_group(file, padded("Datasets/Water_Elevation"), dset, status);
  ASSERT_GE(status, 0);
  int count = 0, s = -1;
  nl_get_dataset_num_times(dset, count, s);
  ASSERT_GE(s, 0);
  ASSERT_EQ(count, 2);
  std::vector<double> times(2);
  nl_read_dataset_times(dset, count, times, s);
  ASSERT_GE(s, 0);
  EXPECT_EQ(times, (std::vector<double>{0.0, 0.5}));
  double reftime = 0.0;
  nl_read_dataset_reftime(dset, reftime, s);
  ASSERT_GE(s, 0);
  EXPECT_EQ(reftime, 2456783.5);
  for (int step = 1; step <= 2; ++step) {
    std::vector<nl_real> back(3);
    nl_read_scalar_timestep_float(dset, step, 3, back, s);
    ASSERT_GE(s, 0);
    EXPECT_EQ(back, step == 1 ? step1 : step2);
  }
  hid_t props = -1;
  nl_open_property_group(dset, props, status);
  ASSERT_GE(status, 0);
  nl_get_property_count(props, padded("nullvalue"), count, s);
  EXPECT_EQ(count, 1);
  nl_real null = 0.0f;
  nl_read_property_float(props, padded("nullvalue"), 1, nl_span<nl_real>(&null, 1), s);
  ASSERT_GE(s, 0);
  EXPECT_EQ(null, -999.0f);
  std::vector<nl_real> mins(2), maxs(2);
  nl_dset_read_mins_float(dset, 2, mins, s);
  nl_dset_read_maxs_float(dset, 2, maxs, s);
  EXPECT_EQ(mins, (std::vector<nl_real>{1.5f, 2.5f}));
  EXPECT_EQ(maxs, (std::vector<nl_real>{3.0f, 4.0f}));
  nl_close_group(props, s);
  nl_close_group(dset, s);
  nl_close_file(file, s);
  EXPECT_GE(s, 0);

  const run_result r = python(R"(
import sys, h5py, numpy as np
f = h5py.File(sys.argv[1], "r")
d = f["Datasets/Water_Elevation"]
def attr(g, name, dtype):
    a = g.attrs.get_id(name)
    assert a.dtype == np.dtype(dtype) and a.shape == (1,), (name, a.dtype, a.shape)
    return g.attrs[name][0]
assert attr(d, "Reftime", "<f8") == 2456783.5
assert attr(d, "DatasetLocation", "<i4") == 0
assert "LocalCoords" not in d.attrs
assert d.attrs["DatasetUnits"] == b"m" and d.attrs["TimeUnits"] == b"Hours"
p = d["PROPERTIES/nullvalue"]
assert p.dtype == np.float32 and p.shape == (1,) and p[0] == -999.0 and p.compression is None
assert d["Times"].shape == (2,) and d["Values"].shape == (2, 3)
v = f["Datasets/Current"]
assert attr(v, "Reftime", "<f8") == 2456783.5
assert attr(v, "DatasetLocationI", "<i4") == 0 and attr(v, "DatasetLocationJ", "<i4") == 0
assert attr(v, "LocalCoords", "<i4") == 1
assert v["Values"].shape == (1, 2, 2) and v["Maxs"][0] == 5.0
print("ok")
)");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("ok"), std::string::npos) << r.output;
}

// The writer pattern never replaces a file it cannot open: only a name
// that leads to nothing is created.
TEST_F(ModelSide, open_or_create_creates_only_missing_files) {
  dir_.write("text.h5", "not a model data file\n");
  hid_t other = H5Fcreate(dir_.file("other.h5").c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_GE(other, 0);
  H5Fclose(other);
  ASSERT_GE(write_scalar_step(dir_.file("nolu.h5"), "D", 0.0, {1.0f}), 0);
  const struct {
    const char* name;
    hid_t status;  // expected: the failure, or 0 for any id
  } cases[] = {
      {"text.h5", nl_err_not_hdf5},
      {"other.h5", nl_err_not_nolu},
      {"nolu.h5", 0},
      {"new.h5", 0},
  };
  for (const auto& c : cases) {
    const std::string name = dir_.file(c.name);
    const bool existed = file_exists(name);
    const std::string before = existed ? read_file(name) : std::string();
    hid_t file = 99, status = 0;
    nl_open_or_create_file(padded(name, 200), file, status);
    if (c.status < 0) {
      EXPECT_EQ(status, c.status) << c.name;
      EXPECT_EQ(file, -1) << c.name;
      EXPECT_EQ(read_file(name), before) << c.name;
      continue;
    }
    ASSERT_GE(status, 0) << c.name;
    EXPECT_EQ(file, status) << c.name;
    hid_t dset = -1, open = -1;
    nl_open_group(file, "D", dset, open);
    EXPECT_EQ(open >= 0, existed) << c.name;  // an existing file keeps its content
    int s = -1;
    if (open >= 0) nl_close_group(dset, s);
    nl_close_file(file, s);
    EXPECT_TRUE(file_exists(name)) << c.name;
  }
}

// The conversions at the models' side, as one table of small cases.
TEST_F(ModelSide, texts_logicals_steps_and_flags_are_converted) {
  XUR_NEED_TOOL("h5ls");
  hid_t file = -1, status = -1;
  nl_create_file(padded(path_, 200), 0, file, status);
  ASSERT_GE(status, 0);

  // A path keeps its leading blanks and loses its trailing ones; an
  // all-blank text arrives empty.
  hid_t group = -1;
  nl_create_generic_group(file, "  Lead   ", group, status);
  ASSERT_GE(status, 0);
  EXPECT_GT(H5Lexists(file, "  Lead", H5P_DEFAULT), 0);
  int s = -1;
  nl_close_group(group, s);
  hid_t dset = -1;
  nl_create_scalar_dataset(file, padded("Blank"), padded(""), padded("Hours"), -1, dset, status);
  ASSERT_GE(status, 1);
  std::string text = "x";
  ASSERT_GE(dset_read_units(dset, text), 0);
  EXPECT_EQ(text, "");
  nl_dset_read_time_units(dset, text, s);
  ASSERT_GE(s, 0);
  EXPECT_EQ(text, "Hours");

  // Logical outputs are 1 or 0.
  hid_t props = -1;
  nl_create_property_group(dset, props, status);
  const nl_real one = 1.0f;
  nl_write_property_float(props, padded("p"), 1, nl_span<const nl_real>(&one, 1), -1, s);
  int exists = -7;
  nl_prop_exists(props, padded("p"), exists, s);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(exists, 1);
  nl_prop_exists(props, padded("q"), exists, s);
  EXPECT_EQ(exists, 0);

  // A string property is one string of the trimmed length + 1.
  nl_prop_write_strings(props, padded("label"), padded("  two words"), s);
  EXPECT_GE(s, 0);
  int count = 0, size = 0;
  nl_prop_get_string_info(props, "label", count, size, s);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(size, 12);
  nl_close_group(props, s);

  // Stored activity flags of 5 read back as 1; steps handed out by the
  // library arrive in the models' integers.
  const std::vector<unsigned char> flags = {5, 0, 1};
  nl_dset_write_active_step(dset, 3, flags, s);
  ASSERT_GE(s, 0);
  int step = 0;
  nl_active_step_prepare(dset, 3, step, s);
  ASSERT_GE(s, 0);
  EXPECT_EQ(step, 2);
  nl_active_step_write_values(dset, step, 2, 2, std::vector<unsigned char>{7, 0}, s);
  ASSERT_GE(s, 0);
  std::vector<int> back(3, -1);
  nl_dset_read_active_step(dset, 1, 3, back, s);
  ASSERT_GE(s, 0);
  EXPECT_EQ(back, (std::vector<int>{1, 0, 1}));
  back.assign(2, -1);
  nl_dset_read_active_portion(dset, 2, 1, 2, back, s);
  ASSERT_GE(s, 0);
  EXPECT_EQ(back, (std::vector<int>{0, 1}));
  nl_dset_read_active_step(dset, 1, 3, nl_span<int>(back.data(), 2), s);
  EXPECT_EQ(s, nl_err_range);  // the models' buffer holds only two
  nl_scalar_step_init_float(dset, 0.0, 3, 1.0f, 2.0f, step, s);
  ASSERT_GE(s, 0);
  EXPECT_EQ(step, 1);

  // No child "DATASET SCALAR" below the group: a negative status.
  hid_t child = 0;
  nl_scalar_open_child(dset, child);
  EXPECT_LT(child, 0);
  nl_close_group(dset, s);

  nl_close_file(file, s);
  const std::string listing = dump("", "h5ls");
  // h5ls escapes blanks in names: two leading ones, none behind.
  bool listed = false;
  for (const auto& line : split_lines(listing))
    listed = listed || line.rfind(R"(\ \ Lead )", 0) == 0;
  EXPECT_TRUE(listed) << listing;

  // A logical input of 5 counts as true: the file opens read-only.
  nl_open_file(padded(path_, 200), 5, file, status);
  ASSERT_GE(status, 0);
  {
    hdf5_reporting_off quiet;
    nl_create_generic_group(file, "New", group, status);
  }
  EXPECT_LT(status, 0);
  nl_close_file(file, s);
  // And an overwrite of 5 truncates.
  nl_create_file(padded(path_, 200), 5, file, status);
  ASSERT_GE(status, 0);
  EXPECT_LE(H5Lexists(file, "Blank", H5P_DEFAULT), 0);
  nl_close_file(file, s);
}

}  // namespace
}  // namespace xur::test
