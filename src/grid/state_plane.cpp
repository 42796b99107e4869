/*
 * Converts points between geographic coordinates and SPCS 83 grid metres. The first conversion
 * turns the rows of the zone table into ready constants for each row's own projection, and these
 * are kept for the rest of the run. ll_to_sp and sp_to_ll then walk the caller's code list up to
 * the first 0, look the code up among the prepared zones and call the forward or inverse formulas
 * of its method. Inside, angles are radians and longitudes count positive west, so eastings fall
 * as longitude grows. A code that cannot be used prints one console line and leaves the results as
 * they were.
 */
#include "grid/state_plane.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "frame/constants.h"
#include "frame/fortran_format.h"
#include "grid/state_plane_zones.h"

namespace xur {

namespace {

// GRS 80 and the series coefficients that depend on it alone.
struct grs80_constants {
  double a = 6378137.0;
  double f = 1.0 / 298.257222101;
  double e2 = 0, e = 0, b = 0, ep2 = 0;
  // Transverse Mercator: rectifying radius and the series of the rectifying
  // latitude (u) and of the footpoint latitude (v).
  double r = 0, u2 = 0, u4 = 0, u6 = 0, u8 = 0;
  double U0 = 0, U2 = 0, U4 = 0, U6 = 0;
  double V0 = 0, V2 = 0, V4 = 0, V6 = 0;
  // Conformal latitude to geodetic latitude.
  double C2 = 0, C4 = 0, C6 = 0, C8 = 0;
};

grs80_constants make_grs80() {
  grs80_constants g;
  g.e2 = 2.0 * g.f - g.f * g.f;
  g.e = std::sqrt(g.e2);
  g.b = g.a * (1.0 - g.f);
  g.ep2 = g.e2 / (1.0 - g.e2);

  // The third flattening, about 0.00167922. The series run in its powers and stop at n^4, about
  // 8e-12; r comes out near 6367449.146 m.
  const double n = (g.a - g.b) / (g.a + g.b);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
  g.r = g.a * (1.0 - n) * (1.0 - n2) * (1.0 + 9.0 * n2 / 4.0 + 225.0 * n4 / 64.0);
  g.u2 = -3.0 * n / 2.0 + 9.0 * n3 / 16.0;
  g.u4 = 15.0 * n2 / 16.0 - 15.0 * n4 / 32.0;
  g.u6 = -35.0 * n3 / 48.0;
  g.u8 = 315.0 * n4 / 512.0;
  const double v2 = 3.0 * n / 2.0 - 27.0 * n3 / 32.0;
  const double v4 = 21.0 * n2 / 16.0 - 55.0 * n4 / 32.0;
  const double v6 = 151.0 * n3 / 96.0;
  const double v8 = 1097.0 * n4 / 512.0;
  // The sines of 2x, 4x, 6x and 8x are regrouped as sin x cos x times a polynomial in cos^2 x, so
  // the inverse needs one sine and one cosine. For example sin 4x = sin x cos x (8 cos^2 x - 4),
  // which gives the -4 u4 in U0 and the 8 u4 in U2.
  g.U0 = 2.0 * (g.u2 - 2.0 * g.u4 + 3.0 * g.u6 - 4.0 * g.u8);
  g.U2 = 8.0 * (g.u4 - 4.0 * g.u6 + 10.0 * g.u8);
  g.U4 = 32.0 * (g.u6 - 6.0 * g.u8);
  g.U6 = 128.0 * g.u8;
  g.V0 = 2.0 * (v2 - 2.0 * v4 + 3.0 * v6 - 4.0 * v8);
  g.V2 = 8.0 * (v4 - 4.0 * v6 + 10.0 * v8);
  g.V4 = 32.0 * (v6 - 6.0 * v8);
  g.V6 = 128.0 * v8;

  const double e2 = g.e2, e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
  const double c2 = e2 / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0;
  const double c4 = 7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0;
  const double c6 = 7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0;
  const double c8 = 4279.0 * e8 / 161280.0;
  // The same regrouping for the step from conformal to geodetic latitude, which omerc_inverse
  // uses.
  g.C2 = 2.0 * c2 - 4.0 * c4 + 6.0 * c6 - 8.0 * c8;
  g.C4 = 8.0 * c4 - 32.0 * c6 + 80.0 * c8;
  g.C6 = 32.0 * c6 - 192.0 * c8;
  g.C8 = 128.0 * c8;
  return g;
}

const grs80_constants& grs80() {
  static const grs80_constants g = make_grs80();
  return g;
}

// Isometric latitude.
double isometric(double phi) {
  const double e = grs80().e;
  const double s = std::sin(phi);
  // Zero at the equator and odd in phi. At a pole one of the logarithms' arguments is 0 or
  // infinite, so latitudes must lie strictly between the poles.
  return 0.5 * (std::log((1.0 + s) / (1.0 - s)) - e * std::log((1.0 + e * s) / (1.0 - e * s)));
}

// ---- Lambert conformal conic -------------------------------------------

struct lambert_zone {
  double lam0, fe, fn, sin_phi0, K, Rb;
};

// The parameters are the central meridian, false easting, false northing, southern and northern
// standard parallel and grid base latitude. The two parallels must differ, because sin_phi0
// divides by the difference of their isometric latitudes.
lambert_zone lambert_of(const sp_zone_row& z) {
  const auto& g = grs80();
  const double phis = z.p[3] / rad_to_deg_d, phin = z.p[4] / rad_to_deg_d;
  const double phib = z.p[5] / rad_to_deg_d;
  const double w1 = std::sqrt(1.0 - g.e2 * std::sin(phis) * std::sin(phis));
  const double w2 = std::sqrt(1.0 - g.e2 * std::sin(phin) * std::sin(phin));
  lambert_zone l;
  l.lam0 = z.p[0] / rad_to_deg_d;
  l.fe = z.p[1];
  l.fn = z.p[2];
  l.sin_phi0 = std::log(w2 * std::cos(phis) / (w1 * std::cos(phin))) /
               (isometric(phin) - isometric(phis));
  l.K = g.a * std::cos(phis) * std::exp(isometric(phis) * l.sin_phi0) / (w1 * l.sin_phi0);
  // Radius of the parallel at the grid base latitude. Northings are measured from it, so the point
  // there on the central meridian gets n = fn.
  l.Rb = l.K / std::exp(isometric(phib) * l.sin_phi0);
  return l;
}

void lambert_forward(const lambert_zone& l, double phi, double lam, double& n, double& e) {
  const double R = l.K / std::exp(isometric(phi) * l.sin_phi0);
  // With west longitudes a point east of the central meridian has lam below lam0, which makes
  // theta and its easting offset positive.
  const double theta = (l.lam0 - lam) * l.sin_phi0;
  n = l.Rb + l.fn - R * std::cos(theta);
  e = l.fe + R * std::sin(theta);
}

void lambert_inverse(const lambert_zone& l, double n, double e, double& phi, double& lam) {
  const double e_ecc = grs80().e, e2 = grs80().e2;
  const double np = n - l.fn, ep = e - l.fe;
  const double Rp = std::sqrt(ep * ep + (l.Rb - np) * (l.Rb - np));
  // A plain arctangent is enough while Rb - np is positive, that is for points south of the apex
  // of the cone.
  const double theta = std::atan(ep / (l.Rb - np));
  lam = l.lam0 - theta / l.sin_phi0;
  const double Q = std::log(l.K / Rp) / l.sin_phi0;
  // sin(phi) from the isometric latitude: three Newton steps from the
  // spherical value.
  double s = (std::exp(2.0 * Q) - 1.0) / (std::exp(2.0 * Q) + 1.0);
  // g is the isometric latitude belonging to s, less the wanted Q, and dg its derivative in s. The
  // start is exact for a sphere, so only the small effect of the eccentricity is left to correct.
  for (int step = 0; step < 3; ++step) {
    const double g = 0.5 * (std::log((1.0 + s) / (1.0 - s)) -
                            e_ecc * std::log((1.0 + e_ecc * s) / (1.0 - e_ecc * s))) -
                     Q;
    const double dg = 1.0 / (1.0 - s * s) - e2 / (1.0 - e2 * s * s);
    s -= g / dg;
  }
  phi = std::asin(s);
}

// ---- Transverse Mercator -----------------------------------------------

struct tmerc_zone {
  double lam0, fe, fn, phi0, k0;
};

// The fourth parameter is the denominator of the scale reduction: 25000 for AL E gives k0 =
// 0.99996. The HI 5 row holds 1, which the formula would turn into k0 = 0, and tmerc_inverse
// divides by k0. The exception is found by the abbreviation, so that must stay spelled as in the
// table.
tmerc_zone tmerc_of(const sp_zone_row& z) {
  tmerc_zone t;
  t.lam0 = z.p[0] / rad_to_deg_d;
  t.fe = z.p[1];
  t.phi0 = z.p[2] / rad_to_deg_d;
  // HI 5 is defined with scale 1 exactly; its denominator stands for that.
  t.k0 = std::string_view(z.abbrev) == "HI 5" ? 1.0 : 1.0 - 1.0 / z.p[3];
  t.fn = z.p[4];
  return t;
}

void tmerc_forward(const tmerc_zone& z, double phi, double lam, double& n, double& e) {
  const auto& g = grs80();
  const double s = std::sin(phi), c = std::cos(phi);
  const double t = std::tan(phi), t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double eta2 = g.ep2 * c * c, eta4 = eta2 * eta2;
  const double nu = g.a / std::sqrt(1.0 - g.e2 * s * s);
  const double L = (lam - z.lam0) * c, L2 = L * L, L4 = L2 * L2, L6 = L4 * L2;
  const double p0 = z.phi0;
  // Rectifying latitude of the point less that of the origin; times k0 r it is the northing along
  // the central meridian. The sum stops at the sixth multiple, and the u8 term would add less than
  // 0.1 mm.
  const double domega = (phi - p0) + g.u2 * (std::sin(2.0 * phi) - std::sin(2.0 * p0)) +
                        g.u4 * (std::sin(4.0 * phi) - std::sin(4.0 * p0)) +
                        g.u6 * (std::sin(6.0 * phi) - std::sin(6.0 * p0));
  n = z.fn + z.k0 * g.r * domega +
      z.k0 * nu * (t / 2.0) * L2 *
          (1.0 + L2 * (5.0 - t2 + 9.0 * eta2 + 4.0 * eta4) / 12.0 +
           L4 * (61.0 - 58.0 * t2 + t4 + 270.0 * eta2 - 330.0 * t2 * eta2) / 360.0);
  // Subtracted because L is positive to the west.
  e = z.fe - z.k0 * nu * L *
                 (1.0 + L2 * (1.0 - t2 + eta2) / 6.0 +
                  L4 * (5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * t2 * eta2) / 120.0 +
                  L6 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6) / 5040.0);
}

void tmerc_inverse(const tmerc_zone& z, double n, double e, double& phi, double& lam) {
  const auto& g = grs80();
  const double p0 = z.phi0, c0 = std::cos(p0), c02 = c0 * c0;
  const double omega0 =
      p0 + std::sin(p0) * c0 * (g.U0 + g.U2 * c02 + g.U4 * c02 * c02 + g.U6 * c02 * c02 * c02);
  // Rectifying latitude of the footpoint, the point on the central meridian with the same
  // northing. omega0 is that of the origin, and the V series then gives the geodetic latitude
  // phif.
  const double omega = (n - z.fn + z.k0 * g.r * omega0) / (z.k0 * g.r);
  const double cw = std::cos(omega), cw2 = cw * cw;
  const double phif =
      omega + std::sin(omega) * cw * (g.V0 + g.V2 * cw2 + g.V4 * cw2 * cw2 + g.V6 * cw2 * cw2 * cw2);
  const double sf = std::sin(phif), cf = std::cos(phif);
  const double tf = std::tan(phif), tf2 = tf * tf, tf4 = tf2 * tf2, tf6 = tf4 * tf2;
  const double etaf2 = g.ep2 * cf * cf, etaf4 = etaf2 * etaf2;
  const double nuf = g.a / std::sqrt(1.0 - g.e2 * sf * sf);
  const double q = (e - z.fe) / (z.k0 * nuf), q2 = q * q;
  const double B2 = -tf * (1.0 + etaf2) / 2.0;
  const double B4 = -(5.0 + 3.0 * tf2 + etaf2 * (1.0 - 9.0 * tf2) - 4.0 * etaf4) / 12.0;
  const double B6 =
      (61.0 + 90.0 * tf2 + 45.0 * tf4 + etaf2 * (46.0 - 252.0 * tf2 - 60.0 * tf4)) / 360.0;
  const double B3 = -(1.0 + 2.0 * tf2 + etaf2) / 6.0;
  const double B5 = (5.0 + 28.0 * tf2 + 24.0 * tf4 + etaf2 * (6.0 + 8.0 * tf2)) / 120.0;
  const double B7 = -(61.0 + 662.0 * tf2 + 1320.0 * tf4 + 720.0 * tf6) / 5040.0;
  // Powers of q, the scaled easting offset, move the point off the central meridian: even powers
  // correct the latitude, odd ones build the longitude difference.
  phi = phif + B2 * q2 * (1.0 + q2 * (B4 + B6 * q2));
  lam = z.lam0 - q * (1.0 + q2 * (B3 + q2 * (B5 + B7 * q2))) / cf;
}

// ---- Oblique Mercator --------------------------------------------------

struct omerc_zone {
  double fe, fn, alpha, k0;
  double B, A, C, sin_g0, cos_g0, lam0;
};

// The azimuth p[3] is already in radians, unlike the other angles of the row: the AK 1 value has
// sine -0.6 and cosine 0.8. The centre latitude is p[4], and the denominator 10000 in p[5] gives
// k0 = 0.9999.
omerc_zone omerc_of(const sp_zone_row& z) {
  const auto& g = grs80();
  const double lamc = z.p[0] / rad_to_deg_d;
  const double phic = z.p[4] / rad_to_deg_d;
  omerc_zone o;
  o.fe = z.p[1];
  o.fn = z.p[2];
  o.alpha = z.p[3];
  o.k0 = 1.0 - 1.0 / z.p[5];
  const double cc = std::cos(phic), sc = std::sin(phic);
  o.B = std::sqrt(1.0 + g.ep2 * cc * cc * cc * cc);
  const double W = std::sqrt(1.0 - g.e2 * sc * sc);
  o.A = g.a * o.B * std::sqrt(1.0 - g.e2) / (W * W);
  const double D = o.B * std::sqrt(1.0 - g.e2) / (W * cc);
  // D is the hyperbolic cosine of log(F), so the sinh(log(F)) used for lam0 equals sqrt(D * D -
  // 1).
  const double F = D + std::sqrt(D * D - 1.0);
  o.C = std::log(F) - o.B * isometric(phic);
  o.sin_g0 = std::sin(o.alpha) / D;
  o.cos_g0 = std::sqrt(1.0 - o.sin_g0 * o.sin_g0);
  o.lam0 = lamc + std::asin(std::sinh(std::log(F)) * o.sin_g0 / o.cos_g0) / o.B;
  return o;
}

void omerc_forward(const omerc_zone& o, double phi, double lam, double& n, double& e) {
  const double w = o.B * isometric(phi) + o.C;
  const double S = std::sinh(w), T = std::cosh(w);
  const double V = std::sin(o.B * (lam - o.lam0)), U = std::cos(o.B * (lam - o.lam0));
  const double u = (o.k0 * o.A / o.B) * std::atan((S * o.cos_g0 - V * o.sin_g0) / U);
  const double v = (o.k0 * o.A / (2.0 * o.B)) *
                   std::log((T - S * o.sin_g0 - V * o.cos_g0) / (T + S * o.sin_g0 + V * o.cos_g0));
  // u runs along the oblique axis and v across it; turning them by alpha gives north and east.
  // omerc_inverse begins by undoing this turn.
  n = o.fn + u * std::cos(o.alpha) - v * std::sin(o.alpha);
  e = o.fe + v * std::cos(o.alpha) + u * std::sin(o.alpha);
}

void omerc_inverse(const omerc_zone& o, double n, double e, double& phi, double& lam) {
  const auto& g = grs80();
  const double ep = e - o.fe, np = n - o.fn;
  const double v = ep * std::cos(o.alpha) - np * std::sin(o.alpha);
  const double u = ep * std::sin(o.alpha) + np * std::cos(o.alpha);
  const double h = o.k0 * o.A / o.B;
  const double S = std::sinh(v / h), T = std::cosh(v / h);
  const double V = std::sin(u / h), U = std::cos(u / h);
  const double x = (0.5 * std::log((T - S * o.sin_g0 + V * o.cos_g0) /
                                   (T + S * o.sin_g0 - V * o.cos_g0)) -
                    o.C) /
                   o.B;
  // Conformal latitude in closed form from the isometric latitude x; the C series makes it
  // geodetic, so no iteration is needed.
  const double chi = 2.0 * std::atan((std::exp(x) - 1.0) / (std::exp(x) + 1.0));
  const double cc = std::cos(chi), cc2 = cc * cc;
  phi = chi + std::sin(chi) * cc * (g.C2 + g.C4 * cc2 + g.C6 * cc2 * cc2 + g.C8 * cc2 * cc2 * cc2);
  lam = o.lam0 - std::atan((S * o.cos_g0 + V * o.sin_g0) / U) / o.B;
}

// ---- Zones -------------------------------------------------------------

// A zone with the constants of its method, derived once.
struct zone_model {
  // Points into the static zone table. Of the three sets of constants below only the one for the
  // row's method is filled.
  const sp_zone_row* row = nullptr;
  lambert_zone lcc{};
  tmerc_zone tm{};
  omerc_zone om{};
};

const std::vector<zone_model>& zone_models() {
  static const std::vector<zone_model> models = [] {
    std::vector<zone_model> m;
    for (const auto& row : sp_zone_table()) {
      zone_model z;
      z.row = &row;
      if (row.method == 'L') z.lcc = lambert_of(row);
      if (row.method == 'T') z.tm = tmerc_of(row);
      if (row.method == 'O') z.om = omerc_of(row);
      m.push_back(z);
    }
    return m;
  }();
  return models;
}

// The zone of a code, or null after the console line for an unknown code or
// a code without constants. `lead` is the line's first character.
const zone_model* usable_zone(int code, const char* lead, const console_io& con) {
  // The first row with the code wins, so codes must be unique in the zone table.
  for (const auto& z : zone_models()) {
    if (z.row->code != code) continue;
    if (z.row->method == 'N') {
      con.line(std::string(lead) + "THE ZONE CONSTANTS ARE NOT " + "YET AVAILABLE FOR -" +
               ff::I(code, 4));
      return nullptr;
    }
    return &z;
  }
  con.line(std::string(lead) + "IMPROPER STATE ZONE CODE-" + ff::I(code, 4));
  return nullptr;
}

}  // namespace

