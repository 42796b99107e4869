// Interpolation stencils on grids of cells and on triangle meshes. A
// stencil of count 3 or 4 over a grid of equal cells reproduces every
// linear field a + bx + cy exactly (barycentric and bilinear weights).

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "boundary/forcing/interp_coef.h"
#include "support/diag_capture.h"
#include "support/grid_builder.h"

using namespace xur;
using test::build_rect_grid;

namespace {

// The source grid of a run's cells, its local frame turned by theta degrees
// about (x0, y0).
interp_cell_grid cell_grid(const grid_geometry& g, real x0 = 0.0f, real y0 = 0.0f, real theta = 0.0f) {
  interp_cell_grid s;
  s.nc = g.ncells;
  s.x0 = x0;
  s.y0 = y0;
  s.theta = theta;
  s.xc = g.x;
  s.yc = g.y;
  s.dx = g.dx;
  s.dy = g.dy;
  s.nbr = g.cell2cell;
  s.side = g.face_dir;
  s.nnbr = g.ncface;
  return s;
}

real linear(real x, real y) { return 1.0f + 0.5f * x - 0.25f * y; }

struct Stencils : ::testing::Test {
  model_run run;
  test::captured_console con;
  array2<int> ic;
  array2<real> wc;

  void on_grid(const interp_cell_grid& s, const std::vector<real>& xs, const std::vector<real>& ys, real R = 10.0f) {
    array1<real> x(static_cast<int>(xs.size())), y(static_cast<int>(ys.size()));
    for (int p = 1; p <= x.size(); ++p) {
      x(p) = xs[static_cast<std::size_t>(p - 1)];
      y(p) = ys[static_cast<std::size_t>(p - 1)];
    }
    interp_coef_mesh(con.io(), s, x.size(), x, y, R, ic, wc);
  }
};

}  // namespace

TEST_F(Stencils, CoincidentCentreWinsOverTheBlockAndBilinearWeights) {
  build_rect_grid(run, test::square_rects(4));
  const grid_geometry& g = run.geometry;
  on_grid(cell_grid(g), {1.5004f, 0.75f}, {1.5f, 1.0f});
  // Cell (2, 2) is centred at (1.5, 1.5), inside the block of (1,1)..(2,2).
  EXPECT_EQ(ic(1, 1), 1);
  EXPECT_EQ(ic(2, 1), 6);
  EXPECT_FLOAT_EQ(wc(1, 1), 1.0f);
  // (fx, fy) = (0.25, 0.5) in the block of cells 1, 2, 6, 5.
  EXPECT_EQ(ic(1, 2), 4);
  const int src[4] = {1, 2, 6, 5};
  const real w[4] = {0.375f, 0.125f, 0.125f, 0.375f};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(ic(k + 2, 2), src[k]);
    EXPECT_FLOAT_EQ(wc(k + 1, 2), w[k]);
  }
}

// Points all over each grid (and beyond it): every stencil sums to 1 and
// lists cells 1..nc only; counts 3 and 4 reproduce a linear field.
TEST_F(Stencils, LinearFieldsAreReproducedOnCartesianRotatedAndTelescopingGrids) {
  struct grid_case {
    const char* name;
    std::vector<test::rect> rects;
    real theta;
    real extent_x, extent_y;
  };
  const std::vector<grid_case> grids = {
      {"cartesian", test::square_rects(5), 0.0f, 5.0f, 5.0f},
      {"rotated by GRID_ANGLE 30", test::square_rects(5), 30.0f, 5.0f, 5.0f},
      {"telescoping", test::telescoping_rects(), 0.0f, 8.0f, 6.0f},
  };
  const real x0 = 100.0f, y0 = 50.0f;
  for (const auto& gc : grids) {
    build_rect_grid(run, gc.rects);
    const grid_geometry& g = run.geometry;
    const interp_cell_grid s = cell_grid(g, x0, y0, gc.theta);
    const real t = gc.theta * 0.017453292f;
    std::vector<real> xs, ys, xl, yl;
    for (real a = -0.3f; a <= gc.extent_x + 0.3f; a += 0.37f) {
      for (real b = -0.3f; b <= gc.extent_y + 0.3f; b += 0.29f) {
        xl.push_back(a);
        yl.push_back(b);
        xs.push_back(x0 + std::cos(t) * a - std::sin(t) * b);
        ys.push_back(y0 + std::sin(t) * a + std::cos(t) * b);
      }
    }
    on_grid(s, xs, ys);
    int n3 = 0, n4 = 0;
    for (int p = 1; p <= static_cast<int>(xs.size()); ++p) {
      const int count = ic(1, p);
      for (int k = 1; k <= 4; ++k) EXPECT_LE(ic(k + 1, p), g.ncells) << gc.name;
      if (count == 0) continue;
      real sum = 0.0f, f = 0.0f;
      bool equal_cells = true;
      for (int k = 1; k <= count; ++k) {
        const int c = ic(k + 1, p);
        sum += wc(k, p);
        f += wc(k, p) * linear(g.x(c), g.y(c));
        equal_cells = equal_cells && g.dx(c) == g.dx(ic(2, p)) && g.dy(c) == g.dy(ic(2, p));
      }
      EXPECT_NEAR(sum, 1.0f, 1e-5f) << gc.name << " point " << p;
      n3 += count == 3;
      n4 += count == 4;
      if (count == 3 || (count == 4 && equal_cells)) {
        const std::size_t q = static_cast<std::size_t>(p - 1);
        EXPECT_NEAR(f, linear(xl[q], yl[q]), 1e-5f) << gc.name << " point " << p << " count " << count;
      }
    }
    // Triangles only where blocks are incomplete: at refinement steps.
    if (gc.rects.size() != 25) {
      EXPECT_GT(n3, 0) << gc.name;
    }
    EXPECT_GT(n4, 0) << gc.name;
  }
}

