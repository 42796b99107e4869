#pragma once
// The water level that a tidal, harmonic or tidal-database boundary
// imposes at one of its cells, before the ramp: the one evaluation shared
// by the boundary forcing and the coupling's mean boundary level.
//
// Tidal sums refer their nodal factors f and equilibrium arguments V to
// 00:00 on 1 January of the start year, T0 hours before the start:
//   eta = offset + sum_k f_k A_k cos(w_k (t + T0) + V_k - phi_k + lag_k) + slope
// A harmonic boundary sums on the model time alone:
//   eta = offset + sum_k A_k cos(w_k t - phi_k + lag_k) + slope
// A tidal database gives amplitudes and phases per cell and no lag:
//   eta = offset + sum_k f_k A_jk cos(w_k (t + T0) + V_k - phi_jk)
// t and T0 in hours, speeds w in radians per hour, phases in radians; the
// lag and the slope are the cell's shares of the boundary's gradients.
//
// Templates over the boundary records, so that neither the forcing nor the
// coupling needs the other's library; arithmetic in single precision, as
// the forcing always did.

#include <cmath>

#include "frame/dates.h"
#include "frame/real.h"
#include "run/run_clock.h"

namespace xur {

// Hours from 00:00 on 1 January of the start year to the start of the run,
// from the start date's fields in double precision; 0 without a start date.
inline double tidal_origin_hours(const run_clock& c) {
  if (c.start_year == 0) return 0.0;
  const int day = days_since_1899(c.start_year, c.start_month, c.start_day);
  const int jan1 = days_since_1899(c.start_year, 1, 1);
  return 24.0 * static_cast<double>(day - jan1) + c.start_hour + c.start_minute / 60.0 + c.start_second / 3600.0;
}

// Cell j of a tidal or harmonic record (tidal_bnd_record).
template <class R>
real tidal_cell_level(const R& tb, int j, real t, real t0) {
  real s = tb.wse_offset;
  for (int k = 1; k <= tb.ncons; ++k) {
    if (tb.nodal_on) {
      s += tb.nodal_factor(k) * tb.amp(k) *
           std::cos(tb.speed(k) * (t + t0) + tb.eq_arg(k) - tb.phase(k) + tb.phase_lag(j, k));
    } else {
      s += tb.amp(k) * std::cos(tb.speed(k) * t - tb.phase(k) + tb.phase_lag(j, k));
    }
  }
  return s + tb.wse_slope(j);
}

// Cell j of a tidal-database record (either type).
template <class R>
real tdb_cell_level(const R& tb, int j, real t, real t0) {
  real s = tb.wse_offset;
  for (int k = 1; k <= tb.ncons; ++k) {
    const real a = (*tb.speed)(k) * (t + t0) + (*tb.eq_arg)(k);
    s += (*tb.nodal_factor)(k) * (*tb.amp)(j, k) * std::cos(a - (*tb.phase)(j, k));
  }
  return s;
}

}  // namespace xur
