// Writes of blocks at offsets and appends.

#include <functional>

#include "datafile_fixture.h"

namespace xur::test {
namespace {

using Write = DatafileTest;

std::vector<hsize_t> dims_of(hid_t file, const std::string& name) {
  int rank = 0;
  std::vector<hsize_t> dims, maxdims;
  nlpGetDsetDims(file, name, rank, dims, maxdims);
  return dims;
}

TEST_F(Write, block_writes_grow_the_axes_they_may_and_refuse_the_rest) {
  const float fill = -1.0f;
  auto make = [&](const std::string& name, std::vector<hsize_t> dims, std::vector<hsize_t> max) {
    dcparams dc;
    nlpInitDcParams(dc, static_cast<int>(dims.size()), true, -1);
    for (std::size_t a = 0; a < dims.size(); ++a)
      nlpSetDcParamsAxis(dc, static_cast<int>(a), dims[a], max[a], 2);
    nlpSetDcParamsFill(dc, H5T_NATIVE_FLOAT, &fill);
    hid_t id = -1;
    ASSERT_GE(nlpCreateDset(file_, name, dc, H5T_NATIVE_FLOAT, id), 0);
    H5Dclose(id);
  };
  const hsize_t U = H5S_UNLIMITED;
  make("fixed", {4}, {6});
  make("open", {4}, {U});
  make("plane", {2, 2}, {U, U});
  make("cube", {1, 2, 2}, {U, U, 2});
  const std::vector<float> v(8, 5.0f);
  const std::vector<double> one_double = {5.0};
  const std::vector<int> one_int = {5};
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);

  struct row {
    const char* what;
    std::function<int()> write;
    int status;
    std::string name;
    std::vector<hsize_t> dims_after;
  };
  const std::vector<row> rows = {
      {"1-D within the size", [&] { return nlpWriteDset1DFloatPortion(file_, "fixed", 1, 3, v); },
       0, "fixed", {4}},
      {"1-D beyond a fixed maxdims",
       [&] { return nlpWriteDset1DFloatPortion(file_, "fixed", 4, 3, v); }, nl_err_dataset,
       "fixed", {4}},
      {"1-D up to a fixed maxdims",
       [&] { return nlpWriteDset1DFloatPortion(file_, "fixed", 4, 2, v); }, 0, "fixed", {6}},
      {"1-D on an unlimited axis",
       [&] { return nlpWriteDset1DFloatPortion(file_, "open", 9, 2, v); }, 0, "open", {11}},
      {"2-D beyond the columns",
       [&] { return nlpWriteDset2DFloatRows(file_, "plane", 1, 1, 1, 3, v); }, 0, "plane", {2, 4}},
      {"2-D beyond rows and columns",
       [&] { return nlpWriteDset2DFloatRows(file_, "plane", 2, 2, 3, 2, v); }, 0, "plane", {4, 5}},
      {"2-D from double memory (same class)",
       [&] {
         return nlpWriteDset2DRows(file_, "plane", H5T_NATIVE_DOUBLE, 0, 1, 0, 1,
                                   one_double.data(), sizeof(double));
       },
       0, "plane", {4, 5}},
      {"2-D from int memory (other class)",
       [&] {
         return nlpWriteDset2DRows(file_, "plane", H5T_NATIVE_INT, 0, 1, 0, 1, one_int.data(),
                                   sizeof(int));
       },
       nl_err_dataset, "plane", {4, 5}},
      {"2-D block larger than the caller's values",
       [&] { return nlpWriteDset2DFloatRows(file_, "plane", 0, 3, 0, 3, v); }, nl_err_range,
       "plane", {4, 5}},
      {"3-D growing axes 0 and 1",
       [&] {
         return nlpWriteDset3DRows(file_, "cube", H5T_NATIVE_FLOAT, 1, 1, 2, 1, 0, 2, v.data(),
                                   v.size() * sizeof(float));
       },
       0, "cube", {2, 3, 2}},
      {"3-D reaching beyond axis 2",
       [&] {
         return nlpWriteDset3DRows(file_, "cube", H5T_NATIVE_FLOAT, 0, 1, 0, 1, 1, 2, v.data(),
                                   v.size() * sizeof(float));
       },
       nl_err_dataset, "cube", {2, 3, 2}},
      {"missing dataset", [&] { return nlpWriteDset1DFloatPortion(file_, "none", 0, 1, v); }, -1,
       "open", {11}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.write(), r.status);
    EXPECT_EQ(dims_of(file_, r.name), r.dims_after);
  }

