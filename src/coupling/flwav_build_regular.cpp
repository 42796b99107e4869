// Flow-to-wave coefficients on Cartesian and telescoping grids.

#include <algorithm>
#include <cmath>

#include "coupling/coef_builders.h"
#include "coupling/grid_frames.h"
#include "numerics/interp_weights.h"
#include "frame/fortran_format.h"
#include "grid/polygon_utils.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Counts the faces of cell k with direction code `dir`.
int faces_of(const grid_geometry& g, int k, int dir) {
  int n = 0;
  for (int f = 1; f <= g.ncface(k); ++f) n += g.face_dir(f, k) == dir;
  return n;
}

// An anchor cell opens a quadrilateral of cell centres towards +x and +y:
// one face north (face 1) and one east (face 2), and its east neighbour has
// one face north, leading to a cell.
bool is_anchor(const grid_geometry& g, int k) {
  if (faces_of(g, k, face_north) != 1 || faces_of(g, k, face_east) != 1) return false;
  const int kx = g.cell2cell(2, k);
  if (kx == 0 || faces_of(g, kx, face_north) != 1) return false;
  return g.cell2cell(1, kx) > 0;
}

}  // namespace

void flwav_build_regular(model_run& run) {
  const grid_geometry& g = run.geometry;
  wave_grid_fields& e = run.coupling.wave_grid;
  const console_io& con = run.diag.console;
  const int ncells = g.ncells, ni = e.wave_ni, nj = e.wave_nj;
  const real D = run.control.flwav_extrap_dist;
  const grid_frame flow(run.grid.x_origin, run.grid.y_origin, run.grid.grid_angle);
  const grid_frame wave(e.wave_x0, e.wave_y0, e.wave_azimuth);

  // The anchors and the cells of the boundary strings, once.
  array1<char> anchor(ncells, 0), on_string(ncells, 0);
  for (int k = 1; k <= ncells; ++k) anchor(k) = is_anchor(g, k);
  for (int s = 1; s <= run.bnd.nbndstr; ++s) {
    const bnd_string_record& b = run.bnd.bnd_string(s);
    for (int m = 1; m <= b.ncells; ++m) {
      const int c = b.cells(m);
      if (c >= 1 && c <= ncells) on_string(c) = 1;
    }
  }

  e.flwav_cells.fill(0);
  e.flwav_weights.fill(0.0f);
  auto active = [&](int c) { return c >= 1 && c <= ncells; };

  for (int i = 1; i <= ni; ++i) {
    for (int j = 1; j <= nj; ++j) {
      const long long c = static_cast<long long>(i - 1) * nj + j;
      if (c % 50000 == 0) con.line("  Percent complete: " + ff::F(100.0 * c / (double(ni) * nj), 6, 2));
      real X, Y, s, t;
      wave.to_world(e.x_wg(i), e.y_wg(j), X, Y);
      flow.to_frame(X, Y, s, t);
      int& n = e.flwav_cells(0, i, j);

      // A flow centre on the point.
      for (int k = 1; k <= ncells && n == 0; ++k) {
        if (std::fabs(g.x(k) - s) <= 0.01f * g.dx(k) && std::fabs(g.y(k) - t) <= 0.01f * g.dy(k)) {
          n = 1;
          e.flwav_cells(1, i, j) = k;
          e.flwav_weights(1, i, j) = 1.0f;
        }
      }
      if (n != 0) continue;

      // The quadrilateral of the first anchor that holds the point.
      for (int k = 1; k <= ncells && n == 0; ++k) {
        if (!anchor(k)) continue;
        const int ky = g.cell2cell(1, k), kx = g.cell2cell(2, k), kxy = g.cell2cell(1, kx);
        if (!active(ky) || !active(kx) || !active(kxy)) continue;
        if (!(g.x(k) <= s && g.y(k) <= t && s <= g.x(kx) && t <= g.y(ky))) continue;
        const real p = std::min(1.0f, std::max(0.0f, (s - g.x(k)) / (g.x(kx) - g.x(k))));
        const real q = std::min(1.0f, std::max(0.0f, (t - g.y(k)) / (g.y(ky) - g.y(k))));
        n = 4;
        const int cells[4] = {k, kx, kxy, ky};
        const real w[4] = {(1 - p) * (1 - q), p * (1 - q), p * q, (1 - p) * q};
        for (int m = 0; m < 4; ++m) e.flwav_cells(m + 1, i, j) = cells[m], e.flwav_weights(m + 1, i, j) = w[m];
      }
      if (n != 0) continue;

      // A triangle of centres: a cell whose rectangle holds the point and
      // its neighbours across two consecutive faces.
      for (int k = 1; k <= ncells && n == 0; ++k) {
        if (2.0f * std::fabs(g.x(k) - s) > g.dx(k) + 1e-5f || 2.0f * std::fabs(g.y(k) - t) > g.dy(k) + 1e-5f) continue;
        for (int f = 1; f <= g.ncface(k) && n == 0; ++f) {
          const int c1 = g.cell2cell(f, k), c2 = g.cell2cell(f == g.ncface(k) ? 1 : f + 1, k);
          if (!active(c1) || !active(c2)) continue;
          const real xt[3] = {g.x(k), g.x(c1), g.x(c2)}, yt[3] = {g.y(k), g.y(c1), g.y(c2)};
          if (!tri_weights(s, t, xt, yt)) continue;
          real w[3];
          interp_weights_triangle(con, s, t, xt, yt, w);
          n = 3;
          const int cells[3] = {k, c1, c2};
          for (int m = 0; m < 3; ++m) e.flwav_cells(m + 1, i, j) = cells[m], e.flwav_weights(m + 1, i, j) = w[m];
        }
      }
      if (n != 0) continue;

      // Outside the grid: the nearest active cell, and when that is no
      // boundary-string cell the nearest ghost cell.
      int best = 0;
      real dbest = 0.0f;
      for (int k = 1; k <= ncells; ++k) {
        const real d = search_distance(g.x(k) - s, g.y(k) - t);
        if (best == 0 || d < dbest) best = k, dbest = d;
      }
      if (best == 0) continue;  // no active cell at all
      if (on_string(best)) {
        n = 0;
        e.flwav_cells(1, i, j) = best;
        e.flwav_weights(1, i, j) = extrapolation_weight(dbest, D);
        continue;
      }
      n = -1;
      int ghost = 0;
      real dghost = 0.0f;
      for (int k = ncells + 1; k <= g.ncellsD; ++k) {
        const real d = search_distance(g.x(k) - s, g.y(k) - t);
        if (ghost == 0 || d < dghost) ghost = k, dghost = d;
      }
      e.flwav_cells(1, i, j) = ghost;
      e.flwav_weights(1, i, j) = ghost == 0 ? 0.0f : extrapolation_weight(dghost, D);
    }
  }
  con.line("  Percent complete: " + ff::F(100.0, 6, 2));
}

}  // namespace xur
