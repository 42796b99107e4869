// The flow's start: from a file (the levels read decide which cells are
// wet, and the ghost cells take the state of the cell inside), from a level
// that a test or benchmark gives, and the start state that every start
// ends with.

#include <algorithm>
#include <cmath>
#include <utility>

#include "frame/constants.h"
#include "hydro/eddy_viscosity.h"
#include "hydro/friction.h"
#include "hydro/hydro_checks.h"
#include "hydro/hydro_init.h"
#include "hydro/initial_fluxes.h"
#include "hydro/water_level.h"
#include "hydro/wet_dry.h"
#include "input/hotstart.h"
#include "numerics/gradient_evaluation.h"
#include "numerics/gradient_operators.h"
#include "numerics/interpolation.h"
#include "numerics/krylov_solvers.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Wet where the level that the pressure implies stands at least the
// minimum depth (and a little) above the bed. A dry cell keeps no current,
// and, unless the file gave the pressure itself, starts just below the
// minimum depth. The previous time level is the start.
void wet_dry_from_pressure(model_run& run) {
  flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  const real min_depth = run.flow_constants.min_depth;
  const bool pressure_read = run.hotstart.pressure_read;
  const int n = g.ncellsD;
  const real wet_limit = min_depth + 1.0e-5f;
  for (int i = 1; i <= n; ++i) {
    const real d = level_of_p(f.p(i)) - g.zb(i);
    if (d < wet_limit) {
      f.iwet(i) = 0;
      f.h(i) = min_depth;
      f.u(i) = 0.0f;
      f.v(i) = 0.0f;
      set_cell_level(f, i, false);
      if (!pressure_read) f.p(i) = p_of_level((min_depth - 1.0e-4f) + g.zb(i));
    } else {
      f.iwet(i) = 1;
      set_cell_level(f, i, true);
      f.h(i) = d;
    }
    f.uv(i) = std::sqrt(f.u(i) * f.u(i) + f.v(i) * f.v(i));
  }
  f.u1 = f.u;
  f.v1 = f.v;
  f.h1 = f.h;
  f.p1 = f.p;
  f.iwet1 = f.iwet;
}

// Ghost cells take the state of the cell inside.
void ghost_cells_from_inside(model_run& run) {
  flow_state& f = run.flow;
  grid_geometry& g = run.geometry;
  const real min_depth = run.flow_constants.min_depth;
  for (const bnd_string_record& s : run.bnd.bnd_string) {
    for (int j = 1; j <= s.ncells; ++j) {
      const int ci = s.cells(j);
      const int gi = g.cell2cell(s.faces(j), ci);
      f.u(gi) = f.u(ci);
      f.v(gi) = f.v(ci);
      f.p(gi) = f.p(ci);
      f.eta(gi) = f.eta(ci);
      g.zb(gi) = g.zb(ci);
      const real h = std::max(min_depth, level_of_p(f.p(ci)) - g.zb(ci));
      f.h(ci) = h;
      f.h(gi) = h;
    }
  }
}

}  // namespace

void flow_hotstart(model_run& run) {
  wet_dry_from_pressure(run);
  ghost_cells_from_inside(run);
}

void apply_start_level(model_run& run, const start_level_fn& start_level) {
  flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
  for (int i = 1; i <= g.ncells; ++i) {
    const real level = static_cast<real>(start_level(g.x(i), g.y(i), g.zb(i)));
    const real p = p_of_level(level);
    const real h = std::max(level - g.zb(i), run.flow_constants.min_depth);
    f.p(i) = p;
    f.p1(i) = p;
    f.h(i) = h;
    f.h1(i) = h;
    if (!f.p2.empty()) f.p2(i) = p;
    if (!f.h2.empty()) f.h2(i) = h;
  }
}

