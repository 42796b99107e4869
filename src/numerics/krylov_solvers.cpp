#include "numerics/krylov_solvers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "frame/diag.h"
#include "numerics/ilut.h"
#include "numerics/vector_kernels.h"
#include "run/model_run.h"

namespace xur {

namespace {

array1<real>& sized(array1<real>& a, int n) {
  if (a.size() != n) a.resize(n, 0.0f);
  return a;
}

// The work space is made by solver_alloc; a solve on a grid it was not made
// for makes it here. The factor storage is made by the factorisation.
void ensure_workspace(model_run& run) {
  const solver_workspace& w = run.solver.work;
  if (w.csr_row_start.size() != run.geometry.ncells + 1) krylov_alloc(run);
}

// The incomplete factors, or a stop when they outgrow the int positions.
void factor(model_run& run, int n) {
  int ierr = 0;
  ilut_factor(run.solver, n, ierr);
  if (ierr != 0) {
    diag_error(run.diag, "Grid is too large", "  Cells: " + std::to_string(n),
               "  The incomplete factors of the solver need more than " +
                   std::to_string(std::numeric_limits<int>::max()) + " entries");
  }
}

// y = A x over the active cells; the ghost entries of x are 0.
void matrix_product(const grid_geometry& g, const array2<real>& acoef, const array1<real>& ap, const real* x1,
                    real* y1) {
  const real* x = x1 - 1;
  real* y = y1 - 1;
  for (int i = 1; i <= g.ncells; ++i) {
    real s = ap(i) * x[i];
    for (int k = 1; k <= g.ncface(i); ++k) s -= acoef(k, i) * x[g.cell2cell(k, i)];
    y[i] = s;
  }
}

// r = su - ap phi + sum_k acoef phi_nb, ghost values included; `shift` is
// added to su.
void residual(const grid_geometry& g, const array2<real>& acoef, const array1<real>& ap, const array1<real>& su,
              const array1<real>& phi, real shift, array1<real>& r) {
  for (int i = 1; i <= g.ncells; ++i) {
    real s = (su(i) + shift) - ap(i) * phi(i);
    for (int k = 1; k <= g.ncface(i); ++k) s += acoef(k, i) * phi(g.cell2cell(k, i));
    r(i) = s;
  }
}

// The matrix in the work space, the one the factors are made from, into
// the record (no allocation after the first).
void keep_matrix(const solver_settings& s, kept_preconditioner& keep) {
  const int nnz = s.csr_nnz;
  if (keep.matrix.size() != nnz) keep.matrix.resize(nnz, 0.0f);
  if (nnz > 0) std::copy(&s.work.csr_values(1), &s.work.csr_values(1) + nnz, &keep.matrix(1));
}

// An equation's kept factors in the work space for the length of one solve
// (swapped in and back, so nothing is copied); without a record the solve
// factorises every time.
class kept_factors {
 public:
  kept_factors(model_run& run, kept_preconditioner* keep) : run_(run), keep_(keep) { swap(); }
  ~kept_factors() {
    if (keep_ != nullptr) ++keep_->solves;
    swap();
  }
  kept_factors(const kept_factors&) = delete;
  kept_factors& operator=(const kept_factors&) = delete;

  // True when the factors in the work space may serve this solve: made for
  // the same wet cells and time step, and not yet used too often.
  bool usable() const {
    if (keep_ == nullptr || !keep_->valid || keep_->solves >= kept_preconditioner::refactor_after_solves ||
        keep_->dt != run_.clock.dt)
      return false;
    const int n = run_.geometry.ncells;
    if (keep_->wet.size() != n) return false;
    return n < 1 || std::equal(&keep_->wet(1), &keep_->wet(1) + n, &run_.flow.iwet(1));
  }
  // Notes that the work space holds factors made just now.
  void made() {
    if (keep_ == nullptr) return;
    const int n = run_.geometry.ncells;
    keep_->valid = true;
    keep_->solves = 0;
    keep_->dt = run_.clock.dt;
    if (keep_->wet.size() != n) keep_->wet.resize(n, 0);
    if (n > 0) std::copy(&run_.flow.iwet(1), &run_.flow.iwet(1) + n, &keep_->wet(1));
    if (keep_->copy_matrix) keep_matrix(run_.solver, *keep_);
    ++keep_->factorisations;
  }
  kept_preconditioner* record() const { return keep_; }

