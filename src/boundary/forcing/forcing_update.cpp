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

// The time of the update: model hours, ramp factor and the hours from the
// tidal origin to the start of the run.
struct forcing_time {
  real t, r, t0;
};

// Flux totals from their curve or constant, ramped from zero.
void update_flux_totals(bnd_lists& b, diag_state& d, const forcing_time& ft, array1<real>& w) {
  int p = 0;
  for (int n = 1; n <= b.nflux; ++n) {
    flux_bnd_record& f = b.flux_bnd(n);
    if (f.data_kind == 2 && f.npts > 0) {
      plagr_fit(d, f.npts, *f.times, ft.t, 4, w, f.curve_order, p, f.curve_pos);
      f.flux_now = ft.r * plagr_eval(f.npts, *f.values, 4, w, p, f.curve_pos);
    } else {
      f.flux_now = ft.r * f.flux_const;
    }
  }
}

// Tidal and harmonic levels, cell by cell.
void update_tidal_levels(bnd_lists& b, const forcing_time& ft) {
  for (int n = 1; n <= b.ntidal; ++n) {
    tidal_bnd_record& tb = b.tidal_bnd(n);
    if (!made(tb)) continue;
    for (int j = 1; j <= tb.ncells; ++j) tb.wse_now(j) = tidal_cell_level(tb, j, ft.t, ft.t0);
    blend(tb.ncells, ft.r, tb.wse_start, tb.wse_now);
  }
}

// One level in time for the whole boundary, tilted by each cell's slope.
void update_level_curves(bnd_lists& b, diag_state& d, const forcing_time& ft, array1<real>& w) {
  int p = 0;
  for (int n = 1; n <= b.nwse; ++n) {
    wse_bnd_record& wb = b.wse_bnd(n);
    if (!made(wb)) continue;
    real level = wb.wse_const;
    if (wb.npts > 0) {
      plagr_fit(d, wb.npts, *wb.times, ft.t, 4, w, wb.curve_order, p, wb.curve_pos);
      level = plagr_eval(wb.npts, *wb.values, 4, w, p, wb.curve_pos);
    }
    level += wb.wse_offset;
    for (int j = 1; j <= wb.ncells; ++j) wb.wse_now(j) = level + wb.wse_slope(j);
    blend(wb.ncells, ft.r, wb.wse_start, wb.wse_now);
  }
}

// A level in time for every cell, from a (time, cell) table.
void update_cell_level_tables(bnd_lists& b, diag_state& d, const forcing_time& ft, array1<real>& w) {
  int p = 0;
  for (int n = 1; n <= b.nmwse; ++n) {
    mwse_bnd_record& mb = b.mwse_bnd(n);
    if (!made(mb)) continue;
    if (mb.npts > 0) plagr_fit(d, mb.npts, *mb.times, ft.t, 4, w, mb.curve_order, p, mb.curve_pos);
    for (int j = 1; j <= mb.ncells; ++j) {
      const real level = mb.npts > 0 ? column_value(*mb.values, j, w, p, mb.curve_pos) : 0.0f;
      mb.wse_now(j) = level + mb.wse_offset;
    }
    blend(mb.ncells, ft.r, mb.wse_start, mb.wse_now);
  }
}

// Levels and velocities in time for every cell. One order for both curves,
// each with its own window and weights.
void update_cell_flow_tables(bnd_lists& b, diag_state& d, const forcing_time& ft, array1<real>& w, array1<real>& wv) {
  int p = 0, pv = 0;
  for (int n = 1; n <= b.nmwse_vel; ++n) {
    mwse_vel_bnd_record& mb = b.mwse_vel_bnd(n);
    if (!made(mb)) continue;
    if (mb.npts > 0) plagr_fit(d, mb.npts, *mb.times, ft.t, 4, w, mb.curve_order, p, mb.curve_pos);
    if (mb.vel_npts > 0) plagr_fit(d, mb.vel_npts, *mb.vel_times, ft.t, 4, wv, mb.curve_order, pv, mb.vel_curve_pos);
    for (int j = 1; j <= mb.ncells; ++j) {
      const real level = mb.npts > 0 ? column_value(*mb.values, j, w, p, mb.curve_pos) : 0.0f;
      real uu = 0.0f, vv = 0.0f;
      if (mb.vel_npts > 0) {
        uu = column_value(*mb.u_values, j, wv, pv, mb.vel_curve_pos);
        vv = column_value(*mb.v_values, j, wv, pv, mb.vel_curve_pos);
      }
      mb.wse_now(j) = level + mb.wse_offset;
      mb.u_now(j) = uu;
      mb.v_now(j) = vv;
    }
    blend(mb.ncells, ft.r, mb.wse_start, mb.wse_now);
    blend(mb.ncells, ft.r, mb.u_start, mb.u_now);
    blend(mb.ncells, ft.r, mb.v_start, mb.v_now);
  }
}

