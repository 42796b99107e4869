// The structures in the sediment and salinity steps: no bed change at gate
// and weir cells and bed change through the pores only at rubble mounds;
// the hard bottom beneath a gate's sill; and the transport of sediment and
// salt through method-1 gates and weirs and through culverts.
//
// Transport through a structure is upwinded: the cells on the side the
// discharge leaves lose it implicitly (on their diagonal sp), the cells it
// enters gain the mean concentration of the other side as an explicit
// source (su, or sal_src for the salinity), and the side cells lose their
// coupling acoef to the dry structure cell. For sediment the total-load
// correction factor btk of the upstream side scales what is carried.
//
// Each routine loops over structure cells only and allocates nothing.

#include <algorithm>
#include <cmath>

#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

constexpr real tiny = 1e-15f;

// Calls fn(i, c, from, to) for every cell entry i (active cell c) of the
// method-1 gates and weirs that pass water: open gate cells, all weir cells.
// q is the discharge per unit length of the entry.
template <class Fn>
void each_method1_cell(const structure_records& s, Fn fn) {
  const tide_gate_data& t = s.gates;
  for (int k = 1; k <= s.ntidegate; ++k) {
    if (t.gate_meth(k) != 1) continue;
    for (int i = t.gate_cell_off.first(k); i <= t.gate_cell_off.last(k); ++i) {
      if (t.gate_open(i) == 1) fn(t.gate_cells(i), t.gate_q(i), t.gate_dir_from(k), t.gate_dir_to(k));
    }
  }
  const weir_data& w = s.weirs;
  for (int k = 1; k <= s.nweir; ++k) {
    if (w.weir_meth(k) != 1) continue;
    for (int i = w.weir_cell_off.first(k); i <= w.weir_cell_off.last(k); ++i) {
      fn(w.weir_cells(i), w.weir_q(i), w.weir_dir_from(k), w.weir_dir_to(k));
    }
  }
}

// The mean of value(nb) over the neighbours of c across faces of code dir
// (0 without any), and the sums of value and of value x weight(nb).
template <class V, class W>
void side_sums(const grid_geometry& g, int c, int dir, V value, W weight, real& mean, real& weighted) {
  real sum = 0.0f, sum_w = 0.0f;
  int n = 0;
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int nb = g.cell2cell(k, c);
    if (nb <= 0 || g.face_dir(k, c) != dir) continue;
    sum += value(nb);
    sum_w += value(nb) * weight(nb);
    ++n;
  }
  mean = n > 0 ? sum / static_cast<real>(n) : 0.0f;
  weighted = sum_w / (sum + tiny);
}

}  // namespace

void struct_zero_sed(model_run& run) {
  const structure_records& s = run.structures;
  sed_bed_state& b = run.sediment.bed;
  const int nsed = run.sediment.settings.nsed;
  const auto scale = [&](int c, real factor) {
    b.dzb(c) *= factor;
    if (nsed > 1) {
      for (int k = 1; k <= nsed; ++k) b.dzbk(c, k) *= factor;
    }
  };
  for (int i = 1; i <= s.gates.gate_cell_off.total(); ++i) scale(s.gates.gate_cells(i), 0.0f);
  for (int i = 1; i <= s.weirs.weir_cell_off.total(); ++i) scale(s.weirs.weir_cells(i), 0.0f);
  const rubble_mound_data& r = s.rubble;
  for (int k = 1; k <= s.nrubmound; ++k) {
    const real inv = 1.0f / r.rubble_porosity(k);
    for (int j = r.rubble_cell_off.first(k); j <= r.rubble_cell_off.last(k); ++j) scale(r.rubble_cells(j), inv);
  }
}

