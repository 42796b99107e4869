/*
 * Brings the bed slope into the transport in three ways: by scaling the hiding coefficient
 * varsigma, by correcting the capacity CtstarP with its suspended share rsk, and by building the
 * diffusion source Sb. The first two change their fields in place, so they need freshly computed
 * values each time or the correction compounds. The third turns Ctk and rsk into cell transports,
 * these into face coefficients shared by both neighbours, and sums them against the level
 * differences of zb1.
 */
#include "sediment/transport/bed_slope.h"

#include <algorithm>
#include <cmath>

#include "run/model_run.h"
#include "sediment/transport/bedslope_factor.h"

namespace xur {

namespace {

constexpr real still = 1e-4f;  // m/s: slower cells have no flow direction

real along_flow(const grid_geometry& g, const flow_state& f, int i) {
  return (g.zbx(i) * f.u(i) + g.zby(i) * f.v(i)) / f.uv(i);
}

}  // namespace

void bedslope_capac_factor(model_run& run) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const sed_params& s = run.sediment.settings;
  array2<real>& vs = run.sediment.conc.varsigma;
  const real t = s.repose_angle;
  for (int i = 1; i <= g.ncells; ++i) {
    // The negated comparison also skips a NaN speed; the cell then keeps its varsigma.
    if (!(f.uv(i) > still)) continue;
    const real sa = along_flow(g, f, i);
    const real sc = (f.u(i) * g.zby(i) - g.zbx(i) * f.v(i)) / f.uv(i);
    const real factor = power_product_factor(sa, sc, t);
    for (int k = 1; k <= s.nsed; ++k) {
      vs(i, k) = std::max(std::min(vs(i, k) * factor, s.hiding_exposure_maximum), s.hiding_exposure_minimum);
    }
  }
}

void bedslope_capac_split(model_run& run) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const sed_params& s = run.sediment.settings;
  sed_conc_state& c = run.sediment.conc;
  const array1<real>& ws = run.sediment.classes.wsfall;
  const array1<real>& uelwc = run.hydro.friction.uelwc;
  for (int i = 1; i <= g.ncells; ++i) {
    if (!(f.uv(i) > still)) continue;
    const real sa = along_flow(g, f, i);
    const real bed_factor = std::max(1.0f - s.bedslope_bedload_coefficient * sa, 0.0f);
    for (int k = 1; k <= s.nsed; ++k) {
      const real C = c.CtstarP(i, k);
      // A capacity below 1e-5, or a NaN, stays uncorrected together with its rsk.
      if (!(C >= 1e-5f)) continue;
      const real r = c.rsk(i, k);
      // Dividing by ws makes slowly settling classes respond more strongly to the slope; ws must
      // not be 0.
      const real susp_factor = std::max(1.0f - uelwc(i) * s.bedslope_suspended_coefficient * sa / ws(k), 0.0f);
      const real S = susp_factor * r * C;
      const real Cn = (1.0f - r) * bed_factor * C + S;
      c.CtstarP(i, k) = Cn;
      // The floor of 1e-6 keeps the ratio finite when both factors fall to 0; rsk is then 0.
      c.rsk(i, k) = std::min(std::max(S / std::max(Cn, 1e-6f), 0.0f), 1.0f);
    }
  }
}

void sed_face_coef(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const sed_params& s = run.sediment.settings;
  sed_conc_state& c = run.sediment.conc;
  const sed_bed_state& b = run.sediment.bed;
  const array2<real>& fw = run.interp.face_weight;
  const int ncells = g.ncells;

  for (int k = 1; k <= s.nsed; ++k) {
    for (int i = 1; i <= ncells; ++i) c.slopek(i, k) = f.h(i) * f.uv(i) * (1.0f - c.rsk(i, k)) * c.Ctk(i, k);

    for (int i = 1; i <= ncells; ++i) {
      // Faces passed over below, such as those to ghost cells, keep this 0 and add nothing to Sb.
      for (int j = 1; j <= g.ncface(i); ++j) f.acoef(j, i) = 0.0f;
    }
    for (int i = 1; i <= ncells; ++i) {
      for (int m = 1; m <= g.nface_own(i); ++m) {
        const int j = g.face_own(m, i);
        const int n = g.cell2cell(j, i);
        if (n > ncells) continue;  // a ghost cell carries no bed load
        const real qi = c.slopek(i, k), qn = c.slopek(n, k);
        real q = 0.0f;
        // The mean is 0 when either side carries nothing, and the test also avoids dividing by 0.
        // With w = 0.5, qi = 1 and qn = 3 it gives 1 / (0.5 + 0.1667) = 1.5, below the arithmetic
        // mean of 2.
        if (qi > 1e-10f && qn > 1e-10f) {
          const real w = fw(j, i);
          q = 1.0f / ((1.0f - w) / qi + w / qn);
        }
        const real a = static_cast<real>(f.iwet(i) * f.iwet(n)) * g.dsxy(j, i) * q;
        f.acoef(j, i) = a;
        // The neighbour gets the same value for its side of the face, so what one cell gains the
        // other loses.
        f.acoef(g.face_back(j, i), n) = a;
      }
    }
    const array1<bnd_string_record>& strings = run.bnd.bnd_string;
    for (int m = 1; m <= run.bnd.nbndstr; ++m) {
      const bnd_string_record& str = strings(m);
      for (int e = 1; e <= str.ncells; ++e) f.acoef(str.faces(e), str.cells(e)) = 0.0f;
    }
    // A cell resting on its hard bottom gives nothing to lower neighbours
    // and exchanges nothing with neighbours resting on theirs.
    for (int m = 1; m <= b.hbcells.size(); ++m) {
      const int cc = b.hbcells(m);
      if (!(g.zb(cc) <= b.hbot(cc))) continue;
      for (int j = 1; j <= g.ncface(cc); ++j) {
        const int n = g.cell2cell(j, cc);
        if (g.zb(n) <= b.hbot(n) || g.zb(cc) > g.zb(n)) {
          f.acoef(j, cc) = 0.0f;
          if (n <= ncells) f.acoef(g.face_back(j, cc), n) = 0.0f;
        }
      }
    }
    const real coef = s.bedslope_diffusion_coefficient;
    for (int i = 1; i <= ncells; ++i) {
      real sum = 0.0f;
      for (int j = 1; j <= g.ncface(i); ++j) sum += f.acoef(j, i) * (b.zb1(g.cell2cell(j, i)) - b.zb1(i));
      c.Sb(i, k) = coef / g.areap(i) * sum;
    }
  }
}

}  // namespace xur
