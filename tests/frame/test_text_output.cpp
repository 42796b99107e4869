#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "frame/diag.h"
#include "frame/text.h"
#include "frame/text_output.h"
#include "support/diag_capture.h"
#include "support/test_support.h"

using namespace xur;

namespace {

// What a caller's stop was told.
struct told_stop {
  int calls = 0;
  text_failure what = text_failure::open;
  std::string name, reason;
};

text_stop recording(told_stop& told) {
  return [&told](text_failure what, const std::string& name, const std::string& reason) {
    ++told.calls;
    told.what = what;
    told.name = name;
    told.reason = reason;
    throw fatal_stop();
  };
}

// The exit code of a child, or -1 when it did not exit.
int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

// Each case writes records of 100 bytes under a file size limit, into a
// file that is new or that an earlier run left with 300 bytes, and one
// record more that only the close checks.
// A failure stops at the record that meets it (not at the close), and a
// file that this open made is removed only when not even its first record
// could be stored.
TEST(TextFile, AFailedWriteStopsAtItsRecordAndKeepsWhatWasStored) {
  struct failing_case {
    const char* label;
    bool earlier_file;     // 300 bytes of an earlier run are there
    bool empty_first;      // a record without a byte comes first
    text_mode mode;
    long long limit;       // bytes any file may grow to
    int records;           // records written before the close
    bool stops_at_record;  // the stop comes from end_record
    bool file_left;
    long long size_left;   // when left: at least this many bytes
  };
  const failing_case cases[] = {
      {"new file, first record too large", false, false, text_mode::replace, 50, 1, true, false, 0},
      {"new file, an empty record before one too large", false, true, text_mode::append, 50, 1, true, false, 0},
      {"new file, first record stored, buffer fails later", false, false, text_mode::replace, 1000, 200, true, true,
       100},
      {"new file, its one record left to the close", false, false, text_mode::replace, 50, 0, false, false, 0},
      {"earlier file appended to", true, false, text_mode::append, 1000, 200, true, true, 300},
      {"earlier file replaced, its record fails at the close", true, false, text_mode::replace, 50, 0, false, true,
       0},
  };
  const std::string record = std::string(99, 'x') + "\n";
  for (const failing_case& c : cases) {
    SCOPED_TRACE(c.label);
    xur::test::scratch_dir dir{"text_file"};
    const std::string name = dir.file("series.txt");
    if (c.earlier_file) dir.write("series.txt", std::string(299, 'e') + "\n");
    const int status = xur::test::in_child_with_file_limit(c.limit, [&] {
      told_stop told;
      int ended = 0;
      bool in_close = false;
      try {
        text_file out(recording(told), name, c.mode);
        if (c.empty_first) out.end_record();
        for (int k = 0; k < c.records; ++k) {
          out << record;
          out.end_record();
          ++ended;
        }
        out << record;  // a last record, checked by the close
        in_close = true;
        out.close();
      } catch (const fatal_stop&) {
      }
      if (told.calls != 1 || told.what != text_failure::write || told.name != name) return 10;
      if (told.reason != "File too large") return 11;
      if (c.stops_at_record == in_close) return 12;
      // A check per record meets the failure at most one stream buffer after it.
      if (c.stops_at_record && ended > 100) return 13;
      return 0;
    });
    ASSERT_NE(exit_code(status), 2) << "the file size limit cannot be set here";
    EXPECT_EQ(exit_code(status), 0);
    EXPECT_EQ(path_exists(name), c.file_left);
    if (c.file_left) {
      EXPECT_GE(static_cast<long long>(std::filesystem::file_size(name)), c.size_left);
    }
    if (c.earlier_file && c.mode == text_mode::append) {
      EXPECT_EQ(xur::test::read_lines(name).front(), std::string(299, 'e'));
    }
  }
}

// The flow's own voice: the diagnostic state, with the system's reason.
TEST(TextFile, StopsThroughTheDiagnosticsNamingTheFileAndTheReason) {
  xur::test::scratch_dir dir{"text_file_diag"};
  const std::string name = dir.file("listing.txt");
  const int status = xur::test::in_child_with_file_limit(2000, [&] {
    xur::test::captured_diag cap;
    try {
      text_file out(cap.diag, name, text_mode::replace);
      out << std::string(4000, 'x') << "\n";
      out.end_record();
    } catch (const fatal_stop&) {
      return cap.console_has({"ERROR: Could not write file: " + name, "  File too large"}) ? 0 : 10;
    }
    return 11;
  });
  ASSERT_NE(exit_code(status), 2) << "the file size limit cannot be set here";
  EXPECT_EQ(exit_code(status), 0);
  EXPECT_FALSE(path_exists(name));
}

TEST(TextFile, AFileThatCannotBeOpenedStopsInTheCallersVoice) {
  xur::test::scratch_dir dir{"text_file_open"};
  const std::string name = dir.file("no_folder/series.txt");
  told_stop told;
  EXPECT_THROW(text_file(recording(told), name, text_mode::append), fatal_stop);
  EXPECT_EQ(told.calls, 1);
  EXPECT_EQ(told.what, text_failure::open);
  EXPECT_EQ(told.name, name);
  EXPECT_EQ(told.reason, "No such file or directory");

  xur::test::captured_diag cap;
  EXPECT_THROW(text_file(cap.diag, name, text_mode::replace), fatal_stop);
  EXPECT_TRUE(cap.console_has({"ERROR: Could not open file: " + name, "  No such file or directory"}));
}
