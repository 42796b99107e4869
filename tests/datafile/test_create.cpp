// Dataset-creation parameters, their property list as HDF5 stores it, and
// creating datasets with their values.

#include "datafile_fixture.h"

namespace xur::test {
namespace {

using Create = DatafileTest;

// The values are read straight from the record, so this pins what a caller sees before any axis is
// set. H5S_UNLIMITED doubles as the mark of an axis nobody has filled in yet.
TEST_F(Create, fresh_record_is_unlimited_everywhere_and_axis_beyond_rank_changes_nothing) {
  dcparams dc;
  ASSERT_EQ(nlpInitDcParams(dc, 2, true, 5), 1);
  for (const auto* v : {&dc.dims, &dc.maxdims, &dc.chunk_dims}) {
    ASSERT_EQ(v->size(), 2u);
    for (hsize_t x : *v) EXPECT_EQ(x, H5S_UNLIMITED);
  }
  EXPECT_EQ(dc.flags, 0);
  EXPECT_FALSE(dc.fill_set);

  // Axes count from 0, so a record of rank 2 takes axis 0 and 1 only; 2 is the first one past the
  // end.
  EXPECT_EQ(nlpSetDcParamsAxis(dc, 2, 1, 1, 1), nl_err_range);
  EXPECT_EQ(nlpSetDcParamsAxis(dc, -1, 1, 1, 1), nl_err_range);
  EXPECT_EQ(dc.dims, (std::vector<hsize_t>{H5S_UNLIMITED, H5S_UNLIMITED}));

  // A reset keeps the flags and drops the chunk array when unchunked.
  nlpSetDcParamsShuffle(dc, true);
  ASSERT_EQ(nlpResetDcParams(dc, 1, false, -1), 1);
  EXPECT_EQ(dc.flags, dc_flag_shuffle);
  EXPECT_TRUE(dc.chunk_dims.empty());
  // The chunk size 99 has nowhere to go in an unchunked record: the call still succeeds and the
  // chunk array stays empty.
  EXPECT_EQ(nlpSetDcParamsAxis(dc, 0, 4, 4, 99), 1);
  EXPECT_TRUE(dc.chunk_dims.empty());
  // An axis whose size was never set cannot make a dataspace.
  ASSERT_EQ(nlpResetDcParams(dc, 2, false, -1), 1);
  nlpSetDcParamsAxis(dc, 0, 4, 4, 0);
  // The failure below is expected, so HDF5's automatic error printing is turned off; TearDown puts
  // the saved handler back.
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  // Axis 1 still holds H5S_UNLIMITED as its current size, which HDF5 accepts as a maximum but not
  // as a current extent.
  EXPECT_LT(nlpCreateDcParamsSpace(dc), 0);
}

// The record of the row-appended float dataset: 1 x 32, unlimited x 32,
// chunk 1 x 32, deflate 5, shuffle, fill -999.
void rows_record(dcparams& dc, const float* fill, bool szip) {
  // Initialising comes first because it sizes the arrays that the axis calls fill.
  nlpInitDcParams(dc, 2, true, 5);
  nlpSetDcParamsAxis(dc, 0, 1, H5S_UNLIMITED, 1);
  nlpSetDcParamsAxis(dc, 1, 32, 32, 32);
  nlpSetDcParamsShuffle(dc, true);
  nlpSetDcParamsSzip(dc, szip);
  nlpSetDcParamsFill(dc, H5T_NATIVE_FLOAT, fill);
}

TEST_F(Create, filters_run_shuffle_deflate_szip_with_fill_and_chunks_as_h5dump_shows) {
  XUR_NEED_TOOL("h5dump");
  const float fill = -999.0f;
  // `row` is one row of 32 zeros; `two` holds 64 values, enough for two rows.
  std::vector<float> row(32), two(64);
  for (int i = 0; i < 64; ++i) two[i] = static_cast<float>(i);
  for (bool szip : {false, true}) {
    dcparams dc;
    rows_record(dc, &fill, szip);
    const std::string name = szip ? "with_szip" : "rows";
    ASSERT_EQ(nlpCreateWriteDsetFloat(file_, name, dc, row), 0);
    ASSERT_EQ(nlpAppendDset2DFloatRows(file_, name, 1, 32, row), 0);
    // The buffer holds two rows but the call asks for one, so the dataset ends at 1 + 1 + 1 = 3
    // rows, the extent checked below.
    ASSERT_EQ(nlpAppendDset2DFloatRows(file_, name, 1, 32, two), 0);
  }
  // dump closes the file so that h5dump sees everything written; all writes through file_ must
  // come before this line.
  std::string out = dump("-H -p -d rows");
  EXPECT_NE(out.find("DATASPACE  SIMPLE { ( 3, 32 ) / ( H5S_UNLIMITED, 32 ) }"), std::string::npos)
      << out;
  EXPECT_NE(out.find("CHUNKED ( 1, 32 )"), std::string::npos) << out;
  auto shuffle = out.find("PREPROCESSING SHUFFLE");
  auto deflate = out.find("COMPRESSION DEFLATE { LEVEL 5 }");
  ASSERT_NE(shuffle, std::string::npos) << out;
  ASSERT_NE(deflate, std::string::npos) << out;
  // h5dump lists filters in pipeline order, so the positions in its text show which filter runs
  // first on writing.
  EXPECT_LT(shuffle, deflate);
  EXPECT_EQ(out.find("SZIP"), std::string::npos);
  EXPECT_NE(out.find("VALUE  -999"), std::string::npos) << out;

  out = dump("-H -p -d with_szip");
  deflate = out.find("COMPRESSION DEFLATE { LEVEL 5 }");
  auto szip = out.find("COMPRESSION SZIP");
  ASSERT_NE(szip, std::string::npos) << out;
  EXPECT_LT(out.find("PREPROCESSING SHUFFLE"), deflate);
  EXPECT_LT(deflate, szip);
  // The search starts at the SZIP entry, so the match cannot come from earlier text.
  EXPECT_NE(out.find("PIXELS_PER_BLOCK 16", szip), std::string::npos) << out;
  EXPECT_NE(out.find("CODING NEAREST NEIGHBOUR", szip), std::string::npos) << out;
}

TEST_F(Create, shuffle_alone_adds_no_filter) {
  dcparams dc;
  nlpInitDcParams(dc, 1, true, -1);
  nlpSetDcParamsAxis(dc, 0, 20, 20, 10);
  nlpSetDcParamsShuffle(dc, true);
  hid_t plist = nlpCreateDcParamsPlist(dc);
  ASSERT_GT(plist, 0);
  // Shuffle only reorders bytes to help a compressor; with deflate at -1 the flag leaves the
  // pipeline empty.
  EXPECT_EQ(H5Pget_nfilters(plist), 0);
  H5Pclose(plist);
}

TEST_F(Create, created_values_read_back_and_a_short_buffer_creates_nothing) {
  dcparams dc;
  nlpInitDcParams(dc, 2, false, -1);
  nlpSetDcParamsAxis(dc, 0, 2, 2, 0);
  nlpSetDcParamsAxis(dc, 1, 3, 3, 0);
  const std::vector<double> d = {1.5, 2.5, 3.5, 4.5, 5.5, 6.5};
  const std::vector<int> ints = {1, -2, 3, -4, 5, -6};
  const std::vector<unsigned> uints = {1, 2, 3, 4, 5, 4000000000u};
  const std::vector<unsigned char> bytes = {0, 1, 2, 253, 254, 255};
  ASSERT_EQ(nlpCreateWriteDsetDouble(file_, "d", dc, d), 0);
  // The file type is big-endian while the buffer is native int, so the read below also covers
  // conversion both ways.
  ASSERT_EQ(nlpCreateWriteDsetInt(file_, "i", H5T_STD_I32BE, dc, ints), 0);
  ASSERT_EQ(nlpCreateWriteDsetUint(file_, "u", H5T_STD_U32LE, dc, uints), 0);
  ASSERT_EQ(nlpCreateWriteDsetByte(file_, "b", H5T_STD_U8LE, dc, bytes), 0);
  // The record needs 2 x 3 = 6 values and gets 5. The link check that follows shows that the
  // refusal leaves no empty dataset behind.
  EXPECT_EQ(nlpCreateWriteDsetDouble(file_, "short", dc, std::vector<double>(5)), nl_err_range);
  EXPECT_EQ(H5Lexists(file_, "short", H5P_DEFAULT), 0);

  std::vector<double> d2(6);
  const hsize_t dims[2] = {2, 3};
  ASSERT_EQ(nlpReadDset2DDoublePortion(file_, "d", 0, 2, 0, 3, d2), 0);
  EXPECT_EQ(d2, d);
  std::vector<int> i2(6);
  ASSERT_EQ(nlpReadDsetInt(file_, "i", 2, nl_span<const hsize_t>(dims, 2), i2), 0);
  EXPECT_EQ(i2, ints);
  std::vector<unsigned char> b2(6);
  ASSERT_EQ(nlpReadDset2DBytePortion(file_, "b", 0, 2, 0, 3, b2), 0);
  EXPECT_EQ(b2, bytes);
}

TEST_F(Create, double_values_survive_big_endian_files) {
  // The byte order is process-wide state and must be set before the dataset is created; TearDown
  // returns it to 0.
  nlpSetFileByteOrder(1);
  dcparams dc;
  nlpInitDcParams(dc, 1, false, -1);
  nlpSetDcParamsAxis(dc, 0, 3, 3, 0);
  const std::vector<double> d = {1.0, -2.25, 1e300};
  ASSERT_EQ(nlpCreateWriteDsetDouble(file_, "d", dc, d), 0);
  std::vector<double> back(3);
  ASSERT_EQ(nlpReadDset1DDouble(file_, "d", 3, back), 0);
  EXPECT_EQ(back, d);
  hid_t id = H5Dopen2(file_, "d", H5P_DEFAULT);
  hid_t t = H5Dget_type(id);
  // Reading converts to native doubles and would succeed with either order, so the stored type
  // itself is compared.
  EXPECT_GT(H5Tequal(t, H5T_IEEE_F64BE), 0);
  H5Tclose(t);
  H5Dclose(id);
}

TEST_F(Create, no_data_write_creates_and_extends_but_writes_nothing) {
  const double fill = -7.0;
  dcparams dc;
  nlpInitDcParams(dc, 1, true, -1);
  // Two elements at first with no upper limit, so the append can extend the dataset.
  nlpSetDcParamsAxis(dc, 0, 2, H5S_UNLIMITED, 4);
  nlpSetDcParamsFill(dc, H5T_NATIVE_DOUBLE, &fill);
  nlpSetNoDataWrite(1);
  EXPECT_TRUE(nlpIsNoDataWriteSet());
  EXPECT_EQ(nlpGetNoDataWriteValue(), 1);
  EXPECT_EQ(nlpCreateWriteDsetDouble(file_, "d", dc, std::vector<double>{1, 2}), 0);
  EXPECT_EQ(nlpAppendDset1DDouble(file_, "d", 3, std::vector<double>{3, 4, 5}), 0);
  nlpSetDcParamsFill(dc, H5T_NATIVE_DOUBLE, &fill);
  // A null buffer of length 0 is accepted here, since with the switch on no values are taken from
  // it.
  EXPECT_EQ(nlpCreateWriteDset(file_, "f", dc, H5T_NATIVE_FLOAT, nullptr, 0), 0);
  EXPECT_EQ(nlpAppendDset1DFloat(file_, "f", 1, std::vector<float>{9}), 0);
  // The int appender is not affected.
  make_dataset("i", H5T_NATIVE_INT, {0}, {H5S_UNLIMITED}, {4});
  EXPECT_EQ(nlpAppendDset1DInt(file_, "i", 1, std::vector<int>{42}), 0);
  // The switch goes off before reading; what was skipped stays unwritten.
  nlpSetNoDataWrite(0);

  std::vector<double> d(5);
  ASSERT_EQ(nlpReadDset1DDouble(file_, "d", 5, d), 0);
  // 2 created + 3 appended = 5 elements, and each reads as the fill value because none of 1 to 5
  // was stored.
  EXPECT_EQ(d, std::vector<double>(5, -7.0));
  std::vector<float> f(3);
  ASSERT_EQ(nlpReadDset1DFloat(file_, "f", 3, f), 0);
  // The fill was given as a double, and HDF5 converts it to the dataset's float type; 2 + 1 = 3
  // elements.
  EXPECT_EQ(f, std::vector<float>(3, -7.0f));
  std::vector<int> i(1);
  const hsize_t one = 1;
  ASSERT_EQ(nlpReadDsetInt(file_, "i", 1, nl_span<const hsize_t>(&one, 1), i), 0);
  EXPECT_EQ(i[0], 42);
}

}  // namespace
}  // namespace xur::test
