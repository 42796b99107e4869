// The structures' terms in the assembled U and V momentum equations, the
// last of the boundary momentum terms in every outer iteration. Sources
// are added to su (U) and sv (V); a term subtracted from spu (U) or spv (V)
// enlarges the diagonal.
//
// - Method-1 gate and weir cells are dry and pass q (m^2/s) across: the
//   neighbour the jet enters gains the momentum flux ds q^2 / h in its
//   normal equation, every neighbour an outflow term ds |q| on its normal
//   diagonal and loses its coupling to the structure cell (the coefficient
//   moves into its tangential diagonal).
// - Method-2 cells stay flow cells with the extra Manning-type friction
//   g n^2 |u| A / h^(1/3) on themselves and their side neighbours.
// - A culvert throws its discharge into the outlet cell with the barrel
//   velocity, along the outlet's outflow angle (none outside 0 to 2 pi).
// - A rubble-mound cell keeps inertia and the pressure gradient as its only
//   sources and takes the Forchheimer resistance g h A (a + b |u|); its
//   neighbours take half of it with their own speed and depth.
//
// Loops over structure cells only and allocates nothing.

#include <cmath>

#include "frame/constants.h"
#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

// The grid's face codes: 1 north and 3 south are crossed by v, 2 east and
// 4 west by u; codes 1 and 2 point along +y and +x.
bool crossed_by_v(int d) { return d == 1 || d == 3; }
real outward_sign(int d) { return d == 1 || d == 2 ? 1.0f : -1.0f; }

void jet_terms(model_run& run, int c, real q, int dir_from, int dir_to) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int nb = g.cell2cell(k, c), d = g.face_dir(k, c);
    if (nb <= 0) continue;
    const real ds = g.ds(k, c);
    const real m = d == dir_to ? std::max(0.0f, q) : d == dir_from ? std::max(0.0f, -q) : 0.0f;
    const real jet = outward_sign(d) * ds * m * m / f.h(nb);
    real& back = f.acoef(g.face_back(k, c), nb);
    if (crossed_by_v(d)) {
      f.sv(nb) += jet;
      f.spv(nb) -= ds * std::fabs(q);
      f.spu(nb) -= back;
    } else {
      f.su(nb) += jet;
      f.spu(nb) -= ds * std::fabs(q);
      f.spv(nb) -= back;
    }
    back = 0.0f;
  }
}

void friction_term(model_run& run, int x, real n_s) {
  flow_state& f = run.flow;
  const real term = f.uv(x) * run.geometry.areap(x) * static_cast<real>(f.iwet(x)) * grav * n_s * n_s /
                    std::pow(f.h(x), 0.33333f);
  f.spu(x) -= term;
  f.spv(x) -= term;
}

// The structure cell and its side neighbours take the friction of the
// coefficient of the present flow direction.
void method2_terms(model_run& run, int c, int dir_from, int dir_to, real coef_with, real coef_against) {
  const grid_geometry& g = run.geometry;
  real sum_from = 0.0f, sum_to = 0.0f;
  int n_from = 0, n_to = 0;
  side_levels(run, c, dir_from, sum_from, n_from);
  side_levels(run, c, dir_to, sum_to, n_to);
  // An empty side counts as level 0, as the sums stand.
  const real eta_from = n_from > 0 ? sum_from / static_cast<real>(n_from) : 0.0f;
  const real eta_to = n_to > 0 ? sum_to / static_cast<real>(n_to) : 0.0f;
  const real n_s = eta_from >= eta_to ? coef_with : coef_against;
  friction_term(run, c, n_s);
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int nb = g.cell2cell(k, c), d = g.face_dir(k, c);
    if (nb > 0 && (d == dir_from || d == dir_to)) friction_term(run, nb, n_s);
  }
}

void gate_terms(model_run& run) {
  const tide_gate_data& t = run.structures.gates;
  for (int k = 1; k <= run.structures.ntidegate; ++k) {
    for (int i = t.gate_cell_off.first(k); i <= t.gate_cell_off.last(k); ++i) {
      if (t.gate_open(i) != 1) continue;
      if (t.gate_meth(k) == 1) {
        jet_terms(run, t.gate_cells(i), t.gate_q(i), t.gate_dir_from(k), t.gate_dir_to(k));
      } else if (t.gate_meth(k) == 2) {
        const real dist = t.gate_dist_coef(i);
        method2_terms(run, t.gate_cells(i), t.gate_dir_from(k), t.gate_dir_to(k), dist * t.gate_flow_coef(k, 1),
                      dist * t.gate_flow_coef(k, 2));
      }
    }
  }
}

