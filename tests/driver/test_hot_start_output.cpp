// Hot start output of a flow run: when the file is written, what it holds,
// how it replaces the previous one, and that the start-up leaves an old
// one alone. The basin is a closed channel 10 km long with a block of land
// in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../output/h5_check.h"
#include "driver/flow_driver.h"
#include "flow_run_fixture.h"
#include "frame/fortran_format.h"
#include "input/hotstart.h"
#include "support/diag_capture.h"

using namespace xur;
using xur::test::flow_run_fixture;
using xur::test::closed_basin_grid;
using xur::test::h5_check;

namespace {

struct HotStartWrites : flow_run_fixture {
  struct write_at {
    int step;
    double seconds;
  };
  std::vector<write_at> writes;

  // A run of the basin with `text` after the example's cards; the hook
  // records the step of every hot start write.
  void run_basin(const std::string& text, std::function<double(double, double, double)> level = {}) {
    SetUp();
    options.start_level = std::move(level);
    writes.clear();
    cards(closed_basin_grid, text + "WATER_BALANCE ON\nEND_PARAMETERS\n");
    run->hotstart.write_hook = [this](const std::string& name) {
      if (name == "Water_Pressure") writes.push_back({run->clock.ntime, run->clock.time_dp});
    };
    flow_main(*run, options);
  }
  std::string hot_start() const { return dir.file("Hot_Start.h5"); }
  std::string temporary() const { return hot_start() + ".writing"; }
  int messages() const {
    int n = 0;
    for (const auto& l : lines()) n += l.rfind(" Writing Hotstart File at: ", 0) == 0;
    return n;
  }
  void skip_without_h5py() {
    if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  }
};

}  // namespace

// 6 x 900 s = 5400 s; with 7 s steps ceil(5400 / 7) = 772 steps, 5404 s:
// step 771 (5397 s) is more than a third of a step short.
TEST_F(HotStartWrites, WrittenOnceAtTheFirstStepThatReachesTheTime) {
  struct row {
    int dt, step;
    double seconds;
  };
  for (const row& r : {row{900, 6, 5400.0}, row{7, 772, 5404.0}}) {
    SCOPED_TRACE(r.dt);
    run_basin("HYDRO_TIMESTEP " + std::to_string(r.dt) + "\nDURATION_RUN 2\nHOT_START_TIME 1.5\n");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].step, r.step);
    EXPECT_DOUBLE_EQ(writes[0].seconds, r.seconds);
    const real hours = static_cast<real>(r.seconds / 3600.0);
    const std::string message = ff::list() << "Writing Hotstart File at: " << hours << " hrs";
    EXPECT_TRUE(console_has(xur::test::as_written({"", message}))) << console.out.str();
    EXPECT_EQ(messages(), 1);
    EXPECT_TRUE(xur::test::file_exists(hot_start()));
    EXPECT_FALSE(xur::test::file_exists(temporary()));
  }
  // The time reads back as the hot start time.
  run_basin("HYDRO_TIMESTEP 900\nDURATION_RUN 2\nHOT_START_TIME 1.5\n");
  for (const auto& l : lines()) {
    if (l.rfind(" Writing Hotstart File at: ", 0) != 0) continue;
    const auto t = xur::test::tokens(l);
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(std::stof(t[4]), 1.5f);
    EXPECT_EQ(t[5], "hrs");
  }
}

