// The Cartesian grid reader on grid files written by h5py and by the data
// file procedures, followed by the geometry where the record is checked.

#include "grid/grid_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datafile/model_side/nl_model_side.h"
#include "grid/geometry_cartesian.h"
#include "grid/grid_cards.h"
#include "grid_invariants.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/diag_capture.h"
#include "support/hand_grid.h"

namespace {

using xur::model_run;
using xur::real;
using xur::test::as_written;
using xur::test::captured_run;
using xur::test::grid_invariants_hold;

// Copies elements 1 to n of a one-based array into a vector that can be compared with a literal
// list in one check.
template <class T>
std::vector<T> first(const xur::array1<T>& a, int n) {
  // The cap at a.size() keeps a short array from being read past its end; the result is then
  // shorter than expected and the comparison fails.
  return std::vector<T>(a.vec().begin(), a.vec().begin() + std::min(n, a.size()));
}

// A grid run reading `file` with the cell types at Grid/CellTypes and the
// bathymetry at Grid/Depth.
struct reader_run : captured_run {
  // The defaults go in first, so the file name and the two dataset paths set after them stay in
  // place.
  explicit reader_run(const std::string& file) : captured_run("reader") {
    xur::grid_default(*run);
    run->files.grid_file = file;
    run->grid.cell_types_path = "Grid/CellTypes";
    run->grid.depth_dataset_path = "Grid/Depth";
  }
  void read() { xur::read_grid_nolu(*run); }
  // Goes on to the geometry, which works on the record that read() fills. Tests of the reader's
  // own results or of its stops call read() alone.
  void read_and_build() {
    read();
    xur::geometry_cartesian(*run);
  }
  const xur::grid_geometry& g() const { return run->geometry; }
};

// What a test grid file holds; each item can be left out or changed.
struct grid_spec {
  // The coordinates are the far edges of the columns and rows, measured from 0: 10, 30, 35 means
  // columns 10, 20 and 5 wide. Types and depths hold one value per cell, i running fastest.
  std::vector<real> coords_i, coords_j, depth;
  std::vector<int> types;
  bool with_coords_j = true, with_bathymetry = true;
  bool types_stored = true;  // false: "CellTypes" declares its values but the file holds none
  // Wider than an int on purpose, so that a test can declare more values than an int can count.
  unsigned long long declared_types = 0;  // values declared when not stored; 0: as many as types
  int compression = -1;      // of the properties; above 0 chunked and deflated (50 values or more)
};

// Builds a valid grid of square cells with side s, to be used as it is or spoiled in one place.
// With ni = 4 and s = 2.5 the column edges are 2.5, 5, 7.5 and 10.
grid_spec all_active(int ni, int nj, real s, real d = 5.0f) {
  grid_spec g;
  for (int i = 1; i <= ni; ++i) g.coords_i.push_back(s * static_cast<real>(i));
  for (int j = 1; j <= nj; ++j) g.coords_j.push_back(s * static_cast<real>(j));
  g.types.assign(static_cast<std::size_t>(ni * nj), 1);
  g.depth.assign(static_cast<std::size_t>(ni * nj), d);
  return g;
}

// Writes the layout the reader looks for through the data file procedures.
void write_grid(const std::string& name, const grid_spec& s) {
  using namespace xur;
  hid_t file = -1, status = -1, grid = -1, dataset = -1, props = -1;
  int st = 0;
  nl_create_file(name, 0, file, status);
  // A failed ASSERT returns from this function alone, which is also why it must return void; the
  // calling test carries on and the failure stays recorded.
  ASSERT_GE(status, 0);
  nl_create_generic_group(file, "Grid", grid, status);
  ASSERT_GE(status, 0);
  if (s.types_stored) {
    nl_prop_write_int(grid, "CellTypes", static_cast<int>(s.types.size()), s.types, s.compression, st);
    ASSERT_GE(st, 0);
  } else {
    // A dataset made but never written: its storage is never allocated.
    const hsize_t n = s.declared_types > 0 ? s.declared_types : s.types.size();
    // The declared size costs no disk space, because nothing is written: 3000000000 values can be
    // declared in a small file.
    const hid_t space = H5Screate_simple(1, &n, nullptr);
    const hid_t types = H5Dcreate2(grid, "CellTypes", H5T_NATIVE_INT, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    ASSERT_GE(types, 0);
    H5Dclose(types);
    H5Sclose(space);
  }
  nl_write_property_float(grid, "CoordsI", static_cast<int>(s.coords_i.size()), s.coords_i, s.compression, st);
  ASSERT_GE(st, 0);
  if (s.with_coords_j) {
    nl_write_property_float(grid, "CoordsJ", static_cast<int>(s.coords_j.size()), s.coords_j, s.compression, st);
    ASSERT_GE(st, 0);
  }
  if (s.with_bathymetry) {
    // The path starts from the file and not from the group handle, so the group Grid has to exist
    // by now.
    nl_create_scalar_dataset(file, "Grid/Depth", "m", "Hours", -1, dataset, status);
    ASSERT_GE(status, 0);
    nl_create_property_group(dataset, props, status);
    const real null_value[1] = {-999.0f};
    nl_write_property_float(props, "nullvalue", 1, null_value, -1, st);
    // One step at time 0. The count comes from the depths and not from the cell types, so a depth
    // list that is one value short reaches the file that way and the reader has to notice.
    nl_write_scalar_timestep_float(dataset, 0.0, static_cast<int>(s.depth.size()), s.depth, st);
    ASSERT_GE(st, 0);
  }
  nl_close_file(file, st);
  ASSERT_GE(st, 0);
}

// The file is made without the project's own writing procedures, so an error shared by writer and
// reader cannot hide here. The grid has 3 columns and 2 rows; cell 3 (i=3, j=1) has type 0 and is
// left out.
TEST(GridReader, H5pyGridOfThreeColumnsAndTwoRows) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "no python3 with h5py";
  xur::test::scratch_dir dir("h5pygrid");
  dir.write("make.py", R"(import h5py, numpy as np
# Fixed-length, NUL-terminated strings of one element, as the library writes them.
def fixed(s):
    t = h5py.h5t.C_S1.copy()
    t.set_size(len(s) + 1)
    t.set_strpad(h5py.h5t.STR_NULLTERM)
    return t
def one(s):
    return np.array([s.encode()], dtype='S%d' % (len(s) + 1))
def text(f, name, s):
    d = h5py.h5d.create(f.id, name.encode(), fixed(s), h5py.h5s.create_simple((1,)))
    d.write(h5py.h5s.ALL, h5py.h5s.ALL, one(s))
def attr(obj, name, s):
    h5py.h5a.create(obj.id, name.encode(), fixed(s), h5py.h5s.create_simple((1,))).write(one(s))
with h5py.File('grid.h5', 'w') as f:
    text(f, 'File Type', 'Nolu')
    f.create_dataset('File Version', data=np.array([2.0], dtype=np.float32))
    g = f.create_group('Grid')
    attr(g, 'Grouptype', 'Generic')
    g.create_dataset('CoordsI', data=np.array([10, 30, 35], dtype=np.float32))
    g.create_dataset('CoordsJ', data=np.array([4, 10], dtype=np.float32))
    g.create_dataset('CellTypes', data=np.array([1, 1, 0, 1, 2, 1], dtype=np.int32))
    d = g.create_group('Depth')
    attr(d, 'Grouptype', 'DATASET SCALAR')
    attr(d, 'TimeUnits', 'Hours')
    attr(d, 'DatasetUnits', 'm')
    d.attrs.create('DatasetCompression', np.array([-1], dtype=np.int32))
    d.attrs.create('Data Type', np.array([0], dtype=np.int32))
    d.create_dataset('Times', data=np.array([0.0]), maxshape=(None,), chunks=(10,))
    d.create_dataset('Values', data=np.array([[1, 2, 3, 4, 5, 6]], dtype=np.float32), maxshape=(None, 6), chunks=(1, 6))
    d.create_dataset('Mins', data=np.array([1], dtype=np.float32), maxshape=(None,), chunks=(10,))
    d.create_dataset('Maxs', data=np.array([6], dtype=np.float32), maxshape=(None,), chunks=(10,))
)");
  // The script runs inside the scratch directory because it opens grid.h5 by a relative name.
  const auto made = xur::test::run_shell(std::string(xur::test::python3) + " make.py", dir.path());
  ASSERT_EQ(made.status, 0) << made.output;

  reader_run r(dir.file("grid.h5"));
  r.read_and_build();
  const auto& g = r.g();
  EXPECT_EQ(r.run->grid.ni, 3);
  EXPECT_EQ(r.run->grid.nj, 2);
  EXPECT_EQ(g.ncellsfull, 6);
  EXPECT_EQ(g.ncells, 5);
  // 5 active cells and 10 ghost cells, one for each open face. The faces of cells 2 and 6 towards
  // inactive cell 3 count as open, like those on the outer edge.
  EXPECT_EQ(g.ncellsD, 15);
  // Active cells are numbered in file order with the inactive one skipped, so file cell 4 becomes
  // active cell 3 and file cell 3 maps to 0.
  EXPECT_EQ(g.full2active.vec(), (std::vector<int>{1, 2, 0, 3, 4, 5}));
  EXPECT_EQ(first(g.active2full, 5), (std::vector<int>{1, 2, 4, 5, 6}));
  // Centres lie midway between edges: (10 + 30) / 2 = 20 and (30 + 35) / 2 = 32.5. The row edges 4
  // and 10 give 2 and 7 in the same way.
  EXPECT_EQ(first(g.x, 5), (std::vector<real>{5, 20, 5, 20, 32.5}));
  EXPECT_EQ(first(g.y, 5), (std::vector<real>{2, 2, 7, 7, 7}));
  EXPECT_EQ(first(g.dx, 5), (std::vector<real>{10, 20, 10, 20, 5}));
  EXPECT_EQ(first(g.dy, 5), (std::vector<real>{4, 4, 6, 6, 6}));
  // Bed elevation is the depth with its sign turned. Depth 3 belongs to the inactive cell and does
  // not appear.
  EXPECT_EQ(first(g.zb, 5), (std::vector<real>{-1, -2, -4, -5, -6}));
  // Face 2 looks east. Cell 1 takes ghosts 6 and 7, so the first open face of cell 2 gets 8. That
  // ghost copies the width 20 and the bed of cell 2, which puts its centre at 30 + 10 = 40.
  EXPECT_EQ(g.cell2cell(2, 2), 8);
  EXPECT_EQ(g.x(8), 40.0f);
  EXPECT_EQ(g.y(8), 2.0f);
  EXPECT_EQ(g.zb(8), -2.0f);
  for (int i = 6; i <= 15; ++i) EXPECT_EQ(g.active2full(i), 0) << i;
  // The grid's one numbering of cells goes through the maps.
  EXPECT_EQ(g.file_cell_count(), 6);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(g.file_number(i), g.active2full(i)) << i;
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(g.active_cell(k), g.full2active(k)) << k;
  // 0 and 7 lie just outside the file numbers 1 to 6 and must give 0, the same answer as for an
  // inactive cell.
  for (int k : {0, 7}) EXPECT_EQ(g.active_cell(k), 0) << k;

  // The same connectivity as the record filled by hand for the cell maps.
  xur::grid_settings hs;
  xur::grid_geometry hg;
  xur::test::fill_hand_grid(hs, hg);
  EXPECT_EQ(g.cell2cell.vec(), hg.cell2cell.vec());
  EXPECT_EQ(g.cell_i.vec(), hg.cell_i.vec());
  EXPECT_EQ(g.cell_j.vec(), hg.cell_j.vec());

  EXPECT_EQ(first(g.areap, 5), (std::vector<real>{40, 80, 60, 120, 30}));
  // (40 + 80 + 60 + 120 + 30) / 5 = 66, so ghost cells stay out of the mean.
  EXPECT_EQ(g.area_mean, 66.0f);
  EXPECT_EQ(g.area_min, 30.0f);
  EXPECT_EQ(g.area_max, 120.0f);
  EXPECT_EQ(g.ncelljoint, 0);
  int owned = 0;
  for (int i = 1; i <= g.ncellsD; ++i) owned += g.nface_own(i);
  // 5 faces between active cells and 10 open ones. A face counted from both sides, or from
  // neither, would change the sum.
  EXPECT_EQ(owned, 15);
  // Face 2 of cell 1 is as long as row 1 is high, 4, and the centres at x = 5 and x = 20 are 15
  // apart. The ratio 4/15 has no exact binary form, hence the looser comparison for dsxy.
  EXPECT_EQ(g.ds(2, 1), 4.0f);
  EXPECT_EQ(g.dn(2, 1), 15.0f);
  EXPECT_EQ(g.dcc(2, 1), 15.0f);
  EXPECT_FLOAT_EQ(g.dsxy(2, 1), 4.0f / 15.0f);
  EXPECT_TRUE(grid_invariants_hold(g));
}

// Uniform grids have counts and sizes that follow from ni, nj and s alone. A single column and a
// single row are included because their cells have open faces on opposite sides.
TEST(GridReader, AllActiveGridsAgainstTheirClosedForm) {
  struct row {
    int ni, nj;
    real s;
  };
  for (const row& t : {row{4, 3, 2.5f}, row{1, 5, 10.0f}, row{7, 1, 1.0f}, row{30, 20, 100.0f}}) {
    SCOPED_TRACE(std::to_string(t.ni) + " by " + std::to_string(t.nj));
    xur::test::scratch_dir dir("allactive");
    grid_spec spec = all_active(t.ni, t.nj, t.s);
    // Of these four grids just the 30 by 20 one, with 600 cell types, reaches the 50 values from
    // which compression applies.
    spec.compression = 6;  // the larger grids' cell types are chunked and deflated
    write_grid(dir.file("g.h5"), spec);
    reader_run r(dir.file("g.h5"));
    r.read_and_build();
    const auto& g = r.g();
    const int n = t.ni * t.nj;
    ASSERT_EQ(g.ncells, n);
    // One ghost cell for each face on the outer edge: 4 by 3 gives 2 * 7 = 14.
    EXPECT_EQ(g.ncellsD - g.ncells, 2 * (t.ni + t.nj));
    int owned = 0;
    double area = 0.0;
    for (int i = 1; i <= g.ncellsD; ++i) owned += g.nface_own(i);
    for (int i = 1; i <= n; ++i) area += g.areap(i);
    // Faces between columns, faces between rows and the outer edge: for 4 by 3 that is 9 + 8 + 14
    // = 31.
    EXPECT_EQ(owned, (t.ni - 1) * t.nj + t.ni * (t.nj - 1) + 2 * (t.ni + t.nj));
    EXPECT_DOUBLE_EQ(area, n * static_cast<double>(t.s) * t.s);
    for (int i = 1; i <= n; ++i) {
      // Exact comparison holds because these sides, their multiples and their squares all fit a
      // float without rounding.
      EXPECT_EQ(g.areap(i), t.s * t.s);
      EXPECT_EQ(g.zb(i), -5.0f);
      for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(g.ds(k, i), t.s);
        EXPECT_EQ(g.dn(k, i), t.s);
        EXPECT_EQ(g.dcc(k, i), t.s);
        EXPECT_EQ(g.dsxy(k, i), 1.0f);
        // Equal neighbours: the centre-to-face vector is all normal.
        EXPECT_EQ(g.rnx(k, i), g.fnx(k, i) * t.s / 2);
        EXPECT_EQ(g.rny(k, i), g.fny(k, i) * t.s / 2);
        // The part along the face vanishes, since on equal squares the line between two centres
        // passes through the middle of the face.
        EXPECT_EQ(g.rpx(k, i), 0.0f);
        EXPECT_EQ(g.rpy(k, i), 0.0f);
      }
    }
    for (int i = n + 1; i <= g.ncellsD; ++i) EXPECT_EQ(g.zb(i), -5.0f);
    EXPECT_TRUE(grid_invariants_hold(g));
  }
  // The first two ghost cells lie south and west of the lower left cell.
  xur::test::scratch_dir dir("ghostorder");
  // With 12 active cells the ghosts start at 13. Cell 1 has active neighbours north and east, so
  // its faces 3 and 4 take the first two numbers, and the centre at 0.5 is mirrored about 0 to
  // -0.5.
  write_grid(dir.file("g.h5"), all_active(4, 3, 1.0f));
  reader_run r(dir.file("g.h5"));
  r.read();
  EXPECT_EQ(r.g().cell2cell(3, 1), 13);
  EXPECT_EQ(r.g().cell2cell(4, 1), 14);
  EXPECT_EQ(r.g().x(14), -0.5f);
  EXPECT_EQ(r.g().y(13), -0.5f);
}

