#include "hydro/wet_dry.h"

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

// Sum of iwet over the neighbours of cell i across faces of direction d.
int wet_across(const grid_geometry& g, const array1<int>& iwet, int i, int d) {
  int s = 0;
  for (int k = 1; k <= g.ncface(i); ++k) {
    if (g.face_dir(k, i) != d) continue;
    const int j = g.cell2cell(k, i);
    if (j >= 1) s += iwet(j);
  }
  return s;
}

// Wet neighbours of i across direction `near`, plus, for every neighbour
// across direction `far_first`, its wet neighbours across `far_second`:
// 0 when the cell and its neighbour on one side form a channel two cells
// wide.
int two_cell_sum(const grid_geometry& g, const array1<int>& iwet, int i, int near, int far_first, int far_second) {
  int s = wet_across(g, iwet, i, near);
  for (int k = 1; k <= g.ncface(i); ++k) {
    if (g.face_dir(k, i) != far_first) continue;
    const int j = g.cell2cell(k, i);
    if (j >= 1) s += wet_across(g, iwet, j, far_second);
  }
  return s;
}

int wet_neighbours(const grid_geometry& g, const array1<int>& iwet, int i) {
  int n = 0;
  for (int k = 1; k <= g.ncface(i); ++k) {
    const int j = g.cell2cell(k, i);
    if (j >= 1) n += iwet(j);
  }
  return n;
}

// One sweep of the channel rules over the active cells; returns the drying
// counter (0 when the sweep dried nothing).
int channel_sweep(const grid_geometry& g, const hydro_params& hp, const array1<real>& h, array1<int>& iwet) {
  // The direction tests need face directions, which a mesh has not: there
  // only the narrow-channel rule applies (the initialisation switches it on).
  const bool narrow = hp.narrow_channels_on || g.face_dir.size2() < g.ncellsD;
  int dried = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    if (iwet(i) != 1) continue;
    if (narrow) {
      if (g.ncface(i) == 0 || wet_neighbours(g, iwet, i) == 0) {
        iwet(i) = 0;
        ++dried;
      }
      continue;
    }
    // Every test runs, even after an earlier one has dried the cell: they
    // read only the neighbours.
    // 1: a dead end (or an island cell) dries whatever its depth.
    if (wet_neighbours(g, iwet, i) <= 1) {
      iwet(i) = 0;
      ++dried;
    }
    // 2: one cell wide along either axis.
    const int ns = wet_across(g, iwet, i, face_north) + wet_across(g, iwet, i, face_south);
    const int ew = wet_across(g, iwet, i, face_east) + wet_across(g, iwet, i, face_west);
    if ((ns == 0 || ew == 0) && h(i) < hp.drying_depth_1cell) {
      iwet(i) = 0;
      ++dried;
    }
    // 3 to 5: two cells wide. Only the northern cell of a north-south pair
    // is tested; both cells of an east-west pair are.
    if (two_cell_sum(g, iwet, i, face_north, face_south, face_south) == 0 && h(i) < hp.drying_depth_2cell) {
      iwet(i) = 0;
      dried += 2;
    }
    if (two_cell_sum(g, iwet, i, face_east, face_west, face_west) == 0 && h(i) < hp.drying_depth_2cell) {
      iwet(i) = 0;
      ++dried;
    }
    if (two_cell_sum(g, iwet, i, face_west, face_east, face_east) == 0 && h(i) < hp.drying_depth_2cell) {
      iwet(i) = 0;
      ++dried;
    }
  }
  return dried;
}

// A cell wet now and dry at the previous level starts from the mean of its
// wet neighbours' velocity, damped by 1.25, and their summed eddy viscosity
// over their number. The sums run over every neighbour: a dry neighbour
// adds its (normally zero) value but is not counted.
void start_new_wet_cells(const grid_geometry& g, flow_state& f) {
  for (int pass = 1; pass <= 5; ++pass) {
    for (int i = 1; i <= g.ncells; ++i) {
      if (f.iwet(i) != 1 || f.iwet1(i) != 0) continue;
      real su = 0.0f, sv = 0.0f, svis = 0.0f;
      int n = 0;
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int j = g.cell2cell(k, i);
        if (j < 1) continue;
        su += f.u(j);
        sv += f.v(j);
        svis += f.vis(j);
        n += f.iwet(j);
      }
      const real count = static_cast<real>(n) + 1e-15f;
      f.u(i) = su / count / 1.25f;
      f.v(i) = sv / count / 1.25f;
      f.vis(i) = svis / count;
    }
  }
}

}  // namespace

