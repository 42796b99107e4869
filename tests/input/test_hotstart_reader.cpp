// Starting from a file on the hand grid (five active cells, grid-file cell 3
// inactive, ghost cells at the open faces): model data files written by
// Debian's h5py and by the hot start writer, ASCII dataset files written by
// hand, and the completion of the start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "boundary/setup/bnd_init.h"
#include "frame/diag.h"
#include "hydro/hydro_init.h"
#include "input/hotstart.h"
#include "run/model_run.h"
#include "sediment/sed_hotstart.h"
#include "support/captured_run.h"
#include "support/diag_capture.h"
#include "support/file_guard.h"
#include "support/hand_grid.h"
#include "support/nolu_fixture_py.h"

using namespace xur;

namespace {

constexpr real unread = -5.0f;

struct HotstartReader : ::testing::Test, test::captured_run {
  HotstartReader() : captured_run("hsreader") {}
  void SetUp() override { fresh(); }
  // A fresh run on the hand grid with every flow field at `unread`.
  void fresh() {
    restart();
    test::fill_hand_grid(run->grid, run->geometry);
    const int n = run->geometry.ncellsD;
    flow_state& f = run->flow;
    f.p = f.eta = f.u = f.v = f.h = f.uv = array1<real>(n, unread);
    f.iwet = array1<int>(n, 7);
    f.flux = array2<real>(run->geometry.nfacemax, n, unread);
    run->flow_constants.min_depth = 0.05f;
    run->hotstart.cold_start = false;
    run->hotstart.ic_file = dir.file("ic.h5");
  }
  // Writes ic_file with h5py: `lines` use the fixture's nolu_file/dataset.
  bool h5(const std::string& lines, const std::string& name = "ic.h5") {
    if (!test::have_python_h5py()) return false;
    run->hotstart.ic_file = dir.file(name);
    // Every dataset with a reference time, as the writer gives them.
    dir.write("make.py", std::string(test::nolu_fixture_py) +
                             "_dataset = dataset\n"
                             "def dataset(f, path, kind, values, times):\n"
                             "    _dataset(f, path, kind, values, times, 2456783.5)\n"
                             "with nolu_file(sys.argv[1]) as f:\n" + lines);
    const test::run_result r = test::run_program({test::python3, dir.file("make.py"), run->hotstart.ic_file},
                                                 dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
    return r.status == 0;
  }
  // Active cells 1..5 (grid-file cells 1, 2, 4, 5, 6).
  template <class T>
  std::vector<T> active(const array1<T>& v) const {
    return {v(1), v(2), v(3), v(4), v(5)};
  }
};

// Grid-file values k = 1..6 as the fixture writes them: 1.25 k (levels),
// (0.5 k, -0.25 k) (current).
const std::string level_values = "np.arange(1, 7) * 1.25";
const std::vector<real> level_active = {1.25f, 2.5f, 5.0f, 6.25f, 7.5f};

}  // namespace

TEST_F(HotstartReader, DatasetsAndFallbacks) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string vel = "    dataset(f, 'Datasets/Current_Velocity', 'VECTOR', "
                          "[np.stack([0.5 * np.arange(1, 7), -0.25 * np.arange(1, 7)], axis=1)], [3.0])\n";
  struct reader_case {
    std::string name, lines, file = "ic.h5";
    std::function<void()> check;
  };
  const std::vector<std::string> velocity_warning = {
      "WARNING: Unable to find current velocities", "    Use one of the following paths and names:",
      "      \"Datasets\\Current_Velocity\"",        "      \"Datasets\\u\"",
      "      \"Datasets\\v\"",                        "   Setting current velocities to zero"};
  const std::vector<reader_case> cases = {
      {"only the surface elevation",
       "    dataset(f, 'Datasets/Water_Surface_Elevation', 'SCALAR', [" + level_values + "], [2.5])\n", "ic.h5",
       [&] {
         const flow_state& f = run->flow;
         EXPECT_EQ(active(f.eta), level_active);
         for (int i = 1; i <= 5; ++i) EXPECT_EQ(f.p(i), 9.81f * f.eta(i));
         EXPECT_EQ(run->hotstart.ic_time, 2.5f);
         EXPECT_TRUE(run->hotstart.wse_read);
         EXPECT_FALSE(run->hotstart.pressure_read);
         EXPECT_TRUE(console_has(velocity_warning));
         EXPECT_EQ(active(f.u), std::vector<real>(5, 0.0f));
         EXPECT_EQ(f.v(6), 0.0f);  // every cell, ghosts too
       }},
      {"only the pressure, extension in capitals",
       "    dataset(f, 'Datasets/Water_Pressure', 'SCALAR', [" + level_values + "], [4.0])\n" + vel, "IC.H5",
       [&] {
         const flow_state& f = run->flow;
         EXPECT_EQ(active(f.p), level_active);
         EXPECT_TRUE(console_has({"Read water pressure: Datasets/Water_Pressure",
                                  "   Water level calculated from water pressure",
                                  "Read current velocity: Datasets/Current_Velocity"}));
         EXPECT_EQ(active(f.u), (std::vector<real>{0.5f, 1.0f, 2.0f, 2.5f, 3.0f}));
         EXPECT_EQ(active(f.v), (std::vector<real>{-0.25f, -0.5f, -1.0f, -1.25f, -1.5f}));
         EXPECT_EQ(f.u(6), unread);  // ghost cells keep their values
         EXPECT_EQ(run->hotstart.ic_time, 3.0f);
         // The level the run starts from is the pressure's, every cell wet.
         flow_hotstart(*run);
         for (int i = 1; i <= 5; ++i) EXPECT_EQ(f.eta(i), 0.101936795f * f.p(i));
       }},
      {"u without v",
       "    dataset(f, 'Datasets/wse', 'SCALAR', [" + level_values + "], [1.0])\n"
       "    dataset(f, 'Datasets/u', 'SCALAR', [np.ones(6)], [1.0])\n", "ic.h5",
       [&] {
         EXPECT_TRUE(console_has(velocity_warning));
         EXPECT_EQ(active(run->flow.u), std::vector<real>(5, 0.0f));
         EXPECT_FALSE(run->hotstart.vel_read);
       }},
      {"three time steps",
       "    dataset(f, 'Datasets/Water_Elevation', 'SCALAR', [np.zeros(6), np.ones(6), " + level_values +
           "], [1.0, 2.0, 3.0])\n" + vel, "ic.h5",
       [&] {
         EXPECT_TRUE(console_has({"Found multiple time steps in: " + dir.file("ic.h5"), "  Using last time step"}));
         EXPECT_EQ(active(run->flow.eta), level_active);
       }},
      {"four face fluxes",
       "    dataset(f, 'Datasets/eta', 'SCALAR', [" + level_values + "], [1.0])\n" + vel +
           "    for k in range(1, 5): dataset(f, 'Datasets/Flux%d' % k, 'SCALAR', [k * np.ones(6)], [1.0])\n",
       "ic.h5",
       [&] {
         EXPECT_TRUE(run->hotstart.flux_read);
         for (int k = 1; k <= 4; ++k) EXPECT_EQ(run->flow.flux(k, 5), static_cast<real>(k));
         EXPECT_TRUE(console_has({"   Read cell-face fluxes: Datasets/Flux4"}));
       }},
      {"two face fluxes of four",
       "    dataset(f, 'Datasets/Water_Level', 'SCALAR', [" + level_values + "], [1.0])\n" + vel +
           "    for k in range(1, 3): dataset(f, 'Datasets/Flux%d' % k, 'SCALAR', [k * np.ones(6)], [1.0])\n",
       "ic.h5",
       [&] {
         EXPECT_FALSE(run->hotstart.flux_read);
         EXPECT_EQ(count("   Read cell-face fluxes: Datasets/Flux1"), 1);
         EXPECT_EQ(count("   Read cell-face fluxes: Datasets/Flux2"), 1);
         EXPECT_EQ(count("   Read cell-face fluxes: Datasets/Flux3"), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    ASSERT_TRUE(h5(c.lines, c.file));
    read_initial_cond(*run);
    EXPECT_TRUE(console_has({"", "*** Reading Hot Start File ***"}));
    EXPECT_TRUE(console_has({" Solution file is missing", "  Will create new solution file"}));
    EXPECT_EQ(run->hotstart.last_output_time, -1.0f);
    c.check();
  }
}

// Known float32 values reach p, u and v of the wet active cells bit for bit;
// a dry cell ends without velocity.
TEST_F(HotstartReader, HotStartValuesBitForBit) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  ASSERT_TRUE(h5("    p = np.array([10.123456, 20.654321, -999, 30.5, -49.0, 49.0500001], dtype='f4')\n"
                 "    dataset(f, 'Datasets/Water_Pressure', 'SCALAR', [p], [1.5])\n"
                 "    dataset(f, 'Datasets/Current_Velocity', 'VECTOR', [np.stack([p / 97.0, -p / 89.0], "
                 "axis=1).astype('f4')], [1.5])\n"));
  read_initial_cond(*run);
  hotstart_init(*run);
  flow_hotstart(*run);
  const flow_state& f = run->flow;
  const float p[6] = {10.123456f, 20.654321f, -999.0f, 30.5f, -49.0f, 49.0500001f};
  const int full[5] = {1, 2, 4, 5, 6};
  // bed of the hand grid: zb = -k, so grid-file cell 5 (level -5 m) is dry.
  for (int a = 1; a <= 5; ++a) {
    SCOPED_TRACE(a);
    const float v = p[full[a - 1] - 1];
    EXPECT_EQ(f.p(a), v);
    if (a == 4) {
      EXPECT_EQ(f.iwet(a), 0);
      EXPECT_EQ(f.u(a), 0.0f);
      EXPECT_EQ(f.v(a), 0.0f);
      EXPECT_EQ(f.eta(a), -999.0f);
    } else {
      EXPECT_EQ(f.iwet(a), 1);
      EXPECT_EQ(f.u(a), static_cast<float>(v / 97.0f));
      EXPECT_EQ(f.v(a), static_cast<float>(-v / 89.0f));
    }
  }
}

// No working copy: a user's temp.h5 stays as it was, and a file of that
// name is itself read correctly.
TEST_F(HotstartReader, NoWorkingCopyIsMade) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string lines = "    dataset(f, 'Datasets/Water_Elevation', 'SCALAR', [" + level_values + "], [1.0])\n";
  dir.write("temp.h5", "a user's file\n");
  ASSERT_TRUE(h5(lines));
  read_initial_cond(*run);
  EXPECT_EQ(test::read_lines(dir.file("temp.h5")), std::vector<std::string>{"a user's file"});
  EXPECT_EQ(active(run->flow.eta), level_active);

  fresh();
  ASSERT_TRUE(h5(lines, "temp.h5"));
  const auto before = std::filesystem::file_size(dir.file("temp.h5"));
  read_initial_cond(*run);
  EXPECT_EQ(active(run->flow.eta), level_active);
  EXPECT_EQ(std::filesystem::file_size(dir.file("temp.h5")), before);
}

TEST_F(HotstartReader, FilesThatStopTheRun) {
  struct stop_case {
    std::string name, file, text;
    std::vector<std::string> lines;
  };
  const std::string ds = "DATASET\nOBJTYPE \"mesh2d\"\n";
  const std::vector<stop_case> cases = {
      {"missing file", "none.dat", "", {"ERROR: Unable to find Initial Condition File:", dir.file("none.dat")}},
      {"one value short", "short.dat", ds + "BEGSCL\nND 5\nNAME \"WSE\"\nTS 0 1.0\n1 2 3 4 5\nENDDS\n",
       {"ERROR: Invalid initial conditions size", "  Size of dataset does not match grid.",
        "  File: " + dir.file("short.dat"), "  Dataset: WSE", "  It holds 5 values per time step; the grid has 6 cells"}},
      {"velocity one value short", "vshort.dat", ds + "BEGVEC\nND 5\nNAME \"Water_Velocity\"\nTS 0 1.0\n"
                                                      "1 1 2 2 3 3 4 4 5 5\nENDDS\n",
       {"ERROR: Invalid initial conditions size", "  Size of dataset does not match grid"}},
      {"no time step", "nostep.dat", ds + "BEGSCL\nND 6\nNAME \"WSE\"\nENDDS\n",
       {"ERROR: Initial condition dataset holds no time step: WSE", "  File: " + dir.file("nostep.dat")}},
      {"nothing usable", "depth.dat", ds + "BEGSCL\nND 6\nNAME \"Depth\"\nTS 0 1.0\n1 2 3 4 5 6\nENDDS\n",
       {"ERROR: No initial conditions found in: " + dir.file("depth.dat"),
        "  The file holds no water level and no velocity dataset"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    if (!c.text.empty()) dir.write(c.file, c.text);
    run->hotstart.ic_file = dir.file(c.file);
    EXPECT_THROW(read_initial_cond(*run), fatal_stop);
    EXPECT_TRUE(console_has(c.lines)) << console.out.str();
  }
}

// A model data file that cannot be read stops with the reason: a dataset
// of another grid's size (checked before any value is read, the first
// values would otherwise be taken), a step its times promise but its
// values lack, a scalar where a vector belongs.
TEST_F(HotstartReader, UnreadableFilesGiveTheReason) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  struct stop_case {
    std::string name, lines;
    std::vector<std::string> expected;
  };
  const std::string file = "   File: " + dir.file("ic.h5");
  const std::vector<stop_case> cases = {
      {"seven values for six cells",
       "    dataset(f, 'Datasets/Water_Elevation', 'SCALAR', [np.arange(1, 8) * 1.25], [1.0])\n",
       {"ERROR: Dataset does not fit the grid", file, "   Path: Datasets/Water_Elevation",
        "   It holds 7 values per time step; the grid has 6 cells", "   A dataset belongs to the grid it was written on"}},
      {"five current pairs for six cells",
       "    dataset(f, 'Datasets/Current_Velocity', 'VECTOR', [np.ones((5, 2))], [1.0])\n",
       {"ERROR: Dataset does not fit the grid", file, "   Path: Datasets/Current_Velocity",
        "   It holds 5 values per time step; the grid has 6 cells"}},
      {"two times, one step of values",
       "    dataset(f, 'Datasets/Water_Elevation', 'SCALAR', [" + level_values + "], [1.0])\n"
       "    del f['Datasets/Water_Elevation/Times']\n"
       "    f['Datasets/Water_Elevation'].create_dataset('Times', data=np.array([1.0, 2.0]))\n",
       {"ERROR: Could not read last time step scalar values from", file, "   Path: Datasets/Water_Elevation",
        "   Time step: 2", "   Reason: time step 2 lies beyond the 1 stored"}},
      {"a scalar current",
       "    dataset(f, 'Datasets/Current_Velocity', 'SCALAR', [np.ones(6)], [1.0])\n",
       {"ERROR: Could not read last time step vector values from", file, "   Path: Datasets/Current_Velocity",
        "   Reason: it is a scalar dataset, not a vector one"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    ASSERT_TRUE(h5(c.lines));
    EXPECT_THROW(read_initial_cond(*run), fatal_stop);
    EXPECT_TRUE(console_has(c.expected)) << console.out.str();
    // Nothing was taken from the file.
    EXPECT_EQ(run->flow.eta(1), unread);
    EXPECT_EQ(run->flow.u(1), unread);
  }
}

TEST_F(HotstartReader, AsciiInitialConditions) {
  const std::string ds = "DATASET\nOBJTYPE \"mesh2d\"\n";
  // Two steps of WSE after a Depth dataset; the level of step 2 is taken.
  dir.write("ic.dat", ds + "BEGSCL\nND 6\nNAME \"Depth\"\nTS 0 1.0\n9 9 9 9 9 9\nENDDS\n" +
                          "BEGSCL\nND 6\nNAME \"WSE\"\nTS 0 1.0\n0 0 0 0 0 0\nTS 0 2.0\n1 2 3 4 5 6\nENDDS\n" +
                          "BEGSCL\nND 6\nNAME \"Water_Level\"\nTS 0 1.0\n7 7 7 7 7 7\nENDDS\n");
  run->hotstart.ic_file = dir.file("ic.dat");
  read_initial_cond(*run);
  const flow_state& f = run->flow;
  EXPECT_EQ(active(f.eta), (std::vector<real>{1, 2, 4, 5, 6}));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(f.p(i), 9.81f * f.eta(i));
  EXPECT_EQ(active(f.u), std::vector<real>(5, unread));
  EXPECT_EQ(active(f.iwet), std::vector<int>(5, 7));
  EXPECT_EQ(run->hotstart.ic_time, -999.0f);
  EXPECT_EQ(count("WARNING: No water level in initial condition file: " + dir.file("ic.dat")), 0);

  // "Depth" then "Water_Level": the water level; a velocity with status flags.
  fresh();
  const flow_state& f2 = run->flow;
  dir.write("ic2.dat", ds + "BEGSCL\nND 6\nNAME \"Depth\"\nTS 0 1.0\n9 9 9 9 9 9\nENDDS\n" +
                           "BEGSCL\nND 6\nNAME \"Water_Level\"\nTS 0 1.0\n3 3 3 3 3 3\nENDDS\n" +
                           "BEGVEC\nND 6\nNAME \"Depth-Averaged_Velocity\"\nTS 1 1.0\n1 0 1 1 0 1\n"
                           "1 2 1 2 1 2 1 2 1 2 1 2\nENDDS\n");
  run->hotstart.ic_file = dir.file("ic2.dat");
  read_initial_cond(*run);
  EXPECT_EQ(active(f2.eta), std::vector<real>(5, 3.0f));
  EXPECT_EQ(active(f2.iwet), (std::vector<int>{1, 0, 1, 0, 1}));
  EXPECT_EQ(active(f2.u), (std::vector<real>{1, 0, 1, 0, 1}));
  EXPECT_EQ(active(f2.v), (std::vector<real>{2, 0, 2, 0, 2}));

  // A velocity alone warns that the levels stay.
  fresh();
  dir.write("ic3.dat", ds + "BEGVEC\nND 6\nNAME \"Current_Velocity\"\nTS 0 1.0\n"
                            "1 2 1 2 1 2 1 2 1 2 1 2\nENDDS\n");
  run->hotstart.ic_file = dir.file("ic3.dat");
  read_initial_cond(*run);
  EXPECT_TRUE(console_has({"WARNING: No water level in initial condition file: " + dir.file("ic3.dat"),
                           "  Water levels keep their start values"}));
  EXPECT_EQ(active(run->flow.eta), std::vector<real>(5, unread));
}

TEST_F(HotstartReader, CompletionStartTimeAndWetDry) {
  struct time_case {
    real ic_time, last_output, hours;
  };
  for (const time_case& c : {time_case{12.0f, 11.5f, 12.0f}, time_case{-999.0f, 30.0f, 30.0f},
                             time_case{0.0f, 11.5f, 0.0f}, time_case{-999.0f, -1.0f, 0.0f}}) {
    SCOPED_TRACE(c.ic_time);
    fresh();
    run->hotstart.ic_time = c.ic_time;
    run->hotstart.last_output_time = c.last_output;
    hotstart_init(*run);
    EXPECT_EQ(run->clock.time_hours, c.hours);
    EXPECT_EQ(run->clock.time, 3600.0f * c.hours);
    EXPECT_EQ(run->clock.time_start, 3600.0f * c.hours);
    EXPECT_EQ(run->clock.time_dp, 3600.0 * c.hours);
    EXPECT_EQ(run->hotstart.hs_start_time, c.hours);
  }
  EXPECT_TRUE(console_has({"   Hot Start Time:        0.000 hours", "   Last Output Time:     -1.000 hours",
                           " *** Hot Start Initialization Complete ***"}));

  // Cell 1: p = 9.81 over zb 0.96 is dry; cell 2: depth exactly the limit.
  for (bool pressure_read : {false, true}) {
    SCOPED_TRACE(pressure_read);
    fresh();
    flow_state& f = run->flow;
    grid_geometry& g = run->geometry;
    run->hotstart.pressure_read = pressure_read;
    f.p.fill(9.81f * 20.0f);
    f.u.fill(0.5f);
    f.v.fill(0.5f);
    g.zb(1) = 0.96f;
    f.p(1) = 9.81f;
    const real limit = 0.05f + 1.0e-5f;
    g.zb(2) = 0.0f;
    f.p(2) = limit / 0.101936795f;
    while (0.101936795f * f.p(2) < limit) f.p(2) = std::nextafter(f.p(2), 100.0f);
    while (0.101936795f * std::nextafter(f.p(2), 0.0f) >= limit) f.p(2) = std::nextafter(f.p(2), 0.0f);
    ASSERT_EQ(0.101936795f * f.p(2) - g.zb(2), limit);
    hotstart_init(*run);
    flow_hotstart(*run);
    EXPECT_EQ(f.iwet(1), 0);
    EXPECT_EQ(f.eta(1), -999.0f);
    EXPECT_EQ(f.h(1), 0.05f);
    EXPECT_EQ(f.u(1), 0.0f);
    EXPECT_EQ(f.uv(1), 0.0f);
    EXPECT_NEAR(f.p(1), pressure_read ? 9.81 : 9.907119, 2e-6);
    EXPECT_EQ(f.iwet(2), 1);
    EXPECT_EQ(f.h(2), limit);
    EXPECT_FLOAT_EQ(f.uv(3), std::sqrt(0.5f));
    EXPECT_EQ(f.p1(1), f.p(1));
    EXPECT_EQ(f.iwet1(2), 1);
  }
}

// Boundary start values: a dry boundary cell starts at the level its
// pressure gives, never -999; ghost cells copy the cell inside, but for
// their bed, which stays as the grid made it unless the bed moves.
TEST_F(HotstartReader, CompletionGhostCellsAndBoundaryStartValues) {
  flow_state& f = run->flow;
  grid_geometry& g = run->geometry;
  // A water level string on active cells 2 and 5 with their ghost faces.
  bnd_lists& b = run->bnd;
  int face2 = 0, face5 = 0;
  for (int k = 1; k <= g.nfacemax; ++k) {
    if (g.cell2cell(k, 2) > g.ncells) face2 = k;
    if (g.cell2cell(k, 5) > g.ncells) face5 = k;
  }
  ASSERT_GT(face2, 0);
  ASSERT_GT(face5, 0);
  b.wse_bnd = array1<wse_bnd_record>(1);
  b.nwse = 1;
  wse_bnd_record& r = b.wse_bnd(1);
  r.ncells = 2;
  r.cells = std::make_shared<array1<int>>(2);
  r.faces = std::make_shared<array1<int>>(2);
  (*r.cells)(1) = 2;
  (*r.cells)(2) = 5;
  (*r.faces)(1) = face2;
  (*r.faces)(2) = face5;
  b.bnd_string = array1<bnd_string_record>(1);
  b.bnd_string(1) = {bnd_wse, 2, *r.cells, *r.faces};
  f.p.fill(9.81f);  // level 1 m over beds -k: wet, apart from cell 5 below
  f.u.fill(0.25f);
  f.v.fill(0.0f);
  g.zb(5) = 2.0f;
  // The bed beyond cell 2 as the grid made it, before a structure (a
  // rubble mound's base) set the bed of cell 2.
  const int ghost2 = g.cell2cell(face2, 2);
  g.zb(ghost2) = -3.0f;
  hotstart_init(*run);
  flow_hotstart(*run);
  bnd_start_values(*run);
  EXPECT_EQ(f.iwet(5), 0);
  EXPECT_EQ(r.wse_start(1), 0.101936795f * 9.81f);
  EXPECT_EQ(r.wse_start(2), 0.101936795f * f.p(5));
  EXPECT_NEAR(r.wse_start(2), 2.0499, 1e-5);
  EXPECT_EQ(f.u(ghost2), 0.25f);
  EXPECT_EQ(f.eta(ghost2), f.eta(2));
  EXPECT_EQ(g.zb(ghost2), -3.0f);
  EXPECT_FLOAT_EQ(f.h(ghost2), 4.0f);

  // Where the bed moves, every sediment step has the ghost's bed follow
  // the cell inside, and so does the start.
  run->sediment.settings.calc_sed = true;
  flow_hotstart(*run);
  EXPECT_EQ(g.zb(ghost2), g.zb(2));
  EXPECT_EQ(f.h(ghost2), f.h(2));
}

namespace {

// Sediment of `nsed` classes in `layers` bed layers on the hand grid, every
// array at 0 and the class limits given (m).
void sediment(model_run& r, int nsed, int layers, const std::vector<real>& limits = {}) {
  const int n = r.geometry.ncellsD;
  sediment_records& s = r.sediment;
  s.settings.calc_sed = true;
  s.settings.single_size = nsed == 1;
  s.settings.nsed = nsed;
  s.settings.nlayers = layers;
  s.conc.Ctk = array2<real>(n, nsed, 0.0f);
  s.bed.db = array2<real>(n, layers, 0.0f);
  s.bed.pbk = array3<real>(n, nsed, layers, 0.0f);
  s.classes.dlim = array1<real>(nsed + 1, 0.0f);
  s.classes.diam = array1<real>(nsed, 0.0f);
  for (int j = 1; j <= static_cast<int>(limits.size()); ++j) s.classes.dlim(j) = limits[j - 1];
  for (int k = 1; k <= nsed && !limits.empty(); ++k)
    s.classes.diam(k) = std::sqrt(s.classes.dlim(k) * s.classes.dlim(k + 1));
}

}  // namespace

// The writer's file of three classes and two layers reads back bit for bit.
TEST_F(HotstartReader, SedimentAndBedReadBack) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const int n = run->geometry.ncellsD;
  sediment(*run, 3, 2, {1e-4f, 2e-4f, 4e-4f, 8e-4f});
  flow_state& f = run->flow;
  f.iwet.fill(1);
  f.p.fill(9.81f);
  f.eta.fill(1.0f);
  f.u.fill(0.0f);
  f.v.fill(0.0f);
  for (int i = 1; i <= n; ++i) {
    run->geometry.zb(i) = -1.0f - 0.1f * static_cast<real>(i);
    for (int k = 1; k <= 3; ++k) run->sediment.conc.Ctk(i, k) = 0.3f * static_cast<real>(k) + 0.01f * i;
    for (int l = 1; l <= 2; ++l) {
      run->sediment.bed.db(i, l) = 0.07f * static_cast<real>(l) + 0.001f * i;
      for (int k = 1; k <= 3; ++k) run->sediment.bed.pbk(i, k, l) = 0.1f * k + 0.03f * l + 0.001f * i;
    }
  }
  run->hotstart.hs_file = dir.file("sed.h5");
  run->clock.time_hours = 1.5f;
  hotstart_write_now(*run);
  const sediment_records before = run->sediment;
  const array1<real> zb_before = run->geometry.zb;

  fresh();
  sediment(*run, 3, 2, {1e-4f, 2e-4f, 4e-4f, 8e-4f});
  run->hotstart.ic_file = dir.file("sed.h5");
  read_initial_cond(*run);
  sed_hotstart_bed(*run);
  const sediment_records& s = run->sediment;
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(run->geometry.zb(i), zb_before(i));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(s.conc.Ctk(i, k), before.conc.Ctk(i, k));
    for (int l = 1; l <= 2; ++l) {
      EXPECT_EQ(s.bed.db(i, l), before.bed.db(i, l));
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(s.bed.pbk(i, k, l), before.bed.pbk(i, k, l));
    }
    EXPECT_EQ(s.bed.pbk1(i, 2), s.bed.pbk(i, 2, 1));
    EXPECT_EQ(s.bed.db1(i, 2), s.bed.db(i, 2));
    EXPECT_EQ(s.conc.Ctk1(i, 3), s.conc.Ctk(i, 3));
  }
  EXPECT_FALSE(run->hotstart.eq_conc_flag);
  int messages = 0;
  for (const auto& l : lines()) messages += l.rfind("Read bed layer thickness: Datasets/", 0) == 0;
  EXPECT_EQ(messages, 8);
  EXPECT_TRUE(console_has({"Read bed layer thickness: Datasets/Thickness_(2)"}));
  EXPECT_TRUE(console_has({"Read bed layer thickness: Datasets/Fraction_3(2)"}));
  EXPECT_TRUE(console_has({"Read initial water depths: Datasets/Depth"}));
}

TEST_F(HotstartReader, SedimentDefaultsAndEquilibrium) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string flow = "    dataset(f, 'Datasets/Water_Elevation', 'SCALAR', [np.ones(6)], [1.0])\n"
                           "    dataset(f, 'Datasets/Current_Velocity', 'VECTOR', [np.zeros((6, 2))], [1.0])\n";
  // Two classes, three layers: no thicknesses, top-layer fractions 0.25 and
  // 0.75, a total concentration of 2 kg/m^3.
  ASSERT_TRUE(h5(flow +
                 "    for l in (1, 2, 3):\n"
                 "        dataset(f, 'Datasets/Fraction_1(%d)' % l, 'SCALAR', [0.25 * np.ones(6)], [1.0])\n"
                 "        dataset(f, 'Datasets/Fraction_2(%d)' % l, 'SCALAR', [0.75 * np.ones(6)], [1.0])\n"
                 "    dataset(f, 'Datasets/Concentration', 'SCALAR', [2 * np.ones(6)], [1.0])\n"));
  sediment(*run, 2, 3, {1e-4f, 2e-4f, 4e-4f});
  read_initial_cond(*run);
  sed_hotstart_bed(*run);
  const sediment_records& s = run->sediment;
  EXPECT_TRUE(console_has({"WARNING: Unable to find depths", "   Using grid depths as depths"}));
  EXPECT_TRUE(console_has({"WARNING: Unable to find initial bed layer thickness",
                           "  Setting thickness of layers to maximum thickness except for mixing layer thickness"}));
  EXPECT_TRUE(console_has({" Read sediment concentration: Datasets/Concentration"}));
  for (int i : {1, 5, 6}) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(s.bed.db(i, 1), 0.01f);
    EXPECT_FLOAT_EQ(s.bed.db(i, 2), 0.49f);
    EXPECT_FLOAT_EQ(s.bed.db(i, 3), 0.5f);
  }
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(s.conc.Ctk(i, 1), 0.5f);
    EXPECT_EQ(s.conc.Ctk(i, 2), 1.5f);
    EXPECT_EQ(s.conc.Ctkstar(i, 2), 1.5f);
    // 0.2 x 2^(1/3) and 0.2 x 2^0.86667 mm by log-linear interpolation.
    EXPECT_NEAR(s.bed.d50(i), 0.2e-3 * std::cbrt(2.0), 1e-10);
    EXPECT_NEAR(s.bed.d90(i), 0.2e-3 * std::pow(2.0, 13.0 / 15.0), 1e-10);
  }
  EXPECT_NEAR(s.classes.dlimln(2), std::log(2e-4), 1e-6);

  // One class concentration of two: every class at its equilibrium value.
  fresh();
  ASSERT_TRUE(h5(flow +
                 "    for k in (1, 2): dataset(f, 'Datasets/Fraction_%d(1)' % k, 'SCALAR', [0.5 * np.ones(6)], "
                 "[1.0])\n"
                 "    dataset(f, 'Datasets/Concentration_1', 'SCALAR', [3 * np.ones(6)], [1.0])\n"));
  sediment(*run, 2, 1, {1e-4f, 2e-4f, 4e-4f});
  read_initial_cond(*run);
  sed_hotstart_bed(*run);
  EXPECT_TRUE(run->hotstart.eq_conc_flag);
  EXPECT_TRUE(console_has({"WARNING: Unable to find initial sediment concentrations",
                           "   Setting initial sediment concentrations to equilibrium concentration"}));
  EXPECT_EQ(run->sediment.conc.Ctk(2, 1), 3.0f);
  const int n = run->geometry.ncellsD;
  // No formula runs (a code outside 1 to 5): the completion takes the
  // capacities set here.
  run->sediment.settings.transport_formula = 0;
  run->sediment.conc.CtstarP = array2<real>(n, 2, 0.0f);
  for (int i = 1; i <= n; ++i) {
    run->sediment.conc.CtstarP(i, 1) = 4.0f;
    run->sediment.conc.CtstarP(i, 2) = 6.0f;
  }
  hotstart_init(*run);
  sed_hotstart_complete(*run);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(run->sediment.conc.Ctk(i, 1), 2.0f);
    EXPECT_EQ(run->sediment.conc.Ctk(i, 2), 3.0f);
    EXPECT_EQ(run->sediment.conc.Ctk1(i, 2), 3.0f);
  }
}

