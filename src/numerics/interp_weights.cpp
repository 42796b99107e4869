#include "numerics/interp_weights.h"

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
  for (int k = 0; k < 3; ++k) {
    x[k] = (xt[k] - xmin) / rx;
    y[k] = (yt[k] - ymin) / ry;
  }
  const real px = (xi - xmin) / rx, py = (yi - ymin) / ry;
  const real d = (y[1] - y[2]) * x[0] + (y[2] - y[0]) * x[1] + (y[0] - y[1]) * x[2];
  const real a1 = ((y[1] - y[2]) * px + (x[2] - x[1]) * py + x[1] * y[2] - x[2] * y[1]) / d;
  const real a2 = ((y[2] - y[0]) * px + (x[0] - x[2]) * py + x[2] * y[0] - x[0] * y[2]) / d;
  const real a3 = ((y[0] - y[1]) * px + (x[1] - x[0]) * py + x[0] * y[1] - x[1] * y[0]) / d;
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
  fatal_wait(console, "  Press Enter to continue.");
}

namespace {

// Inverse-distance weights of (xi, yi) from n points, in coordinates scaled
// to the unit square the points span; an axis without extent is left as it
// is. Returns the sum of the weights.
real inverse_distance(real xi, real yi, int n, const real xp[], const real yp[], real w[]) {
  real xmin = xp[0], xmax = xp[0], ymin = yp[0], ymax = yp[0];
  for (int k = 1; k < n; ++k) {
    xmin = std::min(xmin, xp[k]), xmax = std::max(xmax, xp[k]);
    ymin = std::min(ymin, yp[k]), ymax = std::max(ymax, yp[k]);
  }
  const real rx = xmax - xmin > 0.0f ? xmax - xmin : 1.0f;
  const real ry = ymax - ymin > 0.0f ? ymax - ymin : 1.0f;
  const real px = (xi - xmin) / rx, py = (yi - ymin) / ry;
  real inv_sum = 0.0f;
  for (int k = 0; k < n; ++k) {
    const real dx = (xp[k] - xmin) / rx - px, dy = (yp[k] - ymin) / ry - py;
    // Not std::max: a distance that is not a number must stay one.
    real d = std::sqrt(dx * dx + dy * dy);
    if (d < 1e-6f) d = 1e-6f;
    w[k] = 1.0f / d;
    inv_sum += w[k];
  }
  real wsum = 0.0f;
  for (int k = 0; k < n; ++k) {
    w[k] /= inv_sum;
    wsum += w[k];
  }
  return wsum;
}

// The dump of the inverse-distance routines: the labels carry the names of
// the routine's arrays.
[[noreturn]] void inverse_distance_dump(const console_io& console, const char* header, const char* w_label,
                                        const char* x_label, const char* y_label, real xi, real yi, int nw, int np,
                                        const real xp[], const real yp[], const real w[], real wsum) {
  ff::list lw, lx, ly;
  lw << w_label;
  for (int k = 0; k < nw; ++k) lw << w[k];
  lx << x_label;
  ly << y_label;
  for (int k = 0; k < np; ++k) {
    lx << xp[k];
    ly << yp[k];
  }
  console.line(header);
  console.line(lw.str());
  console.line((ff::list() << "wsum = " << wsum).str());
  console.line(lx.str());
  console.line(ly.str());
  console.line((ff::list() << "xi = " << xi).str());
  console.line((ff::list() << "yi = " << yi).str());
  fatal_wait(console, "  Press Enter to continue.");
}

bool sums_to_one(real wsum) { return std::fabs(wsum - 1.0f) <= 1e-4f; }  // false for not a number

}  // namespace

void interp_weights_polygon(const console_io& console, real xi, real yi, int nw, int np, const real xp[],
                            const real yp[], real w[]) {
  for (int k = 0; k < nw; ++k) w[k] = 0.0f;
  const real wsum = inverse_distance(xi, yi, np, xp, yp, w);
  if (sums_to_one(wsum)) return;
  inverse_distance_dump(console, "ERROR: Problem calculating polygon interpolation coefficients", "w(1:np) = ",
                        "xp(1:np) = ", "yp(1:np) = ", xi, yi, nw, np, xp, yp, w, wsum);
}

void interp_weights_quad(const console_io& console, real xi, real yi, const real xq[4], const real yq[4], real w[4]) {
  const real wsum = inverse_distance(xi, yi, 4, xq, yq, w);
  if (sums_to_one(wsum)) return;
  inverse_distance_dump(console, "ERROR: Problem calculating quadrilateral interpolation coefficients", "w(1:4) = ",
                        "xq(1:4) = ", "yq(1:4) = ", xi, yi, 4, 4, xq, yq, w, wsum);
}

}  // namespace xur
