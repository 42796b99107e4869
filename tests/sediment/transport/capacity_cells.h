#pragma once
// Hand-filled cells for the capacity formulas: n wet cells and one ghost
// cell (n + 1) in sea water (1025 kg/m^3), every
// cell at one depth with a current of 1 m/s along x, nsed classes of one
// grain, and a bed stress of 1 Pa. The capacities and their split start at
// -7, so a cell that a formula leaves alone shows it.

#include <memory>

#include "run/model_run.h"
#include "sediment/transport/formula_check.h"

namespace xur::test {

// One grain: diameter m, fall velocity m/s, critical stress Pa, D*.
struct capacity_grain {
  real diam, wsfall, taucr, dstar;
};

struct capacity_cells {
  std::unique_ptr<model_run> run = std::make_unique<model_run>();
  sed_params& s = run->sediment.settings;
  sed_conc_state& c = run->sediment.conc;

  explicit capacity_cells(const capacity_grain& grain, real depth, int n = 1, int nsed = 1) {
    grid_geometry& g = run->geometry;
    g.ncells = n;
    g.ncellsD = n + 1;
    const int nd = g.ncellsD;
    run->control.run_mode = mode_flow_alone;
    run->flow_constants.water_density = 1025.0f;
    run->flow_constants.min_depth = 0.05f;
    s.nsed = nsed;
    s.subgrav = subgrav_of(sea_density);
    s.watanabe_coef = static_cast<float>(0.5 / (sea_density * 9.81));
    sed_class_props& p = run->sediment.classes;
    p.diam.resize(nsed, grain.diam);
    p.wsfall.resize(nsed, grain.wsfall);
    p.taucr.resize(nsed, grain.taucr);
    p.dstar.resize(nsed, grain.dstar);
    flow_state& f = run->flow;
    f.iwet.resize(nd, 1);
    f.h.resize(nd, depth);
    f.uv.resize(nd, 1.0f);
    f.u.resize(nd, 1.0f);
    f.v.resize(nd, 0.0f);
    friction_state& fr = run->hydro.friction;
    fr.taub.resize(nd, 1.0f);
    fr.cfrict.resize(nd, 0.003f);
    fr.cmann.resize(nd, 0.02f);
    run->sediment.bed.d50.resize(nd, grain.diam);
    run->sediment.bed.d90.resize(nd, grain.diam);
    for (array2<real>* a : {&c.CtstarP, &c.rsk, &c.epsk, &c.crefk}) a->resize(nd, nsed, -7.0f);
    c.varsigma.resize(nd, nsed, 1.0f);
  }
  // Depth h and current U along x, in every cell or in cell i.
  void flow(real h, real U) {
    run->flow.h.fill(h);
    run->flow.uv.fill(U);
    run->flow.u.fill(U);
  }
  void flow(int i, real h, real U) {
    run->flow.h(i) = h;
    run->flow.uv(i) = U;
    run->flow.u(i) = U;
  }
  // Waves of a coupled run, at `angle` to the current, with no dissipation.
  void waves(real worb, real worbrep, real period, real angle = 0.0f) {
    run->control.run_mode = mode_coupled;
    const int nd = run->geometry.ncellsD;
    run->coupling.waves.Worb.resize(nd, worb);
    run->coupling.waves.Worbrep.resize(nd, worbrep);
    run->coupling.waves.Wper.resize(nd, period);
    run->coupling.waves.Wang.resize(nd, angle);
    run->coupling.waves.wavediss.resize(nd, 0.0f);
  }
};

}  // namespace xur::test