void struct_scalar_terms(model_run& run, int ks) {
  const structure_records& s = run.structures;
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const sed_conc_state& cs = run.sediment.conc;
  const auto ctk = [&](int c) { return cs.Ctk(c, ks); };
  const auto btk = [&](int c) { return cs.btk(c, ks); };

  each_method1_cell(s, [&](int c, real q, int dir_from, int dir_to) {
    real c_from = 0.0f, b_from = 0.0f, c_to = 0.0f, b_to = 0.0f;
    side_sums(g, c, dir_from, ctk, btk, c_from, b_from);
    side_sums(g, c, dir_to, ctk, btk, c_to, b_to);
    const real fwd = std::max(0.0f, q), back = std::max(0.0f, -q);
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(k, c), d = g.face_dir(k, c);
      if (nb <= 0 || (d != dir_from && d != dir_to)) continue;
      const real ds = g.ds(k, c);
      if (d == dir_from) {
        f.su(nb) += c_to * b_to * ds * back;
        f.sp(nb) -= ds * (fwd * b_from + back);
      } else {
        f.su(nb) += c_from * b_from * ds * fwd;
        f.sp(nb) -= ds * (back * b_to + fwd);
      }
      f.acoef(g.face_back(k, c), nb) = 0.0f;
    }
  });

  const culvert_data& t = s.culverts;
  for (int i = 1; i <= s.nculvert; ++i) {
    const int c1 = t.culvert_cells(i, 1), c2 = t.culvert_cells(i, 2);
    const real q = t.culvert_q(i);
    if (q > 0.0f) {
      f.sp(c1) -= q * btk(c1);
      f.su(c2) += ctk(c1) * btk(c1) * q;
      f.sp(c2) -= q;
    } else {
      const real a = std::fabs(q);
      f.sp(c1) -= a;
      f.su(c1) += ctk(c2) * btk(c2) * a;
      f.sp(c2) -= a * btk(c2);
    }
  }
}

// Raises the hard bottom of every gate cell to the gate's sill; a cell
// without a hard bottom (-999) takes the sill but stays out of the list of
// hard-bottom cells, whose listed elevations follow the raise.
void struct_hardbottom(model_run& run) {
  const structure_records& s = run.structures;
  sed_bed_state& b = run.sediment.bed;
  const tide_gate_data& t = s.gates;
  const int listed = std::min(b.hbcells.size(), b.hbelev.size());
  for (int k = 1; k <= s.ntidegate; ++k) {
    for (int i = t.gate_cell_off.first(k); i <= t.gate_cell_off.last(k); ++i) {
      const int c = t.gate_cells(i);
      b.hbot(c) = std::max(b.hbot(c), t.gate_bottom_elev(k));
      for (int j = 1; j <= listed; ++j) {
        if (b.hbcells(j) == c) b.hbelev(j) = b.hbot(c);
      }
    }
  }
}

void struct_salinity_terms(model_run& run) {
  const structure_records& s = run.structures;
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  sal_state& st = run.sal_state;
  const auto sal = [&](int c) { return st.sal(c); };
  const auto one = [](int) { return 1.0f; };

  each_method1_cell(s, [&](int c, real q, int dir_from, int dir_to) {
    real s_from = 0.0f, s_to = 0.0f, unused = 0.0f;
    side_sums(g, c, dir_from, sal, one, s_from, unused);
    side_sums(g, c, dir_to, sal, one, s_to, unused);
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(k, c), d = g.face_dir(k, c);
      if (nb <= 0 || (d != dir_from && d != dir_to)) continue;
      const real ds = g.ds(k, c);
      if (d == dir_from) {
        st.sal_src(nb) += s_to * std::max(0.0f, -q) * ds;
      } else {
        st.sal_src(nb) += s_from * std::max(0.0f, q) * ds;
      }
      f.sp(nb) -= std::fabs(q) * ds;
      f.acoef(g.face_back(k, c), nb) = 0.0f;
    }
  });

  const culvert_data& t = s.culverts;
  for (int i = 1; i <= s.nculvert; ++i) {
    const int c1 = t.culvert_cells(i, 1), c2 = t.culvert_cells(i, 2);
    const real q = t.culvert_q(i), a = std::fabs(q);
    f.sp(c1) -= a;
    f.sp(c2) -= a;
    if (q > 0.0f) {
      st.sal_src(c2) += sal(c1) * q;
    } else {
      st.sal_src(c1) += sal(c2) * a;
    }
  }
}

}  // namespace xur
