#pragma once
// One entry for every cell-centred linear system of the flow model: the
// pressure correction, U and V momentum, sediment and salinity transport.
// The caller assembles, for the active cells i,
//   ap(i) phi(i) = sum_k acoef(k,i) phi(cell2cell(k,i)) + su(i),
//   ap(i) = sum_k acoef(k,i) - sp(i),
// and gets phi back solved in place.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// Forms the relaxed diagonal, adds the relaxation term to su, stores the
// per-cell normalised residual of the current field in res_norm and its RMS
// value in eq_residual(eq_code), and runs the solver of solver_type.
// solver_state becomes 1, or 0 when the solve failed: a diverging SIP or
// PCG, a NaN or infinite residual, a solver type that selects no solver,
// or (debug mode) a NaN in the result, whose first cell is then dumped.
void solve_eq(model_run& run, const array2<real>& acoef, array1<real>& su, const array1<real>& sp,
              array1<real>& res_norm, array1<real>& phi, int eq_code);

}  // namespace xur
