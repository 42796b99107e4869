#include "boundary/forcing/nest_update.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/listing_files.h"
#include "frame/series_cut.h"
#include "frame/text.h"
#include "numerics/lagrange_interpolation.h"
#include "output/out_files.h"
#include "output/tsd_writer.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr real no_level = -999.0f;

// One window of a boundary: its times, one or two tables (cell, record)
// and the parent's window it takes records from.
struct nest_window {
  int order;
  array1<real>& times;
  array2<real>& a;
  array2<real>* b;
  const array1<real>& ptimes;
  const array2<real>& pa;
  const array2<real>* pb;
  int porder;
  real fill;
  bool echo;
  const std::string& echo_file;
  const char* title;
};

template <class R>
void take_record(const R& r, const parent_sim_record& p, nest_window& w, int from, int to) {
  w.times(to) = w.ptimes(from);
  interp_parent_points(p.npar, r.ncells, *r.interp_index, *r.interp_weight, w.fill, &w.pa(1, from), &w.a(1, to));
  if (w.b) {
    interp_parent_points(p.npar, r.ncells, *r.interp_index, *r.interp_weight, w.fill, &(*w.pb)(1, from),
                         &(*w.b)(1, to));
  }
}

template <class R>
void echo_row(model_run& run, const R& r, nest_window& w, int k) {
  if (!w.echo) return;
  const int per_cell = w.b ? 2 : 1;
  array1<real>& row = run.bnd.nest_echo_row;
  if (row.size() < per_cell * r.ncells) row.resize(per_cell * r.ncells);
  for (int i = 1; i <= r.ncells; ++i) {
    if (w.b) {
      row(2 * i - 1) = w.a(i, k);
      row(2 * i) = (*w.b)(i, k);
    } else {
      row(i) = w.a(i, k);
    }
  }
  append_timeseries(run.diag, w.echo_file, per_cell * r.ncells, w.times(k) * 3600.0f, row);
}

// The run's start as a day number in double.
double start_day(const run_clock& c) {
  if (c.start_year == 0) return static_cast<double>(c.start_day_number);
  return days_since_1899(c.start_year, c.start_month, c.start_day) +
         (c.start_hour * 3600.0 + c.start_minute * 60.0 + c.start_second) / 86400.0;
}

// Starts the echo of a window at its first fill. A run from a cold start
// writes the file afresh. A continued run writes on the file of the run it
// continues: the window is filled anew around the join, so its rows from
// the window's first time on, which that run echoed already (and an earlier
// run's past the join, from a later hot start), go, and the run echoes them
// again; the rows before stay. Without a file of its own to write on, the
// continued run starts one.
void start_echo(model_run& run, const nest_window& w, int ncells) {
  if (!run.hotstart.cold_start && path_exists(w.echo_file)) {
    // Only a series of ours is written on; anything else stops the run.
    refuse_foreign_listing(run.diag, w.b ? "VEL_OUTPUT_FILE" : "WSE_OUTPUT_FILE", "a boundary series file of XUR",
                           w.echo_file, [](const std::string& line) { return line == "TIME_SERIES"; });
    continue_series(run, w.echo_file);
    // A row is its time in seconds and then its values; the header's lines
    // open with a word or a quote.
    continued_series_cut(run, w.echo_file, static_cast<double>(w.times(1)) - 1.0e-6,
                         [](const std::string& line, double& hours) {
                           double seconds = 0.0;
                           if (!leading_time(line, seconds)) return false;
                           hours = seconds / 3600.0;
                           return true;
                         });
    return;
  }
  write_timeseries_header(run.diag, w.echo_file, w.title, "Unassigned", (w.b ? 2 : 1) * ncells, 0,
                          start_day(run.clock));
}

