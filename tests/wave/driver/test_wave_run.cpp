// The wave model's run in the test's process: set-up order, the parameter
// table, the coupled calls and the stops.

#include "wave_run_fixture.h"

using namespace xur;
using namespace xur::test;

namespace {

const std::vector<std::string> banner = {
    "XUR-Wave V-3.2, last update 20 May 2013", std::string(39, '*'), "  Point of Contact:",
    "    XUR development team", std::string(39, '*'), ""};

struct WaveRun : wave_run_fixture {};

}  // namespace

TEST_F(WaveRun, ReferenceCaseWritesBannerResetsAndOneTable) {
  write_case();
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  std::vector<std::string> expected = banner;
  expected.push_back("*** diffraction coef akap > 4, reset to 4 ***");
  expected.push_back("*** bed friction index bf > 3, reset to 1 ***");
  expected.insert(expected.end(), reference_table.begin(), reference_table.end());
  // The spectrum file holds no record: the loop ends where the first would begin.
  expected.insert(expected.end(), {"", " inside time loop, itms =            1", ""});
  EXPECT_EQ(lines(), expected);
  // A wave-only run copies nothing into the diagnostic file.
  EXPECT_TRUE(file().empty());
  EXPECT_TRUE(file_exists(dir.file("spec.out")));
  EXPECT_TRUE(file_exists(dir.file("selhts.out")));
  const wave_model& w = run->wave;
  ASSERT_EQ(w.cell_lists.obs.size(), 2);
  EXPECT_EQ(w.cell_lists.obs(1).i, 3);
  EXPECT_EQ(w.cell_lists.obs(1).j, 4);
  EXPECT_EQ(w.cell_lists.obs(2).i, 5);
  EXPECT_EQ(w.cell_lists.obs(2).j, 6);
  EXPECT_EQ(w.file_names[slot_data_file], dir.path() + "/case_out.h5");
  EXPECT_EQ(w.cell_lists.fwd_reflection.size(), 10000);
  EXPECT_FLOAT_EQ(w.cell_lists.fwd_reflection(10000).coef, 0.5f);
  EXPECT_FLOAT_EQ(w.cell_lists.bwd_reflection(5000).coef, 0.3f);
  // The end of the spectrum input closes the options file.
  EXPECT_FALSE(w.units.options.is_open());
}

TEST_F(WaveRun, BreakingIndexOtherThanTwoOrFourShowsTwo) {
  for (int iwvbk : {0, 1, 3, 4}) {
    fresh_run(1);
    write_case("1 !iprp\n" + std::to_string(iwvbk) + " !iwvbk\n");
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    EXPECT_EQ(run->wave.options.iwvbk, iwvbk == 4 ? 4 : 2);
    // Without reflection options ark and arkr are 0; without a mud file imud is 1.
    const std::string line = " 1.0000  0.0000  0.0000  0.0000   " + std::to_string(iwvbk == 4 ? 4 : 2) +
                             "       0       0       0       1       0";
    EXPECT_TRUE(console_has(line)) << console.out.str();
  }
}

