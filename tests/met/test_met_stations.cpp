// Met stations: yearly station files, the set-up of the series (10 m
// correction, components, TSD times, smoothing), positions in the grid's
// projection (checked with cs2cs) and the inverse-distance weights.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "frame/card_values.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "met/met_cards.h"
#include "met/met_stations.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/file_guard.h"
#include "support/test_support.h"

using namespace xur;

namespace {

// One record line of a yearly file: the date, direction, speed and six
// unused values.
std::string record(int y, int mo, int d, int h, int mi, const char* dir, const char* speed) {
  char text[160];
  std::snprintf(text, sizeof text, "%d %d %d %d %d %s %s 0 0 0 0 0 0\n", y, mo, d, h, mi, dir, speed);
  return text;
}

const std::string header = "Station st01\nYYYY MM DD hh mm DIR SPD a b c d e f\n";

double day(int y, int mo, int d, int h = 0, int mi = 0) {
  return days_since_1899(y, mo, d) + (h * 60.0 + mi) / 1440.0;
}

struct MetStationFiles : ::testing::Test, xur::test::captured_run {
  MetStationFiles() : captured_run("metfiles") {}
  std::string where() const { return dir.path() + "/"; }
};

// A run on a few cells whose centres are given, with stations from cards.
struct MetStationInit : ::testing::Test, xur::test::captured_run {
  MetStationInit() : captured_run("metinit") {}
  void cells(const std::vector<std::pair<real, real>>& centres) {
    grid_geometry& g = run->geometry;
    g.ncells = g.ncellsD = static_cast<int>(centres.size());
    g.x_global.resize(g.ncells);
    g.y_global.resize(g.ncells);
    for (int i = 1; i <= g.ncells; ++i) {
      g.x_global(i) = centres[i - 1].first;
      g.y_global(i) = centres[i - 1].second;
    }
  }
  // Defaults, the cards, and the start of the run.
  void stations(const std::string& text, int y = 2010, int mo = 1, int d = 5, int h = 0, int mi = 0) {
    run->files.flow_path = dir.path() + "/";
    met_default(*run);
    card_stream cards;
    cards.open_text(text, "case.xrcards");
    while (cards.next_line()) {
      if (cards.keyword().empty()) continue;
      ASSERT_TRUE(met_cards(*run, cards, cards.keyword())) << cards.line();
    }
    run_clock& c = run->clock;
    c.start_year = y;
    c.start_month = mo;
    c.start_day = d;
    c.start_hour = h;
    c.start_minute = mi;
    c.duration_hours = 24.0f;
  }
  // An .xys pair of speeds and directions at hours 0, 1, 2, ...
  std::string xys_pair(const std::string& name, const std::vector<real>& speeds, real dir) {
    std::ostringstream s, d;
    s << "XYS 1 " << speeds.size() << "\n";
    d << "XYS 2 " << speeds.size() << "\n";
    for (std::size_t k = 0; k < speeds.size(); ++k) {
      s << k << " " << speeds[k] << "\n";
      d << k << " " << dir << "\n";
    }
    this->dir.write(name + "_s.xys", s.str());
    this->dir.write(name + "_d.xys", d.str());
    return "WIND_INPUT_CURVE " + this->dir.file(name + "_s.xys") + " " + this->dir.file(name + "_d.xys") + "\n";
  }
  met_station& st(int j) { return run->met.stations.stations(j); }
};

}  // namespace

// Day numbers count from 1899-12-30 (Python's datetime agrees: 2005-08-29
// is day 38593).
TEST(MetDays, DayNumbersMatchPython) { EXPECT_EQ(days_since_1899(2005, 8, 29), 38593); }

TEST_F(MetStationFiles, RecordsInsideTheWindowAreKept) {
  // Start 2005-08-29 12:00 for 12 h.
  dir.write("st01h2005.txt", header + record(2005, 8, 29, 10, 30, "90", "5") +  // 90 min early: skipped
                                 record(2005, 8, 29, 11, 30, "90", "6") +       // 30 min early: at time 0
                                 record(2005, 8, 29, 12, 0, "999.00005", "7") + // missing direction
                                 record(2005, 8, 29, 13, 0, "90", "99.0") +     // missing speed
                                 record(2005, 8, 29, 14, 0, "90", "98.9") + record(2005, 8, 29, 15, 0, "90", "-99") +
                                 record(2005, 8, 30, 0, 30, "90", "4") +   // half an hour past the end: kept
                                 record(2005, 8, 30, 1, 30, "90", "3") +   // past the window: ends the file
                                 record(2005, 8, 30, 0, 0, "90", "2"));
  const met_station_series s = read_met_station_file(run->diag, "st01", where(), day(2005, 8, 29, 12),
                                                     day(2005, 8, 30));
  ASSERT_EQ(s.count, 4);
  const real times[] = {0.0f, 2.0f, 3.0f, 12.5f}, speeds[] = {6.0f, 98.9f, -99.0f, 4.0f};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_FLOAT_EQ(s.times(k), times[k - 1]) << k;
    EXPECT_FLOAT_EQ(s.speeds(k), speeds[k - 1]) << k;
    EXPECT_EQ(s.directions(k), 90.0f);
  }
}

