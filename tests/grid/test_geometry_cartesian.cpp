// Geometry of Cartesian and telescoping grids on records filled by hand.

#include "grid/geometry_cartesian.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grid/grid_cards.h"
#include "grid_invariants.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/diag_capture.h"
#include "support/grid_builder.h"

namespace {

using xur::model_run;
using xur::real;
using xur::test::as_written;
using xur::test::captured_run;
using xur::test::cell_spec;
using xur::test::ghost;
using xur::test::grid_invariants_hold;
using xur::test::tokens;

constexpr int north = 1, east = 2, south = 3, west = 4;

// A record as a Cartesian or telescoping reader leaves it: the ghost cells
// are made behind the open faces in the order of the cells and faces, and
// active cell i has the grid-file number 100 + i.
struct hand_record : captured_run {
  explicit hand_record(const std::vector<cell_spec>& cells, int nfacemax = 4, int nfaceaxis = 2)
      : captured_run("geometry") {
    xur::grid_default(*run);
    run->files.grid_file = dir.file("hand_grid.h5");  // named in the stops, never read
    std::vector<int> numbers;
    for (std::size_t i = 1; i <= cells.size(); ++i) numbers.push_back(100 + static_cast<int>(i));
    xur::test::build_cells(run->geometry, cells, nfacemax, nfaceaxis, numbers);
  }
  xur::grid_geometry& g() { return run->geometry; }
  void build() { xur::geometry_cartesian(*run); }
};

// A single cell of the given size, all four faces open.
cell_spec lone(real x, real y, real dx, real dy) {
  return {x, y, dx, dy, {{north, ghost}, {east, ghost}, {south, ghost}, {west, ghost}}};
}

// Two cells side by side along `axis` (east: 2 east of 1; north: 2 north
// of 1), with sizes a and b across that axis and 10 along it.
std::vector<cell_spec> pair_of(int axis, real a, real b) {
  if (axis == east) {
    return {{5, a / 2, 10, a, {{north, ghost}, {east, 2}, {south, ghost}, {west, ghost}}},
            {15, b / 2, 10, b, {{north, ghost}, {east, ghost}, {south, ghost}, {west, 1}}}};
  }
  return {{a / 2, 5, a, 10, {{north, 2}, {east, ghost}, {south, ghost}, {west, ghost}}},
          {b / 2, 15, b, 10, {{north, ghost}, {east, ghost}, {south, 1}, {west, ghost}}}};
}

TEST(GeometryCartesian, JointCellsBySizeRatioAlongTheFace) {
  struct row {
    int axis;
    real a, b;
    bool joint;
  };
  // 6/5 is exactly the 32-bit 1.2 and 5/6 lies above the 32-bit 0.8.
  const row rows[] = {{east, 10, 5, true}, {east, 6, 5, false}, {east, 5, 6, false}, {east, 5, 10, true},
                      {north, 10, 5, true}, {north, 6, 5, false}, {north, 5, 6, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.axis) + ": " + std::to_string(r.a) + " and " + std::to_string(r.b));
    hand_record h(pair_of(r.axis, r.a, r.b));
    h.build();
    const auto& g = h.g();
    EXPECT_EQ(g.ncelljoint, r.joint ? 2 : 0);
    EXPECT_EQ(g.ncellsimple, r.joint ? 0 : 2);
    EXPECT_EQ(r.joint ? g.joint_cells.vec() : g.simple_cells.vec(), (std::vector<int>{1, 2}));
    const int k = r.axis == east ? 2 : 1;
    EXPECT_EQ(g.ds(k, 1), std::min(r.a, r.b));
    EXPECT_TRUE(grid_invariants_hold(g));
  }
}

