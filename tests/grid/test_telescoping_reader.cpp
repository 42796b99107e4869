// The telescoping grid reader on small files written here, with the
// geometry of rectangular grids run on what it reads.

#include "grid/telescoping_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "grid/geometry_cartesian.h"
#include "grid/grid_cards.h"
#include "grid_invariants.h"
#include "run/model_run.h"
#include "support/bay_telescoping.h"
#include "support/captured_run.h"
#include "support/diag_capture.h"

namespace {

using xur::model_run;
using xur::test::as_written;
using xur::test::captured_run;
using xur::test::grid_invariants_hold;
using xur::test::tokens;

// Four records: a 20 m cell west of a 20 m cell whose east side carries two
// 10 m cells (north one is record 4, south one record 3).
const std::string bay_tel = xur::test::bay_telescoping_text();

struct tel_case : captured_run {
  explicit tel_case(const std::string& text) : captured_run("telescoping") {
    xur::grid_default(*run);
    run->files.telescoping_file = dir.file("case.tel");
    dir.write("case.tel", text);
  }
  xur::grid_geometry& g() { return run->geometry; }
  void read() { xur::read_telescoping(*run); }
  // The console lines from the first one equal to `first`.
  std::vector<std::string> lines_from(const std::string& first) const {
    const auto all = as_written(lines());
    const auto at = std::find(all.begin(), all.end(), first);
    return at == all.end() ? std::vector<std::string>{} : std::vector<std::string>(at, all.end());
  }
};

std::vector<int> faces_of(const xur::grid_geometry& g, int c) {
  std::vector<int> out;
  for (int k = 1; k <= g.ncface(c); ++k) out.push_back(g.cell2cell(k, c));
  return out;
}

TEST(TelescopingReader, BayGridAndItsGeometry) {
  tel_case t(bay_tel);
  t.read();
  auto& g = t.g();
  EXPECT_EQ(g.nfacemax, 6);
  EXPECT_EQ(g.nfaceaxis, 4);
  EXPECT_EQ(g.ncellsfull, 4);
  EXPECT_EQ(g.ncells, 4);
  EXPECT_EQ(g.ncellsD, 13);
  EXPECT_EQ(std::vector<int>(g.ncface.begin(), g.ncface.begin() + 4), (std::vector<int>{4, 5, 4, 4}));
  // Cell 2: ghost (north), 4 and 3 (east), ghost (south), 1 (west).
  const auto f2 = faces_of(g, 2);
  ASSERT_EQ(f2.size(), 5u);
  EXPECT_GT(f2[0], 4);
  EXPECT_EQ(f2[1], 4);
  EXPECT_EQ(f2[2], 3);
  EXPECT_GT(f2[3], 4);
  EXPECT_EQ(f2[4], 1);
  EXPECT_EQ(g.face_dir(2, 2), 2);
  EXPECT_EQ(g.face_dir(3, 2), 2);
  EXPECT_EQ(g.face_dir(5, 2), 4);
  // Ghost cells: 4 faces, only the one back to their cell filled, bed of
  // their cell; cell 1's first ghost stands north of it, full size.
  const int gh = g.cell2cell(1, 1);
  EXPECT_EQ(g.ncface(gh), 4);
  EXPECT_EQ(g.cell2cell(3, gh), 1);
  EXPECT_EQ(g.zb(gh), -4.0f);
  EXPECT_EQ(g.x(gh), -10.0f);
  EXPECT_EQ(g.y(gh), 30.0f);
  EXPECT_EQ(g.dx(gh), 20.0f);
  EXPECT_EQ(g.active2full(gh), 0);
  EXPECT_EQ(g.active2full(3), 3);
  EXPECT_EQ(g.file_number(gh), 0);
  EXPECT_EQ(g.file_number(3), 3);
  EXPECT_EQ(g.active_cell(3), 3);
  EXPECT_EQ(g.file_cell_count(), 4);

  xur::geometry_cartesian(*t.run);
  EXPECT_EQ(g.ncellsimple, 1);
  EXPECT_EQ(g.ncelljoint, 3);
  // Cell 2's face to cell 4.
  EXPECT_EQ(g.face_back(2, 2), 4);
  EXPECT_FLOAT_EQ(g.ds(2, 2), 10.0f);
  EXPECT_FLOAT_EQ(g.dn(2, 2), 15.0f);
  EXPECT_FLOAT_EQ(g.rx(2, 2), 10.0f);
  EXPECT_FLOAT_EQ(g.ry(2, 2), 5.0f);
  EXPECT_FLOAT_EQ(g.rny(2, 2), 0.0f);
  EXPECT_FLOAT_EQ(g.rpy(2, 2), 5.0f);
  EXPECT_FLOAT_EQ(g.dsxy(2, 2), 10.0f / 15.0f);
  EXPECT_FLOAT_EQ(g.dcc(2, 2), std::sqrt(250.0f));
  int owned = 0;
  for (int i = 1; i <= g.ncellsD; ++i) owned += g.nface_own(i);
  EXPECT_EQ(owned, 13);
  EXPECT_TRUE(grid_invariants_hold(g));
}

TEST(TelescopingReader, IdsAreNotRead) {
  std::string shifted = bay_tel;
  for (const char* from : {"\n1 -10", "\n2  10", "\n3  25  5", "\n4  25 15"}) {
    std::string to = from;
    to[1] = static_cast<char>(to[1] - 1);
    shifted.replace(shifted.find(from), to.size(), to);
  }
  tel_case a(bay_tel), b(shifted);
  a.read();
  b.read();
  EXPECT_EQ(a.g().cell2cell.vec(), b.g().cell2cell.vec());
  EXPECT_EQ(a.g().x.vec(), b.g().x.vec());
  EXPECT_EQ(a.g().y.vec(), b.g().y.vec());
}

// Record layouts and what the reader makes of them.
TEST(TelescopingReader, SidesAndGhostCells) {
  struct row {
    const char* name;
    const char* records;  // after the title and count lines
    int ncells, ncellsD;
    int cell, face;            // a face of interest of an active cell
    int leads_to;              // its neighbour; 0 for a ghost cell
    float gx, gy, gdx, gdy;    // the ghost's centre and size, when a ghost
    std::vector<int> f2a;      // full2active
  };
  const std::vector<row> rows = {
      // Record 1 (depth -999) is inactive; record 2 (-999.0001) is active, and
      // its west side, towards record 1, gets a full-size ghost mirrored across.
      {"depth -999 inactive, -999.0001 active",
       "1 -10 0 10 10  0 0 2 0  0 0 0 0  -999\n"
       "2   0 0 10 10  0 0 3 0  0 0 1 0  -999.0001\n"
       "3  10 0 10 10  0 0 0 0  0 0 2 0  5\n",
       2, 8, 1, 4, 0, -10, 0, 10, 10, {0, 1, 2}},
      // A north side whose west half faces an inactive record and east half
      // an active one: a half-size ghost first, then the face to the neighbour.
      {"half-size ghost on the north side",
       "1  0  0 20 20  2 3 0 0  0 0 0 0  5\n"
       "2 -5 15 10 10  0 0 0 0  0 0 0 0  -999\n"
       "3  5 15 10 10  0 0 0 0  1 0 0 0  5\n",
       2, 2 + 4 + 3, 1, 1, 0, -5, 15, 10, 10, {1, 0, 2}},
      {"the face after the half-size ghost",
       "1  0  0 20 20  2 3 0 0  0 0 0 0  5\n"
       "2 -5 15 10 10  0 0 0 0  0 0 0 0  -999\n"
       "3  5 15 10 10  0 0 0 0  1 0 0 0  5\n",
       2, 9, 1, 2, 2, 0, 0, 0, 0, {1, 0, 2}},
      // Ghosts on faces 1 to 4 and the only active neighbour on face 5 (the
      // north half of the west side): a valid cell.
      {"only neighbour on the fifth face",
       "1   0 0 20 20  0 0 0 0  0 0 2 3  5\n"
       "2 -15 -5 10 10  0 0 0 0  0 0 0 0  -999\n"
       "3 -15  5 10 10  0 0 1 0  0 0 0 0  5\n",
       2, 2 + 4 + 3, 1, 5, 2, 0, 0, 0, 0, {1, 0, 2}},
      {"half-size ghost on the west side",
       "1   0 0 20 20  0 0 0 0  0 0 2 3  5\n"
       "2 -15 -5 10 10  0 0 0 0  0 0 0 0  -999\n"
       "3 -15  5 10 10  0 0 1 0  0 0 0 0  5\n",
       2, 9, 1, 4, 0, -15, -5, 10, 10, {1, 0, 2}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    tel_case t(std::string("title\n0 0 0 3\n") + r.records);
    t.read();
    auto& g = t.g();
    EXPECT_EQ(g.ncells, r.ncells);
    EXPECT_EQ(g.ncellsD, r.ncellsD);
    EXPECT_EQ(g.full2active.vec(), r.f2a);
    ASSERT_GE(g.ncface(r.cell), r.face);
    const int n = g.cell2cell(r.face, r.cell);
    if (r.leads_to != 0) {
      EXPECT_EQ(n, r.leads_to);
      continue;
    }
    ASSERT_GT(n, g.ncells);
    EXPECT_FLOAT_EQ(g.x(n), r.gx);
    EXPECT_FLOAT_EQ(g.y(n), r.gy);
    EXPECT_FLOAT_EQ(g.dx(n), r.gdx);
    EXPECT_FLOAT_EQ(g.dy(n), r.gdy);
    const int back[5] = {0, 3, 4, 1, 2};
    EXPECT_EQ(g.cell2cell(back[g.face_dir(r.face, r.cell)], n), r.cell);
  }
}

TEST(TelescopingReader, LoneActiveCellIsInvalid) {
  tel_case t("title\n0 0 0 2\n1 0 0 10 10 2 0 0 0 0 0 0 0 -999\n2 10 0 10 10 0 0 0 0 0 0 0 0 3\n");
  t.run->grid.grid_angle = 90.0f;
  t.run->grid.x_origin = 100.0f;
  t.run->grid.y_origin = 200.0f;
  EXPECT_THROW(t.read(), xur::fatal_stop);
  const auto lines = t.lines_from("ERROR: Invalid ocean cell");
  ASSERT_GE(lines.size(), 3u) << t.console.out.str();
  EXPECT_EQ(lines[1], "  id=     2");
  const auto words = tokens(lines[2]);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0], "Coordinates:");
  EXPECT_NEAR(std::stod(words[1]), 100.0, 1e-3);
  EXPECT_NEAR(std::stod(words[2]), 210.0, 1e-3);
}