TEST_F(MetStationFiles, RunOverTheNewYearReadsBothYears) {
  dir.write("st01h2005.txt", header + record(2005, 12, 31, 18, 0, "10", "1") + record(2005, 12, 31, 23, 0, "10", "2"));
  const double start = day(2005, 12, 31, 18), end = start + 0.5;
  EXPECT_THROW(read_met_station_file(run->diag, "st01", where(), start, end), fatal_stop);
  EXPECT_TRUE(console_has({"", "ERROR: Could not find Met Station File:", where() + "st01h2006.txt"}));
  dir.write("st01h2006.txt", header + record(2006, 1, 1, 6, 0, "20", "3"));
  const met_station_series s = read_met_station_file(run->diag, "st01", where(), start, end);
  ASSERT_EQ(s.count, 3);
  EXPECT_FLOAT_EQ(s.times(2), 5.0f);
  EXPECT_FLOAT_EQ(s.times(3), 12.0f);
  EXPECT_EQ(s.speeds(3), 3.0f);
}

TEST_F(MetStationFiles, WindowWithoutRecordsStops) {
  dir.write("st01h2005.txt", header + record(2005, 3, 1, 0, 0, "10", "1"));
  EXPECT_THROW(read_met_station_file(run->diag, "st01", where(), day(2005, 8, 29), day(2005, 8, 30)), fatal_stop);
  EXPECT_TRUE(console_has({"", "ERROR: No valid data found for Met Station:", "st01",
                           " Remove station or replace with another"}));
}

// Ten-minute records over two days: far more than one per hour, all kept.
TEST_F(MetStationFiles, SubHourlyRecordsAreAllKept) {
  std::string text = header;
  for (int k = -5; k <= 6 * 48; ++k) {
    const int minutes = 10 * k + 24 * 60 * 100;  // from 100 days before, to stay positive
    const int dd = minutes / 1440 - 100, h = (minutes % 1440) / 60, mi = minutes % 60;
    text += record(2005, 8, 29 + dd, h, mi, "45", "5");
  }
  dir.write("st01h2005.txt", text);
  const met_station_series s = read_met_station_file(run->diag, "st01", where(), day(2005, 8, 29), day(2005, 8, 31));
  // The records before the start collapse onto the one at the start.
  ASSERT_EQ(s.count, 6 * 48 + 1);
  for (int k = 1; k <= s.count; ++k) EXPECT_NEAR(s.times(k), (k - 1) / 6.0f, 1e-4f) << k;
}

TEST_F(MetStationInit, SeriesBecomeComponentsAtTenMetres) {
  cells({{0.0f, 0.0f}});
  stations("MET_STATION_BEGIN\n" + xys_pair("a", {5.0f, 5.0f}, 270.0f) + "MET_STATION_END\n" +
           "MET_STATION_BEGIN\n" + xys_pair("b", {5.0f, -99.0f}, 270.0f) +
           "ANEMOMETER_HEIGHT 2\nWIND_FACTOR 1\nMET_STATION_END\n");
  met_station_init(*run);
  // A west wind blows towards +x.
  EXPECT_NEAR(st(1).wx(1), 5.0f, 1e-5f);
  EXPECT_NEAR(st(1).wy(1), 0.0f, 1e-5f);
  EXPECT_NEAR(st(2).wx(1), 5.0f * 1.2585f, 1e-3f);
  EXPECT_EQ(st(2).wx(2), 0.0f);  // a missing speed is a calm
  EXPECT_EQ(st(1).nrec, 2);
  EXPECT_EQ(st(1).times(2), 1.0f);
}

TEST_F(MetStationInit, TsdTimesCountFromTheStartOfTheRun) {
  cells({{0.0f, 0.0f}});
  dir.write("late.tsd", "\"wind\" \"m/s\" 3 2 \"01/06/2010 00:00:00\"\n3600 5 180\n7200 6 180\n");
  dir.write("early.tsd", "\"wind\" \"m/s\" 3 1 \"01/05/2010 00:00:00\"\n0 5 180\n");
  stations("MET_STATION_BEGIN\nMET_FILE late.tsd\nMET_STATION_END\nMET_STATION_BEGIN\nMET_FILE early.tsd\n"
           "MET_STATION_END\n",
           2010, 1, 5);
  met_station_init(*run);
  EXPECT_EQ(st(1).times(1), 25.0f);
  EXPECT_EQ(st(1).times(2), 26.0f);
  EXPECT_EQ(st(1).file, dir.file("late.tsd"));  // named beside the card file
  EXPECT_NEAR(st(1).wy(1), 5.0f, 1e-5f);        // a south wind blows towards +y

  // Formed in double: a 32-bit day number would give -6.46875.
  stations("MET_STATION_BEGIN\nMET_FILE early.tsd\nMET_STATION_END\n", 2010, 1, 5, 6, 30);
  met_station_init(*run);
  EXPECT_EQ(st(1).times(1), -6.5f);
}

