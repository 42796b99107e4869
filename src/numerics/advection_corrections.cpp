/*
 * Adds explicit corrections of the advection through the cell faces to the source terms of scalars
 * and momentum. A pass computes one value per face between wet cells, stores it with opposite
 * signs on the two sides, and a final sweep subtracts each cell's sum from its source. The first
 * form limits with the value of the cell behind the upwind one; the second uses cell gradients
 * instead, which must be up to date, and adds terms for offset cell centres. The face arrays in
 * the flow state are scratch that each call overwrites. For momentum, the routine is picked from
 * the run's advection settings at the end.
 */
#include "numerics/advection_corrections.h"

#include <cmath>

#include "numerics/convection_choice.h"
#include "run/model_run.h"

namespace xur {

namespace {

// none leaves only the offset terms of the second form, hlpa uses a formula given here, and nvd
// calls the function handed along, which is null for the other two.
enum class limited { none, hlpa, nvd };

// A centre offset of this length or less counts as none in joint_face.
constexpr real offset_eps = 1e-6f;

// Holds references into the run, so it is built afresh for each correction. fw(k, i) is the share
// of the neighbour in the central face value; cell i has the rest.
struct face_ctx {
  const grid_geometry& g;
  const flow_state& f;
  const array2<real>& fw;
};

// Sized once for the run; the guard only acts when the flow state was made
// without the implicit scheme's arrays.
void clear_work(const grid_geometry& g, array2<real>& work) {
  if (work.empty()) work.resize(g.nfacemax, g.ncellsD, 0.0f);
  // The passes skip dry faces and faces with nothing to correct, and gather sums them all the
  // same, so a value left from an earlier call would enter the sources.
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) work(k, i) = 0.0f;
}

// Since record stores opposite values, the correction moves a quantity between cells without
// creating any: a face value of 2 lowers the source of cell i by 2 and raises the neighbour's by
// 2.
void gather(const grid_geometry& g, const array2<real>& work, array1<real>& src) {
  for (int i = 1; i <= g.ncells; ++i) {
    real sum = 0.0f;
    for (int k = 1; k <= g.ncface(i); ++k) sum += work(k, i);
    src(i) -= sum;
  }
}

// Fills both sides, so a face need be visited from only one of its cells; face_back gives the
// number the same face has in the neighbour.
void record(const grid_geometry& g, array2<real>& work, int k, int i, real c) {
  work(k, i) = c;
  work(g.face_back(k, i), g.cell2cell(k, i)) = -c;
}

// A face takes a correction only between two wet active cells.
bool both_wet(const face_ctx& x, int k, int i) {
  const int nb = x.g.cell2cell(k, i);
  return nb <= x.g.ncells && x.f.iwet(nb) != 0;
}

// The limited part F (phi_f - phiC) for the normalised upwind value t;
// phi_lin is the central face value.
real limited_part(limited kind, nvd_fn nvd, real phic, real phid, real phi_lin, real t, real flux) {
  // Outside 0 to 1 the upwind value is not between its two neighbours, and the face stays purely
  // upwind. The negated test also catches a NaN.
  if (!(t > 0.0f && t < 1.0f)) return 0.0f;
  // With far-upwind, upwind and downwind values 0, 1 and 4, t is 0.25; a flux of 2 gives 2 x 3 x
  // 0.25 = 1.5, the same as raising the face value from 1 to 1.75.
  if (kind == limited::hlpa) return flux * (phid - phic) * t;
  if (kind == limited::nvd) {
    // beta blends the two schemes: 0 keeps the upwind value and 1 gives the central one.
    const real beta = static_cast<real>(nvd(t));
    return beta * flux * (phi_lin - phic);
  }
  return 0.0f;
}

// First form: the far-upwind value from the cell behind the upwind cell.
// test_far: leave the face alone when that cell is a ghost or dry cell.
void first_form(const face_ctx& x, limited kind, nvd_fn nvd, bool test_far, const array1<real>& phi,
                array2<real>& work) {
  const grid_geometry& g = x.g;
  for (int i = 1; i <= g.ncells; ++i) {
    if (x.f.iwet(i) == 0) continue;
    for (int j = 1; j <= g.nface_own(i); ++j) {
      const int k = g.face_own(j, i);
      if (!both_wet(x, k, i)) continue;
      const int nb = g.cell2cell(k, i);
      const real flux = x.f.flux(k, i);
      int c, d, up;
      // A positive flux leaves cell i. The far-upwind cell then lies across the opposite face of
      // i; otherwise it lies across face k of the neighbour, which relies on both cells numbering
      // their faces by the same directions.
      if (flux >= 0.0f) {
        c = i, d = nb, up = g.cell2cell(opposite_face(k), i);
      } else {
        c = nb, d = i, up = g.cell2cell(k, nb);
      }
      if (up < 1) continue;
      if (test_far && (up > g.ncells || x.f.iwet(up) == 0)) continue;
      const real span = phi(d) - phi(up);
      // Equal far-upwind and downwind values would make the division below fail; the face keeps
      // the zero from clear_work.
      if (!(std::fabs(span) > 1e-20f)) continue;
      const real t = (phi(c) - phi(up)) / span;
      const real w = x.fw(k, i);
      const real lin = w * phi(nb) + (1.0f - w) * phi(i);
      record(g, work, k, i, limited_part(kind, nvd, phi(c), phi(d), lin, t, flux));
    }
  }
}

// Limited part of a second-form face from the (reconstructed) values of
// both sides: s is the normal gradient of the upwind cell along its normal
// distance vector.
real second_limited(const face_ctx& x, limited kind, nvd_fn nvd, int k, int i, real phii, real phin,
                    const array1<real>& phix, const array1<real>& phiy, bool x_comp, bool y_comp) {
  if (kind == limited::none) return 0.0f;
  const grid_geometry& g = x.g;
  const int nb = g.cell2cell(k, i), kb = g.face_back(k, i);
  const real flux = x.f.flux(k, i);
  // A zero flux takes the neighbour as upwind here, which makes no difference because the limited
  // part is multiplied by the flux.
  const bool up_is_i = flux > 0.0f;
  // The distance vector is read in the upwind cell under that cell's own face number, so it
  // belongs to the same cell as the gradient.
  const int c = up_is_i ? i : nb, kc = up_is_i ? k : kb;
  real s = 0.0f;
  if (x_comp) s += phix(c) * g.dnx(kc, c);
  if (y_comp) s += phiy(c) * g.dny(kc, c);
  if (!(std::fabs(s) > 1e-10f)) return 0.0f;
  const real phic = up_is_i ? phii : phin, phid = up_is_i ? phin : phii;
  // Here 2s takes the place of the downwind minus the far-upwind value, so no cell behind the
  // upwind one is needed. With upwind 1, downwind 4 and s = 2, t = 1 - 0.5 x 3 / 2 = 0.25, as the
  // first form gives for a far-upwind value of 0.
  const real t = 1.0f - 0.5f * (phid - phic) / s;
  const real w = x.fw(k, i);
  return limited_part(kind, nvd, phic, phid, w * phin + (1.0f - w) * phii, t, flux);
}

// The values enter without an offset, and only the gradient component across the face is used: x
// on x faces, y on y faces.
void second_simple(const face_ctx& x, limited kind, nvd_fn nvd, const array1<real>& phi, const array1<real>& phix,
                   const array1<real>& phiy, array2<real>& work) {
  const grid_geometry& g = x.g;
  for (int j = 1; j <= g.ncellsimple; ++j) {
    const int i = g.simple_cells(j);
    if (x.f.iwet(i) == 0) continue;
    for (int m = 1; m <= g.nface_own_x(i); ++m) {
      const int k = g.face_own_x(m, i);
      if (!both_wet(x, k, i)) continue;
      record(g, work, k, i,
             second_limited(x, kind, nvd, k, i, phi(i), phi(g.cell2cell(k, i)), phix, phiy, true, false));
    }
    for (int m = 1; m <= g.nface_own_y(i); ++m) {
      const int k = g.face_own_y(m, i);
      if (!both_wet(x, k, i)) continue;
      record(g, work, k, i,
             second_limited(x, kind, nvd, k, i, phi(i), phi(g.cell2cell(k, i)), phix, phiy, false, true));
    }
  }
}

// Joint cells: the offset across the normal only (rpy on x faces, rpx on y
// faces) with the derivative along it.
void joint_face(const face_ctx& x, limited kind, nvd_fn nvd, int k, int i, const array1<real>& phi,
                const array1<real>& phix, const array1<real>& phiy, bool xface, array2<real>& work) {
  const grid_geometry& g = x.g;
  const int nb = g.cell2cell(k, i), kb = g.face_back(k, i);
  const array2<real>& r = xface ? g.rpy : g.rpx;
  const array1<real>& gr = xface ? phiy : phix;
  const real rp = r(k, i), rn = r(kb, nb);
  const real a_coef = x.f.acoef(k, i), flux = x.f.flux(k, i);
  real a = 0.0f, phii = phi(i), phin = phi(nb);
  bool offset = true;
  // Only one side is moved, cell i first and the neighbour only if i has no offset. The term a is
  // the exchange (acoef + flux) phi_i - acoef phi_nb applied to the offset alone: with acoef 3,
  // flux 2, gradient 0.5 and rp 0.4 the value moves by 0.2 and a is 5 x 0.2 = 1.
  if (std::fabs(rp) > offset_eps) {
    a = (a_coef + flux) * gr(i) * rp;
    phii += gr(i) * rp;
  } else if (std::fabs(rn) > offset_eps) {
    a = -a_coef * gr(nb) * rn;
    phin += gr(nb) * rn;
  } else {
    offset = false;
  }
  // Nothing to correct, so the face keeps its cleared zero.
  if (kind == limited::none && !offset) return;
  record(g, work, k, i, a + second_limited(x, kind, nvd, k, i, phii, phin, phix, phiy, xface, !xface));
}

void second_joint(const face_ctx& x, limited kind, nvd_fn nvd, const array1<real>& phi, const array1<real>& phix,
                  const array1<real>& phiy, array2<real>& work) {
  const grid_geometry& g = x.g;
  for (int j = 1; j <= g.ncelljoint; ++j) {
    const int i = g.joint_cells(j);
    if (x.f.iwet(i) == 0) continue;
    for (int m = 1; m <= g.nface_own_x(i); ++m) {
      const int k = g.face_own_x(m, i);
      if (both_wet(x, k, i)) joint_face(x, kind, nvd, k, i, phi, phix, phiy, true, work);
    }
    for (int m = 1; m <= g.nface_own_y(i); ++m) {
      const int k = g.face_own_y(m, i);
      if (both_wet(x, k, i)) joint_face(x, kind, nvd, k, i, phi, phix, phiy, false, work);
    }
  }
}

void second_polygon(const face_ctx& x, limited kind, nvd_fn nvd, const array1<real>& phi,
                    const array1<real>& phix, const array1<real>& phiy, array2<real>& work) {
  const grid_geometry& g = x.g;
  // Polygon cells are the first ncellpoly cells, so they need no index list as the simple and
  // joint cells do.
  for (int i = 1; i <= g.ncellpoly; ++i) {
    if (x.f.iwet(i) == 0) continue;
    for (int m = 1; m <= g.nface_own(i); ++m) {
      const int k = g.face_own(m, i);
      if (!both_wet(x, k, i)) continue;
      const int nb = g.cell2cell(k, i), kb = g.face_back(k, i);
      const real sp = phix(i) * g.rpx(k, i) + phiy(i) * g.rpy(k, i);
      const real sn = phix(nb) * g.rpx(kb, nb) + phiy(nb) * g.rpy(kb, nb);
      const real a_coef = x.f.acoef(k, i);
      // Unlike in joint_face, both sides may be offset at once and in both directions, so the two
      // parts of the exchange are added.
      const real a = (a_coef + x.f.flux(k, i)) * sp - a_coef * sn;
      record(g, work, k, i,
             a + second_limited(x, kind, nvd, k, i, phi(i) + sp, phi(nb) + sn, phix, phiy, true, true));
    }
  }
}

// The three passes of the second form; the skewness-only forms skip the
// simple cells. On a mesh every cell is a polygon cell.
void second_form(const face_ctx& x, limited kind, nvd_fn nvd, const array1<real>& phi, const array1<real>& phix,
                 const array1<real>& phiy, array2<real>& work) {
  if (!grid_is_mesh(x.g)) {
    if (kind != limited::none) second_simple(x, kind, nvd, phi, phix, phiy, work);
    second_joint(x, kind, nvd, phi, phix, phiy, work);
  }
  // Runs on every kind of grid and does nothing when there are no polygon cells.
  second_polygon(x, kind, nvd, phi, phix, phiy, work);
}

// The order is fixed: clear, fill, gather. The scalar corrections borrow the u array, so they
// overwrite what a momentum correction left in it.
template <class Pass>
void scalar_frame(model_run& run, array1<real>& su, Pass pass) {
  const face_ctx x{run.geometry, run.flow, run.interp.face_weight};
  array2<real>& work = run.flow.face_corr_u;
  clear_work(x.g, work);
  pass(x, work);
  gather(x.g, work, su);
}

// Each component has its own face array, so one pass can fill both before either source is
// touched.
template <class Pass>
void mom_frame(model_run& run, array1<real>& su, array1<real>& sv, Pass pass) {
  const face_ctx x{run.geometry, run.flow, run.interp.face_weight};
  array2<real>& wu = run.flow.face_corr_u;
  array2<real>& wv = run.flow.face_corr_v;
  clear_work(x.g, wu);
  clear_work(x.g, wv);
  pass(x, wu, wv);
  gather(x.g, wu, su);
  gather(x.g, wv, sv);
}

}  // namespace

