/*
 * Computes node factors and equilibrium arguments of the tidal constituents for a date, in single
 * or double precision. astro_args turns a date into astronomical angles held in tidal_astro_state,
 * and the factor and argument routines call it and then fill their arrays from those angles. Each
 * call overwrites the angles of the one before, so whoever needs two moments must save the first.
 * Two entry points sit on top: one serves a run, with nodal terms at its middle and a lookup by
 * name, the other gives the values at the start of a year. They differ in how leap days are
 * counted.
 */
#include "boundary/forcing/tidal_astronomy.h"

#include <cmath>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"

namespace xur {

// The position in this list is the key to everything else: speeds, node factors and arguments
// follow the same order, so a constituent added or moved here must be added or moved in all four.
// Index 3, for example, is K1 with speed 15.041069.
const std::array<const char*, tidal_astro_count> tidal_astro_names = {
    "M2",  "S2",   "N2",  "K1",  "M4",   "O1",   "M6", "MK3",  "S4",   "MN4", "NU2", "S6",  "MU2",
    "2N2", "OO1",  "LAMBDA2",    "S1",   "M1",   "J1", "MM",   "SSA",  "SA",  "MSF", "MF",  "RHO1",
    "Q1",  "T2",   "R2",  "2Q1", "P1",   "2SM2", "M3", "L2",   "2MK3", "K2",  "M8",  "MS4"};

const std::array<double, tidal_astro_count> tidal_astro_speeds = {
    28.984104, 30.0,      28.43973,  15.041069, 57.96821,   13.943035, 86.95232,  44.025173,
    60.0,      57.423832, 28.512583, 90.0,      27.968208,  27.895355, 16.139101, 29.455626,
    15.0,      14.496694, 15.5854435, 0.5443747, 0.0821373, 0.0410686, 1.0158958, 1.0980331,
    13.471515, 13.398661, 29.958933, 30.041067, 12.854286,  14.958931, 31.015896, 43.47616,
    29.528479, 42.92714,  30.082138, 115.93642, 58.984104};

namespace {

// The constant is converted to T before multiplying, so the single precision version computes in
// single precision throughout.
template <class T>
T sind(T a) { return std::sin(a * T(deg_to_rad_short)); }
template <class T>
T cosd(T a) { return std::cos(a * T(deg_to_rad_short)); }
template <class T>
T tand(T a) { return std::tan(a * T(deg_to_rad_short)); }

// Days from 1 January 1900 to 1 January of the year, Gregorian calendar.
long days_from_1900(int year) {
  // Integer division counts the leap years up to y. For 1901 the difference is 365 + 1 - 1 + 0 =
  // 365 days, as 1900 is divisible by 4 but is no Gregorian leap year.
  auto days_before = [](long y) { return 365 * y + y / 4 - y / 100 + y / 400; };  // years 1..y
  return days_before(year - 1) - days_before(1899);
}

// Leap days before the year that d adds to 365 days per year since 1900.
int leap_days(leap_day_rule rule, int year) {
  // A leap day counts from the following year on: 1904 gives 3 / 4 = 0, 1905 gives 1, and 2001
  // gives 25.
  if (rule == leap_day_rule::four_yearly) return (year - 1901) / 4;  // truncates toward zero
  return static_cast<int>(days_from_1900(year) - 365L * (year - 1900));
}

}  // namespace

template <class T>
T atan_deg(T y, T x, int full) {
  // Handled first, since the division below needs a nonzero x; these results hold for either value
  // of full.
  if (x == T(0)) {
    if (y > T(0)) return T(90);
    if (y < T(0)) return T(270);
    return T(0);
  }
  const T a = std::atan(y / x) * T(rad_to_deg_short);
  if (full == 0) return a;
  // The plain arctangent lies between -90 and 90 and cannot tell opposite quadrants apart. With y
  // = -1, x = -1 it gives 45 and becomes 225; y = -1, x = 1 gives -45 and becomes 315; y = 1, x =
  // -1 gives -45 and becomes 135.
  if (y <= T(0)) return x > T(0) ? a + T(360) : a + T(180);
  return x > T(0) ? a : a + T(180);
}

template <class T>
T angle_mod360(T angle) {
  // fmod keeps the sign of its argument: -390 leaves -30, which the next line lifts to 330.
  T a = std::fmod(angle, T(360));
  if (a < T(0)) a += T(360);
  // fmod of a tiny negative angle plus 360 rounds to 360 in single precision.
  if (a >= T(360)) a -= T(360);
  return a;
}

template <class T>
T tidal_day_of_year(tidal_astro_state<T>& st, int year, int month, int day) {
  static constexpr int base[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // The month must lie in 1..12, as it indexes the table directly. 1 March 2024 gives 59 + 1 + 1 =
  // 61.
  const int extra = year % 4 == 0 ? 1 : 0;
  for (int m = 0; m < 12; ++m) st.month_days[m] = static_cast<T>(base[m] + (m >= 2 ? extra : 0));
  return st.month_days[month - 1] + static_cast<T>(day);
}

template <class T>
void astro_args(tidal_astro_state<T>& st, int year, T day_of_year, T hour) {
  const T c = hour;
  const T a = static_cast<T>(year - 1900);
  // The 365 days of each past year are already in the yearly rates multiplied by a, so d holds
  // just the days of this year and the leap days before it. 1 March 2024 gives 61 - 1 + 30 = 90.
  const T d = day_of_year - T(1) + static_cast<T>(leap_days(st.leap_rule, year));
  const T r = T(deg_to_rad_short);
  st.N = angle_mod360(T(259.15607) - T(0.002206414) * c - T(19.328186) * a - T(0.052953932) * d);
  st.p = angle_mod360(T(334.38373) + T(0.004641834) * c + T(40.662464) * a + T(0.11140402) * d);
  st.I = angle_mod360(std::acos(T(0.9136949) - T(0.0356926) * cosd(st.N)) / r);
  st.nu = std::asin(T(0.0897056) * sind(st.N) / sind(st.I)) / r;
  // For N above 180 the tangent is negative and xi comes out a full turn too high: N = 270 gives
  // about 348 instead of -12. This does no harm, because P is reduced to one turn and the
  // arguments use whole multiples of xi before their own reduction.
  st.xi = st.N - st.nu - T(2) * std::atan(T(0.64412) * tand(st.N / T(2))) / r;
  st.P = angle_mod360(st.p - st.xi);
  st.h = angle_mod360(T(280.1895) + T(0.04106864) * c - T(0.23872499) * a + T(0.9856473) * d);
  st.p1 = angle_mod360(T(281.22086) + T(1.961e-6) * c + T(0.01717836) * a + T(4.7064e-5) * d);
  st.s = angle_mod360(T(277.02563) + T(0.54901654) * c + T(129.38483) * a + T(13.176396) * d);
  // nu stays within about 17 degrees of zero, which keeps the denominators here and in nu2
  // positive, so the plain arctangent is enough.
  st.nu1 = std::atan(sind(st.nu) / (cosd(st.nu) + T(0.334766) / sind(T(2) * st.I))) / r;
  const T sin_i = sind(st.I);
  // Halved here and doubled again in the argument of K2.
  st.nu2 = std::atan(sind(T(2) * st.nu) / (cosd(T(2) * st.nu) + T(0.0726184) / (sin_i * sin_i))) / r / T(2);
}

template <class T>
void tidal_node_factors(tidal_astro_state<T>& st, int year, T day_of_year, T hour) {
  astro_args(st, year, day_of_year, hour);
  const T si = sind(st.I), ci2 = cosd(st.I / T(2)), si2 = sind(st.I / T(2)), s2i = sind(T(2) * st.I);
  // The factors swing about 1 with the moon's node: N = 0 gives cos I = 0.8780 and fm2 = 0.963, N
  // = 180 gives 0.9494 and 1.038.
  const T fm2 = ci2 * ci2 * ci2 * ci2 / T(0.91544);
  const T fo1 = si * ci2 * ci2 / T(0.37988);
  const T fk1 = std::sqrt(T(0.8965) * s2i * s2i + T(0.6001) * s2i * cosd(st.nu) + T(0.1006));
  auto& f = st.factors;
  // In the order of tidal_astro_names. Overtides and compound tides multiply the factors of their
  // parts, so M4 has fm2 squared and MK3 has fm2 times fk1, while purely solar constituents such
  // as S2 have 1.
  f = {fm2,
       T(1),
       fm2,
       fk1,
       fm2 * fm2,
       fo1,
       fm2 * fm2 * fm2,
       fm2 * fk1,
       T(1),
       fm2 * fm2,
       fm2,
       T(1),
       fm2,
       fm2,
       si * si2 * si2 / T(0.0164),                      // OO1
       fm2,
       T(1),
       T(0),                                            // M1: stored as 0
       s2i / T(0.7214),                                 // J1
       (T(0.6666667) - si * si) / T(0.5021),            // MM
       T(1),
       T(1),
       fm2,
       si * si / T(0.1578),                             // MF
       fo1,
       fo1,
       T(1),
       T(1),
       fo1,
       T(1),
       fm2,
       ci2 * ci2 * ci2 * ci2 * ci2 * ci2 / T(0.8758),   // M3
       T(0),                                            // L2: stored as 0
       fm2 * fm2 * fk1,
       std::sqrt(T(19.0444) * si * si * si * si + T(2.7702) * si * si * cosd(T(2) * st.nu) + T(0.0981)) +
           T(0.001),                                    // K2
       fm2 * fm2 * fm2 * fm2,
       fm2};
}

template <class T>
void tidal_eq_args(tidal_astro_state<T>& st, int year, T day_of_year, T hour, T day_of_year2, T hour2) {
  // The mean longitudes of the first moment are saved at once, because the second call overwrites
  // the whole set of angles.
  astro_args(st, year, day_of_year, hour);
  const T s = st.s, p = st.p, h = st.h, p1 = st.p1;
  astro_args(st, year, day_of_year2, hour2);
  const T nu = st.nu, xi = st.xi, nu1 = st.nu1, nu2 = st.nu2, I = st.I, P = st.P;
  // The second evaluation left the first moment's longitudes behind; keep
  // the ones the arguments use.
  st.s = s;
  st.p = p;
  st.h = h;
  st.p1 = p1;
  // The hour angle of the mean sun, counted from noon: hour 0 gives 180 and hour 12 gives 0.
  const T t = angle_mod360(T(15) * hour + T(180));
  const T ci = cosd(I);
  // Needed for M1. Both factors of P are positive for the possible range of I, so q falls in the
  // same quadrant as P, which the plain arctangent would lose.
  const T q = atan_deg((T(5) * ci - T(1)) * sind(P), (T(7) * ci + T(1)) * cosd(P), 1);
  const T cot_half = T(1) / tand(I / T(2));
  // Needed for L2. The squared cotangent over 6 is at least about 2.5, so the denominator stays
  // positive and no quadrant has to be chosen.
  const T r = std::atan(sind(T(2) * P) / (cot_half * cot_half * T(0.16666667) - cosd(T(2) * P))) / T(deg_to_rad_short);
  const T xn = xi - nu;
  auto& v = st.arguments;
  // Compound tides are sums of their parts, which gives a check on any change: MK3 is M2 plus K1,
  // 2SM2 is twice S2 minus M2, and 2MK3 is M4 minus K1.
  v = {T(2) * t - T(2) * s + T(2) * h + T(2) * xn,                                  // M2
       T(2) * t,                                                                    // S2
       T(2) * t - T(3) * s + T(2) * h + p + T(2) * xn,                              // N2
       t + h - T(90) - nu1,                                                         // K1
       T(4) * t - T(4) * s + T(4) * h + T(4) * xn,                                  // M4
       t - T(2) * s + h + T(90) + T(2) * xi - nu,                                   // O1
       T(6) * t - T(6) * s + T(6) * h + T(6) * xn,                                  // M6
       T(3) * t - T(2) * s + T(3) * h - T(90) + T(2) * xn - nu1,                    // MK3
       T(4) * t,                                                                    // S4
       T(4) * t - T(5) * s + T(4) * h + p + T(4) * xn,                              // MN4
       T(2) * t - T(3) * s + T(4) * h - p + T(2) * xn,                              // NU2
       T(6) * t,                                                                    // S6
       T(2) * t - T(4) * s + T(4) * h + T(2) * xn,                                  // MU2
       T(2) * t - T(4) * s + T(2) * h + T(2) * p + T(2) * xn,                       // 2N2
       t + T(2) * s + h - T(90) - T(2) * xi - nu,                                   // OO1
       T(2) * t - s + p + T(180) + T(2) * xn,                                       // LAMBDA2
       t,                                                                           // S1
       t - s + h - T(90) + xi - nu + q,                                             // M1
       t + s + h - p - T(90) - nu,                                                  // J1
       s - p,                                                                       // MM
       T(2) * h,                                                                    // SSA
       h,                                                                           // SA
       T(2) * s - T(2) * h,                                                         // MSF
       T(2) * s - T(2) * xi,                                                        // MF
       t - T(3) * s + T(3) * h - p + T(90) + T(2) * xi - nu,                        // RHO1
       t - T(3) * s + h + p + T(90) + T(2) * xi - nu,                               // Q1
       T(2) * t - h + p1,                                                           // T2
       T(2) * t + h - p1 + T(180),                                                  // R2
       t - T(4) * s + h + T(2) * p + T(90) + T(2) * xi - nu,                        // 2Q1
       t - h + T(90),                                                               // P1
       T(2) * t + T(2) * s - T(2) * h - T(2) * xn,                                  // 2SM2
       T(3) * t - T(3) * s + T(3) * h + T(3) * xn,                                  // M3
       T(2) * t - s + T(2) * h - p + T(180) + T(2) * xn - r,                        // L2
       T(3) * t - T(4) * s + T(3) * h + T(90) + T(4) * xn + nu1,                    // 2MK3
       T(2) * t + T(2) * h - T(2) * nu2,                                            // K2
       T(8) * t - T(8) * s + T(8) * h + T(8) * xn,                                  // M8
       T(4) * t - T(2) * s + T(2) * h + T(2) * xn};                                 // MS4
  // The sums may be negative or span several turns, so the reduction comes last, for all of them
  // alike.
  for (T& a : v) a = angle_mod360(a);
}

void tidal_factors(const console_io& console, tidal_astro_state<real>& st, int year, int month, int day,
                   real hour, real days, std::vector<std::string>& names, std::vector<real>& speeds,
                   std::vector<real>& factors, std::vector<real>& arguments) {
  console.line(" TIDAL FACTORS STARTING:  HR-" + ff::F(hour, 5, 2) + ",  DAY-" + ff::I(day, 3) + ",  MONTH-" +
               ff::I(month, 3) + "  YEAR-" + ff::I(year, 5));
  console.line("");
  console.line(" FOR A RUN LASTING " + ff::F(days, 8, 2) + " DAYS");
  console.line("");
  console.line("");

  st.leap_rule = leap_day_rule::four_yearly;
  const real doy = tidal_day_of_year(st, year, month, day);
  // Half the run in hours is 12 times its days: a start at hour 6 and a length of 10 days give 6 +
  // 120 = 126.
  const real middle = hour + real(12) * days;  // may pass 24: the same day of the year, later hours
  tidal_node_factors(st, year, doy, middle);
  tidal_eq_args(st, year, doy, hour, doy, middle);

  const std::size_t n = names.size();
  // The output lists take the length of names, whatever they held before.
  speeds.assign(n, real(0));
  factors.assign(n, real(0));
  arguments.assign(n, real(0));
  // Padding makes M2 match with or without trailing blanks; a name longer than 8 characters is
  // compared by its first 8.
  auto eight = [](std::string s) {
    s.resize(8, ' ');
    return s;
  };
  for (std::size_t k = 0; k < n; ++k) {
    int found = -1;
    for (int j = 0; j < tidal_astro_count && found < 0; ++j) {
      if (eight(tidal_astro_names[j]) == eight(names[k])) found = j;
    }
    if (found < 0) {
      // The name that was not found, on the line after the message.
      console.line("ERROR: Constituent not found");
      // This call must not return, since found is still -1 and is used as an index below.
      diag_console_error(console, "  Name: " + names[k]);
    }
    // The caller's name is replaced by the table's spelling, which drops any trailing blanks.
    names[k] = tidal_astro_names[found];
    speeds[k] = static_cast<real>(tidal_astro_speeds[found]);
    factors[k] = st.factors[found];
    arguments[k] = st.arguments[found];
  }
}

void tidal_year_values(int year, std::array<double, tidal_astro_count>& factors,
                       std::array<double, tidal_astro_count>& arguments) {
  tidal_astro_state<double> st;
  st.leap_rule = leap_day_rule::gregorian;
  // Day 1 at hour 0 makes d just the leap days before the year, for example 24 for 2000. The same
  // instant serves as both moments of the arguments.
  tidal_node_factors(st, year, 1.0, 0.0);
  tidal_eq_args(st, year, 1.0, 0.0, 1.0, 0.0);
  factors = st.factors;
  arguments = st.arguments;
}

// The template bodies are in this source file, so other sources can link against just the number
// types instantiated here; a further type needs its own line below.
#define XUR_TIDAL_ASTRONOMY(T)                                                                    \
  template T atan_deg<T>(T, T, int);                                                              \
  template T angle_mod360<T>(T);                                                                  \
  template T tidal_day_of_year<T>(tidal_astro_state<T>&, int, int, int);                          \
  template void astro_args<T>(tidal_astro_state<T>&, int, T, T);                                  \
  template void tidal_node_factors<T>(tidal_astro_state<T>&, int, T, T);                          \
  template void tidal_eq_args<T>(tidal_astro_state<T>&, int, T, T, T, T);
XUR_TIDAL_ASTRONOMY(float)
XUR_TIDAL_ASTRONOMY(double)
#undef XUR_TIDAL_ASTRONOMY

}  // namespace xur
