// The readers of gridded wind and pressure files: fixed-column date lines,
// value order, unit and direction conversions, snapshot times against the
// run's start, and the ends and faults of each kind of file.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frame/dates.h"
#include "frame/diag.h"
#include "met/met_field_records.h"
#include "met/met_file_readers.h"
#include "met_field_fixtures.h"
#include "support/diag_capture.h"
#include "support/test_support.h"

using namespace xur;
using xur::test::ow_date;

namespace {

// Day number with the time of day as its fraction, formed in double: 12:30 adds 750 / 1440 =
// 0.5208333 of a day.
double start_day(int y, int mo, int d, int h = 0, int mi = 0) {
  return days_since_1899(y, mo, d) + (h * 60.0 + mi) / 1440.0;
}

// Each test writes a small file, opens it as `f` and passes it to a reader with the arrays below.
// The scratch folder, `diag` and the captured console lines come from captured_diag.
struct MetFileReaders : ::testing::Test, xur::test::captured_diag {
  met_file f;
  // The size matches the grid of small_date, so six values fill one array.
  array2<real> u{3, 2, -1.0f}, v{3, 2, -1.0f}, p{3, 2, -1.0f};
  // Opens a file of the given content; an Oceanweather file stands after
  // its first line.
  void open(const std::string& content, bool skip_first = false) {
    dir.write("met.txt", content);
    // A test that opens a second file first replaces `f` by a fresh met_file, because opening a
    // file stream that is still open fails.
    f.in.open(dir.file("met.txt"));
    std::string line;
    if (skip_first) std::getline(f.in, line);
  }
  // Counts whole-line matches over everything captured so far in the test, so repeated warnings
  // add up across the rows of a table.
  int warnings(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines()) n += l == "WARNING: " + text;
    return n;
  }
};

// 12.5 h after the start of 2005-08-29, the time expected wherever a run starts at that midnight.
const std::string stamp = "200508291230";
// A 3 x 2 date line of the wind grid.
std::string small_date(const std::string& when = stamp) { return ow_date(3, 2, "1.0", "1.0", "0.0", "0.0", when); }

}  // namespace

