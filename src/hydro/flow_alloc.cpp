/*
 * Sizes the flow arrays from the grid's cell and face counts, adding to a common base set those
 * that the solution scheme, water balance and turbulence model call for. The grid and these
 * settings must therefore be final before the call, and a repeated call drops the flow values held
 * so far.
 */
#include "hydro/flow_alloc.h"

#include "run/model_run.h"

namespace xur {

void hydro_alloc(model_run& run) {
  const grid_geometry& g = run.geometry;
  const hydro_params& hp = run.hydro.settings;
  const run_clock& c = run.clock;
  const int nd = g.ncellsD, nf = g.nfacemax;
  flow_state& f = run.flow;
  f = flow_state{};

  const auto cells = [nd](std::initializer_list<array1<real>*> arrays) {
    for (array1<real>* a : arrays) a->resize(nd, 0.0f);
  };
  const auto faces = [nd, nf](std::initializer_list<array2<real>*> arrays) {
    for (array2<real>* a : arrays) a->resize(nf, nd, 0.0f);
  };

  // Base set: every cell starts wet.
  f.iwet.resize(nd, 1);
  f.iwet1.resize(nd, 1);
  f.ndry.resize(nd, 0);
  faces({&f.flux, &f.flux1});
  cells({&f.p, &f.p1});
  faces({&f.pface});
  cells({&f.dpx, &f.dpy, &f.eta, &f.uv, &f.h, &f.h1});
  faces({&f.hk});
  cells({&f.u, &f.u1, &f.dux, &f.duy, &f.v, &f.v1, &f.dvx, &f.dvy, &f.su, &f.sv, &f.sp});

  // The start depths stay 0 here; wet_and_dry_at_start fills them under this same switch.
  if (hp.water_balance) {
    cells({&f.wb_start_depth});
    run.hydro.settings.wb_sums.fill(0.0f);
  }

  if (c.solution_scheme == scheme_implicit) {
    faces({&f.acoef, &f.face_corr_u, &f.face_corr_v, &f.pc_skew_work});
    cells({&f.spu, &f.spv, &f.sp_trans, &f.su_trans, &f.sv_trans, &f.sp_trans_pc, &f.su_trans_pc, &f.pp, &f.dppx,
           &f.dppy, &f.anb_ratio, &f.dcoef, &f.uhat, &f.vhat, &f.duhx, &f.duhy, &f.dvhx, &f.dvhy, &f.ddcx, &f.ddcy,
           &f.pres_norm_res, &f.vx_norm_res, &f.vy_norm_res});
    if (c.time_order == 2) {
      // An empty p2 or h2 tells apply_start_level that there is no second previous level to fill.
      // h2 takes its size by copying h, so the base set must come first.
      cells({&f.u2, &f.v2, &f.p2});
      f.h2 = f.h;
    }
  } else if (c.solution_scheme == scheme_explicit || c.solution_scheme == scheme_semi_implicit) {
    cells({&f.detax, &f.detay});
  }

  cells({&f.vis});
  faces({&f.difk, &f.visk, &f.visk_trans});
  if (hp.turb_model == turb_mixing_length) cells({&f.dwall});
  cells({&f.us, &f.vs});
}

void hydro_dealloc(model_run& run) { run.flow = flow_state{}; }

}  // namespace xur
