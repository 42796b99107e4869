#include "hydro/momentum_equations.h"

#include "met/met_records.h"
#include "run/model_run.h"

namespace xur {

void mom_eq_coef(model_run& run, convection_fn fn) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  friction_state& fr = run.hydro.friction;
  for (int i = 1; i <= g.ncells; ++i) {
    const real ha = f.h(i) * g.areap(i);
    f.su(i) = (f.fcor(i) * f.v(i) - f.dpx(i)) * ha + f.su_trans(i);
    f.sv(i) = (-f.fcor(i) * f.u(i) - f.dpy(i)) * ha + f.sv_trans(i);
    fr.fric_work(i) = fr.fric_slope(i) * fr.cfrict(i) * fr.uelwc(i) * g.areap(i);
    f.sp(i) = f.sp_trans(i) - fr.fric_work(i);
  }
  convection_coefficients(
      g.ncells, fn, [&](int i) { return g.ncface(i); },
      [&](int k, int i, real& d, real& q) {
        d = f.visk(k, i) * f.hk(k, i) * g.dsxy(k, i);
        q = f.flux(k, i);
      },
      [&](int k, int i, real a) { f.acoef(k, i) = a; });
  // Wind of the Lagrangian frame: the drag of the wind relative to the
  // current, implicit in the velocity; the curve's wind when it is given,
  // else the cells' (a gridded field or stations).
  const met_params& met = run.met.settings;
  const met_fields& mf = run.met.fields;
  if (met.ref_frame == frame_lagrangian && (met.wind_curve_on || met_cell_winds_on(met))) {
    for (int i = 1; i <= g.ncells; ++i) {
      const real dw = mf.wind_drag_term(i);
      const real wx = met.wind_curve_on ? met.curve_windx : mf.windx(i);
      const real wy = met.wind_curve_on ? met.curve_windy : mf.windy(i);
      f.sp(i) -= dw;
      f.su(i) += (wx + f.us(i)) * dw;
      f.sv(i) += (wy + f.vs(i)) * dw;
    }
  }

  // Friction of the wave mass flux: with the bed friction above it acts on
  // u - us and v - vs.
  if (waves_on_flow_grid(run.control.run_mode) && run.flow_constants.wave_mass_flux_on) {
    for (int i = 1; i <= g.ncells; ++i) {
      f.su(i) += f.us(i) * fr.fric_work(i);
      f.sv(i) += f.vs(i) * fr.fric_work(i);
    }
  }

  // Atmospheric pressure gradient, as a force over the water column.
  if (run.met.pressure.pres_field_on) {
    const real inv_rho = 1.0f / run.flow_constants.water_density;
    for (int i = 1; i <= g.ncells; ++i) {
      f.su(i) -= mf.pressatm_gradx(i) * inv_rho * f.h(i) * g.areap(i);
      f.sv(i) -= mf.pressatm_grady(i) * inv_rho * f.h(i) * g.areap(i);
    }
  }
}

}  // namespace xur
