#include "hydro/transient_terms.h"

#include "frame/constants.h"
#include "met/met_records.h"
#include "run/model_run.h"

namespace xur {

void hydro_transient_terms(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const real dt = run.clock.dt;
  const real r = 1.0f / dt;
  const real gdt = 1.0f / (dt * grav);
  if (run.clock.time_order == 2) {
    // Second-order backward difference: the new level's depth is replaced in
    // the diagonal by w1 h1 - w2 h2.
    const real w1 = run.flow_constants.time_w1, w2 = run.flow_constants.time_w2;
    for (int i = 1; i <= g.ncells; ++i) {
      const real a = r * g.areap(i);
      const real m1 = w1 * a * f.h1(i);
      const real m2 = w2 * a * f.h2(i);
      f.sp_trans(i) = m2 - m1;
      f.su_trans(i) = f.u1(i) * m1 - f.u2(i) * m2;
      f.sv_trans(i) = f.v1(i) * m1 - f.v2(i) * m2;
      f.sp_trans_pc(i) = -g.areap(i) * gdt;
      f.su_trans_pc(i) = (f.p2(i) * w2 - w1 * f.p1(i)) * f.sp_trans_pc(i);
    }
  } else {
    for (int i = 1; i <= g.ncells; ++i) {
      const real m = r * g.areap(i) * f.h1(i);
      f.sp_trans(i) = -m;
      f.su_trans(i) = f.u1(i) * m;
      f.sv_trans(i) = f.v1(i) * m;
      f.sp_trans_pc(i) = -g.areap(i) * gdt;
      f.su_trans_pc(i) = -f.p1(i) * f.sp_trans_pc(i);
    }
  }
  // Wave forces, in the runs that have waves.
  if (waves_on_flow_grid(run.control.run_mode) && !run.coupling.waves.wavestrx.empty()) {
    for (int i = 1; i <= g.ncells; ++i) {
      f.su_trans(i) += run.coupling.waves.wavestrx(i) * g.areap(i);
      f.sv_trans(i) += run.coupling.waves.wavestry(i) * g.areap(i);
    }
  }
  // The wind stress of the Eulerian frame is fixed for the step: the wind
  // curve's when it is given, else the cells' (a gridded field or stations).
  const met_params& met = run.met.settings;
  if (met.ref_frame == frame_eulerian && (met.wind_curve_on || met_cell_winds_on(met))) {
    const met_fields& mf = run.met.fields;
    for (int i = 1; i <= g.ncells; ++i) {
      const real tx = met.wind_curve_on ? met.curve_taux : mf.tauwindx(i);
      const real ty = met.wind_curve_on ? met.curve_tauy : mf.tauwindy(i);
      f.su_trans(i) += tx * g.areap(i);
      f.sv_trans(i) += ty * g.areap(i);
    }
  }
}

}  // namespace xur