TEST(GeometryCartesian, LargeCellWithTwoSmallEastNeighbours) {
  // Cell 1 is 20 by 20 at (10, 10); cells 2 and 3 are 10 by 10 at (25, 5)
  // and (25, 15), both east of it.
  hand_record h({{10, 10, 20, 20, {{north, ghost}, {east, 2}, {east, 3}, {south, ghost}, {west, ghost}}},
                 {25, 5, 10, 10, {{north, 3}, {east, ghost}, {south, ghost}, {west, 1}}},
                 {25, 15, 10, 10, {{north, ghost}, {east, ghost}, {south, 2}, {west, 1}}}},
                6, 4);
  h.build();
  const auto& g = h.g();
  for (int k : {2, 3}) {
    SCOPED_TRACE(k);
    const real offset = k == 2 ? -5.0f : 5.0f;  // a quarter of the large cell's height
    EXPECT_EQ(g.ds(k, 1), 10.0f);
    EXPECT_EQ(g.dn(k, 1), 15.0f);
    EXPECT_FLOAT_EQ(g.dcc(k, 1), std::sqrt(250.0f));
    EXPECT_EQ(g.rx(k, 1), 10.0f);
    EXPECT_EQ(g.ry(k, 1), offset);
    EXPECT_EQ(g.rpy(k, 1), offset);
    EXPECT_EQ(g.rny(k, 1), 0.0f);
    EXPECT_EQ(g.rnx(k, 1), 10.0f);
    EXPECT_EQ(g.rpx(k, 1), 0.0f);
    EXPECT_EQ(g.face_back(k, 1), 4);
  }
  EXPECT_EQ(g.face_back(4, 2), 2);
  EXPECT_EQ(g.face_back(4, 3), 3);
  EXPECT_EQ(g.ncelljoint, 3);
  EXPECT_EQ(g.nface_own(1), 5);
  EXPECT_EQ(g.nface_own_x(1), 3);
  EXPECT_EQ(g.face_own_x(3, 1), 5);
  // Cell 3's south and west faces belong to cells 2 and 1.
  EXPECT_EQ(g.nface_own(3), 2);
  EXPECT_EQ(g.area_mean, 200.0f);
  EXPECT_EQ(g.area_min, 100.0f);
  EXPECT_EQ(g.area_max, 400.0f);
  EXPECT_TRUE(grid_invariants_hold(g));
}

TEST(GeometryCartesian, CentresRotatedByTheStoredAngle) {
  // GRID_ANGLE 270 is stored as 90, GRID_ANGLE 90 as 270.
  for (const auto& [stored, dy] : {std::pair{90.0f, 10.0f}, std::pair{270.0f, -10.0f}}) {
    SCOPED_TRACE(stored);
    hand_record h({lone(10, 0, 4, 4)});
    h.run->grid.grid_angle = stored;
    h.run->grid.x_origin = 500000.0f;
    h.run->grid.y_origin = 3300000.0f;
    h.build();
    EXPECT_NEAR(h.g().x_global(1), 500000.0, 0.05);  // the 32-bit spacing there is 0.03 m
    EXPECT_NEAR(h.g().y_global(1), 3300000.0 + dy, 0.25);
  }

  // Every cell, ghost cells included, against the rotation in double.
  hand_record h(pair_of(east, 8, 8));
  h.run->grid.grid_angle = 330.0f;
  h.run->grid.x_origin = 1000.0f;
  h.run->grid.y_origin = -2000.0f;
  h.build();
  const auto& g = h.g();
  const double a = 330.0 * M_PI / 180.0;
  for (int i = 1; i <= g.ncellsD; ++i) {
    EXPECT_NEAR(g.x_global(i), 1000.0 + g.x(i) * std::cos(a) - g.y(i) * std::sin(a), 1e-3) << i;
    EXPECT_NEAR(g.y_global(i), -2000.0 + g.x(i) * std::sin(a) + g.y(i) * std::cos(a), 1e-3) << i;
  }
}