// Nested boundaries from their parent simulations. Parent records first:
// the nested boundaries interpolate them.
void update_nested(model_run& run, real r) {
  bnd_lists& b = run.bnd;
  for (int n = 1; n <= b.nparent; ++n) {
    read_parent_wse(run, n);
    if (b.parent_sim(n).vel_on) read_parent_vel(run, n);
  }
  for (int n = 1; n <= b.nnest_wse; ++n) {
    nest_bnd_wse_update(run, bnd_nest_wse, n);
    nest_wse_bnd_record& nb = b.nest_wse_bnd(n);
    if (!made(nb)) continue;
    blend(nb.ncells, r, nb.wse_start, nb.wse_now);
  }
  // The level of this type is the parent's from the first step on; only
  // the velocities ramp.
  for (int n = 1; n <= b.nnest_wse_vel; ++n) {
    nest_bnd_wse_update(run, bnd_nest_wse_vel, n);
    nest_bnd_vel_update(run, n);
    nest_wse_vel_bnd_record& nb = b.nest_wse_vel_bnd(n);
    if (!made(nb)) continue;
    blend(nb.ncells, r, nb.u_start, nb.u_now);
    blend(nb.ncells, r, nb.v_start, nb.v_now);
  }
}

// Levels from a tidal database.
void update_database_levels(bnd_lists& b, const forcing_time& ft) {
  for (int n = 1; n <= b.ntdb_wse; ++n) {
    tdb_wse_bnd_record& tb = b.tdb_wse_bnd(n);
    if (!made(tb)) continue;
    for (int j = 1; j <= tb.ncells; ++j) tb.wse_now(j) = tdb_cell_level(tb, j, ft.t, ft.t0);
    blend(tb.ncells, ft.r, tb.wse_start, tb.wse_now);
  }
}

// Levels and velocities from a tidal database, the velocities turned from
// the database's axes into the grid's.
void update_database_flows(bnd_lists& b, const forcing_time& ft) {
  const real tt = ft.t + ft.t0;
  for (int n = 1; n <= b.ntdb_wse_vel; ++n) {
    tdb_wse_vel_bnd_record& tb = b.tdb_wse_vel_bnd(n);
    if (!made(tb)) continue;
    for (int j = 1; j <= tb.ncells; ++j) {
      real uu = 0.0f, vv = 0.0f;
      for (int k = 1; k <= tb.ncons; ++k) {
        const real a = (*tb.speed)(k) * tt + (*tb.eq_arg)(k);
        const real f = (*tb.nodal_factor)(k);
        uu += f * (*tb.u_amp)(j, k) * std::cos(a - (*tb.u_phase)(j, k));
        vv += f * (*tb.v_amp)(j, k) * std::cos(a - (*tb.v_phase)(j, k));
      }
      tb.wse_now(j) = tdb_cell_level(tb, j, ft.t, ft.t0);
      tb.u_now(j) = uu;
      tb.v_now(j) = vv;
    }
    rotate_vec(tb.ncells, tb.grid_angle_rad * rad_to_deg_tidal, tb.u_now, tb.v_now);
    blend(tb.ncells, ft.r, tb.wse_start, tb.wse_now);
    blend(tb.ncells, ft.r, tb.u_start, tb.u_now);
    blend(tb.ncells, ft.r, tb.v_start, tb.v_now);
  }
}

}  // namespace

double tidal_start_hours(const run_clock& c) { return tidal_origin_hours(c); }

void bnd_update(model_run& run) {
  bnd_lists& b = run.bnd;
  const forcing_time ft{run.clock.time_hours, run.clock.ramp_factor,
                        static_cast<real>(tidal_start_hours(run.clock))};
  if (b.bnd_wts.size() != 4) b.bnd_wts = array1<real>(4, 0.0f);
  if (b.bnd_wts_vel.size() != 4) b.bnd_wts_vel = array1<real>(4, 0.0f);
  for (int m = 1; m <= 4; ++m) b.bnd_wts(m) = b.bnd_wts_vel(m) = 0.0f;

  update_flux_totals(b, run.diag, ft, b.bnd_wts);
  update_tidal_levels(b, ft);
  update_level_curves(b, run.diag, ft, b.bnd_wts);
  update_cell_level_tables(b, run.diag, ft, b.bnd_wts);
  update_cell_flow_tables(b, run.diag, ft, b.bnd_wts, b.bnd_wts_vel);
  update_nested(run, ft.r);
  update_database_levels(b, ft);
  update_database_flows(b, ft);
}

}  // namespace xur
