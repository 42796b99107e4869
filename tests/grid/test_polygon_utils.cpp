// Planar geometry helpers: polygon cells, vertex order, point-in tests,
// segment intersection, the triangle-mesh writer.

#include "grid/polygon_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using xur::array1;
using xur::real;

// Copies a zero-based vector into the one-based array that the geometry routines take, so v[0]
// becomes a(1). An empty vector gives size 0 and the loop does not run.
array1<real> arr(const std::vector<real>& v) {
  array1<real> a(static_cast<int>(v.size()));
  for (int i = 1; i <= a.size(); ++i) a(i) = v[i - 1];
  return a;
}

TEST(PolygonUtils, CellPolygonGeometry) {
  struct row {
    const char* name;
    std::vector<real> x, y;
    // The far triangle gets a centre tolerance of 0.5 because single precision numbers near
    // 4,000,000 lie 0.25 apart, so its centroid cannot come out much closer than that.
    double area, xc, yc, tol_area, tol_centre;
    // Face 1, where given: normal, (rnx, rny), (rpx, rpy).
    bool face1;
    // The two vectors add up to the one from the centroid to the midpoint of the face. In the
    // right triangle that is (2, 0) - (4/3, 1) = (2/3, -1), split into (0, -1) along the normal
    // and (2/3, 0) along the face.
    real fnx, fny, rnx, rny, rpx, rpy;
  };
  const std::vector<row> rows = {
      {"unit square", {0, 1, 1, 0}, {0, 0, 1, 1}, 1, 0.5, 0.5, 1e-6, 1e-6, true, 0, -1, 0, -0.5f, 0, 0},
      {"unit square clockwise", {1, 0, 0, 1}, {0, 0, 1, 1}, 1, 0.5, 0.5, 1e-6, 1e-6, true, 0, -1, 0, -0.5f, 0, 0},
      {"right triangle", {0, 4, 0}, {0, 0, 3}, 6, 4.0 / 3, 1, 1e-5, 1e-6, true, 0, -1, 0, -1, 2 - 4.0f / 3, 0},
      {"right triangle far away", {500000, 500004, 500000}, {4000000, 4000000, 4000003}, 6, 500000 + 4.0 / 3,
       4000001, 1e-4, 0.5, false, 0, 0, 0, 0, 0, 0},
      // The split point of face 1, (5, 1/3), lies above the long side: it
      // moves down to where the vertical through the midpoint crosses it.
      {"flat triangle", {0, 10, 20}, {0, 0, 1}, 5, 10, 1.0 / 3, 1e-5, 1e-5, true, 0, -1, 0, -0.25f, -5,
       -1.0f / 12},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const int n = static_cast<int>(r.x.size());
    xur::polygon_faces f;
    f.resize(4);
    real area = 0, xc = 0, yc = 0;
    xur::cell_polygon_geometry(n, arr(r.x), arr(r.y), area, xc, yc, f);
    EXPECT_NEAR(area, r.area, r.tol_area);
    EXPECT_NEAR(xc, r.xc, r.tol_centre);
    EXPECT_NEAR(yc, r.yc, r.tol_centre);
    for (int k = 1; k <= n; ++k) {
      // Face k runs from vertex k to the next one, and the last face closes the ring: with n = 4,
      // k = 4 gives l = 1.
      const int l = k % n + 1;
      const double dx = r.x[l - 1] - r.x[k - 1], dy = r.y[l - 1] - r.y[k - 1];
      EXPECT_NEAR(f.ds(k), std::hypot(dx, dy), 1e-5);
      EXPECT_NEAR(f.fnx(k) * dx + f.fny(k) * dy, 0.0, 1e-5);           // across the face
      // The clockwise square has to pass this too. Its face 1 runs from (1, 0) to (0, 0), yet the
      // normal stays (0, -1); one derived from the edge direction alone would point inwards for
      // one of the two orders.
      EXPECT_GT(f.fnx(k) * f.rx(k) + f.fny(k) * f.ry(k), 0.0f);        // away from the centroid
      EXPECT_NEAR(f.dsx(k), f.fnx(k) * f.ds(k), 1e-6);
      EXPECT_NEAR(f.dsy(k), f.fny(k) * f.ds(k), 1e-6);
      EXPECT_NEAR(f.rnx(k) + f.rpx(k), f.rx(k), 1e-5);
      EXPECT_NEAR(f.rny(k) + f.rpy(k), f.ry(k), 1e-5);
    }
    // The far triangle's face 1 numbers are fillers, so it is held only to the relations in the
    // loop above.
    if (!r.face1) continue;
    EXPECT_NEAR(f.fnx(1), r.fnx, 1e-6);
    EXPECT_NEAR(f.fny(1), r.fny, 1e-6);
    EXPECT_NEAR(f.rnx(1), r.rnx, 1e-6);
    EXPECT_NEAR(f.rny(1), r.rny, 1e-6);
    EXPECT_NEAR(f.rpx(1), r.rpx, 1e-5);
    EXPECT_NEAR(f.rpy(1), r.rpy, 1e-6);
  }
}

