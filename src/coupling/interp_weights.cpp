/*
 * Computes the three weights that express a point as a mean of a triangle's corners, for linear
 * interpolation. The corners and the point are first scaled to the triangle's bounding box, then
 * the weights come from area ratios, are normalised, and are checked through their sum. Failure
 * prints the inputs and ends in fatal_wait.
 */
#include "coupling/interp_weights.h"

#include <algorithm>
#include <cmath>

#include "frame/fortran_format.h"

namespace xur {

void interp_weights_triangle(const console_io& console, real xi, real yi, const real xt[3], const real yt[3],
                             real w[3]) {
  const real xmin = std::min({xt[0], xt[1], xt[2]}), xmax = std::max({xt[0], xt[1], xt[2]});
  const real ymin = std::min({yt[0], yt[1], yt[2]}), ymax = std::max({yt[0], yt[1], yt[2]});
  const real rx = xmax - xmin, ry = ymax - ymin;
  real x[3], y[3];
  // Shifting and scaling to 0..1 keeps single-precision products of large coordinates from
  // swamping the small differences between corners.
  for (int k = 0; k < 3; ++k) {
    x[k] = (xt[k] - xmin) / rx;
    y[k] = (yt[k] - ymin) / ry;
  }
  const real px = (xi - xmin) / rx, py = (yi - ymin) / ry;
  // Twice the signed area of the scaled triangle; its sign cancels in the ratios, so the corners
  // may run either way round.
  const real d = (y[1] - y[2]) * x[0] + (y[2] - y[0]) * x[1] + (y[0] - y[1]) * x[2];
  const real a1 = ((y[1] - y[2]) * px + (x[2] - x[1]) * py + x[1] * y[2] - x[2] * y[1]) / d;
  const real a2 = ((y[2] - y[0]) * px + (x[0] - x[2]) * py + x[2] * y[0] - x[0] * y[2]) / d;
  const real a3 = ((y[0] - y[1]) * px + (x[1] - x[0]) * py + x[0] * y[1] - x[1] * y[0]) / d;
  // Corners (0,0), (4,0), (0,2) and point (1,1) give 0.25, 0.25 and 0.5. A point outside gets a
  // negative weight, yet the sum stays 1, so the check does not reject it.
  const real s = a1 + a2 + a3;
  w[0] = a1 / s;
  w[1] = a2 / s;
  w[2] = a3 / s;
  // Written so that a sum that is not a number (a triangle without extent
  // in x or y) fails too.
  if (std::fabs(s - 1.0f) <= 1e-5f) return;
  console.line("ERROR: Problem calculating interpolation coefficients");
  console.line((ff::list() << "w = " << w[0] << w[1] << w[2]).str());
  console.line((ff::list() << "sum = w(1:3) = " << s).str());
  console.line((ff::list() << "xt(1:3) = " << xt[0] << xt[1] << xt[2]).str());
  console.line((ff::list() << "yt(1:3) = " << yt[0] << yt[1] << yt[2]).str());
  console.line((ff::list() << "xi = " << xi).str());
  console.line((ff::list() << "yi = " << yi).str());
  console.line((ff::list() << "d = " << d).str());
  fatal_wait(console, "  Press any key to continue.");
}

}  // namespace xur
