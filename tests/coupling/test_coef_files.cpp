// The interpolation coefficient files: written on a first call, reused on
// a second, read back with Python's struct, rebuilt whenever the header or
// the signature tells another run, and guarded against files the run did
// not write and records out of range.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "coupling/coef_files.h"
#include "exchange_fixture.h"

using namespace xur;

namespace {

// Both grids are kept small so that every record can be compared, yet the turned origin at (-30,
// -10) still leaves some points unserved (n = -1), a case the record tests need.
const test::wave_grid_spec wave{5, 4, 12.0f, -30.0f, -10.0f, 10.0f, 4.0f};

struct CoefFiles : test::exchange_fixture {
  // A 6 x 4 grid of 10 m cells with its west column on a string, and the
  // wave grid above reaching beyond its west and south sides.
  void start() {
    // SetUp is called again by hand so that one test can play several runs: the run and the
    // console start afresh, while the folder keeps the coefficient files of the run before.
    // Without this the second run would find nothing to reuse.
    SetUp();
    flow_grid({"ni=6", "nj=4", "dx=10", "dy=10", "depth=const:5"}, test::west_string_block(dir, 6, 4));
    set_up(wave);
  }
  std::string flwav() { return ex().coef_file_flwav; }
  std::string wavfl() { return ex().coef_file_wavfl; }
  // The path a call took is read from its console message: this one tells of a build, reused() of
  // a file that was accepted. `what` is the direction as the message words it, "flow-to-wave" or
  // "wave-to-flow".
  bool calculated(const char* what) {
    return count(std::string("Calculating ") + what + " interpolation coefficients") > 0;
  }
  bool reused(const char* what) { return count(std::string("Reading ") + what + " interpolation coefficients") > 0; }
  // Messages are counted over the whole console text, so a test that builds and then calls again
  // within the same run must empty it in between, or the first build would be counted for the
  // second call.
  void clear_console() { console.out.str(""); }
};

// Overwrites the 4-byte integer at byte `at` of the file.
void patch(const std::string& path, long at, std::int32_t value) {
  // Opening for both reading and writing keeps the contents; out alone would truncate the file.
  // Only four bytes change, so the file's length and the record lengths around the value stay
  // valid.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(at);
  f.write(reinterpret_cast<const char*>(&value), 4);
}

// Decodes the file outside the C++ code, so that a mistake shared by its writer and its reader
// cannot hide. Gives one entry per printed line, split into words. A failed script is only
// recorded here; the callers' size assertions then end the test.
std::vector<std::vector<std::string>> python_records(const std::string& file, const char* kind) {
  const auto r = test::run_program({test::python3, XUR_SOURCE_DIR "/tests/coupling/coef_records.py", file, kind}, ".");
  EXPECT_EQ(r.status, 0) << r.output;
  std::vector<std::vector<std::string>> out;
  for (const auto& line : test::split_lines(r.output)) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    out.push_back(words);
  }
  return out;
}

}  // namespace

TEST_F(CoefFiles, FirstRunWritesSecondReadsTheSameCoefficients) {
  start();
  intp_coef_flwav(*run);
  EXPECT_TRUE(console_has({"", "Calculating flow-to-wave interpolation coefficients",
                           "    Extrapolation distance:    20.0000000      m"}));
  EXPECT_TRUE(console_has({"", "Saving flow-to-wave interpolation coefficients", ""}));
  intp_coef_wavfl(*run);
  EXPECT_TRUE(console_has({"Calculating wave-to-flow interpolation coefficients",
                           "    Extrapolation distance:    24.0000000      m"}));
  EXPECT_TRUE(console_has({"", "Saving wave-to-flow interpolation coefficients", ""}));
  EXPECT_TRUE(test::file_exists(dir.file("Intpcoef_flwav.bin")));
  // Copies, not references, because the next start() sets the run up again and the reader fills
  // the same arrays.
  const auto cells = ex().flwav_cells;
  const auto weights = ex().flwav_weights.vec();
  const auto ij = run->coupling.waves.wavfl_ij.vec();
  const auto wts = run->coupling.waves.wavfl_weights.vec();

  start();  // a second run on the same grids
  intp_coef_flwav(*run);
  intp_coef_wavfl(*run);
  EXPECT_TRUE(console_has({"", "Reading flow-to-wave interpolation coefficients", ""}));
  EXPECT_TRUE(console_has({"", "Reading wave-to-flow interpolation coefficients", ""}));
  EXPECT_FALSE(calculated("flow-to-wave"));
  EXPECT_FALSE(calculated("wave-to-flow"));
  EXPECT_EQ(count("  Percent complete: 100.00"), 0);
  // Slot 0 holds the point's count or code, and slots 1 to 4 its cells.
  for (int i = 1; i <= wave.ni; ++i)
    for (int j = 1; j <= wave.nj; ++j)
      for (int k = 0; k <= 4; ++k) EXPECT_EQ(ex().flwav_cells(k, i, j), cells(k, i, j));
  EXPECT_EQ(ex().flwav_weights.vec(), weights);
  EXPECT_EQ(run->coupling.waves.wavfl_ij.vec(), ij);
  EXPECT_EQ(run->coupling.waves.wavfl_weights.vec(), wts);
}

