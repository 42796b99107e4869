// The discharges of the tide gates and weirs of the first method and of the
// culverts, with their derivatives with respect to the water levels on the
// two sides, from the levels of the moment. Runs at the end of every
// boundary face-flux update: it loops over the structure cells only and
// allocates nothing.
//
// A method-1 gate or weir cell is dry; its discharge per unit face length
// q (m^2/s, positive from the from side to the to side) passes straight
// from the cells on one side to those on the other. The side levels are
// the means of p / 9.81 over the neighbours across the from faces and the
// to faces; a dry neighbour on either side stops the flow (w = 0).
//
// Sluice gate (Henderson 1966, ch. 7): q = C a sqrt(2 g dh), with the
// opening a taken as K = sqrt(2g) a c_dist w and C = r1 r2 c_flow, where
// r1 = min(1, h / a) scales a gate not yet submerged on its upstream side
// (h the upstream depth over the cell bed) and r2 the share of the head
// above the sill.
//
// Weir (Henderson 1966, ch. 6): q = (1 - E) C sqrt(g) H^1.5 with H the head
// over the crest (the raised bed of the weir cell) and the submergence
// factor E = exp(-8.5 dh / H) that takes q to 0 as the levels meet.
//
// Culvert (FHWA HDS-5; Chow 1959 for the critical flow): full flow with a
// submerged outlet Q = A sqrt(2g (eta_u - eta_d) / (Ke + Kx + f L / D)),
// D = 4R; a submerged inlet with a free outlet drives the flow by the head
// over the outlet's crown with the exit loss 1; part full the flow is the
// friction (Manning) discharge, limited by the critical discharge
// Qc = A sqrt(g A / T). Each call moves the stored discharge halfway towards
// the new one.

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

constexpr real sqrt_2g = 4.429447f;       // sqrt(2 x 9.81)
constexpr real sqrt_g = 3.132092f;        // sqrt(9.81)
constexpr real two_g = 19.62f;
constexpr real tiny = 1e-15f;
// A discharge proportional to sqrt(dh) has an unbounded derivative as dh
// goes to 0; it is linearised at 1 mm of head instead, so that equal side
// levels do not freeze the pressure corrections of the cells beside.
constexpr real sqrt_head_floor = 0.0316227766f;  // sqrt(0.001)
// The secant q / head that couples a gate's two sides in the pressure
// correction is taken at no less than 1e-8 m of head: large enough to tie
// the sides together at equal levels, bounded for the solver.
constexpr real sqrt_cond_floor = 1e-4f;

// The mean levels on the from and to sides of structure cell c, and whether
// every neighbour that contributed is wet. False when a side has no
// neighbour: its level is then undefined.
struct side_pair {
  real from = 0.0f, to = 0.0f;
  real wet = 1.0f;
};
bool side_means(const model_run& run, int c, int dir_from, int dir_to, side_pair& s) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  real sum_from = 0.0f, sum_to = 0.0f;
  int n_from = 0, n_to = 0;
  s.wet = 1.0f;
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int nb = g.cell2cell(k, c), d = g.face_dir(k, c);
    if (nb <= 0 || (d != dir_from && d != dir_to)) continue;
    if (d == dir_from) {
      sum_from += f.p(nb) / grav;
      ++n_from;
    } else {
      sum_to += f.p(nb) / grav;
      ++n_to;
    }
    if (f.iwet(nb) == 0) s.wet = 0.0f;
  }
  if (n_from == 0 || n_to == 0) return false;
  s.from = sum_from / static_cast<real>(n_from);
  s.to = sum_to / static_cast<real>(n_to);
  return true;
}

// Gate cell: upstream level up, downstream level down (up >= down),
// flow coefficient coef. Returns q >= 0, the derivative magnitude d and
// the secant cond = q / (up - down).
void gate_law(real up, real down, real bed, real opening, real bottom, real coef, real k_gate, real& q, real& d,
              real& cond) {
  const real h = std::max(0.0f, up - bed);
  const real r1 = std::min(1.0f, h / opening);
  const real r2 = std::min(1.0f, h / std::max(tiny, up - bottom));
  const real c = r1 * coef * r2 * k_gate;
  const real s = std::sqrt(up - down);
  q = c * s;
  d = 0.5f * c / std::max(s, sqrt_head_floor);
  cond = c / std::max(s, sqrt_cond_floor);
}

