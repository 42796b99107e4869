/*
 * Checks the conversion between geographic and state plane coordinates in both directions, along
 * with the zone table and the lookup of zones by name. Forward calls take degrees, with west
 * longitudes positive unless the flag says east, and the northing comes before the easting in the
 * results; the inverse takes them in that order and returns radians. Selected points are compared
 * with stored reference values, and a sweep over the zone table hands its results to an external
 * checker. The remaining tests fix how a list of zone codes is worked through, what is printed for
 * codes that cannot be used, and which outputs stay untouched.
 */
#include "grid/state_plane.h"
#include "grid/state_plane_zones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "support/diag_capture.h"

namespace {

using xur::sp_zones;
using xur::test::captured_console;

// Needed because sp_to_ll returns radians while ll_to_sp takes degrees.
constexpr double rad2deg = 180.0 / 3.141592653589793;

// Reference coordinates from cs2cs (PROJ 9.1), GRS 80 geographic to each
// zone's EPSG definition without datum shift.
struct sp_case {
  int zone;
  // West longitudes are positive here, so 85.5 means 85.5 degrees west.
  double lat, lon_west;
  double easting, northing;
};

const sp_case sp_cases[] = {
    {101, 32, 85.5, 231496.5325, 166352.6003},       // AL E, transverse Mercator
    {501, 40.5, 105.5, 914401.8289, 434337.9719},    // CO N, Lambert
    {5001, 57.5, 134, 798693.3649, 630823.1234},     // AK 1, oblique Mercator
    {5010, 52.5, 170, 1406933.7794, 183892.7724},    // AK10, Lambert
    {5105, 21.5, 160.2, 496545.9929, -18453.7474},   // HI 5, scale factor 1
    {1600, 37.5, 85, 1566313.4879, 1129746.4829},    // KY1Z
    {3101, 41, 74, 192063.4613, 240667.9769},        // NY E
    {3200, 35.5, 79, 609601.2200, 194128.3254},      // NC
    {4205, 27, 97.5, 399243.4095, 5148115.1165},     // TX S
};

// Northing comes before easting, as in sp_to_ll, while sp_case lists them the other way round;
// swapped arguments would still compile.
void expect_round_trip(int zone, double lat, double lon_west, double northing, double easting) {
  double lat_r = 0, lon_r = 0;
  // A failed ASSERT leaves only this helper, not the calling test, so the caller goes on to its
  // next zone.
  ASSERT_TRUE(xur::sp_to_ll(northing, easting, sp_zones{zone, 0, 0}, lat_r, lon_r));
  // 1e-9 degrees is about 0.1 mm on the ground, much tighter than the 2 mm allowed against the
  // reference.
  EXPECT_NEAR(lat_r * rad2deg, lat, 1e-9);
  EXPECT_NEAR(lon_r * rad2deg, lon_west, 1e-9);
}

TEST(StatePlane, MatchesReferenceAndRoundTrips) {
  for (const auto& c : sp_cases) {
    SCOPED_TRACE(c.zone);
    double n = 0, e = 0;
    ASSERT_TRUE(xur::ll_to_sp(c.lon_west, c.lat, sp_zones{c.zone, 0, 0}, false, n, e));
    EXPECT_NEAR(e, c.easting, 0.002);
    EXPECT_NEAR(n, c.northing, 0.002);
    // Feeds the computed n and e back, not the table's values: those are rounded to four decimals,
    // which could by itself use up much of the 1e-9 degrees.
    expect_round_trip(c.zone, c.lat, c.lon_west, n, e);
  }
}

// The EPSG projected system of every zone with constants.
const std::map<int, int> epsg_of_zone = {
    {101, 26929},  {102, 26930},  {5001, 26931}, {5002, 26932}, {5003, 26933}, {5004, 26934},
    {5005, 26935}, {5006, 26936}, {5007, 26937}, {5008, 26938}, {5009, 26939}, {5010, 26940},
    {201, 26948},  {202, 26949},  {203, 26950},  {301, 26951},  {302, 26952},  {401, 26941},
    {402, 26942},  {403, 26943},  {404, 26944},  {405, 26945},  {406, 26946},  {501, 26953},
    {502, 26954},  {503, 26955},  {600, 26956},  {700, 26957},  {901, 26958},  {902, 26959},
    {903, 26960},  {1001, 26966}, {1002, 26967}, {5101, 26961}, {5102, 26962}, {5103, 26963},
    {5104, 26964}, {5105, 26965}, {1101, 26968}, {1102, 26969}, {1103, 26970}, {1201, 26971},
    {1202, 26972}, {1301, 26973}, {1302, 26974}, {1401, 26975}, {1402, 26976}, {1501, 26977},
    {1502, 26978}, {1601, 2205},  {1602, 26980}, {1701, 26981}, {1702, 26982}, {1703, 32199},
    {1801, 26983}, {1802, 26984}, {1900, 26985}, {2001, 26986}, {2002, 26987}, {2111, 26988},
    {2112, 26989}, {2113, 26990}, {2201, 26991}, {2202, 26992}, {2203, 26993}, {2301, 26994},
    {2302, 26995}, {2401, 26996}, {2402, 26997}, {2403, 26998}, {2500, 32100}, {2600, 32104},
    {2701, 32107}, {2702, 32108}, {2703, 32109}, {2800, 32110}, {2900, 32111}, {3001, 32112},
    {3002, 32113}, {3003, 32114}, {3101, 32115}, {3102, 32116}, {3103, 32117}, {3104, 32118},
    {3200, 32119}, {3301, 32120}, {3302, 32121}, {3401, 32122}, {3402, 32123}, {3501, 32124},
    {3502, 32125}, {3601, 32126}, {3602, 32127}, {3701, 32128}, {3702, 32129}, {3800, 32130},
    {3900, 32133}, {4001, 32134}, {4002, 32135}, {4100, 32136}, {4201, 32137}, {4202, 32138},
    {4203, 32139}, {4204, 32140}, {4205, 32141}, {4301, 32142}, {4302, 32143}, {4303, 32144},
    {4400, 32145}, {4501, 32146}, {4502, 32147}, {4601, 32148}, {4602, 32149}, {4701, 32150},
    {4702, 32151}, {4801, 32152}, {4802, 32153}, {4803, 32154}, {4901, 32155}, {4902, 32156},
    {4903, 32157}, {4904, 32158}, {5200, 32161}, {1600, 3088},
};

// Central meridian and latitude of origin of a zone row (degrees).
void zone_origin(const xur::sp_zone_row& z, double& meridian, double& origin) {
  meridian = z.p[0];
  // The place of the latitude of origin in p depends on the method letter. The last branch takes
  // what is neither T nor L; the sweep skips N rows before calling, which leaves it the single O
  // row.
  origin = z.method == 'T' ? z.p[2] : z.method == 'L' ? z.p[5] : z.p[4];
}

TEST(StatePlane, TableHoldsEveryZone) {
  const auto& table = xur::sp_zone_table();
  ASSERT_EQ(table.size(), 125u);
  std::map<char, int> methods;
  // The four counts below add up to the table size, 69 + 54 + 1 + 1 = 125, so a row with another
  // letter cannot slip in unnoticed.
  for (const auto& z : table) ++methods[z.method];
  EXPECT_EQ(methods['L'], 69);
  EXPECT_EQ(methods['T'], 54);
  EXPECT_EQ(methods['O'], 1);
  EXPECT_EQ(methods['N'], 1);
  for (const auto& z : table) {
    // N marks a row without constants. It has no EPSG counterpart to compare with, which leaves
    // 124 zones for the sweep.
    if (z.method != 'N') {
      EXPECT_EQ(epsg_of_zone.count(z.code), 1u) << z.code;
    }
  }
}

// Every zone against PROJ's definition of the same zone (NAD83 geographic to
// the zone's EPSG system, so no datum shift applies): 1.5 degrees north of
// the latitude of origin and 0.7 degrees east of the central meridian. The
// points go to one run of gie, PROJ's checker, which converts each point as
// cs2cs does and compares with our result.
TEST(StatePlane, EveryZoneAgreesWithProj) {
  if (!xur::test::have_tool("gie")) GTEST_SKIP() << "gie (proj-bin) is not installed";
  xur::test::scratch_dir dir("sweep");
  std::ostringstream gie;
  std::map<int, int> zone_at_line;  // line of each "expect" of the file
  int line = 1;
  gie << "<gie>\n";
  int zones = 0;
  for (const auto& z : xur::sp_zone_table()) {
    if (z.method == 'N') continue;
    SCOPED_TRACE(z.code);
    ASSERT_EQ(epsg_of_zone.count(z.code), 1u);
    double meridian = 0, origin = 0;
    zone_origin(z, meridian, origin);
    // Longitudes count positive to the west, so subtracting 0.7 moves the point east of the
    // meridian.
    const double lat = origin + 1.5, lon_west = meridian - 0.7;
    double n = 0, e = 0;
    ASSERT_TRUE(xur::ll_to_sp(lon_west, lat, sp_zones{z.code, 0, 0}, false, n, e));
    expect_round_trip(z.code, lat, lon_west, n, e);

    char text[512];
    // EPSG:4269 has latitude first and longitude positive to the east, hence lat and then
    // -lon_west. The projected pair goes out as easting, northing, the reverse of the order in
    // which ll_to_sp returns it.
    std::snprintf(text, sizeof text,
                  "zone %d\ncrs_src EPSG:4269\ncrs_dst EPSG:%d\ntolerance 2 mm\n"
                  "accept %.12f %.12f\nexpect %.6f %.6f\n",
                  z.code, epsg_of_zone.at(z.code), lat, -lon_west, e, n);
    gie << text;
    line += 6;
    zone_at_line[line] = z.code;
    ++zones;
  }
  gie << "</gie>\n";
  // Guards against a sweep that passes because rows were skipped.
  ASSERT_EQ(zones, 124);
  dir.write("sweep.gie", gie.str());

  const auto result = xur::test::run_shell("gie sweep.gie", dir.path());
  for (const auto& l : xur::test::split_lines(result.output)) {
    const auto at = l.find("FAILURE in sweep.gie(");
    if (at != std::string::npos) {
      // The searched text is 21 characters long, so at + 21 is the first digit of the line number,
      // and atoi stops at the character after the number. A line that is not in the map shows as
      // zone 0.
      ADD_FAILURE() << "zone " << zone_at_line[std::atoi(l.c_str() + at + 21)];
    }
  }
  EXPECT_EQ(result.status, 0) << result.output;
  // The count is checked besides the exit status, so that a run which read fewer blocks does not
  // pass.
  EXPECT_NE(result.output.find("124 tests succeeded"), std::string::npos) << result.output;
}

TEST(StatePlane, TransverseMercatorOriginGivesFalseOrigin) {
  for (const auto& z : xur::sp_zone_table()) {
    if (z.method != 'T') continue;
    SCOPED_TRACE(z.code);
    // Started at -1 so that an output left unwritten cannot pass for a false origin of 0.
    double n = -1, e = -1;
    xur::ll_to_sp(z.p[0], z.p[2], sp_zones{z.code, 0, 0}, false, n, e);
    // Exact equality is intended: at the central meridian and the latitude of origin the offsets
    // must vanish completely, leaving the false easting p[1] and the false northing p[4].
    EXPECT_EQ(e, z.p[1]);
    EXPECT_EQ(n, z.p[4]);
  }
}

TEST(StatePlane, EastLongitudeFlag) {
  double n1 = 0, e1 = 0, n2 = 0, e2 = 0;
  xur::ll_to_sp(85.0, 32.0, sp_zones{101, 0, 0}, false, n1, e1);
  // With the flag set, 275 degrees east is 360 - 275 = 85 degrees west. The subtraction is exact,
  // so the results can be compared for equality.
  xur::ll_to_sp(275.0, 32.0, sp_zones{101, 0, 0}, true, n2, e2);
  EXPECT_EQ(n1, n2);
  EXPECT_EQ(e1, e2);
}

TEST(StatePlane, ZoneListAndConsoleLines) {
  // Results for zone 101 on its own; the cases below must reproduce them exactly whenever 101 is
  // reached in the list.
  double n101 = 0, e101 = 0;
  xur::ll_to_sp(85.5, 32, sp_zones{101, 0, 0}, false, n101, e101);
  double lat101 = 0, lon101 = 0;
  xur::sp_to_ll(n101, e101, sp_zones{101, 0, 0}, lat101, lon101);

  // Codes are tried in turn until a 0. One that cannot be used prints a line and the next is
  // tried, so {9999, 101, 0} still converts. The code is printed four characters wide: -5 is
  // padded to "  -5", and 12345 does not fit and becomes "****". Forward messages begin with a
  // blank and inverse ones with "0", the Fortran carriage control characters for single and double
  // spacing.
  struct {
    sp_zones zones;
    bool converts;
    std::vector<std::string> forward_lines, inverse_lines;
  } cases[] = {
      {{0, 0, 0}, false, {}, {}},
      {{0, 101, 0}, false, {}, {}},  // the first 0 ends the list
      {{9999, 0, 0}, false, {" IMPROPER STATE ZONE CODE-9999"}, {"0IMPROPER STATE ZONE CODE-9999"}},
      {{5300, 0, 0},
       false,
       {" THE ZONE CONSTANTS ARE NOT YET AVAILABLE FOR -5300"},
       {"0THE ZONE CONSTANTS ARE NOT YET AVAILABLE FOR -5300"}},
      {{9999, 101, 0}, true, {" IMPROPER STATE ZONE CODE-9999"}, {"0IMPROPER STATE ZONE CODE-9999"}},
      {{12345, 0, 0}, false, {" IMPROPER STATE ZONE CODE-****"}, {"0IMPROPER STATE ZONE CODE-****"}},
      {{-5, 5300, 101},
       true,
       {" IMPROPER STATE ZONE CODE-  -5", " THE ZONE CONSTANTS ARE NOT YET AVAILABLE FOR -5300"},
       {"0IMPROPER STATE ZONE CODE-  -5", "0THE ZONE CONSTANTS ARE NOT YET AVAILABLE FOR -5300"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zones[0] << " " << c.zones[1] << " " << c.zones[2]);
    captured_console fwd;
    // If no code of the list converts, the outputs must keep this -7, so callers have to look at
    // the return value before using them.
    double n = -7, e = -7;
    EXPECT_EQ(xur::ll_to_sp(85.5, 32, c.zones, false, n, e, fwd.io()), c.converts);
    EXPECT_EQ(fwd.lines(), c.forward_lines);
    EXPECT_EQ(n, c.converts ? n101 : -7);
    EXPECT_EQ(e, c.converts ? e101 : -7);

    captured_console inv;
    double lat = -7, lon = -7;
    EXPECT_EQ(xur::sp_to_ll(n101, e101, c.zones, lat, lon, inv.io()), c.converts);
    EXPECT_EQ(inv.lines(), c.inverse_lines);
    EXPECT_EQ(lat, c.converts ? lat101 : -7);
    EXPECT_EQ(lon, c.converts ? lon101 : -7);
  }
}

TEST(StatePlane, LaterCodeOfListOverwrites) {
  double n = 0, e = 0, n2 = 0, e2 = 0;
  // Both codes convert, and the result of 102 replaces that of 101; a list does not mean that the
  // first usable zone wins.
  xur::ll_to_sp(85.5, 32, sp_zones{101, 102, 0}, false, n, e);
  xur::ll_to_sp(85.5, 32, sp_zones{102, 0, 0}, false, n2, e2);
  EXPECT_EQ(n, n2);
  EXPECT_EQ(e, e2);
}

TEST(StatePlane, ZoneByName) {
  // Case is ignored, an underscore counts as a blank, and text after the zone name is allowed, as
  // in "(nad27)". A name that merely begins like a longer one must not be taken for it, and a
  // leading blank or a missing "ZONE" prevents a match.
  struct {
    const char* name;
    const char* code;
  } cases[] = {
      {"alabama_east_zone", "0101"},
      {"ALASKA ZONE 10", "5010"},  // not taken for ALASKA ZONE 1
      {"Alaska zone 1   ", "5001"},
      {"south_carolina north zone (nad27)", "3901"},
      {"WYOMING WEST ZONE", "4904"},
      {"TEXAS SOUTH ZONE", "keep"},  // not in the name list
      {"ALABAMA EAST", "keep"},
      {" ALABAMA EAST ZONE", "keep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The lookup leaves the string alone when nothing matches, so "keep" surviving is the sign of
    // an unknown name. A match writes four digits with leading zeros, such as "0101".
    std::string code = "keep";
    xur::find_state_plane_zone(c.name, code);
    EXPECT_EQ(code, c.code);
  }
}

}  // namespace
