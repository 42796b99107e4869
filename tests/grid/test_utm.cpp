/*
 * Checks the conversion between longitude/latitude and plane grid coordinates in both directions,
 * together with the zone, band and central meridian it depends on. The forward conversion takes
 * its meridian from the caller, while the inverse works from a zone and band record. Reference
 * points go forward, are compared with tabulated values, and the computed result is then taken
 * back. Further tests cover the hemisphere rule, zone limits and rejected input, where a failed
 * call must leave its outputs alone and report to the console it was given.
 */
#include "grid/utm.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/diag_capture.h"

namespace {

using xur::utm_zone_rec;
using xur::test::captured_console;
using xur::test::tokens;

// Meridians pass through the interface in radians, longitudes and latitudes in degrees, so the
// tables' meridians are scaled by this.
constexpr double deg = 3.141592653589793 / 180.0;

// Reference coordinates from cs2cs (PROJ 9.1); the Clarke 1866 row is the
// ellipsoidal transverse Mercator example of USGS Professional Paper 1395
// (x = 127106.5 m, y = 4484124.4 m before the false easting).
struct utm_case {
  const char* what;
  double lon, lat;
  double meridian;  // degrees
  int ellipsoid;
  double easting, northing;
  int band;  // band index used to take the point back
};

// Bands 21 and -1 select the polar inverse. The latitude 84 row therefore goes back with band 20,
// although utm_zone_of_ll gives 21 there.
const utm_case utm_cases[] = {
    {"one degree east of the meridian", -80, 30, -81, 3, 596450.1526, 3319206.2228, 14},
    {"on the central meridian", -81, 30, -81, 3, 500000.0000, 3318785.3526, 14},
    {"three degrees east of the meridian", -78, 30, -81, 3, 789409.6532, 3322575.9044, 14},
    {"on the equator", -79.5, 0, -81, 3, 666931.6430, 0.0, 10},
    {"southern hemisphere", -80, -30, -81, 3, 596450.1526, 6680793.7772, 6},
    {"latitude 84 is still transverse Mercator", -100, 84, -99, 3, 488330.4792, 9328195.1111, 20},
    {"latitude -80 is still transverse Mercator", -80, -80, -81, 3, 519384.8033, 1118247.5852, 0},
    {"UPS north", 10, 87, 0, 3, 2057849.9328, 1671916.7279, 21},
    {"UPS south", 10, -85, 0, 3, 2096454.1638, 2547018.7455, -1},
    {"Clarke 1866", -73.5, 40.5, -75, 1, 627106.4674, 4484124.4344, 15},
    {"GRS 80 with b rounded", -73.5, 40.5, -75, 2, 627103.0874, 4484335.3861, 15},
    {"standard zone 32 in the Norway area", 10, 60, 9, 3, 555776.2668, 6651832.7354, 18},
    {"standard zone 32 in the Svalbard area", 10, 80, 9, 3, 519384.8033, 8881752.4148, 20},
};

TEST(Utm, ForwardMatchesReferenceAndRoundTrips) {
  for (const auto& c : utm_cases) {
    SCOPED_TRACE(c.what);
    double e = 0, n = 0;
    ASSERT_TRUE(xur::ll_to_utm(c.lon, c.lat, c.meridian * deg, c.ellipsoid, e, n));
    EXPECT_NEAR(e, c.easting, 0.002);
    EXPECT_NEAR(n, c.northing, 0.002);

    utm_zone_rec zone;
    // Central meridians lie 6 degrees apart from -177 in zone 1: -81 gives 96 / 6 = 16, hence zone
    // 17.
    zone.zone = c.meridian == 0 ? 31 : static_cast<int>(std::lround((c.meridian + 177) / 6)) + 1;
    zone.band = c.band;
    double lon = 0, lat = 0;
    ASSERT_TRUE(xur::utm_to_ll(e, n, zone, c.ellipsoid, lon, lat));
    EXPECT_NEAR(lon, c.lon, 1e-8);
    EXPECT_NEAR(lat, c.lat, 1e-8);
  }
}

TEST(Utm, EquatorNorthingStaysZero) {
  // Starts away from zero, so the exact comparison shows that a zero northing was written.
  double e = 0, n = -1;
  xur::ll_to_utm(-79.5, 0.0, -81 * deg, 3, e, n);
  EXPECT_EQ(n, 0.0);
}

TEST(Utm, SouthernNorthingWithNorthernBandStaysNorthern) {
  // The band index alone decides the hemisphere of the inverse.
  double lon = 0, lat = 0;
  // This is the northing of the 30 degrees south row, 10000000 - 3319206.2228. Band 14 makes it a
  // distance north of the equator, about 60 degrees.
  xur::utm_to_ll(596450.1526, 6680793.7772, utm_zone_rec{17, 14}, 3, lon, lat);
  EXPECT_GT(lat, 50.0);
}

// The bands listed agree with latitude / 8 + 10 rounded to the nearest integer: 30 gives 13.75, so
// 14, and -4.1 gives 9.4875, so 9.
TEST(Utm, ZoneOfPosition) {
  struct {
    double lon, lat;
    int zone, band;
    double meridian;  // degrees
  } cases[] = {
      {-81, 30, 17, 14, -81},
      {3.0, 60, 31, 18, 3},     // Norway area: the standard meridian
      {10, 60, 32, 18, 9},
      {20, 78, 34, 20, 21},     // Svalbard area: the standard meridian
      {-100, 84, 14, 21, -99},  // the limit itself is not polar
      {-81, -80, 17, 0, -81},
      {25, 85, 35, 21, 0},      // polar caps: meridian 0
      {25, -81, 35, 0, 0},
      {-81, -4.0, 17, 10, -81},  // 9.5 rounds away from zero
      {-81, -4.1, 17, 9, -81},
      {179.9, 0, 60, 10, 177},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lon << ", " << c.lat);
    double meridian = -1;
    const utm_zone_rec z = xur::utm_zone_of_ll(c.lon, c.lat, meridian);
    EXPECT_EQ(z.zone, c.zone);
    EXPECT_EQ(z.band, c.band);
    EXPECT_NEAR(meridian, c.meridian * deg, 1e-15);
  }
}

