#include "numerics/green_gauss_gradient.h"

#include <cmath>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "grid/grid_record.h"
#include "numerics/gradient_stencil.h"

namespace xur {

using stencil::closure_limit;
using stencil::skip_dry;
using stencil::store_stencil;
using stencil::takes_part;
using stencil::weight_list;
using stencil::work_arrays;
using stencil::work_size;

namespace {

// Joint cells of a telescoping grid. Across a refinement step the linear
// face value lies on the line between the two centres, off the face's
// mid-point, which is level with the smaller cell's centre. The correction
// moves it there with the larger cell's gradient along the face (its
// reconstruction vector is that offset); the smaller cell's vector points at
// the larger cell's centre and would move the value the wrong way, so only
// the larger side enters. Every face of the cell on the axis counts, so both
// cells of a face are corrected and the result does not depend on the
// numbering. Only the cross derivative enters (y into x and back).
void corr_joint(const grad_inputs& in, grad_op& op, int c, work_arrays& w) {
  const grid_geometry& g = in.g;
  const real area = g.areap(c);
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int nb = g.cell2cell(k, c), dir = g.face_dir(k, c);
    if (nb > g.ncells || !takes_part(in, op, nb)) continue;
    const int kb = g.face_back(k, c);
    const real f = in.face_weight(k, c);
    if (dir == face_east || dir == face_west) {
      if (!(std::fabs(g.dy(c) / g.dy(nb) - 1.0f) >= 0.1f)) continue;
      if (g.dy(c) > g.dy(nb)) {
        w.wx[0] += (1.0f - f) * g.dsx(k, c) * g.rpy(k, c) / area;
      } else {
        w.wx[k] = f * g.dsx(k, c) * g.rpy(kb, nb) / area;
        w.ix[k] = nb;
      }
    } else {
      if (!(std::fabs(g.dx(c) / g.dx(nb) - 1.0f) >= 0.1f)) continue;
      if (g.dx(c) > g.dx(nb)) {
        w.wy[0] += (1.0f - f) * g.dsy(k, c) * g.rpx(k, c) / area;
      } else {
        w.wy[k] = f * g.dsy(k, c) * g.rpx(kb, nb) / area;
        w.iy[k] = nb;
      }
    }
  }
  op.ncx(c) = stencil::compact_one(in.diag, c, g.ncface(c), w.wx, w.ix, op.nstencil_corr, op.idxc_x, op.wc_xy);
  op.ncy(c) = stencil::compact_one(in.diag, c, g.ncface(c), w.wy, w.iy, op.nstencil_corr, op.idxc_y, op.wc_yx);
}

void corr_polygon(const grad_inputs& in, grad_op& op, int c) {
  const grid_geometry& g = in.g;
  const real area = g.areap(c);
  real sxx = 0.0f, sxy = 0.0f, syx = 0.0f, syy = 0.0f;
  int n = 1;
  op.idxc_x(1, c) = op.idxc_y(1, c) = c;
  for (int k = 1; k <= g.ncface(c); ++k) {
    const int nb = g.cell2cell(k, c);
    if (nb > g.ncells || !takes_part(in, op, nb)) continue;
    if (n == op.nstencil_corr) break;  // cannot happen: ncface <= nfacemax
    const int kb = g.face_back(k, c);
    const real f = in.face_weight(k, c);
    const real s = f / area;
    ++n;
    op.idxc_x(n, c) = op.idxc_y(n, c) = nb;
    op.wc_xx(n, c) = s * g.dsx(k, c) * g.rpx(kb, nb);
    op.wc_xy(n, c) = s * g.dsx(k, c) * g.rpy(kb, nb);
    op.wc_yx(n, c) = s * g.dsy(k, c) * g.rpx(kb, nb);
    op.wc_yy(n, c) = s * g.dsy(k, c) * g.rpy(kb, nb);
    const real t = (1.0f - f) / area;
    sxx += t * g.dsx(k, c) * g.rpx(k, c);
    sxy += t * g.dsx(k, c) * g.rpy(k, c);
    syx += t * g.dsy(k, c) * g.rpx(k, c);
    syy += t * g.dsy(k, c) * g.rpy(k, c);
  }
  op.ncx(c) = op.ncy(c) = n;
  op.wc_xx(1, c) = sxx;
  op.wc_xy(1, c) = sxy;
  op.wc_yx(1, c) = syx;
  op.wc_yy(1, c) = syy;
}

// The deferred correction of one field at cell c from the saved gradient.
void correct_cell(const grid_geometry& g, const grad_op& op, int c, const array1<real>& gx0,
                  const array1<real>& gy0, real& gx, real& gy) {
  const bool poly = c <= g.ncellpoly;
  real sx = 0.0f;
  for (int j = 1; j <= op.ncx(c); ++j) {
    const int m = op.idxc_x(j, c);
    sx += op.wc_xy(j, c) * gy0(m);
    if (poly) sx += op.wc_xx(j, c) * gx0(m);
  }
  gx += sx;
  real sy = 0.0f;
  for (int j = 1; j <= op.ncy(c); ++j) {
    const int m = op.idxc_y(j, c);
    sy += op.wc_yx(j, c) * gx0(m);
    if (poly) sy += op.wc_yy(j, c) * gy0(m);
  }
  gy += sy;
}

}  // namespace