void start_state(model_run& run) {
  flow_state& f = run.flow;
  grid_geometry& g = run.geometry;
  wetdry_update(run, 0);
  int dry = 0;
  for (int i = 1; i <= g.ncells; ++i) dry += 1 - f.iwet(i);
  if (g.ncells > 0 && dry == g.ncells) {
    run.hydro.settings.ponding_on = true;
    wetdry_update(run, 0);
  }
  // The wet-cells operator follows the start state (also after an initial
  // condition or hot start), which may differ from the all-wet one it was
  // built with.
  der_rebuild_wet(run);
  f.iwet1 = f.iwet;
  const int n = std::min(f.eta.size(), std::min(f.p.size(), f.iwet.size()));
  for (int i = 1; i <= n; ++i) set_cell_level(f, i, f.iwet(i) == 1);
  if (run.hydro.settings.water_balance) {
    f.wb_start_depth = f.h;
    for (real& depth : f.wb_start_depth) depth = std::max(depth, run.flow_constants.min_depth);
  }
  // A gradient on a mesh starts from the one before: a continued run with
  // a moving bed keeps the bed's gradient of the run it continues.
  hotstart_settings& hs = run.hotstart;
  if (hs.cold_start || !hs.bed_gradient_read) gradient_limited(run, run.der_state.grad_op_all, 0, g.zb, g.zbx, g.zby);
  // On a mesh the bed at a face depends on which cells are wet at the
  // start (and with a moving bed on the boundary's ghost cells of the step
  // before): a continued run keeps the one of the run it continues.
  if (hs.cold_start || !hs.face_bed_read) cell_to_face_values(run, g.zb, face_linear, g.zbk, &g.zbx, &g.zby);
  // Beyond a level boundary the ghost cell holds the level the boundary
  // held at the end of the last step, not the inside cell's: the first face
  // pressures of a continued run start from the one it was saved with.
  if (!hs.cold_start && hs.ghost_pressure.size() == g.ncellsD && f.p1.size() >= g.ncellsD) {
    for (int i = g.ncells + 1; i <= g.ncellsD; ++i) {
      f.p(i) = hs.ghost_pressure(i);
      f.p1(i) = hs.ghost_pressure(i);
    }
  }
  hs.ghost_pressure = array1<real>();
  hydro_init_grad(run);
  // The face pressures of a mesh were formed with the pressure gradient of
  // the iteration before the last; the face depths follow from them.
  const array2<real>& pface = hs.gradients.pface;
  if (!hs.cold_start && pface.size1() == g.nfacemax && pface.size2() >= g.ncells) {
    for (int i = 1; i <= g.ncells; ++i)
      for (int k = 1; k <= g.ncface(i); ++k) f.pface(k, i) = pface(k, i);
    face_depths_and_pressure_gradient(run);
  }
  // A mesh's pressure gradient holds the deferred corrections of the steps
  // before: a continued run goes on with the one it was saved with.
  if (!hs.cold_start && hs.pres_grad_x.size() >= g.ncells && hs.pres_grad_y.size() >= g.ncells) {
    for (int i = 1; i <= g.ncells; ++i) {
      f.dpx(i) = hs.pres_grad_x(i);
      f.dpy(i) = hs.pres_grad_y(i);
    }
  }
  hs.pres_grad_x = array1<real>();
  hs.pres_grad_y = array1<real>();
  // So do the gradients of the velocities the face fluxes are interpolated
  // from and of the cell currents: the next step's first equations, fluxes
  // and corrections start from them.
  if (!hs.cold_start) {
    hotstart_gradients& r = hs.gradients;
    const std::pair<array1<real>*, array1<real>*> kept[] = {
        {&r.duhx, &f.duhx}, {&r.duhy, &f.duhy}, {&r.dvhx, &f.dvhx}, {&r.dvhy, &f.dvhy},
        {&r.dux, &f.dux},   {&r.duy, &f.duy},   {&r.dvx, &f.dvx},   {&r.dvy, &f.dvy}};
    for (const auto& [read, field] : kept) {
      if (read->size() < g.ncells || field->size() < g.ncells) continue;
      for (int i = 1; i <= g.ncells; ++i) (*field)(i) = (*read)(i);
    }
  }
  hs.gradients = hotstart_gradients{};
  if (hs.cold_start || !hs.flux_read) flux_init(run);
  fric_update(run);
  eddy_visc(run);
  // The linear solves go on with the factors the run was saved with, where
  // this run's solver keeps factors.
  const int type = run.eq_solver.solver_type;
  const bool keeps = type == solver_gmres || type == solver_bicgstab || type == solver_hybrid;
  for (std::size_t e = 0; e < hs.solver_factors.size(); ++e) {
    if (!hs.cold_start && keeps) restore_kept_factors(run, kept_factor_equations[e].code, hs.solver_factors[e]);
    hs.solver_factors[e] = kept_factor_form{};
  }
}

}  // namespace xur
