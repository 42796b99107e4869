// Whole, indexed and portion reads.

#include <numeric>

#include "datafile_fixture.h"

namespace xur::test {
namespace {

// Runs the read functions against small datasets made through the fixture's file_ and compares the
// filled buffer on success or the returned status on failure. "grid" and "cube" hold their own
// storage index as values, so an expected list follows from the coordinates: in a 4 x 5 grid, row
// r and column c hold 5r + c. make_grid() must run before a test names "grid"; the other datasets
// are made inside the test that uses them. Where a call is meant to fail inside HDF5, several
// tests first switch off its error printing.
class Read : public DatafileTest {
 protected:
  // "grid": a 4 x 5 float dataset holding 0 ... 19 in storage order.
  void make_grid() {
    dcparams dc;
    nlpInitDcParams(dc, 2, false, -1);
    // The last three numbers are the size, the maximum size and the chunk size of the axis. Size
    // and maximum agree here, so the grid cannot grow.
    nlpSetDcParamsAxis(dc, 0, 4, 4, 0);
    nlpSetDcParamsAxis(dc, 1, 5, 5, 0);
    std::vector<float> v(20);
    std::iota(v.begin(), v.end(), 0.0f);
    // A failed ASSERT returns from make_grid() only. The calling test goes on, and its own reads
    // then fail for want of the dataset.
    ASSERT_EQ(nlpCreateWriteDsetFloat(file_, "grid", dc, v), 0);
  }
};

TEST_F(Read, union_of_overlapping_portions_reads_each_element_once_in_storage_order) {
  make_grid();
  // Starts and counts are given per axis, one entry per portion. Portion 0 is rows 1-2, columns
  // 2-4 (7 8 9 12 13 14); portion 1 is rows 0-1, columns 0-2 (0 1 2 5 6 7). Both hold 7, so the
  // union has 6 + 6 - 1 = 11 elements, the size of the buffer.
  const std::vector<hsize_t> s0 = {1, 0}, c0 = {2, 2}, s1 = {2, 0}, c1 = {3, 3};
  std::vector<float> got(11, -1.0f);
  ASSERT_EQ(nlpReadDset2DFloatPortions(file_, "grid", 2, s0, c0, s1, c1, got), 0);
  EXPECT_EQ(got, (std::vector<float>{0, 1, 2, 5, 6, 7, 8, 9, 12, 13, 14}));
  // One element too few room: refused before reading.
  std::vector<float> small(10);
  EXPECT_EQ(nlpReadDset2DFloatPortions(file_, "grid", 2, s0, c0, s1, c1, small), nl_err_range);
  // Fewer starts than portions.
  EXPECT_EQ(nlpReadDset2DFloatPortions(file_, "grid", 3, s0, c0, s1, c1, got), nl_err_range);

  XUR_NEED_H5PY();
  // The script builds the same union from flat indices, independently of the library. np.unique
  // both sorts them and drops the double 7, which gives storage order.
  run_result r = python(R"(
import sys, h5py, numpy as np
d = h5py.File(sys.argv[1], 'r')['grid'][...]
flat = [r * 5 + c for r in range(0, 2) for c in range(0, 3)] + \
       [r * 5 + c for r in range(1, 3) for c in range(2, 5)]
print(' '.join('%g' % x for x in d.ravel()[np.unique(flat)]))
)");
  ASSERT_EQ(r.status, 0) << r.output;
  std::string ours;
  // The values are small whole numbers, so the int text equals what '%g' prints. The newline added
  // in the comparison is the one print() ends with.
  for (float x : got) ours += (ours.empty() ? "" : " ") + std::to_string(static_cast<int>(x));
  EXPECT_EQ(r.output, ours + "\n");
}

TEST_F(Read, single_portions_of_every_rank_and_their_failures) {
  make_grid();
  std::vector<float> f(6);
  // Start and count alternate per axis: rows 2-3, columns 1-3, hence 2 * 5 + 1 = 11 as the first
  // value.
  ASSERT_EQ(nlpReadDset2DFloatPortion(file_, "grid", 2, 2, 1, 3, f), 0);
  EXPECT_EQ(f, (std::vector<float>{11, 12, 13, 16, 17, 18}));

  struct bad {
    hsize_t s0, c0, s1, c1;
    int status;
  };
  // The first two portions hold 2 values each and would fit the buffer of 6, so it is the extent
  // that refuses them: rows 3-4 of 4, then columns 4-5 of 5.
  for (const bad& b : {bad{3, 2, 0, 1, nl_err_range}, bad{0, 1, 4, 2, nl_err_range},
                       bad{0, 3, 0, 3, nl_err_range} /* 9 values, room for 6 */}) {
    EXPECT_EQ(nlpReadDset2DFloatPortion(file_, "grid", b.s0, b.c0, b.s1, b.c1, f), b.status)
        << b.s0 << " " << b.c0 << " " << b.s1 << " " << b.c1;
  }
  // Four values are room enough for both reads below, so a refusal comes from the class or the
  // rank and not from the buffer.
  std::vector<int> ints(4);
  EXPECT_EQ(nlpReadDset2DIntPortion(file_, "grid", 0, 2, 0, 2, ints), nl_err_dataset);  // class
  EXPECT_EQ(nlpReadDset1DIntPortion(file_, "grid", 0, 2, ints), nl_err_dataset);        // rank

  // Rank 3: a 2 x 3 x 4 double dataset of 0 ... 23.
  dcparams dc;
  nlpInitDcParams(dc, 3, false, -1);
  for (int a = 0; a < 3; ++a) nlpSetDcParamsAxis(dc, a, 2 + a, 2 + a, 0);
  std::vector<double> cube(24);
  std::iota(cube.begin(), cube.end(), 0.0);
  ASSERT_EQ(nlpCreateWriteDsetDouble(file_, "cube", dc, cube), 0);
  std::vector<double> d(4);
  // Element (a, b, c) holds 12a + 4b + c. Plane 1, rows 1-2, columns 2-3 start at 12 + 4 + 2 = 18.
  ASSERT_EQ(nlpReadDset3DDoublePortion(file_, "cube", 1, 1, 1, 2, 2, 2, d), 0);
  EXPECT_EQ(d, (std::vector<double>{18, 19, 22, 23}));
  std::vector<float> f3(2);
  // The dataset stores doubles; the float reader accepts them because both are of class H5T_FLOAT.
  // The values are (0, 2, 3) = 11 and (1, 2, 3) = 23.
  ASSERT_EQ(nlpReadDset3DFloatPortion(file_, "cube", 0, 2, 2, 1, 3, 1, f3), 0);
  EXPECT_EQ(f3, (std::vector<float>{11, 23}));
  // Union of two overlapping boxes: a whole row (0, 1, :) and the column (:, 1, 3).
  const std::vector<hsize_t> s0 = {0, 0}, c0 = {1, 2}, s1 = {1, 1}, c1 = {1, 1}, s2 = {0, 3},
                             c2 = {4, 1};
  std::vector<double> u(5);
  // The boxes give 4 5 6 7 and 7 19. The shared element (0, 1, 3) is read once, so five values
  // fill the buffer.
  ASSERT_EQ(nlpReadDset3DDoublePortions(file_, "cube", 2, s0, c0, s1, c1, s2, c2, u), 0);
  EXPECT_EQ(u, (std::vector<double>{4, 5, 6, 7, 19}));
}

TEST_F(Read, double_portion_readers_print_their_diagnostics) {
  make_dataset("ints", H5T_NATIVE_INT, {3}, {3});
  std::vector<double> d(3);
  // Google Test allows one stdout capture at a time, so each capture is fetched before the next
  // one starts.
  testing::internal::CaptureStdout();
  EXPECT_EQ(nlpReadDset1DDoublePortion(file_, "ints", 0, 3, d), nl_err_dataset);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(": ERROR: dataset must be H5T_FLOAT\n"), std::string::npos) << out;

  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(nlpReadDset2DDoublePortion(file_, "missing", 0, 1, 0, 1, d), nl_err_dataset);
  // "ints" has rank 1 as well as the wrong class. The expected message names the class, so that
  // has to be reported ahead of the rank. Class 0 is H5T_INTEGER.
  EXPECT_EQ(nlpReadDset2DDoublePortion(file_, "ints", 0, 1, 0, 1, d), nl_err_dataset);
  out = testing::internal::GetCapturedStdout();
  std::vector<std::string> lines = split_lines(out);
  // This must be an ASSERT: the checks below index lines[0] and lines[1], which exist only if each
  // failed call printed exactly one line.
  ASSERT_EQ(lines.size(), 2u) << out;
  EXPECT_NE(lines[0].find(": ERROR in nlpReadDset2DDoublePortion: -1 "), std::string::npos);
  EXPECT_NE(lines[0].find(" missing"), std::string::npos);
  EXPECT_NE(lines[1].find(": ERROR in nlpReadDset2DDoublePortion: Classtype 0 != H5T_FLOAT"),
            std::string::npos);

