// The dataset writers: one time step of one dataset per call, in the grid
// file's layout, checked with h5py.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "frame/text.h"
#include "h5_check.h"
#include "output/dataset_writers.h"
#include "output/out_files.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/hand_grid.h"

using namespace xur;
using xur::test::h5_check;

namespace {

// The hand grid: five active cells in six grid-file cells (grid-file cell 3
// inactive); active cell 4 (grid-file cell 5) is dry.
struct DatasetWriters : ::testing::Test, xur::test::captured_run {
  DatasetWriters() : captured_run("writers") {
    xur::test::fill_hand_grid(run->grid, run->geometry);
    const int n = run->geometry.ncellsD;
    run->flow.iwet = array1<int>(n, 1);
    run->flow.iwet(4) = 0;
    values = array1<real>(n, 0.0f);
    other = array1<real>(n, 0.0f);
    for (int a = 1; a <= n; ++a) {
      values(a) = 10.0f * static_cast<real>(a);
      other(a) = -static_cast<real>(a);
    }
    run->output.reference_julian = 2456783.5;
  }
  void skip_without_h5py() {
    if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  }
  std::string file = dir.file("out.h5");
  array1<real> values, other;
};

}  // namespace

TEST_F(DatasetWriters, DryCellsByTheAllCellsFlag) {
  skip_without_h5py();
  write_scalar_dataset(*run, file, "Simulation/", "Wet_Only", values, "m", 1.5f, 0);
  write_scalar_dataset(*run, file, "Simulation/  ", "All_Cells  ", values, "m", 1.5f, 1);
  write_vector_dataset(*run, file, "Simulation/", "Current", values, other, "m/s", 1.5f, 0);
  EXPECT_EQ(h5_check(dir, file, R"(
check(text(f['File Type'][()]) == 'Nolu', 'file type')
check(abs(float(np.asarray(f['File Version'][()]).ravel()[0]) - 2.0) < 1e-6, 'file version')
for name in ('Wet_Only', 'All_Cells', 'Current'):
    g = f['Simulation/' + name]
    check(attr(g, 'TimeUnits') == 'Hours', name + ' time units')
    check(float(np.asarray(g.attrs['Reftime']).ravel()[0]) == 2456783.5, name + ' reftime')
    check(g['PROPERTIES/nullvalue'][()].tolist() == [-999.0], name + ' null value')
    check(g['Times'][()].tolist() == [1.5], name + ' times')
    check(g['Values'].dtype == np.float32, name + ' float32')
check(attr(f['Simulation/Wet_Only'], 'Grouptype') == 'DATASET SCALAR', 'scalar type')
check(attr(f['Simulation/Wet_Only'], 'DatasetUnits') == 'm', 'units')
check(f['Simulation/Wet_Only/Values'][()].tolist() == [[10, 20, -999, 30, -999, 50]], 'wet only')
check(f['Simulation/All_Cells/Values'][()].tolist() == [[10, 20, -999, 30, 40, 50]], 'all cells')
v = f['Simulation/Current']
check(attr(v, 'Grouptype') == 'DATASET VECTOR', 'vector type')
check(int(np.asarray(v.attrs['LocalCoords']).ravel()[0]) == 1, 'local coordinates')
check(v['Values'][()].tolist() == [[[10, -1], [20, -2], [-999, -999], [30, -3], [-999, -999], [50, -5]]], 'vector')
)"), "done\n");
}

TEST_F(DatasetWriters, ASecondCallAddsAStepAndChangesNoAttribute) {
  skip_without_h5py();
  write_scalar_dataset(*run, file, "Simulation/", "Level", values, "m", 1.0f, 1);
  run->output.reference_julian = 2400000.5;
  write_scalar_dataset(*run, file, "Simulation/", "Level", other, "ft", 2.0f, 1);
  write_scalar_dataset(*run, file, "Simulation/", "Level", other, "ft", 2.0f, 1);
  EXPECT_EQ(h5_check(dir, file, R"(
g = f['Simulation/Level']
check(g['Times'][()].tolist() == [1.0, 2.0, 2.0], 'times')
check(g['Values'].shape == (3, 6), 'shape')
check(g['Values'][1].tolist() == [-1, -2, -999, -3, -4, -5], 'second step')
check(attr(g, 'DatasetUnits') == 'm', 'units kept')
check(float(np.asarray(g.attrs['Reftime']).ravel()[0]) == 2456783.5, 'reftime kept')
)"), "done\n");
}

TEST_F(DatasetWriters, LongPathsAreWrittenWhole) {
  skip_without_h5py();
  const std::string group = "Simulation_" + std::string(120, 'g') + "/";
  const std::string name = std::string(100, 'n');
  ASSERT_GT(group.size() + name.size(), 200u);
  write_scalar_dataset(*run, file, group, name, values, "m", 0.0f, 1);
  write_vector_dataset(*run, file, group, name + "_v", values, other, "m/s", 0.0f, 1);
  EXPECT_EQ(h5_check(dir, file, "check('" + group + name + "' in f, 'scalar')\ncheck('" + group + name +
                                    "_v' in f, 'vector')\n"),
            "done\n");
}

TEST_F(DatasetWriters, AFileThatIsNoModelDataFileStopsTheRunUntouched) {
  const std::string text = "my notes, not a model data file\n";
  dir.write("notes.h5", text);
  EXPECT_THROW(write_scalar_dataset(*run, dir.file("notes.h5"), "Simulation/", "Level", values, "m", 1.0f, 1),
               fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not create scalar dataset: Simulation/Level"})) << console.out.str();
  EXPECT_EQ(xur::test::read_file(dir.file("notes.h5")), text);
  console.out.str("");
  EXPECT_THROW(write_vector_dataset(*run, dir.file("notes.h5"), "Simulation/", "Vel", values, other, "m/s", 1.0f, 1),
               fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not create vector dataset: Simulation/Vel"})) << console.out.str();
  EXPECT_EQ(xur::test::read_file(dir.file("notes.h5")), text);
}

// A file is checked once per run; another file moved over its name mid-run
// (here one that is no model data file) is checked again, stops the run
// and stays as it is.
TEST_F(DatasetWriters, AFileMovedOverTheOutputMidRunStopsTheRunUntouched) {
  write_scalar_dataset(*run, file, "Simulation/", "Level", values, "m", 1.0f, 1);
  write_scalar_dataset(*run, file, "Simulation/", "Level", values, "m", 2.0f, 1);
  const std::string text = "my notes, moved over the output\n";
  dir.write("notes.txt", text);
  ASSERT_EQ(std::rename(dir.file("notes.txt").c_str(), file.c_str()), 0);
  EXPECT_THROW(write_scalar_dataset(*run, file, "Simulation/", "Level", values, "m", 3.0f, 1), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not create scalar dataset: Simulation/Level", "  File: " + file}))
      << console.out.str();
  EXPECT_EQ(xur::test::read_file(file), text);
}

// A mesh of two cells and three nodes: node 1 touches both cells, node 2
// only cell 1, node 3 only cell 2, which is dry. The wet cell's level is
// 1 m, every node's bed below it: node 3 alone is dry, having no wet cell.
// Then node 2's bed rises to the level, and node 2 is dry too: the datasets
// of wet cells and those of every cell that null a dry node (a hot start's
// level and current) hold the null value there, the others their mean.
TEST_F(DatasetWriters, MeshNodesTakeTheWetCellsAround) {
  skip_without_h5py();
  model_run& r = *run;
  grid_geometry& g = r.geometry;
  g = grid_geometry{};
  g.ncells = g.ncellsD = 2;
  g.ncellpoly = 2;
  g.nnodes = g.ncellsfull = 3;
  g.ncellmax = 2;
  g.nncell = array1<int>(3, 0);
  g.node2cell = array2<int>(2, 3, 0);
  r.interp.cell2node_coef = array2<real>(2, 3, 0.0f);
  g.nncell(1) = 2;
  g.node2cell(1, 1) = 1;
  g.node2cell(2, 1) = 2;
  r.interp.cell2node_coef(1, 1) = 0.25f;
  r.interp.cell2node_coef(2, 1) = 0.75f;
  g.nncell(2) = 1;
  g.node2cell(1, 2) = 1;
  r.interp.cell2node_coef(1, 2) = 1.0f;
  g.nncell(3) = 1;
  g.node2cell(1, 3) = 2;
  r.interp.cell2node_coef(1, 3) = 1.0f;
  r.flow.iwet = array1<int>(2, 1);
  r.flow.iwet(2) = 0;
  r.flow.eta = array1<real>(2, 1.0f);
  r.flow.eta(2) = -999.0f;
  g.node_z = array1<real>(3, 0.0f);
  g.node_z(1) = 0.99f;
  array1<real> v(2, 0.0f);
  v(1) = 4.0f;
  v(2) = 8.0f;
  for (const char* step : {"", "2"}) {
    const std::string s = step;
    write_scalar_dataset(r, file, "Simulation/", "Wet" + s, v, "m", 0.0f, 0);
    write_scalar_dataset(r, file, "Simulation/", "All" + s, v, "m", 0.0f, 1);
    write_scalar_dataset(r, file, "Simulation/", "Water" + s, v, "m", 0.0f, 2);
    write_vector_dataset(r, file, "Simulation/", "Vec" + s, v, v, "m/s", 0.0f, 0);
    write_vector_dataset(r, file, "Simulation/", "WaterVec" + s, v, v, "m/s", 0.0f, 2);
    g.node_z(2) = 1.0f;
  }
  EXPECT_EQ(h5_check(dir, file, R"(
def values(name):
    return f['Simulation/' + name + '/Values'][()].tolist()
check(values('Wet') == [[4, 4, -999]], 'wet')
check(values('All') == [[7, 4, 8]], 'all')
check(values('Water') == [[7, 4, -999]], 'all at wet nodes')
check(values('Vec') == [[[4, 4], [4, 4], [-999, -999]]], 'vector')
check(values('WaterVec') == [[[7, 7], [4, 4], [-999, -999]]], 'vector at wet nodes')
check(values('Wet2') == [[4, -999, -999]], 'wet, node 2 at its bed')
check(values('All2') == [[7, 4, 8]], 'all, node 2 at its bed')
check(values('Water2') == [[7, -999, -999]], 'all at wet nodes, node 2 at its bed')
check(values('Vec2') == [[[4, 4], [-999, -999], [-999, -999]]], 'vector, node 2 at its bed')
check(values('WaterVec2') == [[[7, 7], [-999, -999], [-999, -999]]], 'vector at wet nodes, node 2 at its bed')
)"), "done\n");
}

// The reference time of the result datasets: the start date as a Julian
// date (2014-05-06 is 2440587.5 + 16196 days); none without a start date.
TEST_F(DatasetWriters, ReferenceJulianDateOfTheStart) {
  run_clock& c = run->clock;
  c.start_year = 2014;
  c.start_month = 5;
  c.start_day = 6;
  out_files_init(*run);
  EXPECT_DOUBLE_EQ(run->output.reference_julian, 2456783.5);
  c.start_hour = 12;
  out_files_init(*run);
  EXPECT_DOUBLE_EQ(run->output.reference_julian, 2456784.0);
  c = run_clock{};
  out_files_init(*run);
  EXPECT_DOUBLE_EQ(run->output.reference_julian, 0.0);
}

// A file that stops growing (a full disk; here a file size limit in a
// child process, which cannot touch the test's own files): the run stops
// at the first step that does not fit, naming the file and the dataset,
// with exit status 1, and every step stored before reads back whole.
TEST_F(DatasetWriters, AFileThatCannotGrowStopsTheRunAndKeepsItsSteps) {
  skip_without_h5py();
  const int status = xur::test::in_child_with_file_limit(96 * 1024, [&] {
    try {
      for (int k = 1; k <= 100000; ++k) {
        for (real& v : values) v = static_cast<real>(k);
        write_scalar_dataset(*run, file, "Simulation/", "Level", values, "m", static_cast<real>(k), 1);
      }
    } catch (const fatal_stop&) {
      return 1;
    }
    return 0;
  });
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::vector<std::string> diag = captured_run::file();
  EXPECT_TRUE(xur::test::has_line(diag, "ERROR: Could not write scalar dataset: Simulation/Level"));
  EXPECT_TRUE(xur::test::has_line(diag, "  File: " + file));
  EXPECT_TRUE(xur::test::has_line(diag, "  File too large"));
  // Steps 1 to n, each row the step's number on the five active cells.
  EXPECT_EQ(h5_check(dir, file, R"(
g = f['Simulation/Level']
t = g['Times'][()]
v = g['Values'][()]
n = len(t)
check(n >= 10, 'steps stored: %d' % n)
check(t.tolist() == list(range(1, n + 1)), 'times')
check(v.shape == (n, 6), 'values shape %s' % (v.shape,))
check(all(v[k].tolist() == [k + 1, k + 1, -999, k + 1, k + 1, k + 1] for k in range(n)), 'values')
check(g['Mins'][()].tolist() == list(range(1, n + 1)), 'minima')
)"), "done\n");
}

// A step that holds a value that is no number never reaches the file: the
// run stops naming the dataset, the cell as the grid file numbers it and
// the value; a dry cell's value, which the file does not take, is no
// matter.
TEST_F(DatasetWriters, AValueThatIsNoNumberStopsTheRunBeforeTheWrite) {
  const real nan = std::numeric_limits<real>::quiet_NaN(), inf = std::numeric_limits<real>::infinity();
  struct no_number {
    const char* name;
    int cell;  // active cell: 4 is dry, 5 is grid-file cell 6
    real value;
    bool vector;
    int all_cells;
    const char* cell_line;  // "" when the write goes ahead
    bool dry_too = false;   // the dry cell holds a NaN as well
  };
  const no_number cases[] = {
      {"Level", 5, nan, false, 1, "   Cell: 6 (as the grid file numbers it)"},
      {"Current", 2, -inf, true, 1, "   Cell: 2 (as the grid file numbers it)"},
      // Named by the wet cell written, not the dry one before it.
      {"Wet_Level", 5, inf, false, 0, "   Cell: 6 (as the grid file numbers it)", true},
      {"Dry_Level", 4, nan, false, 0, ""},
  };
  for (const no_number& c : cases) {
    SCOPED_TRACE(c.name);
    console.out.str("");
    array1<real> x = values, y = other;
    (c.vector ? y : x)(c.cell) = c.value;
    if (c.dry_too) x(4) = nan;
    const auto write = [&] {
      if (c.vector) {
        write_vector_dataset(*run, file, "Simulation/", c.name, x, y, "m/s", 1.0f, c.all_cells);
      } else {
        write_scalar_dataset(*run, file, "Simulation/", c.name, x, "m", 1.0f, c.all_cells);
      }
    };
    if (*c.cell_line == '\0') {
      EXPECT_NO_THROW(write());
      continue;
    }
    EXPECT_THROW(write(), fatal_stop);
    EXPECT_TRUE(console_has({"ERROR: Value not finite in an output dataset: Simulation/" + std::string(c.name),
                             "   File: " + file, c.cell_line, "   Value: " + xur::number_text(c.value)}))
        << console.out.str();
  }
  // Nothing of the stopped writes stands in the file.
  if (!xur::test::have_python_h5py()) return;
  EXPECT_EQ(h5_check(dir, file, R"(
check(sorted(f['Simulation'].keys()) == ['Dry_Level'], 'only the write that went ahead')
)"),
            "done\n");
}