TEST_F(CoefFiles, PythonReadsEveryRecord) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "python3 missing";
  start();
  intp_coef_flwav(*run);
  intp_coef_wavfl(*run);

  const auto f = python_records(flwav(), "flwav");
  // Six header records, one line for each of the 5 x 4 wave points, and the closing END line.
  ASSERT_EQ(f.size(), 6u + 20u + 1u);
  EXPECT_EQ(f[0], (std::vector<std::string>{"TAG", "7"}));
  EXPECT_EQ(f[1], (std::vector<std::string>{"GM", std::to_string(run->grid.grid_mod_number)}));
  EXPECT_EQ(f[2], (std::vector<std::string>{"COUNTS", "24", std::to_string(g().ncellsD), "5", "4"}));
  EXPECT_EQ(std::stof(f[3][1]), 20.0f);
  EXPECT_EQ(f[4], (std::vector<std::string>{"NCELLMAX", "4"}));
  EXPECT_EQ(f[5], (std::vector<std::string>{"SIG", std::to_string(coef_signature(*run, true))}));
  int line = 6, unserved = 0;
  for (int i = 1; i <= wave.ni; ++i) {
    for (int j = 1; j <= wave.nj; ++j) {
      const auto& p = f[static_cast<std::size_t>(line++)];
      // A point with n = 0 or -1 still carries one cell and one weight, hence at least one of
      // each. A line has 4 + 2m words: 12 for n = 4, 6 for n = -1. The cells start at word 3 and
      // the weights at word 4 + m.
      const int n = ex().flwav_cells(0, i, j), m = std::max(n, 1);
      unserved += n == -1;
      ASSERT_EQ(p.size(), 2u + 2u * m + 2u) << i << " " << j;
      EXPECT_EQ(std::stoi(p[1]), n);
      for (int k = 1; k <= m; ++k) {
        EXPECT_EQ(std::stoi(p[2 + k]), ex().flwav_cells(k, i, j));
        EXPECT_EQ(std::stof(p[3 + m + k]), ex().flwav_weights(k, i, j));
      }
    }
  }
  EXPECT_GT(unserved, 0);  // written as -1, one cell and one weight
  EXPECT_EQ(f.back(), (std::vector<std::string>{"END", "0"}));

  const auto w = python_records(wavfl(), "wavfl");
  // This header has five records, as it has no NCELLMAX. One record follows for each flow cell up
  // to ncellsD, so the ghost cells are stored too; that of cell k is at index 4 + k.
  ASSERT_EQ(w.size(), 5u + std::size_t(g().ncellsD) + 1u);
  EXPECT_EQ(w[0], (std::vector<std::string>{"TAG", "6"}));
  EXPECT_EQ(w[2], (std::vector<std::string>{"COUNTS", "24", std::to_string(g().ncellsD), "5", "4"}));
  EXPECT_EQ(std::stof(w[3][1]), 24.0f);
  EXPECT_EQ(w[4], (std::vector<std::string>{"SIG", std::to_string(coef_signature(*run, false))}));
  for (int k = 1; k <= g().ncellsD; ++k) {
    const auto& c = w[static_cast<std::size_t>(4 + k)];
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(std::stoi(c[1]), run->coupling.waves.wavfl_ij(1, k));
    EXPECT_EQ(std::stoi(c[2]), run->coupling.waves.wavfl_ij(2, k));
    for (int m = 1; m <= 4; ++m) EXPECT_EQ(std::stof(c[3 + m]), run->coupling.waves.wavfl_weights(m, k));
  }

  // n = -1 reads back as -1.
  start();
  intp_coef_flwav(*run);
  EXPECT_TRUE(reused("flow-to-wave"));
  int again = 0;
  for (int i = 1; i <= wave.ni; ++i)
    for (int j = 1; j <= wave.nj; ++j) again += ex().flwav_cells(0, i, j) == -1;
  EXPECT_EQ(again, unserved);
}

