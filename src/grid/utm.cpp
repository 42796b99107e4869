/*
 * Converts longitude and latitude in degrees to UTM easting and northing and back, switching to
 * polar stereographic coordinates near the poles. A caller can take the zone and its central
 * meridian from the longitude and latitude, then hand that meridian, in radians, to the forward
 * conversion; the inverse works the meridian out again from the zone record. Both directions need
 * the same ellipsoid code, and nothing is kept between calls. Failures are written to the console
 * and reported through the return value, with the output coordinates left as they were.
 */
#include "grid/utm.h"

#include <cmath>

#include "frame/constants.h"
#include "frame/fortran_format.h"

namespace xur {

namespace {

constexpr double utm_k0 = 0.9996;
// Added to every UTM easting so that points west of the central meridian stay positive; a point on
// the meridian gets exactly 500000.
constexpr double utm_false_easting = 500000.0;
constexpr double utm_false_northing_south = 10000000.0;
constexpr double ups_k0 = 0.994;
// Serves both axes, so either pole lies at (2000000, 2000000).
constexpr double ups_false_origin = 2000000.0;

// Semi-major axis a and semi-minor axis b in metres. lookup_ellipsoid must fill them before use,
// because the eccentricity divides by a.
struct ellipsoid_axes {
  double a = 0.0;
  double b = 0.0;
};

// Looks up the axes of an ellipsoid code; writes the console line and
// returns false for an unknown code.
bool lookup_ellipsoid(int code, ellipsoid_axes& ell, const console_io& con) {
  switch (code) {
    case 1: ell = {6378206.4, 6356583.8}; return true;        // Clarke 1866
    case 2: ell = {6378137.0, 6356752.3}; return true;        // GRS 80, b to 0.1 m
    case 3: ell = {6378137.0, 6356752.31425}; return true;    // WGS 84
    default:
      con.line((ff::list() << "Unknown datum: " << code).str());
      return false;
  }
}

double eccentricity_squared(const ellipsoid_axes& ell) {
  // With flattening f = 1 - b/a, the result 2f - f^2 equals 1 - b^2/a^2.
  const double f = 1.0 - ell.b / ell.a;
  return 2.0 * f - f * f;
}

// Radius at the pole of the polar stereographic projection, without the
// conformal factor t: 2 a k0 / sqrt((1+e)^(1+e) (1-e)^(1-e)).
double polar_radius_factor(double a, double e) {
  return 2.0 * a * ups_k0 / std::sqrt(std::pow(1.0 + e, 1.0 + e) * std::pow(1.0 - e, 1.0 - e));
}

// Latitude (radians, north positive) of a polar stereographic point at
// distance rho from the pole.
double polar_inverse_latitude(double rho, double a, double e) {
  const double e2 = e * e, e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
  // Undoes rho = factor * t from the forward conversion; at the pole rho and t are 0, and chi
  // becomes pi/2.
  const double t = rho / polar_radius_factor(a, e);
  const double chi = pi_d / 2.0 - 2.0 * std::atan(t);
  // The series turns the conformal latitude chi into a geodetic latitude close enough to start the
  // iteration below.
  double phi = chi +
               (e2 / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0) * std::sin(2.0 * chi) +
               (7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0) * std::sin(4.0 * chi) +
               (7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0) * std::sin(6.0 * chi) +
               (4279.0 * e8 / 161280.0) * std::sin(8.0 * chi);
  if (std::fabs(phi) > 1e-14) {
    // Fixed-point refinement; the result is the start of the last round.
    // The iteration contracts by about e^2 per round; the cap only guards
    // against a stall in the last bit.
    double prev = phi;
    for (int round = 0; round < 100; ++round) {
      prev = phi;
      const double es = e * std::sin(prev);
      phi = pi_d / 2.0 - 2.0 * std::atan(t * std::pow((1.0 - es) / (1.0 + es), e / 2.0));
      if (std::fabs(prev - phi) <= 1e-14) break;
    }
    phi = prev;
  }
  return phi;
}

// Zones are 6 degrees wide and zone 1 is centred on 177 west: zone 18 gives 17 * 6 - 177 = -75.
double standard_meridian_deg(int zone) { return (zone - 1) * 6.0 - 177.0; }

}  // namespace

// Derives zone and band from degrees, east and north positive, and sets the meridian in radians.
// Longitude is expected within -180 to 180: -75 gives trunc(105 / 6) + 1 = 18, while exactly 180
// gives 61. In the polar areas the meridian is 0, so longitude there is measured from Greenwich.
utm_zone_rec utm_zone_of_ll(double lon, double lat, double& meridian) {
  utm_zone_rec rec;
  rec.zone = static_cast<int>(std::trunc((180.0 + lon) / 6.0)) + 1;
  rec.band = static_cast<int>(std::lround((80.0 + lat) * 0.125));
  if (lat < -80.0 || lat > 84.0) {
    meridian = 0.0;
  } else {
    meridian = standard_meridian_deg(rec.zone) * deg_to_rad_d;
  }
  return rec;
}

// The difference between lon and meridian is not wrapped, so both must lie on the same side of the
// 180 degree line: 179 against a meridian of -177 would count as 356 degrees.
bool ll_to_utm(double lon, double lat, double meridian, int ellipsoid, double& easting,
               double& northing, const console_io& con) {
  ellipsoid_axes ell;
  if (!lookup_ellipsoid(ellipsoid, ell, con)) return false;
  const double a = ell.a;
  const double e2 = eccentricity_squared(ell);
  const double e = std::sqrt(e2);
  const double phi = lat * deg_to_rad_d;
  const double lam = lon * deg_to_rad_d;

  if (lat > 84.0 || lat < -80.0) {
    const bool north = lat > 84.0;
    // The southern case is mirrored to the north, so one formula for t serves both poles.
    const double s = north ? std::sin(phi) : std::sin(-phi);
    const double t = std::sqrt((1.0 - s) / (1.0 + s) * std::pow((1.0 + e * s) / (1.0 - e * s), e));
    const double rho = polar_radius_factor(a, e) * t;
    easting = ups_false_origin + rho * std::sin(lam - meridian);
    // The northing falls away from the north pole along Greenwich but grows away from the south
    // pole, hence the opposite signs; utm_to_ll relies on the same convention.
    northing = north ? ups_false_origin - rho * std::cos(lam - meridian)
                     : ups_false_origin + rho * std::cos(lam - meridian);
    return true;
  }

  const double e4 = e2 * e2, e6 = e4 * e2;
  const double ep2 = e2 / (1.0 - e2);
  const double sinp = std::sin(phi), cosp = std::cos(phi), tanp = std::tan(phi);
  const double N = a / std::sqrt(1.0 - e2 * sinp * sinp);
  const double T = tanp * tanp;
  const double C = ep2 * cosp * cosp;
  const double A = (lam - meridian) * cosp;
  // Distance along the meridian from the equator to phi, negative in the south.
  const double M =
      a * ((1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0) * phi -
           (3.0 * e2 / 8.0 + 3.0 * e4 / 32.0 + 45.0 * e6 / 1024.0) * std::sin(2.0 * phi) +
           (15.0 * e4 / 256.0 + 45.0 * e6 / 1024.0) * std::sin(4.0 * phi) -
           (35.0 * e6 / 3072.0) * std::sin(6.0 * phi));
  const double A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
  const double x = utm_k0 * N *
                   (A + (1.0 - T + C) * A3 / 6.0 +
                    (5.0 - 18.0 * T + T * T + 72.0 * C - 58.0 * ep2) * A5 / 120.0);
  const double y =
      utm_k0 * (M + N * tanp *
                        (A2 / 2.0 + (5.0 - T + 9.0 * C + 4.0 * C * C) * A4 / 24.0 +
                         (61.0 - 58.0 * T + T * T + 600.0 * C - 330.0 * ep2) * A6 / 720.0));
  easting = x + utm_false_easting;
  // Southern points are shifted to stay positive: y = -1000 becomes 9999000, while the equator
  // itself keeps 0.
  northing = y >= 0.0 ? y : y + utm_false_northing_south;
  return true;
}

bool utm_to_ll(double easting, double northing, const utm_zone_rec& zone, int ellipsoid,
               double& lon, double& lat, const console_io& con) {
  ellipsoid_axes ell;
  if (!lookup_ellipsoid(ellipsoid, ell, con)) return false;
  double meridian = 0.0;
  if (utm_zone_meridian(zone, meridian, con) != 0) {
    con.line((ff::list() << "Unable to translate UTM to LL").str());
    return false;
  }
  const double a = ell.a;
  const double e2 = eccentricity_squared(ell);
  const double e = std::sqrt(e2);
  const double e4 = e2 * e2, e6 = e4 * e2;
  // Turns the band back into degrees, for example 15 into 40. This value, not the coordinates,
  // selects the projection and hemisphere.
  const int c = 8 * zone.band - 80;

  double phi = 0.0, lam = 0.0;
  if (c > 84) {
    const double X = easting - ups_false_origin;
    const double Y = northing - ups_false_origin;
    phi = polar_inverse_latitude(std::sqrt(X * X + Y * Y), a, e);
    lam = std::atan2(X, -Y);
  } else if (c < -80) {
    // Both offsets are negated and the resulting angle is negated again, which undoes the southern
    // signs of ll_to_utm.
    const double X = -(easting - ups_false_origin);
    const double Y = -(northing - ups_false_origin);
    phi = -polar_inverse_latitude(std::sqrt(X * X + Y * Y), a, e);
    lam = -std::atan2(X, -Y);
  } else {
    const double y = c < 0 ? northing - utm_false_northing_south : northing;
    const double M = y / utm_k0;
    const double mu = M / (a * (1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0));
    const double r = std::sqrt(1.0 - e2);
    const double e1 = (1.0 - r) / (1.0 + r);
    const double e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_3 * e1;
    // Latitude on the central meridian with the same meridian distance M; the terms in D then
    // correct it for the distance east or west.
    const double phi1 = mu + (3.0 * e1 / 2.0 - 27.0 * e1_3 / 32.0) * std::sin(2.0 * mu) +
                        (21.0 * e1_2 / 16.0 - 55.0 * e1_4 / 32.0) * std::sin(4.0 * mu) +
                        (151.0 * e1_3 / 96.0) * std::sin(6.0 * mu) +
                        (1097.0 * e1_4 / 512.0) * std::sin(8.0 * mu);
    const double ep2 = e2 / (1.0 - e2);
    const double sin1 = std::sin(phi1), cos1 = std::cos(phi1), tan1 = std::tan(phi1);
    const double C1 = ep2 * cos1 * cos1;
    const double T1 = tan1 * tan1;
    const double w = 1.0 - e2 * sin1 * sin1;
    const double N1 = a / std::sqrt(w);
    const double R1 = a * (1.0 - e2) / std::pow(w, 1.5);
    // An easting of 500000 gives D = 0, so the result is phi1 on the meridian itself.
    const double D = (easting - utm_false_easting) / (utm_k0 * N1);
    const double D2 = D * D, D3 = D2 * D, D4 = D3 * D, D5 = D4 * D, D6 = D5 * D;
    phi = phi1 - (N1 * tan1 / R1) *
                     (D2 / 2.0 -
                      (5.0 + 3.0 * T1 + 10.0 * C1 - 4.0 * C1 * C1 - 9.0 * ep2) * D4 / 24.0 +
                      (61.0 + 90.0 * T1 + 298.0 * C1 + 45.0 * T1 * T1 - 252.0 * ep2 -
                       3.0 * C1 * C1) *
                          D6 / 720.0);
    lam = meridian + (D - (1.0 + 2.0 * T1 + C1) * D3 / 6.0 +
                      (5.0 - 2.0 * C1 + 28.0 * T1 - 3.0 * C1 * C1 + 8.0 * ep2 + 24.0 * T1 * T1) *
                          D5 / 120.0) /
                         cos1;
  }
  lon = lam * rad_to_deg_d;
  lat = phi * rad_to_deg_d;
  return true;
}

// Returns 0 on success and -1 on failure, unlike the bool conversions here. Zone 61 is accepted
// because utm_zone_of_ll yields it for longitude 180. On failure the meridian is left unchanged.
int utm_zone_meridian(const utm_zone_rec& zone, double& meridian, const console_io& con) {
  if (zone.zone <= 0 || zone.zone > 61) {
    con.line((ff::list() << "Invalid grid zone format: " << zone.zone << zone.band).str());
    return -1;
  }
  const int c = 8 * zone.band - 80;
  meridian = (c > 84 || c < -80) ? 0.0 : standard_meridian_deg(zone.zone) * deg_to_rad_d;
  return 0;
}

}  // namespace xur