TEST(MetFixedColumns, DateLineFieldsAsFortranReadsThem) {
  // gfortran's (T6, I4, T16, I4, T23, F6.4, T32, F6.4, T44, F6.4, T58, F6.4)
  // reads this line as 61 81 0.25 0.25 25.0 262.0, and (68X, I4, 4I2) as
  // 2005 8 29 12 30.
  const std::string line = ow_date(61, 81, "0.2500", "  2500", "25.000", "262.00", stamp);
  // Pins the columns of the fixture's own line first; a shift there would otherwise look like a
  // fault of the field readers below.
  ASSERT_EQ(line.substr(0, 80), "iLat=  61        81   0.2500     2500      25.000        262.00     200508291230");
  int ny = 0, nx = 0, y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double dx = 0, dy = 0, south = 0, west = 0;
  // Arguments are the first column, counted from 1, and the width. "iLat=" fills columns 1 to 5,
  // so the row count stands in columns 6 to 9.
  ASSERT_TRUE(fixed_int(line, 6, 4, ny) && fixed_int(line, 16, 4, nx));
  // The third number is the count of implied decimals. The text of dy, "  2500", has no point and
  // is read as 2500 / 10000 = 0.25.
  ASSERT_TRUE(fixed_real(line, 23, 6, 4, dx) && fixed_real(line, 32, 6, 4, dy));
  ASSERT_TRUE(fixed_real(line, 44, 6, 4, south) && fixed_real(line, 58, 6, 4, west));
  ASSERT_TRUE(fixed_int(line, 69, 4, y) && fixed_int(line, 73, 2, mo) && fixed_int(line, 75, 2, d) &&
              fixed_int(line, 77, 2, h) && fixed_int(line, 79, 2, mi));
  EXPECT_EQ(ny, 61);
  EXPECT_EQ(nx, 81);
  EXPECT_DOUBLE_EQ(dx, 0.25);
  EXPECT_DOUBLE_EQ(dy, 0.25);
  EXPECT_DOUBLE_EQ(south, 25.0);
  EXPECT_DOUBLE_EQ(west, 262.0);
  EXPECT_EQ(y * 10000 + mo * 100 + d, 20050829);
  EXPECT_EQ(h * 100 + mi, 1230);

  struct row {
    const char* text;
    int decimals;
    bool ok;
    double value;
  };
  const row rows[] = {
      {"  2500", 4, true, 0.25},   // implied decimals
      {"-12.5 ", 4, true, -12.5},  // a decimal point overrides them
      {"      ", 4, true, 0.0},    // a blank field is zero
      {" 1 5  ", 0, true, 15.0},   // blanks inside are ignored
      {"1.5E+1", 4, true, 15.0},
      {"  ab  ", 4, false, 0.0},
  };
  for (const row& r : rows) {
    // Starts off zero so that the blank field passes only if the reader really stores a 0.
    double value = -1;
    EXPECT_EQ(fixed_real(r.text, 1, 6, r.decimals, value), r.ok) << r.text;
    if (r.ok) {
      EXPECT_NEAR(value, r.value, 1e-12) << r.text;
    }
  }
  // The same line through gfortran's own formatted read.
  if (xur::test::have_tool("gfortran")) {
    xur::test::scratch_dir g("owdate");
    g.write("date.txt", line);
    g.write("rd.f90",
            "program rd\n"
            "  integer :: ny, nx, y, mo, d, h, mi\n"
            "  real :: dx, dy, s, w\n"
            "  open(10, file='date.txt', status='old')\n"
            "  read(10, '(T6, I4, T16, I4, T23, F6.4, T32, F6.4, T44, F6.4, T58, F6.4)') ny, nx, dx, dy, s, w\n"
            "  backspace(10)\n"
            "  read(10, '(68X, I4, 4(I2))') y, mo, d, h, mi\n"
            "  print '(2I5, 4F12.5, I6, 4I3)', ny, nx, dx, dy, s, w, y, mo, d, h, mi\n"
            "end program rd\n");
    const auto built = xur::test::run_shell("gfortran -o rd rd.f90", g.path());
    ASSERT_EQ(built.status, 0) << built.output;
    // The program opens date.txt by its bare name, so it has to run in the folder that holds it.
    const auto ran = xur::test::run_program({g.file("rd")}, g.path());
    ASSERT_EQ(ran.status, 0) << ran.output;
    std::istringstream in(ran.output);
    int gny = 0, gnx = 0, gy = 0, gmo = 0, gd = 0, gh = 0, gmi = 0;
    double gdx = 0, gdy = 0, gs = 0, gw = 0;
    // The print format is wider than these numbers, which leaves blanks between them for >> to
    // split on.
    ASSERT_TRUE(in >> gny >> gnx >> gdx >> gdy >> gs >> gw >> gy >> gmo >> gd >> gh >> gmi) << ran.output;
    EXPECT_EQ(gny, ny);
    EXPECT_EQ(gnx, nx);
    // The Fortran side holds default reals and prints five decimals, so the match is to 1e-5 and
    // not exact.
    EXPECT_NEAR(gdx, dx, 1e-5);
    EXPECT_NEAR(gdy, dy, 1e-5);
    EXPECT_NEAR(gs, south, 1e-5);
    EXPECT_NEAR(gw, west, 1e-5);
    EXPECT_EQ(gy * 10000 + gmo * 100 + gd, 20050829);
    EXPECT_EQ(gh * 100 + gmi, 1230);
  }
  int n = -1;
  EXPECT_TRUE(fixed_int("12", 1, 4, n));  // padded with blanks past the line's end
  EXPECT_EQ(n, 12);
  EXPECT_FALSE(fixed_int(" 1x ", 1, 4, n));
}

TEST_F(MetFileReaders, OceanweatherTimesCountFromTheRunStartInDouble) {
  struct row {
    double start;
    real hours;
  };
  // 2005-08-28 06:10 to 2005-08-29 12:30 is 30 h 20 min; in 32-bit day
  // numbers it would come out 30.3125.
  const row rows[] = {{start_day(2005, 8, 29), 12.5f}, {start_day(2005, 8, 28, 6, 10), 30.333333f}};
  for (const row& r : rows) {
    f = met_file{};
    open("header\n" + small_date() + "1 2 3 4 5 6\n11 12 13 14 15 16\n", true);
    real t = -1.0f;
    ASSERT_EQ(read_oceanweather_wind(diag, f, r.start, t, u, v), 0);
    // The tolerance is about one step of a 32-bit real near 30. Day numbers near 38593 held in 32
    // bits would step by 1/256 day, more than five minutes.
    EXPECT_NEAR(t, r.hours, 2e-6);
  }
}