  // The other readers print nothing.
  testing::internal::CaptureStdout();
  std::vector<float> f(3);
  EXPECT_LT(nlpReadDset2DFloatPortion(file_, "ints", 0, 1, 0, 1, f), 0);
  EXPECT_LT(nlpReadDset1DFloat(file_, "missing", 1, f), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(Read, whole_reads_check_class_and_shape) {
  make_grid();
  // A 16-bit integer type differs from both int and float in memory, so the reads that succeed
  // below depend on HDF5's conversion.
  make_dataset("ints", H5T_STD_I16LE, {3}, {3});
  std::vector<float> f(20);
  std::vector<int> i(20);
  const hsize_t dims45[2] = {4, 5}, dims54[2] = {5, 4}, dims3[1] = {3};
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  struct row {
    const char* what;
    int got, want;
  };
  // The calls run in order while this list is built, before the loop body starts. The rows share f
  // and i, so only the statuses are compared. The byte counts in the typed rows are the room:
  // three 4-byte values need 12, and 11 is refused.
  for (const row& r : {
           row{"right shape", nlpReadDset1DFloat(file_, "ints", 3, f), 0},
           row{"wrong length", nlpReadDset1DFloat(file_, "ints", 4, f), nl_err_dataset},
           row{"wrong rank", nlpReadDset1DFloat(file_, "grid", 20, f), nl_err_dataset},
           row{"missing", nlpReadDset1DFloat(file_, "none", 1, f), nl_err_dataset},
           row{"typed: class", nlpReadDset1DTyped(file_, "ints", 3, H5T_FLOAT, H5T_NATIVE_FLOAT,
                                                  f.data(), 12), nl_err_type_class},
           row{"typed: room", nlpReadDset1DTyped(file_, "ints", 3, H5T_INTEGER, H5T_NATIVE_INT,
                                                 i.data(), 11), nl_err_range},
           row{"typed: missing passes HDF5's result",
               nlpReadDset1DTyped(file_, "none", 3, H5T_INTEGER, H5T_NATIVE_INT, i.data(), 12), -1},
           row{"int: class", nlpReadDsetInt(file_, "grid", 2, {dims45, 2}, i), nl_err_type_class},
           row{"int: dims", nlpReadDsetInt(file_, "ints", 1, {dims3, 1}, i), 0},
           row{"int: other dims", nlpReadDsetInt(file_, "ints", 2, {dims54, 2}, i), nl_err_dataset},
       }) {
    EXPECT_EQ(r.got, r.want) << r.what;
  }
}

TEST_F(Read, indexed_read_places_packed_values_and_refuses_indices_outside_the_buffer) {
  dcparams dc;
  nlpInitDcParams(dc, 1, false, -1);
  nlpSetDcParamsAxis(dc, 0, 3, 3, 0);
  ASSERT_EQ(nlpCreateWriteDsetDouble(file_, "Values", dc, std::vector<double>{10, 20, 30}), 0);
  const hsize_t three = 3;
  std::vector<double> out(5, -1.0);
  // Without "Indices" the values are read as they are.
  ASSERT_EQ(nlpReadDsetDoubleIndexed(file_, "Values", 1, {&three, 1}, out), 0);
  EXPECT_EQ(out, (std::vector<double>{10, 20, 30, -1, -1}));

  hid_t g = H5Gcreate2(file_, "sparse", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_EQ(nlpCreateWriteDsetDouble(g, "Values", dc, std::vector<double>{10, 20, 30}), 0);
  ASSERT_EQ(nlpCreateWriteDsetDouble(g, "Indices", dc, std::vector<double>{4, -1, 0}), 0);
  out.assign(5, -1.0);
  // Value k goes to the position held in Indices[k]: 10 to out[4] and 30 to out[0]. The index -1
  // drops 20. Positions that no index names keep what the caller put there.
  ASSERT_EQ(nlpReadDsetDoubleIndexed(g, "Values", 1, {&three, 1}, out), 0);
  EXPECT_EQ(out, (std::vector<double>{30, -1, -1, -1, 10}));
  // Index 4 lies outside a buffer of four: nothing is written.
  std::vector<double> four(4, -1.0);
  // Index 0 would be valid for the value 30, yet out[0] must stay -1 too. So all indices have to
  // be checked before the first value is stored.
  EXPECT_EQ(nlpReadDsetDoubleIndexed(g, "Values", 1, {&three, 1}, four), nl_err_range);
  EXPECT_EQ(four, std::vector<double>(4, -1.0));
  H5Gclose(g);
}

TEST_F(Read, dataset_dims_and_their_failure) {
  // HDF5 allows an unlimited axis only in chunked storage, hence the chunk of 1 x 3.
  make_dataset("d", H5T_NATIVE_FLOAT, {2, 3}, {H5S_UNLIMITED, 3}, {1, 3});
  int rank = 0;
  std::vector<hsize_t> dims, maxdims;
  // The rank comes back as the result, so a caller can tell success (0 or more) from HDF5's -1 for
  // a dataset that cannot be opened.
  EXPECT_EQ(nlpGetDsetDims(file_, "d", rank, dims, maxdims), 2);
  EXPECT_EQ(dims, (std::vector<hsize_t>{2, 3}));
  EXPECT_EQ(maxdims, (std::vector<hsize_t>{H5S_UNLIMITED, 3}));
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  EXPECT_EQ(nlpGetDsetDims(file_, "none", rank, dims, maxdims), -1);
}

}  // namespace
}  // namespace xur::test