void gate_discharges(model_run& run) {
  tide_gate_data& t = run.structures.gates;
  const grid_geometry& g = run.geometry;
  for (int k = 1; k <= run.structures.ntidegate; ++k) {
    if (t.gate_meth(k) != 1) continue;
    for (int i = t.gate_cell_off.first(k); i <= t.gate_cell_off.last(k); ++i) {
      if (t.gate_open(i) != 1) {
        t.gate_q(i) = t.gate_dq_down(i) = t.gate_dq_up(i) = t.gate_cond(i) = 0.0f;
        continue;
      }
      const int c = t.gate_cells(i);
      side_pair s;
      if (!side_means(run, c, t.gate_dir_from(k), t.gate_dir_to(k), s)) continue;
      const real k_gate = sqrt_2g * t.gate_open_height(k) * t.gate_dist_coef(i) * s.wet;
      real q = 0.0f, d = 0.0f, cond = 0.0f;
      if (s.from >= s.to) {
        gate_law(s.from, s.to, g.zb(c), t.gate_open_height(k), t.gate_bottom_elev(k), t.gate_flow_coef(k, 1),
                 k_gate, q, d, cond);
        t.gate_q(i) = q;
        t.gate_dq_down(i) = -d;
        t.gate_dq_up(i) = d;
        t.gate_cond(i) = cond;
      } else if (s.to > s.from) {
        gate_law(s.to, s.from, g.zb(c), t.gate_open_height(k), t.gate_bottom_elev(k), t.gate_flow_coef(k, 2),
                 k_gate, q, d, cond);
        t.gate_q(i) = -q;
        t.gate_dq_down(i) = d;
        t.gate_dq_up(i) = -d;
        t.gate_cond(i) = cond;
      }
    }
  }
}

// Weir cell: upstream level up, downstream level down (up >= down), crest
// (cell bed) crest. q >= 0; dq_down <= 0 and dq_up >= 0 are the
// derivatives for flow in the positive direction.
void weir_law(real up, real down, real crest, real coef, real dist_w, real& q, real& dq_down, real& dq_up) {
  const real head = std::max(0.0f, up - crest);
  const real dh = up - down;
  const real hg = head + tiny;
  const real e = std::exp(-8.5f * dh / hg);
  const real d = coef * sqrt_g * dist_w * std::sqrt(head);
  q = (1.0f - e) * head * d;
  dq_down = -(8.5f * e / hg) * head * d;
  dq_up = 1.5f * (1.0f - e) * d + 8.5f * e * (hg - dh) / (hg * hg) * head * d;
}

void weir_discharges(model_run& run) {
  weir_data& t = run.structures.weirs;
  const grid_geometry& g = run.geometry;
  for (int k = 1; k <= run.structures.nweir; ++k) {
    if (t.weir_meth(k) != 1) continue;
    for (int i = t.weir_cell_off.first(k); i <= t.weir_cell_off.last(k); ++i) {
      const int c = t.weir_cells(i);
      side_pair s;
      if (!side_means(run, c, t.weir_dir_from(k), t.weir_dir_to(k), s)) continue;
      const real dist_w = t.weir_dist_coef(i) * s.wet;
      real q = 0.0f, down = 0.0f, up = 0.0f;
      if (s.from >= s.to) {
        weir_law(s.from, s.to, g.zb(c), t.weir_flow_coef(k, 1), dist_w, q, down, up);
        t.weir_q(i) = q;
        t.weir_dq_down(i) = down;
        t.weir_dq_up(i) = up;
      } else if (s.to > s.from) {
        weir_law(s.to, s.from, g.zb(c), t.weir_flow_coef(k, 2), dist_w, q, down, up);
        t.weir_q(i) = -q;
        t.weir_dq_down(i) = -down;
        t.weir_dq_up(i) = -up;
      }
    }
  }
}

