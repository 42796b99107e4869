#pragma once
// The zones of the State Plane Coordinate System of 1983: the defining
// constants of every zone and the full zone names that the cards may give.

#include <string>
#include <string_view>
#include <vector>

namespace xur {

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

// Zone code ("0101") of a zone's full name; case and underscores in the name
// do not matter. The code is left unchanged when the name is unknown.
void find_state_plane_zone(std::string_view name, std::string& code);

}  // namespace xur
