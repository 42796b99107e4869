// The line reader: positions, stepping back and reads over several lines.

#include <gtest/gtest.h>

#include "support/test_support.h"
#include "wave/driver/input/line_reader.h"

using namespace xur;
using namespace xur::test;

TEST(LineReader, StepsBackRewindsAndSeeks) {
  scratch_dir dir("lines");
  dir.write("f.txt", "one\r\ntwo\nthree");  // a CR line end, no end after the last line
  line_reader r;
  ASSERT_TRUE(r.open(dir.file("f.txt")));
  std::string line;
  ASSERT_TRUE(r.next_line(line));
  EXPECT_EQ(line, "one");
  ASSERT_TRUE(r.next_line(line));
  ASSERT_TRUE(r.next_line(line));
  EXPECT_EQ(line, "three");
  EXPECT_FALSE(r.next_line(line));
  EXPECT_FALSE(r.next_line(line));
  r.step_back();
  ASSERT_TRUE(r.next_line(line));
  EXPECT_EQ(line, "three");
  r.step_back(2);
  EXPECT_EQ(r.position(), 1);
  ASSERT_TRUE(r.next_line(line));
  EXPECT_EQ(line, "two");
  r.rewind();
  ASSERT_TRUE(r.next_line(line));
  EXPECT_EQ(line, "one");
  r.seek(2);
  ASSERT_TRUE(r.next_line(line));
  EXPECT_EQ(line, "three");
  EXPECT_FALSE(line_reader().open(dir.file("none.txt")));
}

TEST(LineReader, FreeFormatReadsTakeTheLinesTheyNeed) {
  scratch_dir dir("lines");
  dir.write("f.txt", "3 35 extra\n0.05\n\n0.10, 0.15\n1 2 / 9\n7\nx\n");
  line_reader r;
  ASSERT_TRUE(r.open(dir.file("f.txt")));
  int nf = 0, nd = 0;
  ASSERT_EQ(r.read(nf, nd), read_ok);
  EXPECT_EQ(nf, 3);
  EXPECT_EQ(nd, 35);
  float f[3] = {};
  ASSERT_EQ(r.read_values(f, 3), read_ok) << "the rest of line 1 is not read again";
  EXPECT_FLOAT_EQ(f[2], 0.15f);
  EXPECT_EQ(r.last_line_number(), 4);
  int a = 0, b = 0, c = -1;
  // The 9 after the slash is dropped and c keeps its old value.
  ASSERT_EQ(r.read(a, b, c), read_ok) << "a slash ends the read";
  EXPECT_EQ(c, -1);
  ASSERT_EQ(r.read(a), read_ok);
  EXPECT_EQ(a, 7);
  // The bad line is used up, so the next read meets the end.
  EXPECT_EQ(r.read(a), read_bad);
  EXPECT_EQ(r.read(a), read_end);
}