// Without the fractions the bed follows the percentile datasets (mm in the
// file): a log-normal about D50 of the first layer's sigma, or through D35,
// D50 and D90. Four classes of equal width in ln d, symmetric about 0.3 mm,
// put the median of either fit on 0.3 mm exactly; a total concentration
// spreads over the fitted top layer. Without a complete set the bed keeps
// the composition it had.
TEST_F(HotstartReader, SedimentBedFromPercentiles) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  const std::string flow = "    dataset(f, 'Datasets/Water_Elevation', 'SCALAR', [np.ones(6)], [1.0])\n"
                           "    dataset(f, 'Datasets/Current_Velocity', 'VECTOR', [np.zeros((6, 2))], [1.0])\n"
                           "    dataset(f, 'Datasets/Concentration', 'SCALAR', [2 * np.ones(6)], [1.0])\n";
  const auto mm = [](const char* name, double value) {
    return std::string("    dataset(f, 'Datasets/") + name + "', 'SCALAR', [" + std::to_string(value) +
           " * np.ones(6)], [1.0])\n";
  };
  struct percentile_case {
    std::string name, lines;
    bool fitted;
    std::vector<std::vector<std::string>> messages;
  };
  const std::vector<percentile_case> cases = {
      {"D50 and sigma", mm("D50", 0.3), true,
       {{"WARNING: Unable to find initial D35 dataset"},
        {"Read D50 dataset", "   Calculating bed composition based on D50 dataset and standard deviation"}}},
      {"D35, D50 and D90", mm("D35", 0.2) + mm("D50", 0.3) + mm("D90", 0.6), true,
       {{"Read D90 dataset: Datasets/D90"},
        {"  Read initial D35, D50 and D90 datasets",
         "    Calculating bed composition based on D35, D50, and D90 datasets"}}},
      {"D35 and D50 without D90", mm("D35", 0.2) + mm("D50", 0.3), false,
       {{"WARNING: Unable to find initial D90 dataset",
         "  The bed composition is not calculated from D35, D50 and D90"}}},
      {"no percentile", "", false,
       {{"WARNING: Unable to find initial D35 dataset"}, {"WARNING: Unable to find initial D50 dataset"}}},
  };
  const std::vector<real> limits = {0.075e-3f, 0.15e-3f, 0.3e-3f, 0.6e-3f, 1.2e-3f};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    ASSERT_TRUE(h5(flow + c.lines));
    sediment(*run, 4, 2, limits);
    run->sediment.layer_table = sed_layer_table(1);
    run->sediment.layer_table(1).sigma = 1.6f;
    for (int i = 1; i <= 5; ++i) run->sediment.bed.pbk(i, 2, 1) = 1.0f;
    const sed_class_props classes = run->sediment.classes;
    read_initial_cond(*run);
    sed_hotstart_bed(*run);
    const sediment_records& s = run->sediment;
    EXPECT_TRUE(console_has({"WARNING: Problem reading bed composition",
                             "  Setting the bed composition to the default values"}));
    for (const auto& m : c.messages) EXPECT_TRUE(console_has(m)) << m.front();
    for (int i = 1; i <= 5; ++i) {
      SCOPED_TRACE(i);
      if (c.fitted) {
        EXPECT_NEAR(s.bed.d50(i), 0.3e-3, 1e-9);
        EXPECT_GT(s.bed.d90(i), s.bed.d50(i));
        EXPECT_FLOAT_EQ(s.bed.pbk(i, 1, 1), s.bed.pbk(i, 4, 1));
        EXPECT_FLOAT_EQ(s.bed.pbk(i, 2, 1), s.bed.pbk(i, 3, 1));
        EXPECT_GT(s.bed.pbk(i, 2, 1), s.bed.pbk(i, 1, 1));
      } else {
        EXPECT_EQ(s.bed.pbk(i, 1, 1), 0.0f);
        EXPECT_EQ(s.bed.pbk(i, 2, 1), 1.0f);
        EXPECT_NEAR(s.bed.d50(i), std::sqrt(0.15e-3 * 0.3e-3), 1e-9);
      }
      for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(s.bed.pbk(i, k, 2), c.fitted ? s.bed.pbk(i, k, 1) : 0.0f);
        EXPECT_EQ(s.conc.Ctk(i, k), s.bed.pbk(i, k, 1) * 2.0f);
        EXPECT_EQ(s.bed.pbk1(i, k), s.bed.pbk(i, k, 1));
      }
    }
    for (int j = 1; j <= 5; ++j) EXPECT_FLOAT_EQ(s.classes.dlim(j), classes.dlim(j));
    for (int k = 1; k <= 4; ++k) EXPECT_FLOAT_EQ(s.classes.diam(k), classes.diam(k));
  }
}

