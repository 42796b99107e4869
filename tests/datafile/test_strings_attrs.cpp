// String datasets and attributes, as h5dump shows them and as files written
// by h5py read back.

#include "datafile_fixture.h"

namespace xur::test {
namespace {

using StringsAndAttributes = DatafileTest;

// Writes strings through the library and checks the stored type and layout in h5dump's text, since
// a read back through the same library would not show the padding, the string size or the filters.
TEST_F(StringsAndAttributes, string_datasets_are_nul_terminated_of_length_plus_one) {
  XUR_NEED_TOOL("h5dump");
  ASSERT_EQ(nlpWriteDsetString(file_, "File Type", "Nolu"), 0);
  std::string text;
  ASSERT_EQ(nlpReadDsetString(file_, "File Type", text), 0);
  EXPECT_EQ(text, "Nolu");
  // The explicit lengths keep the NULs, which a plain literal conversion would cut off. Each slot
  // is 3 + 1 = 4 bytes, so two slots make the 8 bytes passed on.
  const std::string slots = std::string("ab\0\0", 4) + std::string("cde\0", 4);
  ASSERT_EQ(nlpWriteDsetStrings(file_, "names", 2, 3, nl_span<const char>(slots.data(), 8)), 0);
  // Three strings of length 3 need 3 * 4 = 12 bytes, and the span holds 8.
  EXPECT_EQ(nlpWriteDsetStrings(file_, "short", 3, 3, nl_span<const char>(slots.data(), 8)),
            nl_err_range);

  std::string out = dump("-p -d '/File Type'");
  // "Nolu" has 4 characters, plus one for the NUL. The single string is a rank-1 dataset of one
  // element, not a scalar, and is stored contiguously, while the list of strings below is chunked
  // and deflated.
  EXPECT_NE(out.find("STRSIZE 5;"), std::string::npos) << out;
  EXPECT_NE(out.find("STRPAD H5T_STR_NULLTERM;"), std::string::npos) << out;
  EXPECT_NE(out.find("DATASPACE  SIMPLE { ( 1 ) / ( 1 ) }"), std::string::npos) << out;
  EXPECT_NE(out.find("CONTIGUOUS"), std::string::npos) << out;
  out = dump("-p -d names");
  EXPECT_NE(out.find("STRSIZE 4;"), std::string::npos) << out;
  EXPECT_NE(out.find("CHUNKED ( 2 )"), std::string::npos) << out;
  EXPECT_NE(out.find("COMPRESSION DEFLATE { LEVEL 9 }"), std::string::npos) << out;
  EXPECT_NE(out.find("(0): \"ab\", \"cde\""), std::string::npos) << out;
}

TEST_F(StringsAndAttributes, float_attributes_follow_the_byte_order_and_exist_only_once) {
  hid_t g = H5Gcreate2(file_, "g", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  // Written before the byte order is switched, so this attribute shows the order in force until
  // then. The setting takes no file or group and acts on the writes that follow it.
  ASSERT_EQ(nlpWriteAttributeFloat(g, "le", 2, std::vector<float>{1.5f, 2.5f}), 0);
  nlpSetFileByteOrder(1);
  ASSERT_EQ(nlpWriteAttributeFloat(g, "be", 1, std::vector<float>{-3.5f}), 0);
  ASSERT_EQ(nlpWriteAttributeDouble(g, "dbe", 1, std::vector<double>{0.125}), 0);
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  // Unlike an int attribute, which can be rewritten, an existing float attribute is refused. The
  // read of "be" further down still has to give -3.5.
  EXPECT_LT(nlpWriteAttributeFloat(g, "be", 1, std::vector<float>{0}), 0);  // exists
  EXPECT_EQ(nlpWriteAttributeFloat(g, "room", 2, std::vector<float>{0}), nl_err_range);

  std::vector<float> f(2);
  ASSERT_EQ(nlpReadAttributeFloat(g, "be", 1, f), 0);
  // The values used here are exact in binary floating point, so comparing with == after a
  // byte-order round trip is sound.
  EXPECT_EQ(f[0], -3.5f);
  ASSERT_EQ(nlpReadAttributeFloat(g, "le", 2, f), 0);
  EXPECT_EQ(f, (std::vector<float>{1.5f, 2.5f}));
  std::vector<double> d(1);
  ASSERT_EQ(nlpReadAttributeDouble(g, "dbe", 1, d), 0);
  EXPECT_EQ(d[0], 0.125);
  H5Gclose(g);

  // The tool is asked for only at this point, so the read-back checks above do not depend on it.
  XUR_NEED_TOOL("h5dump");
  std::string out = dump("-A");
  auto le = out.find("ATTRIBUTE \"le\"");
  auto be = out.find("ATTRIBUTE \"be\"");
  ASSERT_NE(le, std::string::npos) << out;
  ASSERT_NE(be, std::string::npos) << out;
  // Both searches start at the attribute's name. Equal positions mean that the first DATATYPE
  // after the name is the expected one, not one of a later attribute.
  EXPECT_EQ(out.find("DATATYPE  H5T_IEEE_F32LE", le), out.find("DATATYPE", le)) << out;
  EXPECT_EQ(out.find("DATATYPE  H5T_IEEE_F32BE", be), out.find("DATATYPE", be)) << out;
  EXPECT_NE(out.find("H5T_IEEE_F64BE"), std::string::npos) << out;
}

TEST_F(StringsAndAttributes, attribute_readers_check_class_rank_and_count) {
  hid_t g = H5Gcreate2(file_, "g", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_EQ(nlpWriteAttributeInt(g, "i", 3, std::vector<int>{1, 2, 3}), 0);
  ASSERT_EQ(nlpWriteAttributeString(g, "s", "text"), 0);
  ASSERT_EQ(nlpWriteAttributeFloat(g, "f", 1, std::vector<float>{1}), 0);
  {  // A rank-0 string attribute, as other writers make them.
    hid_t t = H5Tcopy(H5T_C_S1);
    // Five characters and the NUL make 6 bytes, which is also the size of the literal that
    // H5Awrite reads from.
    H5Tset_size(t, 6);
    hid_t s = H5Screate(H5S_SCALAR);
    hid_t a = H5Acreate2(g, "scalar", t, s, H5P_DEFAULT, H5P_DEFAULT);
    H5Awrite(a, t, "rank0");
    H5Aclose(a);
    H5Sclose(s);
    H5Tclose(t);
  }
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  std::vector<int> i(3);
  std::vector<float> f(3);
  std::vector<std::string> s;
  struct row {
    const char* what;
    int got, want;
  };
  // Each row breaks one rule and keeps the others. "int, no room" names the right count of 3 but
  // offers a span of 2; the class rows use the stored count. Integers are not converted to float
  // here, although the whole-dataset float reader does so. A rank-0 attribute counts as one
  // element. The calls run while the list is built, so s is overwritten from row to row.
  for (const row& r : {
           row{"int", nlpReadAttributeInt(g, "i", 3, i), 0},
           row{"int, other count", nlpReadAttributeInt(g, "i", 2, i), nl_err_range},
           row{"int, no room", nlpReadAttributeInt(g, "i", 3, nl_span<int>(i.data(), 2)),
               nl_err_range},
           row{"int read as float", nlpReadAttributeFloat(g, "i", 3, f), nl_err_type_class},
           row{"float read as int", nlpReadAttributeInt(g, "f", 1, i), nl_err_type_class},
           row{"missing float", nlpReadAttributeFloat(g, "none", 1, f), -1},
           row{"string", nlpReadAttributeString(g, "s", 1, s), 0},
           row{"string, other count", nlpReadAttributeString(g, "s", 2, s), nl_err_range},
           row{"int read as string", nlpReadAttributeString(g, "i", 3, s), nl_err_type_class},
           row{"string read as int", nlpReadAttributeInt(g, "s", 1, i), nl_err_type_class},
           row{"rank 0, count 1", nlpReadAttributeString(g, "scalar", 1, s), 0},
           row{"rank 0, count 2", nlpReadAttributeString(g, "scalar", 2, s), nl_err_range},
           row{"string exists", nlpWriteAttributeString(g, "s", "again"), -1},
       }) {
    EXPECT_EQ(r.got, r.want) << r.what;
  }
  // s is read afresh because the table reused it. The second read also shows that the refused
  // write of "again" left "text" in place.
  ASSERT_EQ(nlpReadAttributeString(g, "scalar", 1, s), 0);
  EXPECT_EQ(s, std::vector<std::string>{"rank0"});
  ASSERT_EQ(nlpReadAttributeString(g, "s", 1, s), 0);
  EXPECT_EQ(s, std::vector<std::string>{"text"});
  H5Gclose(g);
}

TEST_F(StringsAndAttributes, int_attribute_is_rewritten_only_with_its_own_count) {
  hid_t g = H5Gcreate2(file_, "g", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_EQ(nlpWriteAttributeInt(g, "n", 2, std::vector<int>{1, 2}), 0);
  ASSERT_EQ(nlpWriteAttributeInt(g, "n", 2, std::vector<int>{3, 4}), 0);
  // The attribute holds two values, so a count of 1 is refused, not taken as a partial write. The
  // read below finds 3 and 4 from the last accepted write.
  EXPECT_EQ(nlpWriteAttributeInt(g, "n", 1, std::vector<int>{9}), nl_err_range);
  EXPECT_EQ(nlpWriteAttributeInt(g, "n", 3, std::vector<int>{9, 9}), nl_err_range);  // no room
  std::vector<int> v(2);
  ASSERT_EQ(nlpReadAttributeInt(g, "n", 2, v), 0);
  EXPECT_EQ(v, (std::vector<int>{3, 4}));
  H5Gclose(g);
}

TEST_F(StringsAndAttributes, fixed_length_strings_written_by_h5py_read_back) {
  XUR_NEED_H5PY();
  // The 'S4' and 'S7' types are filled completely by their text, so the stored bytes carry no NUL.
  // A reader that relied on a terminator would run past the end. 'Scalar' adds the rank-0 case.
  run_result r = python(R"(
import sys, h5py, numpy as np
with h5py.File(sys.argv[1], 'w') as f:
    f.create_dataset('File Type', data=np.array([b'Nolu'], dtype='S4'))
    g = f.create_group('Datasets')
    g.attrs.create('Grouptype', np.array([b'Generic'], dtype='S7'))
    f.attrs.create('Scalar', np.bytes_('abc'))
)");
  ASSERT_EQ(r.status, 0) << r.output;
  // Mode 'w' made the script replace the file's contents, so file_ has to be opened again before
  // anything is read.
  reopen();
  std::string text;
  ASSERT_EQ(nlpReadDsetString(file_, "File Type", text), 0);
  EXPECT_EQ(text, "Nolu");
  std::vector<std::string> s;
  ASSERT_EQ(nlpReadAttributeString(file_, "Scalar", 1, s), 0);
  EXPECT_EQ(s, std::vector<std::string>{"abc"});
  // The group already exists, so the call has to return a handle to it. The type check then
  // compares against the unterminated 'Generic' that h5py wrote.
  hid_t g = nlpCreateGroupPath(file_, "Datasets", "Generic");
  ASSERT_GE(g, 0);
  EXPECT_EQ(nlpCheckGroupType(g, "Generic"), 1);
  H5Gclose(g);
}

}  // namespace
}  // namespace xur::test
