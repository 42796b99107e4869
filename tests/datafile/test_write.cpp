// Writes of blocks at offsets and appends.

#include <cmath>
#include <functional>

#include "datafile_fixture.h"

namespace xur::test {
namespace {

using Write = DatafileTest;

// The status of nlpGetDsetDims is dropped, so the name should be that of an existing dataset. For
// this reason the "missing dataset" row below names "open" as the one to measure.
std::vector<hsize_t> dims_of(hid_t file, const std::string& name) {
  int rank = 0;
  std::vector<hsize_t> dims, maxdims;
  nlpGetDsetDims(file, name, rank, dims, maxdims);
  return dims;
}

// A chunk as it stands in the file: its filter mask and stored bytes.
struct chunk_image {
  // Stays false when the dataset cannot be opened or the chunk has no stored bytes. Two such
  // images would otherwise compare equal, so a test has to check this flag as well.
  bool found = false;
  // HDF5 sets bit i when filter i of the pipeline was skipped for this chunk; 0 means that every
  // filter was applied.
  uint32_t filters = 0;
  std::vector<unsigned char> bytes;
};

// Gives two views of a dataset: the raw stored bytes of one chunk, and the values after HDF5 has
// undone the filters. Comparing both tells a difference in encoding from a difference in data.
class WholeChunk : public DatafileTest {
 protected:
  // The offset is that of the chunk's first element, in elements and not in chunks. The stored
  // size is asked for first because H5Dread_chunk copies the bytes without running the filters,
  // and their number depends on how well the chunk was compressed.
  chunk_image read_chunk(const std::string& name, const std::vector<hsize_t>& offset) {
    chunk_image c;
    hid_t d = H5Dopen2(file_, name.c_str(), H5P_DEFAULT);
    hsize_t size = 0;
    if (d >= 0 && H5Dget_chunk_storage_size(d, offset.data(), &size) >= 0 && size > 0) {
      c.bytes.resize(size);
      c.found = H5Dread_chunk(d, H5P_DEFAULT, offset.data(), &c.filters, c.bytes.data()) >= 0;
    }
    if (d >= 0) H5Dclose(d);
    return c;
  }
  // Reads the whole extent as floats in storage order. The handles are not checked, so the dataset
  // must exist.
  std::vector<float> read_values(const std::string& name) {
    hid_t d = H5Dopen2(file_, name.c_str(), H5P_DEFAULT);
    hid_t space = H5Dget_space(d);
    std::vector<float> v(static_cast<std::size_t>(H5Sget_simple_extent_npoints(space)));
    H5Dread(d, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, v.data());
    H5Sclose(space);
    H5Dclose(d);
    return v;
  }
};

// Runs a table of block writes on four small datasets and checks the status and size after each,
// then the contents at the end. The rows build on one another: a row's expected size includes the
// growth caused by those before it, so they cannot be reordered freely.
TEST_F(Write, block_writes_grow_the_axes_they_may_and_refuse_the_rest) {
  const float fill = -1.0f;
  auto make = [&](const std::string& name, std::vector<hsize_t> dims, std::vector<hsize_t> max) {
    dcparams dc;
    nlpInitDcParams(dc, static_cast<int>(dims.size()), true, -1);
    for (std::size_t a = 0; a < dims.size(); ++a)
      nlpSetDcParamsAxis(dc, static_cast<int>(a), dims[a], max[a], 2);
    nlpSetDcParamsFill(dc, H5T_NATIVE_FLOAT, &fill);
    hid_t id = -1;
    // The ASSERT leaves the lambda only, not the test. The handle is closed afterwards because the
    // writers under test open the dataset by name.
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
  // The writes are stored as functions and run in the loop, so the sizes can be measured after
  // each one. An end beyond the current size grows the axis if maxdims allows: "fixed" takes 4 + 2
  // = 6 but refuses 4 + 3 = 7, and "open" goes to 9 + 2 = 11. In "plane", column 1 + 3 gives {2,
  // 4}, then 2 + 2 rows and 3 + 2 columns give {4, 5}. A refused write must leave the size as it
  // was.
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
    // Checked for refused writes too, since an axis grown before the refusal would show up here.
    EXPECT_EQ(dims_of(file_, r.name), r.dims_after);
  }

  // What was written, and that the refused writes wrote nothing.
  std::vector<float> fixed(6);
  ASSERT_EQ(nlpReadDset1DFloat(file_, "fixed", 6, fixed), 0);
  // Element 0 was not written and keeps the fill value. Elements 1-3 come from the first write and
  // 4-5 from the one that grew the axis; the refused write between them left nothing.
  EXPECT_EQ(fixed, (std::vector<float>{-1, 5, 5, 5, 5, 5}));
  std::vector<float> plane(20);
  ASSERT_EQ(nlpReadDset2DFloatPortion(file_, "plane", 0, 4, 0, 5, plane), 0);
  // The 5 at (0, 0) is the one written from double memory. Row 1 holds the block at columns 1-3,
  // and rows 2-3 the block at columns 3-4. Elements that came in by growth show the fill value -1.
  EXPECT_EQ(plane, (std::vector<float>{5, -1, -1, -1, -1,  //
                                       -1, 5, 5, 5, -1,    //
                                       -1, -1, -1, 5, 5,   //
                                       -1, -1, -1, 5, 5}));
  std::vector<float> cube(12);
  ASSERT_EQ(nlpReadDset3DFloatPortion(file_, "cube", 0, 2, 0, 3, 0, 2, cube), 0);
  // The block at plane 1, row 2 begins at 1 * 6 + 2 * 2 = 10, so it takes the last two of the 12
  // elements.
  EXPECT_EQ(cube, (std::vector<float>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 5, 5}));
}

// Appends blocks to datasets that start out empty or with one row or column. Each is open along
// the axis it grows; the other sizes, the class and the rank have to match, and a refused append
// must leave no trace in the contents read at the end.
TEST_F(Write, appends_grow_their_axis_and_check_the_other_sizes) {
  const hsize_t U = H5S_UNLIMITED;
  make_dataset("rows", H5T_NATIVE_DOUBLE, {1, 2}, {U, 2}, {1, 2});
  make_dataset("cols", H5T_NATIVE_DOUBLE, {2, 1}, {2, U}, {2, 1});
  make_dataset("bytes", H5T_NATIVE_UCHAR, {0, 3}, {U, 3}, {1, 3});
  // The maximum of 3 slabs is what the later refusal rests on: after the first append of 2,
  // another 2 would make 4.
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
  // Double memory is of the same class as the float dataset, and 8 values are enough for 2 x 2 x
  // 2, so only the maximum stands in the way.
  EXPECT_EQ(nlpAppendDset3DDouble(file_, "slabs", 2, 2, 2, d), nl_err_dataset);  // beyond maxdims
  // One more slab would fit (2 + 1 = 3), but it needs 1 * 2 * 2 = 4 values and is given 3.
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
  // The appended 2 x 2 block is taken row by row: 1 2 goes to row 0 and 3 4 to row 1, each behind
  // the 0 already in the first column.
  EXPECT_EQ(cols, (std::vector<double>{0, 1, 2, 0, 3, 4}));
  std::vector<unsigned char> bytes(6);
  ASSERT_EQ(nlpReadDset2DBytePortion(file_, "bytes", 0, 2, 0, 3, bytes), 0);
  EXPECT_EQ(bytes, b);
  EXPECT_EQ(dims_of(file_, "slabs"), (std::vector<hsize_t>{2, 2, 2}));
  std::vector<int> ints(3);
  ASSERT_EQ(nlpReadDset1DIntPortion(file_, "ints", 0, 3, ints), 0);
  EXPECT_EQ(ints, (std::vector<int>{7, 8, 9}));
}

// A block that fills a chunk of a deflated dataset is stored as HDF5's own
// filter stores it: the same bytes under the same filter mask, so that the
// file reads and measures the same. The reference is written by HDF5 alone
// (a selection written through its pipeline), at the stored level 0 (a
// row of more than one 65535-byte stored block), a fast and the best
// level; a part of a chunk, a whole chunk of a row of two chunks, and a
// block from memory of another type go through the same writers.
TEST_F(WholeChunk, is_stored_as_the_deflate_filter_stores_it) {
  const hsize_t U = H5S_UNLIMITED;
  // 20000 * 4 = 80000 bytes, which at level 0 takes two stored blocks, 65535 + 14465. Half a row
  // is 40000 bytes and fits in one.
  const hsize_t n = 20000;  // floats per row: 80 kB
  std::vector<float> row(n);
  // Zeros at every fifth place mixed with a sine give the compressor both repeated and varying
  // bytes.
  for (hsize_t i = 0; i < n; ++i) row[i] = i % 5 == 0 ? 0.0f : std::sin(0.01f * static_cast<float>(i));
  // Each double is a widened float, so converting it back gives the same float, and the stored
  // bytes can be compared with those of the float write.
  std::vector<double> row_double(row.begin(), row.end());

  struct shape {
    const char* what;
    std::vector<hsize_t> chunk;  // of a dataset of rows of n values (3-D: n pairs)
    hsize_t count;               // values of the row written
    // Chooses the memory type of the library's write only; the dataset stays float, and the HDF5
    // reference is written from the float row in any case.
    bool from_double;
  };
  const std::vector<shape> shapes = {
      {"a whole row, one chunk", {1, n}, n, false},
      {"a whole row of pairs, one chunk", {1, n / 2, 2}, n / 2, false},
      {"part of a chunk", {1, n}, n / 2, false},
      {"a row of two chunks", {1, n / 2}, n, false},
      {"from double memory", {1, n}, n, true},
  };
  for (const int level : {0, 1, 9}) {
    for (const shape& sh : shapes) {
      // The rank is read off the chunk shape: two sizes for plain rows, three for rows of pairs.
      const int rank = static_cast<int>(sh.chunk.size());
      const std::string tag = std::string(sh.what) + " at level " + std::to_string(level);
      auto make = [&](const std::string& name) {
        dcparams dc;
        nlpInitDcParams(dc, rank, true, level);
        // The dataset starts with no rows, so each write has to grow axis 0 before it can store
        // anything.
        nlpSetDcParamsAxis(dc, 0, 0, U, 1);
        nlpSetDcParamsAxis(dc, 1, rank == 3 ? n / 2 : n, rank == 3 ? n / 2 : n, sh.chunk[1]);
        if (rank == 3) nlpSetDcParamsAxis(dc, 2, 2, 2, 2);
        hid_t id = -1;
        ASSERT_GE(nlpCreateDset(file_, name, dc, H5T_NATIVE_FLOAT, id), 0) << tag;
        H5Dclose(id);
      };
      const std::string ours = "ours " + tag, theirs = "theirs " + tag;
      // Both datasets come from the same lambda and so have equal types, chunks and filters. What
      // is left to differ is the way the block was written.
      make(ours);
      make(theirs);
      if (rank == 3) {
        ASSERT_EQ(nlpWriteDset3DRows(file_, ours, H5T_NATIVE_FLOAT, 0, 1, 0, sh.count, 0, 2, row.data(),
                                     row.size() * sizeof(float)),
                  0)
            << tag;
      } else if (sh.from_double) {
        ASSERT_EQ(nlpWriteDset2DRows(file_, ours, H5T_NATIVE_DOUBLE, 0, 1, 0, sh.count, row_double.data(),
                                     row_double.size() * sizeof(double)),
                  0)
            << tag;
      } else {
        ASSERT_EQ(nlpWriteDset2DFloatRows(file_, ours, 0, 1, 0, sh.count, row), 0) << tag;
      }
      // HDF5 alone: the row grown and the same block written by selection.
      hid_t d = H5Dopen2(file_, theirs.c_str(), H5P_DEFAULT);
      const std::vector<hsize_t> size = rank == 3 ? std::vector<hsize_t>{1, n / 2, 2} : std::vector<hsize_t>{1, n};
      // H5Dwrite does not grow a dataset, so the extent is set first. The dataspace has to be
      // fetched after this, because one taken earlier would still describe zero rows and the
      // selection would lie outside it.
      ASSERT_GE(H5Dset_extent(d, size.data()), 0);
      const std::vector<hsize_t> start(static_cast<std::size_t>(rank), 0);
      std::vector<hsize_t> count = size;
      // The extent is always the full row, while the block may be shorter: "part of a chunk"
      // selects 10000 of 20000 elements, and the rest of the chunk holds the fill value.
      count[1] = sh.count;
      hid_t space = H5Dget_space(d);
      H5Sselect_hyperslab(space, H5S_SELECT_SET, start.data(), nullptr, count.data(), nullptr);
      // The memory space has the shape of the block alone, so the values are taken from the front
      // of row without gaps.
      hid_t memory = H5Screate_simple(rank, count.data(), nullptr);
      ASSERT_GE(H5Dwrite(d, H5T_NATIVE_FLOAT, memory, space, H5P_DEFAULT, row.data()), 0) << tag;
      H5Sclose(memory);
      H5Sclose(space);
      H5Dclose(d);

      EXPECT_EQ(read_values(ours), read_values(theirs)) << tag;
      // Steps through the chunks of the row: one at 0 for a chunk of n, two at 0 and 10000 for a
      // chunk of n / 2. The 3-D row has a single chunk of n / 2 pairs, so the loop is left on its
      // second pass.
      for (hsize_t first = 0; first < n; first += sh.chunk[1]) {
        std::vector<hsize_t> at(static_cast<std::size_t>(rank), 0);
        at[1] = rank == 3 ? 0 : first;
        if (rank == 3 && first > 0) break;
        const chunk_image a = read_chunk(ours, at), b = read_chunk(theirs, at);
        // Needed beside the comparisons below: two chunks that were not found both have mask 0 and
        // no bytes and would pass as equal.
        EXPECT_TRUE(a.found && b.found) << tag;
        EXPECT_EQ(a.filters, b.filters) << tag;
        EXPECT_EQ(a.bytes, b.bytes) << tag << ", chunk at " << first;
      }
    }
  }
}

}  // namespace
}  // namespace xur::test