// A hot start whose bed comes from D50 alone, for a first layer that the
// cards gave without SIGMA (by class fractions, say): the log-normal fit
// has no deviation to work with, and the start stops naming the missing
// card, as a cold start does, instead of a bed of NaN fractions; the file
// is left as it was.
TEST_F(HotstartReader, SedimentBedFromD50WithoutSigmaStops) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  ASSERT_TRUE(h5("    dataset(f, 'Datasets/Water_Elevation', 'SCALAR', [np.ones(6)], [1.0])\n"
                 "    dataset(f, 'Datasets/Current_Velocity', 'VECTOR', [np.zeros((6, 2))], [1.0])\n"
                 "    dataset(f, 'Datasets/D50', 'SCALAR', [0.3 * np.ones(6)], [1.0])\n"));
  sediment(*run, 4, 2, {0.075e-3f, 0.15e-3f, 0.3e-3f, 0.6e-3f, 1.2e-3f});
  run->sediment.layer_table = sed_layer_table(1);  // its sigma as the defaults leave it
  const test::file_guard guard({run->hotstart.ic_file});
  read_initial_cond(*run);
  EXPECT_THROW(sed_hotstart_bed(*run), fatal_stop);
  const auto all = lines();
  const auto at = std::find(all.begin(), all.end(), "ERROR: Could not determine bed layer composition mode for");
  ASSERT_GE(all.end() - at, 4) << console.out.str();
  EXPECT_EQ(test::tokens(at[1]), (std::vector<std::string>{"Bed", "Layer:", "1"}));
  EXPECT_EQ(at[2], "  The hot start file gives D50 but the layer has no SIGMA (SEDIMENT_STANDARD_DEVIATION)");
  EXPECT_EQ(at[3], "  File: " + run->hotstart.ic_file);
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(std::isnan(run->sediment.bed.pbk(i, 1, 1)));
  EXPECT_TRUE(guard.unchanged());
}