 private:
  void swap() {
    if (keep_ == nullptr) return;
    solver_workspace& w = run_.solver.work;
    std::swap(w.ilu_values.vec(), keep_->ilu_values.vec());
    std::swap(w.ilu_index.vec(), keep_->ilu_index.vec());
    std::swap(w.ilu_upper_start.vec(), keep_->ilu_upper_start.vec());
    std::swap(w.ilu_perm.vec(), keep_->ilu_perm.vec());
    std::swap(w.ilu_permuted, keep_->ilu_permuted);
  }

  model_run& run_;
  kept_preconditioner* keep_;
};

// The ghost entries of a vector the matrix product reads: zero. The solvers
// write only entries 1..n, so these are all that need clearing.
void zero_ghosts(array1<real>& x, int n) {
  if (x.size() > n) std::fill(x.begin() + n, x.end(), 0.0f);
}

// The state one GMRES(m) cycle works on: the matrix, the work space with
// the basis v_0..v_m, the Hessenberg matrix h, its rotations (cs, sn) and
// right-hand side gv, and z, scratch for the preconditioned vectors.
struct gmres_cycle {
  static constexpr int m = 3;  // restart length
  const grid_geometry& g;
  const array2<real>& acoef;
  const array1<real>& ap;
  solver_workspace& w;
  int n = 0;
  array1<real>& z;
  array2<real>& h;
  array1<real>& gv;
  array1<real>& cs;
  array1<real>& sn;

