#pragma once
// Point relaxation sweeps over the active cells for any grid: each cell
// takes the value that satisfies its own equation
//   ap(i) phi(i) = sum_k acoef(k,i) phi(cell2cell(k,i)) + su(i)
// with the neighbours' latest values. No member tests convergence: each
// runs exactly the sweeps it is given. Ghost values are read, never written.
// Over-relaxation moves each value w times as far; on the model problem of
// an N x N grid the best factor is 2 / (1 + sin(pi / (N + 1))) (Young,
// Iterative Solution of Large Linear Systems, 1971).

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct grid_geometry;

// n forward sweeps.
void gauss_seidel_solve(const grid_geometry& g, int n, const array2<real>& acoef, const array1<real>& ap,
                        const array1<real>& su, array1<real>& phi);
// n forward sweeps of over-relaxation with factor w.
void point_sor_solve(const grid_geometry& g, int n, real w, const array2<real>& acoef, const array1<real>& ap,
                     const array1<real>& su, array1<real>& phi);
// n / 2 pairs of a forward and a backward sweep.
void sym_gauss_seidel_solve(const grid_geometry& g, int n, const array2<real>& acoef, const array1<real>& ap,
                            const array1<real>& su, array1<real>& phi);
// n / 2 pairs of a forward and a backward sweep of over-relaxation.
void ssor_solve(const grid_geometry& g, int n, real w, const array2<real>& acoef, const array1<real>& ap,
                const array1<real>& su, array1<real>& phi);

}  // namespace xur