void wetdry_update(model_run& run, int /*mode*/) {
  const grid_geometry& g = run.geometry;
  const hydro_params& hp = run.hydro.settings;
  const flow_constants& fc = run.flow_constants;
  flow_state& f = run.flow;

  // 1. Depth and wet flag of every cell, ghost cells included. The depth is
  // the product p x gravinv - zb (not a quotient by g), so that a depth
  // equal to the drying depth compares as the model has always compared it.
  for (int i = 1; i <= g.ncellsD; ++i) {
    const real h = level_of_p(f.p(i)) - g.zb(i);
    if (h < fc.drying_depth) {
      f.iwet(i) = 0;
      f.h(i) = std::max(h, fc.min_depth);
    } else {
      f.iwet(i) = 1;
      f.h(i) = h;
    }
  }

  // 2. Ghost cells behind closed edges hold no water.
  const bnd_lists& b = run.bnd;
  for (int m = 1; m <= b.nclosed; ++m) f.iwet(g.cell2cell(b.closed_face(m), b.closed_cell(m))) = 0;

  // 3. Tide gates open or close for the current time.
  tide_gate_schedule(run);

  // 4. Narrow and dead-end channels, sweep after sweep until one dries
  // nothing.
  while (channel_sweep(g, hp, f.h, f.iwet) > 0) {
  }

  // 5. Ponds without a wet connection to a boundary or a structure.
  if (!hp.ponding_on) wetdry_ponding(run);

  // 6. Wet cells beside at least two dry cells (read by the eddy
  // viscosity).
  if (!grid_is_mesh(g)) {
    for (int i = 1; i <= g.ncells; ++i) {
      int dry = 0;
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int j = g.cell2cell(k, i);
        if (j >= 1) dry += 1 - f.iwet(j);
      }
      f.ndry(i) = (f.iwet(i) == 1 && g.ncface(i) >= 1 && dry >= 2) ? 1 : 0;
    }
  }

  // 7. Newly wetted cells.
  start_new_wet_cells(g, f);

  // 8. Distance to the nearest dry cell for the mixing-length model.
  if (hp.turb_model == turb_mixing_length && f.dwall.size() >= g.ncells) wall_distance(run, f.dwall);

  // 9. No flux and no face viscosity across a face with a dry side.
  for (int i = 1; i <= g.ncells; ++i) {
    for (int m = 1; m <= g.nface_own(i); ++m) {
      const int k = g.face_own(m, i);
      const int j = g.cell2cell(k, i);
      if (f.iwet(i) * f.iwet(j) != 0) continue;
      const int kb = g.face_back(k, i);
      f.flux(k, i) = 0.0f;
      f.visk(k, i) = 0.0f;
      f.flux(kb, j) = 0.0f;
      f.visk(kb, j) = 0.0f;
    }
  }
}

void wetdry_ponding(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  array1<int>& flag = f.pond_flag;
  if (flag.size() != g.ncellsD) flag.resize(g.ncellsD, 0);
  flag.fill(0);

  // Seeds: the wet cells of every boundary string and the wet ghost cells
  // behind them, then the wet cells of the structures and their neighbours.
  const bnd_lists& b = run.bnd;
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bnd_string_record& str = b.bnd_string(s);
    for (int e = 1; e <= str.ncells; ++e) {
      const int c = str.cells(e);
      flag(c) = f.iwet(c);
      const int ghost = g.cell2cell(str.faces(e), c);
      if (ghost >= 1) flag(ghost) = f.iwet(ghost);
    }
  }
  struct_copy_cells(run, f.iwet, flag);

  // Fill through wet cells, forwards then backwards, until a pass adds
  // nothing.
  const auto spread = [&](int i, int& added) {
    if (flag(i) != 1) return;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int j = g.cell2cell(k, i);
      if (j < 1) continue;
      if (flag(j) == 0 && f.iwet(j) == 1) ++added;
      flag(j) = f.iwet(j);
    }
  };
  for (;;) {
    int added = 0;
    for (int i = 1; i <= g.ncells; ++i) spread(i, added);
    for (int i = g.ncells; i >= 1; --i) spread(i, added);
    if (added == 0) break;
  }

  for (int i = 1; i <= g.ncellsD; ++i) {
    if (flag(i) == 0 && f.iwet(i) == 1) f.iwet(i) = 0;
  }
}

void wall_distance(model_run& run, array1<real>& dist) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  // The dry cells once, with half the square root of their area: the
  // distances are those of comparing every cell with every cell.
  array1<int>& dry = f.dry_cells;
  array1<real>& half_size = f.dry_half_size;
  if (dry.size() != g.ncellsD) {
    dry.resize(g.ncellsD, 0);
    half_size.resize(g.ncellsD, 0.0f);
  }
  int ndry = 0;
  for (int j = 1; j <= g.ncellsD; ++j) {
    if (f.iwet(j) != 0) continue;
    dry(++ndry) = j;
    half_size(ndry) = 0.5f * std::sqrt(g.areap(j));
  }
  for (int i = 1; i <= g.ncells; ++i) {
    real d = 1000000.0f;
    for (int n = 1; n <= ndry; ++n) {
      const int j = dry(n);
      if (j == i) continue;
      const real dx = g.x(i) - g.x(j);
      const real dy = g.y(i) - g.y(j);
      d = std::min(d, std::sqrt(dx * dx + dy * dy) - half_size(n));
    }
    dist(i) = d;
  }
}

}  // namespace xur
