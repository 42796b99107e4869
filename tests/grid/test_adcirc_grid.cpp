/*
 * Checks reading an ADCIRC grid file into a mesh and cutting a rectangular subgrid out of it, on a
 * mesh small enough to check by hand. The fixture text is written to a file in a diagnostics
 * capture's directory, read back through the real reader, and the resulting arrays are compared
 * whole. Bad input must throw and leave the same message block on the console and in the
 * diagnostic file. The subgrid test starts from a mesh the reader produced, so it depends on
 * reading being right.
 */
#include "grid/adcirc_grid.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/diag_capture.h"

namespace {

using xur::adcirc_mesh;
using xur::adcirc_subgrid;
using xur::test::captured_diag;

// Two rows of three nodes, four triangles:
//   4 --- 5 --- 6
//   | 2 / | 4 / |
//   | / 1 | / 3 |
//   1 --- 2 --- 3
const char* const node_lines =
    "1 0.0 0.0 10.0\n"
    "2 1.0 0.0 11.0\n"
    "3 2.0 0.0 12.0\n"
    "4 0.0 1.0 13.0\n"
    "5 1.0 1.0 14.0\n"
    "6 2.0 1.0 15.0\n";
// Each line holds the element number, the corner count 3 and the three node numbers.
const char* const element_lines =
    "1 3 1 2 5\n"
    "2 3 1 5 4\n"
    "3 3 2 3 6\n"
    "4 3 2 6 5\n";

std::string fixture(const std::string& nodes = node_lines, const std::string& elements = element_lines) {
  return "small test mesh\n4 6\n" + nodes + elements;
}

adcirc_mesh read_fixture(captured_diag& c, const std::string& content) {
  c.dir.write("fort.14", content);
  adcirc_mesh mesh;
  xur::read_adcirc_grid(c.dir.file("fort.14"), mesh, c.diag);
  return mesh;
}

TEST(AdcircGrid, ReadsNodesAndElementsInLineOrder) {
  // Node numbers on the node lines are not used; commas, tabs, a D exponent
  // and values after the last one needed are accepted; the boundary
  // section after the elements is not read.
  const std::string nodes =
      "101 0.0 0.0 10.0\n"
      "102,1.0,0.0,11.0\n"
      "103\t2.0  0.0  1.2D1 extra\n"
      "104 0.0 1.0 13.0\n"
      "105 1.0 1.0 14.0\n"
      "106 2.0 1.0 15.0\n";
  captured_diag c;
  const adcirc_mesh m = read_fixture(c, fixture(nodes, std::string(element_lines) + "3 = NOPE\nnot numbers\n"));
  ASSERT_EQ(m.ne, 4);
  ASSERT_EQ(m.np, 6);
  ASSERT_EQ(m.x.size(), 6);
  ASSERT_EQ(m.conn.size2(), 4);
  EXPECT_EQ(m.x.vec(), (std::vector<xur::real>{0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(m.y.vec(), (std::vector<xur::real>{0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(m.depth.vec(), (std::vector<xur::real>{10, 11, 12, 13, 14, 15}));
  // The corner is the first index and the element the second, so the flat vector holds the three
  // nodes of element 1, then those of element 2. The nodes are 1 to 6 by position, although the
  // node lines say 101 to 106.
  EXPECT_EQ(m.conn.vec(), (std::vector<int>{1, 2, 5, 1, 5, 4, 2, 3, 6, 2, 6, 5}));
  EXPECT_TRUE(c.lines().empty());
}

TEST(AdcircGrid, EmptyMesh) {
  captured_diag c;
  // Zero counts are a valid, empty mesh, while a negative count stops the read.
  const adcirc_mesh m = read_fixture(c, "nothing\n0 0\n");
  EXPECT_EQ(m.ne, 0);
  EXPECT_EQ(m.np, 0);
  EXPECT_TRUE(m.x.empty());
  EXPECT_TRUE(m.conn.empty());
}

TEST(AdcircGrid, BadFilesStop) {
  struct {
    const char* what;
    std::string content;  // empty: no file at all
    std::vector<std::string> lines;  // expected after the empty line, {file} stands for the path
  } cases[] = {
      {"missing file", "", {"ERROR: Could not find ADCIRC grid file:", "{file}"}},
      {"element out of sequence",
       fixture(node_lines, "1 3 1 2 5\n2 3 1 5 4\n4 3 2 3 6\n3 3 2 6 5\n"),
       {"ERROR: Problem reading ADCIRC grid connectivity at", "  Element: 3", "  File: {file}",
        "  Line: 11"}},
      {"element names a node past np",
       fixture(node_lines, "1 3 1 2 7\n2 3 1 5 4\n3 3 2 3 6\n4 3 2 6 5\n"),
       {"ERROR: Element names a node that is not in ADCIRC grid file:", "{file}", "  Line: 9",
        "  Element: 1  Node: 7"}},
      {"element names node 0",
       fixture(node_lines, "1 3 1 2 5\n2 3 0 5 4\n3 3 2 3 6\n4 3 2 6 5\n"),
       {"ERROR: Element names a node that is not in ADCIRC grid file:", "{file}", "  Line: 10",
        "  Element: 2  Node: 0"}},
      {"negative count", "title\n-1 6\n",
       {"ERROR: Invalid element or node count in ADCIRC grid file:", "{file}", "  Line: 2"}},
      {"count line too short", "title\n4\n1 0 0 0\n",
       {"ERROR: Problem reading ADCIRC grid file:", "{file}", "  Line: 2"}},
      {"malformed node line",
       fixture("1 0.0 0.0 10.0\n2 1.0 zero 11.0\n3 2 0 1\n4 0 1 1\n5 1 1 1\n6 2 1 1\n"),
       {"ERROR: Problem reading ADCIRC grid file:", "{file}", "  Line: 4"}},
      {"fractional node number in element", fixture(node_lines, "1 3 1 2.5 5\n"),
       {"ERROR: Problem reading ADCIRC grid file:", "{file}", "  Line: 9"}},
      {"file ends early", fixture(node_lines, "1 3 1 2 5\n2 3 1 5 4\n"),
       {"ERROR: Unexpected end of ADCIRC grid file:", "{file}", "  Line: 11"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    captured_diag d;
    const std::string path = d.dir.file("grid.grd");
    // The path is still passed to the reader when nothing is written, which gives the missing-file
    // case.
    if (!c.content.empty()) d.dir.write("grid.grd", c.content);
    adcirc_mesh mesh;
    EXPECT_THROW(xur::read_adcirc_grid(path, mesh, d.diag), xur::fatal_stop);

    std::vector<std::string> expected{""};
    for (std::string l : c.lines) {
      const auto at = l.find("{file}");
      // 6 is the length of "{file}".
      if (at != std::string::npos) l.replace(at, 6, path);
      expected.push_back(l);
    }
    // The wait for a key ends at the end of input.
    auto console = d.lines();
    // Taking the last line of an empty list would be undefined, so the test ends here if nothing
    // was printed.
    ASSERT_FALSE(console.empty());
    EXPECT_NE(console.back().find("Press Enter to continue."), std::string::npos);
    // The prompt goes to the console alone; without it, console and diagnostic file must match
    // line for line.
    console.pop_back();
    EXPECT_EQ(console, expected);
    EXPECT_EQ(xur::test::read_lines(d.diag.diag_file), expected);
  }
}

// Element and node numbers count from 1. Entry i of node_map is the full-mesh node behind subgrid
// node i, in ascending order, and conn_sub uses the subgrid numbers. With node_map {2, 3, 5, 6},
// element 3 with nodes 2 3 6 becomes 1 2 4.
struct subgrid_case {
  const char* what;
  float xmin, xmax, ymin, ymax;
  std::vector<int> elements;  // kept elements of the full mesh
  std::vector<int> node_map;
  std::vector<int> conn_sub;
};

// The test is on an element's bounding box, not its triangle. The rectangle 1.2 to 1.3 by 0.4 to
// 0.5 lies wholly above the diagonal from node 2 to node 6, so inside element 4, yet element 3 is
// kept too because both boxes span 1 to 2 by 0 to 1. Touching at a corner is enough.
TEST(AdcircGrid, SubgridKeepsElementsWhoseBoxMeetsTheRectangle) {
  const subgrid_case cases[] = {
      {"two nodes on the right edge", 1.9f, 2.1f, -0.1f, 0.1f, {3, 4}, {2, 3, 5, 6}, {1, 2, 4, 1, 4, 3}},
      {"no node, inside elements 3 and 4", 1.2f, 1.3f, 0.4f, 0.5f, {3, 4}, {2, 3, 5, 6}, {1, 2, 4, 1, 4, 3}},
      {"outside the mesh", 3, 4, 0, 1, {}, {}, {}},
      {"one node, touched by elements 1 and 2", -0.1f, 0.1f, -0.1f, 0.1f, {1, 2}, {1, 2, 4, 5}, {1, 2, 4, 1, 4, 3}},
      {"node on the rectangle's corner counts", -1, 0, -1, 0, {1, 2}, {1, 2, 4, 5}, {1, 2, 4, 1, 4, 3}},
      {"whole mesh", 0, 2, 0, 1, {1, 2, 3, 4}, {1, 2, 3, 4, 5, 6}, {1, 2, 5, 1, 5, 4, 2, 3, 6, 2, 6, 5}},
  };
  captured_diag c;
  const adcirc_mesh mesh = read_fixture(c, fixture());
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    adcirc_subgrid sub;
    xur::extract_subgrid(mesh, k.xmin, k.xmax, k.ymin, k.ymax, sub, c.diag);
    EXPECT_EQ(sub.ne_sub, static_cast<int>(k.elements.size()));
    EXPECT_EQ(sub.np_sub, static_cast<int>(k.node_map.size()));
    EXPECT_EQ(sub.node_map.vec(), k.node_map);
    EXPECT_EQ(sub.conn_sub.vec(), k.conn_sub);
    EXPECT_EQ(sub.conn_sub.size2(), sub.ne_sub);
    // The loop below indexes up to np_sub, so a wrong size must end the test first.
    ASSERT_EQ(sub.x_sub.size(), sub.np_sub);
    for (int i = 1; i <= sub.np_sub; ++i) {
      // Values are copied, not computed, so exact equality holds.
      EXPECT_EQ(sub.x_sub(i), mesh.x(sub.node_map(i)));
      EXPECT_EQ(sub.y_sub(i), mesh.y(sub.node_map(i)));
      EXPECT_EQ(sub.depth_sub(i), mesh.depth(sub.node_map(i)));
    }
    // Each kept element, mapped back, is the full mesh's element.
    for (int e = 1; e <= sub.ne_sub; ++e) {
      for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(sub.node_map(sub.conn_sub(n, e)), mesh.conn(n, k.elements[e - 1]));
      }
    }
  }
  EXPECT_TRUE(c.lines().empty());
}

}  // namespace
