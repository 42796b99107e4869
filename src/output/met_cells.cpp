/*
 * Gathers the wind and pressure forcing into arrays with one value for each cell, whatever form
 * the run keeps it in. Each routine first sizes the caller's arrays to ncellsD, then copies a
 * per-cell field if it is switched on and long enough, and otherwise spreads one number over the
 * grid or leaves the arrays as resized. The run itself is only read.
 */
#include "output/met_cells.h"

#include "run/model_run.h"

namespace xur {

namespace {

// The per-cell field where it holds every cell, else nothing.
bool holds_cells(const array1<real>& a, int n) { return a.size() >= n && n > 0; }

}  // namespace

void met_wind_stress_cells(const model_run& run, array1<real>& x, array1<real>& y) {
  const int nd = run.geometry.ncellsD;
  const met_params& m = run.met.settings;
  const met_fields& mf = run.met.fields;
  x.resize(nd, 0.0f);
  y.resize(nd, 0.0f);
  // Both components must be there before either is copied, so x and y come from the same source.
  if ((m.wind_field_on || m.met_stations_on) && holds_cells(mf.tauwindx, nd) && holds_cells(mf.tauwindy, nd)) {
    for (int i = 1; i <= nd; ++i) {
      x(i) = mf.tauwindx(i);
      y(i) = mf.tauwindy(i);
    }
  } else if (m.wind_curve_on) {
    x.fill(m.curve_taux);
    y.fill(m.curve_tauy);
  }
}

void met_pressure_cells(const model_run& run, array1<real>& p) {
  const int nd = run.geometry.ncellsD;
  const met_params& m = run.met.settings;
  const array1<real>& field = run.met.fields.pressatm;
  p.resize(nd, 0.0f);
  if (run.met.pressure.pres_field_on && holds_cells(field, nd)) {
    for (int i = 1; i <= nd; ++i) p(i) = field(i);
  } else {
    p.fill(m.pres_curve_on ? m.curve_pressure : m.ambient_pressure);
  }
}

void met_pressure_gradient_cells(const model_run& run, array1<real>& x, array1<real>& y) {
  const int nd = run.geometry.ncellsD;
  const met_fields& mf = run.met.fields;
  x.resize(nd, 0.0f);
  y.resize(nd, 0.0f);
  if (!run.met.pressure.pres_field_on || !holds_cells(mf.pressatm_gradx, nd) || !holds_cells(mf.pressatm_grady, nd)) {
    return;
  }
  for (int i = 1; i <= nd; ++i) {
    x(i) = mf.pressatm_gradx(i);
    y(i) = mf.pressatm_grady(i);
  }
}

}  // namespace xur
