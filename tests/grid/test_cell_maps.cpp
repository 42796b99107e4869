// Moving values between grid-file cells and active cells, mapping cell
// lists, and the cell latitudes of a grid, on a hand-filled grid record.

#include "grid/cell_maps.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "datafile/model_side/nl_model_side.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/diag_capture.h"
#include "support/hand_grid.h"
#include "support/test_support.h"

namespace {

using xur::array1;
using xur::array2;
using xur::grid_geometry;
using xur::model_run;
using xur::real;
using xur::test::captured_diag;
using xur::test::captured_run;

constexpr real null = -999.0f;

array1<real> reals(const std::vector<real>& v) {
  array1<real> a(static_cast<int>(v.size()));
  a.vec() = v;
  return a;
}
array1<int> ints(const std::vector<int>& v) {
  array1<int> a(static_cast<int>(v.size()));
  a.vec() = v;
  return a;
}

// The hand grid: grid-file cells 1..6 map to active cells (1, 2, 0, 3, 4, 5).
struct hand_grid {
  xur::grid_settings settings;
  grid_geometry g;
  hand_grid() { xur::test::fill_hand_grid(settings, g); }
};

// A grid of `full2active` alone, for the smallest cases.
grid_geometry map_only(const std::vector<int>& f2a, int ncells, int ncellsD) {
  grid_geometry g;
  g.ncellsfull = static_cast<int>(f2a.size());
  g.ncells = ncells;
  g.ncellsD = ncellsD;
  g.full2active = ints(f2a);
  return g;
}

TEST(CellMaps, DatasetOfGridFileCellsDropsInactiveValuesAndKeepsGhosts) {
  hand_grid h;
  // The inactive grid-file cell 3 holds a value that is not the null value.
  const array1<real> src = reals({1, 2, 333, 4, 5, 6});
  array1<real> dst(h.g.ncellsD, 7.0f);
  xur::dataset_to_cells(h.g, src, dst);
  EXPECT_EQ(dst.vec(), (std::vector<real>{1, 2, 4, 5, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));

  const array1<real> pairs = reals({1, -1, 2, -2, 333, -333, 4, -4, 5, -5, 6, -6});
  array1<real> dx(h.g.ncellsD, 7.0f), dy(h.g.ncellsD, 7.0f);
  xur::dataset_to_cells(h.g, pairs, dx, dy);
  EXPECT_EQ(dx.vec(), (std::vector<real>{1, 2, 4, 5, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
  EXPECT_EQ(dy.vec(), (std::vector<real>{-1, -2, -4, -5, -6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));
}

// A mesh of a triangle and a quadrilateral over five nodes, as the mesh
// reader leaves it: no grid-file map, its dataset locations the nodes.
//
// cell 1: nodes 2 3 5; cell 2: nodes 1 2 5 4.
grid_geometry two_cell_mesh() {
  grid_geometry g;
  g.ncells = 2;
  g.ncellsD = 3;  // one ghost cell
  g.ncellpoly = 2;
  g.nnodes = 5;
  g.ncellsfull = 5;
  g.ncface = ints({3, 4, 0});
  g.cell2node = array2<int>(4, 3, 0);
  const int nodes[2][4] = {{2, 3, 5, 0}, {1, 2, 5, 4}};
  for (int c = 1; c <= 2; ++c) {
    for (int k = 1; k <= 4; ++k) g.cell2node(k, c) = nodes[c - 1][k - 1];
  }
  return g;
}

TEST(CellMaps, DatasetOfMeshNodesGivesEachCellTheMeanOfItsCorners) {
  const grid_geometry g = two_cell_mesh();
  array1<real> cells(3, 7.0f);
  xur::dataset_to_cells(g, reals({1, 2, 4, 8, 16}), cells);
  EXPECT_EQ(cells.vec(), (std::vector<real>{(2 + 4 + 16) / 3.0f, (1 + 2 + 16 + 8) / 4.0f, 7}));

  array1<real> x(3, 7.0f), y(3, 7.0f);
  xur::dataset_to_cells(g, reals({1, -1, 2, -2, 4, -4, 8, -8, 16, -16}), x, y);
  EXPECT_EQ(x.vec(), (std::vector<real>{(2 + 4 + 16) / 3.0f, (1 + 2 + 16 + 8) / 4.0f, 7}));
  EXPECT_EQ(y.vec(), (std::vector<real>{-(2 + 4 + 16) / 3.0f, -(1 + 2 + 16 + 8) / 4.0f, 7}));
}

TEST(CellMaps, CellListsMapToActiveCells) {
  hand_grid h;
  captured_diag c;
  array1<int> list = ints({6, 1, 4, 5, 2, 99});
  // Only the first five entries are the list.
  xur::cell_full2active(c.diag, h.g, 5, list);
  EXPECT_EQ(list.vec(), (std::vector<int>{5, 1, 3, 4, 2, 99}));
  EXPECT_TRUE(c.lines().empty());
}

TEST(CellMaps, CellListNamingNoActiveCellStops) {
  hand_grid h;
  // Inactive, zero, beyond the grid file, negative: each stops at its entry.
  const struct {
    int bad;
    const char* cell_line;
  } cases[] = {{3, "  Cell: 3"}, {0, "  Cell: 0"}, {7, "  Cell: 7"}, {-2, "  Cell: -2"}};
  for (const auto& k : cases) {
    captured_diag c;
    array1<int> list = ints({6, k.bad, 1});
    EXPECT_THROW(xur::cell_full2active(c.diag, h.g, 3, list), xur::fatal_stop) << k.bad;
    const std::vector<std::string> block = {
        "", "ERROR: Problem mapping cell from full grid to active", k.cell_line,
        "  Check all cell references including cell strings and structures."};
    EXPECT_TRUE(c.console_has(block)) << k.bad;
    EXPECT_EQ(c.file(), block) << k.bad;
    // The entries before the bad one are mapped, the rest untouched.
    EXPECT_EQ(list.vec(), (std::vector<int>{5, k.bad, 1})) << k.bad;
  }
  // With the caller's account of the entry, the stop names what listed the
  // cell and where, and the cells there are.
  captured_diag c;
  array1<int> list = ints({6, 0, 1});
  EXPECT_THROW(xur::cell_full2active(c.diag, h.g, 3, list,
                                     [](int i) { return "  Weir " + std::to_string(i) + " of WEIR on line 7"; }),
               xur::fatal_stop);
  EXPECT_EQ(c.file(), (std::vector<std::string>{"", "ERROR: Problem mapping cell from full grid to active", "  Cell: 0",
                                                "  Weir 2 of WEIR on line 7",
                                                "  Cells of the grid file are numbered 1 to 6"}));
}

// --- latitudes -----------------------------------------------------------------------

// A run on a small grid with its diagnostics captured, and a model data
// file written through the model-side procedures.
class CellLatitudes : public ::testing::Test, protected captured_run {
 protected:
  CellLatitudes() : captured_run("latitudes") {}

  void SetUp() override {
    int s = -1;
    xur::nl_initialize(s);
  }

  // Writes file `file_name` with the float property `name` of `values` in
  // group `group`.
  std::string write_file(const std::string& file_name, const std::string& group,
                         const std::string& name, const std::vector<real>& values) {
    const std::string path = dir.file(file_name);
    hid_t file = -1, g = -1, st = -1;
    int s = -1;
    xur::nl_create_file(path, 1, file, st);
    EXPECT_GE(st, 0);
    xur::nl_create_generic_group(file, group, g, st);
    EXPECT_GE(st, 0);
    xur::nl_write_property_float(g, name, static_cast<int>(values.size()),
                                 xur::nl_span<const real>(values), -1, s);
    EXPECT_GE(s, 0);
    xur::nl_close_group(g, s);
    xur::nl_close_file(file, s);
    return path;
  }

  void use(const std::string& file, const std::string& path) {
    run->grid.cell_lat_file = file;
    run->grid.cell_lat_path = path;
  }
};

TEST_F(CellLatitudes, EveryCellTakesItsOwnLatitude) {
  // Three active cells and one ghost cell.
  run->geometry = map_only({1, 2, 3}, 3, 4);
  use(write_file("case_mp.h5", "Datasets", "Lats", {10, 20, 30}), "Datasets/Cell_Latitudes");
  array1<real> lat(4, 55.0f);
  xur::read_cell_latitudes(*run, lat);
  EXPECT_EQ(lat.vec(), (std::vector<real>{10, 20, 30, 55}));
  // The group part of the card's path replaces the stored path.
  EXPECT_EQ(run->grid.cell_lat_path, "Datasets/");
  EXPECT_TRUE(lines().empty());
}

TEST_F(CellLatitudes, InactiveCellsAreDropped) {
  hand_grid h;
  run->geometry = h.g;
  use(write_file("case_grid.h5", "Grid", "Lats", {31, 32, 33, 34, 35, 36}), "Grid/Lats");
  array1<real> lat(h.g.ncellsD, 0.0f);
  xur::read_cell_latitudes(*run, lat);
  EXPECT_EQ(lat.vec(), (std::vector<real>{31, 32, 34, 35, 36, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// On a mesh the property holds a latitude per node: each cell takes the
// mean of its corners (the Cartesian map, indexed up to the node count,
// read past the end of a map that a mesh does not have).
TEST_F(CellLatitudes, MeshCellsTakeTheMeanOfTheirCorners) {
  run->geometry = two_cell_mesh();
  use(write_file("mesh_lat.h5", "Lat", "Lats", {10, 20, 40, 80, 160}), "Lat/Lats");
  array1<real> lat(3, 55.0f);
  xur::read_cell_latitudes(*run, lat);
  EXPECT_EQ(lat.vec(), (std::vector<real>{(20 + 40 + 160) / 3.0f, (10 + 20 + 160 + 80) / 4.0f, 55}));
  EXPECT_TRUE(lines().empty());
}

// A grid file of the fixture tool with latitudes on a plane, lat = 30 +
// 0.001 x + 0.002 y at the centres of 3 x 2 cells of 10 m: by hand 30.015,
// 30.025, 30.035 on the first row and 30.035, 30.045, 30.055 on the
// second. The first cell keeps its own, as the file holds it (h5py).
TEST_F(CellLatitudes, FirstCellOfAToolMadeGridKeepsItsOwn) {
  const std::string cards = xur::test::make_grid(dir, "lat", {"ni=3", "nj=2", "dx=10", "dy=10", "depth=const:1",
                                                              "lat=plane:30,0.001,0.002"});
  std::string file, path;
  for (const std::string& l : xur::test::split_lines(cards)) {
    const std::vector<std::string> w = xur::test::tokens(l);
    if (w.size() == 3 && w[0] == "CELL_LATITUDES") file = w[1], path = w[2];
  }
  ASSERT_FALSE(path.empty()) << cards;
  if (file.front() == '"' || file.front() == '\'') file = file.substr(1, file.size() - 2);
  if (path.front() == '"' || path.front() == '\'') path = path.substr(1, path.size() - 2);
  if (file.front() != '/') file = dir.file(file);
  run->geometry = map_only({1, 2, 3, 4, 5, 6}, 6, 6);
  use(file, path);
  array1<real> lat(6, 0.0f);
  xur::read_cell_latitudes(*run, lat);
  const double by_hand[] = {30.015, 30.025, 30.035, 30.035, 30.045, 30.055};
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(lat(k), by_hand[k - 1], 2e-6) << k;

  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "no python3 with h5py";
  const xur::test::run_result r = xur::test::run_program(
      {xur::test::python3, "-c", "import h5py, sys; print(*h5py.File(sys.argv[1], 'r')[sys.argv[2]][:])", file, path},
      dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<std::string> held = xur::test::tokens(r.output);
  ASSERT_EQ(held.size(), 6u) << r.output;
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(lat(k), std::stof(held[static_cast<std::size_t>(k - 1)])) << k;
}

TEST_F(CellLatitudes, AnUnreadableLatitudeStopsTheRun) {
  run->geometry = map_only({1, 2, 3}, 3, 3);
  const std::string good = write_file("good_mp.h5", "Datasets", "Lats", {10, 20, 30});
  const std::string two_values = write_file("short_mp.h5", "Datasets", "Lats", {10, 20});
  const struct {
    std::string file, path, counts;
  } cases[] = {
      {dir.file("missing_mp.h5"), "Datasets/Lats", ""},
      // fewer values than grid-file cells: both counts named
      {two_values, "Datasets/Lats", "  It holds 2 latitudes; the grid has 3 cells"},
      {good, "Nowhere/Lats", ""},    // no such group
      {good, "Lats", ""},            // no group in the path
      {good, "Datasets/Lats/", ""},  // a group that is no group of "Lats"
  };
  for (const auto& c : cases) {
    captured_diag cd;
    run->diag.console = cd.console.io();
    run->diag.diag_file = cd.diag.diag_file;
    use(c.file, c.path);
    array1<real> lat(3, 55.0f);
    EXPECT_THROW(xur::read_cell_latitudes(*run, lat), xur::fatal_stop) << c.path;
    std::vector<std::string> block = {"", "ERROR: Error reading cell latitudes from: " + c.file, "  Path: " + c.path};
    if (!c.counts.empty()) block.push_back(c.counts);
    EXPECT_TRUE(cd.console_has(block)) << c.path;
    EXPECT_EQ(cd.file(), block) << c.path;
    // Nothing is zeroed behind the modeller's back.
    EXPECT_EQ(lat.vec(), (std::vector<real>{55, 55, 55})) << c.path;
  }
}

}  // namespace