bool ll_to_sp(double lon, double lat, const sp_zones& zones, bool east_longitude,
              double& northing, double& easting, const console_io& con) {
  // East longitudes are expected from 0 to 360, as nothing wraps the result: 270 becomes 90 west.
  const double lon_west = east_longitude ? 360.0 - lon : lon;
  const double phi = lat / rad_to_deg_d, lam = lon_west / rad_to_deg_d;
  bool converted = false;
  for (int code : zones) {
    if (code == 0) break;
    const zone_model* z = usable_zone(code, " ", con);
    // An unusable code does not undo an earlier one: the list {101, 9999, 0} returns true with the
    // values of zone 101.
    if (!z) continue;
    // Rows of method N never get here. A new method letter needs a case here, in sp_to_ll and in
    // zone_models, because converted is set whichever case runs.
    switch (z->row->method) {
      case 'L': lambert_forward(z->lcc, phi, lam, northing, easting); break;
      case 'T': tmerc_forward(z->tm, phi, lam, northing, easting); break;
      case 'O': omerc_forward(z->om, phi, lam, northing, easting); break;
    }
    converted = true;
  }
  return converted;
}

bool sp_to_ll(double northing, double easting, const sp_zones& zones, double& lat, double& lon,
              const console_io& con) {
  bool converted = false;
  for (int code : zones) {
    if (code == 0) break;
    const zone_model* z = usable_zone(code, "0", con);
    if (!z) continue;
    // The angles stay in radians, so a round trip through ll_to_sp has to turn them into degrees
    // first and leave east_longitude false.
    switch (z->row->method) {
      case 'L': lambert_inverse(z->lcc, northing, easting, lat, lon); break;
      case 'T': tmerc_inverse(z->tm, northing, easting, lat, lon); break;
      case 'O': omerc_inverse(z->om, northing, easting, lat, lon); break;
    }
    converted = true;
  }
  return converted;
}

}  // namespace xur
