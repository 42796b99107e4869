#pragma once
// Grids of axis-aligned rectangles for the numerics tests: Cartesian grids
// and telescoping grids (a cell may border two half-size cells on a side),
// given as a list of rectangles that tile a rectangular area. Neighbours
// are found from shared edges; faces come in direction order (north, east,
// south, west; two neighbours on a side by rising coordinate), and every
// open face gets a ghost cell, a copy of its cell moved across the face.
// geometry_cartesian then completes the record.

#include <algorithm>
#include <cmath>
#include <vector>

#include "grid/geometry_cartesian.h"
#include "run/model_run.h"

namespace xur::test {

struct rect {
  real x0, x1, y0, y1;
};

inline void build_rect_grid(model_run& run, const std::vector<rect>& cells) {
  grid_geometry& g = run.geometry;
  g = grid_geometry{};
  const int nc = static_cast<int>(cells.size());
  const real eps = 1e-4f;
  auto overlap = [](real a0, real a1, real b0, real b1) { return std::min(a1, b1) - std::max(a0, b0); };
  // Neighbours per cell and direction (0 = open face).
  std::vector<std::vector<std::vector<int>>> nb(nc, std::vector<std::vector<int>>(5));
  int most = 4, ghosts = 0;
  for (int i = 0; i < nc; ++i) {
    const rect& a = cells[static_cast<std::size_t>(i)];
    for (int j = 0; j < nc; ++j) {
      if (j == i) continue;
      const rect& b = cells[static_cast<std::size_t>(j)];
      if (std::fabs(b.y0 - a.y1) < eps && overlap(a.x0, a.x1, b.x0, b.x1) > eps) nb[i][1].push_back(j);
      if (std::fabs(b.x0 - a.x1) < eps && overlap(a.y0, a.y1, b.y0, b.y1) > eps) nb[i][2].push_back(j);
      if (std::fabs(b.y1 - a.y0) < eps && overlap(a.x0, a.x1, b.x0, b.x1) > eps) nb[i][3].push_back(j);
      if (std::fabs(b.x1 - a.x0) < eps && overlap(a.y0, a.y1, b.y0, b.y1) > eps) nb[i][4].push_back(j);
    }
    int faces = 0;
    for (int d = 1; d <= 4; ++d) {
      auto& l = nb[i][d];
      std::sort(l.begin(), l.end(), [&](int p, int q) {
        const rect &rp = cells[static_cast<std::size_t>(p)], &rq = cells[static_cast<std::size_t>(q)];
        return (d == 1 || d == 3) ? rp.x0 < rq.x0 : rp.y0 < rq.y0;
      });
      if (l.empty()) ++ghosts;
      faces += std::max<int>(1, static_cast<int>(l.size()));
    }
    most = std::max(most, faces);
  }
  g.ncells = nc;
  g.ncellsfull = nc;
  g.ncellsD = nc + ghosts;
  g.nfacemax = most > 4 ? 6 : 4;
  g.nfaceaxis = most > 4 ? 4 : 2;
  const int nd = g.ncellsD;
  g.ncface.resize(nd, 4);
  g.cell2cell.resize(g.nfacemax, nd, 0);
  g.face_dir.resize(g.nfacemax, nd, 0);
  g.x.resize(nd, 0.0f);
  g.y.resize(nd, 0.0f);
  g.dx.resize(nd, 0.0f);
  g.dy.resize(nd, 0.0f);
  g.zb.resize(nd, 0.0f);
  g.zbk.resize(g.nfacemax, nd, 0.0f);
  g.active2full.resize(nd, 0);
  for (int i = 1; i <= nc; ++i) {
    const rect& a = cells[static_cast<std::size_t>(i - 1)];
    g.x(i) = 0.5f * (a.x0 + a.x1);
    g.y(i) = 0.5f * (a.y0 + a.y1);
    g.dx(i) = a.x1 - a.x0;
    g.dy(i) = a.y1 - a.y0;
    g.active2full(i) = i;
  }
  const int di[5] = {0, 0, 1, 0, -1}, dj[5] = {0, 1, 0, -1, 0}, opposite[5] = {0, 3, 4, 1, 2};
  int ghost = nc;
  for (int i = 1; i <= nc; ++i) {
    int k = 0;
    for (int d = 1; d <= 4; ++d) {
      const auto& l = nb[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(d)];
      if (l.empty()) {
        ++ghost;
        g.cell2cell(++k, i) = ghost;
        g.face_dir(k, i) = d;
        g.cell2cell(opposite[d], ghost) = i;
        g.dx(ghost) = g.dx(i);
        g.dy(ghost) = g.dy(i);
        g.x(ghost) = g.x(i) + static_cast<real>(di[d]) * g.dx(i);
        g.y(ghost) = g.y(i) + static_cast<real>(dj[d]) * g.dy(i);
      } else {
        for (int n : l) {
          g.cell2cell(++k, i) = n + 1;
          g.face_dir(k, i) = d;
        }
      }
    }
    g.ncface(i) = k;
  }
  geometry_cartesian(run);
}

// ni x nj cells between the given column and row edges (x fastest).
inline std::vector<rect> cartesian_rects(const std::vector<real>& xe, const std::vector<real>& ye) {
  std::vector<rect> r;
  for (std::size_t j = 0; j + 1 < ye.size(); ++j)
    for (std::size_t i = 0; i + 1 < xe.size(); ++i) r.push_back({xe[i], xe[i + 1], ye[j], ye[j + 1]});
  return r;
}

// An 8 m by 6 m area: fine 1 m cells in x 2-6, y 0-4, framed by 2 m cells
// on the west, east and north, so that refinement steps run across x and
// across y faces.
inline std::vector<rect> telescoping_rects() {
  std::vector<rect> r;
  for (int j = 0; j < 2; ++j) r.push_back({0, 2, 2.0f * j, 2.0f * j + 2});
  for (int j = 0; j < 4; ++j)
    for (int i = 2; i < 6; ++i) r.push_back({real(i), real(i + 1), real(j), real(j + 1)});
  for (int j = 0; j < 2; ++j) r.push_back({6, 8, 2.0f * j, 2.0f * j + 2});
  for (int i = 0; i < 4; ++i) r.push_back({2.0f * i, 2.0f * i + 2, 4, 6});
  return r;
}

}  // namespace xur::test