TEST_F(WaveRun, StructuresFileProbeAndStructDatInWorkingFolder) {
  write_case("1 !iprp\n");
  // A named structures file with no line is closed again, and stops the
  // run once the options are read: the simulation file asked for it.
  dir.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\nSTRUC case.str\n");
  dir.write("case.str", "");
  ASSERT_EQ(run_wave(), 1) << console.out.str();
  EXPECT_FALSE(run->wave.units.structures.is_open());
  EXPECT_FALSE(console_has(" *** struct.dat FILE FOUND ***"));
  EXPECT_TRUE(console_has("!ERROR - Structures file \"" + dir.path() + "/case.str\" has no count of structure lines"))
      << console.out.str();
  EXPECT_TRUE(run->wave.cell_lists.feature.empty());

  fresh_run(1);
  dir.write("case.str", "1\n2 2 0 -1.0\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  ASSERT_EQ(run->wave.cell_lists.feature.size(), 1) << "the probe steps back to line 1";
  EXPECT_FLOAT_EQ(run->wave.depth(2, 2), -1.0f);

  fresh_run(1);
  dir.write("struct.dat", "0\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has({" *** struct.dat FILE FOUND ***", "     Read struct.dat file", ""}));
  EXPECT_TRUE(run->wave.cell_lists.feature.empty()) << "struct.dat, which lists nothing, replaces case.str";
}

TEST_F(WaveRun, MissingFilesStopNamingThem) {
  struct missing {
    const char* file;
    std::string message;
  };
  const std::string folder = dir.path() + "/";
  const missing cases[] = {
      {"case.sim", "!ERROR - Simulation file \"" + folder + "case.sim\" not found"},
      {"case.opt", "!ERROR - Options file \"" + folder + "case.opt\" not found"},
      {"case.spc", "!ERROR - Spectrum file \"" + folder + "case.spc\" not found"},
      {"case.dep", "!ERROR - Depth file \"" + folder + "case.dep\" not found"},
  };
  for (const missing& m : cases) {
    fresh_run(1);
    write_case();
    std::filesystem::remove(dir.file(m.file));
    EXPECT_EQ(run_wave(), 1) << m.file;
    EXPECT_TRUE(console_has(m.message)) << console.out.str();
    EXPECT_FALSE(console_has(reference_table[0])) << "no table after a stop";
  }
}

TEST_F(WaveRun, WaveOnlyRunWithoutSimulationFileUsesDefaultNames) {
  run->files.wave_sim_file.clear();
  run->files.wave_path.clear();
  dir.write("options.std", "1 0 0 0 0\n");
  dir.write("spec.in", "3 35\n0.05 0.10 0.15\n");
  dir.write("dep.in", flat_depth_file(4, 3, 10.0, 2.0));
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_EQ(run->wave.file_names.sim_file, "none");
  EXPECT_EQ(run->wave.file_names[slot_options], "options.std");
  EXPECT_EQ(run->wave.file_names[slot_data_file], "xur-wave_out.h5");
}

TEST_F(WaveRun, CoupledCallsReadOnceAndRepeatTheTable) {
  write_case("1 !iprp\n0 !irs\n2 !iwvbk\n6.0 !akap\n");
  fresh_run(3);
  run->control.steering_cycle = 1;
  run->control.steering_interval = 10800.0f;
  diag_hold(run->diag);
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_FALSE(console_has(banner[0])) << "no banner in a coupled run";
  EXPECT_EQ(run->wave.options.irs, 1);
  const std::vector<std::string> table_console = {
      " iprp    icur    ibk     irs    kout     ibnd     iwet    ibf     iark    iarkr",
      "  1       0       0       1       0       0       0       0       0       0"};
  EXPECT_TRUE(console_has(table_console)) << console.out.str();

  // Cycle 2 reads nothing: the input files may be gone.
  for (const char* f : {"case.sim", "case.opt", "case.dep", "case.spc"}) std::filesystem::remove(dir.file(f));
  console.out.str("");
  run->control.steering_cycle = 2;
  run->wave.options.irs = 0;
  run->wave.options.iwvbk = 3;
  run->wave.orientation = corner_upper_right;
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  diag_release(run->diag);
  EXPECT_EQ(run->wave.orientation, 0);
  EXPECT_EQ(run->wave.options.irs, 1);
  EXPECT_EQ(run->wave.options.iwvbk, 2);
  EXPECT_TRUE(console_has(table_console));
  // The spectrum file has no record: the coupled call starts it again,
  // finds none and ends the input.
  const std::vector<std::string> tail = {"",
                                         " inside time loop, itms =            2",
                                         "",
                                         "",
                                         " *** Reset Input Spectrum ***",
                                         "",
                                         "end of file encountered reading boundary spectrum"};
  const auto c = lines();
  ASSERT_EQ(c.size(), 9u + tail.size()) << console.out.str();
  EXPECT_EQ(std::vector<std::string>(c.begin() + 9, c.end()), tail);

  // The diagnostic file: the akap reset of cycle 1, then the table of each
  // call, its first value line in ten equal columns.
  const std::vector<std::string> table_file = {
      " iprp    icur    ibk     irs    kout     ibnd     iwet    ibf     iark    iarkr",
      "  1       0       0       1       0       0       0       0       0       0",
      "",
      " akap    bf      ark     arkr   iwvbk    nonln    igrav   irunup  imud    iwnd",
      " 4.0000  0.0000  0.0000  0.0000   2       0       0       0       1       0",
      "",
      " isolv   inolu   iproc   iview   iroll",
      "  0       0       1       0       0",
      ""};
  std::vector<std::string> expected = {"*** diffraction coef akap > 4, reset to 4 ***"};
  for (const char* counter : {" inside time loop, itms =            1", " inside time loop, itms =            2"}) {
    expected.insert(expected.end(), table_file.begin(), table_file.end());
    expected.push_back(counter);
  }
  EXPECT_EQ(file(), expected);
}

TEST_F(WaveRun, CoupledValueLineDiffersInTheKoutColumn) {
  std::string cells;
  for (int k = 0; k < 1000; ++k) cells += "1 1 ";
  write_case("1 !iprp\n1000 !kout\n" + cells + "\n");
  fresh_run(3);
  run->control.steering_cycle = 1;
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has("  1       0       0       1    1000       0       0       0       0       0"));
  const auto f = file();
  const std::string file_line = "  1       0       0       1     ***       0       0       0       0       0";
  EXPECT_NE(std::find(f.begin(), f.end(), file_line), f.end());
}

TEST_F(WaveRun, CoupledSimulationFileIsWavePathAndName) {
  write_case("1 !iprp\n");
  dir.write("sub/other.sim", "XUR       1.0 2.0 0.0\nOPTS  ../case.opt\n");
  fresh_run(3);
  run->control.steering_cycle = 1;
  run->files.wave_path = dir.path() + "/sub/";
  run->files.wave_sim_file = "other.sim";
  // The options file moves into the simulation file's folder, where it is missing.
  EXPECT_EQ(run_wave(), 1);
  EXPECT_EQ(run->wave.file_names.sim_file, dir.path() + "/sub/other.sim");
  EXPECT_TRUE(console_has("!ERROR - Options file \"" + dir.path() + "/sub/case.opt\" not found")) << console.out.str();
  // In a coupled run the stop's message is copied to the diagnostic file.
  const auto f = file();
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f.back(), "!ERROR - Options file \"" + dir.path() + "/sub/case.opt\" not found");
}