TEST(PolygonUtils, OrderAndPointInPolygon) {
  auto x = arr({1, 0, -1, 0}), y = arr({0, 1, 0, -1});
  // The diamond goes in counterclockwise from its east corner and must come out clockwise from
  // (-1, 0), reordered in place with x and y kept paired. Exact comparison works because the
  // coordinates are moved, not computed.
  xur::order_polygon_vertices(4, x, y);
  EXPECT_EQ(x.vec(), (std::vector<real>{-1, 0, 1, 0}));
  EXPECT_EQ(y.vec(), (std::vector<real>{0, 1, 0, -1}));

  // A convex pentagon in three orders: the same answers.
  const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}};
  const real px[5] = {0, 2, 3, 1.5f, -0.5f}, py[5] = {0, 0, 2, 3.5f, 2};
  // The third order jumps across the pentagon, so the answer may not depend on the vertices being
  // a walk round the boundary. On the side from (3, 2) to (1.5, 3.5) x + y is 5; (1.5, 3.2) gives
  // 4.7 and is inside, (3, 3) gives 6 and is outside.
  for (const auto& o : orders) {
    array1<real> qx(5), qy(5);
    for (int i = 0; i < 5; ++i) qx(i + 1) = px[o[i]], qy(i + 1) = py[o[i]];
    EXPECT_TRUE(xur::point_in_polygon(1, 1, 5, qx, qy));
    EXPECT_TRUE(xur::point_in_polygon(1.5f, 3.2f, 5, qx, qy));
    EXPECT_FALSE(xur::point_in_polygon(3, 3, 5, qx, qy));
    EXPECT_FALSE(xur::point_in_polygon(-1, 0.5f, 5, qx, qy));
  }
  // x and y still hold the diamond, whose centre is (0, 0), so it is the vertex count of 0 that
  // makes the answer false.
  EXPECT_FALSE(xur::point_in_polygon(0, 0, 0, x, y));

  const auto sx = arr({0, 1, 1, 0}), sy = arr({0, 0, 1, 1});
  EXPECT_FLOAT_EQ(xur::polygon_area(4, sx, sy), 1.0f);
  EXPECT_FLOAT_EQ(xur::polygon_area(0, sx, sy), 0.0f);
  EXPECT_TRUE(xur::point_in_polygon_area(0.3f, 0.6f, 4, sx, sy));
  // The triangles from the point to the four sides have areas 0.0004, 0.25, 0.25 and 0.5004,
  // together 1.0008 against a square of 1. The next point reaches 1.004, so the pair brackets the
  // tolerance between 0.08 % and 0.4 %.
  EXPECT_TRUE(xur::point_in_polygon_area(0.5f, -0.0008f, 4, sx, sy));  // 0.08 % over
  EXPECT_FALSE(xur::point_in_polygon_area(0.5f, -0.004f, 4, sx, sy));
  EXPECT_FALSE(xur::point_in_polygon_area(2, 2, 4, sx, sy));
}

TEST(PolygonUtils, TriangleAndQuadrilateralTests) {
  const real tx[3] = {0, 4, 0}, ty[3] = {0, 0, 3};
  EXPECT_FLOAT_EQ(xur::tri_area(tx, ty), 6.0f);
  struct row {
    real px, py;
    bool inside;
  };
  // For (2, -0.0001) the part triangles measure 0.0002 below the base and 6.0002 for the other
  // two, so the excess is 0.0004 / 6 = 0.67e-4. Ten times the distance gives 6.7e-4, which must
  // count as outside.
  for (const row& r : std::vector<row>{{1, 1, true},
                                       {0, 0, true},         // vertex
                                       {2, 0, true},         // edge
                                       {2, -0.0001f, true},  // 0.67e-4 over
                                       {2, -0.001f, false},
                                       {5, 5, false}}) {
    EXPECT_EQ(xur::tri_weights(r.px, r.py, tx, ty), r.inside) << r.px << ", " << r.py;
    // Handing in the known area of 6 must not change the answer.
    EXPECT_EQ(xur::tri_weights(r.px, r.py, tx, ty, 6.0f), r.inside) << r.px << ", " << r.py;
  }
  // The point is a vertex of this triangle and must still be refused, because the triangle is too
  // small to count as one.
  const real sx[3] = {0, 1e-8f, 0}, sy[3] = {0, 0, 1e-8f};  // area 5e-17
  EXPECT_FALSE(xur::tri_weights(0, 0, sx, sy));

  const real qx[4] = {0, 1, 1, 0}, qy[4] = {0, 0, 1, 1};
  EXPECT_FLOAT_EQ(xur::quad_area(qx, qy), 1.0f);
  EXPECT_TRUE(xur::point_in_quad(0.5f, 0.5f, qx, qy));
  EXPECT_TRUE(xur::point_in_quad(0.5f, -0.0005f, qx, qy));  // 0.05 % over: inside for quads
  EXPECT_FALSE(xur::point_in_quad(0.5f, -0.002f, qx, qy));
  const real flat[4] = {0, 0, 0, 0};
  EXPECT_FALSE(xur::point_in_quad(0, 0, flat, flat));
}

