// The per-step update of the gridded wind and pressure: snapshots are read
// only when the model time has passed the later record, interpolated onto
// the cells and turned into the grid's axes; the fields the flow reads are
// then formed from the two records, the ramp, the smoothing, the stress law
// and the pressure gradient.

#include <algorithm>
#include <cmath>

#include "numerics/smoothing.h"
#include "frame/dates.h"
#include "met/met_field.h"
#include "met/met_file_readers.h"
#include "met/met_forcing.h"
#include "met/wind_grid_interp.h"
#include "met/wind_laws.h"
#include "numerics/gradient_evaluation.h"
#include "numerics/series.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Times at or before t1 take the earlier record and times past t2 the later one, so a run beyond
// the last snapshot holds that snapshot instead of extrapolating. The two tests also cover t1 ==
// t2, the state after a failed dated read, so the division further down never sees a zero
// interval.
void one_field(real t, real t1, real t2, real factor, int n, array1<real>& out, const array1<real>& a,
               const array1<real>& b) {
  if (t <= t1) {
    for (int k = 1; k <= n; ++k) out(k) = a(k) * factor;
  } else if (t > t2) {
    for (int k = 1; k <= n; ++k) out(k) = b(k) * factor;
  } else {
    // With t1 = 3, t2 = 6 and t = 4, w is 1/3: two thirds of the earlier record plus one third of
    // the later, both times factor.
    const real w = std::clamp((t - t1) / (t2 - t1), 0.0f, 1.0f);
    const real wa = (1.0f - w) * factor, wb = w * factor;
    for (int k = 1; k <= n; ++k) out(k) = a(k) * wa + b(k) * wb;
  }
}

// Works in place on the whole array, so it must run once per snapshot read. Callers skip it after
// a failed read, because the held snapshot already carries the factor.
void scale(array2<real>& a, real f) {
  real* p = a.data();
  const long long n = static_cast<long long>(a.size1()) * a.size2();
  for (long long k = 0; k < n; ++k) p[k] *= f;
}

void copy_cells(int n, const array1<real>& from, array1<real>& to) {
  for (int k = 1; k <= n; ++k) to(k) = from(k);
}

// Kept in double: a day number near 45000 in single precision resolves only about 5.6 minutes.
double start_day_of(const run_clock& c) {
  return days_since_1899(c.start_year, c.start_month, c.start_day) +
         (c.start_hour * 3600.0 + c.start_minute * 60.0 + c.start_second) / 86400.0;
}

}  // namespace

void time_interp_fields(real t, real t1, real t2, real factor, int n, array1<real>& out, const array1<real>& a,
                        const array1<real>& b) {
  if (n < 1) return;
  one_field(t, t1, t2, factor, n, out, a, b);
}

void time_interp_fields(real t, real t1, real t2, real factor, int n, array1<real>& out1, const array1<real>& a1,
                        const array1<real>& b1, array1<real>& out2, const array1<real>& a2, const array1<real>& b2) {
  if (n < 1) return;
  one_field(t, t1, t2, factor, n, out1, a1, b1);
  one_field(t, t1, t2, factor, n, out2, a2, b2);
}

