#pragma once
// Solvers for the five-point system of a plain Cartesian grid: every cell
// has four faces in the order north, east, south, west, the south and west
// neighbours numbered lower and the north and east ones higher (or ghost
// cells). Stone's strongly implicit procedure (Stone 1968, SIAM J. Numer.
// Anal. 5, 530-558), and conjugate gradients and BiCGSTAB preconditioned by
// the diagonal incomplete Cholesky factorisation (Meijerink and van der
// Vorst 1977, Math. Comp. 31, 148-162).
// solver_alloc keeps them off grids with other cells.
//
// n is the maximum number of iterations; each updates phi(1..ncells).

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// Sets solver_state to 0 when the residual grows tenfold or turns NaN.
void solve_sip(model_run& run, int n, const array2<real>& acoef, const array1<real>& ap, const array1<real>& su,
               array1<real>& phi);
// Sets solver_state to 0 when the residual grows tenfold or turns NaN.
void solve_pcg(model_run& run, int n, const array2<real>& acoef, const array1<real>& ap, const array1<real>& su,
               array1<real>& phi);
void solve_iccgstab(model_run& run, int n, const array2<real>& acoef, const array1<real>& ap,
                    const array1<real>& su, array1<real>& phi);

}  // namespace xur
