// TSD time-series files, in the layout the time-series writer makes.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "frame/dates.h"
#include "frame/diag.h"
#include "input/tsd_reader.h"
#include "support/diag_capture.h"
#include "support/file_guard.h"

using namespace xur;

namespace {

struct TsdReader : ::testing::Test, xur::test::captured_diag {
  std::string write(const std::string& text) {
    dir.write("c.tsd", text);
    return dir.file("c.tsd");
  }
  // The lines of the fatal stop, from "ERROR: " on.
  std::vector<std::string> error_lines() const {
    const auto all = lines();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i].rfind("ERROR: ", 0) == 0) {
        return std::vector<std::string>(all.begin() + static_cast<long>(i), all.end());
      }
    }
    return {};
  }
};

const std::string header = "\"Nest_bnd_wse\"  \"m\"       3       0  \"01/15/2010 06:30:00\"\n";
const std::string rows =
    "        0.000     1.0000     2.0000\n"
    "     3600.000     1.5000     2.5000\n"
    "     7200.000     2.0000     3.0000\n";

}  // namespace

TEST_F(TsdReader, ReadsTheWritersFilesWithAndWithoutTheFirstLine) {
  for (const std::string& first : {std::string("TIME_SERIES\n"), std::string()}) {
    SCOPED_TRACE(first);
    const tsd_series s = read_tsd(diag, write(first + header + rows));
    EXPECT_EQ(s.title, "Nest_bnd_wse");
    EXPECT_EQ(s.units, "m");
    EXPECT_EQ(s.ncurves, 2);
    EXPECT_EQ(s.nrows, 3);
    // 2010-01-15 06:30 is day 40193.270833 after 1899-12-30.
    EXPECT_NEAR(s.refday, 40193.270833, 0.004);
    EXPECT_EQ(s.refday, calendar_to_day(2010, 1, 15, 6, 30, 0));
    EXPECT_EQ(s.times.vec(), (std::vector<real>{0.0f, 3600.0f, 7200.0f}));
    EXPECT_EQ(s.values.vec(), (std::vector<real>{1.0f, 1.5f, 2.0f, 2.0f, 2.5f, 3.0f}));
  }
}

// A byte-order mark before the first line is dropped, as from the card
// file, with and without the TIME_SERIES line (without it the reader goes
// back to the file's first line, past the mark).
TEST_F(TsdReader, ByteOrderMarkBeforeTheFirstLineIsDropped) {
  for (const std::string& first : {std::string("TIME_SERIES\n"), std::string()}) {
    SCOPED_TRACE(first);
    const tsd_series s = read_tsd(diag, write("\xEF\xBB\xBF" + first + header + rows));
    EXPECT_EQ(s.title, "Nest_bnd_wse");
    EXPECT_EQ(s.ncurves, 2);
    EXPECT_EQ(s.nrows, 3);
    EXPECT_EQ(s.values.vec(), (std::vector<real>{1.0f, 1.5f, 2.0f, 2.0f, 2.5f, 3.0f}));
  }
}

TEST_F(TsdReader, RowCountsAndLayouts) {
  struct row {
    std::string text;
    int nrows, ncurves;
    std::vector<real> times;
  };
  const std::vector<row> rows_table = {
      // A count of 5 with 8 row lines reads 5.
      {"\"t\" \"m\" 2 5 \"01/01/2000 00:00:00\"\n1 1\n2 2\n3 3\n4 4\n5 5\n6 6\n7 7\n8 8\n", 5, 1, {1, 2, 3, 4, 5}},
      // ncols 4: rows may stand over two lines.
      {"\"t\" \"m\" 4 2 \"01/01/2000 00:00:00\"\n1 10\n20 30\n2,11,21\n31\n", 2, 3, {1, 2}},
      // A negative count counts the rows too; none is dropped.
      {"\"t\" \"m\" 2 -2 \"01/01/2000 00:00:00\"\n1 1\n2 2\n3 3\n", 3, 1, {1, 2, 3}},
      // The separator columns may hold anything.
      {"\"t\" \"m\" 2 1 \"01-15-2010 06:30:00\"\n1 1\n", 1, 1, {1}},
  };
  for (const row& r : rows_table) {
    SCOPED_TRACE(r.text);
    const tsd_series s = read_tsd(diag, write(r.text));
    EXPECT_EQ(s.nrows, r.nrows);
    EXPECT_EQ(s.ncurves, r.ncurves);
    EXPECT_EQ(s.times.vec(), r.times);
    EXPECT_EQ(s.values.size1(), r.nrows);
    EXPECT_EQ(s.values.size2(), r.ncurves);
  }
  const tsd_series s = read_tsd(diag, write("\"t\" \"m\" 4 2 \"01/01/2000 00:00:00\"\n1 10\n20 30\n2,11,21\n31\n"));
  EXPECT_EQ(s.values(1, 3), 30.0f);
  EXPECT_EQ(s.values(2, 1), 11.0f);
}

