// What the structures do to the wet/dry update, the velocities after a step
// and the eddy viscosity: the ponding step's seeds at every structure, the
// doubled normal velocity beside method-1 gates and weirs, and no eddy
// viscosity across a rubble-mound face. Each loops over structure cells
// only and allocates nothing.

#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

// dst = src at cell c and at every neighbour of c.
void copy_with_neighbours(const grid_geometry& g, int c, const array1<int>& src, array1<int>& dst) {
  dst(c) = src(c);
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int nb = g.cell2cell(k, c);
    if (nb > 0) dst(nb) = src(nb);
  }
}

}  // namespace

void struct_copy_cells(model_run& run, const array1<int>& source, array1<int>& destination) {
  const structure_records& s = run.structures;
  const grid_geometry& g = run.geometry;
  const tide_gate_data& t = s.gates;
  for (int i = 1; i <= t.gate_cell_off.total(); ++i) copy_with_neighbours(g, t.gate_cells(i), source, destination);
  const weir_data& w = s.weirs;
  for (int i = 1; i <= w.weir_cell_off.total(); ++i) copy_with_neighbours(g, w.weir_cells(i), source, destination);
  const culvert_data& c = s.culverts;
  for (int i = 1; i <= s.nculvert; ++i) {
    for (int end = 1; end <= 2; ++end) destination(c.culvert_cells(i, end)) = source(c.culvert_cells(i, end));
  }
}

// The flow through a method-1 structure leaves it as a jet that the cells
// beside it do not resolve: their normal velocity is doubled for what the
// later steps of this time step see. A cell beside several structure cells
// is doubled once: doubled_at holds the call number of its last doubling.
void struct_vel_double(model_run& run) {
  structure_records& s = run.structures;
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  if (s.gates.gate_cell_off.total() == 0 && s.weirs.weir_cell_off.total() == 0) return;
  if (s.doubled_at.size() != g.ncellsD) {
    s.doubled_at.resize(g.ncellsD, 0);
    s.doubled_at.fill(0);
    s.doubling_call = 0;
  }
  const int call = ++s.doubling_call;
  const auto double_sides = [&](int c, int dir_from, int dir_to) {
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(k, c), d = g.face_dir(k, c);
      if (nb <= 0 || (d != dir_from && d != dir_to) || s.doubled_at(nb) == call) continue;
      s.doubled_at(nb) = call;
      if (d == 1 || d == 3) {
        f.v(nb) *= 2.0f;
      } else {
        f.u(nb) *= 2.0f;
      }
    }
  };
  const tide_gate_data& t = s.gates;
  for (int k = 1; k <= s.ntidegate; ++k) {
    if (t.gate_meth(k) != 1) continue;
    for (int i = t.gate_cell_off.first(k); i <= t.gate_cell_off.last(k); ++i) {
      if (t.gate_open(i) == 1) double_sides(t.gate_cells(i), t.gate_dir_from(k), t.gate_dir_to(k));
    }
  }
  const weir_data& w = s.weirs;
  for (int k = 1; k <= s.nweir; ++k) {
    if (w.weir_meth(k) != 1) continue;
    for (int i = w.weir_cell_off.first(k); i <= w.weir_cell_off.last(k); ++i) {
      double_sides(w.weir_cells(i), w.weir_dir_from(k), w.weir_dir_to(k));
    }
  }
}

void rubble_zero_faces(model_run& run) {
  const rubble_mound_data& r = run.structures.rubble;
  const grid_geometry& g = run.geometry;
  array2<real>& visk = run.flow.visk;
  for (int j = 1; j <= r.rubble_cell_off.total(); ++j) {
    const int c = r.rubble_cells(j);
    for (int k = 1; k <= g.ncface(c); ++k) {
      visk(k, c) = 0.0f;
      const int nb = g.cell2cell(k, c);
      if (nb > 0) visk(g.face_back(k, c), nb) = 0.0f;
    }
  }
}

}  // namespace xur
