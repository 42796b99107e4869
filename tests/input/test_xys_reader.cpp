#include <gtest/gtest.h>

#include "frame/diag.h"
#include "input/xys_reader.h"
#include "support/diag_capture.h"
#include "support/test_support.h"

using namespace xur;

namespace {

struct XysReader : ::testing::Test, xur::test::captured_diag {};

std::vector<real> values(const array1<real>& a) { return a.vec(); }

}  // namespace

TEST_F(XysReader, ReadsCurvesInEveryLayout) {
  struct xys_case {
    std::string text;
    int n;
    std::vector<real> x, y;
  };
  const std::vector<xys_case> cases = {
      {"XYS 1 3\n0.0 1.5 1.0 2.5 2.0 3.5\n", 3, {0, 1, 2}, {1.5f, 2.5f, 3.5f}},
      {"XYS 1 3\n0.0\n1.5\n1.0\n2.5\n2.0\n3.5\n", 3, {0, 1, 2}, {1.5f, 2.5f, 3.5f}},
      {"XYS,1,3\n0.0,1.5, 1.0 ,2.5,2.0,3.5\n", 3, {0, 1, 2}, {1.5f, 2.5f, 3.5f}},
      // The word is not checked; a name after the count is ignored.
      {"ABC 1 2\n0 1 2 3\n", 2, {0, 2}, {1, 3}},
      {"XYSCURVE 1 2\n0 1 2 3\n", 2, {0, 2}, {1, 3}},
      {"XYS 7 2 'tide at the inlet, m'\n0 1\n2 3\n", 2, {0, 2}, {1, 3}},
      // The count alone on the next line; the points begin after it.
      {"XYS 1\n2\n0 1 2 3\n", 2, {0, 2}, {1, 3}},
      // Values after the last point are ignored.
      {"XYS 1 2\n0 1 2 3 4 5\n6 7\n", 2, {0, 2}, {1, 3}},
      // A count of 0 or below gives empty arrays when any line follows.
      {"XYS 1 0\n\n", 0, {}, {}},
      {"XYS 1 -2\n0 1\n", -2, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    dir.write("c.xys", c.text);
    int n = 99;
    array1<real> x(5, 9.0f), y(5, 9.0f);  // replaced, not merged
    read_xys(diag, dir.file("c.xys"), n, x, y);
    EXPECT_EQ(n, c.n);
    EXPECT_EQ(values(x), c.x);
    EXPECT_EQ(values(y), c.y);
  }
  EXPECT_TRUE(file().empty());
}

TEST_F(XysReader, ReadsANameWithSlashes) {
  dir.write("curves/tide.xys", "XYS 1 1\n0.5 -1.25\n");
  int n = 0;
  array1<real> x, y;
  read_xys(diag, dir.path() + "/curves/tide.xys   ", n, x, y);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(x(1), 0.5f);
  EXPECT_EQ(y(1), -1.25f);
}

TEST_F(XysReader, FailuresStopWithTheFileName) {
  struct failure_case {
    std::string text;
    std::string first;
  };
  const std::string header = "ERROR: Problem reading header of XYS file: ";
  const std::string data = "ERROR: Problem reading data in XYS file: ";
  const std::vector<failure_case> cases = {
      {"XYS 1\n", header},
      {"XYS one 3\n0 1\n", header},
      {"XYS 1 2.5\n0 1\n", header},
      {"XYS 1 /\n0 1\n", header},
      {"XYS 1 0", data},              // the header is the last line
      {"XYS 1 3\n0 1 1 2\n", data},   // two points of three
      {"XYS 1 2\n0 1 x 2\n", data},
      {"XYS 1 3\n0 1 1 2 / 2 3\n", data},  // a "/" ends the list early
      {"XYS 1 2000000000\n0 1 2 3\n", data},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    diag_create(diag);
    dir.write("bad.xys", c.text);
    int n = 5;
    array1<real> x(1, 4.0f), y;
    EXPECT_THROW(read_xys(diag, dir.file("bad.xys"), n, x, y), fatal_stop);
    EXPECT_EQ(file(), xur::test::as_written({"", c.first, dir.file("bad.xys")}));
    EXPECT_EQ(n, 5);
    EXPECT_EQ(x.size(), 1);
  }
  diag_create(diag);
  int n = 0;
  array1<real> x, y;
  EXPECT_THROW(read_xys(diag, dir.file("none.xys"), n, x, y), fatal_stop);
  EXPECT_EQ(file(), (std::vector<std::string>{"", "ERROR:  Could not find file: " + dir.file("none.xys")}));
}