// Zone 61 is still accepted and continues the 6 degree steps to 183, while 62 returns -1 and
// leaves the meridian unchanged. Bands 21 and -1 give meridian 0 whatever the zone's own would be.
TEST(Utm, ZoneMeridianOfRecord) {
  struct {
    int zone, band, status;
    double meridian;  // degrees
  } cases[] = {
      {31, 20, 0, 3}, {32, 20, 0, 9},  {33, 20, 0, 15}, {34, 20, 0, 21}, {35, 20, 0, 27},
      {36, 20, 0, 33}, {37, 20, 0, 39}, {61, 14, 0, 183}, {17, 21, 0, 0},  {17, -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zone << " band " << c.band);
    captured_console con;
    double meridian = -99;
    EXPECT_EQ(xur::utm_zone_meridian(utm_zone_rec{c.zone, c.band}, meridian, con.io()), c.status);
    EXPECT_NEAR(meridian, c.meridian * deg, 1e-15);
    EXPECT_TRUE(con.out.str().empty());
  }
  captured_console con;
  double meridian = -99;
  EXPECT_EQ(xur::utm_zone_meridian(utm_zone_rec{62, 14}, meridian, con.io()), -1);
  EXPECT_EQ(meridian, -99);
  ASSERT_EQ(con.lines().size(), 1u);
  EXPECT_EQ(tokens(con.lines()[0]),
            (std::vector<std::string>{"Invalid", "grid", "zone", "format:", "62", "14"}));
}

// An easting of 500000 lies on the central meridian, so the longitude comes back as 183 itself,
// not wrapped to -177.
TEST(Utm, ZoneSixtyOneConverts) {
  double lon = 0, lat = 0;
  ASSERT_TRUE(xur::utm_to_ll(500000.0, 0.0, utm_zone_rec{61, 10}, 3, lon, lat));
  EXPECT_NEAR(lon, 183.0, 1e-12);
  EXPECT_NEAR(lat, 0.0, 1e-12);
}

TEST(Utm, RejectedZoneOrEllipsoidWritesLinesAndNoResult) {
  struct {
    int zone, ellipsoid;
    // Expected output split into words, so column spacing does not matter. A bad zone gives two
    // lines, a bad ellipsoid one.
    std::vector<std::vector<std::string>> lines;
  } cases[] = {
      {62, 3, {{"Invalid", "grid", "zone", "format:", "62", "14"}, {"Unable", "to", "translate", "UTM", "to", "LL"}}},
      {0, 3, {{"Invalid", "grid", "zone", "format:", "0", "14"}, {"Unable", "to", "translate", "UTM", "to", "LL"}}},
      {17, 4, {{"Unknown", "datum:", "4"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "zone " << c.zone << " ellipsoid " << c.ellipsoid);
    captured_console con;
    double lon = -7, lat = -7;
    EXPECT_FALSE(xur::utm_to_ll(500000, 3000000, utm_zone_rec{c.zone, 14}, c.ellipsoid, lon, lat,
                                con.io()));
    EXPECT_EQ(lon, -7);
    EXPECT_EQ(lat, -7);
    const auto lines = con.lines();
    // Stops the test on a count mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i][0], ' ');  // list-directed output begins with a blank
      EXPECT_EQ(tokens(lines[i]), c.lines[i]);
    }
  }
  captured_console con;
  double e = -7, n = -7;
  EXPECT_FALSE(xur::ll_to_utm(-80, 30, -81 * deg, 4, e, n, con.io()));
  EXPECT_EQ(e, -7);
  EXPECT_EQ(n, -7);
  ASSERT_EQ(con.lines().size(), 1u);
  EXPECT_EQ(tokens(con.lines()[0]), (std::vector<std::string>{"Unknown", "datum:", "4"}));
}

}  // namespace
