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

// The sum of the strings' levels at their middle cells, each blended by the
// ramp with its start level, and their count.
struct level_sum {
  curve_reader curve;
  real t_h, t0, ramp;
  real sum = 0.0f;
  int count = 0;

  void add(real forced, const array1<real>& base, int m) {
    sum += ramp * forced + (1.0f - ramp) * cell_value(base, m);
    ++count;
  }
};

// Each kind that forces a level adds its strings' middle levels by its own
// records: the tidal constituents, the constant or curve, the level series,
// the parent's level now, the database's constituents.
void add_middle_level(level_sum& s, const tidal_bnd_record& tb) {
  const int m = middle(tb.ncells);
  if (tb.wse_slope.size() < m || tb.phase_lag.size1() < m) return;  // not set up: the forcing skips it too
  s.add(tidal_cell_level(tb, m, s.t_h, s.t0), tb.wse_start, m);
}

void add_middle_level(level_sum& s, const wse_bnd_record& wb) {
  real v = wb.wse_const;
  if (wb.npts > 0 && wb.times && wb.values) {
    v = s.curve.single(wb.npts, *wb.times, *wb.values, wb.curve_order, wb.curve_pos);
  }
  s.add(v + wb.wse_offset, wb.wse_start, middle(wb.ncells));
}

void add_middle_level(level_sum& s, const mwse_bnd_record& mb) {
  const int m = middle(mb.ncells);
  s.add(multi_level(s.curve, mb, m), mb.wse_start, m);
}

void add_middle_level(level_sum& s, const mwse_vel_bnd_record& mb) {
  const int m = middle(mb.ncells);
  s.add(multi_level(s.curve, mb, m), mb.wse_start, m);
}

// The parent's level alone, not blended by the ramp.
void add_middle_level(level_sum& s, const nest_wse_bnd_record& nb) {
  s.sum += cell_value(nb.wse_now, middle(nb.ncells));
  ++s.count;
}

void add_middle_level(level_sum& s, const nest_wse_vel_bnd_record& nb) {
  const int m = middle(nb.ncells);
  s.add(cell_value(nb.wse_now, m), nb.wse_start, m);
}

template <class R>
void add_database_level(level_sum& s, const R& tb) {
  const int m = middle(tb.ncells);
  if (tb.ncons > 0 && (!tb.amp || tb.amp->size1() < m)) return;
  s.add(tdb_cell_level(tb, m, s.t_h, s.t0), tb.wse_start, m);
}
void add_middle_level(level_sum& s, const tdb_wse_bnd_record& tb) { add_database_level(s, tb); }
void add_middle_level(level_sum& s, const tdb_wse_vel_bnd_record& tb) { add_database_level(s, tb); }

}  // namespace

real tide_mean_at(model_run& run, real t) {
  const real t_h = t / 3600.0f;
  level_sum s{curve_reader{run.diag, t_h}, t_h, static_cast<real>(tidal_origin_hours(run.clock)),
              run.clock.ramp_factor};
  for_each_bnd_kind(run.bnd, [&](auto kind, const auto& list, int count) {
    constexpr bnd_behaviour behaviour = decltype(kind)::behaviour;
    if constexpr (behaviour == bnd_behaviour::level || behaviour == bnd_behaviour::level_and_current) {
      for (int n = 1; n <= count; ++n) add_middle_level(s, list(n));
    }
  });
  return s.sum / static_cast<real>(s.count > 1 ? s.count : 1);
}

}  // namespace xur
