#pragma once
// Secant root of target - f(param, x) = 0 in x. From the residuals r of the
// last two points,
//
//   x_{n+1} = x_n - (x_{n-1} - x_n) r_n / (r_{n-1} - r_n),   r = target - f(param, x),
//
// until a step is below xtol or a residual below ftol in size, or maxit
// iterations; two equal residuals (no secant) stop at the last point.

#include <array>

#include "frame/real.h"

namespace xur {

using param_fn = real (*)(real param, real x);

// Start values xs[0], xs[1]; the root is left in xs[2]. res receives the
// last two residuals. On return xtol holds the last step, ftol the last
// residual (signed) and maxit the iteration count.
void secant_root(param_fn f, real target, real param, std::array<real, 3>& xs, std::array<real, 2>& res,
                 real& xtol, real& ftol, int& maxit);

}  // namespace xur
