// Unstructured meshes: the 2dm reader, the connectivity completion with
// ghost cells and the unstructured geometry, on meshes written here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "grid/cell_maps.h"
#include "grid/geometry_unstructured.h"
#include "grid/ghost_cells.h"
#include "grid/grid_cards.h"
#include "grid/mesh_reader.h"
#include "grid_invariants.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/diag_capture.h"
#include "support/file_guard.h"

namespace {

using xur::model_run;
using xur::real;
using xur::test::as_written;
using xur::test::captured_run;
using xur::test::grid_invariants_hold;
using xur::test::read_lines;
using xur::test::tokens;

const char* square_2dm =
    "MESH2D\n"
    "ND 1 0 0 5\nND 2 1 0 5\nND 3 1 1 5\nND 4 0 1 5\n"
    "E3T 1 1 2 3\nE3T 2 1 3 4\n";

struct mesh_case : captured_run {
  explicit mesh_case(const std::string& text) : captured_run("mesh") {
    xur::grid_default(*run);
    run->files.flow_path = dir.path() + "/";
    run->files.project_name = "mesh";
    run->files.grid_file = dir.file("mesh.2dm");
    dir.write("mesh.2dm", text);
  }
  xur::grid_geometry& g() { return run->geometry; }
  void read() { xur::read_2dm(*run); }
  void build() {
    read();
    xur::geometry_unstructured(*run);
  }
  std::vector<std::string> lines_from(const std::string& first) const {
    const auto all = as_written(lines());
    const auto at = std::find(all.begin(), all.end(), first);
    return at == all.end() ? std::vector<std::string>{} : std::vector<std::string>(at, all.end());
  }
};

// n x m unit squares, each cut by its diagonal into two triangles; node
// (i, j) is j (n + 1) + i + 1. `extra` follows the elements.
std::string rectangle_2dm(int n, int m, const std::string& extra = "") {
  std::ostringstream s;
  s << "MESH2D\n";
  int e = 0;
  const auto node = [n](int i, int j) { return j * (n + 1) + i + 1; };
  for (int j = 0; j < m; ++j)
    for (int i = 0; i < n; ++i) {
      s << "E3T " << ++e << ' ' << node(i, j) << ' ' << node(i + 1, j) << ' ' << node(i + 1, j + 1) << " 1\n";
      s << "E3T " << ++e << ' ' << node(i, j) << ' ' << node(i + 1, j + 1) << ' ' << node(i, j + 1) << " 1\n";
    }
  for (int j = 0; j <= m; ++j)
    for (int i = 0; i <= n; ++i) s << "ND " << node(i, j) << ' ' << i << ' ' << j << " 2.0\n";
  s << extra;
  return s.str();
}

// An NS block of the nodes given, ten to a line, the last one negative.
std::string node_string(const std::vector<int>& nodes) {
  std::ostringstream s;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i % 10 == 0) s << (i ? "\n" : "") << "NS";
    s << ' ' << (i + 1 == nodes.size() ? -nodes[i] : nodes[i]);
  }
  s << '\n';
  return s.str();
}

int owned_faces(const xur::grid_geometry& g) {
  int n = 0;
  for (int i = 1; i <= g.ncellsD; ++i) n += g.nface_own(i);
  return n;
}

