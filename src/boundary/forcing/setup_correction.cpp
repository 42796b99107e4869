// External forcing at a cell and the set-up along a boundary string.
//
//   F = wavestr                                   (runs with waves)
//     + D wunit / rho                             (bed streaming, D the
//                                                  dissipation of the wave
//                                                  boundary layer)
//     + fric us / area                            (wave mass flux)
//     + tau_wind                                  (EULERIAN wind stress)
//       or (wind - u + us) drag / area            (LAGRANGIAN relative wind)
//     - grad(p_atm) h / rho                       (atmospheric pressure)

#include "boundary/forcing/setup_correction.h"

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "numerics/drag_laws.h"
#include "run/model_run.h"

namespace xur {

namespace {

// One component of the forcing; `ax` picks x (true) or y.
real forcing_at_cell(const model_run& run, int i, bool ax) {
  const wave_on_flow& w = run.coupling.waves;
  const flow_state& f = run.flow;
  const met_params& met = run.met.settings;
  const met_fields& mc = run.met.fields;
  const flow_constants& fc = run.flow_constants;
  const real area = run.geometry.areap(i);
  const real us = f.us.size() >= i ? (ax ? f.us(i) : f.vs(i)) : 0.0f;
  real force = 0.0f;
  if (waves_on_flow_grid(run.control.run_mode) && w.wavestrx.size() >= i) {  // fields exist once waves are set up
    force = ax ? w.wavestrx(i) : w.wavestry(i);
    if (run.hydro.friction.bbl_streaming) {
      const real d = streaming_dissipation(fc.water_density, w.Worbrep(i), w.Wper(i), w.Wlen(i));
      force += d * (ax ? w.wunitx(i) : w.wunity(i)) / fc.water_density;
    }
    if (fc.wave_mass_flux_on && run.hydro.friction.fric_work.size() >= i)
      force += run.hydro.friction.fric_work(i) * us / area;
  }
  const real vel = ax ? f.u(i) : f.v(i);
  if (met.ref_frame == frame_eulerian) {
    if (met.wind_curve_on) force += ax ? met.curve_taux : met.curve_tauy;
    if (met_cell_winds_on(met)) force += ax ? mc.tauwindx(i) : mc.tauwindy(i);
  } else {
    if (met.wind_curve_on) force += ((ax ? met.curve_windx : met.curve_windy) - vel + us) * mc.wind_drag_term(i) / area;
    if (met_cell_winds_on(met)) force += ((ax ? mc.windx(i) : mc.windy(i)) - vel + us) * mc.wind_drag_term(i) / area;
  }
  if (run.met.pressure.pres_field_on) {
    force -= (ax ? mc.pressatm_gradx(i) : mc.pressatm_grady(i)) * f.h(i) / fc.water_density;
  }
  return force;
}

}  // namespace

real forcing_x_at_cell(const model_run& run, int i) { return forcing_at_cell(run, i, true); }
real forcing_y_at_cell(const model_run& run, int i) { return forcing_at_cell(run, i, false); }

real setup_step_x(const model_run& run, int a, int b) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  return (g.x(a) - g.x(b)) * (forcing_x_at_cell(run, a) + forcing_x_at_cell(run, b)) / (f.h(a) + f.h(b)) * gravinv;
}

real setup_step_y(const model_run& run, int a, int b) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  return (g.y(a) - g.y(b)) * (forcing_y_at_cell(run, a) + forcing_y_at_cell(run, b)) / (f.h(a) + f.h(b)) * gravinv;
}

void wse_setup_correction(const model_run& run, int n, const array1<int>& cells, const array1<int>& faces,
                          const array1<real>& wse_in, array1<real>& wse_out) {
  if (n < 2) {
    for (int j = 1; j <= n; ++j) wse_out(j) = wse_in(j);
    return;
  }
  const grid_geometry& g = run.geometry;
  // A face across the string's direction tells which way it runs: a
  // north or south face, x; east or west, y; an oblique face, both.
  auto step = [&](int j, int a, int b) {
    const int k = faces(j);
    if (std::fabs(g.ry(k, a)) >= 0.999f) return setup_step_x(run, a, b);
    if (std::fabs(g.rx(k, a)) >= 0.999f) return setup_step_y(run, a, b);
    return setup_step_x(run, a, b) + setup_step_y(run, a, b);
  };
  // The set-up is built in wse_out, then the levels are added.
  const int m = n / 2;
  wse_out(m) = 0.0f;
  for (int j = m + 1; j <= n; ++j) wse_out(j) = wse_out(j - 1) + step(j, cells(j), cells(j - 1));
  for (int j = m - 1; j >= 1; --j) wse_out(j) = wse_out(j + 1) + step(j, cells(j), cells(j + 1));
  for (int j = 1; j <= n; ++j) wse_out(j) += wse_in(j);
}

}  // namespace xur
