/*
 * Checks how messages, warnings and fatal errors reach the console and the diagnostic file. String
 * streams stand in for the console and a scratch directory holds the file, so both outputs can be
 * compared line by line. Errors end in a fatal_stop exception after waiting for one input line or
 * the end of input, so an empty input stream never blocks a test.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "frame/diag.h"
#include "support/test_support.h"

using namespace xur;
using xur::test::read_lines;
using xur::test::split_lines;

namespace {

struct Diag : ::testing::Test {
  xur::test::scratch_dir dir{"diag"};
  std::istringstream in;
  std::ostringstream out;
  diag_state d;
  void SetUp() override {
    d.console.in = &in;
    d.console.out = &out;
    d.diag_file = dir.file("XUR_DIAG.txt");
    // The file must exist before a test body runs; a failed assertion here keeps the body from
    // running.
    ASSERT_TRUE(diag_create(d));
  }
  std::vector<std::string> console() const { return split_lines(out.str()); }
  std::vector<std::string> file() const { return read_lines(d.diag_file); }
};

}  // namespace

TEST_F(Diag, MessagesWarningsAndTrailingBlanks) {
  diag_message(d, "one line");
  diag_warning(d, "careful", "  detail");
  // Trailing blanks are cut and leading ones kept. The empty middle argument still prints a blank
  // line because text follows it.
  diag_message(d, std::string(40, 'x') + std::string(60, ' '), "", "  kept leading");
  std::vector<std::string> expect = {"one line", "", "WARNING: careful", "  detail", "",
                                     std::string(40, 'x'), "", "  kept leading"};
  EXPECT_EQ(console(), expect);
  EXPECT_EQ(file(), expect);
}

TEST_F(Diag, ErrorWritesBothClosesFileAndStopsAtEndOfInput) {
  diag_hold(d);
  diag_message(d, "held");
  EXPECT_THROW(diag_error(d, "line 1", "line 2", "line 3", "4", "5", "6", "7", "8", "9"), fatal_stop);
  std::vector<std::string> expect = {"held", "", "ERROR: line 1", "line 2", "line 3", "4", "5", "6", "7", "8", "9"};
  EXPECT_EQ(file(), expect);
  // The prompt is expected on the console only, so it is added after the file has been compared.
  expect.push_back("   Press Enter to continue.");
  EXPECT_EQ(console(), expect);
  // diag_error closed the file although a caller held it.
  EXPECT_FALSE(d.held.is_open());
  // A message after the error opens the file again and appends to it.
  diag_message(d, "after");
  EXPECT_EQ(file().back(), "after");
}

TEST_F(Diag, ErrorWaitsForOneLineOnly) {
  in.str("first answer\nsecond\n");
  EXPECT_THROW(diag_error(d, "x"), fatal_stop);
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "second");
}

TEST_F(Diag, HeldFileStaysOpenAcrossMessages) {
  diag_hold(d);
  // Neither a message nor a warning may close a file that is held; only the release below does.
  diag_message(d, "a");
  diag_warning(d, "b");
  EXPECT_TRUE(d.held.is_open());
  diag_release(d);
  EXPECT_FALSE(d.held.is_open());
  EXPECT_EQ(file(), (std::vector<std::string>{"a", "", "WARNING: b", ""}));
}

TEST_F(Diag, FailedAppendWarnsOnceAndGoesOnWithTheConsole) {
  d.diag_file = dir.file("no/such/folder/XUR_DIAG.txt");
  diag_message(d, "one");
  diag_message(d, "two");
  std::vector<std::string> c = console();
  // The six lines are the first message, a blank, the warning with the path, the system's reason,
  // a blank and the second message. A repeated warning would make the list longer.
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[0], "one");
  EXPECT_NE(c[2].find(d.diag_file), std::string::npos);
  EXPECT_EQ(c[3], "  No such file or directory");
  EXPECT_EQ(c[5], "two");
}

// Before the start-up names the diagnostic file (the card file's pre-read)
// messages go to the console alone, without a complaint about the file.
TEST_F(Diag, UnnamedFileMeansConsoleOnly) {
  d.diag_file.clear();
  diag_warning(d, "Invalid value for card: ", "CARD");
  EXPECT_EQ(console(), (std::vector<std::string>{"", "WARNING: Invalid value for card:", "CARD", ""}));
  EXPECT_FALSE(d.append_failed);
}

TEST(StartupError, ConsoleOnlyWithLeadingBlankAndWait) {
  std::istringstream in;
  std::ostringstream out;
  console_io c{&in, &out};
  // This takes a bare console_io, so it works without a diag_state. Each line gets one leading
  // blank, the prompt included.
  EXPECT_THROW(startup_error(c, {"ERROR: x does not exist"}), fatal_stop);
  EXPECT_EQ(split_lines(out.str()),
            (std::vector<std::string>{" ERROR: x does not exist", " Press Enter to continue."}));
}

TEST(DiagConsoleError, ConsoleOnlyNoPromptAndOneLineWait) {
  std::istringstream in("first\nsecond\n");
  std::ostringstream out;
  console_io c{&in, &out};
  EXPECT_THROW(diag_console_error(c, "ERROR: Invalid choice   "), fatal_stop);
  EXPECT_EQ(split_lines(out.str()), (std::vector<std::string>{"ERROR: Invalid choice"}));
  std::string rest;
  std::getline(in, rest);
  EXPECT_EQ(rest, "second");  // the wait took one line only
  // The end of input ends the wait as well.
  std::istringstream none;
  EXPECT_THROW(diag_console_error(console_io{&none, &out}, "x"), fatal_stop);
}
