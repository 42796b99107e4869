/*
 * Fills the flux array for the owned faces of the cells and for the same faces seen from the other
 * side. Each face is tested by dry_face, gets its flux from the ghost, linear, axis or polygon
 * formula, and goes through store. face_flux_linear needs no gradients, while face_flux_grad first
 * rebuilds those of uhat, vhat and dcoef and also reads dpx and dpy, which it does not compute.
 * The pressure p and the wet flags must be current in ghost cells too, and hk on the owned faces.
 */
#include "numerics/face_fluxes.h"

#include <cmath>

#include "numerics/gradient_evaluation.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr real offset_eps = 1e-6f;

void store(flow_state& f, const grid_geometry& g, int k, int i, real q) {
  f.flux(k, i) = q;
  // The same face in the neighbour's numbering; writing both sides together keeps the volume
  // leaving one cell equal to that entering the other.
  f.flux(g.face_back(k, i), g.cell2cell(k, i)) = -q;
}

// Rule for a face to a ghost cell: the cell's own values, the face depth in
// both places. un is the cell's pseudo-velocity along the normal.
real open_face_flux(const grid_geometry& g, const flow_state& f, int k, int i, real un) {
  const int nb = g.cell2cell(k, i);
  const real hf = f.hk(k, i);
  // A lower pressure outside adds outflow: with ds = 10, hf = 2, un = 0.5, dcoef = 0.1, a pressure
  // difference of -0.2 and dn = 10, the flux is 20 * (0.5 + 0.004) = 10.08.
  return g.ds(k, i) * hf * (un - f.dcoef(i) * hf * (f.p(nb) - f.p(i)) / g.dn(k, i));
}

real linear_face_flux(const grid_geometry& g, const flow_state& f, const array2<real>& fw, int k, int i) {
  const int nb = g.cell2cell(k, i);
  const real w = fw(k, i);
  const real uf = w * f.uhat(nb) + (1.0f - w) * f.uhat(i);
  const real vf = w * f.vhat(nb) + (1.0f - w) * f.vhat(i);
  const real df = w * f.dcoef(nb) + (1.0f - w) * f.dcoef(i);
  const real grad = (f.p(nb) - f.p(i)) / g.dn(k, i);
  const real hf = f.hk(k, i);
  return g.ds(k, i) * hf * (uf * g.fnx(k, i) + vf * g.fny(k, i) - hf * df * grad);
}

bool dry_face(const grid_geometry& g, const flow_state& f, int k, int i) {
  return f.iwet(i) * f.iwet(g.cell2cell(k, i)) == 0;
}

// One owned face of a regular or joint cell along one axis: phi is the
// normal velocity component (uhat on x faces, vhat on y faces), fn its
// normal component, dphi/ddc/dp the derivatives across the normal and r
// the lateral offset of the face (rpy on x faces, rpx on y faces).
real axis_face_flux(const grid_geometry& g, const flow_state& f, const array2<real>& fw, int k, int i,
                    const array1<real>& phi, const array2<real>& fn, const array1<real>& dphi,
                    const array1<real>& ddc, const array1<real>& dp, const array2<real>& r, bool corrected) {
  const int nb = g.cell2cell(k, i);
  if (nb > g.ncells) return open_face_flux(g, f, k, i, phi(i) * fn(k, i));
  const int kb = g.face_back(k, i);
  const real w = fw(k, i);
  real phif, df, dpn = f.p(nb) - f.p(i);
  // The owner's values and pressure are moved sideways by its offset before use. With p(nb) = 5,
  // p(i) = 4.6, dp(i) = 0.1 and rr = 2, dpn becomes 0.4 - 0.2 = 0.2.
  if (corrected && std::fabs(r(k, i)) > offset_eps) {
    const real rr = r(k, i);
    phif = w * phi(nb) + (1.0f - w) * (phi(i) + dphi(i) * rr);
    df = w * f.dcoef(nb) + (1.0f - w) * (f.dcoef(i) + ddc(i) * rr);
    dpn -= dp(i) * rr;
  } else if (corrected && std::fabs(r(kb, nb)) > offset_eps) {
    const real rr = r(kb, nb);
    phif = w * (phi(nb) + dphi(nb) * rr) + (1.0f - w) * phi(i);
    df = w * (f.dcoef(nb) + ddc(nb) * rr) + (1.0f - w) * f.dcoef(i);
    dpn += dp(nb) * rr;
  } else {
    phif = w * phi(nb) + (1.0f - w) * phi(i);
    df = w * f.dcoef(nb) + (1.0f - w) * f.dcoef(i);
  }
  const real hf = f.hk(k, i);
  return g.ds(k, i) * hf * (phif * fn(k, i) - hf * df * dpn / g.dn(k, i));
}