TEST_F(MetFileReaders, OceanweatherWindOrderEndAndClosedFile) {
  // The values are free-form: six x values, then six y values, with line breaks and commas serving
  // only as separators.
  open("header\n" + small_date() + "1 2 3\n4 5 6\n11,12,13,14\n15 16\n", true);
  real t = -1.0f;
  ASSERT_EQ(read_oceanweather_wind(diag, f, start_day(2005, 8, 29), t, u, v), 0);
  const int order[][2] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}};  // row index fastest
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(u(order[k][0], order[k][1]), k + 1.0f) << k;
    EXPECT_EQ(v(order[k][0], order[k][1]), k + 11.0f) << k;
  }
  // No second date line follows, so this call reports the end, warns and closes the file. Later
  // calls find it closed and return -4 without a new warning, leaving time and winds at the last
  // snapshot.
  EXPECT_EQ(read_oceanweather_wind(diag, f, 0.0, t, u, v), -1);
  EXPECT_EQ(warnings("End of Oceanweather Wind File Reached"), 1);
  EXPECT_FALSE(f.is_open());
  EXPECT_EQ(read_oceanweather_wind(diag, f, 0.0, t, u, v), -4);
  EXPECT_EQ(read_oceanweather_wind(diag, f, 0.0, t, u, v), -4);
  EXPECT_EQ(warnings("End of Oceanweather Wind File Reached"), 1);  // said once
  EXPECT_FLOAT_EQ(t, 12.5f);
  EXPECT_EQ(u(3, 2), 6.0f);
}

TEST_F(MetFileReaders, OceanweatherSnapshotCutShortKeepsThePreviousOne) {
  // x values cut (status -2) and y values cut (status -3).
  struct row {
    std::string second;
    int status;
  };
  // Six values are needed per component: three x values are too few, two y values after a full x
  // block are too few, and a letter among the x values counts as missing data too.
  const row rows[] = {{"7 8 9\n", -2}, {"7 8 9 10 11 12\n21 22\n", -3}, {"7 8 9 x 11 12\n", -2}};
  for (const row& r : rows) {
    f = met_file{};
    open("header\n" + small_date() + "1 2 3 4 5 6\n11 12 13 14 15 16\n" + small_date("200508291330") + r.second,
         true);
    real t = -1.0f;
    ASSERT_EQ(read_oceanweather_wind(diag, f, start_day(2005, 8, 29), t, u, v), 0);
    EXPECT_EQ(read_oceanweather_wind(diag, f, start_day(2005, 8, 29), t, u, v), r.status) << r.second;
    // The cut snapshot is stamped 13:30, so 13.5 here would mean its time had been stored before
    // its values were complete.
    EXPECT_FLOAT_EQ(t, 12.5f);  // the first snapshot's time
    // In the second row all six new x values were read before the y values ran out, yet `u` still
    // holds the old ones: both components change together or not at all.
    EXPECT_EQ(u(1, 1), 1.0f);
    EXPECT_EQ(u(3, 2), 6.0f);
    EXPECT_EQ(v(1, 1), 11.0f);
    EXPECT_FALSE(f.is_open());
  }
  // One warning for each of the three rows, since the captured output is not cleared between them.
  EXPECT_EQ(warnings("Missing data in Oceanweather Wind File"), 3);
}

TEST_F(MetFileReaders, OceanweatherPressureInPascal) {
  open("header\n" + small_date() + "1013.25 1000 990\n980 970 960.5\n", true);
  real t = -1.0f;
  ASSERT_EQ(read_oceanweather_pressure(diag, f, start_day(2005, 8, 29), t, p), 0);
  // File values are multiplied by 100: 1013.25 becomes 101325 Pa, and the last one, 960.5, becomes
  // 96050 Pa.
  EXPECT_FLOAT_EQ(p(1, 1), 101325.0f);
  EXPECT_FLOAT_EQ(p(3, 2), 96050.0f);
  EXPECT_EQ(read_oceanweather_pressure(diag, f, 0.0, t, p), -1);
  EXPECT_EQ(warnings("End of Oceanweather Pressure File Reached"), 1);
  EXPECT_FLOAT_EQ(p(1, 1), 101325.0f);
}