// One culvert's new discharge magnitude q with its derivatives with respect
// to the upstream (dq_u) and downstream (dq_d) levels, and the flow area
// of the regime used.
struct culvert_flow {
  real q = 0.0f, dq_u = 0.0f, dq_d = 0.0f, area = 0.0f;
};
culvert_flow culvert_law(const culvert_data& t, int i, real eta_u, real eta_d, real z_u, real z_d, real ke,
                         real kx) {
  const real hb = t.culvert_height(i), len = t.culvert_length(i), f = t.culvert_darcy(i);
  const real n = t.culvert_manning(i), r = t.culvert_radius(i), w = t.culvert_width(i);
  const bool circular = t.culvert_type(i) == culvert_circular;
  const real a_full = circular ? pi * r * r : hb * w;
  const real r_full = circular ? 0.5f * r : 0.5f * a_full / (w + hb);
  culvert_flow out;

  if (eta_d > z_d + hb) {  // full, outlet submerged
    const real u = a_full * std::sqrt(two_g / (ke + kx + f * 0.25f * len / r_full));
    const real s = std::sqrt(eta_u - eta_d);
    out.q = u * s;
    out.dq_u = 0.5f * u / (s + tiny);
    out.dq_d = -out.dq_u;
    out.area = a_full;
    return out;
  }
  if (eta_u > z_u + 1.5f * hb) {  // inlet submerged, free outlet
    // A high outlet invert can put its crown above the upstream level:
    // then there is no head to drive the flow.
    const real u = a_full * std::sqrt(two_g / (ke + 1.0f + f * 0.25f * len / r_full));
    const real s = std::sqrt(std::max(0.0f, eta_u - z_d - hb));
    out.q = u * s;
    out.dq_u = 0.5f * u / std::max(s, sqrt_head_floor);
    out.dq_d = 0.0f;
    out.area = a_full;
    return out;
  }

  // Part full, at the depth y of the section.
  const real y = std::max(0.6666f * (eta_u - z_u), eta_d - z_d);
  real area = 0.0f, perim = 0.0f, top = 0.0f, dtop = 0.0f;
  if (circular) {
    const real theta = std::acos(std::clamp((r - y) / r, -1.0f, 1.0f));
    const real s = std::sqrt(std::max(0.0f, r * r - (r - y) * (r - y)));
    area = r * r * theta - (r - y) * s;
    perim = 2.0f * r * theta;
    top = 2.0f * s + tiny;
    dtop = 2.0f * (r - y) / (s + tiny);
  } else {
    area = y * w;
    perim = 2.0f * y + w;
    top = w;
  }
  const real hyd_r = area / (perim + tiny);
  const real qc = area * std::sqrt(grav * area / top);
  const real u = area * std::sqrt(two_g / (ke + kx + len * two_g * n * n / std::pow(hyd_r, 1.3333f)));
  const real s = std::sqrt(eta_u - eta_d);
  const real qf = u * s;
  out.area = area;
  if (eta_d > z_d && qf <= qc) {
    out.q = qf;
    out.dq_u = 0.5f * u / (s + tiny);
    out.dq_d = -out.dq_u;
  } else {
    out.q = qc;
    out.dq_u = std::sqrt(grav * area / (top * top * top)) * 0.5f * (3.0f * top * top - area * dtop);
    out.dq_d = 0.0f;
  }
  return out;
}

void culvert_discharges(model_run& run) {
  culvert_data& t = run.structures.culverts;
  const flow_state& fl = run.flow;
  const real hmin = run.flow_constants.min_depth;
  for (int i = 1; i <= run.structures.nculvert; ++i) {
    const int c1 = t.culvert_cells(i, 1), c2 = t.culvert_cells(i, 2);
    const real eta1 = fl.p(c1) / grav, eta2 = fl.p(c2) / grav;
    const real z1 = t.culvert_invert1(i), z2 = t.culvert_invert2(i);
    real q_new = 0.0f, dq1 = 0.0f, dq2 = 0.0f, vel = 0.0f;
    const bool end1_up = eta1 > eta2 + tiny, end2_up = !end1_up && eta2 > eta1 + tiny;
    if (end1_up || end2_up) {
      const real eta_u = end1_up ? eta1 : eta2;
      if ((end2_up && t.culvert_flap(i) == 1) || eta_u <= std::max(z1, z2) + hmin) {
        t.culvert_q(i) = t.culvert_dq1(i) = t.culvert_dq2(i) = t.culvert_vel(i) = 0.0f;
        continue;
      }
      if (end1_up) {
        const culvert_flow c = culvert_law(t, i, eta1, eta2, z1, z2, t.culvert_entry_loss1(i), t.culvert_exit_loss2(i));
        q_new = c.q;
        dq1 = c.dq_u;
        dq2 = c.dq_d;
        vel = q_new / (c.area + tiny);
      } else {
        const culvert_flow c = culvert_law(t, i, eta2, eta1, z2, z1, t.culvert_entry_loss2(i), t.culvert_exit_loss1(i));
        q_new = -c.q;
        dq2 = -c.dq_u;
        dq1 = -c.dq_d;
        vel = q_new / (c.area + tiny);
      }
    }
    const real m = static_cast<real>(fl.iwet(c1) * fl.iwet(c2));
    t.culvert_q(i) = 0.5f * (q_new + t.culvert_q(i)) * m;
    t.culvert_dq1(i) = dq1 * m;
    t.culvert_dq2(i) = dq2 * m;
    t.culvert_vel(i) = vel;
  }
}

}  // namespace

void struct_face_flux(model_run& run) {
  gate_discharges(run);
  weir_discharges(run);
  culvert_discharges(run);
}

}  // namespace xur
