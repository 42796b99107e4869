// Flow-to-wave coefficients on unstructured meshes, and the file
// "Poly2cart.xyz" that shows how each wave point was matched.

#include <algorithm>
#include <cmath>
#include <string>

#include "coupling/coef_builders.h"
#include "coupling/grid_frames.h"
#include "numerics/interp_weights.h"
#include "frame/fortran_format.h"
#include "frame/input_files.h"
#include "frame/text_output.h"
#include "grid/polygon_utils.h"
#include "run/model_run.h"

namespace xur {

namespace {

enum match_kind : int { kind_matching = 1, kind_triangle = 2, kind_polygon = 3, kind_extrapolated = 4 };

std::string progress_line(double percent, const int counts[4]) {
  std::string l = ff::F(percent, 7, 2);
  for (int k = 0; k < 4; ++k) l += ff::I(counts[k], 10);
  return l;
}

// One line per wave point (i outer, j inner): X, Y and the kind. Nothing
// reads the file, but like every output it is checked, a row of points at
// a time, and it never takes the place of one of the run's inputs.
void write_poly2cart(model_run& run, const array2<real>& X, const array2<real>& Y, const array2<int>& kind) {
  const std::string name = "Poly2cart.xyz";
  const std::string entry = "the flow-to-wave coefficients of a mesh";
  refuse_output_over_input(run.diag, run.files.inputs, entry, name);
  refuse_output_over_input(run.diag, run.wave.inputs, entry, name);
  text_file f(run.diag, name, text_mode::replace);
  for (int i = 1; i <= X.size1(); ++i) {
    for (int j = 1; j <= X.size2(); ++j) f << (ff::list() << X(i, j) << Y(i, j) << kind(i, j)).str() << '\n';
    f.end_record();
  }
  f.close();
}

}  // namespace

void flwav_build_polygon(model_run& run) {
  const grid_geometry& g = run.geometry;
  wave_grid_fields& e = run.coupling.wave_grid;
  const console_io& con = run.diag.console;
  const int ncells = g.ncells, ni = e.wave_ni, nj = e.wave_nj, ncellmax = e.flwav_cells.ncellmax();
  const real D = run.control.flwav_extrap_dist;
  const grid_frame wave(e.wave_x0, e.wave_y0, e.wave_azimuth);
  const real tol = 0.1f * std::sqrt(g.area_min);
  auto active = [&](int c) { return c >= 1 && c <= ncells; };

  e.flwav_cells.fill(0);
  e.flwav_weights.fill(0.0f);
  array2<real> px(ni, nj), py(ni, nj);
  array2<int> kind(ni, nj, 0);
  const int nw = std::max(ncellmax, 1);
  array1<real> xp(nw), yp(nw), w(nw);
  array1<int> cells(nw);

  con.line(" Percent   Matching  Interp.    Interp.   ");
  con.line(" Complete   Points   Triangles  Polygons  Extrap.");
  int counts[4] = {0, 0, 0, 0};

  for (int i = 1; i <= ni; ++i) {
    for (int j = 1; j <= nj; ++j) {
      const long long c = static_cast<long long>(i - 1) * nj + j;
      if (c % 5000 == 0) con.line(progress_line(100.0 * c / (double(ni) * nj), counts));
      real X, Y;
      wave.to_world(e.x_wg(i), e.y_wg(j), X, Y);
      px(i, j) = X, py(i, j) = Y;
      int& n = e.flwav_cells(0, i, j);
      int found = 0;

      // A cell centre on the point.
      for (int k = 1; k <= ncells && !found; ++k) {
        if (std::fabs(g.x(k) - X) < tol && std::fabs(g.y(k) - Y) < tol) {
          n = 1;
          e.flwav_cells(1, i, j) = k;
          e.flwav_weights(1, i, j) = 1.0f;
          found = kind_matching;
        }
      }

      // A triangle of the centres of a cell and its neighbours across two
      // consecutive faces.
      for (int k = 1; k <= ncells && !found && ncellmax >= 3; ++k) {
        for (int f = 1; f <= g.ncface(k) && !found; ++f) {
          const int c1 = g.cell2cell(f, k), c2 = g.cell2cell(f == g.ncface(k) ? 1 : f + 1, k);
          if (!active(c1) || !active(c2)) continue;
          const real xt[3] = {g.x(k), g.x(c1), g.x(c2)}, yt[3] = {g.y(k), g.y(c1), g.y(c2)};
          if (!tri_weights(X, Y, xt, yt)) continue;
          real wt[3];
          interp_weights_triangle(con, X, Y, xt, yt, wt);
          n = 3;
          const int tc[3] = {k, c1, c2};
          for (int m = 0; m < 3; ++m) e.flwav_cells(m + 1, i, j) = tc[m], e.flwav_weights(m + 1, i, j) = wt[m];
          found = kind_triangle;
        }
      }

      // The polygon of the active cells around a node.
      for (int m = 1; m <= g.nnodes && !found; ++m) {
        int np = 0;
        for (int l = 1; l <= g.nncell(m) && l <= g.node2cell.size1(); ++l) {
          const int cl = g.node2cell(l, m);
          if (!active(cl) || np >= ncellmax) continue;
          ++np;
          cells(np) = cl, xp(np) = g.x(cl), yp(np) = g.y(cl);
        }
        if (np < 3 || !point_in_polygon(X, Y, np, xp, yp)) continue;
        interp_weights_polygon(con, X, Y, ncellmax, np, xp.data(), yp.data(), w.data());
        n = np;
        for (int l = 1; l <= np; ++l) e.flwav_cells(l, i, j) = cells(l), e.flwav_weights(l, i, j) = w(l);
        found = kind_polygon;
      }

      // Beyond the mesh: the nearest cell, fading with the distance.
      if (!found) {
        int best = 0;
        real dbest = 0.0f;
        for (int k = 1; k <= ncells; ++k) {
          const real d = search_distance(g.x(k) - X, g.y(k) - Y);
          if (best == 0 || d < dbest) best = k, dbest = d;
        }
        n = best == 0 ? 0 : 1;
        e.flwav_cells(1, i, j) = best;
        e.flwav_weights(1, i, j) = best == 0 ? 0.0f : extrapolation_weight(dbest, D);
        found = kind_extrapolated;
      }
      kind(i, j) = found;
      ++counts[found - 1];
    }
  }
  con.line(progress_line(100.0, counts));
  write_poly2cart(run, px, py, kind);
}

}  // namespace xur
