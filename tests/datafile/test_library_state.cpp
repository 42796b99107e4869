// Library state, the error stack filled by HDF5's automatic error function,
// and closing every open object of a file.

#include <cstdio>
#include <regex>

#include "datafile_fixture.h"

namespace xur::test {
namespace {

using LibraryState = DatafileTest;

TEST_F(LibraryState, byte_order_selects_the_file_float_and_double_types) {
  EXPECT_TRUE(nlpIsInitialized());
  EXPECT_GT(H5Tequal(nlpGetFileFloatType(), H5T_IEEE_F32LE), 0);
  EXPECT_GT(H5Tequal(nlpGetFileDoubleType(), H5T_IEEE_F64LE), 0);
  // The setter takes no file id, so the byte order is state of the library as a whole. 1 selects
  // the big-endian types, and 0 puts back the little-endian ones the test found at its start.
  nlpSetFileByteOrder(1);
  EXPECT_GT(H5Tequal(nlpGetFileFloatType(), H5T_IEEE_F32BE), 0);
  EXPECT_GT(H5Tequal(nlpGetFileDoubleType(), H5T_IEEE_F64BE), 0);
  nlpSetFileByteOrder(0);
  EXPECT_GT(H5Tequal(nlpGetFileDoubleType(), H5T_IEEE_F64LE), 0);
}

TEST_F(LibraryState, read_block_size_starts_at_two_million) {
  EXPECT_EQ(nlpGetReadBlockSize(), 2000000);
  nlpSetReadBlockSize(7);
  EXPECT_EQ(nlpGetReadBlockSize(), 7);
  // Puts the starting size back, since the setting belongs to no file and the 7 could carry over
  // to tests run later in the same process.
  nlpSetReadBlockSize(2000000);
}

TEST_F(LibraryState, error_stack_keeps_the_first_256_messages_and_copies_only_on_the_right_count) {
  std::vector<std::string> got;
  EXPECT_EQ(nlpGetErrorMessages(0, got), -1);  // no stack yet
  nlpClearErrors();                            // nothing to clear: no effect
  EXPECT_EQ(error_count(), 0);

  // Pushes 44 messages more than the stack holds. Numbers 256 to 299 are dropped rather than
  // pushing out older ones, so the last one kept is "message 255".
  for (int i = 0; i < 300; ++i) nlpPushError("message " + std::to_string(i));
  EXPECT_EQ(error_count(), 256);
  // The marker value shows that a count of 255 against 256 stored messages is refused before the
  // output vector is touched.
  got = {"untouched"};
  EXPECT_EQ(nlpGetErrorMessages(255, got), -1);
  EXPECT_EQ(got, std::vector<std::string>{"untouched"});
  ASSERT_EQ(nlpGetErrorMessages(256, got), 1);
  ASSERT_EQ(got.size(), 256u);
  EXPECT_EQ(got.front(), "message 0");
  EXPECT_EQ(got.back(), "message 255");

  // Clearing removes the stack itself and not just its messages, so even a count of 0 is refused
  // again. nlpInitErrorStack returns 1 when it makes a stack and 0 when one is there already; on
  // the new, empty stack a count of 0 matches.
  nlpClearErrors();
  EXPECT_EQ(error_count(), 0);
  EXPECT_EQ(nlpGetErrorMessages(0, got), -1);
  EXPECT_EQ(nlpInitErrorStack(), 1);
  EXPECT_EQ(nlpInitErrorStack(), 0);
  EXPECT_EQ(nlpGetErrorMessages(0, got), 1);

  nlpPushError(std::string(400, 'x'));
  ASSERT_EQ(nlpGetErrorMessages(1, got), 1);
  EXPECT_EQ(got[0].size(), 255u);
}

// The auto function of the comparison test: our handler, then HDF5's own
// printout of the same error stack into a file.
std::FILE* g_print_to = nullptr;
herr_t handler_and_print(hid_t estack, void*) {
  nlpHdf5ErrorHandler(estack, nullptr);
  H5Eprint2(estack, g_print_to);
  return 0;
}

// One stack entry reduced to the text both formats share. The entry numbers and the ids in
// "major(..)" are left out because HDF5's printout counts from the other end and shows no ids.
struct entry {
  std::string where;  // "file line N in func(): description"
  std::string major, minor;
};

TEST_F(LibraryState, handler_pushes_three_lines_per_entry_innermost_first_like_hdf5_prints_them) {
  std::string printed_path = dir_.file("h5eprint.txt");
  g_print_to = std::fopen(printed_path.c_str(), "w");
  ASSERT_NE(g_print_to, nullptr);
  H5Eset_auto2(H5E_DEFAULT, handler_and_print, nullptr);
  EXPECT_LT(H5Dopen2(file_, "missing", H5P_DEFAULT), 0);
  // Closing flushes the printout to disk, so that it is complete when read_lines opens the file
  // below.
  std::fclose(g_print_to);

  int n = error_count();
  ASSERT_GT(n, 0);
  ASSERT_EQ(n % 3, 0);
  std::vector<std::string> lines;
  ASSERT_EQ(nlpGetErrorMessages(n, lines), 1);
  // regex_match must cover the whole string, so these patterns also demand the newline that ends
  // each pushed message.
  const std::regex first(R"(  #(\d{3}): (.* line \d+ in .*\(\): .*)\n)");
  const std::regex major(R"(    major\(\d{2,}\): (.*)\n)");
  const std::regex minor(R"(    minor\(\d{2,}\): (.*)\n)");
  std::vector<entry> ours;
  for (int k = 0; k < n; k += 3) {
    std::smatch m1, m2, m3;
    ASSERT_TRUE(std::regex_match(lines[k], m1, first)) << lines[k];
    ASSERT_TRUE(std::regex_match(lines[k + 1], m2, major)) << lines[k + 1];
    ASSERT_TRUE(std::regex_match(lines[k + 2], m3, minor)) << lines[k + 2];
    EXPECT_EQ(std::stoi(m1[1]), k / 3);
    ours.push_back({m1[2], m2[1], m3[1]});
  }
  // The innermost entry says what was missing.
  EXPECT_NE(ours.front().where.find("'missing' doesn't exist"), std::string::npos);

  // HDF5 prints the same entries outermost first.
  std::vector<std::string> printed = read_lines(printed_path);
  std::vector<entry> theirs;
  const std::regex p_first(R"(  #\d{3}: (.*))"), p_major(R"(    major: (.*))"),
      p_minor(R"(    minor: (.*))");
  for (const std::string& l : printed) {
    std::smatch m;
    // A "#" line opens a new entry and the major and minor lines after it fill that entry. Other
    // lines, such as HDF5's heading, match no pattern and are skipped.
    if (std::regex_match(l, m, p_first)) theirs.push_back({m[1], "", ""});
    else if (std::regex_match(l, m, p_major) && !theirs.empty()) theirs.back().major = m[1];
    else if (std::regex_match(l, m, p_minor) && !theirs.empty()) theirs.back().minor = m[1];
  }
  ASSERT_EQ(theirs.size(), ours.size());
  for (std::size_t i = 0; i < ours.size(); ++i) {
    // Walks HDF5's list from its end to undo the opposite order: with 3 entries, ours[0] is
    // compared with theirs[2].
    const entry& t = theirs[theirs.size() - 1 - i];
    EXPECT_EQ(ours[i].where, t.where);
    EXPECT_EQ(ours[i].major, t.major);
    EXPECT_EQ(ours[i].minor, t.minor);
  }
}

TEST_F(LibraryState, stack_stops_at_256_lines_and_overlong_lines_are_cut_to_255) {
  install_handler();
  std::string long_name(400, 'n');
  EXPECT_LT(H5Dopen2(file_, long_name.c_str(), H5P_DEFAULT), 0);
  int per_failure = error_count();
  ASSERT_GT(per_failure, 0);
  std::vector<std::string> lines;
  ASSERT_EQ(nlpGetErrorMessages(per_failure, lines), 1);
  EXPECT_EQ(lines[0].size(), 255u);  // the line naming the object is cut
  // The cut keeps the line ending: 254 characters of text and then the newline.
  EXPECT_EQ(lines[0].back(), '\n');
  EXPECT_EQ(lines[0].compare(0, 8, "  #000: "), 0);
  const std::vector<std::string> first_failure = lines;

  // Goes well past the limit. If each failure adds 9 lines, as the first might, 256 / 9 + 2 = 30
  // more failures bring the total to 279.
  for (int i = 0; i < 256 / per_failure + 2; ++i) H5Dopen2(file_, "missing", H5P_DEFAULT);
  EXPECT_EQ(error_count(), 256);
  ASSERT_EQ(nlpGetErrorMessages(256, lines), 1);
  // The messages of the first failure must still be at the front, so a full stack refuses new
  // lines and overwrites nothing.
  EXPECT_TRUE(std::equal(first_failure.begin(), first_failure.end(), lines.begin()));
}

TEST_F(LibraryState, probes_for_missing_things_add_nothing) {
  install_handler();
  hid_t g = nlpCreateGroupPath(file_, "A/B", "Generic");  // opens fail quietly, then creates
  ASSERT_GE(g, 0);
  // Starts as true so that the false checked below must have been written by the probe.
  bool exists = true;
  EXPECT_EQ(nlpAttributeExists(g, "nothing", exists), 1);
  EXPECT_FALSE(exists);
  float f[1];
  EXPECT_EQ(nlpReadAttributeFloat(g, "nothing", 1, f), -1);
  EXPECT_EQ(nlpCheckGroupType(file_, "Generic"), 0);  // the root has no "Grouptype"
  H5Gclose(g);
  EXPECT_EQ(error_count(), 0);
  // A real failure does land on the stack.
  EXPECT_LT(H5Gopen2(file_, "C", H5P_DEFAULT), 0);
  EXPECT_GT(error_count(), 0);
}

TEST_F(LibraryState, close_all_ids_closes_every_object_of_the_file_and_clears_the_stack) {
  hid_t g = H5Gcreate2(file_, "G", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  make_dataset("D", H5T_NATIVE_INT, {2}, {2});
  hid_t d = H5Dopen2(file_, "D", H5P_DEFAULT);
  ASSERT_EQ(nlpWriteAttributeInt(g, "a", 1, std::vector<int>{1}), 0);
  hid_t a = H5Aopen(g, "a", H5P_DEFAULT);
  ASSERT_TRUE(g >= 0 && d >= 0 && a >= 0);
  nlpPushError("earlier failure");

  EXPECT_EQ(nlpCloseAllIds(file_), 1);
  // H5F_OBJ_ALL in place of a file id counts over all open files, so the file itself must be
  // closed as well as its group, dataset and attribute.
  EXPECT_EQ(H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_ALL), 0);
  EXPECT_EQ(error_count(), 0);
  for (hid_t id : {g, d, a, file_}) EXPECT_LE(H5Iis_valid(id), 0);
  file_ = -1;

  // A file id that is no longer open: the count cannot be read.
  hid_t f = H5Fopen(path_.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  H5Fclose(f);
  // Turns automatic error reporting off, because the next call is meant to fail inside HDF5.
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  EXPECT_EQ(nlpCloseAllIds(f), -2);
}

}  // namespace
}  // namespace xur::test