void hlpa_corr_scalar(model_run& run, const array1<real>& phi, array1<real>& su) {
  scalar_frame(run, su, [&](const face_ctx& x, array2<real>& w) {
    first_form(x, limited::hlpa, nullptr, false, phi, w);
  });
}

void nvd_corr_scalar(model_run& run, nvd_fn nvd, const array1<real>& phi, array1<real>& su) {
  scalar_frame(run, su, [&](const face_ctx& x, array2<real>& w) { first_form(x, limited::nvd, nvd, true, phi, w); });
}

// phix and phiy must be the gradient of phi and be valid in the neighbours too, since the upwind
// cell may lie on either side of a face.
void hlpa_corr_scalar2(model_run& run, const array1<real>& phi, const array1<real>& phix,
                       const array1<real>& phiy, array1<real>& su) {
  scalar_frame(run, su, [&](const face_ctx& x, array2<real>& w) {
    second_form(x, limited::hlpa, nullptr, phi, phix, phiy, w);
  });
}

void nvd_corr_scalar2(model_run& run, nvd_fn nvd, const array1<real>& phi, const array1<real>& phix,
                      const array1<real>& phiy, array1<real>& su) {
  scalar_frame(run, su, [&](const face_ctx& x, array2<real>& w) {
    second_form(x, limited::nvd, nvd, phi, phix, phiy, w);
  });
}