TEST(PolygonUtils, LineIntersection) {
  struct row {
    const char* name;
    // End points as x1, y1, x2, y2, first of segment A and then of segment B.
    real s[8];
    real x, y;
    // 0 when the crossing lies on both segments, 1 when the lines cross outside at least one of
    // them, -1 when they are parallel. A crossing outside is still returned: y = x and x + y = 3
    // meet at (1.5, 1.5).
    int status;
  };
  const std::vector<row> rows = {
      {"crossing diagonals", {0, 0, 2, 2, 0, 2, 2, 0}, 1, 1, 0},
      {"parallel", {0, 0, 1, 0, 0, 1, 1, 1}, 0, 0, -1},
      {"axis-parallel segments crossing", {0, 0, 2, 0, 1, -1, 1, 1}, 1, 0, 0},
      {"lines crossing beyond segment B", {0, 0, 2, 0, 1, 1, 1, 2}, 1, 0, 1},
      {"lines crossing beyond both", {0, 0, 1, 1, 3, 0, 2, 1}, 1.5f, 1.5f, 1},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Starting from 9 shows that the parallel case really writes 0 to both outputs.
    real x = 9, y = 9;
    const int status = xur::line_intersection(r.s[0], r.s[1], r.s[2], r.s[3], r.s[4], r.s[5], r.s[6], r.s[7], x, y);
    EXPECT_EQ(status, r.status);
    EXPECT_FLOAT_EQ(x, r.x);
    EXPECT_FLOAT_EQ(y, r.y);
  }
}

TEST(PolygonUtils, WriteMeshAndProjectionFill) {
  xur::test::scratch_dir dir("mesh_out");
  const std::string file = dir.file("mesh.grd");
  const auto x = arr({0, 1.5f, 0}), y = arr({0, 0, 2.25f}), depth = arr({1, 2, -3.5f});
  // The first index is the corner and the second the element, so this is one triangle on nodes 1
  // to 3.
  xur::array2<int> nodes(3, 1);
  nodes(1, 1) = 1, nodes(2, 1) = 2, nodes(3, 1) = 3;
  ASSERT_TRUE(xur::write_mesh(file, "a title", 1, 3, x, y, depth, nodes));
  const std::string written = xur::test::read_file(file);
  // An existing file is never replaced.
  EXPECT_FALSE(xur::write_mesh(file, "other", 1, 3, x, y, depth, nodes));
  EXPECT_EQ(xur::test::read_file(file), written);

  // The checks above have already run and still count if the test is skipped here.
  if (!xur::test::have_tool("gfortran")) GTEST_SKIP() << "gfortran missing: formats not cross-checked";
  dir.write("m.f90",
            "program m\n"
            "write(*,'(A)') 'a title'\n"
            "write(*,'(2I6)') 1, 3\n"
            "write(*,'(I6,3(1X,F20.10))') 1, 0.0, 0.0, 1.0\n"
            "write(*,'(I6,3(1X,F20.10))') 2, 1.5, 0.0, 2.0\n"
            "write(*,'(I6,3(1X,F20.10))') 3, 0.0, 2.25, -3.5\n"
            "write(*,'(I6,1X,I3,3(1X,I6))') 1, 3, 1, 2, 3\n"
            "end program\n");
  const auto built = xur::test::run_shell("gfortran -o m m.f90 && ./m > expected.txt", dir.path());
  ASSERT_EQ(built.status, 0) << built.output;
  // The comparison is byte for byte, so field widths, blanks and line ends matter. The coordinates
  // are exact in binary, which keeps rounding out of the ten decimals.
  EXPECT_EQ(written, xur::test::read_file(dir.file("expected.txt")));
}

TEST(PolygonUtils, ProjectionRecordFill) {
  xur::proj_record p;
  // Set beforehand to show that the fill leaves the zone alone while it overwrites the other
  // fields checked below.
  p.hzone = 17;
  xur::proj_record_fill(0, p);
  EXPECT_EQ(p.hdatum, 0);
  EXPECT_EQ(p.hsystem, 0);
  EXPECT_EQ(p.hunits, 0);
  EXPECT_EQ(p.vdatum, 0);
  EXPECT_EQ(p.vunits, 0);
  EXPECT_EQ(p.voffset, 0.0f);
  EXPECT_EQ(p.hzone, 17);
}

}  // namespace
