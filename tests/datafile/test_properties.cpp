// Properties: the storage rule as h5dump shows it, round trips of every
// kind, and the readers' refusals.

#include <numeric>

#include "nolu_fixture.h"

namespace xur::test {
namespace {

// Gives each test an open property group in the fixture's file.
class Properties : public NoluTest {
 protected:
  void SetUp() override {
    NoluTest::SetUp();
    // A failed assertion here keeps the test body from running, but TearDown still runs, which is
    // why it checks the id.
    ASSERT_GE(nlCreatePropertyGroup(file_, props_), 0);
  }
  void TearDown() override {
    // The group goes before the base class's TearDown, and only if it is still open.
    if (props_ >= 0) H5Gclose(props_);
    NoluTest::TearDown();
  }
  // Negative means nothing to close. A test that closes the group itself must set this back to -1.
  hid_t props_ = -1;
};

// Writes every case first, then reads the layout of the whole group from a single dump. The cases
// sit on both sides of the limit, at 49 and 50 values, and show chunks of 10, 20 and 1000 as the
// count grows.
TEST_F(Properties, numeric_properties_are_chunked_and_deflated_only_from_50_values_on) {
  XUR_NEED_TOOL("h5dump");
  const struct {
    const char* name;
    int n;
    int compression;
    const char* layout;
    const char* filter;
  } cases[] = {
      {"n49", 49, 5, "CONTIGUOUS", "NONE"},
      {"n50", 50, 5, "CHUNKED ( 10 )", "COMPRESSION DEFLATE { LEVEL 5 }"},
      {"n2000", 2000, 5, "CHUNKED ( 20 )", "COMPRESSION DEFLATE { LEVEL 5 }"},
      {"n250000", 250000, 5, "CHUNKED ( 1000 )", "COMPRESSION DEFLATE { LEVEL 5 }"},
      // No chunks, so no deflate filter: level 0 is not refused.
      {"level0", 60, 0, "CONTIGUOUS", "NONE"},
      {"none", 60, -1, "CONTIGUOUS", "NONE"},
  };
  // One buffer as long as the largest case; the smaller cases store just its first n values.
  std::vector<float> values(250000);
  std::iota(values.begin(), values.end(), 0.0f);
  for (const auto& c : cases)
    ASSERT_EQ(nlWritePropertyFloat(props_, c.name, c.n, values, c.compression), 0) << c.name;
  // Three strings of up to 4 characters in slots of 5, the last being for the NUL: "abcd" at 0,
  // "ef" at 5 and "ghi" at 10.
  const std::vector<char> strings = {'a', 'b', 'c', 'd', 0, 'e', 'f', 0, 0, 0, 'g', 'h', 'i', 0, 0};
  ASSERT_EQ(prop_write_strings(props_, "names", 3, 4, strings), 0);

  // Closed before h5dump reads the file, and reset so that TearDown does not close the id a second
  // time.
  H5Gclose(props_);
  props_ = -1;
  // -H leaves out the values and -p adds the storage layout and filters, which are what is
  // checked.
  const std::string out = dump("-H -p -g /PROPERTIES");
  for (const auto& c : cases) {
    const std::string s = section(out, std::string("DATASET \"") + c.name + "\"");
    ASSERT_FALSE(s.empty()) << c.name << "\n" << out;
    EXPECT_NE(s.find(c.layout), std::string::npos) << s;
    EXPECT_NE(s.find(c.filter), std::string::npos) << s;
    // h5dump prints the current size and then the maximum. Equal numbers mean that a property has
    // a fixed size and cannot be extended.
    EXPECT_NE(s.find("( " + std::to_string(c.n) + " ) / ( " + std::to_string(c.n) + " )"),
              std::string::npos)
        << s;
  }
  const std::string s = section(out, "DATASET \"names\"");
  EXPECT_NE(s.find("STRSIZE 5;"), std::string::npos) << s;
  // Strings do not follow the numeric limit: even 3 of them are chunked, here as one chunk, and
  // deflated at level 9.
  EXPECT_NE(s.find("CHUNKED ( 3 )"), std::string::npos) << s;
  EXPECT_NE(s.find("COMPRESSION DEFLATE { LEVEL 9 }"), std::string::npos) << s;
}

TEST_F(Properties, every_kind_reads_back_with_its_type_code) {
  // Includes the largest int, and the unsigned values go beyond it, so storage in a wrong signed
  // type would show.
  const std::vector<int> ints = {-3, 0, 2147483647};
  const std::vector<unsigned> uints = {0, 4000000000u};
  const std::vector<float> floats = {-999.0f, 0.25f};
  const std::vector<double> doubles = {0.1, -1e300, 3.0};
  // Two slots of 2 + 1 characters, "ab" and "c", with NULs filling the rest.
  const std::vector<char> strings = {'a', 'b', 0, 'c', 0, 0};
  ASSERT_EQ(prop_write_int(props_, "i", 3, ints, 5), 0);
  ASSERT_EQ(prop_write_uint(props_, "u", 2, uints, -1), 0);
  ASSERT_EQ(nlWritePropertyFloat(props_, "f", 2, floats, 0), 0);
  ASSERT_EQ(prop_write_double(props_, "d", 3, doubles, 9), 0);
  ASSERT_EQ(prop_write_strings(props_, "s", 2, 2, strings), 0);

  const struct {
    const char* name;
    int code;
    int count;
  } kinds[] = {{"i", 1, 3}, {"u", 5, 2}, {"f", 2, 2}, {"d", 3, 3}, {"s", 4, 2}};
  // The type code comes back through the argument with a status of 1, while nlGetPropertyCount
  // returns the count as its status as well.
  for (const auto& k : kinds) {
    int code = 0, count = 0;
    EXPECT_EQ(prop_get_type(props_, k.name, code), 1);
    EXPECT_EQ(code, k.code) << k.name;
    EXPECT_EQ(nlGetPropertyCount(props_, k.name, count), k.count);
    EXPECT_EQ(count, k.count) << k.name;
    bool exists = false;
    EXPECT_EQ(prop_exists(props_, k.name, exists), 1);
    EXPECT_TRUE(exists);
  }
  // Preset to the opposite of the expected answer. A missing property is a successful query with
  // the answer false, not an error.
  bool exists = true;
  EXPECT_EQ(prop_exists(props_, "missing", exists), 1);
  EXPECT_FALSE(exists);
  EXPECT_EQ(error_count(), 0);  // the probe is quiet

  std::vector<int> i(3);
  ASSERT_GE(nlReadPropertyInt(props_, "i", 3, i), 0);
  EXPECT_EQ(i, ints);
  std::vector<unsigned> u(2);
  ASSERT_GE(prop_read_uint(props_, "u", 2, u), 0);
  EXPECT_EQ(u, uints);
  std::vector<float> f(2);
  ASSERT_GE(nlReadPropertyFloat(props_, "f", 2, f), 0);
  EXPECT_EQ(f, floats);
  std::vector<double> d(3);
  ASSERT_GE(prop_read_double(props_, "d", 3, d), 0);
  EXPECT_EQ(d, doubles);

  int count = 0, size = 0;
  ASSERT_EQ(prop_get_string_info(props_, "s", count, size), 1);
  EXPECT_EQ(count, 2);
  // The reported size includes the NUL, so 2 characters give 3; callers pass this size on to the
  // readers.
  EXPECT_EQ(size, 3);
  std::vector<char> s(6, '#');
  ASSERT_GE(prop_read_strings(props_, "s", 2, 3, s), 0);
  // Compares the whole buffer, so the padding NULs must be restored too and no filler may remain.
  EXPECT_EQ(s, strings);
  std::vector<char> fresh;
  ASSERT_GE(prop_read_strings_alloc(props_, "s", count, size, fresh), 0);
  // The buffer reserves one character more per string, yet the strings still lie 3 apart, as the
  // offset of "c" below shows. Step through it by size, not by size + 1.
  ASSERT_EQ(fresh.size(), 8u);  // 2 x (3 + 1)
  EXPECT_STREQ(fresh.data(), "ab");
  EXPECT_STREQ(fresh.data() + 3, "c");
}

// The buffers are larger than the stored data, so except for the deliberately short span each
// refusal comes from what is stored, not from lack of room.
TEST_F(Properties, readers_refuse_other_counts_classes_and_sizes) {
  const std::vector<int> ints = {1, 2, 3};
  ASSERT_EQ(prop_write_int(props_, "i", 3, ints, -1), 0);
  ASSERT_EQ(prop_write_strings(props_, "s", 1, 4, std::vector<char>{'a', 'b', 'c', 'd', 0}), 0);
  std::vector<float> f(4);
  std::vector<int> i(4);
  std::vector<char> s(16);
  int count = 0, size = 0;
  // The count must match the stored 3 exactly; asking for fewer is refused just like asking for
  // more.
  EXPECT_EQ(nlReadPropertyInt(props_, "i", 2, i), nl_err_dataset);
  EXPECT_EQ(nlReadPropertyInt(props_, "i", 4, i), nl_err_dataset);
  // HDF5 itself would convert integers to floats on reading; the library refuses a different type
  // class instead.
  EXPECT_EQ(nlReadPropertyFloat(props_, "i", 3, f), nl_err_type_class);
  EXPECT_EQ(nlReadPropertyInt(props_, "s", 1, i), nl_err_type_class);
  EXPECT_EQ(prop_get_string_info(props_, "i", count, size), nl_err_type_class);
  EXPECT_EQ(prop_read_strings(props_, "i", 1, 5, s), nl_err_type_class);
  EXPECT_EQ(prop_read_strings(props_, "s", 1, 4, s), nl_err_dataset);  // stored size 5
  EXPECT_EQ(prop_read_strings(props_, "s", 2, 5, s), nl_err_dataset);
  // Count and size are right this time, but 1 x 5 characters do not fit into a span of 4.
  EXPECT_EQ(prop_read_strings(props_, "s", 1, 5, nl_span<char>(s.data(), 4)), nl_err_range);
  EXPECT_LT(nlGetPropertyCount(props_, "missing", count), 0);
}

// A property is stored when the file holds every value its dataspace
// declares; values never written would read back as fill values.
TEST_F(Properties, stored_values_are_told_from_declared_ones) {
  std::vector<float> values(600, 1.0f);
  ASSERT_EQ(nlWritePropertyFloat(props_, "plain", 20, values, -1), 0);
  ASSERT_EQ(nlWritePropertyFloat(props_, "deflated", 600, values, 6), 0);
  // Creates a float dataset without writing to it. A chunk of 0 keeps the default contiguous
  // layout. The caller owns the returned id and must close it.
  auto declare = [&](const char* name, hsize_t n, hsize_t chunk) {
    const hid_t space = H5Screate_simple(1, &n, nullptr);
    const hid_t plist = H5Pcreate(H5P_DATASET_CREATE);
    if (chunk > 0) {
      // Deflate works only on chunked datasets, so the chunk size and the filter are set together.
      H5Pset_chunk(plist, 1, &chunk);
      H5Pset_deflate(plist, 6);
    }
    const hid_t d = H5Dcreate2(props_, name, H5T_NATIVE_FLOAT, space, H5P_DEFAULT, plist, H5P_DEFAULT);
    H5Pclose(plist);
    H5Sclose(space);
    return d;
  };
  H5Dclose(declare("unwritten", 1000, 0));
  // 3000000000 floats would take 12 GB, but HDF5 by default allocates contiguous storage only at
  // the first write, so the file stays small.
  H5Dclose(declare("huge", 3000000000ull, 0));
  // Half of the chunks written.
  const hid_t half = declare("half", 600, 10);
  // The first 300 of 600 values, which fill 30 of the 60 chunks of 10.
  const hsize_t start = 0, count = 300;
  const hid_t file_space = H5Dget_space(half);
  H5Sselect_hyperslab(file_space, H5S_SELECT_SET, &start, nullptr, &count, nullptr);
  // The memory side needs its own space of 300 values, because the number of elements selected in
  // the file and in memory must be equal.
  const hid_t mem_space = H5Screate_simple(1, &count, nullptr);
  ASSERT_GE(H5Dwrite(half, H5T_NATIVE_FLOAT, mem_space, file_space, H5P_DEFAULT, values.data()), 0);
  H5Sclose(mem_space);
  H5Sclose(file_space);
  H5Dclose(half);

  const struct {
    const char* name;
    bool stored;
  } cases[] = {{"plain", true}, {"deflated", true}, {"unwritten", false}, {"huge", false}, {"half", false}};
  for (const auto& c : cases) {
    // Starts as the wrong answer, so a call that succeeds without setting it fails the check.
    bool stored = !c.stored;
    EXPECT_EQ(prop_values_stored(props_, c.name, stored), 1) << c.name;
    EXPECT_EQ(stored, c.stored) << c.name;
  }
  // A count beyond an int is refused rather than cut.
  int count_read = -1;
  // 3000000000 is more than 2147483647, the largest value of a 32-bit int.
  EXPECT_EQ(nlGetPropertyCount(props_, "huge", count_read), nl_err_range);
  // The refusal also sets the count to 0, replacing the -1 it started with.
  EXPECT_EQ(count_read, 0);
}

}  // namespace
}  // namespace xur::test