TEST(GeometryCartesian, ProjectionTexts) {
  struct row {
    int hdatum, hsystem, hzone, vdatum, vunits;
    std::string horizontal, vertical;
  };
  const row rows[] = {
      {1, 1, 17, 9, 2, "\"NAD83, UTM, ZONE   17, METERS\"", "\"LOCAL, METERS\""},
      {1, 2, 3301, 7, 1, "\"NAD83, STATE_PLANE, ZONE 3301, METERS\"", "\"NAVD88, FEET\""},
      {2, 22, 0, 1, 3, "\"LOCAL, LOCAL, ZONE    0, METERS\"", "\"MSL, US_FEE\""},
      {0, 2, 12345, 9, 2, "\"NAD27, STATE_PLANE, ZONE ****, METERS\"", "\"LOCAL, METERS\""},
  };
  for (const row& r : rows) {
    hand_record h({lone(5, 5, 10, 10)});
    xur::proj_record& p = h.run->grid.grid_proj;
    p.hdatum = r.hdatum, p.hsystem = r.hsystem, p.hzone = r.hzone, p.vdatum = r.vdatum, p.vunits = r.vunits;
    h.build();
    EXPECT_EQ(h.g().grid_proj_text[0], r.horizontal);
    EXPECT_EQ(h.g().grid_proj_text[1], r.vertical);
  }
}

TEST(GeometryCartesian, StopsOnFacesItCannotMeasure) {
  struct row {
    std::string name;
    std::vector<cell_spec> cells;
    int hunits;
    std::vector<std::string> expected;  // console lines after "ERROR: ", as tokens from the second on
  };
  // Cell 2's west face leads to a ghost, not back to cell 1.
  auto one_way = pair_of(east, 10, 10);
  one_way[1].faces[3] = {west, ghost};
  // Cells 1 and 2 with the same centre across their common face.
  auto same_centre = pair_of(east, 10, 10);
  same_centre[1].x = same_centre[0].x;
  // A direction code outside 1 to 4 towards an active cell.
  auto bad_code = pair_of(east, 10, 10);
  bad_code[0].faces[1].first = 5;

  const row rows[] = {
      {"feet", {lone(5, 5, 10, 10)}, 1, {"ERROR: Input horizontal units must be meters"}},
      {"no way back", one_way, 2,
       {"ERROR: Problem in calculating backwards cell to cell connectivity", "Cell: 101", "Neighbor: 102",
        "File: {file}"}},
      {"infinite area", {lone(5, 5, 3e38f, 3e38f)}, 2, {"ERROR: Cell area is not finite", "Cell: 101", "File: {file}"}},
      {"no width", {lone(0, 5, 0, 10)}, 2,
       {"ERROR: Problem in calculating cell face length at:", "Cell: 101", "Face: 1", "Neighbor: 0"}},
      {"bad code", bad_code, 2,
       {"ERROR: Problem in calculating cell face length at:", "Cell: 101", "Face: 2", "Neighbor: 102"}},
      {"same centre", same_centre, 2,
       {"ERROR: Problem in calculating cell face distance at:", "Cell: 101", "Face: 2", "Neighbor: 102"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    hand_record h(r.cells);
    h.run->grid.grid_proj.hunits = r.hunits;
    EXPECT_THROW(h.build(), xur::fatal_stop);
    const auto lines = as_written(h.lines());
    const auto at = std::find(lines.begin(), lines.end(), r.expected[0]);
    ASSERT_NE(at, lines.end());
    for (std::size_t l = 1; l < r.expected.size(); ++l) {
      ASSERT_LT(at + static_cast<long>(l), lines.end());
      std::string want = r.expected[l];
      if (want == "File: {file}") want = "File: " + h.run->files.grid_file;
      EXPECT_EQ(tokens(*(at + static_cast<long>(l))), tokens(want));
    }
    const auto file = as_written(h.file());
    EXPECT_NE(std::find(file.begin(), file.end(), r.expected[0]), file.end());
    if (r.hunits != 2) {
      EXPECT_TRUE(h.g().areap.empty());  // stopped before anything was allocated
    }
  }
}

}  // namespace
