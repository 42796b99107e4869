// The forcing of every open boundary at the model time, faded in by the
// ramp factor r:
//   level or velocity   x := r forcing + (1 - r) x_start
//   flux total          Q := r forcing
// Tidal sums (TIDAL, and the tidal databases) refer their nodal factors f
// and equilibrium arguments V to 00:00 on 1 January of the start year:
//   eta = offset + sum_k f_k A_k cos(w_k (t + T0) + V_k - phi_k + lag_k)
// with T0 the hours from that origin to the start of the run; a HARMONIC
// boundary sums A_k cos(w_k t - phi_k + lag_k) on the model time alone.
// Curves in time are interpolated by plagr_fit with at most four points.

#include <cmath>
#include <type_traits>

#include "boundary/forcing/bnd_forcing.h"
#include "boundary/forcing/nest_update.h"
#include "numerics/lagrange_interpolation.h"
#include "numerics/series.h"
#include "numerics/tidal_levels.h"
#include "run/model_run.h"
#include "frame/constants.h"

namespace xur {

namespace {

// Blends every value from its start value.
void blend(int n, real r, const array1<real>& start, array1<real>& now) {
  for (int j = 1; j <= n; ++j) now(j) = r * now(j) + (1.0f - r) * start(j);
}

// Value of column `col` of a (time, cell) table with the window found.
real column_value(const array2<real>& values, int col, const array1<real>& w, int order, int i0) {
  real sum = 0.0f;
  for (int m = 0; m <= order; ++m) sum += w(m + 1) * values(i0 + m, col);
  return sum;
}

// Per-cell arrays are made by each type's set-up; a record whose set-up has
// not made them has nothing to write into.
template <class R>
bool made(const R& r) {
  return r.wse_now.size() >= r.ncells;
}

// What one update works with: the model hours t, the ramp factor r, the
// hours t0 from the tidal origin to the start of the run, and the Lagrange
// weights of the level (and flow) curves and of the velocity curves.
struct forcing_now {
  model_run& run;
  real t, r, t0;
  array1<real>& w;
  array1<real>& wv;
};

// Flux totals from their curve or constant, ramped from zero.
void update_record(forcing_now& fn, flux_bnd_record& f, int) {
  if (f.data_kind == flux_data_curve && f.npts > 0) {
    int p = 0;
    plagr_fit(fn.run.diag, f.npts, *f.times, fn.t, 4, fn.w, f.curve_order, p, f.curve_pos);
    f.flux_now = fn.r * plagr_eval(f.npts, *f.values, 4, fn.w, p, f.curve_pos);
  } else {
    f.flux_now = fn.r * f.flux_const;
  }
}

// Tidal and harmonic levels, cell by cell.
void update_record(forcing_now& fn, tidal_bnd_record& tb, int) {
  if (!made(tb)) return;
  for (int j = 1; j <= tb.ncells; ++j) tb.wse_now(j) = tidal_cell_level(tb, j, fn.t, fn.t0);
  blend(tb.ncells, fn.r, tb.wse_start, tb.wse_now);
}

// One level in time for the whole boundary, tilted by each cell's slope.
void update_record(forcing_now& fn, wse_bnd_record& wb, int) {
  if (!made(wb)) return;
  real level = wb.wse_const;
  if (wb.npts > 0) {
    int p = 0;
    plagr_fit(fn.run.diag, wb.npts, *wb.times, fn.t, 4, fn.w, wb.curve_order, p, wb.curve_pos);
    level = plagr_eval(wb.npts, *wb.values, 4, fn.w, p, wb.curve_pos);
  }
  level += wb.wse_offset;
  for (int j = 1; j <= wb.ncells; ++j) wb.wse_now(j) = level + wb.wse_slope(j);
  blend(wb.ncells, fn.r, wb.wse_start, wb.wse_now);
}

// A level in time for every cell, from a (time, cell) table.
void update_record(forcing_now& fn, mwse_bnd_record& mb, int) {
  if (!made(mb)) return;
  int p = 0;
  if (mb.npts > 0) plagr_fit(fn.run.diag, mb.npts, *mb.times, fn.t, 4, fn.w, mb.curve_order, p, mb.curve_pos);
  for (int j = 1; j <= mb.ncells; ++j) {
    const real level = mb.npts > 0 ? column_value(*mb.values, j, fn.w, p, mb.curve_pos) : 0.0f;
    mb.wse_now(j) = level + mb.wse_offset;
  }
  blend(mb.ncells, fn.r, mb.wse_start, mb.wse_now);
}

// Levels and velocities in time for every cell. One order for both curves,
// each with its own window and weights.
void update_record(forcing_now& fn, mwse_vel_bnd_record& mb, int) {
  if (!made(mb)) return;
  int p = 0, pv = 0;
  diag_state& d = fn.run.diag;
  if (mb.npts > 0) plagr_fit(d, mb.npts, *mb.times, fn.t, 4, fn.w, mb.curve_order, p, mb.curve_pos);
  if (mb.vel_npts > 0) plagr_fit(d, mb.vel_npts, *mb.vel_times, fn.t, 4, fn.wv, mb.curve_order, pv, mb.vel_curve_pos);
  for (int j = 1; j <= mb.ncells; ++j) {
    const real level = mb.npts > 0 ? column_value(*mb.values, j, fn.w, p, mb.curve_pos) : 0.0f;
    real uu = 0.0f, vv = 0.0f;
    if (mb.vel_npts > 0) {
      uu = column_value(*mb.u_values, j, fn.wv, pv, mb.vel_curve_pos);
      vv = column_value(*mb.v_values, j, fn.wv, pv, mb.vel_curve_pos);
    }
    mb.wse_now(j) = level + mb.wse_offset;
    mb.u_now(j) = uu;
    mb.v_now(j) = vv;
  }
  blend(mb.ncells, fn.r, mb.wse_start, mb.wse_now);
  blend(mb.ncells, fn.r, mb.u_start, mb.u_now);
  blend(mb.ncells, fn.r, mb.v_start, mb.v_now);
}

// Cross-shore strings take their level and current from the flow itself,
// in the equations' own terms.
void update_record(forcing_now&, xshore_bnd_record&, int) {}

// Nested levels from the parent simulation.
void update_record(forcing_now& fn, nest_wse_bnd_record& nb, int n) {
  nest_bnd_wse_update(fn.run, bnd_nest_wse, n);
  if (!made(nb)) return;
  blend(nb.ncells, fn.r, nb.wse_start, nb.wse_now);
}

// The level of this type is the parent's from the first step on; only the
// velocities ramp.
void update_record(forcing_now& fn, nest_wse_vel_bnd_record& nb, int n) {
  nest_bnd_wse_update(fn.run, bnd_nest_wse_vel, n);
  nest_bnd_vel_update(fn.run, n);
  if (!made(nb)) return;
  blend(nb.ncells, fn.r, nb.u_start, nb.u_now);
  blend(nb.ncells, fn.r, nb.v_start, nb.v_now);
}

// Levels from a tidal database.
void update_record(forcing_now& fn, tdb_wse_bnd_record& tb, int) {
  if (!made(tb)) return;
  for (int j = 1; j <= tb.ncells; ++j) tb.wse_now(j) = tdb_cell_level(tb, j, fn.t, fn.t0);
  blend(tb.ncells, fn.r, tb.wse_start, tb.wse_now);
}

// Levels and velocities from a tidal database, the velocities turned from
// the database's axes into the grid's.
void update_record(forcing_now& fn, tdb_wse_vel_bnd_record& tb, int) {
  if (!made(tb)) return;
  const real tt = fn.t + fn.t0;
  for (int j = 1; j <= tb.ncells; ++j) {
    real uu = 0.0f, vv = 0.0f;
    for (int k = 1; k <= tb.ncons; ++k) {
      const real a = (*tb.speed)(k) * tt + (*tb.eq_arg)(k);
      const real f = (*tb.nodal_factor)(k);
      uu += f * (*tb.u_amp)(j, k) * std::cos(a - (*tb.u_phase)(j, k));
      vv += f * (*tb.v_amp)(j, k) * std::cos(a - (*tb.v_phase)(j, k));
    }
    tb.wse_now(j) = tdb_cell_level(tb, j, fn.t, fn.t0);
    tb.u_now(j) = uu;
    tb.v_now(j) = vv;
  }
  rotate_vec(tb.ncells, tb.grid_angle_rad * rad_to_deg_tidal, tb.u_now, tb.v_now);
  blend(tb.ncells, fn.r, tb.wse_start, tb.wse_now);
  blend(tb.ncells, fn.r, tb.u_start, tb.u_now);
  blend(tb.ncells, fn.r, tb.v_start, tb.v_now);
}

// The parent records' next water levels (and velocities) when due.
void update_parents(model_run& run) {
  bnd_lists& b = run.bnd;
  for (int n = 1; n <= b.nparent; ++n) {
    read_parent_wse(run, n);
    if (b.parent_sim(n).vel_on) read_parent_vel(run, n);
  }
}

// Adds d to the level now of every cell of the records.
template <class R>
void add_level(array1<R>& records, int count, real d) {
  for (int n = 1; n <= count; ++n) {
    R& r = records(n);
    if (r.wse_now.size() < r.ncells) continue;  // a string that was never set up
    for (int j = 1; j <= r.ncells; ++j) r.wse_now(j) += d;
  }
}

}  // namespace

double tidal_start_hours(const run_clock& c) { return tidal_origin_hours(c); }

void bnd_update(model_run& run) {
  bnd_lists& b = run.bnd;
  if (b.bnd_wts.size() != 4) b.bnd_wts = array1<real>(4, 0.0f);
  if (b.bnd_wts_vel.size() != 4) b.bnd_wts_vel = array1<real>(4, 0.0f);
  for (int m = 1; m <= 4; ++m) b.bnd_wts(m) = b.bnd_wts_vel(m) = 0.0f;
  forcing_now fn{run, run.clock.time_hours, run.clock.ramp_factor, static_cast<real>(tidal_start_hours(run.clock)),
                 b.bnd_wts, b.bnd_wts_vel};

  // Each kind in table order, each record in list order. The parent records
  // are brought up to date once, before the first kind that they drive.
  bool parents_due = true;
  for_each_bnd_kind(b, [&](auto, auto& list, int count) {
    using record = std::remove_reference_t<decltype(list(1))>;
    if constexpr (bnd_takes_parent<record>::value) {
      if (parents_due) update_parents(run);
      parents_due = false;
    }
    for (int n = 1; n <= count; ++n) update_record(fn, list(n), n);
  });
}

void bnd_barometric_level(model_run& run) {
  const met_params& m = run.met.settings;
  if (!m.pres_curve_on || m.pres_curve_n < 1) return;
  for_each_bnd_kind(run.bnd, [&](auto kind, auto& list, int count) {
    if constexpr (decltype(kind)::barometric_level) add_level(list, count, m.curve_level_rise);
  });
}

}  // namespace xur
