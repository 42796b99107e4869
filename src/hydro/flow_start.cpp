// The flow's start: from a file (the levels read decide which cells are
// wet, and the ghost cells take the state of the cell inside), from a level
// that a test or benchmark gives, and the start state that every start
// ends with.

#include <algorithm>
#include <cmath>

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
#include "run/model_run.h"
#include "structures/structures.h"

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

// Ghost cells take the state of the cell inside. Their bed follows the
// inside bed only where the bed moves, as every sediment step has it
// follow; else it stays as the grid made it, before a structure set the
// bed of the cell inside (a rubble mound's base, a weir's crest), as in
// the run continued.
void ghost_cells_from_inside(model_run& run) {
  flow_state& f = run.flow;
  grid_geometry& g = run.geometry;
  const real min_depth = run.flow_constants.min_depth;
  const bool bed_moves = run.sediment.settings.calc_sed;
  for (const bnd_string_record& s : run.bnd.bnd_string) {
    for (int j = 1; j <= s.ncells; ++j) {
      const int ci = s.cells(j);
      const int gi = g.cell2cell(s.faces(j), ci);
      f.u(gi) = f.u(ci);
      f.v(gi) = f.v(ci);
      f.p(gi) = f.p(ci);
      f.eta(gi) = f.eta(ci);
      if (bed_moves) g.zb(gi) = g.zb(ci);
      const real level = level_of_p(f.p(ci));
      f.h(ci) = std::max(min_depth, level - g.zb(ci));
      f.h(gi) = std::max(min_depth, level - g.zb(gi));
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

namespace {

// Wet and dry cells from the levels the start gives (with the pond rule
// when every cell is dry), the wet-cells operator for them, and the levels
// that follow.
void wet_and_dry_at_start(model_run& run) {
  flow_state& f = run.flow;
  const grid_geometry& g = run.geometry;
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
}

// The bed's slopes, and its elevation at the faces.
void bed_at_faces(model_run& run) {
  grid_geometry& g = run.geometry;
  gradient_limited(run, run.der_state.grad_op_all, 0, g.zb, g.zbx, g.zby);
  cell_to_face_values(run, g.zb, face_linear, g.zbk, &g.zbx, &g.zby);
}

// The depths at the faces, from the face pressures and the bed there.
void face_depths(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const real min_depth = run.flow_constants.min_depth;
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) f.hk(k, i) = std::max(min_depth, level_of_p(f.pface(k, i)) - g.zbk(k, i));
}

// The depth of every ghost cell from its own pressure, as the pressure
// correction leaves it at the end of a step (a wall's ghost cell too,
// whose pressure is copied from the cell inside after its depth is
// formed, so that the two agree).
void ghost_depths_from_pressure(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const real min_depth = run.flow_constants.min_depth;
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) f.h(i) = std::max(min_depth, level_of_p(f.p(i)) - g.zb(i));
}

// A continued run goes on from the state its run was saved with: every
// piece the hot start carried replaces what the start formed (see
// input/carried_state.h); the levels and the wet-cells operator follow the
// wet flags taken over, the ghost cells' depths their pressures taken
// over, the face depths the face pressures and bed taken over (unless
// carried themselves, where the bed moves), and the eddy viscosity, unless
// carried itself, the gradients taken over.
void take_carried_state(model_run& run) {
  const bool eddy_viscosity_carried = carried_piece_read(run, piece::eddy_viscosity);
  const bool wet_flags_carried = carried_piece_read(run, piece::wet_flags);
  const bool face_depths_carried = carried_piece_read(run, piece::face_water_depth);
  const bool ghost_pressures_carried = carried_piece_read(run, piece::ghost_pressure);
  carried_state_take(run);
  if (run.hotstart.cold_start) return;
  struct_check_carried(run);
  if (ghost_pressures_carried) ghost_depths_from_pressure(run);
  if (wet_flags_carried) {
    flow_state& f = run.flow;
    for (int i = 1; i <= run.geometry.ncells; ++i) set_cell_level(f, i, f.iwet(i) == 1);
    der_rebuild_wet(run);
  }
  if (!face_depths_carried) face_depths(run);
  if (!eddy_viscosity_carried) eddy_visc(run);
}

}  // namespace

void start_state(model_run& run) {
  wet_and_dry_at_start(run);
  bed_at_faces(run);
  hydro_init_grad(run);
  if (run.hotstart.cold_start || !run.hotstart.flux_read) flux_init(run);
  fric_update(run);
  eddy_visc(run);
  take_carried_state(run);
}

}  // namespace xur