// Distances given by a steering card: reused within 0.001 m (flow to wave)
// and 0.0001 m (wave to flow), compared in single precision.
TEST_F(CoefFiles, GivenDistancesWithinTheToleranceAreReused) {
  start();
  // With the distance taken from a card, the values set below are the ones compared with the file.
  // The method has to be set after start(), which renews the run.
  run->control.flwav_extrap_method = run->control.wavfl_extrap_method = xur::extrap_distance_card;
  run->control.flwav_extrap_dist = 20.0f;
  run->control.wavfl_extrap_dist = 24.0f;
  intp_coef_flwav(*run);
  intp_coef_wavfl(*run);
  // The files hold 20 and 24 throughout the accepted case, since reuse leaves them alone. So
  // 20.0009 is 0.0009 off and passes, while 20.0011 is 0.0011 off and rebuilds.
  const struct {
    real flwav, wavfl;
    bool reused;
  } cases[] = {{20.0009f, 24.00009f, true}, {20.0011f, 24.00011f, false}};
  for (const auto& c : cases) {
    clear_console();
    run->control.flwav_extrap_dist = c.flwav;
    run->control.wavfl_extrap_dist = c.wavfl;
    intp_coef_flwav(*run);
    intp_coef_wavfl(*run);
    EXPECT_EQ(reused("flow-to-wave"), c.reused) << c.flwav;
    EXPECT_EQ(calculated("flow-to-wave"), !c.reused) << c.flwav;
    EXPECT_EQ(reused("wave-to-flow"), c.reused) << c.wavfl;
    EXPECT_EQ(calculated("wave-to-flow"), !c.reused) << c.wavfl;
  }
}

// Whatever the header's counts do not show still forces a rebuild.
TEST_F(CoefFiles, AnotherGridRebuilds) {
  // Each change touches something one or both files depend on. ncellmax and the string's cells
  // matter to flow-to-wave alone, so the other file must still be reused. The count is patched at
  // byte 28: two records of 12 bytes come first, then the 4-byte length that opens the counts
  // record. The moved origin and the turned azimuth leave the counts alone, so only the signature
  // can tell them.
  const struct {
    const char* name;
    std::function<void(CoefFiles&)> change;
    bool flwav, wavfl;  // which files are rebuilt
  } cases[] = {
      {"ncellmax", [](CoefFiles& t) { t.g().ncellmax = 6, steer_setup(*t.run); }, true, false},
      {"grid modification number", [](CoefFiles& t) { t.run->grid.grid_mod_number = 3; }, true, true},
      {"cell count", [](CoefFiles& t) { patch(t.flwav(), 4 + 12 + 12, 25), patch(t.wavfl(), 4 + 12 + 12, 25); },
       true, true},
      {"wave origin 10 m east", [](CoefFiles& t) { t.ex().wave_x0 += 10.0f; }, true, true},
      {"wave azimuth 1 degree", [](CoefFiles& t) { t.ex().wave_azimuth += 1.0f; }, true, true},
      {"string cells", [](CoefFiles& t) { t.run->bnd.bnd_string(1).cells(1) = 2; }, true, false},
      {"no signature record",
       [](CoefFiles& t) {
         // The layout without the signature: the header, then the points.
         std::ifstream in(t.flwav(), std::ios::binary);
         std::string all((std::istreambuf_iterator<char>(in)), {});
         in.close();
         // The signature is the sixth record: four records of 12 bytes and the counts record of 24
         // come before it, 72 bytes in all. Its own 12 bytes are a 4-byte value between two 4-byte
         // lengths.
         all.erase(72, 12);
         std::ofstream(t.flwav(), std::ios::binary | std::ios::trunc) << all;
       },
       true, false},
  };
  for (const auto& c : cases) {
    // The last case may have left files of a changed run. The two calls after this start reuse or
    // rebuild them, so each change begins from a pair that fits the run.
    start();
    intp_coef_flwav(*run);
    intp_coef_wavfl(*run);
    c.change(*this);
    clear_console();
    intp_coef_flwav(*run);
    intp_coef_wavfl(*run);
    EXPECT_EQ(calculated("flow-to-wave"), c.flwav) << c.name;
    EXPECT_EQ(calculated("wave-to-flow"), c.wavfl) << c.name;
  }
}