TEST(GridReader, CellTypesAboveZeroAreActive) {
  xur::test::scratch_dir dir("types");
  grid_spec s = all_active(3, 2, 10.0f);
  // Types 3, 2 and 1 are all active; -1 and 0 are not. This leaves file cells 1, 2, 3 and 6.
  s.types = {3, 2, 1, -1, 0, 1};
  // Depths of inactive cells are never read, whatever they hold.
  s.depth[3] = std::nanf("");
  // Zero-based entries 3 and 4 are file cells 4 and 5, the two inactive ones. The same values in
  // an active cell stop the reading.
  s.depth[4] = INFINITY;
  write_grid(dir.file("g.h5"), s);
  reader_run r(dir.file("g.h5"));
  r.read();
  const auto& g = r.g();
  EXPECT_EQ(g.ncells, 4);
  EXPECT_EQ(g.full2active.vec(), (std::vector<int>{1, 2, 3, 0, 0, 4}));
  EXPECT_EQ(g.ncellsD, 14);  // faces towards the inactive cells are open
  // A neighbour number above 4, the count of active cells, is a ghost. Face 1 of cell 1 looks
  // north at the cell of type -1, and face 4 of cell 4 looks west at the cell of type 0.
  EXPECT_GT(g.cell2cell(1, 1), 4);
  EXPECT_EQ(g.cell2cell(1, 3), 4);
  EXPECT_GT(g.cell2cell(4, 4), 4);
}

