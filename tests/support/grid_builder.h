#pragma once
// Grids built in the test's own process, the one builder the tests share.
//
// build_cells fills a grid record as a Cartesian or telescoping reader
// leaves it: counts, faces and their neighbours, centres and sizes, with a
// ghost cell behind every open face. The cells are given one by one with
// their faces in slot order, each face a direction code (face_north to
// face_west) and the active cell across it or `ghost`. Ghost cells
// are numbered from ncells + 1 in the order of the cells and their faces;
// each is a copy of its cell moved across the face and leads back to it
// through the opposite slot.
//
// cells_from_rects derives those faces from rectangles that tile an area
// (neighbours from shared edges, faces in direction order, two neighbours
// on a side by rising coordinate), and build_rect_grid then completes the
// record with the Cartesian geometry.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "grid/geometry_cartesian.h"
#include "grid/grid_record.h"
#include "run/model_run.h"

namespace xur::test {

constexpr int ghost = 0;  // the neighbour of an open face

struct cell_spec {
  real x, y, dx, dy;                        // centre and size
  std::vector<std::pair<int, int>> faces;  // (direction code, active neighbour or ghost)
};

// first_number: the grid-file number of active cell 1 (then 2, 3, ...), or a
// list of them when `numbers` is given.
inline void build_cells(grid_geometry& g, const std::vector<cell_spec>& cells, int nfacemax = 4, int nfaceaxis = 2,
                        const std::vector<int>& numbers = {}) {
  const int nc = static_cast<int>(cells.size());
  int nd = nc;
  for (const auto& c : cells)
    for (const auto& f : c.faces) nd += f.second == ghost ? 1 : 0;
  g.ncells = nc;
  g.ncellsfull = nc;
  g.ncellsD = nd;
  g.nfacemax = nfacemax;
  g.nfaceaxis = nfaceaxis;
  g.ncface.resize(nd, 4);
  g.cell2cell.resize(nfacemax, nd, 0);
  g.face_dir.resize(nfacemax, nd, 0);
  g.zbk.resize(nfacemax, nd, 0.0f);
  g.active2full.resize(nd, 0);
  for (auto* a : {&g.x, &g.y, &g.dx, &g.dy, &g.zb}) a->resize(nd, 0.0f);
  const real di[5] = {0, 0, 1, 0, -1}, dj[5] = {0, 1, 0, -1, 0};
  int next = nc;
  for (int i = 1; i <= nc; ++i) {
    const cell_spec& c = cells[static_cast<std::size_t>(i - 1)];
    g.x(i) = c.x, g.y(i) = c.y, g.dx(i) = c.dx, g.dy(i) = c.dy;
    g.active2full(i) = numbers.empty() ? i : numbers[static_cast<std::size_t>(i - 1)];
    g.ncface(i) = static_cast<int>(c.faces.size());
    for (int k = 1; k <= g.ncface(i); ++k) {
      const auto [dir, n] = c.faces[static_cast<std::size_t>(k - 1)];
      g.face_dir(k, i) = dir;
      if (n != ghost) {
        g.cell2cell(k, i) = n;
        continue;
      }
      const int gh = ++next;
      g.cell2cell(k, i) = gh;
      const int back = dir >= face_north && dir <= face_west ? opposite_face(dir) : 1;
      g.cell2cell(back, gh) = i;
      g.dx(gh) = c.dx, g.dy(gh) = c.dy;
      if (dir >= face_north && dir <= face_west) g.x(gh) = c.x + di[dir] * c.dx, g.y(gh) = c.y + dj[dir] * c.dy;
    }
  }
}

struct rect {
  real x0, x1, y0, y1;
};

// The cells of rectangles that tile an area. most_faces receives the most
// faces of one cell.
inline std::vector<cell_spec> cells_from_rects(const std::vector<rect>& cells, int* most_faces = nullptr) {
  const int nc = static_cast<int>(cells.size());
  const real eps = 1e-4f;
  auto overlap = [](real a0, real a1, real b0, real b1) { return std::min(a1, b1) - std::max(a0, b0); };
  std::vector<cell_spec> out;
  int most = 4;
  for (int i = 0; i < nc; ++i) {
    const rect& a = cells[static_cast<std::size_t>(i)];
    std::vector<std::vector<int>> nb(5);
    for (int j = 0; j < nc; ++j) {
      if (j == i) continue;
      const rect& b = cells[static_cast<std::size_t>(j)];
      if (std::fabs(b.y0 - a.y1) < eps && overlap(a.x0, a.x1, b.x0, b.x1) > eps) nb[face_north].push_back(j);
      if (std::fabs(b.x0 - a.x1) < eps && overlap(a.y0, a.y1, b.y0, b.y1) > eps) nb[face_east].push_back(j);
      if (std::fabs(b.y1 - a.y0) < eps && overlap(a.x0, a.x1, b.x0, b.x1) > eps) nb[face_south].push_back(j);
      if (std::fabs(b.x1 - a.x0) < eps && overlap(a.y0, a.y1, b.y0, b.y1) > eps) nb[face_west].push_back(j);
    }
    cell_spec c{0.5f * (a.x0 + a.x1), 0.5f * (a.y0 + a.y1), a.x1 - a.x0, a.y1 - a.y0, {}};
    for (int d = face_north; d <= face_west; ++d) {
      auto& l = nb[static_cast<std::size_t>(d)];
      std::sort(l.begin(), l.end(), [&](int p, int q) {
        const rect &rp = cells[static_cast<std::size_t>(p)], &rq = cells[static_cast<std::size_t>(q)];
        return (d == face_north || d == face_south) ? rp.x0 < rq.x0 : rp.y0 < rq.y0;
      });
      if (l.empty()) c.faces.push_back({d, ghost});
      for (int n : l) c.faces.push_back({d, n + 1});
    }
    most = std::max(most, static_cast<int>(c.faces.size()));
    out.push_back(std::move(c));
  }
  if (most_faces) *most_faces = most;
  return out;
}

// The record of the rectangles with the Cartesian geometry completed; a
// cell with more than four faces makes it a telescoping grid.
inline void build_rect_grid(model_run& run, const std::vector<rect>& cells) {
  grid_geometry& g = run.geometry;
  g = grid_geometry{};
  int most = 4;
  const std::vector<cell_spec> specs = cells_from_rects(cells, &most);
  build_cells(g, specs, most > 4 ? 6 : 4, most > 4 ? 4 : 2);
  geometry_cartesian(run);
}

// ni x nj cells between the given column and row edges (x fastest).
inline std::vector<rect> cartesian_rects(const std::vector<real>& xe, const std::vector<real>& ye) {
  std::vector<rect> r;
  for (std::size_t j = 0; j + 1 < ye.size(); ++j)
    for (std::size_t i = 0; i + 1 < xe.size(); ++i) r.push_back({xe[i], xe[i + 1], ye[j], ye[j + 1]});
  return r;
}

// An n x n grid of unit cells.
inline std::vector<rect> square_rects(int n) {
  std::vector<real> e;
  for (int i = 0; i <= n; ++i) e.push_back(static_cast<real>(i));
  return cartesian_rects(e, e);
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
