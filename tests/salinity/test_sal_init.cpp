// The initial salinity field: a constant, a dataset, or a scatter set of
// measured points by inverse squared distance (Shepard 1968) and smoothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "sal_fixture.h"

using namespace xur;
using xur::test::sal_run_fixture;

namespace {

// (5X, I10, 4X, E13.4, 1X) without its trailing blank.
const std::regex iteration_record(R"( {5}[ 0-9]{10} {4} {3}0\.\d{4}E[+-]\d\d)");

struct SalInit : sal_run_fixture {
  const std::vector<std::string> square = {"ni=10", "nj=10", "dx=100", "dy=100", "depth=const:5"};
  // Active cell of column i, row j of a grid of 10 columns without land.
  int cell(int i, int j) { return g().full2active((j - 1) * 10 + i); }
};

}  // namespace

TEST_F(SalInit, ConstantFillsEveryCellAndDatasetLeavesGhostsAtZero) {
  start({"ni=4", "nj=3", "dx=10", "dy=10", "depth=const:2"}, "CALC_SALINITY ON\n");
  ASSERT_EQ(sal().sal.size(), g().ncellsD);
  for (int i = 1; i <= g().ncellsD; ++i) EXPECT_EQ(sal().sal(i), 35.0f) << i;
  EXPECT_EQ(sal().sal1.vec(), sal().sal.vec());
  EXPECT_EQ(sal().sal2.empty(), run->clock.time_order == 1);

  SetUp();
  std::vector<real> values(12);
  for (int k = 0; k < 12; ++k) values[static_cast<std::size_t>(k)] = 10.0f + static_cast<real>(k);
  xur::test::write_dataset(dir.file("ic.h5"), "Sal", values);
  start({"ni=4", "nj=3", "dx=10", "dy=10", "depth=const:2"},
        "CALC_SALINITY ON\nSALINITY_IC_DATASET ic.h5 Sal\nTEMPORAL_SCHEME THREE-LEVEL\n");
  for (int i = 1; i <= g().ncells; ++i) EXPECT_EQ(sal().sal(i), 9.0f + static_cast<real>(g().active2full(i)));
  for (int i = g().ncells + 1; i <= g().ncellsD; ++i) EXPECT_EQ(sal().sal(i), 0.0f) << i;
  // The three-level scheme keeps a second level from the start.
  ASSERT_EQ(run->clock.time_order, 2);
  EXPECT_EQ(sal().sal2.vec(), sal().sal.vec());
}

// Expected first guesses evaluated with numpy at the cell centres
// ((i - 0.5) 100, (j - 0.5) 100) m.
TEST_F(SalInit, ScatterFirstGuessAndSmoothing) {
  dir.write("pts.txt", "x y salinity\n120 130 10\n830, 160, 20\n\n470 880 30\n");
  start(square, "CALC_SALINITY ON\nSALINITY_IC_ASCII " + dir.file("pts.txt") + "\nSALINITY_MAX_ITERATIONS 0\n");
  ASSERT_EQ(sal().npts, 3);
  EXPECT_EQ(sal().sal_scatter_pts(1, 4), static_cast<real>(cell(2, 2)));
  EXPECT_EQ(sal().sal_scatter_pts(3, 4), static_cast<real>(cell(5, 9)));
  EXPECT_NEAR(sal().sal(cell(1, 1)), 10.4299, 1e-3);
  EXPECT_NEAR(sal().sal(cell(5, 5)), 20.4578, 1e-3);
  EXPECT_NEAR(sal().sal(cell(10, 1)), 19.9130, 1e-3);
  EXPECT_NEAR(sal().sal(cell(5, 10)), 29.7981, 1e-3);
  EXPECT_TRUE(console_has({" Salinity Initial Condition", "           itersal  ResidueSal"}));
  for (const std::string& l : lines()) EXPECT_FALSE(std::regex_match(l, iteration_record)) << l;

  SetUp();
  start(square, "CALC_SALINITY ON\nSALINITY_IC_ASCII " + dir.file("pts.txt") + "\n");
  EXPECT_NEAR(sal().sal(cell(2, 2)), 10.0, 1e-3);
  EXPECT_NEAR(sal().sal(cell(9, 2)), 20.0, 1e-3);
  EXPECT_NEAR(sal().sal(cell(5, 9)), 30.0, 1e-3);
  for (int i = 1; i <= g().ncells; ++i) {
    EXPECT_GE(sal().sal(i), 10.0f - 1e-4f);
    EXPECT_LE(sal().sal(i), 30.0f + 1e-4f);
  }
  EXPECT_TRUE(console_has({" Salinity Initial Condition", "           itersal  ResidueSal"}));
  int records = 0;
  for (const std::string& l : lines()) {
    if (std::regex_match(l, iteration_record)) {
      ++records;
      EXPECT_EQ(std::stoi(l.substr(5, 10)), 5 * records) << l;
    }
  }
  EXPECT_GE(records, 1);
}