TEST_F(Stencils, PointsOutsideTheGridTakeTheNearestCentreWithTheTaper) {
  build_rect_grid(run, test::square_rects(2));
  // 4 m east of cell 2's centre at (1.5, 0.5); R = 8.
  on_grid(cell_grid(run.geometry), {5.5f}, {0.5f}, 8.0f);
  EXPECT_EQ(ic(1, 1), 0);
  EXPECT_EQ(ic(2, 1), 2);
  EXPECT_NEAR(wc(1, 1), 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(interp_taper_weight(0.0f, 8.0f), 1.0f);
  EXPECT_NEAR(interp_taper_weight(4.0f, 8.0f), 0.5f, 1e-6f);
  EXPECT_NEAR(interp_taper_weight(8.0f, 8.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(interp_taper_weight(80.0f, 8.0f), 0.0f, 1e-6f);
}

// Two triangles sharing the edge from node 1 to node 3, and a degenerate
// third one (all nodes on a line) listed first over the same ground.
TEST_F(Stencils, TriangleMeshSharedEdgeAndDegenerateTriangle) {
  array1<real> xn(5), yn(5);
  const real px[5] = {0, 1, 1, 0, 2}, py[5] = {0, 0, 1, 1, 2};
  for (int k = 1; k <= 5; ++k) {
    xn(k) = px[k - 1];
    yn(k) = py[k - 1];
  }
  array2<int> conn(3, 3);
  const int nodes[3][3] = {{1, 3, 5}, {1, 2, 3}, {1, 3, 4}};
  for (int e = 1; e <= 3; ++e) {
    for (int k = 1; k <= 3; ++k) conn(k, e) = nodes[e - 1][k - 1];
  }
  array1<real> x(3), y(3);
  x(1) = 0.5f;  // on the shared edge (and on the degenerate triangle)
  y(1) = 0.5f;
  x(2) = 0.25f;  // inside element 3 only
  y(2) = 0.75f;
  x(3) = 1.5f;  // on the degenerate triangle alone: nearest node 3 or 5
  y(3) = 1.5f;
  interp_coef_unstructured(con.io(), 3, 5, xn, yn, conn, 3, x, y, 1e20f, ic, wc);
  EXPECT_EQ(ic(1, 1), 3);
  EXPECT_EQ(ic(2, 1), 1);
  EXPECT_EQ(ic(3, 1), 2);  // element 2, the first that holds the point
  EXPECT_NEAR(wc(1, 1) + wc(3, 1), 1.0f, 1e-6f);
  EXPECT_NEAR(wc(2, 1), 0.0f, 1e-6f);
  EXPECT_EQ(ic(1, 2), 3);
  EXPECT_EQ(ic(4, 2), 4);
  EXPECT_NEAR(wc(1, 2) * 0 + wc(2, 2) * 1 + wc(3, 2) * 0, 0.25f, 1e-6f);  // x of the point
  EXPECT_EQ(ic(1, 3), 0);
  EXPECT_EQ(ic(2, 3), 3);  // equidistant from nodes 3 and 5: the lower number
  EXPECT_FLOAT_EQ(wc(1, 3), 1.0f);  // R of 1e20: no taper
}
