/*
 * Runs a secant iteration by shifting a two-point window through xs and res, then overwrites both
 * tolerances and maxit with results, so a caller must set them again before the next call.
 */
#include "numerics/secant_root.h"

#include <cmath>

namespace xur {

void secant_root(param_fn f, real target, real param, std::array<real, 3>& xs, std::array<real, 2>& res,
                 real& xtol, real& ftol, int& maxit) {
  res[0] = target - f(param, xs[0]);
  res[1] = target - f(param, xs[1]);
  int i = 1;
  real d = 0.0f;
  if (maxit >= 1) {
    for (;;) {
      if (res[0] == res[1]) {
        // No secant through two equal residuals: stay at the last point.
        xs[2] = xs[1];
        d = 0.0f;
        break;
      }
      xs[2] = xs[1] - (xs[0] - xs[1]) * res[1] / (res[0] - res[1]);
      d = std::fabs(xs[1] - xs[2]);
      // Leaving here skips the shift, so the residual returned belongs to xs[1], not to the root
      // in xs[2].
      if (d < xtol) break;
      xs[0] = xs[1];
      xs[1] = xs[2];
      res[0] = res[1];
      res[1] = target - f(param, xs[1]);
      if (std::fabs(res[1]) < ftol) break;
      ++i;
      if (i > maxit) break;
    }
  }
  xtol = d;
  ftol = res[1];
  maxit = i;
}

}  // namespace xur
