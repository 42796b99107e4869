#pragma once
// State Plane Coordinate System of 1983 (SPCS 83) on the NAD83 datum (GRS 80
// ellipsoid): geographic coordinates to and from the grid of a zone, by the
// zone's conformal projection (Lambert conformal conic with two standard
// parallels, transverse Mercator, or oblique Mercator for Alaska zone 1).
//
// Conventions kept for the callers: ll_to_sp takes degrees with longitudes
// positive WEST; sp_to_ll gives radians with longitudes positive west. Grid
// coordinates are metres. A bad zone code is reported on the console and the
// next code of the list is tried.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "frame/diag.h"

namespace xur {

// Zone codes converted in turn; the first 0 ends the list.
using sp_zones = std::array<int, 3>;

// One zone of SPCS 83. The meaning of the six parameters (p[0] is parameter
// 1) depends on the method; angles are decimal degrees except the oblique
// azimuth, in radians; longitudes positive west.
//   'T' transverse Mercator: central meridian, false easting, latitude of
//       origin, scale-reduction denominator P (k0 = 1 - 1/P), false northing.
//   'L' Lambert conformal conic: central meridian, false easting, false
//       northing, southern and northern standard parallels, latitude of origin.
//   'O' oblique Mercator: longitude of origin, false easting, false northing,
//       azimuth of the central line, latitude of origin, P.
//   'N' constants not available.
struct sp_zone_row {
  int code = 0;
  char method = 'N';
  const char* abbrev = "";
  double p[6] = {0, 0, 0, 0, 0, 0};
};

// The 125 zone codes (124 with constants and 5300 without), built once.
const std::vector<sp_zone_row>& sp_zone_table();

// Geographic (degrees, longitude positive west; with east_longitude set the
// longitude is taken as 360 minus the value given) to northing and easting.
// Every usable code of the list overwrites the results of the one before.
// Returns true when at least one code gave a result.
bool ll_to_sp(double lon, double lat, const sp_zones& zones, bool east_longitude,
              double& northing, double& easting, const console_io& con = console_io{});

// Northing and easting to latitude and longitude (radians, longitude positive
// west). Returns true when at least one code gave a result.
bool sp_to_ll(double northing, double easting, const sp_zones& zones, double& lat, double& lon,
              const console_io& con = console_io{});

// Zone code ("0101") of a zone's full name; case and underscores in the name
// do not matter. The code is left unchanged when the name is unknown.
void find_state_plane_zone(std::string_view name, std::string& code);

}  // namespace xur
