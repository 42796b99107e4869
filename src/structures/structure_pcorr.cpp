// The structures in the pressure-correction (continuity) equation, the last
// of its boundary terms in every outer iteration. su is the cell's source
// (m^3/s) and sp its implicit part in the unknown pp = 9.81 x level
// correction: a discharge Q(eta) across a structure is linearised as
// Q + (dQ/deta) pp / 9.81, so a derivative with respect to a level enters
// divided by 9.81, and subtracting from sp enlarges the diagonal.
//
// - Method-1 gates and weirs: the from side loses q ds through each side
//   face and the to side gains it.
// - Culverts: end 1 loses Q and end 2 gains it; the coupling through the
//   other end's correction uses the corrections held at assembly time.
// - Rubble mounds store water in their pores only: the assembly gave the
//   cell the storage of its whole area, the fraction 1 - porosity goes back.
//
// Loops over structure cells only and allocates nothing.

#include <cmath>

#include "frame/constants.h"
#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

// q: discharge per unit length, positive from -> to; dq_down and dq_up its
// derivatives with respect to the downstream and upstream levels.
void side_terms(model_run& run, int c, real q, real dq_down, real dq_up, int dir_from, int dir_to) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int nb = g.cell2cell(k, c), d = g.face_dir(k, c);
    if (nb <= 0) continue;
    const real ds = g.ds(k, c);
    if (d == dir_from) {
      // The from side is downstream when the flow runs against the orientation.
      const real dq = q < 0.0f ? dq_down : dq_up;
      f.su(nb) -= q * ds;
      f.sp(nb) -= std::fabs(dq) * ds / grav;
    } else if (d == dir_to) {
      const real dq = q > 0.0f ? dq_down : dq_up;
      f.su(nb) += q * ds;
      f.sp(nb) -= std::fabs(dq) * ds / grav;
    }
  }
}

void rubble_storage(model_run& run) {
  const rubble_mound_data& r = run.structures.rubble;
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const bool second_order = run.clock.time_order == 2;
  const real w0 = run.hydro.time_w0, w1 = run.hydro.time_w1, w2 = run.hydro.time_w2;
  for (int k = 1; k <= run.structures.nrubmound; ++k) {
    const real solid = 1.0f - r.rubble_porosity(k);
    for (int j = r.rubble_cell_off.first(k); j <= r.rubble_cell_off.last(k); ++j) {
      const int c = r.rubble_cells(j);
      const real e = static_cast<real>(f.iwet(c)) * g.areap(c) / (run.clock.dt * grav) * solid;
      f.sp(c) += e;
      if (second_order) {
        f.su(c) += e * (w0 * f.p(c) - w1 * f.p1(c) + w2 * f.p2(c));
      } else {
        f.su(c) += e * (f.p(c) - f.p1(c));
      }
    }
  }
}

}  // namespace

void struct_pcorr(model_run& run) {
  const structure_records& s = run.structures;
  flow_state& f = run.flow;

  const tide_gate_data& t = s.gates;
  for (int k = 1; k <= s.ntidegate; ++k) {
    if (t.gate_meth(k) != 1) continue;
    for (int i = t.gate_cell_off.first(k); i <= t.gate_cell_off.last(k); ++i) {
      if (t.gate_open(i) != 1) continue;
      side_terms(run, t.gate_cells(i), t.gate_q(i), t.gate_dq_down(i), t.gate_dq_up(i), t.gate_dir_from(k),
                 t.gate_dir_to(k));
    }
  }
  const weir_data& w = s.weirs;
  for (int k = 1; k <= s.nweir; ++k) {
    if (w.weir_meth(k) != 1) continue;
    for (int i = w.weir_cell_off.first(k); i <= w.weir_cell_off.last(k); ++i) {
      side_terms(run, w.weir_cells(i), w.weir_q(i), w.weir_dq_down(i), w.weir_dq_up(i), w.weir_dir_from(k),
                 w.weir_dir_to(k));
    }
  }

  const culvert_data& c = s.culverts;
  for (int i = 1; i <= s.nculvert; ++i) {
    const int c1 = c.culvert_cells(i, 1), c2 = c.culvert_cells(i, 2);
    const real q = c.culvert_q(i), d1 = c.culvert_dq1(i) / grav, d2 = c.culvert_dq2(i) / grav;
    f.su(c1) -= q;
    f.sp(c1) -= d1;
    f.su(c2) += q;
    f.sp(c2) += d2;
    f.su(c1) -= d2 * f.pp(c2);
    f.su(c2) += d1 * f.pp(c1);
  }

  rubble_storage(run);
}

}  // namespace xur