TEST_F(HotStartWrites, TheFileHoldsTheFlowState) {
  skip_without_h5py();
  // A level of -9 m leaves the shallow end (bed above -9 m, x < 2500 m) dry.
  run_basin("HYDRO_TIMESTEP 900\nDURATION_RUN 2\nHOT_START_TIME 1.5\nSTARTING_DATE_TIME 2014-05-06 00:00:00\n",
            [](double, double, double) { return -9.0; });
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(h5_check(dir, hot_start(), R"(
check(text(f['File Type'][()]) == 'Nolu', 'file type')
check(abs(float(np.asarray(f['File Version'][()]).ravel()[0]) - 2.0) < 1e-6, 'file version')
kinds = {'Water_Pressure': ('DATASET SCALAR', 'm^2/s^2'), 'Water_Elevation': ('DATASET SCALAR', 'm'),
         'Current_Velocity': ('DATASET VECTOR', 'm/s')}
# What a continued run carries besides them stands under Cells/.
check(sorted(f['Datasets'].keys()) == sorted(list(kinds) + ['Cells']), 'datasets ' + str(list(f['Datasets'].keys())))
for name, (kind, units) in kinds.items():
    g = f['Datasets/' + name]
    check(attr(g, 'Grouptype') == kind, name + ' kind')
    check(attr(g, 'DatasetUnits') == units, name + ' units')
    check(attr(g, 'TimeUnits') == 'Hours', name + ' time units')
    check(g['Times'][()].tolist() == [1.5], name + ' times')
    check(g['PROPERTIES/nullvalue'][()].tolist() == [-999.0], name + ' null')
    check(float(np.asarray(g.attrs['Reftime']).ravel()[0]) == 2456783.5, name + ' reftime')
    check(g['Values'].dtype == np.float32, name + ' float32')
check(int(np.asarray(f['Datasets/Current_Velocity'].attrs['LocalCoords']).ravel()[0]) == 1, 'local')
p = f['Datasets/Water_Pressure/Values'][()]
e = f['Datasets/Water_Elevation/Values'][()]
v = f['Datasets/Current_Velocity/Values'][()]
check(p.shape == (1, 1000) and e.shape == (1, 1000) and v.shape == (1, 1000, 2), 'shapes')
land = p[0] == -999.0
check(np.count_nonzero(land) == 20, 'land cells ' + str(np.count_nonzero(land)))
check(np.array_equal(v[0, :, 0] == -999.0, land) and np.array_equal(v[0, :, 1] == -999.0, land), 'vector pattern')
dry = (e[0] == -999.0) & ~land
wet = ~land & ~dry
check(np.count_nonzero(dry) > 0 and np.count_nonzero(wet) > 0, 'dry and wet cells')
check(np.allclose(p[0, dry], 9.81 * -9.0, rtol=1e-6), 'dry cells keep their pressure')
check(np.allclose(e[0, wet], -9.0, rtol=1e-6), 'level')
check(np.allclose(p[0, wet], 9.81 * e[0, wet].astype(np.float64), rtol=1e-6, atol=0), 'p = 9.81 eta')
)"),
            "done\n");
}

TEST_F(HotStartWrites, ARecurringIntervalReplacesTheFileEachTime) {
  run_basin("HYDRO_TIMESTEP 900\nDURATION_RUN 24\nHOT_START_INTERVAL 6\n");
  std::vector<double> at;
  for (const auto& w : writes) at.push_back(w.seconds / 3600.0);
  EXPECT_EQ(at, (std::vector<double>{6, 12, 18, 24}));
  EXPECT_EQ(messages(), 4);
  EXPECT_FALSE(xur::test::file_exists(temporary()));
  if (!xur::test::have_python_h5py()) return;
  EXPECT_EQ(h5_check(dir, hot_start(), "check(f['Datasets/Water_Elevation/Times'][()].tolist() == [24.0], 'times')"),
            "done\n");
}

// A run stopped in the middle of a write keeps the previous file whole
// and removes the unfinished temporary file; the next run takes over one
// that a killed run left.
TEST_F(HotStartWrites, AStoppedWriteLeavesThePreviousFile) {
  SetUp();
  cards(closed_basin_grid, "HYDRO_TIMESTEP 900\nDURATION_RUN 24\nHOT_START_INTERVAL 6\nEND_PARAMETERS\n");
  run->hotstart.write_hook = [this](const std::string& name) {
    if (name == "Water_Elevation" && run->clock.time_hours > 11.0f) throw fatal_stop();
  };
  EXPECT_THROW(flow_main(*run, options), fatal_stop);
  EXPECT_EQ(run->clock.ntime, 48);
  EXPECT_FALSE(xur::test::file_exists(temporary()));
  EXPECT_TRUE(holds_hot_start(hot_start()));
  if (xur::test::have_python_h5py()) {
    EXPECT_EQ(h5_check(dir, hot_start(), "check(f['Datasets/Current_Velocity/Times'][()].tolist() == [6.0], 't')"),
              "done\n");
  }
  dir.write("Hot_Start.h5.writing", "what a killed write left");
  run_basin("HYDRO_TIMESTEP 900\nDURATION_RUN 6\nHOT_START_INTERVAL 6\n");
  EXPECT_EQ(writes.size(), 1u);
  EXPECT_FALSE(xur::test::file_exists(temporary()));
  EXPECT_TRUE(holds_hot_start(hot_start()));
}

