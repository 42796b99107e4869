// The hot start file's datasets with sediment and salinity, written
// directly on the hand grid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../output/h5_check.h"
#include "frame/diag.h"
#include "frame/input_files.h"
#include "input/hotstart.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/hand_grid.h"

using namespace xur;

namespace {

// Fixture for a run on the hand grid with every cell wet and no flow. Each test changes the run's
// records, calls hotstart_write_now, and then checks either the dataset names collected by the
// hook or the file on disk.
struct HotstartWriter : ::testing::Test, xur::test::captured_run {
  // Names in the order the hook receives them. They accumulate over writes, so a test that writes
  // again for a new comparison clears them first.
  std::vector<std::string> names;

  HotstartWriter() : captured_run("hswriter") {
    // The grid comes first because ncellsD, read next, sizes all the flow arrays.
    xur::test::fill_hand_grid(run->grid, run->geometry);
    const int n = run->geometry.ncellsD;
    flow_state& f = run->flow;
    f.iwet = array1<int>(n, 1);
    f.p = f.eta = f.u = f.v = array1<real>(n, 0.0f);
    run->hotstart.hs_file = dir.file("Hot_Start.h5");
    // 1.5 is exact in binary, so the Times check can compare for equality.
    run->clock.time_hours = 1.5f;
    // The specified datasets; what a continued run carries follows under
    // Cells/ (tests/driver/test_restart.cpp).
    run->hotstart.write_hook = [this](const std::string& name) {
      // rfind with position 0 is a prefix test: "Cells/..." returns 0 and is left out, while
      // "Depth" returns npos and is kept.
      if (name.rfind("Cells/", 0) != 0) names.push_back(name);
    };
  }
  // Sediment with `nsed` classes and `layers` bed layers: Ctk = class,
  // db = 0.1 layer, pbk = class / 10 + layer / 100 in every cell.
  void sediment(int nsed, int layers) {
    // May be called more than once in a test: the settings and all three arrays are replaced, so
    // nothing of an earlier class or layer count remains. With layers = 0 the layer loop does not
    // run and only Ctk is filled.
    const int n = run->geometry.ncellsD;
    sediment_records& s = run->sediment;
    s.settings.calc_sed = true;
    s.settings.nsed = nsed;
    s.settings.nlayers = layers;
    s.conc.Ctk = array2<real>(n, nsed, 0.0f);
    s.bed.db = array2<real>(n, layers, 0.0f);
    s.bed.pbk = array3<real>(n, nsed, layers, 0.0f);
    for (int i = 1; i <= n; ++i) {
      for (int k = 1; k <= nsed; ++k) s.conc.Ctk(i, k) = static_cast<real>(k);
      for (int l = 1; l <= layers; ++l) {
        s.bed.db(i, l) = 0.1f * static_cast<real>(l);
        // Class and layer weigh differently, so swapped indices show up: class 3 in layer 2 gives
        // 0.3 + 0.02 = 0.32, class 2 in layer 3 would give 0.23.
        for (int k = 1; k <= nsed; ++k) s.bed.pbk(i, k, l) = 0.1f * static_cast<real>(k) + 0.01f * static_cast<real>(l);
      }
    }
  }
};

// Numbers are not padded, so 12 gives stem1 to stem12; n = 0 gives an empty list.
std::vector<std::string> numbered(const std::string& stem, int n) {
  std::vector<std::string> out;
  for (int k = 1; k <= n; ++k) out.push_back(stem + std::to_string(k));
  return out;
}

}  // namespace

TEST_F(HotstartWriter, SedimentAndSalinityDatasetsInOrder) {
  const std::vector<std::string> flow = {"Water_Pressure", "Water_Elevation", "Current_Velocity"};
  sediment(3, 2);
  run->sal_params.calc_sal = true;
  run->sal_state.sal = array1<real>(run->geometry.ncellsD, 35.0f);
  hotstart_write_now(*run);
  std::vector<std::string> want = flow;
  // The bed goes layer by layer, each thickness followed by its fractions for all classes. The
  // total is 3 flow + Depth + 3 concentrations + 2 x (1 + 3) bed + Salinity = 16, the count
  // checked in the file.
  for (const char* n : {"Depth", "Concentration_1", "Concentration_2", "Concentration_3", "Thickness_(1)",
                        "Fraction_1(1)", "Fraction_2(1)", "Fraction_3(1)", "Thickness_(2)", "Fraction_1(2)",
                        "Fraction_2(2)", "Fraction_3(2)", "Salinity"}) {
    want.push_back(n);
  }
  EXPECT_EQ(names, want);
  if (xur::test::have_python_h5py()) {
    // Values are laid out over the full grid of six positions. The third is land and holds -999,
    // so the fraction and thickness checks pick indices 0, 1, 3, 4 and 5.
    EXPECT_EQ(xur::test::h5_check(dir, run->hotstart.hs_file, R"(
d = f['Datasets']
check(len([k for k in d.keys() if k != 'Cells']) == 16, 'count')
check(d['Depth/Values'][()].tolist() == [[1, 2, -999, 4, 5, 6]], 'depth')
check(d['Concentration_2/Values'][()].tolist() == [[2, 2, -999, 2, 2, 2]], 'concentration')
check(attr(d['Concentration_2'], 'DatasetUnits') == 'kg/m^3', 'concentration units')
check(np.allclose(d['Fraction_3(2)/Values'][0][[0, 1, 3, 4, 5]], 0.32), 'fraction')
check(attr(d['Fraction_3(2)'], 'DatasetUnits') == 'none', 'fraction units')
check(np.allclose(d['Thickness_(2)/Values'][0][[0, 1, 3, 4, 5]], 0.2), 'thickness')
check(attr(d['Salinity'], 'DatasetUnits') == 'ppt', 'salinity units')
check(d['Salinity/Times'][()].tolist() == [1.5], 'times')
)"),
              "done\n");
  }

  names.clear();
  // The salinity array stays filled; clearing the flag alone must drop the dataset.
  run->sal_params.calc_sal = false;
  // A single class gets the plain name "Concentration" without a number, and its one layer adds no
  // thickness or fraction.
  sediment(1, 1);
  hotstart_write_now(*run);
  want = flow;
  want.insert(want.end(), {"Depth", "Concentration"});
  EXPECT_EQ(names, want);

  names.clear();
  // Twelve classes show that order follows the class number, with _10 after _9 and not after _1 as
  // in a text sort. No layers means no bed datasets.
  sediment(12, 0);
  hotstart_write_now(*run);
  want = flow;
  want.push_back("Depth");
  for (const auto& n : numbered("Concentration_", 12)) want.push_back(n);
  EXPECT_EQ(names, want);
}