// GRID_ANGLE 30 at (1000, 2000): the point lies at the centre (450, 450) of
// column 5, row 5 in the grid frame, where the grid puts that cell's global
// centre. A point on the edge of two cells goes to the lower number.
TEST_F(SalInit, ScatterPointsFindTheirCells) {
  dir.write("pts.txt", "header\n1614.711 2164.711 25\n");
  start({"ni=10", "nj=10", "dx=100", "dy=100", "depth=const:5", "x0=1000", "y0=2000", "angle=30"},
        "CALC_SALINITY ON\nSALINITY_IC_ASCII " + dir.file("pts.txt") + "\nSALINITY_MAX_ITERATIONS 0\n");
  const int c = cell(5, 5);
  ASSERT_EQ(sal().sal_scatter_pts(1, 4), static_cast<real>(c));
  EXPECT_NEAR(sal().sal_scatter_pts(1, 1), 450.0, 1e-2);
  EXPECT_NEAR(sal().sal_scatter_pts(1, 2), 450.0, 1e-2);
  EXPECT_NEAR(g().x_global(c), 1614.711, 1e-2);
  EXPECT_NEAR(g().y_global(c), 2164.711, 1e-2);

  SetUp();
  dir.write("pts.txt", "header\n500 450 25\n");
  start(square, "CALC_SALINITY ON\nSALINITY_IC_ASCII " + dir.file("pts.txt") + "\nSALINITY_MAX_ITERATIONS 0\n");
  EXPECT_EQ(sal().sal_scatter_pts(1, 4), static_cast<real>(cell(5, 5)));

  struct bad_case {
    const char* file_text;
    std::vector<std::string> message;
  };
  const std::string pts = dir.file("pts.txt");
  for (const bad_case& b :
       {bad_case{"header\n500 450 25\n\n1500 450 25\n",
                 {"ERROR: Found salinity initial condition measurement point outside of computational grid",
                  "  Point 2 on line 4 of " + pts + ": x = 1500.00, y = 450.00",
                  "  The active cells span x = 0.00 to 1000.00, y = 0.00 to 1000.00",
                  "  Move the point into the grid or leave it out of the file"}},
        bad_case{"header\n500 450 25\n500 four 25\n",
                 {"ERROR: Could not read the salinity scatter file:", pts, "  Line 3: x, y and salinity expected",
                  "  Card: SALINITY_IC_ASCII " + pts, "{card line}"}},
        bad_case{"header only\n",
                 {"ERROR: No points in the salinity scatter file:", pts, "  Card: SALINITY_IC_ASCII " + pts,
                  "{card line}"}},
        bad_case{nullptr,
                 {"ERROR: Salinity initial condition scatterset not found:", pts,
                  "  Check XUR-Flow card: SALINITY_IC_ASCII", "{card line}"}}}) {
    SetUp();
    if (b.file_text) {
      dir.write("pts.txt", b.file_text);
    } else {
      std::remove(pts.c_str());
    }
    EXPECT_TRUE(stops(square, "CALC_SALINITY ON\nSALINITY_IC_ASCII " + pts + "\n"));
    // Each stop names the card's line in the card file.
    const std::string card_file = dir.file("case.xrcards");
    const auto card_lines = xur::test::split_lines(xur::test::read_file(card_file));
    const long at = std::find(card_lines.begin(), card_lines.end(), "SALINITY_IC_ASCII " + pts) - card_lines.begin();
    std::vector<std::string> message = b.message;
    if (message.back() == "{card line}") message.back() = "  Line " + std::to_string(at + 1) + " of " + card_file;
    EXPECT_TRUE(console_has(message)) << console.out.str();
  }

  // On a grid with an origin and an angle the point is also given in the
  // grid's frame, where the cells' extent is: (1000, 2000) is the origin.
  SetUp();
  dir.write("pts.txt", "header\n1000 2000 25\n1614.711 2164.711 25\n1000 1900 25\n");
  EXPECT_TRUE(stops({"ni=10", "nj=10", "dx=100", "dy=100", "depth=const:5", "x0=1000", "y0=2000", "angle=30"},
                    "CALC_SALINITY ON\nSALINITY_IC_ASCII " + pts + "\n"));
  EXPECT_TRUE(console_has({"  Point 3 on line 4 of " + pts + ": x = 1000.00, y = 1900.00",
                           "  In the grid's frame (origin 1000.00, 2000.00, turned by the grid's angle) it lies at "
                           "x = 50.00, y = -86.60",
                           "  The active cells span, in the grid's frame, x = 0.00 to 1000.00, y = 0.00 to 1000.00"}))
      << console.out.str();
}

