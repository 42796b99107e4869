#pragma once
// A fresh model data file (made by nlCreateFile) for each test, and small
// helpers to look at what the library stored.

#include <cstring>
#include <string>
#include <vector>

#include "datafile/nolu_datasets.h"
#include "datafile/nolu_files.h"
#include "datafile_fixture.h"

namespace xur::test {

class NoluTest : public DatafileTest {
 protected:
  void SetUp() override {
    DatafileTest::SetUp();
    close_file();
    ASSERT_GE(nlCreateFile(path_, file_, true), 0);
  }

  // A scalar or vector dataset below the file; the test closes it.
  hid_t make_scalar(const std::string& path, int compression = -1) {
    hid_t d = -1;
    EXPECT_GE(nlCreateScalarDataset(file_, path, "m", "Hours", compression, d), 0) << path;
    return d;
  }
  hid_t make_vector(const std::string& path) {
    hid_t d = -1;
    EXPECT_GE(nlCreateVectorDataset(file_, path, "m/s", "Hours", -1, d), 0) << path;
    return d;
  }
  // Gives a dataset the float property "nullvalue" = -999.
  void set_null(hid_t dataset) {
    hid_t props = -1;
    ASSERT_GE(nlCreatePropertyGroup(dataset, props), 0);
    const float null = -999.0f;
    ASSERT_EQ(nlWritePropertyFloat(props, "nullvalue", 1, nl_span<const float>(&null, 1), -1), 0);
    H5Gclose(props);
  }

  // The whole of a dataset of the group as doubles, with its dims.
  struct stored {
    std::vector<hsize_t> dims;
    std::vector<double> values;
    bool operator==(const stored& o) const { return dims == o.dims && values == o.values; }
  };
  static stored read_all(hid_t loc, const std::string& name) {
    stored s;
    hid_t d = H5Dopen2(loc, name.c_str(), H5P_DEFAULT);
    if (d < 0) return s;
    hid_t space = H5Dget_space(d);
    s.dims.resize(static_cast<std::size_t>(H5Sget_simple_extent_ndims(space)));
    H5Sget_simple_extent_dims(space, s.dims.data(), nullptr);
    s.values.resize(static_cast<std::size_t>(H5Sget_simple_extent_npoints(space)));
    if (!s.values.empty())
      H5Dread(d, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, s.values.data());
    H5Sclose(space);
    H5Dclose(d);
    return s;
  }
  // An int attribute, or `missing` when there is none.
  static int int_attribute(hid_t loc, const char* name, int missing = -12345) {
    if (H5Aexists(loc, name) <= 0) return missing;
    int v = missing;
    hid_t a = H5Aopen(loc, name, H5P_DEFAULT);
    H5Aread(a, H5T_NATIVE_INT, &v);
    H5Aclose(a);
    return v;
  }
  // The block of an h5dump listing that belongs to one named object: from
  // its header to the brace that closes it.
  static std::string section(const std::string& dump, const std::string& header) {
    const auto begin = dump.find(header);
    if (begin == std::string::npos) return std::string();
    int depth = 0;
    for (auto i = dump.find('{', begin); i < dump.size(); ++i) {
      if (dump[i] == '{') ++depth;
      if (dump[i] == '}' && --depth == 0) return dump.substr(begin, i + 1 - begin);
    }
    return dump.substr(begin);
  }
  bool stack_has(const std::string& text) {
    int n = 0;
    nlpGetErrorCount(n);
    std::vector<std::string> messages;
    if (nlpGetErrorMessages(n, messages) < 0) return false;
    for (const auto& m : messages)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace xur::test
