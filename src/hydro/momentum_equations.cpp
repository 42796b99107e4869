#include "hydro/momentum_equations.h"

#include "run/model_run.h"

namespace xur {

void mom_eq_coef(model_run& run, convection_fn fn) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  friction_state& fr = run.friction;
  for (int i = 1; i <= g.ncells; ++i) {
    const real ha = f.h(i) * g.areap(i);
    f.su(i) = (f.fcor(i) * f.v(i) - f.dpx(i)) * ha + f.su_trans(i);
    f.sv(i) = (-f.fcor(i) * f.u(i) - f.dpy(i)) * ha + f.sv_trans(i);
    fr.fric_work(i) = fr.fric_slope(i) * fr.cfrict(i) * fr.uelwc(i) * g.areap(i);
    f.sp(i) = f.sp_trans(i) - fr.fric_work(i);
    for (int k = 1; k <= g.ncface(i); ++k) {
      const real d = f.visk(k, i) * f.hk(k, i) * g.dsxy(k, i);
      f.acoef(k, i) = fn(d, f.flux(k, i));
    }
  }
  // The wind of the Lagrangian frame and the atmospheric pressure gradient
  // join here once the meteorological forcing provides them.

  // Friction of the wave mass flux: with the bed friction above it acts on
  // u - us and v - vs.
  if (run.control.run_mode >= 3 && run.hydro.wave_mass_flux_on) {
    for (int i = 1; i <= g.ncells; ++i) {
      f.su(i) += f.us(i) * fr.fric_work(i);
      f.sv(i) += f.vs(i) * fr.fric_work(i);
    }
  }
}

}  // namespace xur
