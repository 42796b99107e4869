// Set-up of the boundaries with a series per cell: the level series of a
// multiple water-level string, and with them the u and v series of a
// string that also prescribes currents. Each series is smoothed across
// the string (every time step's row) and then in time (every cell's
// column); a window narrows at the ends of a row or column, so it never
// reaches past the string or the series however wide it is. An even
// window is raised by one and the odd width stored back for the summary.
//
// Smoothing across the string needs a window of more than 2; in time any
// positive window counts.

#include <memory>

#include "boundary/forcing/curve_readers.h"
#include "boundary/setup/bnd_type_setup.h"
#include "numerics/series.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Every row values(t, 1..ncells), t = 1..ntimes, through the smoother.
void smooth_rows(int iter, int& width, int ntimes, int ncells, array2<real>& values) {
  if (iter <= 0 || width <= 2 || ncells < 1) return;
  array1<real> row(ncells);
  for (int t = 1; t <= ntimes; ++t) {
    for (int k = 1; k <= ncells; ++k) row(k) = values(t, k);
    smooth_moving_avg(iter, width, ncells, row);
    for (int k = 1; k <= ncells; ++k) values(t, k) = row(k);
  }
}

// Every column values(1..ntimes, k), k = 1..ncells, through the smoother.
void smooth_columns(int iter, int& width, int ntimes, int ncells, array2<real>& values) {
  if (iter <= 0 || width <= 0 || ncells < 1 || ntimes < 1) return;
  array1<real> column(ntimes);
  for (int k = 1; k <= ncells; ++k) {
    for (int t = 1; t <= ntimes; ++t) column(t) = values(t, k);
    smooth_moving_avg(iter, width, ntimes, column);
    for (int t = 1; t <= ntimes; ++t) values(t, k) = column(t);
  }
}

template <class R>
void read_levels(model_run& run, R& r) {
  r.times = std::make_shared<array1<real>>();
  r.values = std::make_shared<array2<real>>();
  const array1<int> none;
  read_multi_wse_curves(run, r.data_file, r.data_path, r.ncells, r.ncells > 0 ? *r.cells : none, r.npts, *r.times,
                        *r.values);
}

}  // namespace

void mwse_bnd_setup(model_run& run, int n) {
  mwse_bnd_record& r = run.bnd.mwse_bnd(n);
  read_levels(run, r);
  smooth_rows(r.space_smooth_iter, r.space_smooth_width, r.npts, r.ncells, *r.values);
  smooth_columns(r.time_smooth_iter, r.time_smooth_width, r.npts, r.ncells, *r.values);
  r.wse_now = array1<real>(r.ncells, 0.0f);
  r.wse_start = array1<real>(r.ncells, 0.0f);
}

void mwse_vel_bnd_setup(model_run& run, int n) {
  mwse_vel_bnd_record& r = run.bnd.mwse_vel_bnd(n);
  read_levels(run, r);
  r.vel_times = std::make_shared<array1<real>>();
  r.u_values = std::make_shared<array2<real>>();
  r.v_values = std::make_shared<array2<real>>();
  const array1<int> none;
  read_multi_vel_curves(run, r.vel_data_file, r.vel_data_path, r.ncells, r.ncells > 0 ? *r.cells : none, r.vel_npts,
                        *r.vel_times, *r.u_values, *r.v_values);

  smooth_rows(r.space_smooth_iter, r.space_smooth_width, r.npts, r.ncells, *r.values);
  smooth_rows(r.vel_space_smooth_iter, r.vel_space_smooth_width, r.vel_npts, r.ncells, *r.u_values);
  smooth_rows(r.vel_space_smooth_iter, r.vel_space_smooth_width, r.vel_npts, r.ncells, *r.v_values);
  smooth_columns(r.time_smooth_iter, r.time_smooth_width, r.npts, r.ncells, *r.values);
  smooth_columns(r.vel_time_smooth_iter, r.vel_time_smooth_width, r.vel_npts, r.ncells, *r.u_values);
  smooth_columns(r.vel_time_smooth_iter, r.vel_time_smooth_width, r.vel_npts, r.ncells, *r.v_values);

  for (auto* a : {&r.wse_now, &r.u_now, &r.v_now, &r.wse_start, &r.u_start, &r.v_start}) {
    *a = array1<real>(r.ncells, 0.0f);
  }
}

}  // namespace xur
