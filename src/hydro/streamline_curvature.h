#pragma once
// Curvature of the streamlines of the depth-averaged current (1/m, positive
// where the flow turns to the left):
//
//   kappa = (u^2 dv/dx + u v (dv/dy - du/dx) - v^2 du/dy) / s^1.5,
//
// s = u^2 + v^2 held at 1e-6 or more so that still water has none.

#include "frame/real.h"

namespace xur {

// s is the squared speed u^2 + v^2.
real streamline_curvature(real u, real v, real s, real dudx, real dudy, real dvdx, real dvdy);

}  // namespace xur
