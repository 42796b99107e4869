#pragma once
// Restarted GMRES(3) and BiCGSTAB for any grid, right-preconditioned by the
// incomplete LU factors of the cell matrix. The matrix-vector products run
// on acoef and cell2cell; the CSR copy serves the factorisation only.
// iterations is the number of restart cycles (GMRES) or steps (BiCGSTAB);
// each updates phi(1..ncells) and reports nothing.
//
// GMRES(m) minimises the residual over the Krylov space of m = 3 steps by
// Arnoldi and Givens rotations, so no cycle lets the residual grow (Saad and
// Schultz 1986, SIAM J. Sci. Stat. Comput. 7, 856-869); BiCGSTAB is van der
// Vorst's (1992, SIAM J. Sci. Stat. Comput. 13, 631-644). Both apply the
// preconditioner on the right, M^-1 = (LU)^-1 from ilut.h, so the residual
// they see is that of the original system.

#include <iterator>
#include <vector>

#include "frame/array.h"
#include "frame/real.h"
#include "numerics/solver_settings.h"

namespace xur {

struct model_run;
struct kept_preconditioner;
struct kept_factor_form;

void gmres_solve(model_run& run, int iterations, const array2<real>& acoef, const array1<real>& ap,
                 const array1<real>& su, array1<real>& phi);
void solve_bicgstab(model_run& run, int iterations, const array2<real>& acoef, const array1<real>& ap,
                    const array1<real>& su, array1<real>& phi);
// The same keeping the factors between solves in `keep` (an equation's
// record in solver_settings) and rebuilding them by its rules; the forms
// above factorise anew in every solve.
void gmres_solve(model_run& run, int iterations, const array2<real>& acoef, const array1<real>& ap,
                 const array1<real>& su, array1<real>& phi, kept_preconditioner* keep);
void solve_bicgstab(model_run& run, int iterations, const array2<real>& acoef, const array1<real>& ap,
                    const array1<real>& su, array1<real>& phi, kept_preconditioner* keep);
// The equations whose incomplete factors the Krylov solvers keep between
// solves, each with the name its factors go by in a hot start. The
// sediment classes share one record: it goes on as the last class's solve
// left it, whichever class made it.
struct kept_factor_equation {
  int code;
  const char* name;
};
inline constexpr kept_factor_equation kept_factor_equations[] = {
    {eq_pressure, "Pressure_Correction"}, {eq_u, "U_Momentum"}, {eq_v, "V_Momentum"}, {eq_salinity, "Salinity"},
    {eq_sediment, "Sediment_Concentration"}};
inline constexpr int kept_factor_equation_count = static_cast<int>(std::size(kept_factor_equations));
// Whether this run's solver keeps equation eq_code's factors between
// solves: GMRES and BiCGSTAB for every equation, HYBRID for the pressure
// correction only (its momentum and transport sweeps keep none).
bool keeps_factors(const model_run& run, int eq_code);
// Whether equation eq_code's kept factors can be carried (see
// kept_factor_form): false when it keeps none that may serve a solve, or
// keeps no copy of the matrix they were made from (see
// kept_preconditioner::copy_matrix). The form's pieces are then read one at
// a time from the kept matrix, so that no second copy of it is made whole:
// its diagonal (ncells values), and its face entries slot by slot (value
// (k - 1) ncells + i the entry for face k of cell i, 0 where it has none);
// the wet flags and counts stand in the equation's kept_preconditioner.
bool kept_factors_held(const model_run& run, int eq_code);
void kept_factors_diagonal(const model_run& run, int eq_code, std::vector<real>& out);
void kept_factors_faces(const model_run& run, int eq_code, std::vector<real>& out);
// Makes equation eq_code's kept factors anew from a form, as they stood
// when it was taken.
void restore_kept_factors(model_run& run, int eq_code, const kept_factor_form& form);
// Makes the Krylov work space for the grid: the matrix pattern. The factor
// storage follows at the first factorisation, at the size the factors need.
// A grid whose pattern an int cannot position stops the run.
void krylov_alloc(model_run& run);

}  // namespace xur