void adv_corr_scalar(model_run& run, const array1<real>& phix, const array1<real>& phiy, array1<real>& su) {
  // The skewness terms read no field value; phix stands in for it.
  scalar_frame(run, su, [&](const face_ctx& x, array2<real>& w) {
    second_form(x, limited::none, nullptr, phix, phix, phiy, w);
  });
}

void hlpa_corr_mom(model_run& run, const array1<real>& u, const array1<real>& v, array1<real>& su,
                   array1<real>& sv) {
  mom_frame(run, su, sv, [&](const face_ctx& x, array2<real>& wu, array2<real>& wv) {
    first_form(x, limited::hlpa, nullptr, true, u, wu);
    first_form(x, limited::hlpa, nullptr, true, v, wv);
  });
}

void nvd_corr_mom(model_run& run, nvd_fn nvd, const array1<real>& u, const array1<real>& v, array1<real>& su,
                  array1<real>& sv) {
  mom_frame(run, su, sv, [&](const face_ctx& x, array2<real>& wu, array2<real>& wv) {
    first_form(x, limited::nvd, nvd, false, u, wu);
    first_form(x, limited::nvd, nvd, false, v, wv);
  });
}

// Each component is limited with its own gradient, dux and duy for u, dvx and dvy for v, so the
// two can receive different corrections at the same face.
void hlpa_corr_mom2(model_run& run, const array1<real>& u, const array1<real>& v, const array1<real>& dux,
                    const array1<real>& duy, const array1<real>& dvx, const array1<real>& dvy, array1<real>& su,
                    array1<real>& sv) {
  mom_frame(run, su, sv, [&](const face_ctx& x, array2<real>& wu, array2<real>& wv) {
    second_form(x, limited::hlpa, nullptr, u, dux, duy, wu);
    second_form(x, limited::hlpa, nullptr, v, dvx, dvy, wv);
  });
}