// Points on the outer edge of the grid, corners included, lie in the cell
// inside that edge, alike on every grid kind: the Cartesian grid turned by
// its stored angle of 360 degrees put the western edge a hair outside, the
// crossing test of a mesh's polygons leaves their east and north edges out.
TEST_F(SalInit, EdgePointsAreInsideOnEveryGridKind) {
  dir.write("pts.txt", "x y s\n0 450 10\n1000 450 20\n450 0 30\n450 1000 15\n0 0 12\n1000 1000 14\n");
  const std::vector<std::string> cells = {"ni=10", "nj=10", "dx=100", "dy=100", "depth=const:5"};
  std::vector<std::string> tel = {"tel=g.tel"}, mesh = {"mesh=g.2dm"};
  tel.insert(tel.end(), cells.begin(), cells.end());
  mesh.insert(mesh.end(), cells.begin(), cells.end());
  for (const std::vector<std::string>& shape : {cells, tel, mesh}) {
    SCOPED_TRACE(shape.front());
    SetUp();
    start(shape, "CALC_SALINITY ON\nSALINITY_IC_ASCII " + dir.file("pts.txt") + "\nSALINITY_MAX_ITERATIONS 0\n");
    if (HasFatalFailure()) return;
    ASSERT_EQ(sal().npts, 6);
    const std::vector<int> expected = {41, 50, 5, 95, 1, 100};
    for (int p = 1; p <= 6; ++p) EXPECT_EQ(sal().sal_scatter_pts(p, 4), static_cast<real>(expected[p - 1])) << p;
  }
}

// On a mesh the points are located by the polygons of the cells: a row of
// a square, a square cut into two triangles along its rising diagonal, and
// a square, 100 m each.
TEST_F(SalInit, ScatterPointsOnAMesh) {
  std::string mesh = "MESH2D\n";
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= 3; ++i)
      mesh += "ND " + std::to_string(1 + i + 4 * j) + " " + std::to_string(100 * i) + " " +
              std::to_string(100 * j) + " 5\n";
  mesh += "E4Q 1 1 2 6 5 1\nE3T 2 2 3 7 1\nE3T 3 2 7 6 1\nE4Q 4 3 4 8 7 1\n";
  dir.write("m.2dm", mesh);
  dir.write("pts.txt", "x y s\n250 50 15\n120 80 30\n180 20 20\n50 50 10\n");
  dir.write("case.xrcards", "GRID_FILE m.2dm\nHYDRO_TIMESTEP 10\nCALC_SALINITY ON\nSALINITY_IC_ASCII " +
                                dir.file("pts.txt") + "\nSALINITY_MAX_ITERATIONS 0\nEND_PARAMETERS\n");
  try {
    flow_startup(*run);
  } catch (const fatal_stop&) {
    FAIL() << console.out.str();
  }
  ASSERT_EQ(g().ncells, 4);
  ASSERT_EQ(sal().npts, 4);
  const std::vector<int> expected = {4, 3, 2, 1};
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(sal().sal_scatter_pts(p, 4), static_cast<real>(expected[p - 1])) << p;
}