TEST_F(TsdReader, ReadsMoreThanAMillionRows) {
  const int n = 1000005;
  {
    std::ofstream out(dir.file("big.tsd"));
    out << "TIME_SERIES\n\"big\" \"m\" 2 0 \"01/01/2000 00:00:00\"\n";
    for (int i = 1; i <= n; ++i) out << i << " 0.5\n";
  }
  const tsd_series s = read_tsd(diag, dir.file("big.tsd"));
  ASSERT_EQ(s.nrows, n);
  EXPECT_EQ(s.times(n), static_cast<real>(n));
  EXPECT_EQ(s.values(n, 1), 0.5f);
}

TEST_F(TsdReader, FailuresStopNamingTheFile) {
  const std::string date = " \"01/01/2000 00:00:00\"\n";
  struct row {
    std::string text;
    std::vector<std::string> error;  // the lines from "ERROR: " on, the file name as "@"
  };
  const std::vector<row> table = {
      {"", {"ERROR: Problem reading file: ", "@"}},
      {"TIME_SERIES\n\"t\" \"m\" 2\n", {"ERROR: Problem reading header in TSD file: ", "@"}},
      {"\"t\" \"m\" 2 x" + date, {"ERROR: Problem reading header in TSD file: ", "@"}},
      {"TIME_SERIES\n\"t\" \"m\" 2 5" + date + "1 1\n2 2\n3 3\n4 4\n",
       {"ERROR: Problem reading data in TSD file: ", "@", "   at line           7"}},
      {"\"t\" \"m\" 2 5" + date + "1 1\n2 2\n3 3\n4 4\n",
       {"ERROR: Problem reading data in TSD file: ", "@", "   at line           6"}},
      // A blank line after the rows is a row that cannot be read.
      {"TIME_SERIES\n\"t\" \"m\" 2 0" + date + "1 1\n2 2\n\n",
       {"ERROR: Problem reading data in TSD file: ", "@", "   at line           5"}},
      {"\"t\" \"m\" 2 2" + date + "1 1\n2 x\n",
       {"ERROR: Problem reading data in TSD file: ", "@", "   at line           3"}},
      {"\"t\" \"m\" 1 0" + date + "1\n2\n",
       {"ERROR: Invalid Number of Colums in TSD File: ", "@", "  Must be equal or greater than 2"}},
      // An unquoted date ends at its blank: the time is lost.
      {"\"t\" \"m\" 2 2 01/01/2000 06:00:00\n1 1\n2 2\n", {"ERROR: Problem reading date in TSD file: ", "@"}},
      {"\"t\" \"m\" 2 2 \"13/01/2000 06:00:00\"\n1 1\n2 2\n", {"ERROR: Problem reading date in TSD file: ", "@"}},
      {"\"t\" \"m\" 2 2 \"01/01/0000 06:00:00\"\n1 1\n2 2\n", {"ERROR: Problem reading date in TSD file: ", "@"}},
      {"\"t\" \"m\" 2 3" + date + "1 1\n2 2\n2 3\n",
       {"ERROR: Times do not increase in TSD file: ", "@", "  Row 3: 2.00000000 after 2.00000000"}},
  };
  for (const row& r : table) {
    SCOPED_TRACE(r.text);
    console.out.str("");
    const std::string file = write(r.text);
    EXPECT_THROW(read_tsd(diag, file), fatal_stop);
    const auto got = error_lines();
    const auto want = xur::test::as_written(r.error);
    ASSERT_GE(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(got[k], want[k] == "@" ? file : want[k]);
  }
  console.out.str("");
  EXPECT_THROW(read_tsd(diag, dir.file("missing.tsd")), fatal_stop);
  EXPECT_EQ(error_lines().at(0), "ERROR:  Could not find file: " + dir.file("missing.tsd"));
}

// Row and column counts that the file cannot hold stop the run at the
// header, naming the file, before the table is sized from them; the file is
// left as it was.
TEST_F(TsdReader, CountsBeyondTheFileStopAtTheHeader) {
  const std::string date = " \"01/01/2000 00:00:00\"\n";
  struct row {
    std::string text, counts;
  };
  const std::vector<row> table = {
      {"\"t\" \"m\" 2 2000000000" + date + "1 1\n", "2000000000 rows of 2 columns"},
      // Counted rows with a column count that passes the file.
      {"TIME_SERIES\n\"t\" \"m\" 2000000000 0" + date + "1 1\n2 2\n", "2 rows of 2000000000 columns"},
      // 400 rows of three values take at least 2399 bytes.
      {"\"t\" \"m\" 3 400" + date + "1 1 1\n", "400 rows of 3 columns"},
  };
  for (const row& r : table) {
    SCOPED_TRACE(r.text);
    console.out.str("");
    const std::string file = write(r.text);
    const xur::test::file_guard guard({file});
    EXPECT_THROW(read_tsd(diag, file), fatal_stop);
    const auto got = error_lines();
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + 3),
              xur::test::as_written({"ERROR: Problem reading header in TSD file: ", file,
                                     "  " + r.counts + " cannot fit in its " + std::to_string(r.text.size()) +
                                         " bytes"}));
    EXPECT_TRUE(guard.unchanged());
  }
}
