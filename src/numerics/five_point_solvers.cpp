#include "numerics/five_point_solvers.h"

#include <algorithm>
#include <cmath>

#include "grid/grid_record.h"
#include "run/model_run.h"

namespace xur {

namespace {

// A scratch vector of nd entries whose ghost entries nc+1..nd are zero.
// The solvers write every active entry before they read it (the sweeps in
// cell order read only neighbours already swept, or ghosts), so the ghosts
// are all that need clearing.
array1<real>& zeroed(array1<real>& a, int nc, int nd) {
  if (a.size() != nd)
    a.resize(nd, 0.0f);
  else if (nd > nc)
    std::fill(a.begin() + nc, a.end(), 0.0f);
  return a;
}

// r = su + sum_k acoef phi_nb - ap phi over the four faces.
void five_point_residual(const grid_geometry& g, const array2<real>& acoef, const array1<real>& ap,
                         const array1<real>& su, const array1<real>& phi, array1<real>& r) {
  for (int i = 1; i <= g.ncells; ++i) {
    real s = 0.0f;
    for (int k = 1; k <= 4; ++k) s += acoef(k, i) * phi(g.cell2cell(k, i));
    r(i) = s + su(i) - ap(i) * phi(i);
  }
}

// y = A x: ap on the diagonal, -acoef off it; ghost entries of x are 0.
void five_point_product(const grid_geometry& g, const array2<real>& acoef, const array1<real>& ap,
                        const array1<real>& x, array1<real>& y) {
  for (int i = 1; i <= g.ncells; ++i) {
    real s = ap(i) * x(i);
    for (int k = 1; k <= 4; ++k) s -= acoef(k, i) * x(g.cell2cell(k, i));
    y(i) = s;
  }
}

// The modified diagonal of the incomplete Cholesky factorisation; entries
// of ghost cells stay 0.
void dic_pcg(const grid_geometry& g, const array2<real>& acoef, const array1<real>& ap, array1<real>& d) {
  for (int i = 1; i <= g.ncells; ++i) {
    const real aw = acoef(face_west, i), as = acoef(face_south, i);
    const real m = ap(i) - aw * aw * d(g.cell2cell(face_west, i)) - as * as * d(g.cell2cell(face_south, i));
    d(i) = 1.0f / std::max(m, 0.001f);
  }
}

// z = M^-1 r with M = (D - L) D^-1 (D - U); `guard` is added to the
// inverse diagonal where it is divided by.
void dic_apply(const grid_geometry& g, const array2<real>& acoef, const array1<real>& d, real guard,
               const array1<real>& r, array1<real>& z) {
  const int n = g.ncells;
  for (int i = 1; i <= n; ++i)
    z(i) = (acoef(face_west, i) * z(g.cell2cell(face_west, i)) + r(i) +
            acoef(face_south, i) * z(g.cell2cell(face_south, i))) *
           d(i);
  for (int i = 1; i <= n; ++i) z(i) = z(i) / (d(i) + guard);
  for (int i = n; i >= 1; --i)
    z(i) = (acoef(face_east, i) * z(g.cell2cell(face_east, i)) + z(i) +
            acoef(face_north, i) * z(g.cell2cell(face_north, i))) *
           d(i);
}

real abs_sum(int n, const array1<real>& r) {
  real e = 0.0f;
  for (int i = 1; i <= n; ++i) e += std::fabs(r(i));
  return e;
}

}  // namespace

void solve_sip(model_run& run, int n, const array2<real>& acoef, const array1<real>& ap, const array1<real>& su,
               array1<real>& phi) {
  const grid_geometry& g = run.geometry;
  solver_workspace& w = run.solver.work;
  const int nc = g.ncells, nd = g.ncellsD;
  constexpr real alpha = 0.92f;
  array1<real>& ls = zeroed(w.sip_ls, nc, nd);
  array1<real>& lw = zeroed(w.sip_lw, nc, nd);
  array1<real>& d = zeroed(w.sip_d, nc, nd);
  array1<real>& un = zeroed(w.sip_un, nc, nd);
  array1<real>& ue = zeroed(w.sip_ue, nc, nd);
  array1<real>& r = zeroed(w.r, nc, nd);
  array1<real>& c = zeroed(w.c, nc, nd);

  for (int i = 1; i <= nc; ++i) {
    const int s = g.cell2cell(face_south, i), wc = g.cell2cell(face_west, i);
    ls(i) = -acoef(face_south, i) / (1.0f + alpha * ue(s));
    lw(i) = -acoef(face_west, i) / (1.0f + alpha * un(wc));
    const real p1 = alpha * ls(i) * ue(s);
    const real p2 = alpha * lw(i) * un(wc);
    d(i) = 1.0f / (p1 + p2 - ls(i) * un(s) - lw(i) * ue(wc) + ap(i));
    ue(i) = -(p1 + acoef(face_east, i)) * d(i);
    un(i) = -(p2 + acoef(face_north, i)) * d(i);
  }
  if (n < 1) return;

  real r0 = 0.0f;
  for (int m = 1;; ++m) {
    five_point_residual(g, acoef, ap, su, phi, r);
    real ss = 0.0f;
    for (int i = 1; i <= nc; ++i) ss += r(i) * r(i);
    const real rn = std::sqrt(ss / static_cast<real>(std::max(nc, 1)));
    if (m == 1) r0 = rn;
    for (int i = 1; i <= nc; ++i)
      c(i) = (r(i) - ls(i) * c(g.cell2cell(face_south, i)) - lw(i) * c(g.cell2cell(face_west, i))) * d(i);
    for (int i = nc; i >= 1; --i)
      c(i) = c(i) - un(i) * c(g.cell2cell(face_north, i)) - ue(i) * c(g.cell2cell(face_east, i));
    for (int i = 1; i <= nc; ++i) phi(i) += c(i);
    const real ratio = rn / std::max(r0, 0.000001f);
    if (m > n / 2 && ratio < 0.001f) return;
    // A residual grown tenfold, or one that is no longer a number, is
    // divergence.
    if (!(ratio <= 10.0f)) {
      run.solver.solver_state = solve_failed;
      return;
    }
    if (m >= n) return;
  }
}

void solve_pcg(model_run& run, int n, const array2<real>& acoef, const array1<real>& ap, const array1<real>& su,
               array1<real>& phi) {
  const grid_geometry& g = run.geometry;
  solver_workspace& w = run.solver.work;
  const int nc = g.ncells, nd = g.ncellsD;
  array1<real>& d = zeroed(w.dic_inv_diag, nc, nd);
  array1<real>& r = zeroed(w.r, nc, nd);
  array1<real>& z = zeroed(w.z, nc, nd);
  array1<real>& p = zeroed(w.p, nc, nd);

  five_point_residual(g, acoef, ap, su, phi, r);
  const real n0 = abs_sum(nc, r);
  dic_pcg(g, acoef, ap, d);
  if (n < 1) return;
  real rho_old = 1e20f;
  for (int m = 1;; ++m) {
    dic_apply(g, acoef, d, 0.0f, r, z);
    real rho = 0.0f;
    for (int i = 1; i <= nc; ++i) rho += r(i) * z(i);
    const real beta = rho / std::max(rho_old, 1e-10f);
    // The first direction is the preconditioned residual (p starts at zero).
    if (m == 1)
      for (int i = 1; i <= nc; ++i) p(i) = z(i);
    else
      for (int i = 1; i <= nc; ++i) p(i) = beta * p(i) + z(i);
    // q = A p, kept in z (its ghost entries stay 0)
    five_point_product(g, acoef, ap, p, z);
    real pq = 0.0f;
    for (int i = 1; i <= nc; ++i) pq += z(i) * p(i);
    const real alpha = rho / std::max(pq, 1e-10f);
    for (int i = 1; i <= nc; ++i) {
      phi(i) += alpha * p(i);
      r(i) -= alpha * z(i);
    }
    const real ratio = abs_sum(nc, r) / std::max(n0, 1e-10f);
    if (m > n / 2 && ratio < 0.001f) return;
    // A residual grown tenfold, or one that is no longer a number, is
    // divergence.
    if (!(ratio <= 10.0f)) {
      run.solver.solver_state = solve_failed;
      return;
    }
    if (m >= n) return;
    rho_old = rho;
  }
}

void solve_iccgstab(model_run& run, int n, const array2<real>& acoef, const array1<real>& ap,
                    const array1<real>& su, array1<real>& phi) {
  const grid_geometry& g = run.geometry;
  solver_workspace& w = run.solver.work;
  const int nc = g.ncells, nd = g.ncellsD;
  array1<real>& d = zeroed(w.dic_inv_diag, nc, nd);
  array1<real>& r = zeroed(w.r, nc, nd);
  array1<real>& rh = zeroed(w.rhat, nc, nd);
  array1<real>& p = zeroed(w.p, nc, nd);
  array1<real>& v = zeroed(w.v, nc, nd);
  array1<real>& t = zeroed(w.t, nc, nd);
  array1<real>& z = zeroed(w.z, nc, nd);

  five_point_residual(g, acoef, ap, su, phi, r);
  for (int i = 1; i <= nc; ++i) rh(i) = r(i);
  const real n0 = std::max(abs_sum(nc, r), 1e-10f);
  for (int i = 1; i <= nc; ++i) {
    const real aw = acoef(face_west, i), as = acoef(face_south, i);
    d(i) = 1.0f / (ap(i) - aw * aw * d(g.cell2cell(face_west, i)) - as * as * d(g.cell2cell(face_south, i))) +
           1e-20f;
  }
  if (n < 1) return;
  real rho_old = 1.0f, alpha = 1.0f, omega = 1.0f;
  for (int step = 1; step <= n; ++step) {
    real rho = 0.0f;
    for (int i = 1; i <= nc; ++i) rho += r(i) * rh(i);
    const real beta = alpha * rho / (rho_old * omega + 1e-20f);
    // p and v start at zero, so the first direction is the residual.
    if (step == 1)
      for (int i = 1; i <= nc; ++i) p(i) = r(i);
    else
      for (int i = 1; i <= nc; ++i) p(i) = (p(i) - omega * v(i)) * beta + r(i);
    dic_apply(g, acoef, d, 1e-20f, p, z);
    five_point_product(g, acoef, ap, z, v);
    real vr = 0.0f;
    for (int i = 1; i <= nc; ++i) vr += v(i) * rh(i);
    alpha = rho / (vr + 1e-20f);
    for (int i = 1; i <= nc; ++i) {
      phi(i) += alpha * z(i);
      r(i) -= alpha * v(i);
    }
    dic_apply(g, acoef, d, 1e-20f, r, z);
    five_point_product(g, acoef, ap, z, t);
    real tr = 0.0f, tt = 0.0f;
    for (int i = 1; i <= nc; ++i) {
      tr += t(i) * r(i);
      tt += t(i) * t(i);
    }
    omega = tr / (tt + 1e-20f);
    for (int i = 1; i <= nc; ++i) {
      phi(i) += omega * z(i);
      r(i) -= omega * t(i);
    }
    if (abs_sum(nc, r) / n0 < 0.001f) return;
    rho_old = rho;
  }
}

}  // namespace xur
