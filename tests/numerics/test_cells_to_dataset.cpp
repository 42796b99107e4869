// Cell values as a dataset of the flow grid on a grid of cells: the
// grid-file numbering of the hand grid, the null value where no selected
// active cell lies, and a step written that way read back by h5py.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafile/model_side/nl_model_side.h"
#include "grid/cell_maps.h"
#include "numerics/interpolation.h"
#include "run/model_run.h"
#include "support/hand_grid.h"
#include "support/test_support.h"

namespace {

using xur::array1;
using xur::model_run;
using xur::real;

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
struct hand_run {
  model_run run;
  hand_run() { xur::test::fill_hand_grid(run.grid, run.geometry); }
};

TEST(CellsToDataset, EveryActiveCellOnlyWithTheAllCellsCodes) {
  hand_run h;
  // Active cells 2 and 5 are dry.
  h.run.flow.iwet = ints({1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  const array1<real> src = reals({10, 20, 30, 40, 50, 60, 70, 80, 90, 91, 92, 93, 94, 95, 96});
  const struct {
    int cells;
    std::vector<real> expected;
  } cases[] = {
      {xur::node_all_cells, {10, 20, null, 30, 40, 50}},
      // A grid of cells has no dry nodes: every active cell.
      {xur::node_all_cells_dry_null, {10, 20, null, 30, 40, 50}},
      {xur::node_wet_cells, {10, null, null, 30, 40, null}},
      {-1, {10, null, null, 30, 40, null}},
  };
  for (const auto& c : cases) {
    // A destination of another size and content is rebuilt whole.
    array1<real> dst = reals({7, 7});
    xur::cells_to_dataset(h.run, src, dst, c.cells);
    EXPECT_EQ(dst.vec(), c.expected) << "cells " << c.cells;
  }
  // An all-dry grid, wet cells only: every value null.
  h.run.flow.iwet.fill(0);
  array1<real> dst;
  xur::cells_to_dataset(h.run, src, dst, xur::node_wet_cells);
  EXPECT_EQ(dst.vec(), std::vector<real>(6, null));
}

TEST(CellsToDataset, VectorKeepsPairsInGridFileOrder) {
  hand_run h;
  h.run.flow.iwet = ints({1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  const array1<real> x = reals({1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const array1<real> y = reals({-1, -2, -3, -4, -5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  array1<real> dst;
  xur::cells_to_dataset(h.run, x, y, dst, xur::node_all_cells);
  EXPECT_EQ(dst.vec(), (std::vector<real>{1, -1, 2, -2, null, null, 3, -3, 4, -4, 5, -5}));
  // Wet cells only: the dry active cell 4 gives a null pair too.
  xur::cells_to_dataset(h.run, x, y, dst, xur::node_wet_cells);
  EXPECT_EQ(dst.vec(), (std::vector<real>{1, -1, 2, -2, null, null, 3, -3, null, null, 5, -5}));
}

TEST(CellsToDataset, ReadThenWriteRoundTripsActiveCells) {
  hand_run h;
  const array1<real> file_values = reals({1, 2, null, 4, 5, 6});
  array1<real> cells(h.run.geometry.ncellsD, 0.0f);
  xur::dataset_to_cells(h.run.geometry, file_values, cells);
  array1<real> back;
  xur::cells_to_dataset(h.run, cells, back, xur::node_all_cells);
  EXPECT_EQ(back.vec(), file_values.vec());
}

// A time step written as the dataset writers write it, read back by h5py:
// null at the inactive and the dry cells, column fastest.
TEST(CellsToDataset, StepWrittenThroughTheMapReadsBackWithH5py) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  xur::test::scratch_dir dir("celldataset");
  hand_run h;
  // Active cell 4 (grid-file cell 5) is dry.
  h.run.flow.iwet = ints({1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  const array1<real> wse = reals({0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
  array1<real> full;
  xur::cells_to_dataset(h.run, wse, full, xur::node_wet_cells);

  int s = -1;
  xur::nl_initialize(s);
  const std::string path = dir.file("case_wse.h5");
  hid_t file = -1, dset = -1, st = -1;
  xur::nl_create_file(path, 1, file, st);
  ASSERT_GE(st, 0);
  xur::nl_create_scalar_dataset(file, "Datasets/Water_Elevation", "m", "Hours", -1, dset, st);
  ASSERT_GE(st, 0);
  xur::nl_write_scalar_timestep_float(dset, 1.0, h.run.geometry.ncellsfull, xur::nl_span<const real>(full.vec()), s);
  EXPECT_GE(s, 0);
  xur::nl_close_group(dset, s);
  xur::nl_close_file(file, s);

  dir.write("check.py", R"(
import sys, h5py
v = h5py.File(sys.argv[1], "r")["Datasets/Water_Elevation/Values"]
assert v.shape == (1, 6), v.shape
print(" ".join(repr(float(x)) for x in v[0]))
)");
  const auto r = xur::test::run_program({xur::test::python3, dir.file("check.py"), path}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "0.5 1.5 -999.0 2.5 -999.0 4.5\n");
}

}  // namespace
