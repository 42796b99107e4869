/*
 * Scales cell gradients in place, pulling the values they extrapolate to the faces back towards
 * bounds set by neighbouring cells. Each limiter starts a cell at alpha = 1, lowers it face by
 * face through psi (in bj_face, lcd_face or an inline test), and multiplies the gradient by it
 * only after the last face. Grids that are not meshes go through the simple and joint cell lists
 * first; polygon cells follow on either kind. phi is only read, and must already hold values in
 * the neighbours, ghost cells included.
 */
#include "numerics/extremum_limiters.h"

#include <algorithm>
#include <cmath>

#include "grid/grid_record.h"

namespace xur {

namespace {

constexpr real extrap_tiny = 1e-6f;  // smallest extrapolation looked at

bool is_x_dir(int d) { return d == face_east || d == face_west; }

// The factor of a Barth-Jespersen face: extrapolation D against the bounds.
void bj_face(limiter_fn psi, real d, real hi, real lo, real p, real& alpha) {
  real r;
  // hi is at least p and lo at most p, so r is never negative. With p = 1, hi = 1.2 and d = 0.4, r
  // = 0.5, and Barth-Jespersen halves the gradient so that the face value just reaches 1.2.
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
  real r;
  // The callers pass mx >= 0 and mn <= 0, so the divisor is never zero in either branch. With mx =
  // 0.1 and d = 0.3, r is 1/3; a neighbour that differs the other way gives mx = 0 and r = 0.
  if (d > mx) {
    r = mx / d;
  } else if (d < mn) {
    r = mn / d;
  } else {
    return;
  }
  alpha = std::min(alpha, psi(r));
}

bool regular_passes(const grid_geometry& g) { return !grid_is_mesh(g); }

}  // namespace

real barth_jespersen_factor(real r) { return std::max(0.0f, std::min(1.0f, r)); }

// r = 1 gives 3.001 / 4.001 = 0.75, so a gradient that just reaches its bound is still reduced; r
// = 2 gives 1. A larger r gives slightly more than 1, which the min with alpha discards.
real venkatakrishnan_factor(real r) { return std::max(0.0f, ((2.0f + r) * r + 0.001f) / (r * r + 2.001f + r)); }

void limit_bj(const grid_geometry& g, limiter_fn psi, const array1<real>& phi, array1<real>& dphidx,
              array1<real>& dphidy) {
  if (regular_passes(g)) {
    // Regular cells, each axis by itself over the cell's faces on that axis.
    for (int n = 1; n <= g.ncellsimple; ++n) {
      const int p = g.simple_cells(n);
      const real f = phi(p);
      for (int axis = 0; axis < 2; ++axis) {
        real hi = f, lo = f;
        // Both bounds must be complete before the next face loop, since each extrapolation is
        // tested against the extremes over the whole axis.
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
    real alpha = 1.0f;
    for (int k = 1; k <= g.ncface(p); ++k) {
      const real d = dphidx(p) * g.rx(k, p) + dphidy(p) * g.ry(k, p);
      bj_face(psi, d, hi, lo, f, alpha);
    }
    // The shared factor shortens the gradient without turning it.
    dphidx(p) = alpha * dphidx(p);
    dphidy(p) = alpha * dphidy(p);
  };
  if (regular_passes(g)) {
    for (int n = 1; n <= g.ncelljoint; ++n) whole_cell(g.joint_cells(n));
  }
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
        // Unlike in lcd_face, r = 1 reaches psi here: Barth-Jespersen still returns 1, but
        // Venkatakrishnan returns 0.75 and reduces the gradient.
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
      lcd_face(psi, d, std::max(dphi, 0.0f), std::min(dphi, 0.0f), alpha);
    }
    dphidx(p) = alpha * dphidx(p);
    dphidy(p) = alpha * dphidy(p);
  }
}

void limit_bj_uv(const grid_geometry& g, limiter_fn psi, const array1<real>& u, const array1<real>& v,
                 array1<real>& dudx, array1<real>& dudy, array1<real>& dvdx, array1<real>& dvdy) {
  limit_bj(g, psi, u, dudx, dudy);
  limit_bj(g, psi, v, dvdx, dvdy);
}

}  // namespace xur
