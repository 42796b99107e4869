#include "grid/geometry_unstructured.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/listing_files.h"
#include "frame/text.h"
#include "frame/text_output.h"
#include "grid/geometry_cartesian.h"
#include "grid/polygon_utils.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr int stencil_size = 12;

std::string counts_line(int cells, int faces) { return (ff::list() << cells << faces).str(); }

// The first line of a geometry listing: the two counts, as counts_line
// writes them.
bool is_counts_line(const std::string& line) {
  std::istringstream words(line);
  long long v[2] = {};
  std::string rest;
  if (!(words >> v[0] >> v[1]) || words >> rest) return false;
  if (v[0] < 0 || v[1] < 0 || v[0] > std::numeric_limits<int>::max() || v[1] > std::numeric_limits<int>::max())
    return false;
  return counts_line(static_cast<int>(v[0]), static_cast<int>(v[1])) == line;
}

// An earlier listing of the kind is replaced; any other file of the name
// is kept and stops the run.
void write_geometry_listing(model_run& run) {
  const grid_geometry& g = run.geometry;
  const std::string name = trimmed(run.files.flow_path) + trimmed(run.files.project_name) + "_geo.txt";
  refuse_foreign_listing(run.diag, "GEOMETRY_OUTPUT", "a mesh geometry listing of XUR", name, is_counts_line);
  text_file out(run.diag, name, text_mode::replace);
  out << counts_line(g.ncellsD, g.nfacemax) << '\n';
  out.end_record();
  for (int i = 1; i <= g.ncellsD; ++i) {
    out << "     i,       x,          y,        areap,   ncface\n";
    out << ff::I(i, 6) << ff::ES(g.x(i), 12, 4) << ff::ES(g.y(i), 12, 4) << ff::ES(g.areap(i), 12, 4)
        << ff::I(g.ncface(i), 4) << '\n';
    out << "         k, cell2cell,   fnx,      fny,        ds,        dsx,       dsy,      "
        << "   rx,         ry,        rnx,        rny,        rpx,        rpy,         dsxy,       dn\n";
    for (int k = 1; k <= g.ncface(i); ++k) {
      out << ff::X(8) << ff::I(k, 2) << ff::I(g.cell2cell(k, i), 8) << ff::X(2) << ff::F(g.fnx(k, i), 10, 5)
          << ff::F(g.fny(k, i), 10, 5);
      for (const array2<real>* a : {&g.ds, &g.dsx, &g.dsy, &g.rx, &g.ry, &g.rnx, &g.rny, &g.rpx, &g.rpy, &g.dsxy,
                                    &g.dn}) {
        out << ff::ES((*a)(k, i), 12, 4);
      }
      out << '\n';
    }
    out.end_record();
  }
  out.close();
}

void size_geometry_arrays(grid_geometry& g) {
  const int nd = g.ncellsD, nf = g.nfacemax;
  g.zb.resize(nd, 0.0f);
  g.zbx.resize(nd, 0.0f);
  g.zby.resize(nd, 0.0f);
  g.x.resize(nd, 0.0f);
  g.y.resize(nd, 0.0f);
  g.areap.resize(nd, 0.0f);
  g.zbk.resize(nf, nd, 0.0f);
  for (array2<real>* a : {&g.fnx, &g.fny, &g.ds, &g.dsx, &g.dsy, &g.rx, &g.ry, &g.rnx, &g.rny, &g.rpx, &g.rpy}) {
    a->resize(nf, nd, 0.0f);
  }
}

// Active cells: bed from the nodes, polygon geometry from their corners.
void polygon_cells(grid_geometry& g, diag_state& d, const std::string& file) {
  const int nf = g.nfacemax;
  array1<real> vx(nf), vy(nf);
  polygon_faces f;
  f.resize(nf);
  for (int i = 1; i <= g.ncells; ++i) {
    const int m = g.ncface(i);
    real zsum = 0.0f;
    for (int j = 1; j <= m; ++j) {
      const int p = g.cell2node(j, i);
      zsum += g.node_z(p);
      vx(j) = g.node_x(p);
      vy(j) = g.node_y(p);
    }
    g.zb(i) = zsum / static_cast<real>(m);
    cell_polygon_geometry(m, vx, vy, g.areap(i), g.x(i), g.y(i), f);
    // Corners near the float limit give an infinite area, which is no more
    // an area than one of zero.
    if (!(g.areap(i) > 0.0f) || !std::isfinite(g.areap(i))) {
      diag_error(d, std::isfinite(g.areap(i)) || std::isnan(g.areap(i)) ? "Cell area is not above zero"
                                                                          : "Cell area is not finite",
                 (ff::list() << "  Cell: " << i).str(), "  File: " + file);
    }
    for (int k = 1; k <= m; ++k) {
      g.fnx(k, i) = f.fnx(k), g.fny(k, i) = f.fny(k), g.ds(k, i) = f.ds(k);
      g.dsx(k, i) = f.dsx(k), g.dsy(k, i) = f.dsy(k);
      g.rx(k, i) = f.rx(k), g.ry(k, i) = f.ry(k);
      g.rnx(k, i) = f.rnx(k), g.rny(k, i) = f.rny(k);
      g.rpx(k, i) = f.rpx(k), g.rpy(k, i) = f.rpy(k);
    }
  }
}