  real* basis(int l) const { return &w.basis(1, l + 1); }  // v_l, l = 0..m
};

// Arnoldi steps from v_0 with right preconditioning (v_j = A M^-1 v_j-1,
// orthogonalised by modified Gram-Schmidt), each Hessenberg column reduced
// by Givens rotations; stops after m steps or when the residual estimate
// rho meets tol. Returns the steps taken.
inline int arnoldi_givens(const gmres_cycle& k, real tol, real& rho) {
  constexpr int m = gmres_cycle::m;
  const grid_geometry& g = k.g;
  const array2<real>& acoef = k.acoef;
  const array1<real>& ap = k.ap;
  solver_workspace& w = k.w;
  const int n = k.n;
  array1<real>& z = k.z;
  array2<real>& h = k.h;
  array1<real>& gv = k.gv;
  array1<real>& cs = k.cs;
  array1<real>& sn = k.sn;
  auto basis = [&k](int l) { return k.basis(l); };
  int j = 0;
  for (j = 1; j <= m; ++j) {
    lu_solve(w, n, basis(j - 1), &z(1));
    real* wv = basis(j);
    matrix_product(g, acoef, ap, &z(1), wv);
    for (int l = 1; l <= j; ++l) {
      h(l, j) = vec_dot(n, basis(l - 1), wv);
      vec_axpy(n, -h(l, j), basis(l - 1), wv);
    }
    h(j + 1, j) = std::sqrt(vec_sumsq(n, wv) + 1e-15f);
    vec_scale(n, 1.0f / std::max(h(j + 1, j), 1e-15f), wv);
    for (int l = 1; l <= j - 1; ++l) {
      const real a = h(l, j), b = h(l + 1, j);
      h(l, j) = cs(l) * a + sn(l) * b;
      h(l + 1, j) = cs(l) * b - sn(l) * a;
    }
    real gamma = std::sqrt(h(j, j) * h(j, j) + h(j + 1, j) * h(j + 1, j));
    if (gamma == 0.0f) gamma = 1e-15f;
    cs(j) = h(j, j) / gamma;
    sn(j) = h(j + 1, j) / gamma;
    gv(j + 1) = -sn(j) * gv(j);
    gv(j) = cs(j) * gv(j);
    h(j, j) = cs(j) * h(j, j) + sn(j) * h(j + 1, j);
    rho = std::fabs(gv(j + 1));
    if (j == m || rho <= tol) break;
  }
  return j;
}

// The correction M^-1 V y of j steps, y from the triangular system, into z.
inline void basis_correction(const gmres_cycle& k, int j) {
  constexpr int m = gmres_cycle::m;
  solver_workspace& w = k.w;
  const int n = k.n;
  array1<real>& z = k.z;
  const array2<real>& h = k.h;
  const array1<real>& gv = k.gv;
  auto basis = [&k](int l) { return k.basis(l); };
  real y[m + 1];
  y[j] = gv(j) / h(j, j);
  for (int l = j - 1; l >= 1; --l) {
    real s = gv(l);
    for (int q = l + 1; q <= j; ++q) s -= h(l, q) * y[q];
    y[l] = s / h(l, l);
  }
  {
    const real* b0 = basis(0);
    real* zz = &z(1);
    const real y1 = y[1];
    for (int i = 0; i < n; ++i) zz[i] = y1 * b0[i];
  }
  for (int l = 2; l <= j; ++l) vec_axpy(n, y[l], basis(l - 1), &z(1));
  lu_solve(w, n, &z(1), &z(1));
}

}  // namespace

void krylov_alloc(model_run& run) {
  const grid_geometry& g = run.geometry;
  // The pattern holds a cell and its faces per row, positioned by int.
  const long long entries = static_cast<long long>(g.ncells) * (g.nfacemax + 1);
  if (entries > std::numeric_limits<int>::max()) {
    diag_error(run.diag, "Grid is too large", "  Cells: " + std::to_string(g.ncells),
               "  The solver's matrix needs " + std::to_string(entries) + " entries, at most " +
                   std::to_string(std::numeric_limits<int>::max()));
  }
  csr_structure(run.solver, g);
}

bool keeps_factors(const model_run& run, int eq_code) {
  switch (run.eq_solver.solver_type) {
    case solver_gmres:
    case solver_bicgstab:
      return true;
    case solver_hybrid:
      return eq_code == eq_pressure;
    default:
      return false;
  }
}

bool kept_factors_held(const model_run& run, int eq_code) {
  const solver_settings& s = run.solver;
  const kept_preconditioner& keep = s.kept[static_cast<std::size_t>(eq_code - 1)];
  const int n = run.geometry.ncells;
  return keep.valid && n >= 1 && keep.matrix.size() == s.csr_nnz && keep.wet.size() == n &&
         s.work.csr_face_pos.size1() >= n;
}

void kept_factors_diagonal(const model_run& run, int eq_code, std::vector<real>& out) {
  const solver_settings& s = run.solver;
  const kept_preconditioner& keep = s.kept[static_cast<std::size_t>(eq_code - 1)];
  const int n = run.geometry.ncells;
  out.resize(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) out[static_cast<std::size_t>(i - 1)] = keep.matrix(s.work.csr_face_pos(i, 1));
}

void kept_factors_faces(const model_run& run, int eq_code, std::vector<real>& out) {
  const grid_geometry& g = run.geometry;
  const solver_settings& s = run.solver;
  const kept_preconditioner& keep = s.kept[static_cast<std::size_t>(eq_code - 1)];
  const std::size_t n = static_cast<std::size_t>(g.ncells);
  out.assign(static_cast<std::size_t>(g.nfacemax) * n, 0.0f);
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int pos = s.work.csr_face_pos(i, k + 1);
      if (pos > 0) out[static_cast<std::size_t>(k - 1) * n + static_cast<std::size_t>(i - 1)] = keep.matrix(pos);
    }
  }
}

