#pragma once
// Settings and module data of the linear solvers: the solver type and the
// per-equation counts, residuals and relaxation factors that the flow model
// reads, the solver state word, and the work space of the Krylov solvers
// with their incomplete factorisation.
//
// Equation codes, 1-based: 1 pressure correction, 2 U momentum, 3 V
// momentum, 4 sediment transport (one size class at a time), 5 salinity.

#include <array>
#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// Solver types: the 0-based index into solver_names.
enum solver_kind : int {
  solver_adi = 0,
  solver_gauss_seidel = 1,
  solver_gauss_seidel_sor = 2,
  solver_bicgstab = 3,
  solver_gmres = 4,
  solver_hybrid = 5,
  solver_sip = 6,
  solver_iccg = 7,
  solver_iccgstab = 8,
};

constexpr int solver_type_count = 9;

// The equations the solver serves. The code indexes every per-equation
// array (1-based) and names the equation in the cell dump.
enum equation_code : int {
  eq_pressure = 1,  // the pressure correction pp
  eq_u = 2,         // the current component u
  eq_v = 3,         // the current component v
  eq_sediment = 4,  // the concentration of each sediment class
  eq_salinity = 5,  // the salinity
};
constexpr int eq_code_count = 5;

// What solver_state holds.
enum solver_state_code : int {
  solve_failed = 0,         // a failed solve or a diverging hydrodynamic iteration
  solve_done = 1,           // solved; the outer iterations go on
  solve_converged = 2,      // the hydrodynamic iterations converged
  solve_not_converged = 3,  // short of the targets at the last iteration, variable step on
};

// The solver names as the cards give them and the summary prints them.
extern const std::array<const char*, solver_type_count> solver_name_table;

// The per-equation settings that live with the hydrodynamic parameters:
// the hydrodynamic defaults and cards set them, solve_eq reads them and
// writes the residual. Arrays are indexed by equation code 1..5.
struct eq_solver_arrays {
  int solver_type = solver_gmres;
  real sor_constant = 1.8f;  // over-relaxation factor of the SOR sweeps
  array1<int> eq_iter = array1<int>(eq_code_count, 0);        // count handed to the solver
  array1<int> eq_iter_saved = array1<int>(eq_code_count, 0);  // count fixed at initialisation (eq_iter0)
  array1<real> eq_residual = array1<real>(eq_code_count, 0.0f);  // normalised RMS residual before the latest solve (eq_res)
  array1<real> eq_res_first = array1<real>(eq_code_count, 0.0f);  // reference residuals of the convergence test (eq_res_ref)
  array1<real> eq_res_prev = array1<real>(eq_code_count, 0.0f);   // residuals last kept by the stagnation test
  // Measures of the last convergence test: the residuals over their
  // references, and the decrease since the residuals last kept.
  real rel_res_p = 0.0f, rel_res_uv = 0.0f;
  real dres_p = 0.0f, dres_uv = 0.0f;
  array1<real> eq_relax = default_relax();                    // implicit under-relaxation

  static array1<real> default_relax() {
    array1<real> r(eq_code_count, 0.8f);
    r(1) = 1.0f;
    return r;
  }
};

// Work space of the Krylov solvers and their incomplete factorisation, and
// the scratch of every solver, allocated once and reused. All 1-based.
struct solver_workspace {
  // Matrix pattern over the active cells (active neighbours only), rows
  // sorted by column; built once from the grid.
  array1<real> csr_values;
  array1<int> csr_columns;     // cell number of each entry; never renumbered
  array1<int> csr_row_start;   // ncells + 1
  array1<int> csr_diag_pos;    // -1 for a row without a diagonal
  array2<int> csr_lower_faces;  // (cell, l): face of the l-th lower column
  array2<int> csr_upper_faces;  // (cell, l): face of the l-th upper column
  array2<int> csr_face_pos;     // (cell, k + 1): entry of face k, k = 0 the diagonal; 0 for none
  array1<int> csr_lower_count, csr_upper_count;

  // Incomplete factors in modified sparse row form: ilu_values(1..n) the
  // inverse pivots, from n + 2 on each row's L entries and then its U
  // entries; ilu_index(1..n+1) the row starts, from n + 2 on the column of
  // each entry, in the pivoted numbering. The storage grows when a
  // factorisation needs more than it holds.
  array1<real> ilu_values;
  array1<int> ilu_index;
  array1<int> ilu_upper_start;
  // Column permutation of the factors: entries 1..n the cell number of each
  // pivoted position, n+1..2n the pivoted position of each cell.
  array1<int> ilu_perm;
  bool ilu_permuted = false;  // the last factorisation exchanged columns