// Fills the window at the first call, then moves it on while the time
// passes its record max(order, 2).
template <class R>
void move_window(model_run& run, const R& r, const parent_sim_record& p, nest_window& w, real t) {
  const int nb = w.order + 1, np = w.porder + 1;
  if (w.times(2) < 1e-5f) {
    for (int k = 1; k <= nb; ++k) take_record(r, p, w, k, k);
    if (w.echo) {
      start_echo(run, w, r.ncells);
      for (int k = 1; k <= nb; ++k) echo_row(run, r, w, k);
    }
  }
  const int m = std::max(w.order, 2);
  while (t > w.times(m)) {
    int v = 0;
    for (int k = 1; k <= np && v == 0; ++k) {
      if (w.ptimes(k) > w.times(nb)) v = k;
    }
    // The parent holds its last record: the window stays while the time
    // has not passed it (the parent stops the run past it).
    if (v == 0) break;
    for (int k = 1; k < nb; ++k) {
      w.times(k) = w.times(k + 1);
      for (int i = 1; i <= r.ncells; ++i) w.a(i, k) = w.a(i, k + 1);
      if (w.b) {
        for (int i = 1; i <= r.ncells; ++i) (*w.b)(i, k) = (*w.b)(i, k + 1);
      }
    }
    take_record(r, p, w, v, nb);
    echo_row(run, r, w, nb);
  }
}

// Lagrange weights over the window at t: effective order e = min(order,
// 2, nb - 1), first record s, weights c(1..e+1).
int time_weights(model_run& run, const array1<real>& times, int order, real t, int& s) {
  array1<real>& c = run.bnd.nest_time_wts;
  if (c.size() != 3) c = array1<real>(3, 0.0f);
  int e = 0;
  s = 1;
  plagr_fit(run.diag, times.size(), times, t, 3, c, std::min(order, 2), e, s);
  return e;
}

template <class R>
void wse_update(model_run& run, R& r) {
  const parent_sim_record& p = run.bnd.parent_sim(r.parent);
  const real t = run.clock.time_hours;
  nest_window w{r.curve_order, r.times, r.values, nullptr, p.times, p.values, nullptr, p.curve_order, no_level,
                r.wse_out_on, r.wse_out_file, "Boundary WSE"};
  move_window(run, r, p, w, t);

  const int nb = r.curve_order + 1;
  if (t <= r.times(1) + 1e-5f) {
    for (int i = 1; i <= r.ncells; ++i) r.wse_now(i) = r.values(i, 1);
  } else if (t >= r.times(nb)) {
    for (int i = 1; i <= r.ncells; ++i) r.wse_now(i) = r.values(i, nb);
  } else {
    int s = 1;
    const int e = time_weights(run, r.times, r.curve_order, t, s);
    const array1<real>& c = run.bnd.nest_time_wts;
    for (int i = 1; i <= r.ncells; ++i) {
      real sum = 0.0f, csum = 0.0f;
      for (int j = 1; j <= e + 1; ++j) {
        const real value = r.values(i, s + j - 1);
        if (value > -99.0f) {
          sum += c(j) * value;
          csum += c(j);
        }
      }
      r.wse_now(i) = std::fabs(csum) < 1e-15f ? no_level : sum / csum;
    }
  }

  // Wet cells without a level are gaps; dry cells keep what they have.
  array1<int>& gap = run.bnd.nest_gaps;
  if (gap.size() < r.ncells) gap.resize(r.ncells);
  bool any = false;
  const array1<int>& wet = run.flow.iwet;
  for (int i = 1; i <= r.ncells; ++i) {
    const int c = (*r.cells)(i);
    gap(i) = (c <= wet.size() && wet(c) == 1 && r.wse_now(i) == no_level) ? 1 : 0;
    any = any || gap(i) == 1;
  }
  if (any) fill_string_gaps(run.diag, r.ncells, gap, r.wse_now);
}

void velocity_warning(model_run& run, const nest_wse_vel_bnd_record& r, int i, const char* heading) {
  ff::list index, coeff;
  index << "   Interpolation Index: ";
  for (int k = 1; k <= r.interp_npts + 1; ++k) index << (*r.interp_index)(k, i);
  coeff << "   Interpolation Coeff: ";
  for (int k = 1; k <= r.interp_npts; ++k) coeff << (*r.interp_weight)(k, i);
  diag_warning(run.diag, heading, ff::list() << "   Cell: " << i,
               ff::list() << "   Velocities: " << r.u_now(i) << r.v_now(i), index, coeff);
}

void check_velocities(model_run& run, const nest_wse_vel_bnd_record& r, const char* heading) {
  for (int i = 1; i <= r.ncells; ++i) {
    if (std::fabs(r.u_now(i)) > 3.0f || std::fabs(r.v_now(i)) > 3.0f) velocity_warning(run, r, i, heading);
  }
}

}  // namespace

