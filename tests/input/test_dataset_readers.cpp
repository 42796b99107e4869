// The model data file readers against files written by Debian's h5py in
// the model data file layout ("File Type" "Nolu", dataset groups with
// "Times", "Values", "Mins", "Maxs" and PROPERTIES/nullvalue), on the hand
// grid with an inactive cell and on a small mesh of a quadrilateral and a
// triangle.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/geometry_unstructured.h"
#include "grid/grid_cards.h"
#include "grid/mesh_reader.h"
#include "input/dataset_readers.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/nolu_fixture_py.h"
#include "support/hand_grid.h"

using namespace xur;

namespace {

// depth: scalar, 3 steps at 0.5, 1.5, 2.5 h, value 10 s + k at location k
//        (k = 1..6), reference time 2451545.0;
// vel:   vector, 3 steps, (100 s + k, -(100 s + k)), no reference time;
// short: vector, 1 step of only 2 locations;
// mesh_depth, mesh_vel: step 1 of depth and vel at the first 5 locations;
// BC/PROPERTIES/Times: a property of 12 values 0.5, 1.0, ..., 6.0.
const char* fixture_lines = R"(
with nolu_file(sys.argv[1]) as f:
    k = np.arange(1, 7)
    dataset(f, 'Datasets/depth', 'SCALAR', [10 * st + k for st in (1, 2, 3)], [0.5, 1.5, 2.5], 2451545.0)
    dataset(f, 'Datasets/vel', 'VECTOR', [np.stack([100 * st + k, -(100 * st + k)], axis=1) for st in (1, 2, 3)],
            [0.5, 1.5, 2.5])
    dataset(f, 'Datasets/short', 'VECTOR', [[[1, 2], [3, 4]]], [0.0])
    dataset(f, 'Datasets/mesh_depth', 'SCALAR', [10 + k[:5]], [0.5])
    dataset(f, 'Datasets/mesh_vel', 'VECTOR', [np.stack([100 + k[:5], -(100 + k[:5])], axis=1)], [0.5])
    b = f.create_group('BC/PROPERTIES')
    b.create_dataset('Times', data=np.arange(1, 13, dtype='f4') * 0.5)
)";

// Fill value for result arrays before a read. No active cell can receive -5 from the fixture
// datasets, whose stored values are at least 11 in size apart from the tiny one that gets
// rejected, so an entry still equal to it was not written.
constexpr real untouched = -5.0f;

// SetUp rebuilds everything for each test: it writes the Python script, runs it to make data.h5,
// fills the hand grid and then sizes a and b from that grid. The tests pass the same file, run and
// arrays to the readers, so a test that loops over cases has to reset the arrays and the console
// itself.
struct DatasetReaders : ::testing::Test, test::captured_run {
  std::string file;
  array1<real> a, b;

  DatasetReaders() : captured_run("dsets") {}
  void SetUp() override {
    // A skip here leaves SetUp at once, and the test body does not run, so no test sees an empty
    // file name or unsized arrays.
    if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
    file = dir.file("data.h5");
    dir.write("make.py", std::string(test::nolu_fixture_py) + fixture_lines);
    // The script receives the data file path as sys.argv[1]. A non-zero exit is a fatal failure
    // that shows the script's own output and keeps the test body from running on a missing or
    // partial file.
    const test::run_result r = test::run_program({test::python3, dir.file("make.py"), file}, dir.path());
    ASSERT_EQ(r.status, 0) << r.output;
    test::fill_hand_grid(run->grid, run->geometry);
    // Sized to ncellsD rather than ncells, so the ghost entries exist and a reader that writes
    // beyond the active cells is noticed. The grid must be filled first, since it supplies the
    // count.
    a.resize(run->geometry.ncellsD, untouched);
    b.resize(run->geometry.ncellsD, untouched);
  }
  // The active cells 1..5 (grid-file cells 1, 2, 4, 5, 6).
  std::vector<real> active(const array1<real>& v) const { return {v(1), v(2), v(3), v(4), v(5)}; }
  // Ghost cells occupy ncells + 1 to ncellsD. The readers are expected to leave them alone even
  // when they succeed.
  bool ghosts_untouched(const array1<real>& v) const {
    for (int i = run->geometry.ncells + 1; i <= run->geometry.ncellsD; ++i)
      if (v(i) != untouched) return false;
    return true;
  }
};