void gradient_coef_gg(const grad_inputs& in, grad_op& op, int n, const array1<int>& list) {
  const grid_geometry& g = in.g;
  work_arrays w(work_size(g));
  for (int m = 1; m <= n; ++m) {
    const int c = list(m);
    if (skip_dry(in, op, c)) {
      op.nx(c) = op.ny(c) = 0;
      continue;
    }
    w.reset(c);
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int nb = g.cell2cell(k, c);
      if (takes_part(in, op, nb)) {
        const real f = in.face_weight(k, c);
        w.wx[0] += g.dsx(k, c) * (1.0f - f);
        w.wy[0] += g.dsy(k, c) * (1.0f - f);
        w.wx[k] = g.dsx(k, c) * f;
        w.wy[k] = g.dsy(k, c) * f;
        w.ix[k] = w.iy[k] = nb;
      } else {
        // A dry neighbour is a wall: the cell's own value on the face.
        w.wx[0] += g.dsx(k, c);
        w.wy[0] += g.dsy(k, c);
      }
    }
    real sumx = 0.0f, sumy = 0.0f;
    for (int j = 0; j <= g.nfacemax; ++j) {
      w.wx[j] /= g.areap(c);
      w.wy[j] /= g.areap(c);
      sumx += w.wx[j];
      sumy += w.wy[j];
    }
    if (std::fabs(sumx) > closure_limit || std::fabs(sumy) > closure_limit) {
      diag_error(in.diag, "Problem calculating gradient coefficients", (ff::list() << c << sumx << sumy).str(),
                 weight_list("wcxt: ", w.wx, g.nfacemax), weight_list("wcyt: ", w.wy, g.nfacemax));
    }
    store_stencil(in, op, c, g.nfacemax, w);
  }
}

void gradient_corr_coef(const grad_inputs& in, grad_op& op, int n, const array1<int>& list) {
  const grid_geometry& g = in.g;
  work_arrays w(work_size(g));
  for (int m = 1; m <= n; ++m) {
    const int c = list(m);
    if (skip_dry(in, op, c)) {
      op.ncx(c) = op.ncy(c) = 0;
      continue;
    }
    if (grid_is_mesh(g)) {
      corr_polygon(in, op, c);
    } else if (g.ncelljoint > 0) {
      w.reset(c);
      corr_joint(in, op, c, w);
    }
  }
}

void add_reconstruction_correction(const grid_geometry& g, const grad_op& op, const array1<real>& gx0,
                                   const array1<real>& gy0, array1<real>& gx, array1<real>& gy) {
  if (!grid_is_mesh(g)) {
    for (int n = 1; n <= g.ncelljoint; ++n) {
      const int c = g.joint_cells(n);
      correct_cell(g, op, c, gx0, gy0, gx(c), gy(c));
    }
  }
  for (int c = 1; c <= g.ncellpoly; ++c) correct_cell(g, op, c, gx0, gy0, gx(c), gy(c));
}

}  // namespace xur