// Ghost cells: their cell mirrored in the open face.
void mirror_ghost_cells(grid_geometry& g) {
  for (int gc = g.ncells + 1; gc <= g.ncellsD; ++gc) {
    const int a = g.cell2cell(1, gc), k0 = g.face_back(1, gc);
    g.areap(gc) = g.areap(a);
    g.zb(gc) = g.zb(a);
    g.ds(1, gc) = g.ds(k0, a);
    g.x(gc) = g.x(a) + 2.0f * g.rnx(k0, a);
    g.y(gc) = g.y(a) + 2.0f * g.rny(k0, a);
    g.rx(1, gc) = g.x(a) - g.x(gc) + g.rx(k0, a);
    g.ry(1, gc) = g.y(a) - g.y(gc) + g.ry(k0, a);
    g.fnx(1, gc) = -g.fnx(k0, a), g.fny(1, gc) = -g.fny(k0, a);
    g.dsx(1, gc) = -g.dsx(k0, a), g.dsy(1, gc) = -g.dsy(k0, a);
    g.rnx(1, gc) = -g.rnx(k0, a), g.rny(1, gc) = -g.rny(k0, a);
    g.rpx(1, gc) = -g.rpx(k0, a), g.rpy(1, gc) = -g.rpy(k0, a);
  }
}

// Normal distances: each centroid's distance from the face, added; and the
// centre distances.
void normal_distances(grid_geometry& g, diag_state& d) {
  const int nd = g.ncellsD;
  for (array2<real>* a : {&g.dcc, &g.dsxy, &g.dn, &g.dnx, &g.dny}) a->resize(g.nfacemax, nd, 0.0f);
  for (int c = 1; c <= nd; ++c) {
    for (int k = 1; k <= g.ncface(c); ++k) {
      const int n = g.cell2cell(k, c), kb = g.face_back(k, c);
      g.dn(k, c) = std::sqrt(g.rnx(k, c) * g.rnx(k, c) + g.rny(k, c) * g.rny(k, c)) +
                   std::sqrt(g.rnx(kb, n) * g.rnx(kb, n) + g.rny(kb, n) * g.rny(kb, n));
      if (!(g.dn(k, c) > 0.0f)) {
        diag_error(d, "Face normal distance is not above zero", (ff::list() << "  Cell: " << c).str(),
                   (ff::list() << "  Face: " << k).str());
      }
      g.dnx(k, c) = g.fnx(k, c) * g.dn(k, c);
      g.dny(k, c) = g.fny(k, c) * g.dn(k, c);
      g.dsxy(k, c) = g.ds(k, c) / g.dn(k, c);
      const real ddx = g.x(c) - g.x(n), ddy = g.y(c) - g.y(n);
      g.dcc(k, c) = std::sqrt(ddx * ddx + ddy * ddy);
    }
  }
}

// Owned faces: a shared face by the lower-numbered cell, an open face by
// its active cell.
void owned_faces(grid_geometry& g) {
  const int nd = g.ncellsD, nf = g.nfacemax;
  g.nface_own.resize(nd, 0);
  g.face_own.resize(nf, nd, 0);
  array2<int> unowned(nf, nd, 1);
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      if (unowned(k, i) != 1) continue;
      unowned(g.face_back(k, i), g.cell2cell(k, i)) = 0;
      g.face_own(++g.nface_own(i), i) = k;
    }
  }
}

// Extended stencil: the cells met at the cell's nodes that are neither
// the cell nor a face neighbour, once per meeting.
void extended_stencil(grid_geometry& g, diag_state& d) {
  const int nd = g.ncellsD;
  g.nextstencil = stencil_size;
  g.cell_ext.resize(stencil_size, nd, 0);
  g.ncell_ext.resize(nd, 0);
  for (int c = 1; c <= nd; ++c) {
    const int m = g.ncface(c);
    if (m < 1) continue;
    bool full = false;
    for (int j = 1; j <= m && !full; ++j) {
      const int p = g.cell2node(j, c);
      for (int l = 1; l <= g.nncell(p) && !full; ++l) {
        const int q = g.node2cell(l, p);
        if (q == c || q == 0) continue;
        bool neighbour = false;
        for (int k = 1; k <= m; ++k) neighbour = neighbour || g.cell2cell(k, c) == q;
        if (neighbour) continue;
        if (g.ncell_ext(c) == stencil_size) {
          diag_warning(d, "Reached limit for extended stencil");
          full = true;
          break;
        }
        g.cell_ext(++g.ncell_ext(c), c) = q;
      }
    }
  }
}

}  // namespace

void geometry_unstructured(model_run& run) {
  grid_geometry& g = run.geometry;
  size_geometry_arrays(g);
  polygon_cells(g, run.diag, run.files.grid_file);
  mirror_ghost_cells(g);
  // A mesh's coordinates lie in the grid's projection already: its centres
  // there are its own, so every reader of projected centres asks one array
  // on every grid kind.
  g.x_global = g.x;
  g.y_global = g.y;
  area_statistics(g);
  normal_distances(g, run.diag);
  g.ncellpoly = g.ncells;  // every mesh cell is a polygon cell from here on
  owned_faces(g);
  extended_stencil(g, run.diag);
  if (run.output.settings.geo_output) write_geometry_listing(run);
}

}  // namespace xur