TEST_F(MetFileReaders, FleetAndSingleValuesGoRowByRow) {
  // Fleet: speeds 1..6 from the north (direction 0) give v = -speed.
  open("2005082912\n1\n2\n3\n4\n5\n6\n0\n0\n0\n0\n0\n0\n");
  real t = -1.0f;
  ASSERT_EQ(read_met_fleet(diag, f, start_day(2005, 8, 29), t, u, v), 0);
  EXPECT_FLOAT_EQ(t, 12.0f);
  // Here the column index runs fastest, unlike the Oceanweather files, where the row index does.
  const int order[][2] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(v(order[k][0], order[k][1]), -(k + 1.0f), 1e-6) << k;

  f = met_file{};
  // One line per cell with x wind, y wind and pressure. The increment of 0 passed below leaves the
  // time alone.
  open("1 0 0\n2 0 0\n3 0 0\n4 0 0\n5 0 0\n6 0 0\n");
  t = 0.0f;
  ASSERT_EQ(read_met_single(diag, f, t, u, v, p, 0.0f), 0);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(u(order[k][0], order[k][1]), k + 1.0f) << k;
}

TEST_F(MetFileReaders, FleetSpeedsAndDirectionsBecomeComponents) {
  array2<real> fu(1, 2), fv(1, 2);
  // Each line gives one value, so the 99 is dropped; if it were read, it would be taken for the
  // first direction and shift the rest.
  open("2005082900\n10\n10 99\n90\n0\n");
  real t = -1.0f;
  ASSERT_EQ(read_met_fleet(diag, f, start_day(2005, 8, 29), t, fu, fv), 0);
  // Directions tell where the wind comes from, clockwise from north: u = -speed sin(dir) and v =
  // -speed cos(dir), so 10 from 90 degrees gives (-10, 0).
  EXPECT_NEAR(fu(1, 1), -10.0f, 1e-5);  // from the east: blows to the west
  EXPECT_NEAR(fv(1, 1), 0.0f, 1e-5);
  EXPECT_NEAR(fu(1, 2), 0.0f, 1e-5);  // from the north: blows to the south
  EXPECT_NEAR(fv(1, 2), -10.0f, 1e-5);
  EXPECT_LT(read_met_fleet(diag, f, 0.0, t, fu, fv), 0);
  EXPECT_EQ(warnings("End of Meteorologic Fleet File Reached"), 1);
  EXPECT_EQ(read_met_fleet(diag, f, 0.0, t, fu, fv), -4);
  EXPECT_NEAR(fu(1, 1), -10.0f, 1e-5);
}

TEST_F(MetFileReaders, FleetDateLineWithLettersStops) {
  open("2005AB2900\n10\n90\n");
  real t = 0.0f;
  // A malformed date ends the run by an exception, whereas the end of the file only returns a
  // negative status.
  EXPECT_THROW(read_met_fleet(diag, f, 0.0, t, u, v), fatal_stop);
  EXPECT_TRUE(console_has({"", "ERROR: Invalid format for Meteorologic Fleet File"}));
}

TEST_F(MetFileReaders, SingleFileLinesIncrementAndEnd) {
  array2<real> su(1, 1), sv(1, 1), sp(1, 1);
  // Commas and blanks both separate values. Each read starts on a new line, so the 7 left over on
  // the first line does not become the next x wind.
  open("1.5, -2.0, 101300.0 7\n2.5\n-3.0 101200.0\n");
  real t = 0.0f;
  ASSERT_EQ(read_met_single(diag, f, t, su, sv, sp, 0.5f), 0);
  EXPECT_EQ(su(1, 1), 1.5f);
  EXPECT_EQ(sv(1, 1), -2.0f);
  EXPECT_EQ(sp(1, 1), 101300.0f);  // the 7 is ignored
  ASSERT_EQ(read_met_single(diag, f, t, su, sv, sp, 0.5f), 0);  // a node's values continue on the next line
  EXPECT_EQ(sv(1, 1), -3.0f);
  EXPECT_FLOAT_EQ(t, 1.0f);
  EXPECT_LT(read_met_single(diag, f, t, su, sv, sp, 0.5f), 0);
  EXPECT_EQ(warnings("End of Meteorologic Single File Reached"), 1);
  EXPECT_EQ(read_met_single(diag, f, t, su, sv, sp, 0.5f), -4);
  // Four calls of 0.5 h each from 0 give 2.0: the two that returned data and the two that failed.
  EXPECT_FLOAT_EQ(t, 2.0f);  // the time goes on after the end
  EXPECT_EQ(su(1, 1), 2.5f);

  f = met_file{};
  open("1.0 abc 101300\n");
  // Text in place of a number is fatal here, while the Oceanweather wind reader answers it with a
  // missing-data status.
  EXPECT_THROW(read_met_single(diag, f, t, su, sv, sp, 0.5f), fatal_stop);
  EXPECT_TRUE(console_has({"", "ERROR: Invalid format for Meteorologic Single File"}));
}
