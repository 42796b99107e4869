/*
 * Evaluates the curvature formula directly; the floor on s keeps the divisor at 1e-9 or more.
 */
#include "hydro/streamline_curvature.h"

#include <algorithm>
#include <cmath>

namespace xur {

real streamline_curvature(real u, real v, real s, real dudx, real dudy, real dvdx, real dvdy) {
  const real sp = std::max(s, 1.0e-6f);
  return (dvdx * u * u + (dvdy - dudx) * u * v - dudy * v * v) / std::pow(sp, 1.5f);
}

}  // namespace xur