  // Factorisation scratch: work row, position array.
  array1<real> ilu_row;
  array1<int> ilu_pos;

  // GMRES(3): Hessenberg matrix, right-hand side and Givens rotations.
  array2<real> gm_hess = array2<real>(4, 3, 0.0f);
  array1<real> gm_rhs = array1<real>(4, 0.0f);
  array1<real> gm_cos = array1<real>(3, 0.0f);
  array1<real> gm_sin = array1<real>(3, 0.0f);

  // Scratch vectors reused by the solvers and by solve_eq.
  array1<real> ap_relaxed;
  array2<real> basis;  // ncells by 4: the GMRES basis
  array1<real> r, rhat, p, v, t, z, q, c, lu_tmp;
  array1<real> sip_ls, sip_lw, sip_d, sip_un, sip_ue;
  array1<real> dic_inv_diag;
};

// An equation's incomplete factors kept between its solves. Rebuilding
// them costs more than the solve they serve, and the matrix of one equation
// changes little from one outer iteration (or step) to the next, so they
// are rebuilt only when they may no longer pay: at the first solve, when
// the wet cells or the time step changed since they were made, after
// refactor_after_solves solves with them, and when a solve with them does
// not converge as the solve right after the factorisation did (GMRES: more
// than its first restart cycle, which is then redone with new factors).
// The factors themselves sit here while another equation's are in the
// work space (swapped, never copied).
struct kept_preconditioner {
  static constexpr int refactor_after_solves = 32;
  bool valid = false;   // the factors may serve the next solve
  int solves = 0;       // solves since the factorisation
  // GMRES cycles or BiCGSTAB steps of the solve right after it (GMRES: one
  // more than it was given when it missed the tolerance).
  int fresh_steps = 0;
  real dt = 0.0f;       // s, the time step the matrix was made with
  array1<int> wet;      // iwet(1..ncells) when factorised
  long long factorisations = 0;  // count of factorisations made, for the tests
  // The matrix they were made from (csr_values 1..csr_nnz), so that a hot
  // start can carry them: a continued run makes the same factors from it.
  // Kept only when copy_matrix is set, by a run whose hot start stores this
  // equation's factors: a copy of the matrix for the whole run costs a few
  // percent of its memory.
  bool copy_matrix = false;
  array1<real> matrix;
  // The factors while another equation's are in use (see solver_workspace).
  array1<real> ilu_values;
  array1<int> ilu_index;
  array1<int> ilu_upper_start;
  array1<int> ilu_perm;
  bool ilu_permuted = false;
};

// An equation's kept factors as a hot start carries them: the matrix they
// were made from by cell (its diagonal, and its entry for face k of cell
// i, 0 where it has none), the wet flags they were made for, the solves
// made with them, the steps of the solve right after them and the time
// step. A continued run makes the same factors from it.
struct kept_factor_form {
  array1<real> diagonal;  // ncells
  array2<real> face;      // nfacemax by ncells
  array1<int> wet;        // ncells
  int solves = 0;
  int fresh_steps = 0;
  real dt = 0.0f;         // s
};

// The solver module's own data.
struct solver_settings {
  // 1 after a solve, 0 after a failed one (a NaN, a diverging solve, a NaN
  // or infinite residual) or a diverging hydrodynamic iteration; the
  // hydrodynamic convergence test writes 2 (converged) and 3 (not converged
  // at the last outer iteration with the variable time step on).
  int solver_state = 1;
  // The state the last hydrodynamic step left, which the variable time
  // step halves on: the sediment and salinity solves that follow the flow
  // in a step rewrite solver_state, and a flow step that did not converge
  // must not pass as one that did because a transport solve came after it.
  int hydro_solver_state = 1;
  int ilut_fill = 8;           // L and U fill per row of the factorisation
  real ilut_droptol = 0.001f;  // drop tolerance
  real ilut_permtol = 0.5f;    // pivoting tolerance
  std::array<std::string, solver_type_count> solver_names;  // 32 characters, blank-padded
  int csr_nnz = 0;
  solver_workspace work;
  // Per equation code 1..5 (index code - 1): the Krylov solvers' kept factors.
  std::array<kept_preconditioner, eq_code_count> kept;
};

// Defaults pass: solver type GMRES, names, factorisation parameters.
void solver_default(model_run& run);
// Initialisation pass, before the hydrodynamic initialisation. Replaces a
// solver type the grid cannot use by GMRES (with a warning) and makes the
// Krylov work space for the type then in force.
void solver_alloc(model_run& run);

}  // namespace xur