// Reads one case and gives what the caller sees.
struct read_outcome {
  // Starting values that differ from the results a reader should set: statuses in the table are 0,
  // -2 or -3, step counts are 3 and times are at most 2.5. A field still at its start value shows
  // that the reader has no such output or left it alone.
  int status = 99;
  int ntimes = -1;
  real time = 77.0f;
  double reftime = 77.0;
};

TEST_F(DatasetReaders, StepsOfScalarAndVectorDatasetsOnACartesianGrid) {
  struct reader_case {
    std::string name;
    // The fixture is passed in so that a case can write to its a and b, which the loop below then
    // inspects.
    std::function<read_outcome(DatasetReaders&)> read;
    int status, ntimes;
    real time;
    double reftime;
    std::vector<real> x, y;  // expected active values; empty: untouched
    std::vector<std::string> console;  // lines expected; empty: nothing at all
  };
  model_run& r = *run;
  // Location 3 of the file is the inactive cell, so its value is skipped and later ones move up:
  // step 1 of depth holds 11 to 16, and active cells 1..5 receive 11, 12, 14, 15, 16.
  const std::vector<reader_case> cases = {
      {"first scalar step: active cells take their grid-file values",
       [&](DatasetReaders& t) {
         read_outcome o;
         read_scal_dset_nolu(r, t.file, "Datasets/depth", t.a, o.status);
         return o;
       },
       0, -1, 77.0f, 77.0, {11, 12, 14, 15, 16}, {}, {}},
      {"first vector step: x to the first array",
       [&](DatasetReaders& t) {
         read_outcome o;
         read_vec_dset_nolu(r, t.file, "Datasets/vel", t.a, t.b, o.status);
         return o;
       },
       0, -1, 77.0f, 77.0, {101, 102, 104, 105, 106}, {-101, -102, -104, -105, -106}, {}},
      {"step 2 of three",
       [&](DatasetReaders& t) {
         read_outcome o;
         // Steps count from 1. Step 2 takes the second entry of Times, 1.5, and the values 10 * 2
         // + k, so location 4 gives 24 in active cell 3.
         read_scal_dset_step_nolu(r, t.file, "Datasets/depth", 2, o.time, t.a, o.status);
         return o;
       },
       0, -1, 1.5f, 77.0, {21, 22, 24, 25, 26}, {}, {}},
      {"vector step 2 of three",
       [&](DatasetReaders& t) {
         read_outcome o;
         read_vec_dset_step_nolu(r, t.file, "Datasets/vel", 2, o.time, t.a, t.b, o.status);
         return o;
       },
       0, -1, 1.5f, 77.0, {201, 202, 204, 205, 206}, {-201, -202, -204, -205, -206}, {}},
      {"step 4 of three: -3, silent, nothing changed",
       [&](DatasetReaders& t) {
         read_outcome o;
         // A step past the end is an ordinary result that the caller can test for, not a stop:
         // status -3, with the time still 77 and both arrays still at the fill value.
         read_scal_dset_step_nolu(r, t.file, "Datasets/depth", 4, o.time, t.a, o.status);
         return o;
       },
       -3, -1, 77.0f, 77.0, {}, {}, {}},
      {"vector step 4 of three",
       [&](DatasetReaders& t) {
         read_outcome o;
         read_vec_dset_step_nolu(r, t.file, "Datasets/vel", 4, o.time, t.a, t.b, o.status);
         return o;
       },
       -3, -1, 77.0f, 77.0, {}, {}, {}},
      {"last scalar step with its reference time",
       [&](DatasetReaders& t) {
         read_outcome o;
         read_scal_dset_last_nolu(r, t.file, "Datasets/depth", o.ntimes, t.a, o.reftime, o.time, o.status);
         return o;
       },
       0, 3, 2.5f, 2451545.0, {31, 32, 34, 35, 36}, {}, {}},
      {"last vector step without a reference time: -999 and a warning",
       [&](DatasetReaders& t) {
         read_outcome o;
         // A missing reference time does not spoil the read: status stays 0 and the values, step
         // count and time are all delivered, with -999 marking the absent date.
         read_vec_dset_last_nolu(r, t.file, "Datasets/vel", o.ntimes, t.a, t.b, o.reftime, o.time, o.status);
         return o;
       },
       0, 3, 2.5f, -999.0, {301, 302, 304, 305, 306}, {-301, -302, -304, -305, -306},
       {"", "WARNING: Could not read reference time from", "   File: " + file, "   Path: Datasets/vel", ""}},
      {"last scalar step of a missing path: -2 without a message",
       [&](DatasetReaders& t) {
         read_outcome o;
         // Unlike the first-step and chosen-step readers, which stop the run on a missing path,
         // the last-step readers return -2 and change no output. The scalar one is silent and the
         // vector one warns, so a caller of the scalar reader learns of the failure from the
         // status alone.
         read_scal_dset_last_nolu(r, t.file, "Datasets/none", o.ntimes, t.a, o.reftime, o.time, o.status);
         return o;
       },
       -2, -1, 77.0f, 77.0, {}, {}, {}},
      {"last vector step of a missing path: -2 after a warning",
       [&](DatasetReaders& t) {
         read_outcome o;
         read_vec_dset_last_nolu(r, t.file, "Datasets/none", o.ntimes, t.a, t.b, o.reftime, o.time, o.status);
         return o;
       },
       -2, -1, 77.0f, 77.0, {}, {},
       {"", "WARNING: Could not open dataset from", "   File: " + file, "   Path: Datasets/none", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The arrays outlive a case. Without the refill, a case that expects nothing to be written
    // would see the values of the case before it.
    a.fill(untouched);
    b.fill(untouched);
    console.out.str("");
    const read_outcome o = c.read(*this);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.ntimes, c.ntimes);
    // Exact comparison works because the times used, 0.5 steps and whole numbers, have exact
    // binary forms.
    EXPECT_EQ(o.time, c.time);
    EXPECT_EQ(o.reftime, c.reftime);
    // An empty list stands for five untouched entries, so a scalar case also proves that the
    // second array was not written.
    EXPECT_EQ(active(a), c.x.empty() ? std::vector<real>(5, untouched) : c.x);
    EXPECT_EQ(active(b), c.y.empty() ? std::vector<real>(5, untouched) : c.y);
    EXPECT_TRUE(ghosts_untouched(a) && ghosts_untouched(b));
    if (c.console.empty()) {
      EXPECT_TRUE(lines().empty());
    } else {
      EXPECT_TRUE(console_has(c.console));
    }
  }
}

TEST_F(DatasetReaders, FailuresThatStopTheRun) {
  struct stop_case {
    std::string name;
    // These lambdas capture the fixture and the locals above by reference. Those locals are just
    // places for output; their contents are not checked after a stop.
    std::function<void()> read;
    std::vector<std::string> lines;
  };
  model_run& r = *run;
  int st = 0, n = 0;
  real t = 0.0f;
  double ref = 0.0;
  const std::vector<stop_case> cases = {
      {"first step of a missing path", [&] { read_scal_dset_nolu(r, file, "Datasets/none", a, st); },
       {"ERROR: Could not open dataset from", "   File: " + file, "   Path: Datasets/none"}},
      {"step of a missing path", [&] { read_vec_dset_step_nolu(r, file, "Datasets/none", 1, t, a, b, st); },
       {"ERROR: Could not open dataset from", "   File: " + file, "   Path: Datasets/none"}},
      {"missing file", [&] { read_scal_dset_nolu(r, dir.file("none.h5"), "Datasets/depth", a, st); },
       {"ERROR: Could not open file:", " " + dir.file("none.h5")}},
      // A dataset of another grid stops every reader before a value is
      // read, naming both counts.
      {"first step of a dataset with too few values",
       [&] { read_vec_dset_nolu(r, file, "Datasets/short", a, b, st); },
       {"ERROR: Dataset does not fit the grid", "   File: " + file, "   Path: Datasets/short",
        "   It holds 2 values per time step; the grid has 6 cells"}},
      {"last vector step of a dataset with too few values",
       [&] { read_vec_dset_last_nolu(r, file, "Datasets/short", n, a, b, ref, t, st); },
       {"ERROR: Dataset does not fit the grid", "   File: " + file, "   Path: Datasets/short"}},
      {"chosen step of a dataset with too few values",
       [&] { read_vec_dset_step_nolu(r, file, "Datasets/short", 1, t, a, b, st); },
       {"ERROR: Dataset does not fit the grid", "   File: " + file, "   Path: Datasets/short"}},
      // The vector reader stops like its scalar twin instead of handing
      // back velocities that were never read.
      {"last vector step of a scalar dataset",
       [&] { read_vec_dset_last_nolu(r, file, "Datasets/depth", n, a, b, ref, t, st); },
       {"ERROR: Could not read last time step vector values from", "   File: " + file, "   Path: Datasets/depth",
        "   Reason: it is a scalar dataset, not a vector one"}},
      {"missing property",
       [&] {
         // A fresh local array is enough here, as the read is expected to stop before it yields
         // values.
         array1<real> v;
         read_nolu_prop_array(r, file, "BC/PROPERTIES", "Flow", n, v);
       },
       {"ERROR: Could not read property from", "   File: " + file, "   Path: BC/PROPERTIES", "   Property: Flow"}},
      {"property of a missing group",
       [&] {
         array1<real> v;
         read_nolu_prop_array(r, file, "None/PROPERTIES", "Times", n, v);
       },
       {"ERROR: Could not read property from", "   File: " + file, "   Path: None/PROPERTIES",
        "   Property: Times"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing per case keeps a message printed by an earlier case from satisfying the checks of
    // this one.
    console.out.str("");
    // The stop arrives as an exception in the tests, which lets the loop go on to the next case.
    // The message must already be on the console by then, followed by the prompt checked last.
    EXPECT_THROW(c.read(), fatal_stop);
    EXPECT_TRUE(console_has(c.lines));
    EXPECT_TRUE(console_has({"   Press Enter to continue."}));
  }
}

TEST_F(DatasetReaders, PropertyArrayGivesItsCountAndValues) {
  int count = 0;
  // Starts with three entries of 1 on purpose: the reader has to resize the array to the
  // property's 12 values and replace the old contents.
  array1<real> v(3, 1.0f);
  read_nolu_prop_array(*run, file, "BC/PROPERTIES", "Times", count, v);
  EXPECT_EQ(count, 12);
  // A fatal check, because the loop below indexes up to 12 and would run past a shorter array.
  // Entry k is 0.5 k, so the last is 6.0.
  ASSERT_EQ(v.size(), 12);
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(v(k), 0.5f * static_cast<real>(k));
}

TEST_F(DatasetReaders, MeshCellsTakeTheMeanOfTheirCornerNodes) {
  // A unit square (nodes 1-4) and a triangle (nodes 2, 5, 3) beside it.
  grid_default(*run);
  // The order matters from here: the mesh path is set before read_2dm uses it, the hand grid's
  // geometry from SetUp is dropped so none of it remains, and the unstructured geometry is built
  // from the nodes and elements just read.
  run->files.grid_file = dir.file("mesh.2dm");
  dir.write("mesh.2dm",
            "MESH2D\nND 1 0 0 1\nND 2 1 0 1\nND 3 1 1 1\nND 4 0 1 1\nND 5 2 0.5 1\n"
            "E4Q 1 1 2 3 4 1\nE3T 2 2 5 3 1\n");
  run->geometry = grid_geometry{};
  read_2dm(*run);
  geometry_unstructured(*run);
  const grid_geometry& g = run->geometry;
  ASSERT_EQ(g.ncells, 2);
  // On a mesh the dataset is matched against the five nodes, not the two cells, which is why the
  // fixture has datasets of five locations.
  ASSERT_EQ(g.ncellsfull, 5);
  array1<real> s(g.ncellsD, untouched), x(g.ncellsD, untouched), y(g.ncellsD, untouched);
  int status = -1;
  read_scal_dset_nolu(*run, file, "Datasets/mesh_depth", s, status);
  EXPECT_EQ(status, 0);
  read_vec_dset_nolu(*run, file, "Datasets/mesh_vel", x, y, status);
  EXPECT_EQ(status, 0);
  for (int i = 1; i <= 2; ++i) {
    // Node k holds 10 + k (scalar) and (100 + k, -(100 + k)).
    const bool quad = g.ncface(i) == 4;
    // The square averages nodes 1 to 4 to 2.5, giving 12.5 and (102.5, -102.5). The triangle
    // averages nodes 2, 5 and 3 to 10/3, giving about 13.333. The float divisor avoids integer
    // division, and the inexact third calls for a tolerant comparison.
    const real mean = quad ? (1 + 2 + 3 + 4) / 4.0f : (2 + 5 + 3) / 3.0f;
    EXPECT_FLOAT_EQ(s(i), 10.0f + mean) << i;
    EXPECT_FLOAT_EQ(x(i), 100.0f + mean) << i;
    EXPECT_FLOAT_EQ(y(i), -100.0f - mean) << i;
  }
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) EXPECT_EQ(s(i), untouched);
  // A dataset of six locations belongs to another grid than this mesh of
  // five nodes.
  EXPECT_THROW(read_scal_dset_nolu(*run, file, "Datasets/depth", s, status), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Dataset does not fit the grid", "   File: " + file, "   Path: Datasets/depth",
                           "   It holds 6 values per time step; the grid has 5 nodes"}));
}

}  // namespace