void restore_kept_factors(model_run& run, int eq_code, const kept_factor_form& form) {
  const grid_geometry& g = run.geometry;
  const int n = g.ncells;
  if (n < 1 || form.diagonal.size() < n || form.face.size1() < g.nfacemax || form.face.size2() < n ||
      form.wet.size() < n)
    return;
  ensure_workspace(run);
  solver_workspace& w = run.solver.work;
  kept_preconditioner& keep = run.solver.kept[static_cast<std::size_t>(eq_code - 1)];
  {
    kept_factors factors(run, &keep);
    for (int i = 1; i <= n; ++i) {
      w.csr_values(w.csr_face_pos(i, 1)) = form.diagonal(i);
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int pos = w.csr_face_pos(i, k + 1);
        if (pos > 0) w.csr_values(pos) = form.face(k, i);
      }
    }
    factor(run, n);
    factors.made();
  }
  // As they stood: made for those wet cells and that step, and used so often.
  std::copy(&form.wet(1), &form.wet(1) + n, &keep.wet(1));
  keep.solves = form.solves;
  keep.fresh_steps = form.fresh_steps;
  keep.dt = form.dt;
}

void gmres_solve(model_run& run, int iterations, const array2<real>& acoef, const array1<real>& ap,
                 const array1<real>& su, array1<real>& phi, kept_preconditioner* keep) {
  ensure_workspace(run);
  const grid_geometry& g = run.geometry;
  solver_workspace& w = run.solver.work;
  const int n = g.ncells;
  constexpr int m = gmres_cycle::m;
  array1<real>& z = sized(w.z, g.ncellsD);
  zero_ghosts(z, n);
  if (w.basis.size1() != std::max(n, 1)) w.basis.resize(std::max(n, 1), m + 1, 0.0f);
  array1<real>& r = sized(w.r, std::max(n, 1));
  array2<real>& h = w.gm_hess;
  array1<real>& gv = w.gm_rhs;
  array1<real>& cs = w.gm_cos;
  array1<real>& sn = w.gm_sin;
  auto basis = [&](int l) { return &w.basis(1, l + 1); };  // v_l, l = 0..m

  const gmres_cycle k{g, acoef, ap, w, n, z, h, gv, cs, sn};
  kept_factors factors(run, keep);
  bool fresh = !factors.usable();
  if (fresh) {
    csr_values_gmres(w, g, acoef, ap);
    factor(run, n);
    factors.made();
  }
  if (iterations < 1 || n < 1) return;

  real tol = 0.0f, rho = 0.0f;
  // A first cycle run with kept factors that misses the tolerance, where
  // the solve right after their factorisation met it in one cycle, is
  // redone with new factors and does not count: the solve then does what
  // it would have done with new factors from the start. Factors that never
  // met it in one cycle are kept by the other rules alone.
  const bool one_cycle = keep != nullptr && keep->fresh_steps == 1;
  int fresh_cycles = 0;
  for (int cycle = 1, counted = 1; counted <= iterations; ++cycle, ++counted) {
    residual(g, acoef, ap, su, phi, 0.0f, r);
    const real beta = std::sqrt(vec_sumsq(n, &r(1)) + 1e-15f);
    if (cycle == 1) tol = 0.001f * beta;
    real* v0 = basis(0);
    std::copy(&r(1), &r(1) + n, v0);
    vec_scale(n, 1.0f / (beta + 1e-15f), v0);
    gv(1) = beta;

    const int j = arnoldi_givens(k, tol, rho);
    // y from the triangular system, then the correction from the basis.
    basis_correction(k, j);
    vec_add(n, &phi(1), &z(1));
    if (fresh) ++fresh_cycles;
    if (tol >= rho) break;
    if (!fresh && cycle == 1 && one_cycle) {
      csr_values_gmres(w, g, acoef, ap);
      factor(run, n);
      factors.made();
      fresh = true;
      --counted;
    }
  }
  // The cycles the solve took with factors made in it, one more than it
  // could have when it missed the tolerance; kept factors that missed it
  // where the new ones would have been tried are not kept further.
  if (keep != nullptr && fresh) keep->fresh_steps = tol >= rho ? fresh_cycles : iterations + 1;
  if (keep != nullptr && !fresh && tol < rho) keep->valid = false;
}

