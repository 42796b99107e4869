#pragma once
// The cell matrix in compressed sparse row form and its dual-threshold
// incomplete LU factorisation with column pivoting (ILUTP), the
// preconditioner of the Krylov solvers: each row keeps at most ilut_fill
// entries of L and of U, the largest, after dropping those below the
// ilut_droptol threshold (Saad 1994, ILUT: a dual threshold incomplete LU factorization, Numer.
// Linear Algebra Appl. 1, 387-402; Saad, Iterative Methods for Sparse Linear
// Systems, 2003, for the pivoting variant).
//
// The matrix of the system ap(i) phi(i) - sum_k acoef(k,i) phi(nb) = su(i)
// over the active cells: ap on the diagonal, -acoef(k,i) in the column of an
// active neighbour; ghost neighbours are known values, not unknowns.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct grid_geometry;
struct solver_settings;
struct solver_workspace;

// Builds the pattern (row starts, columns, diagonal and face positions) from
// the grid's connectivity and sets csr_nnz.
void csr_structure(solver_settings& s, const grid_geometry& g);
// Fills the matrix values through the face position map.
void csr_values_gmres(solver_workspace& w, const grid_geometry& g, const array2<real>& acoef,
                      const array1<real>& ap);
// Fills the same values row by row with a running position.
void csr_values_ilut(solver_workspace& w, const grid_geometry& g, const array2<real>& acoef,
                     const array1<real>& ap);
// Factorises the n-row matrix in the CSR arrays with fill ilut_fill, drop
// tolerance ilut_droptol and pivoting tolerance ilut_permtol. The pattern
// keeps the cell numbering; a column exchange lives in the factors only.
// The factor storage is made by the first factorisation and grows as the
// factors need it. ierr is 0, or 1 when the factors would need more entries
// than an int counts (the factorisation is then incomplete).
void ilut_factor(solver_settings& s, int n, int& ierr);
// x = (LU)^-1 y with the stored factors, in cell numbering; x and y (n
// entries each, pointers to entry 1) may be the same.
void lu_solve(solver_workspace& w, int n, const real* y, real* x);
// Brings the ncut entries of a(1..n) largest in magnitude to the front, in
// no particular order, moving ind along; nothing when ncut < 1 or ncut > n.
// a and ind point to entry 1.
void quick_split(real* a, int* ind, int n, int ncut);

}  // namespace xur
