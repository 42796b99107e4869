// The TSD time-series writer: the header and row layouts, the date of the
// reference day (checked with Python's datetime), the stop on a missing
// file, and the round trip through the TSD reader.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "input/tsd_reader.h"
#include "output/tsd_writer.h"
#include "support/diag_capture.h"
#include "support/test_support.h"

using namespace xur;
using xur::test::read_lines;

namespace {

struct TsdWriter : ::testing::Test, xur::test::captured_diag {
  std::string file = dir.file("Nest_bnd_wse1.tsd");
  void append(int count, real time, const std::vector<real>& v) {
    array1<real> values(static_cast<int>(v.size()));
    for (int k = 1; k <= values.size(); ++k) values(k) = v[static_cast<std::size_t>(k - 1)];
    append_timeseries(diag, file, count, time, values);
  }
};

}  // namespace

TEST_F(TsdWriter, HeaderLine) {
  write_timeseries_header(diag, file, "Boundary WSE", "Unassigned", 3, 0, 41765.5);
  EXPECT_EQ(read_lines(file),
            (std::vector<std::string>{"TIME_SERIES",
                                      "\"Boundary WSE\"  \"Unassigned\"       4       0  \"05/06/2014 12:00:00\""}));
  // Writing it again replaces the file; the title keeps its blanks.
  append(1, 1.0f, {2.0f});
  write_timeseries_header(diag, file, "Echo  ", "m", 1, 12, 41765.5);
  EXPECT_EQ(read_lines(file),
            (std::vector<std::string>{"TIME_SERIES", "\"Echo  \"  \"m\"       2      12  \"05/06/2014 12:00:00\""}));
}

// Day numbers whose date Python's datetime gives as days since 1899-12-30:
// minutes and seconds survive, as the day is held in double precision.
TEST_F(TsdWriter, ReferenceDateAgreesWithPython) {
  if (!xur::test::have_tool(xur::test::python3)) GTEST_SKIP() << "python3 is not installed";
  const std::vector<double> days = {41765.5, 41765.0 + 12.0 / 24 + 1.0 / 1440, 2.25 + 1.0 / 86400, 54789.25,
                                    36525.999988425926};
  for (double day : days) {
    SCOPED_TRACE(day);
    char arg[64];
    std::snprintf(arg, sizeof arg, "%.12f", day);
    const auto py = xur::test::run_program(
        {xur::test::python3, "-c",
         "import datetime,sys; d = datetime.datetime(1899, 12, 30) + datetime.timedelta(days=float(sys.argv[1]));"
         "d = d + datetime.timedelta(microseconds=500000); print(d.strftime('%m/%d/%Y %H:%M:%S'))",
         arg},
        dir.path());
    ASSERT_EQ(py.status, 0) << py.output;
    write_timeseries_header(diag, file, "t", "u", 1, 0, day);
    const std::string header = read_lines(file).at(1);
    EXPECT_EQ(header.substr(header.size() - 21), "\"" + py.output.substr(0, 19) + "\"");
  }
}

TEST_F(TsdWriter, Rows) {
  write_timeseries_header(diag, file, "Boundary WSE", "Unassigned", 3, 0, 41765.5);
  append(1, 3600.0f, {12.34567f});
  append(3, 7200.0f, {1.0e8f, -0.5f, 99999.99f});
  append(-1, 10800.0f, {1.0f});
  append(0, 14400.0f, {});
  const std::vector<std::string> lines = read_lines(file);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "     3600.000     12.3457");
  EXPECT_EQ(lines[3], "     7200.000 ***********    -0.5000 99999.9922");
  EXPECT_EQ(lines[4], "    10800.000");
  EXPECT_EQ(lines[5], "    14400.000");
}

TEST_F(TsdWriter, RowsBeyondTenThousandValuesContinue) {
  write_timeseries_header(diag, file, "wide", "m", 10001, 0, 41765.5);
  append(10001, 1.0f, std::vector<real>(10001, 1.0f));
  const std::vector<std::string> lines = read_lines(file);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].size(), 14u + 10000u * 11u);
  EXPECT_EQ(lines[3], "     1.0000");
}

TEST_F(TsdWriter, AppendingToAMissingFileStops) {
  EXPECT_THROW(append(1, 0.0f, {1.0f}), fatal_stop);
  EXPECT_TRUE(console_has({"", "ERROR: Could not find output file: " + file}));
  EXPECT_FALSE(xur::test::file_exists(file));
}

// The reader takes back what the writer wrote: the header's row count 0
// makes it count the rows itself.
TEST_F(TsdWriter, RoundTripThroughTheReader) {
  write_timeseries_header(diag, file, "Boundary WSE", "Unassigned", 3, 0, 41765.5);
  append(3, 0.0f, {0.1f, 0.2f, 0.3f});
  append(3, 3600.0f, {-1.25f, 2.5f, 3.75f});
  append(3, 7200.0f, {10.0f, 20.0f, 30.0f});
  const tsd_series s = read_tsd(diag, file);
  EXPECT_EQ(s.title, "Boundary WSE");
  EXPECT_EQ(s.units, "Unassigned");
  EXPECT_EQ(s.ncurves, 3);
  ASSERT_EQ(s.nrows, 3);
  EXPECT_EQ(s.refday, 41765.5f);
  EXPECT_EQ(s.times.vec(), (std::vector<real>{0.0f, 3600.0f, 7200.0f}));
  EXPECT_FLOAT_EQ(s.values(2, 1), -1.25f);
  EXPECT_FLOAT_EQ(s.values(2, 3), 3.75f);
  EXPECT_FLOAT_EQ(s.values(3, 2), 20.0f);
  EXPECT_NEAR(s.values(1, 1), 0.1f, 1e-5f);
}