TEST_F(MetStationInit, BadSeriesStopNamingTheFile) {
  cells({{0.0f, 0.0f}});
  dir.write("one.tsd", "\"wind\" \"m/s\" 2 1 \"01/06/2010 00:00:00\"\n0 5\n");
  dir.write("s.xys", "XYS 1 2\n0 5 1 5\n");
  dir.write("d.xys", "XYS 1 3\n0 90 1 90 2 90\n");
  dir.write("back_s.xys", "XYS 1 2\n1 5 0 5\n");
  dir.write("back_d.xys", "XYS 1 2\n1 90 0 90\n");
  dir.write("wind.dat", "0 5 90\n");
  struct row {
    std::string cards, file;
  };
  const row rows[] = {
      {"MET_FILE one.tsd", "one.tsd"},
      {"WIND_INPUT_CURVE s.xys d.xys", "s.xys"},
      {"WIND_INPUT_CURVE back_s.xys back_d.xys", "back_s.xys"},
      {"MET_FILE wind.dat", "wind.dat"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.cards);
    console.out.str("");
    run->met.stations = met_station_list{};
    stations("MET_STATION_BEGIN\n" + r.cards + "\nMET_STATION_END\n");
    // The .xys direction file is named as given; put it beside the cards.
    for (int j = 1; j <= run->met.stations.stations.size(); ++j) {
      met_station& s = st(j);
      if (!s.path.empty()) s.path = dir.file(s.path);
    }
    EXPECT_THROW(met_station_init(*run), fatal_stop);
    EXPECT_TRUE(console_has({"", "ERROR: Problem reading Meteorological File:", dir.file(r.file)}));
  }
  console.out.str("");
  stations("MET_STATION_BEGIN\nMET_FILE none.tsd\nMET_STATION_END\n");
  EXPECT_THROW(met_station_init(*run), fatal_stop);
  EXPECT_TRUE(console_has({"", "ERROR: Could not Find Meteorological File:", dir.file("none.tsd")}));
}

// Width 4 with one pass averages over five records, width 3 over three;
// the record keeps the width as given.
TEST_F(MetStationInit, SmoothingWidths) {
  cells({{0.0f, 0.0f}});
  const std::vector<real> spike = {0, 0, 0, 10, 0, 0, 0};
  stations("MET_STATION_BEGIN\n" + xys_pair("w4", spike, 180.0f) + "TIME_SMOOTH_ITER 1\nTIME_SMOOTH_WIDTH 4\n" +
           "MET_STATION_END\nMET_STATION_BEGIN\n" + xys_pair("w3", spike, 180.0f) +
           "TIME_SMOOTH_ITER 1\nTIME_SMOOTH_WIDTH 3\nMET_STATION_END\nMET_STATION_BEGIN\n" +
           xys_pair("w1", spike, 180.0f) + "TIME_SMOOTH_ITER 3\nTIME_SMOOTH_WIDTH 1\nMET_STATION_END\n");
  met_station_init(*run);
  // Records 3 to 5 see the spike through a full window; the window
  // narrows towards the ends, so record 2 averages records 1 to 3 only.
  for (int k : {3, 4, 5}) EXPECT_NEAR(st(1).wy(k), 2.0f, 1e-5f) << k;
  EXPECT_NEAR(st(1).wy(2), 0.0f, 1e-5f);
  EXPECT_EQ(st(1).smooth_width, 4);
  for (int k : {3, 4, 5}) EXPECT_NEAR(st(2).wy(k), 10.0f / 3.0f, 1e-5f) << k;
  EXPECT_NEAR(st(2).wy(2), 0.0f, 1e-5f);
  EXPECT_NEAR(st(3).wy(4), 10.0f, 1e-5f);
}

