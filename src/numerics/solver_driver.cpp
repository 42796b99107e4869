/*
 * Chooses and runs the linear solver for each equation of the flow model. solver_default sets the
 * starting values, solver_alloc then settles a type the grid can use and prepares the Krylov work
 * space, and solve_eq does the repeated work. It relaxes the system, measures the residual of the
 * incoming field and dispatches on the solver type. Success or failure is passed on through
 * solver_state.
 */
#include "numerics/solver_driver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/diag.h"
#include "numerics/five_point_solvers.h"
#include "numerics/krylov_solvers.h"
#include "numerics/solver_settings.h"
#include "numerics/stationary_solvers.h"
#include "numerics/vector_kernels.h"
#include "run/cell_dump.h"
#include "run/model_run.h"

namespace xur {

// The order must follow solver_kind, because the solver type is used as the index.
const std::array<const char*, solver_type_count> solver_name_table = {
    "ADI", "GAUSS-SEIDEL", "GAUSS-SEIDEL-SOR", "BICGSTAB", "GMRES", "HYBRID", "SIP", "ICCG", "ICCGSTAB"};

void solver_default(model_run& run) {
  solver_settings& s = run.solver;
  run.eq_solver.solver_type = solver_gmres;
  for (int k = 0; k < solver_type_count; ++k) {
    std::string name = solver_name_table[static_cast<std::size_t>(k)];
    name.resize(32, ' ');
    s.solver_names[static_cast<std::size_t>(k)] = name;
  }
  s.ilut_droptol = 0.001f;
  s.ilut_permtol = 0.5f;
  s.ilut_fill = 8;
  s.solver_state = solve_done;
  s.hydro_solver_state = solve_done;
}

void solver_alloc(model_run& run) {
  // A reference, so a replacement made below changes the type that solve_eq later switches on.
  int& type = run.eq_solver.solver_type;
  const grid_geometry& g = run.geometry;
  // ADI selects no solver; the five-point solvers need every cell to be a
  // plain Cartesian cell (four faces, north, east, south, west).
  const bool five_point = type == solver_sip || type == solver_iccg || type == solver_iccgstab;
  const bool plain_cartesian = grid_is_plain_cartesian(g);
  if (type == solver_adi || type < 0 || type >= solver_type_count) {
    const std::string name = type == solver_adi ? "ADI" : std::to_string(type);
    diag_warning(run.diag, "Matrix Solver " + name + " is not available", "  Using GMRES");
    type = solver_gmres;
  } else if (five_point && !plain_cartesian) {
    diag_warning(run.diag,
                 std::string("Matrix Solver ") + solver_name_table[static_cast<std::size_t>(type)] +
                     " needs a Cartesian grid without telescoping or mesh cells",
                 "  Using GMRES");
    type = solver_gmres;
  }
  // Tested after the replacements, so a type that fell back to GMRES gets its work space as well.
  // The fill set here overrides the one from solver_default.
  if (type == solver_bicgstab || type == solver_gmres || type == solver_hybrid) {
    run.solver.ilut_fill = type == solver_gmres ? 8 : 35;
    krylov_alloc(run);
  }
}

namespace {

// HYBRID runs its point sweeps with counts scaled from the saved ones; the
// sediment and salinity counts follow the U and V ones.
void hybrid_scale(eq_solver_arrays& e) {
  // Scaling starts from the saved counts, so repeated calls do not compound: a saved pressure
  // count of 5 gives 20 every time.
  e.eq_iter(eq_pressure) = 4 * e.eq_iter_saved(eq_pressure);
  e.eq_iter(eq_u) = 4 * e.eq_iter_saved(eq_u);
  e.eq_iter(eq_v) = 4 * e.eq_iter_saved(eq_v);
  e.eq_iter(eq_sediment) = 3 * e.eq_iter_saved(eq_u);
  e.eq_iter(eq_salinity) = 3 * e.eq_iter_saved(eq_v);
}

void hybrid_restore(eq_solver_arrays& e) {
  for (int k = 1; k <= 3; ++k) e.eq_iter(k) = e.eq_iter_saved(k);
}

}  // namespace

void solve_eq(model_run& run, const array2<real>& acoef, array1<real>& su, const array1<real>& sp,
              array1<real>& res_norm, array1<real>& phi, int eq_code) {
  const grid_geometry& g = run.geometry;
  eq_solver_arrays& e = run.eq_solver;
  solver_workspace& w = run.solver.work;
  const int nc = g.ncells;
  // Must not be zero, since the diagonal is divided by it.
  const real relax = e.eq_relax(eq_code);

  if (w.ap_relaxed.size() != nc) w.ap_relaxed.resize(nc, 0.0f);
  array1<real>& ap = w.ap_relaxed;
  for (int i = 1; i <= nc; ++i) {
    const int nf = g.ncface(i);
    real s = 0.0f;
    for (int k = 1; k <= nf; ++k) s += acoef(k, i);
    // With coefficients summing to 4, sp = -1 and relax = 0.8, ap is 5 / 0.8 = 6.25.
    ap(i) = (s - sp(i)) / relax;
    // Balances the enlarged diagonal: in that example su gains 0.2 * 6.25 = 1.25 times the old
    // phi, so once phi stops changing the unrelaxed diagonal 5 is recovered. su is changed in
    // place, so the caller has to assemble it afresh before another call, or the term is added
    // twice.
    su(i) = su(i) + (1.0f - relax) * ap(i) * phi(i);
    real nb = 0.0f;
    for (int k = 1; k <= nf; ++k) nb += acoef(k, i) * phi(g.cell2cell(k, i));
    // The factor iwet makes the residual of a dry cell zero. Division by ap puts it in the units
    // of phi.
    res_norm(i) = static_cast<real>(run.flow.iwet(i)) * (su(i) + nb - ap(i) * phi(i)) / ap(i);
  }
  // The mean runs over all active cells, dry ones included, so the same error in fewer wet cells
  // gives a smaller value. The test on nc avoids dividing by zero and addressing element 1 of an
  // empty array.
  const real residual = nc > 0 ? std::sqrt(vec_sumsq(nc, &res_norm(1)) / static_cast<real>(nc)) : 0.0f;
  e.eq_residual(eq_code) = residual;

  // The solver may report failure by setting 0.
  solver_settings& st = run.solver;
  st.solver_state = solve_done;
  const int n = e.eq_iter(eq_code);
  const real w_sor = e.sor_constant;
  // Each equation has its own kept factors, so eq_code must lie within 1..5.
  kept_preconditioner* keep = &st.kept[static_cast<std::size_t>(eq_code - 1)];
  switch (e.solver_type) {
    case solver_gauss_seidel:
      gauss_seidel_solve(g, n, acoef, ap, su, phi);
      break;
    case solver_gauss_seidel_sor:
      // Over-relaxation is used only once the pressure residual is small; a larger one, or any
      // other equation, takes symmetric sweeps without it.
      if (eq_code == eq_pressure && residual < 0.001f)
        ssor_solve(g, n, w_sor, acoef, ap, su, phi);
      else
        sym_gauss_seidel_solve(g, n, acoef, ap, su, phi);
      break;
    case solver_bicgstab:
      solve_bicgstab(run, n, acoef, ap, su, phi, keep);
      break;
    case solver_gmres:
      gmres_solve(run, n, acoef, ap, su, phi, keep);
      break;
    case solver_hybrid:
      // A pressure residual of 0.01 goes to BiCGSTAB and one of 0.00005 to point SOR. A NaN fails
      // both comparisons and ends in the Gauss-Seidel branch.
      if (eq_code == eq_pressure && residual > 0.0001f) {
        solve_bicgstab(run, n, acoef, ap, su, phi, keep);
      } else {
        hybrid_scale(e);
        // Read before hybrid_restore puts the pressure and momentum counts back.
        const int scaled = e.eq_iter(eq_code);
        if (eq_code == eq_pressure && residual < 0.001f)
          point_sor_solve(g, scaled, w_sor, acoef, ap, su, phi);
        else
          gauss_seidel_solve(g, scaled, acoef, ap, su, phi);
        hybrid_restore(e);
      }
      break;
    case solver_sip:
      solve_sip(run, n, acoef, ap, su, phi);
      break;
    case solver_iccg:
      // Conjugate gradients presuppose a symmetric matrix; here they serve the pressure correction
      // alone, and the other equations go to SIP.
      if (eq_code == eq_pressure)
        solve_pcg(run, n, acoef, ap, su, phi);
      else
        solve_sip(run, n, acoef, ap, su, phi);
      break;
    case solver_iccgstab:
      if (eq_code == eq_pressure)
        solve_pcg(run, n, acoef, ap, su, phi);
      else
        solve_iccgstab(run, n, acoef, ap, su, phi);
      break;
    default:
      // No solver (solver_alloc replaces such types): the field is not
      // solved, which must not pass as a solve.
      st.solver_state = solve_failed;
      break;
  }
  // A NaN or infinite residual is divergence.
  if (!std::isfinite(residual)) st.solver_state = solve_failed;

  // The residual was taken before the solve, so a NaN that the solver has just produced is found
  // by this scan and not by the test above.
  if (run.diagnostics.debug_mode) {
    for (int i = 1; i <= nc; ++i) {
      if (isnan_sp(phi(i))) {
        run.diag.console.line("isnan(phi(i))");
        diag_dump_cell(run, i, eq_code);
        st.solver_state = solve_failed;
        return;
      }
    }
  }
}

}  // namespace xur