// Advances the records to bracket the model time, then forms the cell fields from them. The record
// times live in the settings and the records in the gridded state, so both persist from one step
// to the next.
void met_field_update(model_run& run) {
  met_params& m = run.met.settings;
  met_pres_vars& mp = run.met.pressure;
  met_field_state& s = run.met.gridded;
  met_fields& out = run.met.fields;
  // Nothing to update before met_field_init has set the forcing up.
  if (s.wind_interp_cell.empty()) return;
  const run_clock& c = run.clock;
  const int nc = run.geometry.ncells, nd = run.geometry.ncellsD;
  const real angle = run.grid.grid_angle;
  const wind_validity wind_ok{m.undef_velocity, m.velocity_min, m.velocity_max, m.default_velocity};
  const wind_validity pres_ok{mp.undef_pressure, mp.pressure_min, mp.pressure_max, mp.default_pressure};

  const real f = m.wind_factor * wind_height_correction(m.anemometer_height);
  // The margin of 0.036 s makes a record dated exactly at the model time count as passed, so the
  // following snapshot is fetched already.
  const real tstar = c.time_hours + 1e-5f;
  const double start = start_day_of(c);

  // The later wind record becomes the earlier one and the snapshot in the
  // wind-grid arrays the later one; a failed read leaves the snapshot as it
  // was, so the record is held.
  auto next_wind_record = [&]() {
    // The copy must come before the interpolation, which overwrites windx2 and windy2. The copied
    // values are already in the grid's axes, so only the new record is rotated.
    copy_cells(nd, s.windx2, s.windx1);
    copy_cells(nd, s.windy2, s.windy1);
    interp_wind_b(nd, s.wind_interp_cell, s.wind_interp_wgt, wind_ok, s.wind_grid_u, s.windx2, s.wind_grid_v,
                  s.windy2);
    rotate_vec(nc, angle, s.windx2, s.windy2);
  };

  const bool single = m.wind_field_type == field_single || m.wind_field_type == field_stress_single;
  // The clock starts one increment before zero because read_met_single adds the increment before
  // reading. With 3 h steps and model time 0 the later time goes -3, 0, 3, which leaves records at
  // 0 and 3 h. A fleet file replaces the value with its own dates.
  if ((m.wind_field_type == field_fleet || single) && !s.records_started) m.wind_time_next = -m.met_time_increment;
  s.records_started = true;

  int status = 0;
  if (m.wind_field_type == field_oceanweather || m.wind_field_type == field_fleet) {
    while (m.wind_time_next < tstar && status == 0) {
      m.wind_time_prev = m.wind_time_next;
      status = m.wind_field_type == field_fleet
                   ? read_met_fleet(run.diag, s.wind_in, start, m.wind_time_next, s.wind_grid_u, s.wind_grid_v)
                   : read_oceanweather_wind(run.diag, s.wind_in, start, m.wind_time_next, s.wind_grid_u,
                                            s.wind_grid_v);
      if (status == 0) scale(s.wind_grid_u, f), scale(s.wind_grid_v, f);
      // Runs after a failed read too: both records then hold the same snapshot and the wind stays
      // constant.
      next_wind_record();
    }
    if (m.wind_field_type == field_oceanweather && mp.pres_field_on) {
      // Reset so that the end of the wind file does not keep the pressure file from being read.
      status = 0;
      while (mp.pres_time_next < tstar && status == 0) {
        mp.pres_time_prev = mp.pres_time_next;
        copy_cells(nd, s.pressatm2, s.pressatm1);
        status = read_oceanweather_pressure(run.diag, s.pres_in, start, mp.pres_time_next, s.wind_grid_p);
        interp_wind_a(nd, s.wind_interp_cell, s.wind_interp_wgt, pres_ok, s.wind_grid_p, s.pressatm2);
      }
    }
  } else if (single) {
    while (m.wind_time_next < tstar && status == 0) {
      m.wind_time_prev = mp.pres_time_prev = m.wind_time_next;
      status = read_met_single(run.diag, s.wind_in, m.wind_time_next, s.wind_grid_u, s.wind_grid_v, s.wind_grid_p,
                               m.met_time_increment);
      if (status == 0) scale(s.wind_grid_u, f), scale(s.wind_grid_v, f);
      // Wind and pressure come from the same lines, so they share one clock.
      mp.pres_time_next = m.wind_time_next;
      next_wind_record();
      if (mp.pres_field_on) {
        copy_cells(nd, s.pressatm2, s.pressatm1);
        interp_wind_a(nd, s.wind_interp_cell, s.wind_interp_wgt, pres_ok, s.wind_grid_p, s.pressatm2);
      }
    }
  }

  if (m.wind_field_on) {
    time_interp_fields(c.time_hours, m.wind_time_prev, m.wind_time_next, c.ramp_factor, nd, out.windx, s.windx1,
                       s.windx2, out.windy, s.windy1, s.windy2);
    // Smoothing comes before the stress law, so the stress follows from the smoothed wind.
    smooth_flow_pair(run, out.windx, out.windy, mp.wind_smooth_iter);
    // The records already hold stresses for this type, so they are copied without a drag law.
    if (m.wind_field_type == field_stress_single) {
      for (int i = 1; i <= nc; ++i) out.tauwindx(i) = out.windx(i), out.tauwindy(i) = out.windy(i);
    } else if (m.ref_frame == frame_eulerian) {
      for (int i = 1; i <= nc; ++i) {
        const real w = std::sqrt(out.windx(i) * out.windx(i) + out.windy(i) * out.windy(i));
        // The stress grows with the square of the speed, apart from the drag coefficient. As the
        // ramp scales the wind, a ramp of 0.5 turns 20 into 10 and quarters the stress before the
        // coefficient changes.
        const real cs = m.stress_factor * w * wind_drag_coef(w, m.drag_coef_factor);
        out.tauwindx(i) = cs * out.windx(i);
        out.tauwindy(i) = cs * out.windy(i);
      }
    }
  }

  if (mp.pres_field_on) {
    time_interp_fields(c.time_hours, mp.pres_time_prev, mp.pres_time_next, c.ramp_factor, nd, out.pressatm,
                       s.pressatm1, s.pressatm2);
    // Pressure ramps from the ambient value, not from zero. With a ramp of 0.25, 98000 Pa and an
    // ambient 101325 Pa the cell gets 24500 + 75993.75 = 100493.75 Pa.
    const real ambient = (1.0f - c.ramp_factor) * m.ambient_pressure;
    for (int i = 1; i <= nd; ++i) out.pressatm(i) += ambient;
    // Taken after the blend, so the gradient is ramped as well; the smoothing then acts on the
    // gradient and leaves the pressure itself as it is.
    gradient_limited(run, run.der_state.grad_op_all, 0, out.pressatm, out.pressatm_gradx, out.pressatm_grady);
    smooth_flow_pair(run, out.pressatm_gradx, out.pressatm_grady, mp.pres_smooth_iter);
  }
}

}  // namespace xur
