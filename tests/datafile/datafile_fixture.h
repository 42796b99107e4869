#pragma once
// A fresh HDF5 file in a scratch folder for each test, with the library's
// process state put back to its plain settings (little-endian file types,
// values written, empty error stack, HDF5's own error printing restored),
// and the independent checkers: h5dump and Debian's python3 with h5py.

#include <gtest/gtest.h>
#include <hdf5.h>

#include <string>
#include <vector>

#include "datafile/nolu_private.h"
#include "support/test_support.h"

namespace xur::test {

class DatafileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nlpInitializeLibrary();
    nlpSetFileByteOrder(0);
    nlpSetNoDataWrite(0);
    nlpClearErrors();
    H5Eget_auto2(H5E_DEFAULT, &saved_func_, &saved_data_);
    path_ = dir_.file("t.h5");
    file_ = H5Fcreate(path_.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
    ASSERT_GE(file_, 0);
  }
  void TearDown() override {
    // Every primitive closes what it opened: only the file itself is left.
    if (file_ >= 0) {
      EXPECT_EQ(H5Fget_obj_count(file_, H5F_OBJ_ALL), 1);
    }
    close_file();
    H5Eset_auto2(H5E_DEFAULT, saved_func_, saved_data_);
    nlpSetFileByteOrder(0);
    nlpSetNoDataWrite(0);
    nlpClearErrors();
  }
  void close_file() {
    if (file_ >= 0) H5Fclose(file_);
    file_ = -1;
  }
  void reopen() {
    close_file();
    file_ = H5Fopen(path_.c_str(), H5F_ACC_RDWR, H5P_DEFAULT);
    ASSERT_GE(file_, 0);
  }
  void install_handler() { H5Eset_auto2(H5E_DEFAULT, nlpHdf5ErrorHandler, nullptr); }
  int error_count() {
    int n = 0;
    return nlpGetErrorCount(n);
  }

  // h5dump (or another tool) on the test file, after closing it.
  std::string dump(const std::string& options, const std::string& tool = "h5dump") {
    close_file();
    return run_shell(tool + " " + options + " '" + path_ + "' 2>&1").output;
  }
  // Runs a python script with the test file's path as argv[1], after
  // closing the file; its standard output.
  run_result python(const std::string& script) {
    close_file();
    dir_.write("check.py", script);
    return run_program({python3, dir_.file("check.py"), path_}, dir_.path());
  }

  // A dataset made from a record filled axis by axis: dims, maxdims, chunk.
  void make_dataset(const std::string& name, hid_t type, const std::vector<hsize_t>& dims,
                    const std::vector<hsize_t>& maxdims, const std::vector<hsize_t>& chunk = {},
                    int deflate = -1) {
    dcparams dc;
    ASSERT_EQ(nlpInitDcParams(dc, static_cast<int>(dims.size()), !chunk.empty(), deflate), 1);
    for (std::size_t a = 0; a < dims.size(); ++a)
      nlpSetDcParamsAxis(dc, static_cast<int>(a), dims[a], maxdims[a], chunk.empty() ? 0 : chunk[a]);
    hid_t id = -1;
    ASSERT_GE(nlpCreateDset(file_, name, dc, type, id), 0);
    H5Dclose(id);
  }

  scratch_dir dir_{"datafile"};
  std::string path_;
  hid_t file_ = -1;

 private:
  H5E_auto2_t saved_func_ = nullptr;
  void* saved_data_ = nullptr;
};

#define XUR_NEED_TOOL(name) \
  if (!::xur::test::have_tool(name)) GTEST_SKIP() << name << " is not installed"
#define XUR_NEED_H5PY() \
  if (!::xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed"

// A model text field: the text blank-padded to `width` characters.
inline std::string padded(const std::string& text, std::size_t width = 40) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

}  // namespace xur::test
