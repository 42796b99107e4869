// The per-step forcing of the spatially constant curves and the met
// stations, and the drag of the wind relative to the current.
//
// Every series is interpolated linearly in time (order 1 over a buffer of
// three weights), its window start kept from step to step, and held at its
// end values outside its range.
//
// Kinematic wind stress (m^2/s^2) of a 10 m wind W, the 0.0012 carrying the
// ratio of the air's density to the water's:
//   tau = stress_factor x Cd(|W|) x |W| x W
// The curve's wind is not ramped and its stress takes the ramp once; the
// stations' winds are ramped, so their stress grows with the ramp squared.
//
// Inverse barometer: a pressure p of the curve below the ambient pressure
// raises the forced water level of the boundaries that take it by
//   d = (p_ambient - p) x ramp / (g rho)
// which the boundary forcing adds (bnd_barometric_level) after its update
// has set the level afresh for the step.
//
// Relative-wind drag (LAGRANGIAN frame), per cell, implicit in the velocity:
//   W_r = W - u + u_s   (u_s the wave and roller mass-flux velocity)
//   wind_drag_term = ramp x stress_factor x |W_r| x Cd(|W_r|) x areap   (m^3/s)

#include <cmath>

#include "frame/constants.h"
#include "frame/diag.h"
#include "met/met_forcing.h"
#include "met/met_records.h"
#include "met/met_stations.h"
#include "met/wind_laws.h"
#include "numerics/lagrange_interpolation.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr int buffer = 3;

array1<real>& weights(model_run& run) {
  array1<real>& w = run.met.curves.weights;
  if (w.size() != buffer) w.resize(buffer, 0.0f);
  return w;
}

// Weights of the run's time on `times` (linear); returns the order used.
int fit_now(model_run& run, int n, const array1<real>& times, int& start) {
  int order = 0;
  plagr_fit(run.diag, n, times, run.clock.time_hours, buffer, weights(run), 1, order, start);
  return order;
}

real eval_now(const model_run& run, int n, const array1<real>& values, int order, int start) {
  return plagr_eval(n, values, buffer, run.met.curves.weights, order, start);
}

// tau / W: stress_factor x |W| x Cd(|W|).
real stress_per_wind(const met_params& m, real wx, real wy) {
  const real w = std::sqrt(wx * wx + wy * wy);
  return m.stress_factor * w * wind_drag_coef(w, m.drag_coef_factor);
}

}  // namespace

void wind_curve_update(model_run& run) {
  met_params& m = run.met.settings;
  const met_curve_work& c = run.met.curves;
  if (m.wind_curve_n < 1) return;
  const int order = fit_now(run, m.wind_curve_n, c.wcurve_time, m.wind_curve_start);
  m.curve_windx = eval_now(run, m.wind_curve_n, c.wcurve_x, order, m.wind_curve_start);
  m.curve_windy = eval_now(run, m.wind_curve_n, c.wcurve_y, order, m.wind_curve_start);
  if (m.ref_frame != frame_eulerian) return;
  const real f = run.clock.ramp_factor * stress_per_wind(m, m.curve_windx, m.curve_windy);
  m.curve_taux = m.curve_windx * f;
  m.curve_tauy = m.curve_windy * f;
}

void pres_curve_update(model_run& run) {
  met_params& m = run.met.settings;
  const met_curve_work& c = run.met.curves;
  if (m.pres_curve_n < 1) return;
  const int order = fit_now(run, m.pres_curve_n, c.pcurve_time, m.pres_curve_start);
  const real pa = eval_now(run, m.pres_curve_n, c.pcurve_pres, order, m.pres_curve_start);
  m.curve_pressure = pa;
  m.curve_level_rise = (m.ambient_pressure - pa) * run.clock.ramp_factor / (grav * run.flow_constants.water_density);
}

void met_station_update(model_run& run) {
  const met_params& m = run.met.settings;
  array1<met_station>& st = run.met.stations.stations;
  const array2<real>& wt = run.met.stations.weights;
  met_fields& out = run.met.fields;
  const real ramp = run.clock.ramp_factor;
  const int ns = st.size(), nc = run.geometry.ncells;
  for (int s = 1; s <= ns; ++s) {
    met_station& r = st(s);
    if (r.nrec < 1) {
      r.wx_now = r.wy_now = 0.0f;
      continue;
    }
    const int order = fit_now(run, r.nrec, r.times, r.istart);
    r.wx_now = ramp * eval_now(run, r.nrec, r.wx, order, r.istart);
    r.wy_now = ramp * eval_now(run, r.nrec, r.wy, order, r.istart);
  }
  for (int i = 1; i <= nc; ++i) {
    real wx = 0.0f, wy = 0.0f;
    for (int s = 1; s <= ns; ++s) {
      wx += wt(i, s) * st(s).wx_now;
      wy += wt(i, s) * st(s).wy_now;
    }
    out.windx(i) = wx;
    out.windy(i) = wy;
  }
  if (m.ref_frame != frame_eulerian) return;
  for (int i = 1; i <= nc; ++i) {
    const real g = stress_per_wind(m, out.windx(i), out.windy(i));
    out.tauwindx(i) = out.windx(i) * g;
    out.tauwindy(i) = out.windy(i) * g;
  }
}

void wind_drag_update(model_run& run) {
  const met_params& m = run.met.settings;
  const bool curve = m.wind_curve_on;
  if (!curve && !met_cell_winds_on(m)) return;
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  met_fields& out = run.met.fields;
  const int nc = g.ncells;
  const bool mass_flux = f.us.size() >= nc && f.vs.size() >= nc;
  const real scale = run.clock.ramp_factor * m.stress_factor;
  for (int i = 1; i <= nc; ++i) {
    real wx = curve ? m.curve_windx : out.windx(i);
    real wy = curve ? m.curve_windy : out.windy(i);
    wx -= f.u(i);
    wy -= f.v(i);
    if (mass_flux) {
      wx += f.us(i);
      wy += f.vs(i);
    }
    const real wr = std::sqrt(wx * wx + wy * wy);
    out.wind_drag_term(i) = scale * wr * wind_drag_coef(wr, m.drag_coef_factor) * g.areap(i);
  }
}

}  // namespace xur
