#pragma once
// State Plane Coordinate System of 1983 (SPCS 83) on the NAD83 datum (GRS 80
// ellipsoid): geographic coordinates to and from the grid of a zone, by the
// zone's conformal projection (Lambert conformal conic with two standard
// parallels, transverse Mercator, or oblique Mercator for Alaska zone 1).
//
// Conventions kept for the callers: ll_to_sp takes degrees with longitudes
// positive WEST; sp_to_ll gives radians with longitudes positive west. Grid
// coordinates are metres. A bad zone code is reported on the console and the
// next code of the list is tried. The zones and their constants are in
// state_plane_zones.h.
//
// The projections follow Stem, State Plane Coordinate System of 1983, NOAA
// Manual NOS NGS 5: the Lambert conformal conic from the isometric
// latitude, its inverse by Newton steps on sin(phi); the transverse Mercator
// by the series in the longitude difference L = (lambda - lambda0) cos(phi)
// to L^6 about the meridian arc from the rectifying-latitude series, its
// inverse from the footpoint latitude; the Hotine oblique Mercator (Alaska
// zone 1), its inverse through the conformal latitude.

#include <array>

#include "frame/diag.h"

namespace xur {

// Zone codes converted in turn; the first 0 ends the list.
using sp_zones = std::array<int, 3>;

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

}  // namespace xur
