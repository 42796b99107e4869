/*
 * Four solvers repeat in-place sweeps over cells 1..ncells and differ only in sweep direction and
 * in whether the new value is blended with the old by w. Each sweep takes its cell value from
 * own_value, which reads phi as it stands, so cells already visited in the sweep contribute their
 * new values. phi is both the starting guess and the result; the grid, coefficients and source are
 * only read.
 */
#include "numerics/stationary_solvers.h"

#include "grid/grid_record.h"

namespace xur {

namespace {

// The value that satisfies the equation of cell i with the current values
// of its neighbours.
inline real own_value(const grid_geometry& g, int i, const array2<real>& acoef, const array1<real>& ap,
                      const array1<real>& su, const array1<real>& phi) {
  real s = 0.0f;
  const int nf = g.ncface(i);
  for (int k = 1; k <= nf; ++k) s += acoef(k, i) * phi(g.cell2cell(k, i));
  // No cell is skipped, so ap(i) must be nonzero for each i in 1..ncells.
  return (s + su(i)) / ap(i);
}

void sweep_forward_gs(const grid_geometry& g, const array2<real>& acoef, const array1<real>& ap,
                      const array1<real>& su, array1<real>& phi) {
  for (int i = 1; i <= g.ncells; ++i) phi(i) = own_value(g, i, acoef, ap, su, phi);
}

void sweep_backward_gs(const grid_geometry& g, const array2<real>& acoef, const array1<real>& ap,
                       const array1<real>& su, array1<real>& phi) {
  // Descending order makes the higher-numbered neighbours the fresh ones, the reverse of the
  // forward sweep.
  for (int i = g.ncells; i >= 1; --i) phi(i) = own_value(g, i, acoef, ap, su, phi);
}

void sweep_forward_sor(const grid_geometry& g, real w, const array2<real>& acoef, const array1<real>& ap,
                       const array1<real>& su, array1<real>& phi) {
  // phi(i) on the right is still the old value: with w = 1.5, old 2 and own value 4 give -1 + 6 =
  // 5. With w = 1 the old value drops out.
  for (int i = 1; i <= g.ncells; ++i) phi(i) = (1.0f - w) * phi(i) + w * own_value(g, i, acoef, ap, su, phi);
}

void sweep_backward_sor(const grid_geometry& g, real w, const array2<real>& acoef, const array1<real>& ap,
                        const array1<real>& su, array1<real>& phi) {
  for (int i = g.ncells; i >= 1; --i) phi(i) = (1.0f - w) * phi(i) + w * own_value(g, i, acoef, ap, su, phi);
}

}  // namespace

void gauss_seidel_solve(const grid_geometry& g, int n, const array2<real>& acoef, const array1<real>& ap,
                        const array1<real>& su, array1<real>& phi) {
  for (int sweep = 1; sweep <= n; ++sweep) sweep_forward_gs(g, acoef, ap, su, phi);
}

void point_sor_solve(const grid_geometry& g, int n, real w, const array2<real>& acoef, const array1<real>& ap,
                     const array1<real>& su, array1<real>& phi) {
  for (int sweep = 1; sweep <= n; ++sweep) sweep_forward_sor(g, w, acoef, ap, su, phi);
}

void sym_gauss_seidel_solve(const grid_geometry& g, int n, const array2<real>& acoef, const array1<real>& ap,
                            const array1<real>& su, array1<real>& phi) {
  // Integer division: n = 5 runs 2 pairs, so 4 sweeps, and n = 1 leaves phi unchanged.
  const int pairs = n / 2;
  for (int m = 1; m <= pairs; ++m) {
    sweep_forward_gs(g, acoef, ap, su, phi);
    sweep_backward_gs(g, acoef, ap, su, phi);
  }
}

void ssor_solve(const grid_geometry& g, int n, real w, const array2<real>& acoef, const array1<real>& ap,
                const array1<real>& su, array1<real>& phi) {
  const int pairs = n / 2;
  if (pairs < 1 || g.ncells < 1) return;
  for (int m = 1; m <= pairs; ++m) {
    sweep_forward_sor(g, w, acoef, ap, su, phi);
    sweep_backward_sor(g, w, acoef, ap, su, phi);
  }
}

}  // namespace xur