// Every active cell carries its value: a dry cell keeps its pressure and
// the -999 level the flow model gives it.
TEST_F(HotstartWriter, DryCellsKeepTheirValues) {
  if (!xur::test::have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  flow_state& f = run->flow;
  // Each cell gets its own level, which shows where it lands: cell 3 has level 1.5 and pressure
  // 9.81 x 1.5 = 14.715, found at index 3, past the land position.
  for (int a = 1; a <= 5; ++a) {
    f.eta(a) = 0.5f * static_cast<real>(a);
    f.p(a) = 9.81f * f.eta(a);
    f.u(a) = 1.0f;
    f.v(a) = -1.0f;
  }
  // Set after the loop, which would otherwise overwrite cell 2. Its current stays (1, -1), and the
  // check expects that in the file although the cell is dry.
  f.iwet(2) = 0;
  f.eta(2) = -999.0f;
  f.p(2) = -1.5f;
  hotstart_write_now(*run);
  EXPECT_EQ(xur::test::h5_check(dir, run->hotstart.hs_file, R"(
d = f['Datasets']
check(np.allclose(d['Water_Pressure/Values'][0], [4.905, -1.5, -999, 14.715, 19.62, 24.525]), 'pressure')
check(d['Water_Elevation/Values'][()].tolist() == [[0.5, -999, -999, 1.5, 2.0, 2.5]], 'level')
check(d['Current_Velocity/Values'][0, 1].tolist() == [1, -1], 'dry current')
check(d['Current_Velocity/Values'][0, 2].tolist() == [-999, -999], 'land current')
)"),
            "done\n");
}

// The writer never replaces a file that is not a hot start file of its own.
TEST_F(HotstartWriter, AnotherFileOfTheNameStopsTheRun) {
  const std::string text = "not a hot start\n";
  dir.write("Hot_Start.h5", text);
  EXPECT_THROW(hotstart_write_now(*run), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Could not write hot start file: " + run->hotstart.hs_file}));
  EXPECT_EQ(xur::test::read_file(run->hotstart.hs_file), text);
  // The stop comes before any of the specified datasets is written.
  EXPECT_TRUE(names.empty());
}

// A temporary file of the writer's own name is what a killed write left,
// however little of it there is: it is replaced. Only when the run reads
// a file of that name is it not ours, and the write stops, leaving it.
TEST_F(HotstartWriter, ALeftoverTemporaryIsReplacedUnlessTheRunReadsIt) {
  const std::string temporary = run->hotstart.hs_file + ".writing";
  hotstart_write_now(*run);
  const std::string whole = xur::test::read_file(run->hotstart.hs_file);
  // Makes sure that half of the file, and the 500 bytes used below, are really partial copies.
  ASSERT_GT(whole.size(), 1000u);
  struct leftover {
    const char* name;
    std::string bytes;
  };
  // An HDF5 file starts with an 8-byte signature, so the second case has that and nothing more.
  for (const leftover& l : {leftover{"truncated", whole.substr(0, whole.size() / 2)},
                            leftover{"header only", whole.substr(0, 8)}, leftover{"empty", ""}}) {
    SCOPED_TRACE(l.name);
    dir.write("Hot_Start.h5.writing", l.bytes);
    run->clock.time_hours += 1.0f;
    EXPECT_NO_THROW(hotstart_write_now(*run));
    EXPECT_FALSE(xur::test::file_exists(temporary));
    EXPECT_TRUE(holds_hot_start(run->hotstart.hs_file));
  }

  const std::string kept = whole.substr(0, 500);
  dir.write("Hot_Start.h5.writing", kept);
  // Read again because the loop has rewritten the hot start file since `whole` was taken.
  const std::string before = xur::test::read_file(run->hotstart.hs_file);
  // Registered only now, since the writes in the loop had to succeed with the same temporary name.
  add_input_file(run->files.inputs, "INITIAL_CONDITION_FILE", temporary);
  EXPECT_THROW(hotstart_write_now(*run), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: An output of the run would replace one of its inputs: " + temporary,
                           "  It is named as an output by HOT_START_OUTPUT_FILE and as an input by "
                           "INITIAL_CONDITION_FILE"}));
  EXPECT_EQ(xur::test::read_file(temporary), kept);
  EXPECT_EQ(xur::test::read_file(run->hotstart.hs_file), before);
}
