#include "grid/projection.h"

#include <array>
#include <cmath>
#include <string>

#include "frame/constants.h"
#include "frame/diag.h"
#include "grid/gctp_call.h"
#include "grid/state_plane.h"
#include "grid/state_plane_zones.h"
#include "grid/utm.h"
#include "run/model_run.h"

namespace xur {

namespace {

using namespace proj_code;

constexpr std::array<const char*, 3> hdatum_table = {"NAD27", "NAD83", "LOCAL"};
constexpr std::array<const char*, 23> hsystem_table = {
    "GEOGRAPHIC",
    "UTM",
    "STATE_PLANE",
    "ALBERS_CONICAL_EQUAL-AREA",
    "LAMBERT_CONFORMAL_CONIC",
    "MERCATOR",
    "POLAR_STEREOGRAPHIC",
    "POLYCONIC",
    "EQUIDISTANT_CONIC",
    "TRANSVERSE_MERCATOR",
    "STEREOGRAPHIC",
    "LAMBERT_AZIMUTHAL_EQUAL-AREA",
    "AZIMUTHAL_EQUIDISTANT",
    "GNOMONIC",
    "ORTHOGRAPHIC",
    "GENERAL_VERTICAL_NEAR-SIDE_PERSPECTIVE",
    "SINUSOIDAL",
    "EQUIRECTANGULAR",
    "MILLER_CYLINDRICAL",
    "VAN_DER_GRINTEN_I",
    "OBLIQUE_MERCATOR",
    "SPACE_OBLIQUE_MERCATOR",
    "LOCAL",
};
constexpr std::array<const char*, 7> hunits_table = {"RADIANS", "FEET",    "METERS",   "SECONDS",
                                                     "DEGREES", "US_FEET", "INTL_FEET"};
constexpr std::array<const char*, 10> vdatum_table = {"SWL",  "MSL",  "MTL",    "MLLW",   "MLW",
                                                      "MHHW", "MHW",  "NAVD88", "NGVD29", "LOCAL"};
// The vertical unit names are kept in six characters ("US_FEE", "INTL_F").
constexpr std::array<const char*, 4> vunits_table = {"FEET", "METERS", "US_FEE", "INTL_F"};

template <std::size_t N>
std::string table_name(const std::array<const char*, N>& table, int code, int first = 0) {
  const int i = code - first;
  if (i < 0 || i >= static_cast<int>(N)) return "";
  return table[static_cast<std::size_t>(i)];
}

[[noreturn]] void bad_zone(diag_state& d, int code) {
  diag_error(d, "Invalid zone for coordinate conversion", "  Zone: " + std::to_string(code));
}

// The conversion routines would report a bad zone once per point and leave
// the points as they were; the run stops instead, before any point changes.
void check_utm_zone(diag_state& d, int zone) {
  if (zone < 1 || zone > 61) bad_zone(d, zone);
}

void check_state_plane_zone(diag_state& d, int code) {
  for (const sp_zone_row& row : sp_zone_table()) {
    if (row.code == code && row.method != 'N') return;
  }
  bad_zone(d, code);
}

double standard_meridian(int zone) { return (zone - 1) * 6.0 - 177.0; }

// Geographic to UTM (NAD83, WGS 84 ellipsoid).
struct utm_forward {
  double meridian = 0.0;  // radians
  utm_forward(int zone, double avg_lat) { utm_zone_of_ll(standard_meridian(zone), avg_lat, meridian); }
  void operator()(const console_io& con, double& x, double& y) const {
    double easting = x, northing = y;
    ll_to_utm(x, y, meridian, 3, easting, northing, con);
    x = easting;
    y = northing;
  }
};

// UTM to geographic. Hemisphere and polar grids follow from the average
// latitude, the same for every point.
struct utm_inverse {
  utm_zone_rec zone;
  utm_inverse(int hzone, double avg_lat) {
    double meridian = 0.0;
    zone = utm_zone_of_ll(standard_meridian(hzone), avg_lat, meridian);
    // A grid just south of the equator rounds to the band at the equator
    // and would read its northings (near 1e7 m) as northern ones.
    if (avg_lat < 0.0 && zone.band > 9) zone.band = 9;
  }
  void operator()(const console_io& con, double& x, double& y) const {
    double lon = x, lat = y;
    utm_to_ll(x, y, zone, 3, lon, lat, con);
    x = lon;
    y = lat;
  }
};

// Geographic to state plane; the state plane routines take longitudes
// positive west, so the sign of the longitude is dropped.
struct sp_forward {
  sp_zones zones;
  explicit sp_forward(int code) : zones{code, 0, 0} {}
  void to_grid(const console_io& con, double west_lon, double lat, double& x, double& y) const {
    double northing = y, easting = x;
    ll_to_sp(west_lon, lat, zones, false, northing, easting, con);
    x = easting;
    y = northing;
  }
  void operator()(const console_io& con, double& x, double& y) const { to_grid(con, std::fabs(x), y, x, y); }
};

// State plane to latitude and positive-west longitude, in degrees.
struct sp_inverse {
  sp_zones zones;
  explicit sp_inverse(int code) : zones{code, 0, 0} {}
  bool to_geographic(const console_io& con, double x, double y, double& lat, double& west_lon) const {
    double phi = 0.0, lam = 0.0;
    if (!sp_to_ll(y, x, zones, phi, lam, con)) return false;
    lat = phi * static_cast<double>(rad_to_deg);
    west_lon = lam * static_cast<double>(rad_to_deg);
    return true;
  }
  void operator()(const console_io& con, double& x, double& y) const {
    double lat = 0.0, v = 0.0;
    if (!to_geographic(con, x, y, lat, v)) return;
    y = lat;
    // West longitudes of 180 degrees or more are east longitudes.
    x = v < 180.0 ? -v : 360.0 - v;
  }
};

// Applies one per-point conversion in double precision and stores the
// results rounded to reals.
template <class F>
void each_point(const console_io& con, int n, real* x, real* y, const F& convert) {
  for (int i = 0; i < n; ++i) {
    double px = x[i], py = y[i];
    convert(con, px, py);
    x[i] = static_cast<real>(px);
    y[i] = static_cast<real>(py);
  }
}

[[noreturn]] void unsupported_pair(diag_state& d, const proj_record& from, const proj_record& to) {
  diag_error(d, "Cannot convert from ", hsystem_name(from.hsystem), " to ", hsystem_name(to.hsystem));
}

void convert_nad83(diag_state& d, double avg_lat, const proj_record& from, const proj_record& to, int n,
                   real* x, real* y) {
  const console_io& con = d.console;
  const int src = from.hsystem, dst = to.hsystem;
  if (src < geographic || src > state_plane) return;  // not converted by the system

  if (src == geographic && dst == utm) {
    check_utm_zone(d, to.hzone);
    each_point(con, n, x, y, utm_forward(to.hzone, avg_lat));
  } else if (src == geographic && dst == state_plane) {
    check_state_plane_zone(d, to.hzone);
    each_point(con, n, x, y, sp_forward(to.hzone));
  } else if (src == utm && dst == geographic) {
    check_utm_zone(d, from.hzone);
    each_point(con, n, x, y, utm_inverse(from.hzone, avg_lat));
  } else if (src == state_plane && dst == geographic) {
    check_state_plane_zone(d, from.hzone);
    each_point(con, n, x, y, sp_inverse(from.hzone));
  } else if (src == utm && dst == utm && from.hzone != to.hzone) {
    // Across zones through geographic coordinates.
    check_utm_zone(d, from.hzone);
    check_utm_zone(d, to.hzone);
    const utm_inverse inverse(from.hzone, avg_lat);
    const utm_forward forward(to.hzone, avg_lat);
    each_point(con, n, x, y, [&](const console_io& c, double& px, double& py) {
      inverse(c, px, py);
      forward(c, px, py);
    });
  } else if (src == state_plane && dst == state_plane && from.hzone != to.hzone) {
    check_state_plane_zone(d, from.hzone);
    check_state_plane_zone(d, to.hzone);
    const sp_inverse inverse(from.hzone);
    const sp_forward forward(to.hzone);
    each_point(con, n, x, y, [&](const console_io& c, double& px, double& py) {
      double lat = 0.0, west_lon = 0.0;
      if (inverse.to_geographic(c, px, py, lat, west_lon)) forward.to_grid(c, west_lon, lat, px, py);
    });
  } else {
    unsupported_pair(d, from, to);
  }
}

void convert_nad27(diag_state& d, const proj_record& from, const proj_record& to, int n, real* x, real* y) {
  // GCTP 2.0 ships no state plane parameter files.
  if (from.hsystem == state_plane || to.hsystem == state_plane) {
    const int zone = from.hsystem == state_plane ? from.hzone : to.hzone;
    diag_error(d, "Cannot convert NAD27 State Plane coordinates", "  Zone: " + std::to_string(zone));
  }
  // GCTP has no local system: its code 22 is a projection of its own, which
  // would turn local coordinates into numbers without meaning.
  if (from.hsystem == local_system || to.hsystem == local_system) unsupported_pair(d, from, to);
  for (int i = 0; i < n; ++i) {
    const double in[2] = {x[i], y[i]};
    double out[2] = {0.0, 0.0};
    const long flag = gctp_transform(in, from.hsystem, from.hzone, from.hunits, out, to.hsystem, to.hzone,
                                     to.hunits);
    if (flag != 0) {
      diag_error(d, "Coordinate conversion failed", "  GCTP error code: " + std::to_string(flag),
                 "  Point: " + std::to_string(i + 1));
    }
    x[i] = static_cast<real>(out[0]);
    y[i] = static_cast<real>(out[1]);
  }
}

}  // namespace

std::string hdatum_name(int code) { return table_name(hdatum_table, code); }
std::string hsystem_name(int code) { return table_name(hsystem_table, code); }
std::string hunits_name(int code) { return table_name(hunits_table, code); }
std::string vdatum_name(int code) { return table_name(vdatum_table, code); }
std::string vunits_name(int code) { return table_name(vunits_table, code, 1); }

void init_projection(proj_record& p) {
  p.hdatum = local_datum;
  p.hsystem = local_system;
  p.hunits = meters;
  p.vdatum = 9;
  p.vunits = 2;
  p.voffset = 0.0f;
}

void convert_projection(diag_state& d, real avg_lat, const proj_record& from, const proj_record& to, int n,
                        real* x, real* y) {
  if (from.hdatum != to.hdatum) diag_error(d, "Cannot convert between different Horizontal Projections");
  // The same system in the same units (and, for UTM and state plane, the
  // same zone): nothing to do.
  const bool zoned = from.hsystem == utm || from.hsystem == state_plane;
  if (from.hsystem == to.hsystem && from.hunits == to.hunits && (!zoned || from.hzone == to.hzone)) return;
  switch (from.hdatum) {
    case nad27: convert_nad27(d, from, to, n, x, y); break;
    case nad83: convert_nad83(d, static_cast<double>(avg_lat), from, to, n, x, y); break;
    default: break;  // local coordinates stay as they are
  }
}

void convert_projection(model_run& run, const proj_record& from, const proj_record& to, int n, real* x,
                        real* y) {
  convert_projection(run.diag, run.grid.avg_lat, from, to, n, x, y);
}

}  // namespace xur