void interp_parent_points(int npar, int ncells, const array2<int>& index, const array2<real>& weights, real fill,
                          const real* record, real* out) {
  for (int i = 1; i <= ncells; ++i) {
    const int n = index(1, i);
    real sum = 0.0f, wsum = 0.0f;
    for (int j = 1; j <= n; ++j) {
      const int pt = index(j + 1, i);
      if (pt < 1 || pt > npar) continue;
      const real value = record[pt - 1];
      if (value > -90.0f) {
        sum += weights(j, i) * value;
        wsum += weights(j, i);
      }
    }
    out[i - 1] = wsum < 1e-4f ? fill : sum / wsum;
  }
}

void fill_string_gaps(diag_state& d, int ncells, const array1<int>& gap, array1<real>& values) {
  for (int i = 1; i <= ncells; ++i) {
    if (gap(i) != 1) continue;
    int below = 0, above = 0;
    for (int k = i - 1; k >= 1 && below == 0; --k) {
      if (gap(k) != 1) below = k;
    }
    for (int k = i + 1; k <= ncells && above == 0; ++k) {
      if (gap(k) != 1) above = k;
    }
    if (below > 0 && above > 0) {
      const real w = std::clamp(static_cast<real>(i - below) / static_cast<real>(above - below), 0.0f, 1.0f);
      values(i) = (1.0f - w) * values(below) + w * values(above);
    } else if (below > 0) {
      values(i) = values(below);
    } else if (above > 0) {
      values(i) = values(above);
    } else {
      // A level of -999 m would be imposed on a wet cell.
      diag_error(d, "Could not fill-in gap", ff::list() << "  Boundary String Cell:" << i,
                 "  No cell of the string has a level from the parent simulation");
    }
  }
}

void nest_bnd_wse_update(model_run& run, int type, int n) {
  if (type == bnd_nest_wse) {
    nest_wse_bnd_record& r = run.bnd.nest_wse_bnd(n);
    if (r.interp_index) wse_update(run, r);
  } else {
    nest_wse_vel_bnd_record& r = run.bnd.nest_wse_vel_bnd(n);
    if (r.interp_index) wse_update(run, r);
  }
}

void nest_bnd_vel_update(model_run& run, int n) {
  nest_wse_vel_bnd_record& r = run.bnd.nest_wse_vel_bnd(n);
  if (!r.interp_index) return;
  const parent_sim_record& p = run.bnd.parent_sim(r.parent);
  const real t = run.clock.time_hours;
  nest_window w{r.vel_curve_order, r.vel_times, r.u_values, &r.v_values, p.vel_times, p.u_values, &p.v_values,
                p.vel_curve_order, 0.0f, r.vel_out_on, r.vel_out_file, "Boundary Vel"};
  move_window(run, r, p, w, t);

  const int nb = r.vel_curve_order + 1;
  if (t <= r.vel_times(1)) {
    for (int i = 1; i <= r.ncells; ++i) {
      r.u_now(i) = r.u_values(i, 1);
      r.v_now(i) = r.v_values(i, 1);
    }
    check_velocities(run, r, "Large forcing velocities");
  } else if (t >= r.vel_times(nb)) {
    for (int i = 1; i <= r.ncells; ++i) {
      r.u_now(i) = r.u_values(i, nb);
      r.v_now(i) = r.v_values(i, nb);
    }
    check_velocities(run, r, "Large forcing velocities found");
  } else {
    int s = 1;
    const int e = time_weights(run, r.vel_times, r.vel_curve_order, t, s);
    const array1<real>& c = run.bnd.nest_time_wts;
    for (int i = 1; i <= r.ncells; ++i) {
      real u = 0.0f, v = 0.0f;
      for (int j = 1; j <= e + 1; ++j) {
        u += c(j) * r.u_values(i, s + j - 1);
        v += c(j) * r.v_values(i, s + j - 1);
      }
      r.u_now(i) = u;
      r.v_now(i) = v;
    }
    check_velocities(run, r, "Large forcing velocities found");
  }
  check_velocities(run, r, "Large forcing velocities found");
}

}  // namespace xur