TEST(TelescopingReader, CellsTooLargeForAnAreaStop) {
  // Two cells whose sizes are floats while their product is not.
  tel_case t("huge\n0 0 0 2\n1 0 0 3e38 3e38  0 0 2 0  0 0 0 0  4\n2 3e38 0 3e38 3e38  0 0 0 0  0 0 1 0  4\n");
  t.run->grid.grid_type = 1;  // as the card reader sets it for a telescoping file
  t.read();
  EXPECT_THROW(xur::geometry_cartesian(*t.run), xur::fatal_stop);
  const auto lines = t.lines_from("ERROR: Cell area is not finite");
  ASSERT_GE(lines.size(), 3u) << t.console.out.str();
  EXPECT_EQ(tokens(lines[1]), (std::vector<std::string>{"Cell:", "1"}));
  EXPECT_EQ(lines[2], "  File: " + t.run->files.telescoping_file);
}

TEST(TelescopingReader, BadFilesStopNamingTheRecord) {
  struct row {
    const char* name;
    const char* text;
    const char* where;
  };
  const std::vector<row> rows = {
      {"negative neighbour", "t\n0 0 0 2\n1 0 0 1 1 0 0 -2 0 0 0 0 0 3\n2 1 0 1 1 0 0 0 0 0 0 1 0 3\n",
       "  Record: 1"},
      {"ghost flag as neighbour", "t\n0 0 0 2\n1 0 0 1 1 0 0 2 0 0 0 0 0 3\n2 1 0 1 1 0 0 0 0 0 0 -99 0 3\n",
       "  Record: 2"},
      {"neighbour beyond the last record", "t\n0 0 0 2\n1 0 0 1 1 0 0 3 0 0 0 0 0 3\n2 1 0 1 1 0 0 0 0 0 0 1 0 3\n",
       "  Record: 1"},
      {"seven faces",
       "t\n0 0 0 7\n1 0 0 2 2 2 3 4 5 6 7 0 0 3\n"
       "2 0 0 1 1 0 0 0 0 0 0 0 0 3\n3 0 0 1 1 0 0 0 0 0 0 0 0 3\n4 0 0 1 1 0 0 0 0 0 0 0 0 3\n"
       "5 0 0 1 1 0 0 0 0 0 0 0 0 3\n6 0 0 1 1 0 0 0 0 0 0 0 0 3\n7 0 0 1 1 0 0 0 0 0 0 0 0 3\n",
       "  Record: 1"},
      {"short file", "t\n0 0 0 3\n1 0 0 1 1 0 0 2 0 0 0 0 0 3\n2 1 0 1 1 0 0 0 0 0 0 1 0 3\n", "  Record: 3"},
      {"unreadable record", "t\n0 0 0 2\n1 0 0 1 1 0 0 2 0 0 0 0 0 3\n2 1 0 x 1 0 0 0 0 0 0 1 0 3\n",
       "  Record: 2"},
      {"unreadable count", "t\n0 0 0 many\n", "  Line: 2"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    tel_case t(r.text);
    EXPECT_THROW(t.read(), xur::fatal_stop);
    const auto lines = t.lines_from("ERROR: Problem reading telescoping file:");
    ASSERT_GE(lines.size(), 3u) << t.console.out.str();
    EXPECT_EQ(lines[1], t.run->files.telescoping_file);
    EXPECT_EQ(lines[2], r.where);
  }
}

}  // namespace
