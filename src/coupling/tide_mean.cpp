#include "coupling/tide_mean.h"

#include "numerics/lagrange_interpolation.h"
#include "numerics/tidal_levels.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The middle cell of a boundary of n cells.
int middle(int n) { return n / 2 > 0 ? n / 2 : 1; }

// A per-cell level; 0 where the boundary's set-up made no such array.
real cell_value(const array1<real>& a, int m) { return m <= a.size() ? a(m) : 0.0f; }

// Lagrange interpolation at t_h of the curve (times, column col of values),
// from a copy of the saved window start.
struct curve_reader {
  diag_state& d;
  real t_h;
  array1<real> w = array1<real>(3, 0.0f);

  real single(int npts, const array1<real>& times, const array1<real>& values, int order, int saved_start) {
    int start = saved_start, k = 0;
    plagr_fit(d, npts, times, t_h, 3, w, order, k, start);
    real v = 0.0f;
    for (int i = 0; i <= k; ++i) v += w(i + 1) * values(start + i);
    return v;
  }
  real column(int npts, const array1<real>& times, const array2<real>& values, int col, int order,
              int saved_start) {
    int start = saved_start, k = 0;
    plagr_fit(d, npts, times, t_h, 3, w, order, k, start);
    real v = 0.0f;
    for (int i = 0; i <= k; ++i) v += w(i + 1) * values(start + i, col);
    return v;
  }
};

template <class R>
real multi_level(curve_reader& c, const R& b, int m) {
  if (b.npts < 1 || !b.times || !b.values) return b.wse_offset;
  return c.column(b.npts, *b.times, *b.values, m, b.curve_order, b.curve_pos) + b.wse_offset;
}

}  // namespace

real tide_mean_at(model_run& run, real t) {
  const bnd_lists& b = run.bnd;
  const real t_h = t / 3600.0f;
  const real r = run.clock.ramp_factor;
  const real t0 = static_cast<real>(tidal_origin_hours(run.clock));
  curve_reader curve{run.diag, t_h};
  real sum = 0.0f;
  int count = 0;
  auto add = [&](real forced, const array1<real>& base, int m) {
    sum += r * forced + (1.0f - r) * cell_value(base, m);
    ++count;
  };

  for (int n = 1; n <= b.ntidal; ++n) {
    const tidal_bnd_record& tb = b.tidal_bnd(n);
    const int m = middle(tb.ncells);
    if (tb.wse_slope.size() < m || tb.phase_lag.size1() < m) continue;  // not set up: the forcing skips it too
    add(tidal_cell_level(tb, m, t_h, t0), tb.wse_start, m);
  }
  for (int n = 1; n <= b.nwse; ++n) {
    const wse_bnd_record& wb = b.wse_bnd(n);
    real v = wb.wse_const;
    if (wb.npts > 0 && wb.times && wb.values) {
      v = curve.single(wb.npts, *wb.times, *wb.values, wb.curve_order, wb.curve_pos);
    }
    add(v + wb.wse_offset, wb.wse_start, middle(wb.ncells));
  }
  for (int n = 1; n <= b.nmwse; ++n) {
    const mwse_bnd_record& mb = b.mwse_bnd(n);
    const int m = middle(mb.ncells);
    add(multi_level(curve, mb, m), mb.wse_start, m);
  }
  for (int n = 1; n <= b.nmwse_vel; ++n) {
    const mwse_vel_bnd_record& mb = b.mwse_vel_bnd(n);
    const int m = middle(mb.ncells);
    add(multi_level(curve, mb, m), mb.wse_start, m);
  }
  for (int n = 1; n <= b.nnest_wse; ++n) {
    const nest_wse_bnd_record& nb = b.nest_wse_bnd(n);
    sum += cell_value(nb.wse_now, middle(nb.ncells));
    ++count;
  }
  for (int n = 1; n <= b.nnest_wse_vel; ++n) {
    const nest_wse_vel_bnd_record& nb = b.nest_wse_vel_bnd(n);
    const int m = middle(nb.ncells);
    add(cell_value(nb.wse_now, m), nb.wse_start, m);
  }
  for (int n = 1; n <= b.ntdb_wse; ++n) {
    const tdb_wse_bnd_record& tb = b.tdb_wse_bnd(n);
    const int m = middle(tb.ncells);
    if (tb.ncons > 0 && (!tb.amp || tb.amp->size1() < m)) continue;
    add(tdb_cell_level(tb, m, t_h, t0), tb.wse_start, m);
  }
  for (int n = 1; n <= b.ntdb_wse_vel; ++n) {
    const tdb_wse_vel_bnd_record& tb = b.tdb_wse_vel_bnd(n);
    const int m = middle(tb.ncells);
    if (tb.ncons > 0 && (!tb.amp || tb.amp->size1() < m)) continue;
    add(tdb_cell_level(tb, m, t_h, t0), tb.wse_start, m);
  }
  return sum / static_cast<real>(count > 1 ? count : 1);
}

}  // namespace xur
