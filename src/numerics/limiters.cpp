/*
 * Scales cell gradients down in place to curb how far values extrapolated from a cell centre
 * overshoot the neighbours. A code selects both a factor function and one of three limiting
 * routines, and the factor is applied to a ratio that the routine forms from the field, the grid
 * and the gradient. Regular and joint cells are visited only on grids without polygon cells. The
 * field is only read and a cell changes only its own gradient, so the order of the cells does not
 * matter. The ratio routine also takes the output of spacing_ratios, which has to be filled
 * beforehand.
 */
#include "numerics/limiters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "grid/grid_record.h"

namespace xur {

namespace {

constexpr real ratio_tiny = 1e-10f;   // smallest one-sided difference of the ratio limiters
constexpr real extrap_tiny = 1e-6f;   // smallest extrapolation the extremum limiters look at

real floored(real r) { return r > 0.0f ? r : 0.0f; }  // a NaN gives 0

// Directions 2 and 4 are the + and - side of x, 1 and 3 those of y.
bool is_x_dir(int d) { return d == 2 || d == 4; }

// Without a spacing array the cells count as evenly spaced.
real ratio_at(const array1<real>& a, int i) { return a.empty() ? 1.0f : a(i); }

// The limited component of one axis of the ratio limiters: plus and minus
// are the neighbour values on the + and - side.
void ratio_axis(limiter_fn psi, real f, real plus, real minus, real spacing, real& grad) {
  const real d = f - minus;
  // Values 1, 2, 4 at even spacing give r = (4 - 2) / (2 - 1) = 2; minmod then returns 2/3 and
  // turns a central slope of 1.5 into 1, the smaller one-sided slope. A tiny difference on the -
  // side would spoil the division, so the gradient then stays as it is.
  if (std::fabs(d) > ratio_tiny) {
    const real r = ((plus - f) / d) * spacing;
    grad = grad * psi(r);
  }
}

// The factor of a Barth-Jespersen face: extrapolation D against the bounds.
void bj_face(limiter_fn psi, real d, real hi, real lo, real p, real& alpha) {
  // Since hi is at least p and lo at most p, r is not negative. With p = 2, hi = 3 and d = 2 it is
  // 0.5: half the extrapolation just reaches the bound.
  real r;
  if (d > extrap_tiny) {
    r = (hi - p) / d;
  } else if (d < -extrap_tiny) {
    r = (lo - p) / d;
  } else {
    return;
  }
  alpha = std::min(alpha, psi(r));
}

// The factor of a face-local face where the extrapolation must stay within
// [mn, mx]; a face whose extrapolation already does is skipped.
void lcd_face(limiter_fn psi, real d, real mx, real mn, real& alpha) {
  // mx is at least 0 and mn at most 0, so d cannot be 0 in either division and r lies from 0 to
  // below 1. A difference of 1 with an extrapolation of 4 gives 0.25.
  real r;
  if (d > mx) {
    r = mx / d;
  } else if (d < mn) {
    r = mn / d;
  } else {
    return;
  }
  alpha = std::min(alpha, psi(r));
}

// A single polygon cell switches the regular and joint passes off for the whole grid.
bool regular_passes(const grid_geometry& g) { return g.ncellpoly == 0; }

}  // namespace

real psi_minmod(real r) {
  const real x = floored(r);
  // Peaks at 1 for r = 1 and is the same for r and 1 / r: 2/3 at both 2 and 0.5.
  return std::min(2.0f * x / (1.0f + x), 2.0f / (1.0f + x));
}

real psi_van_leer(real r) {
  const real x = floored(r);
  // Also symmetric in r and 1 / r, but smooth: 8/9 at both 2 and 0.5.
  return 4.0f * x / ((1.0f + x) * (1.0f + x));
}

real psi_van_albada(real r) {
  const real x = floored(r);
  return 2.0f * x / (1.0f + x * x);
}

real psi_muscl(real r) {
  const real x = floored(r);
  // Stays at 1 from r = 1/3 to r = 3, so moderate changes of slope are not limited at all.
  return std::min(4.0f * x / (1.0f + x), std::min(4.0f / (1.0f + x), 1.0f));
}

real psi_bj(real r) { return std::max(0.0f, std::min(1.0f, r)); }

// Gives about 0.0005 at r = 0, 0.75 at r = 1 and exactly 1 at r = 2. Beyond 2 it rises slightly
// above 1, which the callers cut off by starting alpha at 1 and taking the minimum.
real psi_bjv(real r) { return std::max(0.0f, ((2.0f + r) * r + 0.001f) / (r * r + 2.001f + r)); }

// Codes 7 and 8 share the factors of 5 and 6; they differ in the bounds, which apply_limiter
// selects through the routine it calls.
limiter_fn limiter_factor(int code) {
  switch (code) {
    case 1: return psi_minmod;
    case 2: return psi_van_leer;
    case 3: return psi_van_albada;
    case 4: return psi_muscl;
    case 5: return psi_bj;
    case 6: return psi_bjv;
    case 7: return psi_bj;
    case 8: return psi_bjv;
    default: return nullptr;
  }
}

void limit_ratio(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                 limiter_fn psi, const array1<real>& phi, array1<real>& dphidx, array1<real>& dphidy) {
  if (!regular_passes(g)) return;  // polygon cells are not limited by the ratio limiters
  for (int n = 1; n <= g.ncellsimple; ++n) {
    const int p = g.simple_cells(n);
    const real f = phi(p);
    ratio_axis(psi, f, phi(g.cell2cell(2, p)), phi(g.cell2cell(4, p)), ratio_at(spacing_x, p), dphidx(p));
    ratio_axis(psi, f, phi(g.cell2cell(1, p)), phi(g.cell2cell(3, p)), ratio_at(spacing_y, p), dphidy(p));
  }
  std::vector<real> e(static_cast<std::size_t>(std::max(g.nfacemax, 4)) + 1);
  for (int n = 1; n <= g.ncelljoint; ++n) {
    const int p = g.joint_cells(n);
    const real f = phi(p);
    // Starting from f gives a side without a neighbour the difference 0. A missing - side then
    // leaves the axis alone, and a missing + side makes r 0, which the ratio factors turn into a
    // zero gradient.
    std::fill(e.begin(), e.end(), f);
    for (int k = 1; k <= g.ncface(p); ++k) {
      const int d = g.face_dir(k, p);
      if (d < 1 || d > 4) continue;
      const real v = phi(g.cell2cell(k, p));
      // The largest deviation represents the side: with f = 2 and neighbours 2.5 and 1, the value
      // 1 is kept. On a tie the earlier face stays.
      if (std::fabs(v - f) > std::fabs(e[d] - f)) e[d] = v;
    }
    ratio_axis(psi, f, e[2], e[4], ratio_at(spacing_x, p), dphidx(p));
    ratio_axis(psi, f, e[1], e[3], ratio_at(spacing_y, p), dphidy(p));
  }
}

void limit_bj(const grid_geometry& g, limiter_fn psi, const array1<real>& phi, array1<real>& dphidx,
              array1<real>& dphidy) {
  if (regular_passes(g)) {
    // Regular cells, each axis by itself over the cell's faces on that axis.
    for (int n = 1; n <= g.ncellsimple; ++n) {
      const int p = g.simple_cells(n);
      const real f = phi(p);
      for (int axis = 0; axis < 2; ++axis) {
        real hi = f, lo = f;
        for (int k = 1; k <= g.ncface(p); ++k) {
          if (is_x_dir(g.face_dir(k, p)) != (axis == 0)) continue;
          const real v = phi(g.cell2cell(k, p));
          hi = std::max(hi, v);
          lo = std::min(lo, v);
        }
        real& grad = axis == 0 ? dphidx(p) : dphidy(p);
        real alpha = 1.0f;
        for (int k = 1; k <= g.ncface(p); ++k) {
          if (is_x_dir(g.face_dir(k, p)) != (axis == 0)) continue;
          const real d = axis == 0 ? grad * g.rx(k, p) : grad * g.ry(k, p);
          bj_face(psi, d, hi, lo, f, alpha);
        }
        // Applied once, after all faces are seen: the extrapolations above must use the unlimited
        // gradient, or the result would depend on the face order.
        grad = alpha * grad;
      }
    }
  }
  // Joint cells, then polygon cells: one factor for both components.
  auto whole_cell = [&](int p) {
    const real f = phi(p);
    real hi = f, lo = f;
    for (int k = 1; k <= g.ncface(p); ++k) {
      const real v = phi(g.cell2cell(k, p));
      hi = std::max(hi, v);
      lo = std::min(lo, v);
    }
    // One factor from the tightest face scales both components, so the gradient gets shorter but
    // keeps its direction.
    real alpha = 1.0f;
    for (int k = 1; k <= g.ncface(p); ++k) {
      const real d = dphidx(p) * g.rx(k, p) + dphidy(p) * g.ry(k, p);
      bj_face(psi, d, hi, lo, f, alpha);
    }
    dphidx(p) = alpha * dphidx(p);
    dphidy(p) = alpha * dphidy(p);
  };
  if (regular_passes(g)) {
    for (int n = 1; n <= g.ncelljoint; ++n) whole_cell(g.joint_cells(n));
  }
  // Has work only where the passes above were skipped, since those need ncellpoly to be 0. Polygon
  // cells are numbered from 1 without a list.
  for (int p = 1; p <= g.ncellpoly; ++p) whole_cell(p);
}

void limit_lcd(const grid_geometry& g, limiter_fn psi, const array1<real>& phi, array1<real>& dphidx,
               array1<real>& dphidy) {
  if (regular_passes(g)) {
    for (int n = 1; n <= g.ncellsimple; ++n) {
      const int p = g.simple_cells(n);
      for (int axis = 0; axis < 2; ++axis) {
        real& grad = axis == 0 ? dphidx(p) : dphidy(p);
        real alpha = 1.0f;
        for (int k = 1; k <= g.ncface(p); ++k) {
          if (is_x_dir(g.face_dir(k, p)) != (axis == 0)) continue;
          const real dphi = phi(g.cell2cell(k, p)) - phi(p);
          const real d = axis == 0 ? grad * g.rx(k, p) : grad * g.ry(k, p);
          // One of the two bounds is always 0, so an extrapolation whose sign opposes the
          // neighbour difference gets r = 0.
          lcd_face(psi, d, std::max(dphi, 0.0f), std::min(dphi, 0.0f), alpha);
        }
        grad = alpha * grad;
      }
    }
    // Joint cells: every face with a real extrapolation takes part, also one
    // that stays within its difference (r of 1 or more).
    for (int n = 1; n <= g.ncelljoint; ++n) {
      const int p = g.joint_cells(n);
      real alpha = 1.0f;
      for (int k = 1; k <= g.ncface(p); ++k) {
        const real dphi = phi(g.cell2cell(k, p)) - phi(p);
        const real d = dphidx(p) * g.rx(k, p) + dphidy(p) * g.ry(k, p);
        // Taking part at r of 1 or more matters for psi_bjv, which still reduces there (0.75 at r
        // = 1); psi_bj returns 1 and changes nothing.
        real r;
        if (d > extrap_tiny) {
          r = std::max(dphi, 0.0f) / d;
        } else if (d < -extrap_tiny) {
          r = std::min(dphi, 0.0f) / d;
        } else {
          continue;
        }
        alpha = std::min(alpha, psi(r));
      }
      dphidx(p) = alpha * dphidx(p);
      dphidy(p) = alpha * dphidy(p);
    }
  }
  for (int p = 1; p <= g.ncellpoly; ++p) {
    real alpha = 1.0f;
    for (int k = 1; k <= g.ncface(p); ++k) {
      const real dphi = phi(g.cell2cell(k, p)) - phi(p);
      const real d = dphidx(p) * g.rx(k, p) + dphidy(p) * g.ry(k, p);
      // Unlike the joint cells above, a face already within its difference is skipped and cannot
      // lower alpha.
      lcd_face(psi, d, std::max(dphi, 0.0f), std::min(dphi, 0.0f), alpha);
    }
    dphidx(p) = alpha * dphidx(p);
    dphidy(p) = alpha * dphidy(p);
  }
}

void limit_ratio_uv(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                    limiter_fn psi, const array1<real>& u, const array1<real>& v, array1<real>& dudx,
                    array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy) {
  // A cell's limiting reads only the field, the grid and its own gradient,
  // so limiting the two components one after the other is the same.
  limit_ratio(g, spacing_x, spacing_y, psi, u, dudx, dudy);
  limit_ratio(g, spacing_x, spacing_y, psi, v, dvdx, dvdy);
}

void limit_bj_uv(const grid_geometry& g, limiter_fn psi, const array1<real>& u, const array1<real>& v,
                 array1<real>& dudx, array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy) {
  // Each component gets its own factor, so the two gradients may be reduced by different amounts.
  limit_bj(g, psi, u, dudx, dudy);
  limit_bj(g, psi, v, dvdx, dvdy);
}

void apply_limiter(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                   const array1<real>& phi, int code, array1<real>& dphidx, array1<real>& dphidy) {
  const limiter_fn psi = limiter_factor(code);
  // Null covers every code outside 1 to 8, so the tests below need only upper bounds.
  if (psi == nullptr) return;
  if (code <= 4) {
    limit_ratio(g, spacing_x, spacing_y, psi, phi, dphidx, dphidy);
  } else if (code <= 6) {
    limit_bj(g, psi, phi, dphidx, dphidy);
  } else {
    limit_lcd(g, psi, phi, dphidx, dphidy);
  }
}

void apply_limiter_uv(const grid_geometry& g, const array1<real>& spacing_x, const array1<real>& spacing_y,
                      const array1<real>& u, const array1<real>& v, int code, array1<real>& dudx,
                      array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy) {
  // Codes 7 and 8 do have a factor function, so a null test would let them through to the
  // Barth-Jespersen branch.
  if (code < 1 || code > 6) return;
  const limiter_fn psi = limiter_factor(code);
  if (code <= 4) {
    limit_ratio_uv(g, spacing_x, spacing_y, psi, u, v, dudx, dudy, dvdx, dvdy);
  } else {
    limit_bj_uv(g, psi, u, v, dudx, dudy, dvdx, dvdy);
  }
}

void spacing_ratios(const grid_geometry& g, array1<real>& spacing_x, array1<real>& spacing_y) {
  spacing_x.resize(g.ncellsD, 1.0f);
  spacing_y.resize(g.ncellsD, 1.0f);
  if (g.ncellpoly > 0) return;
  auto ratios = [&](int c, const int nb[5]) {
    // With x = 0, 1, 3 for W, P, E the ratio is 1/2. A linear field then has the raw ratio 2, the
    // product r = 1, and keeps its full gradient.
    spacing_x(c) = (g.x(c) - g.x(nb[4])) / (g.x(nb[2]) - g.x(c));
    spacing_y(c) = (g.y(c) - g.y(nb[3])) / (g.y(nb[1]) - g.y(c));
  };
  for (int m = 1; m <= g.ncellsimple; ++m) {
    const int c = g.simple_cells(m);
    // Slot 0 is a filler so that the index equals the face direction.
    const int nb[5] = {0, g.cell2cell(1, c), g.cell2cell(2, c), g.cell2cell(3, c), g.cell2cell(4, c)};
    ratios(c, nb);
  }
  for (int m = 1; m <= g.ncelljoint; ++m) {
    const int c = g.joint_cells(m);
    int nb[5] = {0, c, c, c, c};
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int d = g.face_dir(k, c);
      if (d >= 1 && d <= 4) nb[d] = g.cell2cell(k, c);
    }
    ratios(c, nb);
  }
}

}  // namespace xur
