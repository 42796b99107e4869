// The flow's state at a start from a file: the levels read decide which
// cells are wet, and the ghost cells take the state of the cell inside.

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "hydro/hydro_init.h"
#include "hydro/water_level.h"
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
  const real min_depth = run.hydro.min_depth;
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
      if (!pressure_read) f.p(i) = grav * ((min_depth - 1.0e-4f) + g.zb(i));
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
  const real min_depth = run.hydro.min_depth;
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

}  // namespace xur