void weir_terms(model_run& run) {
  const weir_data& w = run.structures.weirs;
  for (int k = 1; k <= run.structures.nweir; ++k) {
    for (int i = w.weir_cell_off.first(k); i <= w.weir_cell_off.last(k); ++i) {
      if (w.weir_meth(k) == 1) {
        jet_terms(run, w.weir_cells(i), w.weir_q(i), w.weir_dir_from(k), w.weir_dir_to(k));
      } else if (w.weir_meth(k) == 2) {
        const real dist = w.weir_dist_coef(i);
        method2_terms(run, w.weir_cells(i), w.weir_dir_from(k), w.weir_dir_to(k), dist * w.weir_flow_coef(k, 1),
                      dist * w.weir_flow_coef(k, 2));
      }
    }
  }
}

void culvert_terms(model_run& run) {
  const culvert_data& t = run.structures.culverts;
  flow_state& f = run.flow;
  for (int i = 1; i <= run.structures.nculvert; ++i) {
    const real q = t.culvert_q(i);
    const int outlet = q < 0.0f ? t.culvert_cells(i, 1) : t.culvert_cells(i, 2);
    const real theta = q < 0.0f ? t.culvert_angle1(i) : t.culvert_angle2(i);
    if (theta < 0.0f || theta > two_pi) continue;
    const real m = std::fabs(t.culvert_vel(i) * q);
    f.su(outlet) += m * std::cos(theta);
    f.sv(outlet) += m * std::sin(theta);
    f.spu(outlet) -= std::fabs(q);
    f.spv(outlet) -= std::fabs(q);
  }
}

void rubble_terms(model_run& run) {
  const rubble_mound_data& r = run.structures.rubble;
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const real dt = run.clock.dt;
  const bool second_order = run.clock.time_order == 2;
  const real w1 = run.flow_constants.time_w1, w2 = run.flow_constants.time_w2;
  for (int k = 1; k <= run.structures.nrubmound; ++k) {
    const real a = r.rubble_forch_a(k), b = r.rubble_forch_b(k);
    const int first = r.rubble_cell_off.first(k), last = r.rubble_cell_off.last(k);
    for (int j = first; j <= last; ++j) {
      const int c = r.rubble_cells(j);
      const real area = g.areap(c);
      real su_t = 0.0f, sv_t = 0.0f;
      if (second_order) {
        const real t1 = w1 * f.h1(c) * area / dt, t2 = w2 * f.h2(c) * area / dt;
        su_t = f.u1(c) * t1 - f.u2(c) * t2;
        sv_t = f.v1(c) * t1 - f.v2(c) * t2;
      } else {
        su_t = f.u1(c) * f.h1(c) * area / dt;
        sv_t = f.v1(c) * f.h1(c) * area / dt;
      }
      f.su(c) = su_t - f.dpx(c) * f.h(c) * area;
      f.sv(c) = sv_t - f.dpy(c) * f.h(c) * area;
      const real resist = (a + b * f.uv(c)) * grav * f.h(c) * area * static_cast<real>(f.iwet(c));
      // Also on the shared diagonal sp, which the momentum interpolation of
      // the face fluxes reads: without it the face velocities inside the
      // mound ignore its resistance and the cell velocities fall short of
      // the face fluxes.
      f.spu(c) -= resist;
      f.spv(c) -= resist;
      f.sp(c) -= resist;

      for (int kf = 1; kf <= g.ncface(c); ++kf) {
        const int o = g.cell2cell(kf, c);
        if (o <= 0 || o > g.ncells) continue;
        bool same = false;
        for (int jj = first; jj <= last && !same; ++jj) same = r.rubble_cells(jj) == o;
        if (same) continue;
        const real ro = (a + b * f.uv(o)) * 4.905f * f.h(o) * g.areap(o) * static_cast<real>(f.iwet(o));
        f.spu(o) -= ro;
        f.spv(o) -= ro;
        f.sp(o) -= ro;
      }
    }
  }
}

}  // namespace

void struct_momentum(model_run& run) {
  gate_terms(run);
  weir_terms(run);
  culvert_terms(run);
  rubble_terms(run);
}

}  // namespace xur
