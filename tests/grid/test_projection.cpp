// Conversion of point arrays between horizontal coordinate systems.
// Reference coordinates from cs2cs (PROJ 9.1): WGS 84 for UTM, GRS 80 for
// the state plane zones, Clarke 1866 for NAD27.

#include "grid/projection.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/diag_capture.h"

namespace {

using namespace xur::proj_code;
using xur::proj_record;
using xur::real;
using xur::test::captured_diag;

// Sets the four horizontal fields; the rest of the record keeps the values it was constructed
// with.
proj_record rec(int datum, int system, int zone, int units) {
  proj_record p;
  p.hdatum = datum;
  p.hsystem = system;
  p.hzone = zone;
  p.hunits = units;
  return p;
}

struct conversion {
  const char* what;
  proj_record from, to;
  // UTM northings south of the equator carry an added 10,000,000 m, so a northing alone does not
  // tell the hemisphere. The row with 9778905.1332 therefore passes -2 to get latitude -2 back.
  real avg_lat;
  double x, y;    // given
  double xc, yc;  // expected
  bool back;      // the reverse conversion gives the point again
};

// The row from UTM 17 to 18 can be checked by hand: longitude -78 lies midway between the central
// meridians -81 and -75, so the eastings mirror each other about 500000, at 289409.6532 m to
// either side. The two rows marked false lose the sign of the longitude on the state plane side,
// so converting back would give a different point.
const conversion conversions[] = {
    {"NAD83 geographic to UTM 17", rec(nad83, geographic, 0, degrees), rec(nad83, utm, 17, meters), 30, -80, 30,
     596450.1526, 3319206.2228, true},
    {"NAD83 UTM 17 to UTM 18 through geographic", rec(nad83, utm, 17, meters), rec(nad83, utm, 18, meters), 30,
     789409.6532, 3322575.9044, 210590.3468, 3322575.9044, true},
    {"NAD83 UTM 17 south of the equator (avg_lat -2)", rec(nad83, utm, 17, meters),
     rec(nad83, geographic, 0, degrees), -2, 611213.3013, 9778905.1332, -80, -2, true},
    {"NAD83 geographic to UTM 32 at avg_lat 60: standard meridian", rec(nad83, geographic, 0, degrees),
     rec(nad83, utm, 32, meters), 60, 10, 60, 555776.2668, 6651832.7354, true},
    {"NAD83 geographic to state plane 101", rec(nad83, geographic, 0, degrees), rec(nad83, state_plane, 101, meters),
     0, -85.5, 32, 231496.5325, 166352.6003, true},
    {"NAD83 state plane forward drops the sign of the longitude", rec(nad83, geographic, 0, degrees),
     rec(nad83, state_plane, 101, meters), 0, 85.5, 32, 231496.5325, 166352.6003, false},
    {"NAD83 state plane 5010 west of 180 degrees comes back east", rec(nad83, state_plane, 5010, meters),
     rec(nad83, geographic, 0, degrees), 0, 383539.3192, 149907.0364, 175, 52, false},
    {"NAD83 state plane 101 to 102 through geographic", rec(nad83, state_plane, 101, meters),
     rec(nad83, state_plane, 102, meters), 0, 231496.5325, 166352.6003, 788990.6391, 223472.6343, true},
    {"NAD27 geographic to UTM 18 through GCTP", rec(nad27, geographic, 0, degrees), rec(nad27, utm, 18, meters), 0,
     -73.5, 40.5, 627106.4674, 4484124.4344, true},
};

bool is_geographic(const proj_record& p) { return p.hsystem == geographic; }

void expect_point(const proj_record& to, real x, real y, double xc, double yc) {
  // Degrees are held to 2e-5, about 2 m of latitude, and projected coordinates to 1 unit. Single
  // precision numbers above 8388608 are whole, so a northing such as 9778905.1332 needs that much
  // room.
  const double tol = is_geographic(to) ? 2e-5 : 1.0;
  EXPECT_NEAR(x, xc, tol);
  EXPECT_NEAR(y, yc, tol);
}

TEST(ConvertProjection, MatchesReferenceCoordinates) {
  for (const auto& c : conversions) {
    SCOPED_TRACE(c.what);
    // A fresh capture for each row, so that the final check for silence covers this row's
    // conversions and no others.
    captured_diag cap;
    std::vector<real> x = {static_cast<real>(c.x)}, y = {static_cast<real>(c.y)};
    xur::convert_projection(cap.diag, c.avg_lat, c.from, c.to, 1, x.data(), y.data());
    expect_point(c.to, x[0], y[0], c.xc, c.yc);
    // x and y were converted in place, so the way back starts from the rounded results of the
    // first pass and not from the reference values. Both passes therefore have to fit within the
    // tolerance together.
    if (c.back) {
      xur::convert_projection(cap.diag, c.avg_lat, c.to, c.from, 1, x.data(), y.data());
      expect_point(c.from, x[0], y[0], c.x, c.y);
    }
    EXPECT_TRUE(cap.lines().empty());
  }
}

TEST(ConvertProjection, ConvertsEveryPointOfTheArray) {
  captured_diag cap;
  // Longitude -81 is the central meridian of zone 17 and must give the false easting 500000. The
  // other two points lie 1 and 3 degrees east of it, and their northings grow with that distance
  // although the latitude stays 30.
  std::vector<real> x = {-81, -80, -78}, y = {30, 30, 30};
  xur::convert_projection(cap.diag, 30, rec(nad83, geographic, 0, degrees), rec(nad83, utm, 17, meters), 3,
                          x.data(), y.data());
  expect_point(rec(nad83, utm, 17, meters), x[0], y[0], 500000.0, 3318785.3526);
  expect_point(rec(nad83, utm, 17, meters), x[1], y[1], 596450.1526, 3319206.2228);
  expect_point(rec(nad83, utm, 17, meters), x[2], y[2], 789409.6532, 3322575.9044);
}

TEST(ConvertProjection, LeavesPointsAloneWhereNothingIsToBeDone) {
  struct same {
    const char* what;
    proj_record from, to;
  };
  // In these combinations the function returns without a message and without an exception, so a
  // caller cannot tell from the outcome that no conversion took place. Equal zones are enough to
  // skip the work, and two local datums match whatever their systems and units say.
  const same cases[] = {
      {"local to local with other system and units", rec(local_datum, local_system, 0, meters),
       rec(local_datum, geographic, 0, feet)},
      {"NAD83 Mercator to geographic", rec(nad83, mercator, 0, meters), rec(nad83, geographic, 0, degrees)},
      {"NAD83 UTM in the same zone", rec(nad83, utm, 17, meters), rec(nad83, utm, 17, meters)},
      {"NAD27 UTM in the same zone", rec(nad27, utm, 17, meters), rec(nad27, utm, 17, meters)},
      {"datum code out of range", rec(7, geographic, 0, degrees), rec(7, utm, 17, meters)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    captured_diag cap;
    std::vector<real> x = {123.5f}, y = {-45.25f};
    xur::convert_projection(cap.diag, 30, c.from, c.to, 1, x.data(), y.data());
    // Exact comparison, since an untouched value has no rounding; a pass through geographic
    // coordinates and back would show up here.
    EXPECT_EQ(x[0], 123.5f);
    EXPECT_EQ(y[0], -45.25f);
    EXPECT_TRUE(cap.lines().empty());
  }
}

TEST(ConvertProjection, StopsBeforeTouchingAPoint) {
  struct stop {
    const char* what;
    proj_record from, to;
    // The row with 0 points must stop as well, which pins the checks on the two records ahead of
    // the loop over the points.
    int n;
    std::vector<std::string> lines;  // after the blank line, before the wait
  };
  // The datum comparison comes first: UTM against a local system reports different projections and
  // does not name the systems. UTM to state plane is refused, although either system converts
  // between its own zones through geographic coordinates.
  const std::vector<stop> stops = {
      {"NAD27 against NAD83", rec(nad27, geographic, 0, degrees), rec(nad83, utm, 17, meters), 1,
       {"ERROR: Cannot convert between different Horizontal Projections"}},
      {"NAD83 against local", rec(nad83, utm, 17, meters), rec(local_datum, local_system, 0, meters), 1,
       {"ERROR: Cannot convert between different Horizontal Projections"}},
      {"geographic degrees to seconds", rec(nad83, geographic, 0, degrees), rec(nad83, geographic, 0, seconds), 1,
       {"ERROR: Cannot convert from", "GEOGRAPHIC", " to", "GEOGRAPHIC"}},
      {"the same with no points", rec(nad83, geographic, 0, degrees), rec(nad83, geographic, 0, seconds), 0,
       {"ERROR: Cannot convert from", "GEOGRAPHIC", " to", "GEOGRAPHIC"}},
      {"UTM to state plane", rec(nad83, utm, 17, meters), rec(nad83, state_plane, 101, meters), 1,
       {"ERROR: Cannot convert from", "UTM", " to", "STATE_PLANE"}},
      {"UTM zone 62", rec(nad83, utm, 62, meters), rec(nad83, geographic, 0, degrees), 1,
       {"ERROR: Invalid zone for coordinate conversion", "  Zone: 62"}},
      {"UTM zone 0", rec(nad83, geographic, 0, degrees), rec(nad83, utm, 0, meters), 1,
       {"ERROR: Invalid zone for coordinate conversion", "  Zone: 0"}},
      {"state plane zone without constants", rec(nad83, state_plane, 5300, meters),
       rec(nad83, geographic, 0, degrees), 1, {"ERROR: Invalid zone for coordinate conversion", "  Zone: 5300"}},
      {"state plane zone not in the table", rec(nad83, geographic, 0, degrees), rec(nad83, state_plane, 9999, meters),
       1, {"ERROR: Invalid zone for coordinate conversion", "  Zone: 9999"}},
      {"NAD27 state plane", rec(nad27, geographic, 0, degrees), rec(nad27, state_plane, 101, feet), 1,
       {"ERROR: Cannot convert NAD27 State Plane coordinates", "  Zone: 101"}},
      {"NAD27 local system", rec(nad27, geographic, 0, degrees), rec(nad27, local_system, 0, meters), 1,
       {"ERROR: Cannot convert from", "GEOGRAPHIC", " to", "LOCAL"}},
  };
  for (const auto& s : stops) {
    SCOPED_TRACE(s.what);
    captured_diag cap;
    // The same point serves each row, even those starting from UTM or state plane, because the
    // stop has to come before the values are used.
    std::vector<real> x = {-80.0f}, y = {30.0f};
    EXPECT_THROW(xur::convert_projection(cap.diag, 30, s.from, s.to, s.n, x.data(), y.data()), xur::fatal_stop);
    // The whole output is compared: a blank line, the lines of the row, then the prompt. An extra
    // or missing message fails the row.
    std::vector<std::string> expected = {""};
    expected.insert(expected.end(), s.lines.begin(), s.lines.end());
    expected.push_back("   Press Enter to continue.");
    EXPECT_EQ(cap.lines(), expected);
    // A caller that catches the stop still holds its original coordinates.
    EXPECT_EQ(x[0], -80.0f);
    EXPECT_EQ(y[0], 30.0f);
  }
}

TEST(ConvertProjection, GctpFailureStopsNamingThePoint) {
  // GCTP does not take geographic coordinates in metres.
  captured_diag cap;
  // Here the records pass the checks made beforehand and the failure comes out of the conversion
  // itself. Both points are equally bad, so the report of point 1, counted from one, shows that
  // the first failure ends the run.
  std::vector<real> x = {-73.5f, -73.5f}, y = {40.5f, 40.5f};
  EXPECT_THROW(xur::convert_projection(cap.diag, 0, rec(nad27, geographic, 0, meters), rec(nad27, utm, 18, meters), 2,
                                       x.data(), y.data()),
               xur::fatal_stop);
  EXPECT_EQ(cap.lines(), (std::vector<std::string>{"", "ERROR: Coordinate conversion failed", "  GCTP error code: 1101",
                                                   "  Point: 1", "   Press Enter to continue."}));
}

}  // namespace