namespace {

// The fixture itself in the layout of the data file library, as h5dump sees
// it: the file type, a scalar dataset group with its extendible arrays.
TEST_F(DatasetReaders, FixtureLayoutSeenByH5dump) {
  if (!test::have_tool("h5dump")) GTEST_SKIP() << "h5dump is not installed";
  // Only headers are printed, without data. Error output is merged in so that a failed h5dump call
  // explains itself in the failure message, and the quotes keep the path one shell word.
  const std::string out = test::run_shell("h5dump -H -g /Datasets/depth '" + file + "' 2>&1").output;
  // The dataspace reads as current size, then maximum size: 3 steps of 6 locations, where the step
  // dimension can grow and the location count is fixed.
  for (const char* part : {"ATTRIBUTE \"Grouptype\"", "DATASET \"Values\"",
                           "DATASPACE  SIMPLE { ( 3, 6 ) / ( H5S_UNLIMITED, 6 ) }", "DATASET \"Times\"",
                           "GROUP \"PROPERTIES\"", "DATASET \"nullvalue\""}) {
    EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
  }
  const std::string group = test::run_shell("h5dump -a /Datasets/depth/Grouptype '" + file + "' 2>&1").output;
  EXPECT_NE(group.find("\"DATASET SCALAR\""), std::string::npos) << group;
  // The dataset name contains a space, so it is quoted for the shell.
  const std::string type = test::run_shell("h5dump -d '/File Type' '" + file + "' 2>&1").output;
  EXPECT_NE(type.find("H5T_STR_NULLTERM"), std::string::npos) << type;
  EXPECT_NE(type.find("\"Nolu\""), std::string::npos) << type;
}

}  // namespace
