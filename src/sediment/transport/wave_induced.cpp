// Wave-induced sediment transport along the local wave direction, as a
// term of the bed change.
//
// Each class carries Qws = pbk(top) QwsP (kg/m/s) along the unit wave
// direction e_w. Its net outflow per unit area of cell i is the upwind
// face sum
//   D = (sum_k max(F_k, 0) Qws_i + sum_k min(F_k, 0) Qws_nb(k)) / A_i,
//   F_k = wet_i wet_nb ds_k (n_k . e_w,k),
// with e_w,k linear between the cell and its neighbour at the face. For a
// linear Qws the sum is the directional derivative e_w . grad(Qws)
// (Gauss). A positive Sb raises the bed, so a net outflow lowers it:
// Sb -= D.

#include <algorithm>

#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "sediment/transport/sed_step_services.h"

namespace xur {

namespace {

// The face weights of the wave direction into acoef: zero at faces to dry
// cells, the cell's own direction at a ghost cell.
void face_weights(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const wave_on_flow& w = run.coupling.waves;
  const array2<real>& fintp = run.interp.face_weight;
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      real wx = w.wunitx(i), wy = w.wunity(i);
      if (nb <= g.ncells) {
        const real t = fintp(k, i);
        wx = t * w.wunitx(nb) + (1.0f - t) * w.wunitx(i);
        wy = t * w.wunity(nb) + (1.0f - t) * w.wunity(i);
      }
      f.acoef(k, i) =
          static_cast<real>(f.iwet(i) * f.iwet(nb)) * g.ds(k, i) * (g.fnx(k, i) * wx + g.fny(k, i) * wy);
    }
  }
}

// A cell resting on its hard bottom passes nothing to a lower neighbour
// and exchanges nothing with a neighbour resting on its own, in either
// face list.
void hard_bottom(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const sed_bed_state& b = run.sediment.bed;
  for (int m = 1; m <= b.hbcells.size(); ++m) {
    const int c = b.hbcells(m);
    if (!(b.hbot(c) >= g.zb(c))) continue;
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(k, c);
      if (b.hbot(nb) >= g.zb(nb) || g.zb(c) > g.zb(nb)) {
        f.acoef(k, c) = 0.0f;
        if (nb <= g.ncells) f.acoef(g.face_back(k, c), nb) = 0.0f;
      }
    }
  }
}

// A bed-change term above 50 kg/m^2/s is shown on the console with what
// made it; the step goes on.
void warn_large(model_run& run, int i, int ks) {
  const grid_geometry& g = run.geometry;
  const sed_conc_state& c = run.sediment.conc;
  ff::list weights;
  weights << "acoef(k,i) ";
  for (int k = 1; k <= g.ncface(i); ++k) weights << run.flow.acoef(k, i);
  const console_io& out = run.diag.console;
  out.line(weights.str());
  out.line((ff::list() << "pbk(i,ks,1)" << run.sediment.bed.pbk(i, ks, 1)).str());
  out.line((ff::list() << "Qws(i,ks)" << c.Qws(i, ks)).str());
  out.line((ff::list() << "Ctk(i,ks)" << c.Ctk(i, ks)).str());
  out.line((ff::list() << "Ctkstar(i,ks)" << c.Ctkstar(i, ks)).str());
}

}  // namespace

void sed_wave_induced(model_run& run) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const int nsed = run.sediment.settings.nsed;
  sed_conc_state& c = run.sediment.conc;
  const sed_bed_state& b = run.sediment.bed;

  for (int ks = 1; ks <= nsed; ++ks)
    for (int i = 1; i <= g.ncells; ++i) c.Qws(i, ks) = b.pbk(i, ks, 1) * c.QwsP(i, ks);
  face_weights(run);
  for (int m = 1; m <= run.bnd.nbndstr; ++m) {
    const bnd_string_record& str = run.bnd.bnd_string(m);
    for (int e = 1; e <= str.ncells; ++e) {
      const int cell = str.cells(e);
      const int ghost = g.cell2cell(str.faces(e), cell);
      for (int ks = 1; ks <= nsed; ++ks) c.Qws(ghost, ks) = c.Qws(cell, ks);
    }
  }
  hard_bottom(run);

  for (int ks = 1; ks <= nsed; ++ks) {
    for (int i = 1; i <= g.ncells; ++i) {
      real out = 0.0f, in = 0.0f;
      for (int k = 1; k <= g.ncface(i); ++k) {
        const real w = f.acoef(k, i);
        out += std::max(w, 0.0f);
        in += std::min(w, 0.0f) * c.Qws(g.cell2cell(k, i), ks);
      }
      const real d = g.ncface(i) > 0 ? (out * c.Qws(i, ks) + in) / g.areap(i) : 0.0f;
      c.Sb(i, ks) -= d;
      if (c.Sb(i, ks) > 50.0f) warn_large(run, i, ks);
    }
  }
}

}  // namespace xur