void axis_faces(const grid_geometry& g, flow_state& f, const array2<real>& fw, int i, bool corrected) {
  for (int j = 1; j <= g.nface_own_x(i); ++j) {
    const int k = g.face_own_x(j, i);
    const real q = dry_face(g, f, k, i) ? 0.0f
                                        : axis_face_flux(g, f, fw, k, i, f.uhat, g.fnx, f.duhy, f.ddcy, f.dpy,
                                                         g.rpy, corrected);
    store(f, g, k, i, q);
  }
  for (int j = 1; j <= g.nface_own_y(i); ++j) {
    const int k = g.face_own_y(j, i);
    const real q = dry_face(g, f, k, i) ? 0.0f
                                        : axis_face_flux(g, f, fw, k, i, f.vhat, g.fny, f.dvhx, f.ddcx, f.dpx,
                                                         g.rpx, corrected);
    store(f, g, k, i, q);
  }
}

real polygon_face_flux(const grid_geometry& g, const flow_state& f, const array2<real>& fw, int k, int i) {
  const int nb = g.cell2cell(k, i);
  if (nb > g.ncells) return open_face_flux(g, f, k, i, f.uhat(i) * g.fnx(k, i) + f.vhat(i) * g.fny(k, i));
  const int kb = g.face_back(k, i);
  const real w = fw(k, i);
  const real rxi = g.rpx(k, i), ryi = g.rpy(k, i), rxn = g.rpx(kb, nb), ryn = g.rpy(kb, nb);
  const real uf = w * (f.uhat(nb) + f.duhx(nb) * rxn + f.duhy(nb) * ryn) +
                  (1.0f - w) * (f.uhat(i) + f.duhx(i) * rxi + f.duhy(i) * ryi);
  const real vf = w * (f.vhat(nb) + f.dvhx(nb) * rxn + f.dvhy(nb) * ryn) +
                  (1.0f - w) * (f.vhat(i) + f.dvhx(i) * rxi + f.dvhy(i) * ryi);
  // Pressure at the neighbour's shifted point less that at the owner's; unlike axis_face_flux,
  // this shifts both sides, in x and y.
  const real dpn = (f.p(nb) - f.p(i)) - f.dpx(i) * rxi - f.dpy(i) * ryi + f.dpx(nb) * rxn + f.dpy(nb) * ryn;
  const real df = w * f.dcoef(nb) + (1.0f - w) * f.dcoef(i);
  const real hf = f.hk(k, i);
  return g.ds(k, i) * hf * (uf * g.fnx(k, i) + vf * g.fny(k, i) - hf * df * dpn / g.dn(k, i));
}

}  // namespace

void face_flux_linear(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const array2<real>& fw = run.interp.face_weight;
  for (int i = 1; i <= g.ncells; ++i) {
    for (int j = 1; j <= g.nface_own(i); ++j) {
      const int k = g.face_own(j, i);
      real q = 0.0f;
      if (!dry_face(g, f, k, i)) {
        // Faces to ghost cells must not reach linear_face_flux, which would mix the ghost's uhat,
        // vhat and dcoef into the face values.
        q = g.cell2cell(k, i) > g.ncells
                ? open_face_flux(g, f, k, i, f.uhat(i) * g.fnx(k, i) + f.vhat(i) * g.fny(k, i))
                : linear_face_flux(g, f, fw, k, i);
      }
      store(f, g, k, i, q);
    }
  }
}

void face_flux_grad(model_run& run) {
  const grid_geometry& g = run.geometry;
  flow_state& f = run.flow;
  const array2<real>& fw = run.interp.face_weight;
  const grad_op& op = run.der_state.grad_op_wet;
  const int limiter = run.der_settings.slope_limiter;
  // Both gradient calls must precede the flux loops, which read their results from the flow state.
  gradient_vector_limited(run, op, limiter, f.uhat, f.vhat, f.duhx, f.duhy, f.dvhx, f.dvhy);
  gradient_limited(run, op, limiter, f.dcoef, f.ddcx, f.ddcy);

  // On a mesh every cell is a polygon cell, whatever its number of faces.
  if (!grid_is_mesh(g)) {
    // Simple cells pass false and get plain weighting between the two centres; joint cells pass
    // true and apply the offset terms.
    for (int j = 1; j <= g.ncellsimple; ++j) axis_faces(g, f, fw, g.simple_cells(j), false);
    for (int j = 1; j <= g.ncelljoint; ++j) axis_faces(g, f, fw, g.joint_cells(j), true);
  }
  for (int i = 1; i <= g.ncellpoly; ++i) {
    for (int j = 1; j <= g.nface_own(i); ++j) {
      const int k = g.face_own(j, i);
      // A dry face is still stored, as 0, so that no flux from an earlier call survives on either
      // side.
      store(f, g, k, i, dry_face(g, f, k, i) ? 0.0f : polygon_face_flux(g, f, fw, k, i));
    }
  }
}

}  // namespace xur