TEST_F(MetStationInit, InverseDistanceWeights) {
  // Cell 1 twice as far from station 1 (at 0, 0) as from station 2 (at 30,
  // 0); cell 2 on station 2; cells 3 and 4 anywhere.
  cells({{20.0f, 0.0f}, {30.0f, 0.0f}, {-7.0f, 13.0f}, {100.0f, -50.0f}});
  for (int power : {1, 2}) {
    SCOPED_TRACE(power);
    const std::string p = "POWER_PARAMETER " + std::to_string(power) + "\n";
    stations("MET_STATION_BEGIN\nCOORDINATES 0 0\n" + p + xys_pair("a", {1, 1}, 0.0f) + "MET_STATION_END\n" +
             "MET_STATION_BEGIN\nCOORDINATES 30 0\n" + p + xys_pair("b", {1, 1}, 0.0f) + "MET_STATION_END\n");
    met_station_init(*run);
    const array2<real>& w = run->met.stations.weights;
    const real near = power == 1 ? 2.0f / 3.0f : 4.0f / 5.0f;
    EXPECT_NEAR(w(1, 1), 1.0f - near, 1e-6f);
    EXPECT_NEAR(w(1, 2), near, 1e-6f);
    EXPECT_EQ(w(2, 1), 0.0f);
    EXPECT_EQ(w(2, 2), 1.0f);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(w(i, 1) + w(i, 2), 1.0f, 1e-6f) << i;
  }
}

// Longitude and latitude into NAD83 UTM zone 18; a station given by
// coordinates keeps them. Reference: cs2cs EPSG:4269 (latitude first) to
// EPSG:26918.
TEST_F(MetStationInit, GeographicStationsAreConvertedIntoTheGridProjection) {
  cells({{500000.0f, 4427000.0f}});
  stations("MET_STATION_BEGIN\nLATITUDE_LONGITUDE 40.0 -75.0\n" + xys_pair("a", {1, 1}, 0.0f) + "MET_STATION_END\n" +
           "MET_STATION_BEGIN\nCOORDINATES 501000 4428000\n" + xys_pair("b", {1, 1}, 0.0f) + "MET_STATION_END\n");
  proj_record& g = run->grid.grid_proj;
  g.hdatum = proj_code::nad83;
  g.hsystem = proj_code::utm;
  g.hzone = 18;
  g.hunits = proj_code::meters;
  run->grid.avg_lat = 40.0f;
  met_station_init(*run);
  double x = 500000.0, y = 4427757.2;
  if (xur::test::have_tool("cs2cs")) {
    const auto r = xur::test::run_shell("echo '40 -75' | cs2cs -f %.3f EPSG:4269 EPSG:26918");
    std::istringstream in(r.output);
    ASSERT_TRUE(in >> x >> y) << r.output;
    EXPECT_NEAR(x, 500000.0, 0.01);
    EXPECT_NEAR(y, 4427757.2, 0.1);
  }
  EXPECT_NEAR(st(1).x, x, 1.0);
  EXPECT_NEAR(st(1).y, y, 1.0);
  EXPECT_EQ(st(2).x, 501000.0f);
  EXPECT_EQ(st(2).y, 4428000.0f);
}

// Speeds and directions of .xys files are paired point by point: files
// whose times differ (shifted, or out of order in the speed file alone) stop
// the run naming both files and the first point that differs. The files
// are left as they were.
TEST_F(MetStationInit, XysSpeedAndDirectionTimesMustAgree) {
  cells({{0.0f, 0.0f}});
  dir.write("d.xys", "XYS 2 3\n0 90 1 90 2 90\n");
  struct row {
    std::string speeds;
    int point;
  };
  const row rows[] = {
      {"XYS 1 3\n0 5 1 6 3 7\n", 3},
      {"XYS 1 3\n0.5 5 1.5 6 2.5 7\n", 1},
      {"XYS 1 3\n0 5 2 6 1 7\n", 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.speeds);
    console.out.str("");
    dir.write("s.xys", r.speeds);
    const xur::test::file_guard guard({dir.file("s.xys"), dir.file("d.xys")});
    run->met.stations = met_station_list{};
    stations("MET_STATION_BEGIN\nWIND_INPUT_CURVE s.xys d.xys\nMET_STATION_END\n");
    st(1).path = dir.file(st(1).path);
    EXPECT_THROW(met_station_init(*run), fatal_stop);
    EXPECT_TRUE(console_has({"", "ERROR: Problem reading Meteorological File:", dir.file("s.xys"),
                             "  Point " + std::to_string(r.point) +
                                 " has another time in its direction file: " + dir.file("d.xys")}))
        << console.out.str();
    EXPECT_TRUE(guard.unchanged());
  }
  // The same times pair their values.
  console.out.str("");
  dir.write("s.xys", "XYS 1 3\n0 5 1 6 2 7\n");
  run->met.stations = met_station_list{};
  stations("MET_STATION_BEGIN\nWIND_INPUT_CURVE s.xys d.xys\nMET_STATION_END\n");
  st(1).path = dir.file(st(1).path);
  met_station_init(*run);
  EXPECT_EQ(st(1).nrec, 3);
}