TEST(GridReader, BadGridFilesStop) {
  struct row {
    std::string name;
    // Gets both the file contents and the run, because some faults lie in the settings while the
    // grid file itself is good.
    std::function<void(grid_spec&, reader_run&)> change;
    std::vector<std::string> expected;  // "{file}" stands for the grid file
  };
  const std::string problem = "ERROR: Problem reading grid file:";
  const auto rule = [](int value) {
    return "  Values must rise from a first value above 0 and be finite; value " + std::to_string(value) + " does not";
  };
  const row rows[] = {
      {"no file", [](grid_spec&, reader_run& r) { r.run->files.grid_file += ".none"; }, {problem, "{file}.none"}},
      {"no cell-type group", [](grid_spec&, reader_run& r) { r.run->grid.cell_types_path = "Nope/CellTypes"; },
       {problem, "{file}", "  Item: Nope/CellTypes"}},
      {"cell types without a group", [](grid_spec&, reader_run& r) { r.run->grid.cell_types_path = "CellTypes"; },
       {problem, "{file}", "  Item: CellTypes"}},
      {"no CoordsJ", [](grid_spec& s, reader_run&) { s.with_coords_j = false; },
       {problem, "{file}", "  Item: Grid/CoordsJ"}},
      {"no bathymetry", [](grid_spec& s, reader_run&) { s.with_bathymetry = false; },
       {problem, "{file}", "  Item: Grid/Depth"}},
      {"short bathymetry", [](grid_spec& s, reader_run&) { s.depth.pop_back(); },
       {problem, "{file}", "  Item: Grid/Depth", "  Values per step: 5, grid cells: 6"}},
      {"CoordsI not rising", [](grid_spec& s, reader_run&) { s.coords_i = {10, 10, 35}; },
       {problem, "{file}", "  Item: Grid/CoordsI", rule(2)}},
      {"CoordsJ from 0", [](grid_spec& s, reader_run&) { s.coords_j = {0, 10}; },
       {problem, "{file}", "  Item: Grid/CoordsJ", rule(1)}},
      {"infinite CoordsI", [](grid_spec& s, reader_run&) { s.coords_i = {10, 30, INFINITY}; },
       {problem, "{file}", "  Item: Grid/CoordsI", rule(3)}},
      {"CoordsJ not a number", [](grid_spec& s, reader_run&) { s.coords_j = {10, std::nanf("")}; },
       {problem, "{file}", "  Item: Grid/CoordsJ", rule(2)}},
      {"depth not a number", [](grid_spec& s, reader_run&) { s.depth[4] = std::nanf(""); },
       {problem, "{file}", "  Item: Grid/Depth", "  Depth is not finite at grid cell 5 (i=2, j=2)"}},
      {"infinite depth", [](grid_spec& s, reader_run&) { s.depth[0] = -INFINITY; },
       {problem, "{file}", "  Item: Grid/Depth", "  Depth is not finite at grid cell 1 (i=1, j=1)"}},
      {"cell types not stored", [](grid_spec& s, reader_run&) { s.types_stored = false; },
       {problem, "{file}", "  Item: Grid/CellTypes", "  The file does not hold the 6 values declared"}},
      {"more cell types than an int counts",
       [](grid_spec& s, reader_run&) {
         // Needed along with the huge count, since declared_types has no effect when the types are
         // stored.
         s.types_stored = false;
         s.declared_types = 3000000000ull;
       },
       {"ERROR: Grid is too large", "  File: {file}", "  Item: Grid/CellTypes", "  More values than 2147483647"}},
      {"no active cell", [](grid_spec& s, reader_run&) { s.types.assign(6, 0); },
       {problem, "{file}", "  Item: Grid/CellTypes", "  No cell is active"}},
      {"isolated cell",
       [](grid_spec& s, reader_run&) {
         // Replaces the whole grid, as 3 by 2 has no inner cell with four inactive neighbours.
         s = all_active(5, 5, 1.0f);
         s.types.assign(25, 0);
         s.types[2 + 3 * 5] = 1;  // column 3, row 4
       },
       {"ERROR: Invalid ocean cell at:", "i=     3 j=     4"}},
      {"structure",
       [](grid_spec& s, reader_run&) {
         s = all_active(9, 11, 1.0f);
         // 9 * 11 = 99 cells but 100 types. The depths get an extra value as well, so that the two
         // lists agree and the mismatch with the coordinates is what gets reported.
         s.types.push_back(1);
         s.depth.push_back(5.0f);
       },
       {"ERROR: Grid structure is not understood by this code", "  File: {file}", "  Grid/CellTypes: 100 values",
        "  Grid/CoordsI: 9 values, Grid/CoordsJ: 11 values"}},
  };
  for (const row& t : rows) {
    SCOPED_TRACE(t.name);
    xur::test::scratch_dir dir("badgrid");
    const std::string file = dir.file("g.h5");
    reader_run r(file);
    grid_spec s = all_active(3, 2, 10.0f);
    // Has to come before the file is written, and after the run exists, because it may alter
    // either.
    t.change(s, r);
    write_grid(file, s);
    EXPECT_THROW(r.read(), xur::fatal_stop);
    std::vector<std::string> expected = {""};
    // Taken by value, since the placeholder is replaced in the copy while the table stays
    // constant.
    for (std::string line : t.expected) {
      const auto at = line.find("{file}");
      if (at != std::string::npos) line.replace(at, 6, file);
      expected.push_back(line);
    }
    expected.push_back("   Press Enter to continue.");
    const auto lines = as_written(r.lines());
    // The whole output is compared, from the blank line to the prompt, so an extra message fails
    // the row too.
    EXPECT_EQ(lines, as_written(expected));
    const auto in_file = as_written(r.file());
    // The file must hold the same message as consecutive lines, but the leading blank line and the
    // closing prompt are not looked for there.
    EXPECT_TRUE(std::search(in_file.begin(), in_file.end(), expected.begin() + 1, expected.end() - 1) !=
                in_file.end());
  }
}

}  // namespace
