// Wave-to-flow coefficients: for every flow cell, ghost cells included, the
// wave-grid points that serve it. Regular grids and meshes differ only in
// where the cell centres lie (the flow grid's frame or the horizontal
// coordinates) and in how often progress is reported.

#include <algorithm>
#include <cmath>

#include "coupling/coef_builders.h"
#include "coupling/grid_frames.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The coefficients of one cell at (u, v) in the wave grid's frame.
void serve_cell(const wave_grid_fields& e, real D, real u, real v, int& ci, int& cj, real w[4]) {
  const int ni = e.wave_ni, nj = e.wave_nj;
  w[0] = w[1] = w[2] = w[3] = 0.0f;

  // A wave point on the cell.
  for (int i = 1; i <= ni; ++i) {
    for (int j = 1; j <= nj; ++j) {
      if (search_distance(u - e.x_wg(i), v - e.y_wg(j)) < 0.001f) {
        ci = i, cj = j, w[0] = 1.0f;
        return;
      }
    }
  }
  // Among four points: bilinear from the lower-left one.
  for (int i = 1; i < ni; ++i) {
    if (!(e.x_wg(i) <= u && u <= e.x_wg(i + 1))) continue;
    for (int j = 1; j < nj; ++j) {
      if (!(e.y_wg(j) <= v && v <= e.y_wg(j + 1))) continue;
      const real p = std::min(1.0f, std::max(0.0f, (u - e.x_wg(i)) / (e.x_wg(i + 1) - e.x_wg(i))));
      const real q = std::min(1.0f, std::max(0.0f, (v - e.y_wg(j)) / (e.y_wg(j + 1) - e.y_wg(j))));
      ci = i, cj = j;
      w[0] = (1 - p) * (1 - q), w[1] = p * (1 - q), w[2] = p * q, w[3] = (1 - p) * q;
      return;
    }
  }
  // Within the half-cell of a point: between the outer points and the edge.
  for (int i = 1; i <= ni; ++i) {
    if (2.0f * std::fabs(u - e.x_wg(i)) > e.dx_wg(i)) continue;
    for (int j = 1; j <= nj; ++j) {
      if (2.0f * std::fabs(v - e.y_wg(j)) > e.dy_wg(j)) continue;
      ci = i, cj = j, w[0] = 1.0f;
      return;
    }
  }
  // Outside: the nearest point of the outer columns and rows, in the order
  // column 1, column ni, then rows 1 and nj column by column.
  real dbest = 1e25f;
  int bi = 0, bj = 0;
  auto consider = [&](int i, int j) {
    const real d = search_distance(u - e.x_wg(i), v - e.y_wg(j));
    if (d < dbest) dbest = d, bi = i, bj = j;
  };
  for (int j = 1; j <= nj; ++j) consider(1, j);
  if (ni > 1)
    for (int j = 1; j <= nj; ++j) consider(ni, j);
  for (int i = 1; i <= ni; ++i) {
    consider(i, 1);
    if (nj > 1) consider(i, nj);
  }
  ci = -bi, cj = -bj;
  w[0] = bi == 0 ? 0.0f : extrapolation_weight(dbest, D);
}

void wavfl_build(model_run& run, bool mesh) {
  const grid_geometry& g = run.geometry;
  const wave_grid_fields& e = run.coupling.wave_grid;
  wave_on_flow& wf = run.coupling.waves;
  const console_io& con = run.diag.console;
  const real D = run.control.wavfl_extrap_dist;
  const grid_frame flow(run.grid.x_origin, run.grid.y_origin, run.grid.grid_angle);
  const grid_frame wave(e.wave_x0, e.wave_y0, e.wave_azimuth);
  const int nd = g.ncellsD, every = mesh ? 2000 : 10000;

  wf.wavfl_ij.fill(0);
  wf.wavfl_weights.fill(0.0f);
  for (int k = 1; k <= nd; ++k) {
    if (k % every == 0) con.line("  Percent complete: " + ff::F(100.0 * k / nd, 6, 2));
    real X = g.x(k), Y = g.y(k), u, v;
    if (!mesh) flow.to_world(g.x(k), g.y(k), X, Y);
    wave.to_frame(X, Y, u, v);
    real w[4];
    serve_cell(e, D, u, v, wf.wavfl_ij(1, k), wf.wavfl_ij(2, k), w);
    for (int m = 0; m < 4; ++m) wf.wavfl_weights(m + 1, k) = w[m];
  }
  if (!mesh) con.line("  Percent complete: " + ff::F(100.0, 6, 2));
}

}  // namespace

void wavfl_build_regular(model_run& run) { wavfl_build(run, false); }
void wavfl_build_polygon(model_run& run) { wavfl_build(run, true); }

}  // namespace xur