void solve_bicgstab(model_run& run, int iterations, const array2<real>& acoef, const array1<real>& ap,
                    const array1<real>& su, array1<real>& phi, kept_preconditioner* keep) {
  ensure_workspace(run);
  const grid_geometry& g = run.geometry;
  solver_workspace& w = run.solver.work;
  const int n = g.ncells;
  const int nv = std::max(n, 1);
  array1<real>& r = sized(w.r, nv);
  array1<real>& rh = sized(w.rhat, nv);
  array1<real>& p = sized(w.p, nv);
  array1<real>& v = sized(w.v, nv);
  array1<real>& t = sized(w.t, nv);

  kept_factors factors(run, keep);
  bool fresh = !factors.usable();
  if (fresh) {
    csr_values_ilut(w, g, acoef, ap);
    factor(run, n);
    factors.made();
  }
  array1<real>& z = sized(w.z, g.ncellsD);
  zero_ghosts(z, n);

  // With kept factors a solve that does not converge in the steps the solve
  // after their factorisation took (one more allowed), or in the steps it
  // is given, starts again from where it got to with new factors.
  // The stopping test stays relative to the residual the solve began with.
  const int fresh_steps = keep != nullptr ? keep->fresh_steps : 0;
  real n0 = 0.0f;
  for (bool first = true;; first = false) {
    residual(g, acoef, ap, su, phi, 1e-15f, r);
    std::copy(r.begin(), r.end(), rh.begin());
    if (first) {
      for (int i = 1; i <= n; ++i) n0 += std::fabs(r(i));
      // A field that satisfies the system exactly leaves nothing to do
      // (and the first step would divide 0 by 0).
      if (iterations < 1 || n < 1 || n0 == 0.0f) return;
    }

    const int allowed = fresh ? iterations : std::min(iterations, fresh_steps + 1);
    bool converged = false;
    int step = 1;
    real rho_old = 1.0f, alpha = 1.0f, omega = 1.0f;
    for (; step <= allowed; ++step) {
      const real rho = vec_dot(n, &r(1), &rh(1));
      const real beta = alpha * rho / (rho_old * omega + 1e-15f);
      rho_old = rho;
      // p and v start at zero, so the first direction is the residual.
      if (step == 1)
        std::copy(&r(1), &r(1) + n, &p(1));
      else
        for (int i = 1; i <= n; ++i) p(i) = (p(i) - omega * v(i)) * beta + r(i);

      lu_solve(w, n, &p(1), &z(1));
      matrix_product(g, acoef, ap, &z(1), &v(1));
      const real sigma = vec_dot(n, &rh(1), &v(1));
      alpha = rho / sigma;
      for (int i = 1; i <= n; ++i) {
        phi(i) += alpha * z(i);
        r(i) -= alpha * v(i);
      }

      lu_solve(w, n, &r(1), &z(1));
      matrix_product(g, acoef, ap, &z(1), &t(1));
      real tr = 0.0f, tt = 0.0f;
      for (int i = 1; i <= n; ++i) {
        tr += t(i) * r(i);
        tt += t(i) * t(i);
      }
      omega = tr / std::max(tt, 1e-15f);
      real e = 0.0f;
      for (int i = 1; i <= n; ++i) {
        phi(i) += omega * z(i);
        r(i) -= omega * t(i);
        e += std::fabs(r(i));
      }
      if (e / n0 < 0.001f) {
        converged = true;
        break;
      }
    }
    if (fresh) {
      if (keep != nullptr) keep->fresh_steps = std::min(step, iterations);
      return;
    }
    if (converged) return;
    csr_values_ilut(w, g, acoef, ap);
    factor(run, n);
    factors.made();
    fresh = true;
  }
}

void gmres_solve(model_run& run, int iterations, const array2<real>& acoef, const array1<real>& ap,
                 const array1<real>& su, array1<real>& phi) {
  gmres_solve(run, iterations, acoef, ap, su, phi, nullptr);
}

void solve_bicgstab(model_run& run, int iterations, const array2<real>& acoef, const array1<real>& ap,
                    const array1<real>& su, array1<real>& phi) {
  solve_bicgstab(run, iterations, acoef, ap, su, phi, nullptr);
}

}  // namespace xur