void nvd_corr_mom2(model_run& run, nvd_fn nvd, const array1<real>& u, const array1<real>& v,
                   const array1<real>& dux, const array1<real>& duy, const array1<real>& dvx,
                   const array1<real>& dvy, array1<real>& su, array1<real>& sv) {
  mom_frame(run, su, sv, [&](const face_ctx& x, array2<real>& wu, array2<real>& wv) {
    second_form(x, limited::nvd, nvd, u, dux, duy, wu);
    second_form(x, limited::nvd, nvd, v, dvx, dvy, wv);
  });
}

void adv_corr_mom(model_run& run, const array1<real>& dux, const array1<real>& duy, const array1<real>& dvx,
                  const array1<real>& dvy, array1<real>& su, array1<real>& sv) {
  mom_frame(run, su, sv, [&](const face_ctx& x, array2<real>& wu, array2<real>& wv) {
    // The first dux only fills the place of the field value; with limited::none the result depends
    // on the gradients alone.
    second_form(x, limited::none, nullptr, dux, dux, duy, wu);
    second_form(x, limited::none, nullptr, dvx, dvx, dvy, wv);
  });
}

void momentum_advection_correction(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  // A mesh never counts as regular, whatever its number of simple cells; on other grids all active
  // cells must be simple.
  const bool all_regular = !grid_is_mesh(g) && g.ncellsimple >= g.ncells;
  const correction_choice c = momentum_correction(run.advection, all_regular);
  switch (c.routine) {
    case advection_correction::adv_corr_mom:
      adv_corr_mom(run, f.dux, f.duy, f.dvx, f.dvy, f.su, f.sv);
      break;
    case advection_correction::hlpa_corr_mom:
      hlpa_corr_mom(run, f.u, f.v, f.su, f.sv);
      break;
    case advection_correction::hlpa_corr_mom2:
      hlpa_corr_mom2(run, f.u, f.v, f.dux, f.duy, f.dvx, f.dvy, f.su, f.sv);
      break;
    case advection_correction::nvd_corr_mom:
      nvd_corr_mom(run, c.nvd, f.u, f.v, f.su, f.sv);
      break;
    case advection_correction::nvd_corr_mom2:
      nvd_corr_mom2(run, c.nvd, f.u, f.v, f.dux, f.duy, f.dvx, f.dvy, f.su, f.sv);
      break;
    // Any other choice leaves the momentum sources as they are, and the face arrays keep their
    // earlier contents.
    default:
      break;
  }
}

}  // namespace xur