// Nothing removes an old hot start at start-up: not a cold start with hot
// start output that never reaches its time, nor one that stops before it
// has read its grid, nor a continued run or one without output. The file
// is left byte for byte.
TEST_F(HotStartWrites, StartUpLeavesAnOldHotStart) {
  struct row {
    std::string cards;
    bool stops;
  };
  const std::vector<row> rows = {
      {"HOT_START_TIME 10\n", false},
      {"HOT_START_TIME 10\nGRID_FILE missing_grid.h5\n", true},
      {"HOT_START_TIME 10\nINITIAL_CONDITION_FILE Hot_Start.h5\n", false},  // continues from it
      {"", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.cards);
    run_basin("HYDRO_TIMESTEP 900\nDURATION_RUN 0.25\nHOT_START_TIME 0.25\n");
    ASSERT_TRUE(holds_hot_start(hot_start()));
    const std::string before = xur::test::read_file(hot_start());
    if (r.stops) {
      EXPECT_THROW(run_basin("HYDRO_TIMESTEP 900\nDURATION_RUN 0.5\n" + r.cards), fatal_stop);
    } else {
      run_basin("HYDRO_TIMESTEP 900\nDURATION_RUN 0.5\n" + r.cards);
    }
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(xur::test::read_file(hot_start()), before);
  }
}

// A run continued from a hot start that is cut short, empty or no HDF5
// file stops with the reader's first lines and then why the file could not
// be opened: for a cut file, HDF5's own account of its length.
TEST_F(HotStartWrites, AContinuationFromACutHotStartSaysWhy) {
  run_basin("HYDRO_TIMESTEP 900\nDURATION_RUN 0.25\nHOT_START_TIME 0.25\n");
  const std::string whole = xur::test::read_file(hot_start());
  ASSERT_GT(whole.size(), 2000u);
  struct row {
    std::string text;
    std::string reason;
  };
  const std::vector<row> rows = {
      {whole.substr(0, 1500), "  HDF5: truncated file: eof = 1500, sblock->base_addr = 0, stored_eof = " +
                                   std::to_string(whole.size())},
      {"", "  The file is empty"},
      {"water levels\n", "  The file is not an HDF5 file, or is cut short before its first block"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.reason);
    dir.write("cut.h5", r.text);
    EXPECT_THROW(run_basin("HYDRO_TIMESTEP 900\nDURATION_RUN 0.5\nINITIAL_CONDITION_FILE cut.h5\n"), fatal_stop);
    EXPECT_TRUE(console_has({"ERROR: Could not open file:", " " + dir.file("cut.h5"), r.reason})) << console.out.str();
  }
}

// A run continued from a hot start must find in it what the longer run had
// at that time: two runs that pass the same time leave identical files.
TEST_F(HotStartWrites, RunsOfDifferentLengthsSaveTheSameState) {
  skip_without_h5py();
  const std::string tool = std::string(XUR_SOURCE_DIR) + "/tools/compare_hotstart.py";
  run_basin("HYDRO_TIMESTEP 900\nDURATION_RUN 1.5\nHOT_START_TIME 1.5\n");
  std::filesystem::copy_file(hot_start(), dir.file("short.h5"));
  run_basin("HYDRO_TIMESTEP 900\nDURATION_RUN 3\nHOT_START_TIME 1.5\n");
  auto r = xur::test::run_program({xur::test::python3, tool, dir.file("short.h5"), hot_start()}, dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "files agree\n");
  // The tool sees a file of another time.
  run_basin("HYDRO_TIMESTEP 900\nDURATION_RUN 3\nHOT_START_TIME 3\n");
  r = xur::test::run_program({xur::test::python3, tool, dir.file("short.h5"), hot_start()}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("Water_Elevation: times [1.5] against [3.0]"), std::string::npos) << r.output;
}