TEST_F(CoefFiles, ForeignFileStopsTheRunAndStaysAsItWas) {
  start();
  // Plain text under the coefficient file's name is not taken for an outdated file: the run stops
  // and names it, where a rebuild would overwrite the user's data.
  const std::string text = "notes about the flow grid\n";
  dir.write("Intpcoef_flwav.bin", text);
  EXPECT_THROW(intp_coef_flwav(*run), fatal_stop);
  EXPECT_NE(console.out.str().find(flwav()), std::string::npos);
  EXPECT_EQ(test::read_file(flwav()), text);
}

TEST_F(CoefFiles, RecordsOutOfRangeStopNamingFileAndRecord) {
  // The offsets follow from the headers, 84 bytes for flow-to-wave and 72 for wave-to-flow, plus
  // the 4-byte length that opens a record. Record 7 is the first point's count, and its cells
  // follow 12 bytes later in record 8. In the other file record 6 holds the first cell's column
  // and row. A negative column or row is legal there, marking a cell outside the wave grid, so -5
  // is wrong for its size: there are only 4 rows.
  const struct {
    const char* name;
    bool flwav;
    long at;  // byte of the value in the file
    int value;
    const char* record;
  } cases[] = {
      {"a count above ncellmax", true, 84 + 4, 5, "Record 7"},
      {"a cell beyond ncellsD", true, 84 + 12 + 4, 9999, "Record 8"},
      {"a negative cell", true, 84 + 12 + 4, -3, "Record 8"},
      {"a wave column beyond the grid", false, 72 + 4, 6, "Record 6"},
      {"a wave row beyond the grid", false, 72 + 8, -5, "Record 6"},
  };
  for (const auto& c : cases) {
    // A fresh pair of files: the last case's file would stop this start.
    std::filesystem::remove(dir.file("Intpcoef_flwav.bin"));
    std::filesystem::remove(dir.file("Intpcoef_wavfl.bin"));
    start();
    intp_coef_flwav(*run);
    intp_coef_wavfl(*run);
    const std::string file = c.flwav ? flwav() : wavfl();
    // Header and signature still match the run, so the next call takes the reading path and meets
    // the bad value among the points.
    patch(file, c.at, c.value);
    clear_console();
    EXPECT_THROW(c.flwav ? intp_coef_flwav(*run) : intp_coef_wavfl(*run), fatal_stop) << c.name;
    const std::string out = console.out.str();
    EXPECT_NE(out.find("Invalid interpolation coefficient file: " + file), std::string::npos) << c.name << out;
    EXPECT_NE(out.find(c.record), std::string::npos) << c.name << out;
  }
}

TEST_F(CoefFiles, FileCutShortIsRebuilt) {
  start();
  intp_coef_flwav(*run);
  const auto whole = std::filesystem::file_size(flwav());
  // Half the file still holds the whole 84-byte header, so the header checks pass and the cut
  // shows only while the points are read. Unlike a value out of range, this leads to a rebuild,
  // which brings back the full size.
  std::filesystem::resize_file(flwav(), whole / 2);
  clear_console();
  intp_coef_flwav(*run);
  EXPECT_TRUE(calculated("flow-to-wave"));
  EXPECT_EQ(std::filesystem::file_size(flwav()), whole);
}

TEST_F(CoefFiles, LongFolderPathIsUsedWhole) {
  // Parts of 40 letters keep each folder name within the file system's limit for one name while
  // the whole path passes 250 characters.
  std::string folder = dir.path();
  while (folder.size() < 250) folder += "/" + std::string(40, 'f');
  std::filesystem::create_directories(folder);
  SetUp();
  flow_grid({"ni=6", "nj=4", "dx=10", "dy=10", "depth=const:5"});
  // The paths are set after the cards are read and before set_up, so that the exchange set-up
  // already works with the long folder.
  run->files.flow_path = folder + "/";
  run->files.wave_path = folder + "/";
  set_up(wave);
  intp_coef_flwav(*run);
  intp_coef_wavfl(*run);
  EXPECT_GE(folder.size(), 250u);
  EXPECT_TRUE(test::file_exists(folder + "/Intpcoef_flwav.bin"));
  EXPECT_TRUE(test::file_exists(folder + "/Intpcoef_wavfl.bin"));
}