  // What was written, and that the refused writes wrote nothing.
  std::vector<float> fixed(6);
  ASSERT_EQ(nlpReadDset1DFloat(file_, "fixed", 6, fixed), 0);
  EXPECT_EQ(fixed, (std::vector<float>{-1, 5, 5, 5, 5, 5}));
  std::vector<float> plane(20);
  ASSERT_EQ(nlpReadDset2DFloatPortion(file_, "plane", 0, 4, 0, 5, plane), 0);
  EXPECT_EQ(plane, (std::vector<float>{5, -1, -1, -1, -1,  //
                                       -1, 5, 5, 5, -1,    //
                                       -1, -1, -1, 5, 5,   //
                                       -1, -1, -1, 5, 5}));
  std::vector<float> cube(12);
  ASSERT_EQ(nlpReadDset3DFloatPortion(file_, "cube", 0, 2, 0, 3, 0, 2, cube), 0);
  EXPECT_EQ(cube, (std::vector<float>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 5, 5}));
}

TEST_F(Write, appends_grow_their_axis_and_check_the_other_sizes) {
  const hsize_t U = H5S_UNLIMITED;
  make_dataset("rows", H5T_NATIVE_DOUBLE, {1, 2}, {U, 2}, {1, 2});
  make_dataset("cols", H5T_NATIVE_DOUBLE, {2, 1}, {2, U}, {2, 1});
  make_dataset("bytes", H5T_NATIVE_UCHAR, {0, 3}, {U, 3}, {1, 3});
  make_dataset("slabs", H5T_NATIVE_FLOAT, {0, 2, 2}, {3, 2, 2}, {1, 2, 2});
  make_dataset("ints", H5T_NATIVE_INT, {0}, {U}, {4});
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  const std::vector<double> d = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<float> f = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<unsigned char> b = {1, 2, 3, 4, 5, 6};

  EXPECT_EQ(nlpAppendDset2DDoubleRows(file_, "rows", 2, 2, d), 0);
  EXPECT_EQ(nlpAppendDset2DDoubleRows(file_, "rows", 1, 3, d), nl_err_dataset);   // columns
  EXPECT_EQ(nlpAppendDset2DDoubleColumns(file_, "cols", 2, 2, d), 0);
  EXPECT_EQ(nlpAppendDset2DDoubleColumns(file_, "cols", 1, 3, d), nl_err_dataset);  // rows
  EXPECT_EQ(nlpAppendDset2DByteRows(file_, "bytes", 2, 3, b), 0);
  EXPECT_EQ(nlpAppendDset2DFloatRows(file_, "bytes", 1, 3, f), nl_err_dataset);  // class
  EXPECT_EQ(nlpAppendDset3DFloat(file_, "slabs", 2, 2, 2, f), 0);
  EXPECT_EQ(nlpAppendDset3DDouble(file_, "slabs", 2, 2, 2, d), nl_err_dataset);  // beyond maxdims
  EXPECT_EQ(nlpAppendDset3DDouble(file_, "slabs", 1, 2, 2, std::vector<double>(3)), nl_err_range);
  EXPECT_EQ(nlpAppendDset1DInt(file_, "ints", 3, std::vector<int>{7, 8, 9}), 0);
  EXPECT_EQ(nlpAppendDset1DDouble(file_, "ints", 1, d), nl_err_dataset);  // class
  EXPECT_EQ(nlpAppendDset1DDouble(file_, "rows", 1, d), nl_err_dataset);  // rank
  EXPECT_EQ(nlpAppendDset1DDouble(file_, "none", 1, d), -1);              // HDF5's result

  std::vector<double> rows(6);
  ASSERT_EQ(nlpReadDset2DDoublePortion(file_, "rows", 0, 3, 0, 2, rows), 0);
  EXPECT_EQ(rows, (std::vector<double>{0, 0, 1, 2, 3, 4}));
  std::vector<double> cols(6);
  ASSERT_EQ(nlpReadDset2DDoublePortion(file_, "cols", 0, 2, 0, 3, cols), 0);
  EXPECT_EQ(cols, (std::vector<double>{0, 1, 2, 0, 3, 4}));
  std::vector<unsigned char> bytes(6);
  ASSERT_EQ(nlpReadDset2DBytePortion(file_, "bytes", 0, 2, 0, 3, bytes), 0);
  EXPECT_EQ(bytes, b);
  EXPECT_EQ(dims_of(file_, "slabs"), (std::vector<hsize_t>{2, 2, 2}));
  std::vector<int> ints(3);
  ASSERT_EQ(nlpReadDset1DIntPortion(file_, "ints", 0, 3, ints), 0);
  EXPECT_EQ(ints, (std::vector<int>{7, 8, 9}));
}

}  // namespace
}  // namespace xur::test