TEST_F(wave_run_fixture, OutputCellsOutsideTheGridStop) {
  const std::string f = "!ERROR - Options file \"" + dir.path() + "/case.opt\"";
  struct cell_case {
    std::string options, message;
  };
  const cell_case cases[] = {
      {"1 !iprp\n2 !kout\n3 4 9 6\n", f + ": observation cell 2 (9, 6) lies outside the grid of 8 x 8 cells"},
      {"1 !iprp\n-2 !kout\n3 4 9 6\n", f + ": observation cell 2 (9, 6) lies outside the grid of 8 x 8 cells"},
      {"1 0 0 0 1\n1 8\n1\n8 0\n", f + ": nesting cell 1 (8, 0) lies outside the grid of 8 x 8 cells"},
  };
  for (const cell_case& c : cases) {
    fresh_run(1);
    write_case(c.options);
    ASSERT_EQ(run_wave(), 1) << c.options;
    EXPECT_TRUE(console_has(c.message)) << console.out.str();
  }
}

// A named options file with a negative kout lists its |kout| cells as the
// fixed form does: they are read, the options after them too, and the run
// writes the heights of the cells (not their spectra). Before, the first
// cell line ended the named reading and the cells stayed at (0, 0).
TEST_F(WaveRun, NamedOptionsWithANegativeKoutRun) {
  write_case("1 !iprp\n-2 !kout\n3 4\n5 6\n\n2 !ibre\n1 !irs\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  const wave_model& w = run->wave;
  EXPECT_EQ(w.options.kout, -2);
  EXPECT_EQ(w.options.ibk, 2);
  EXPECT_EQ(w.options.irs, 1);
  ASSERT_EQ(w.cell_lists.obs.size(), 2);
  EXPECT_EQ(w.cell_lists.obs(1).i, 3);
  EXPECT_EQ(w.cell_lists.obs(1).j, 4);
  EXPECT_EQ(w.cell_lists.obs(2).i, 5);
  EXPECT_EQ(w.cell_lists.obs(2).j, 6);
  EXPECT_TRUE(file_exists(dir.file("selhts.out")));
  EXPECT_FALSE(file_exists(dir.file("spec.out")));
}

// A byte-order mark that an editor put before the first line of the
// simulation, options, depth or spectrum file is dropped, as from the card
// file: the run is the run without it. Before, the simulation file stopped
// on an unknown model field and the options lost their first value.
TEST_F(WaveRun, ByteOrderMarksOfTheInputsAreDropped) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string fixed = "1 0 2 1 2 0 0 1 1 1 6.0 2.0 0.8 0.25 3 0 0 0 1\n3 4\n5 6\n0\n";
  for (const std::string& options : {std::string(reference_options), fixed}) {
    SCOPED_TRACE(options);
    fresh_run(1);
    write_case(options);
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    const std::vector<std::string> plain = lines();
    const wave_options plain_options = run->wave.options;
    const std::string plain_heights = read_file(dir.file("selhts.out"));

    for (const char* name : {"case.sim", "case.opt", "case.dep", "case.spc"}) {
      dir.write(name, bom + read_file(dir.file(name)));
    }
    console.out.str("");
    fresh_run(1);
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    EXPECT_EQ(lines(), plain);
    EXPECT_EQ(run->wave.options.kout, plain_options.kout);
    EXPECT_EQ(run->wave.options.iprp, 1);
    EXPECT_EQ(run->wave.options.ibk, plain_options.ibk);
    EXPECT_EQ(run->wave.file_names[slot_options], dir.path() + "/case.opt");
    EXPECT_EQ(read_file(dir.file("selhts.out")), plain_heights);
  }
}

