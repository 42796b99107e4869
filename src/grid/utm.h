#pragma once
// Geographic coordinates to and from Universal Transverse Mercator (UTM)
// coordinates, with the Universal Polar Stereographic (UPS) grids beyond the
// UTM latitude limits (north of 84 degrees, south of -80 degrees).
//
// Geographic coordinates are degrees, longitudes positive east; a central
// meridian is passed in radians. Ellipsoid codes: 1 Clarke 1866, 2 GRS 80
// with b rounded to 6356752.3 m, 3 WGS 84. The routines keep no state; bad
// codes are reported on the console and the run goes on.

#include "frame/diag.h"

namespace xur {

struct utm_zone_rec {
  int zone = 0;  // zone number, 1 to 60 (61 accepted by the inverse)
  int band = 0;  // band index b; its reference latitude is 8 b - 80 degrees
};

// Zone number, band index and the central meridian (radians; 0 on the
// polar caps) of a geographic position.
utm_zone_rec utm_zone_of_ll(double lon, double lat, double& meridian);

// Geographic to UTM or UPS. Returns false, and leaves easting and northing
// as they were, for an unknown ellipsoid code.
bool ll_to_utm(double lon, double lat, double meridian, int ellipsoid, double& easting,
               double& northing, const console_io& con = console_io{});

// UTM or UPS to geographic. Hemisphere, polar treatment and central meridian
// follow from the zone record alone. Returns false, and leaves lon and lat as
// they were, when the zone or the ellipsoid code is rejected.
bool utm_to_ll(double easting, double northing, const utm_zone_rec& zone, int ellipsoid,
               double& lon, double& lat, const console_io& con = console_io{});

// Central meridian (radians) of a zone record, as utm_to_ll uses it: -1 and
// no meridian for a zone number outside 1 to 61, else 0.
int utm_zone_meridian(const utm_zone_rec& zone, double& meridian,
                      const console_io& con = console_io{});

}  // namespace xur
