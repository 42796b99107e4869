// The structures in the pressure-correction (continuity) equation, the last
// of its boundary terms in every outer iteration. su is the cell's source
// (m^3/s) and sp its implicit part in the unknown pp = 9.81 x level
// correction: a discharge Q(eta) across a structure is linearised as
// Q + (dQ/deta) pp / 9.81, so a derivative with respect to a level enters
// divided by 9.81, and subtracting from sp enlarges the diagonal.
//
// - Method-1 gates and weirs: the from side loses q ds through each side
//   face and the to side gains it.
// - A gate's discharge depends on the head across it only, and as its
//   square root. Linearised in each side's own level, as for a weir, both
//   sides would each remove the whole imbalance and the head would flip
//   sign with growing amplitude from one outer iteration to the next
//   (Newton on sqrt(head) overshoots at small heads as it is). Instead the
//   sides are coupled implicitly, through the dry gate cell used as a
//   junction without storage: each side face carries the conductance
//   2 cond ds / 9.81 to it, two in series give cond ds / 9.81 between the
//   sides, cond being the secant q / head. The correction then moves the
//   head towards the one that passes the flow (a fixed-point iteration
//   that cannot overshoot) and equal side levels simply tie the two sides
//   together. q itself and the converged state are unchanged.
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

// The open gate cell c as a junction between its sides: it stores nothing
// and has no source, so what the correction moves in from one side goes
// out to the other. A gate that passes nothing (a dry side) adds nothing.
void gate_junction(model_run& run, int c, real q, real cond, int dir_from, int dir_to) {
  if (cond <= 0.0f) return;
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int nb = g.cell2cell(k, c), d = g.face_dir(k, c);
    if (nb <= 0 || nb > g.ncells || (d != dir_from && d != dir_to)) continue;
    const real ds = g.ds(k, c);
    const real a = 2.0f * cond * ds / grav;
    f.acoef(k, c) = a;
    f.acoef(g.face_back(k, c), nb) = a;
    f.su(nb) += d == dir_from ? -q * ds : q * ds;
  }
  f.sp(c) = 0.0f;
  f.su(c) = 0.0f;
}

void rubble_storage(model_run& run) {
  const rubble_mound_data& r = run.structures.rubble;
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const bool second_order = run.clock.time_order == 2;
  const real w0 = run.flow_constants.time_w0, w1 = run.flow_constants.time_w1, w2 = run.flow_constants.time_w2;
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
      gate_junction(run, t.gate_cells(i), t.gate_q(i), t.gate_cond(i), t.gate_dir_from(k), t.gate_dir_to(k));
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