// A keyword line of the simulation file without a file name (SURGE alone)
// says that it names no file, where it stands and what to write, rather
// than that the file "" cannot be found.
TEST_F(WaveRun, KeywordLineWithoutAFileNameSaysSo) {
  const std::string sim = dir.path() + "/case.sim";
  write_case(reference_options, "SURGE\n");
  ASSERT_EQ(run_wave(), 1);
  EXPECT_TRUE(console_has({"!ERROR - Could not open \"" + dir.path() + "/\"",
                           "  Line 5 of the simulation file \"" + sim + "\" names no file: SURGE stands alone",
                           "  Give the file's name on that line from column 7 (SURGE name), or remove the line",
                           "  Asked for by every wave-only run"}))
      << console.out.str();

  fresh_run(1);
  dir.write("case.sim", "XUR       0.0 0.0 0.0\nDEP   case.dep\nOPTS\nSPEC  case.spc\n");
  ASSERT_EQ(run_wave(), 1);
  EXPECT_TRUE(console_has({"!ERROR - Options file \"" + dir.path() + "/\" not found",
                           "  Line 3 of the simulation file \"" + sim + "\" names no file: OPTS stands alone",
                           "  Give the file's name on that line from column 7 (OPTS  name), or remove the line"}))
      << console.out.str();
}