TEST(Mesh, TwoTrianglesOfTheUnitSquare) {
  mesh_case t(square_2dm);
  t.build();
  auto& g = t.g();
  EXPECT_EQ(g.nfacemax, 3);
  EXPECT_EQ(g.ncells, 2);
  EXPECT_EQ(g.ncellsD, 6);
  EXPECT_EQ(g.ncellsfull, 4);
  EXPECT_EQ(g.ncellpoly, 2);
  EXPECT_EQ(g.nextstencil, 12);
  for (int i = 1; i <= 6; ++i) {
    EXPECT_FLOAT_EQ(g.areap(i), 0.5f);
    EXPECT_FLOAT_EQ(g.zb(i), -5.0f);
  }
  EXPECT_FLOAT_EQ(g.x(1), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(g.y(1), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(g.x(2), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(g.y(2), 2.0f / 3.0f);
  // The diagonal: face 3 of cell 1, face 1 of cell 2.
  ASSERT_EQ(g.cell2cell(3, 1), 2);
  ASSERT_EQ(g.cell2cell(1, 2), 1);
  EXPECT_EQ(g.face_back(3, 1), 1);
  EXPECT_FLOAT_EQ(g.ds(3, 1), std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(g.dn(3, 1), std::sqrt(2.0f) / 3.0f);
  EXPECT_FLOAT_EQ(g.dn(1, 2), std::sqrt(2.0f) / 3.0f);
  EXPECT_EQ(std::count(g.face_own.vec().begin(), g.face_own.vec().end(), 0), 3 * 6 - 5);
  EXPECT_EQ(g.nface_own(1), 3);
  EXPECT_EQ(g.nface_own(2), 2);  // its two open faces, not the diagonal
  // Ghost 3 behind face 1 of cell 1: the mirror of its centroid.
  ASSERT_EQ(g.cell2cell(1, 1), 3);
  EXPECT_EQ(g.ncface(3), 1);
  EXPECT_EQ(g.cell2cell(1, 3), 1);
  EXPECT_FLOAT_EQ(g.x(3), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(g.y(3), -1.0f / 3.0f);
  EXPECT_FLOAT_EQ(g.dn(1, 3), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(g.dn(1, 1), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(g.fny(1, 3), 1.0f);
  // Each triangle meets the other's two ghosts at a shared corner only.
  EXPECT_EQ(g.ncell_ext(1), 2);
  EXPECT_FLOAT_EQ(g.area_mean, 0.5f);
  EXPECT_TRUE(grid_invariants_hold(g));
}

// One numbering of cells on a mesh: an element's grid-file number is its
// number in the .2dm file, whatever the order of the element lines, and the
// card file's cell lists name elements. Ghost cells have none.
TEST(Mesh, ElementNumbersAreTheGridFileNumbers) {
  // Element 2 written first: the cell of element k is active cell k.
  mesh_case t(
      "MESH2D\nE3T 2 1 3 4\nE3T 1 1 2 3\nND 1 0 0 5\nND 2 1 0 5\nND 3 1 1 5\nND 4 0 1 5\n");
  t.build();
  const xur::grid_geometry& g = t.g();
  ASSERT_EQ(g.ncells, 2);
  ASSERT_EQ(g.ncellsD, 6);
  EXPECT_EQ(g.cell2node(2, 1), 2);  // element 1 runs 1, 2, 3
  EXPECT_EQ(g.cell2node(3, 2), 4);  // element 2 runs 1, 3, 4
  EXPECT_TRUE(g.active2full.empty());
  EXPECT_TRUE(g.full2active.empty());
  EXPECT_EQ(g.file_cell_count(), 2);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(g.file_number(k), k);
    EXPECT_EQ(g.active_cell(k), k);
  }
  for (int ghost = 3; ghost <= 6; ++ghost) EXPECT_EQ(g.file_number(ghost), 0) << ghost;
  for (int k : {0, -1, 3, 7}) {
    EXPECT_EQ(g.active_cell(k), 0) << k;
    EXPECT_EQ(g.file_number(k), 0) << k;
  }
  xur::array1<int> cells(2);
  cells(1) = 2;
  cells(2) = 1;
  xur::cell_full2active(t.run->diag, g, 2, cells);
  EXPECT_EQ(cells.vec(), (std::vector<int>{2, 1}));
  cells(1) = 3;
  EXPECT_THROW(xur::cell_full2active(t.run->diag, g, 1, cells), xur::fatal_stop);
  EXPECT_TRUE(t.console_has({"ERROR: Problem mapping cell from full grid to active", "  Cell: 3",
                             "  Check all cell references including cell strings and structures."}))
      << t.console.out.str();
}

TEST(Mesh, ListingsWhenAskedFor) {
  mesh_case off(square_2dm);
  off.build();
  for (const char* s : {"_geo.txt", "_cell2cell.txt", "_cell2node.txt", "_node2cell.txt"})
    EXPECT_FALSE(xur::test::file_exists(off.dir.file(std::string("mesh") + s))) << s;

  mesh_case t(square_2dm);
  auto& o = t.run->output.settings;
  o.geo_output = o.cell2cell_output = o.cell2node_output = o.node2cell_output = true;
  t.build();
  const auto geo = read_lines(t.dir.file("mesh_geo.txt"));
  ASSERT_EQ(geo.size(), 29u);
  EXPECT_EQ(tokens(geo[0]), (std::vector<std::string>{"6", "3"}));
  EXPECT_EQ(geo[1], "     i,       x,          y,        areap,   ncface");
  EXPECT_EQ(geo[2], "     1  6.6667E-01  3.3333E-01  5.0000E-01   3");
  EXPECT_EQ(geo[3].substr(0, 40), "         k, cell2cell,   fnx,      fny, ");
  // Face 1 of cell 1: ghost 3, normal (0, -1), length 1.
  EXPECT_EQ(geo[4].substr(0, 40), "         1       3     0.00000  -1.00000");
  EXPECT_EQ(geo[4].substr(40, 12), "  1.0000E+00");

  const auto c2c = read_lines(t.dir.file("mesh_cell2cell.txt"));
  ASSERT_EQ(c2c.size(), 7u);
  EXPECT_EQ(c2c[0], "i,(cell2cell(j,i),j=1,ncface(i))");
  EXPECT_EQ(tokens(c2c[1]), (std::vector<std::string>{"1", "3", "4", "2"}));
  EXPECT_EQ(tokens(c2c[6]), (std::vector<std::string>{"6", "2"}));
  const auto c2n = read_lines(t.dir.file("mesh_cell2node.txt"));
  ASSERT_EQ(c2n.size(), 7u);
  EXPECT_EQ(tokens(c2n[3]), (std::vector<std::string>{"3", "1", "2"}));
  const auto n2c = read_lines(t.dir.file("mesh_node2cell.txt"));
  ASSERT_EQ(n2c.size(), 5u);
  EXPECT_EQ(n2c[0], "j,(node2cell(i,j),i=1,nncell(j))");
  EXPECT_EQ(n2c[1], "     1       1       2       3       6");
}

TEST(Mesh, TriangulatedRectangles) {
  for (auto [n, m] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{5, 4}}) {
    SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(m));
    mesh_case t(rectangle_2dm(n, m));
    t.build();
    auto& g = t.g();
    EXPECT_EQ(g.ncells, 2 * n * m);
    EXPECT_EQ(g.ncellsD - g.ncells, 2 * (n + m));
    double area = 0;
    for (int i = 1; i <= g.ncells; ++i) area += g.areap(i);
    EXPECT_NEAR(area, n * m, 1e-4);
    EXPECT_EQ(owned_faces(g), 3 * n * m + n + m);
    // Euler: nodes - edges + faces = 1 for a disc, each edge owned once.
    EXPECT_EQ(g.nnodes - owned_faces(g) + g.ncells, 1);
    EXPECT_TRUE(grid_invariants_hold(g));
    for (int c = 1; c <= g.ncellsD; ++c) {
      // Extended stencil cells share a node with the cell but no face.
      for (int s = 1; s <= g.ncell_ext(c); ++s) {
        const int q = g.cell_ext(s, c);
        bool face = false, node = false;
        for (int k = 1; k <= g.ncface(c); ++k) face = face || g.cell2cell(k, c) == q;
        const int mc = c > g.ncells ? 2 : g.ncface(c), mq = q > g.ncells ? 2 : g.ncface(q);
        for (int a = 1; a <= mc; ++a)
          for (int b = 1; b <= mq; ++b) node = node || g.cell2node(a, c) == g.cell2node(b, q);
        EXPECT_FALSE(face);
        EXPECT_TRUE(node);
      }
    }
  }
}

TEST(Mesh, NodeStringsMakeTheGhostCellsAlongThem) {
  // Along the south edge of a 3 x 2 rectangle (nodes 1 to 4).
  mesh_case t(rectangle_2dm(3, 2, node_string({1, 2, 3, 4})));
  t.build();
  auto& g = t.g();
  EXPECT_EQ(g.ncellsD - g.ncells, 2 * (3 + 2));  // no second ghost on the string
  for (int s = 1; s <= 3; ++s) {
    const int gh = g.ncells + s;
    EXPECT_EQ(g.cell2node(1, gh), s);
    EXPECT_EQ(g.cell2node(2, gh), s + 1);
    EXPECT_EQ(g.cell2cell(1, gh), 2 * s - 1);        // the lower triangle of square s
    EXPECT_EQ(g.cell2cell(1, 2 * s - 1), gh);
  }
  EXPECT_TRUE(grid_invariants_hold(g));
  const auto& ns = t.run->bnd;
  ASSERT_EQ(ns.nnodestr, 1);
  ASSERT_EQ(ns.bnd_nodestring.size(), 1);
  EXPECT_EQ(ns.bnd_nodestring(1).nsegs, 3);
  EXPECT_EQ(ns.bnd_nodestring(1).nnodes, 4);
  EXPECT_EQ(ns.bnd_nodestring(1).nodes.vec(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(ns.bnd_nodestring(1).cells.size(), 3);
  EXPECT_EQ(ns.bnd_nodestring(1).faces.size(), 3);

  // 23 nodes on three NS lines (10, 10, 3) make 22 segment ghosts.
  std::vector<int> south(23);
  for (int i = 0; i < 23; ++i) south[i] = i + 1;
  const std::string text = node_string(south);
  ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  mesh_case long_string(rectangle_2dm(22, 1, text));
  long_string.build();
  EXPECT_EQ(long_string.run->bnd.bnd_nodestring(1).nsegs, 22);
  EXPECT_EQ(long_string.g().ncellsD - long_string.g().ncells, 2 * (22 + 1));
  EXPECT_EQ(long_string.g().cell2cell(1, long_string.g().ncells + 22), 43);
}

TEST(Mesh, CardWordsQuadrilateralsAndDepths) {
  // Three characters of E3T and two of ND count; other words are ignored.
  mesh_case t(
      "MESH2D\nMESHNAME \"x\"\nE4Q 1 1 2 5 4 1\nE3Tx 2 2 3 5\n"
      "ND 1 0 0 1\nNDX 2 1 0 1\nND 3 2 0 1\nND 4 0 1 1\nND 5 1 1 3.5\nBEGPARAMDEF\n");
  t.build();
  auto& g = t.g();
  EXPECT_EQ(g.nfacemax, 4);
  EXPECT_EQ(g.ncells, 2);
  EXPECT_EQ(g.nnodes, 5);
  EXPECT_EQ(g.ncface(1), 4);
  EXPECT_EQ(g.ncface(2), 3);
  EXPECT_FLOAT_EQ(g.node_z(5), -3.5f);
  EXPECT_FLOAT_EQ(g.zb(1), -1.625f);
  EXPECT_FLOAT_EQ(g.areap(1), 1.0f);
  EXPECT_EQ(g.cell2cell(2, 1), 2);
  EXPECT_TRUE(grid_invariants_hold(g));
}

TEST(Mesh, SingleTriangleGetsThreeGhosts) {
  mesh_case t("ND 1 0 0 1\nND 2 4 0 1\nND 3 0 3 1\nE3T 1 1 2 3\n");
  t.read();
  auto& g = t.g();
  ASSERT_EQ(g.ncellsD, 4);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(g.cell2cell(k, 1), 1 + k);  // in face order
    EXPECT_EQ(g.face_back(k, 1), 1);
    EXPECT_EQ(g.ncface(1 + k), 1);
    EXPECT_EQ(g.face_back(1, 1 + k), k);
    EXPECT_EQ(g.cell2node(1, 1 + k), k);
    EXPECT_EQ(g.cell2node(2, 1 + k), k % 3 + 1);
  }
}

// A fan of `count` triangles round node 1 at the origin, open on both
// sides (node 1 lies on the boundary).
std::string fan_2dm(int count) {
  std::ostringstream s;
  s << "ND 1 0 0 1\n";
  for (int i = 0; i <= count; ++i) {
    const double a = 3.0 * i / count;  // radians, less than pi
    s << "ND " << i + 2 << ' ' << std::cos(a) << ' ' << std::sin(a) << " 1\n";
  }
  for (int i = 1; i <= count; ++i) s << "E3T " << i << " 1 " << i + 1 << ' ' << i + 2 << '\n';
  return s.str();
}

TEST(Mesh, CellsAtANodeAreLimitedToEight) {
  mesh_case six(fan_2dm(6));  // six triangles and two ghost cells at node 1
  six.build();
  EXPECT_EQ(six.g().nncell(1), 8);
  EXPECT_TRUE(grid_invariants_hold(six.g()));

  mesh_case seven(fan_2dm(7));
  EXPECT_THROW(seven.read(), xur::fatal_stop);
  const auto lines = seven.lines_from("ERROR: Problem calculating node to cell connectivity");
  ASSERT_GE(lines.size(), 4u) << seven.console.out.str();
  EXPECT_EQ(tokens(lines[1]), (std::vector<std::string>{"Node:", "1"}));
  EXPECT_EQ(tokens(lines[2]), (std::vector<std::string>{"Neighboring", "cells:", "9"}));
  EXPECT_EQ(tokens(lines[3]), (std::vector<std::string>{"Maximum", "#", "of", "neighboring", "cells:", "8"}));
  ASSERT_GE(lines.size(), 6u) << seven.console.out.str();
  EXPECT_EQ(lines[4], "  Node position: (0, 0)");
  EXPECT_EQ(lines[5], "  More than 8 cells, ghost cells included, may not meet at a node: let fewer elements meet there");
}

// Faults of the elements and nodes stop the reading before the
// connectivity is built, named as what they are with their positions
// (before, most of them met the limit of cells at a node, or none).
TEST(Mesh, OverlapsAndDuplicateNodesStopNamingThem) {
  // Three triangles round node 1, each 130 degrees wide there and sharing
  // no face with the others: 390 degrees round one node.
  std::ostringstream fan;
  fan << std::setprecision(9) << "ND 1 0 0 1\n";
  for (int t = 0; t < 3; ++t) {
    for (int k = 0; k < 2; ++k) {
      const double a = (120.0 * t + 130.0 * k) * 3.141592653589793 / 180.0;
      fan << "ND " << 2 + 2 * t + k << ' ' << std::cos(a) << ' ' << std::sin(a) << " 1\n";
    }
  }
  fan << "E3T 1 1 2 3\nE3T 2 1 4 5\nE3T 3 1 6 7\n";
  struct row {
    const char* name;
    std::string text;
    std::string what, remedy;
  };
  const std::vector<row> rows = {
      {"two squares on two nodes each at one position",
       "ND 1 0 0 1\nND 2 1 0 1\nND 3 1 1 1\nND 4 0 1 1\nND 5 1 0 1\nND 6 2 0 1\nND 7 2 1 1\nND 8 1 1 1\n"
       "E4Q 1 1 2 3 4\nE4Q 2 5 6 7 8\n",
       "  Nodes 2 and 5 stand at one position (1, 0)",
       "  Elements on two nodes at one position do not meet: give the position one node"},
      {"three triangles on one face (the third folds over the first)",
       "ND 1 0 0 1\nND 2 1 0 1\nND 3 0.5 1 1\nND 4 0.5 -1 1\nND 5 0.5 2 1\nE3T 1 1 2 3\nE3T 2 1 4 2\nE3T 3 1 2 5\n",
       "  Elements 1, 2 and 3 share the face from node 1 (0, 0) to node 2 (1, 0)",
       "  A face joins at most two elements: the elements overlap there"},
      {"a triangle inside its neighbour",
       "ND 1 0 0 1\nND 2 1 0 1\nND 3 0.5 1 1\nND 4 0.5 0.5 1\nE3T 1 1 2 3\nE3T 2 1 2 4\n",
       "  Elements 1 and 2 overlap: both lie on one side of their face from node 1 (0, 0) to node 2 (1, 0)",
       "  Neighbours across a face lie on its two sides"},
      {"the same, clockwise",
       "ND 1 0 0 1\nND 2 1 0 1\nND 3 0.5 1 1\nND 4 0.5 0.5 1\nE3T 1 1 2 3\nE3T 2 2 1 4\n",
       "  Elements 1 and 2 overlap: both lie on one side of their face from node 1 (0, 0) to node 2 (1, 0)",
       "  Neighbours across a face lie on its two sides"},
      // A quadrilateral whose nodes do not run round it: two of its sides
      // cross (before, the run stopped in the gradient coefficients).
      {"a bow tie, its first and third sides crossing",
       "ND 1 0 0 1\nND 2 2 2 1\nND 3 2 0 1\nND 4 0 1 1\nE4Q 1 1 2 3 4\n",
       "  Element 1 is a bow tie: its side from node 1 (0, 0) to node 2 (2, 2) crosses its side from node 3 (2, 0) "
       "to node 4 (0, 1)",
       "  The nodes of an element run round it in turn: give nodes 2 and 3 in the other order in its line"},
      {"a bow tie among squares, its second and fourth sides crossing",
       "ND 1 0 0 1\nND 2 1 0 1\nND 3 2 0 1\nND 4 0 1 1\nND 5 1 1 1\nND 6 2 1 1\n"
       "E4Q 1 1 2 5 4\nE4Q 2 2 5 3 6\n",
       "  Element 2 is a bow tie: its side from node 5 (1, 1) to node 3 (2, 0) crosses its side from node 6 (2, 1) "
       "to node 2 (1, 0)",
       "  The nodes of an element run round it in turn: give nodes 3 and 6 in the other order in its line"},
      {"three triangles sharing a node only", fan.str(),
       "  Elements 1, 2 and 3 overlap at node 1 (0, 0): their corners there add up to 390.0 degrees",
       "  The elements round a node cover at most a full turn (360 degrees)"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    mesh_case t(r.text);
    const xur::test::file_guard guard({t.run->files.grid_file});
    EXPECT_THROW(t.read(), xur::fatal_stop);
    const auto lines = t.lines_from("ERROR: Problem reading 2dm file:");
    if (lines.size() < 4u) {
      ADD_FAILURE() << "no stop naming the fault\n" << t.console.out.str();
      continue;
    }
    EXPECT_EQ(lines[1], t.run->files.grid_file);
    EXPECT_EQ(lines[2], r.what);
    EXPECT_EQ(lines[3], r.remedy);
    EXPECT_FALSE(t.console_has({"ERROR: Problem calculating node to cell connectivity"}));
    EXPECT_TRUE(guard.unchanged());
  }

  // Valid meshes read: the square with its second triangle clockwise, and
  // a quadrilateral with a reflex corner whose notch a triangle fills (the
  // corners at node 4 add up to a full turn).
  struct valid {
    const char* text;
    int shared;  // faces of element 1 that lead to element 2
  };
  for (const valid& v : {valid{"ND 1 0 0 1\nND 2 1 0 1\nND 3 1 1 1\nND 4 0 1 1\nE3T 1 1 2 3\nE3T 2 1 4 3\n", 1},
                         valid{"ND 1 0 0 1\nND 2 2 0 1\nND 3 2 2 1\nND 4 1 0.5 1\nE4Q 1 1 2 3 4\nE3T 2 1 4 3\n", 2}}) {
    SCOPED_TRACE(v.text);
    mesh_case t(v.text);
    t.read();
    const auto& g = t.g();
    int across = 0;
    for (int k = 1; k <= g.ncface(1); ++k) across += g.cell2cell(k, 1) == 2;
    EXPECT_EQ(across, v.shared);
    EXPECT_TRUE(t.lines_from("WARNING:").empty()) << t.console.out.str();
  }
}

// A byte-order mark before the first line is dropped, as from the card
// file: the mesh reads as the same file without it.
TEST(Mesh, ByteOrderMarkBeforeTheFirstLineIsDropped) {
  const std::string text = "ND 1 0 0 5\nND 2 1 0 5\nND 3 1 1 5\nND 4 0 1 5\nE3T 1 1 2 3\nE3T 2 1 3 4\n";
  mesh_case plain(text);
  plain.build();
  mesh_case marked("\xEF\xBB\xBF" + text);
  marked.build();
  EXPECT_EQ(marked.g().ncells, 2);
  EXPECT_EQ(marked.g().nnodes, 4);
  EXPECT_EQ(marked.g().node_x.vec(), plain.g().node_x.vec());
  EXPECT_EQ(marked.g().zb.vec(), plain.g().zb.vec());
  EXPECT_EQ(marked.g().cell2node.vec(), plain.g().cell2node.vec());
}

// A node that no element uses is named in a warning; the mesh is read.
TEST(Mesh, NodesNoElementUsesAreNamed) {
  mesh_case t(std::string(square_2dm) + "ND 5 3 4.5 5\n");
  t.build();
  EXPECT_TRUE(t.console_has({"WARNING: 1 node of the 2dm file that no element uses: " + t.run->files.grid_file,
                             "  Node 5 (3, 4.5)"}))
      << t.console.out.str();
  EXPECT_EQ(t.g().ncells, 2);

  // Twelve unused nodes: ten named, the rest counted.
  std::string text = square_2dm;
  for (int n = 5; n <= 16; ++n) text += "ND " + std::to_string(n) + " " + std::to_string(n) + " 0 5\n";
  mesh_case many(text);
  many.read();
  const auto lines = many.lines_from("WARNING: 12 nodes of the 2dm file that no element uses: " +
                                     many.run->files.grid_file);
  ASSERT_GE(lines.size(), 12u) << many.console.out.str();
  EXPECT_EQ(lines[1], "  Node 5 (5, 0)");
  EXPECT_EQ(lines[10], "  Node 14 (14, 0)");
  EXPECT_EQ(lines[11], "  ... 2 more");
}

// A face whose neighbour does not lead back stops naming the cell and the
// neighbour (a mesh file can no longer make one: the overlaps that did stop
// first).
TEST(Mesh, TwoCellsClaimingOneNeighbourStop) {
  mesh_case t(square_2dm);
  t.read();
  // Triangle 1's first face claims ghost cell 5, which lies behind
  // triangle 2 and leads back to it alone.
  ASSERT_EQ(t.g().cell2cell(1, 5), 2);
  t.g().cell2cell(1, 1) = 5;
  EXPECT_THROW(xur::cell2cell_backward(*t.run), xur::fatal_stop);
  const auto lines = t.lines_from("ERROR: Problem calculating backwards cell to cell connectivity");
  ASSERT_GE(lines.size(), 3u) << t.console.out.str();
  EXPECT_EQ(tokens(lines[1]), (std::vector<std::string>{"Cell:", "1"}));
  EXPECT_EQ(tokens(lines[2]), (std::vector<std::string>{"Neighbor:", "5"}));
}

// A node string segment makes a ghost cell outside a boundary face; one
// that is no such face stops the reading with the string, the segment's
// nodes and its line, whether or not a boundary uses the string (before,
// the connectivity failed on a ghost cell's number). Strings along the
// boundary, either way round, are read as before.
TEST(Mesh, NodeStringSegmentsOffTheBoundaryStop) {
  // 3 x 2 squares: nodes 1..4 along the south edge, 5..8 and 9..12 above;
  // string 1 along the east edge, the string under test the second.
  struct row {
    const char* name;
    std::string strings, line, why;
  };
  const std::vector<row> rows = {
      {"across a square, on no face", "NS 1 2 -5\n", "  Line: 27",
       "  Node string 2: nodes 2 and 5 are not the two ends of an element face"},
      {"the same node twice", "NS 1 2 -2\n", "  Line: 27",
       "  Node string 2: nodes 2 and 2 are not the two ends of an element face"},
      {"along a diagonal inside the mesh", "NS 1 2 -7\n", "  Line: 27",
       "  Node string 2: nodes 2 and 7 join elements 3 and 4: a face inside the mesh, not on its boundary"},
      {"on a face another string has", "NS 1 2 -3\nNS 3 -2\n", "  Line: 28",
       "  Node string 3: nodes 3 and 2 lie on the face of node string 2, nodes 2 and 3"},
      {"back along its own face", "NS 1 2 -1\n", "  Line: 27",
       "  Node string 2: nodes 2 and 1 lie on the face of node string 2, nodes 1 and 2"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    mesh_case t(rectangle_2dm(3, 2, node_string({4, 8, 12}) + r.strings));
    const xur::test::file_guard guard({t.run->files.grid_file});
    EXPECT_THROW(t.read(), xur::fatal_stop);
    const auto lines = t.lines_from("ERROR: Problem reading 2dm file:");
    ASSERT_GE(lines.size(), 4u) << t.console.out.str();
    EXPECT_EQ(lines[1], t.run->files.grid_file);
    EXPECT_EQ(lines[2], r.line);
    EXPECT_EQ(lines[3], r.why);
    EXPECT_TRUE(guard.unchanged());
  }

  // The east edge north to south and the west edge south to north.
  mesh_case both(rectangle_2dm(3, 2, node_string({12, 8, 4}) + node_string({1, 5, 9})));
  both.build();
  EXPECT_EQ(both.run->bnd.nnodestr, 2);
  EXPECT_EQ(both.g().ncellsD - both.g().ncells, 2 * (3 + 2));
  EXPECT_TRUE(grid_invariants_hold(both.g()));
}

TEST(Mesh, ExtendedStencilStopsAtTwelve) {
  // Triangle 1 = (A, B, C), each of its corners inside a full fan of eight
  // triangles: 3 x 7 meetings, less the two neighbours met twice each,
  // leave 15 candidates for 12 places.
  std::ostringstream s;
  int nodes = 0, elements = 0;
  const auto nd = [&](double x, double y) {
    s << "ND " << ++nodes << ' ' << x << ' ' << y << " 1\n";
    return nodes;
  };
  std::vector<std::vector<int>> tri;
  const int a = nd(0, 0), b = nd(10, 0), c = nd(5, 8);
  const int p = nd(5, -8), q = nd(12, 8), r = nd(-2, 8);  // across AB, BC, CA
  tri.push_back({a, b, c});
  tri.push_back({a, p, b});
  tri.push_back({b, q, c});
  tri.push_back({c, r, a});
  // Round each corner from one outer node to the other, through four more.
  const auto fan = [&](int centre, double cx, double cy, int from, int to, double a0, double a1) {
    int last = from;
    for (int i = 1; i <= 4; ++i) {
      const double ang = a0 + (a1 - a0) * i / 5.0;
      const int n = nd(cx + 4 * std::cos(ang), cy + 4 * std::sin(ang));
      tri.push_back({centre, last, n});
      last = n;
    }
    tri.push_back({centre, last, to});
  };
  fan(a, 0, 0, r, p, 2.0, 5.0);
  fan(b, 10, 0, p, q, -1.5, 1.0);
  fan(c, 5, 8, q, r, 0.5, 2.8);
  for (const auto& t : tri) s << "E3T " << ++elements << ' ' << t[0] << ' ' << t[1] << ' ' << t[2] << '\n';

  mesh_case t(s.str());
  t.build();
  auto& g = t.g();
  EXPECT_EQ(g.nncell(a), 8);
  EXPECT_EQ(g.nncell(b), 8);
  EXPECT_EQ(g.nncell(c), 8);
  EXPECT_EQ(g.ncell_ext(1), 12);
  EXPECT_TRUE(t.console_has({"", "WARNING: Reached limit for extended stencil"}));
}

TEST(Mesh, BadMeshFilesStopNamingTheLine) {
  const std::string nodes = "ND 1 0 0 1\nND 2 1 0 1\nND 3 1 1 1\n";
  struct row {
    const char* name;
    std::string text;
    const char* line;
  };
  const std::vector<row> rows = {
      {"element beyond the count", nodes + "E3T 2 1 2 3\n", "  Line: 4"},
      {"element number 0", nodes + "E3T 0 1 2 3\n", "  Line: 4"},
      {"element given twice", nodes + "E3T 1 1 2 3\nE3T 1 1 3 2\n", "  Line: 5"},
      {"element node beyond the nodes", nodes + "E3T 1 1 2 4\n", "  Line: 4"},
      {"node out of sequence", "ND 1 0 0 1\nND 3 1 0 1\nND 2 1 1 1\nE3T 1 1 2 3\n", "  Line: 2"},
      {"unreadable node", "ND 1 0 0 1\nND 2 1 zero 1\nND 3 1 1 1\nE3T 1 1 2 3\n", "  Line: 2"},
      {"short element line", nodes + "E3T 1 1 2\n", "  Line: 4"},
      {"node string node beyond the nodes", nodes + "E3T 1 1 2 3\nNS 1 2 -7\n", "  Line: 5"},
      {"node string without its end", nodes + "E3T 1 1 2 3\nNS 1 2 3\n", "  Line: 5"},
      // The most negative int has no positive twin.
      {"node string ending in the most negative int", nodes + "E3T 1 1 2 3\nNS 1 2 -2147483648\n", "  Line: 5"},
      {"unreadable node string", nodes + "E3T 1 1 2 3\nNS 1 two -3\n", "  Line: 5"},
      {"regular cell", nodes + "E3T 1 1 2 3\nE4R 2 1 2 3 1\n", "  Line: 5"},
      {"joint cell", nodes + "E5J 1 1 2 3 1 1\n", "  Line: 4"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    mesh_case t(r.text);
    const xur::test::file_guard guard({t.run->files.grid_file});
    EXPECT_THROW(t.read(), xur::fatal_stop);
    const auto lines = t.lines_from("ERROR: Problem reading 2dm file:");
    ASSERT_GE(lines.size(), 3u) << t.console.out.str();
    EXPECT_EQ(lines[1], t.run->files.grid_file);
    EXPECT_EQ(lines[2], r.line);
    EXPECT_TRUE(guard.unchanged());
  }

  mesh_case missing(nodes);
  missing.run->files.grid_file = missing.dir.file("none.2dm");
  EXPECT_THROW(missing.read(), xur::fatal_stop);
  EXPECT_TRUE(missing.console_has({"ERROR: Could not open 2dm file: ", missing.run->files.grid_file}) ||
              missing.console_has({"ERROR: Could not open 2dm file:", missing.run->files.grid_file}));
}

TEST(Mesh, CellsWithoutAnAreaStop) {
  struct row {
    const char* name;
    const char* text;
    const char* first;
  };
  const row rows[] = {
      {"corners on a line", "ND 1 0 0 1\nND 2 1 0 1\nND 3 2 0 1\nE3T 1 1 2 3\n", "ERROR: Cell area is not above zero"},
      // Each coordinate is a float, their products are not.
      {"corners near the float limit", "ND 1 0 0 1\nND 2 3e38 0 1\nND 3 0 3e38 1\nE3T 1 1 2 3\n",
       "ERROR: Cell area is not finite"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    mesh_case t(r.text);
    EXPECT_THROW(t.build(), xur::fatal_stop);
    const auto lines = t.lines_from(r.first);
    ASSERT_GE(lines.size(), 3u) << t.console.out.str();
    EXPECT_EQ(tokens(lines[1]), (std::vector<std::string>{"Cell:", "1"}));
    EXPECT_EQ(tokens(lines[2]), (std::vector<std::string>{"File:", t.run->files.grid_file}));
  }
}

TEST(Mesh, TwoElementsOnTheSameNodesStop) {
  // Element 3 repeats element 1's corners in another order.
  mesh_case t("ND 1 0 0 1\nND 2 1 0 1\nND 3 1 1 1\nND 4 0 1 1\nE3T 1 1 2 3\nE3T 2 1 3 4\nE3T 3 2 3 1\n");
  EXPECT_THROW(t.read(), xur::fatal_stop);
  const auto lines = t.lines_from("ERROR: Problem reading 2dm file:");
  ASSERT_GE(lines.size(), 3u) << t.console.out.str();
  EXPECT_EQ(lines[1], t.run->files.grid_file);
  EXPECT_EQ(lines[2], "  Elements 1 and 3 have the same nodes");
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[3], "  They cover one area twice: node 1 (0, 0), node 2 (1, 0), node 3 (1, 1)");
}

// Ghost cells are counted wide: a count that passes what an int numbers
// stops before anything is sized from it.
TEST(Mesh, GhostCellsBeyondTheIntRangeStop) {
  mesh_case t("");
  auto& g = t.g();
  g.nfacemax = 3;
  g.ncells = 1;
  g.ncellsD = 2147483646;  // as if the node strings had made that many ghost cells
  g.ncface.resize(1, 3);
  g.cell2cell.resize(3, 1, 0);
  g.cell2node.resize(3, 1, 1);
  EXPECT_THROW(xur::add_ghost_cells_2dm(*t.run), xur::fatal_stop);
  const auto lines = t.lines_from("ERROR: Grid is too large");
  ASSERT_GE(lines.size(), 3u) << t.console.out.str();
  EXPECT_EQ(lines[1], "  File: " + t.run->files.grid_file);
  EXPECT_EQ(lines[2], "  Cells with ghost cells: 2147483649, at most 2147483647");
}

}  // namespace
