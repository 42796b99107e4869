// Output files opened at set-up, the counter files of file-based steering,
// and the outputs that must not overwrite an input.

#include "support/diag_capture.h"
#include "wave_run_fixture.h"

using namespace xur;
using namespace xur::test;

// Runs the model on small cases and looks at the folder afterwards: which outputs exist, what
// their first lines hold, and whether inputs and older files are as they were. The options choose
// the outputs, the name of the simulation file switches steering and its counter files on, and
// files left by earlier runs can change options. Fixed-name outputs open in the working folder, so
// some tests move into a scratch folder of their own and back again. Tests that read a file the
// run had open first call run.reset(), which closes it.
struct OutputFiles : wave_run_fixture {};

namespace {

// Comparing numbers leaves column widths and number formats out of the test. A word that is no
// number makes std::stod throw, which fails the test.
std::vector<double> numbers_in(const std::string& line) {
  std::vector<double> v;
  for (const std::string& w : tokens(line)) v.push_back(std::stod(w));
  return v;
}

}  // namespace

TEST_F(OutputFiles, HeadersOfTheOutputFiles) {
  write_case("1 !iprp\n1 !ibre\n2 !irs\n1 !kout\n2 3\n1 !inest\n4 3\n", "");
  // Replaces the depth file of write_case with a 6 x 4 grid, so that a header with ni and nj
  // swapped would be noticed.
  dir.write("case.dep", "6 4 10.0\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n1 1 1 1 1 1\n");
  dir.write("case.sim", "XUR       0.0 0.0 12.5\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  run.reset();  // closes the files
  for (const char* f : {"wavfld", "break", "radstress", "setup.wav"}) {
    const auto lines = read_lines(dir.file(f));
    ASSERT_EQ(lines.size(), 1u) << f;
    // The three numbers are ni, nj and the cell size of case.dep.
    EXPECT_EQ(numbers_in(lines[0]), (std::vector<double>{6, 4, 10.0})) << f;
  }
  const std::string freq_line = "  0.5000000E-01  0.1000000E+00  0.1500000E+00";
  const auto spec = read_lines(dir.file("spec.out"));
  ASSERT_EQ(spec.size(), 2u);
  EXPECT_EQ(tokens(spec[0]), (std::vector<std::string>{"3", "35"}));
  EXPECT_EQ(spec[1], freq_line);
  const auto nest = read_lines(dir.file("nest.out"));
  ASSERT_EQ(nest.size(), 2u);
  // After the 3 frequencies and 35 directions come the single nesting cell and the 12.5 from the
  // first line of case.sim.
  EXPECT_EQ(numbers_in(nest[0]), (std::vector<double>{3, 35, 1, 12.5}));
  EXPECT_EQ(nest[1], freq_line);
  EXPECT_TRUE(read_lines(dir.file("selhts.out")).empty());
  for (const char* f : {"total.wav", "swell.wav", "sea.wav", "wav.spc", "nst.dat"}) {
    EXPECT_FALSE(file_exists(dir.file(f))) << f;
  }
}

TEST_F(OutputFiles, FrequencyLinesHoldFiveValues) {
  write_case("1 !iprp\n1 !kout\n2 3\n");
  // Seven frequencies are more than one line takes: five go on the first and two on the second.
  dir.write("case.spc", "7 35\n0.04 0.05 0.06 0.07 0.08 0.09 0.1\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  run.reset();
  EXPECT_EQ(read_lines(dir.file("spec.out")),
            (std::vector<std::string>{"           7          35",
                                      "  0.4000000E-01  0.5000000E-01  0.6000000E-01  0.7000000E-01  0.8000000E-01",
                                      "  0.9000000E-01  0.1000000E+00"}));
}

TEST_F(OutputFiles, WhichOutputsOpen) {
  struct open_case {
    const char* what;
    std::string options;
    std::vector<const char*> present, absent;
  };
  // The first case is in the fixed form, with irs 1 at position 4 and kout -1 at position 5. irs 1
  // is not enough for radstress, and a negative kout leaves spec.out out.
  const open_case cases[] = {
      {"kout -1 with irs 1: heights only", "1 0 0 1 -1\n2 2\n", {"selhts.out", "wavfld"}, {"spec.out", "radstress"}},
      {"inolu 1: no ASCII fields", "1 !iprp\n1 !inolu\n1 !ibre\n2 !irs\n-3 !iwet\n",
       {}, {"wavfld", "break", "total.wav", "swell.wav", "sea.wav", "radstress", "setup.wav"}},
      {"inolu 2: no observation files", "1 !iprp\n2 !inolu\n1 !kout\n1 1\n", {}, {"spec.out", "selhts.out", "wavfld"}},
      {"iwet -1: swell and sea", "1 !iprp\n-1 !iwet\n", {"swell.wav", "sea.wav"}, {"total.wav"}},
      {"iwet -2: total", "1 !iprp\n-2 !iwet\n", {"total.wav"}, {"swell.wav", "sea.wav"}},
      {"iwet -3: all three", "1 !iprp\n-3 !iwet\n", {"total.wav", "swell.wav", "sea.wav"}, {}},
  };
  for (const open_case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, because an output left by the previous one would defeat the
    // checks for absent files and could also change iwet.
    scratch_dir other("outputs");
    std::filesystem::current_path(other.path());
    fresh_run(1);
    run->files.wave_path = other.path() + "/";
    other.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\n");
    other.write("case.dep", flat_depth_file(4, 4, 10.0, 5.0));
    other.write("case.spc", "3 35\n0.05 0.10 0.15\n");
    other.write("case.opt", c.options);
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    for (const char* f : c.present) EXPECT_TRUE(file_exists(other.file(f))) << f;
    for (const char* f : c.absent) EXPECT_FALSE(file_exists(other.file(f))) << f;
    // The run lets go of its files before the working folder changes and the scratch folder goes
    // out of scope.
    run.reset();
    std::filesystem::current_path(dir.path());
  }
}

TEST_F(OutputFiles, OldSplitOutputsAskForThemAgainUnlessLandIsOn) {
  write_case("1 !iprp\n");
  // The content does not matter, only that the file is there.
  dir.write("total.wav", "old\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_EQ(run->wave.options.iwet, -2);
  EXPECT_TRUE(console_has(" *** total.wav found, iwet set to          -2  ***")) << console.out.str();
  run.reset();
  // This rewritten total.wav remains for the next run, which then finds it together with swell.wav
  // and goes to -3 instead of -2.
  EXPECT_EQ(read_lines(dir.file("total.wav")).size(), 1u) << "rewritten with its header";

  dir.write("swell.wav", "old\n");
  fresh_run(1);
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_EQ(run->wave.options.iwet, -3);
  EXPECT_TRUE(console_has(" *** swell.wav found, iwet set to          -3  ***"));

  // The land rule is an option the old files do not override.
  write_case("1 !iprp\n1 !iwet\n");
  fresh_run(1);
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_EQ(run->wave.options.iwet, 1);
  EXPECT_FALSE(console_has(" *** swell.wav found, iwet set to          -3  ***"));
}

TEST_F(OutputFiles, AnOutputNeverReplacesAnInput) {
  struct clash {
    std::string sim_line;
    std::string options;
    std::string input;
  };
  // Each keyword sends an output to the name of an input, and the options beside it make that
  // output open: kout for SELHT, irs for RADS, ibre for BREAK.
  const clash clashes[] = {
      {"WAVE  case.dep\n", "1 !iprp\n", "case.dep"},
      {"SELHT case.opt\n", "1 !iprp\n1 !kout\n1 1\n", "case.opt"},
      {"RADS  case.sim\n", "1 !iprp\n1 !irs\n", "case.sim"},
      {"BREAK struct.dat\n", "1 !iprp\n1 !ibre\n", "struct.dat"},
  };
  for (const clash& c : clashes) {
    SCOPED_TRACE(c.sim_line);
    write_case(c.options, c.sim_line);
    dir.write("struct.dat", "0\n");
    // Read after write_case, since case.sim itself contains the clashing line and is one of the
    // inputs compared.
    const std::string before = read_file(dir.file(c.input));
    fresh_run(1);
    ASSERT_EQ(run_wave(), 1) << console.out.str();
    const std::string name = dir.path() + "/" + c.input;
    EXPECT_TRUE(console_has("!ERROR - The output file \"" + name + "\" is the input file \"" + name +
                            "\": it would be overwritten"))
        << console.out.str();
    EXPECT_EQ(read_file(dir.file(c.input)), before);
    std::filesystem::remove(dir.file("struct.dat"));
  }
}

// Outputs with fixed names, the counter files and, in a coupled run, the
// flow run's inputs: the run stops naming the file and both entries, and
// every file of the user's is as it was.
TEST_F(OutputFiles, FixedNameOutputsNeverReplaceAnInput) {
  struct clash {
    std::string sim_line, options, input, output_entry, input_entry;
    bool coupled_flow_input;
  };
  const clash clashes[] = {
      {"DEP   total.wav\n", "1 !iprp\n-2 !iwet\n", "total.wav", "iwet", "DEP (simulation file)", false},
      {"ETA   sea.wav\n", "1 !iprp\n-1 !iwet\n", "sea.wav", "iwet", "ETA (simulation file)", false},
      {"SPEC2 setup.wav\n", "1 !iprp\n2 !irs\n", "setup.wav", "irs", "SPEC2 (simulation file)", false},
      {"WIND  wind1.dat\n", "1 !iprp\n", "wind1.dat", "the cycle counter wind1.dat", "WIND (simulation file)",
       false},
      {"WAVE  flow_grid.h5\n", "1 !iprp\n", "flow_grid.h5", "WAVE (simulation file)", "GRID_FILE", true},
  };
  for (const clash& c : clashes) {
    SCOPED_TRACE(c.input);
    scratch_dir other("clash");
    std::filesystem::current_path(other.path());
    // In this case the clashing file is itself the depth file. It gets real depths and case.dep is
    // not written, so the later DEP line has to take the place of the first.
    const bool depth = c.input == "total.wav";
    other.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\n" + c.sim_line);
    if (!depth) other.write("case.dep", flat_depth_file(8, 8, 10.0, 5.0));
    other.write("case.spc", "3 35\n0.05 0.10 0.15\n");
    other.write("case.opt", c.options);
    other.write(c.input, depth ? flat_depth_file(8, 8, 10.0, 5.0) : std::string("8 8\n"));
    // The files whose hashes must be the same before and after the run.
    std::vector<std::string> user = {"case.sim", "case.spc", "case.opt", c.input};
    if (!depth) user.push_back("case.dep");
    const std::string before = file_hashes(other.path(), user);

    // Mode 3 with a steering cycle is the coupled run, in which the flow run's own inputs, here
    // GRID_FILE, are protected too.
    fresh_run(c.coupled_flow_input ? 3 : 1);
    run->files.wave_path = other.path() + "/";
    if (c.coupled_flow_input) {
      run->control.steering_cycle = 1;
      add_input_file(run->files.inputs, "GRID_FILE", "flow_grid.h5");
      diag_hold(run->diag);
    }
    const int status = run_wave();
    // Released before the checks, so a failing expectation cannot leave the diagnostics held.
    if (c.coupled_flow_input) diag_release(run->diag);
    EXPECT_EQ(status, 1) << console.out.str();
    // The message quotes each name as it was given. A fixed-name output is bare while its input
    // carries the wave folder; with WAVE against GRID_FILE it is the other way round. The two
    // spellings differ, so the clash has to be found by comparing files, not strings.
    const std::string out = c.coupled_flow_input ? other.path() + "/" + c.input : c.input;
    const std::string in = c.coupled_flow_input ? c.input : other.path() + "/" + c.input;
    // A one-word entry is an option and gets its source added: iwet becomes "iwet (options file)".
    // Entries with a blank are already complete.
    const std::string output_entry = c.output_entry.find(' ') == std::string::npos
                                         ? c.output_entry + " (options file)"
                                         : c.output_entry;
    EXPECT_TRUE(console_has({"!ERROR - The output file \"" + out + "\" is the input file \"" + in +
                                 "\": it would be overwritten",
                             "  It is named as an output by " + output_entry + " and as an input by " + c.input_entry}))
        << console.out.str();
    run.reset();
    EXPECT_EQ(file_hashes(other.path(), user), before);
    std::filesystem::current_path(dir.path());
  }
}

TEST_F(OutputFiles, FirstSteeringCycleRestartsTheCounters) {
  // The folder is put in front of each name as plain text, so both separators must lead to the
  // same cycle number and the same inputs.
  for (const std::string folder : {"runs/", "runs\\"}) {
    SCOPED_TRACE(folder);
    scratch_dir other("cycles");
    std::filesystem::current_path(other.path());
    const std::string sim = folder + "1swsteer.sim";
    other.write(sim, "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\nWIND  case.wind\n");
    other.write(folder + "case.opt", "1 !iprp\n1 !ibnd\n");
    other.write(folder + "case.dep", flat_depth_file(4, 4, 10.0, 5.0));
    other.write(folder + "case.spc", "3 35 1 0.0\n0.05 0.10 0.15\n");
    other.write(folder + "case.wind", "4 4\n");
    // nest.dat with one record of zero densities: a steering cycle treats it and ends.
    std::string zeros;
    // One density for each of 3 frequencies and 35 directions, 105 zeros in all.
    for (int k = 0; k < 3 * 35; ++k) zeros += "0 ";
    other.write("nest.dat", "3 35 1 0.0\n0.05 0.10 0.15\n1 0 0 0 0 0 0 0\n" + zeros + "\n");
    // Counters of 5 and 7 from some earlier series; in cycle 1 both must end as 1 rather than be
    // raised to 6 and 8.
    other.write("wind1.dat", "5\n");
    other.write("nest1.dat", "7\n");
    fresh_run(1);
    run->files.wave_path = folder;
    run->files.wave_sim_file = "1swsteer.sim";
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    EXPECT_TRUE(run->wave.options.swsteer);
    EXPECT_EQ(run->wave.options.steer_cycle, 1);
    // Steering turns inolu off here as well, this time within a whole run.
    EXPECT_EQ(run->wave.options.inolu, 0);
    EXPECT_TRUE(console_has("*** Wind Steering No.1 Cycle ***"));
    EXPECT_TRUE(console_has("*** Start Steering No.1 Cycle ***"));
    EXPECT_TRUE(console_has({"", " *** Please check Cycle Number ***", "      You are in Cycle           1",
                             "     Check Cycle Number is correct not!!", " *** Modify nest1.dat for correct cycle?",
                             ""}))
        << console.out.str();
    EXPECT_TRUE(console_has(" *** Modify wind1.dat for correct cycle?"));
    EXPECT_EQ(read_lines(other.file("wind1.dat")), std::vector<std::string>{"           1"});
    EXPECT_EQ(read_lines(other.file("nest1.dat")), std::vector<std::string>{"           1"});
    EXPECT_TRUE(run->wave.spectrum.nest_file);
    run.reset();
    std::filesystem::current_path(dir.path());
  }
}

TEST_F(OutputFiles, LaterSteeringCycleAppendsToWavSpc) {
  const std::string sim = "runs/3swsteer.sim";
  dir.write(sim, "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\n");
  dir.write("runs/case.opt", "0 !iprp\n1 !iview\n1 !inest\n2 2\n");
  dir.write("runs/case.dep", flat_depth_file(4, 4, 10.0, 5.0));
  dir.write("runs/case.spc", "3 35\n0.05 0.10 0.15\n");
  // Existing content shows whether the file is opened for appending; opening it afresh would lose
  // this line.
  dir.write("wav.spc", "earlier cycles\n");
  run->files.wave_path = "runs/";
  run->files.wave_sim_file = "3swsteer.sim";
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_EQ(run->wave.options.steer_cycle, 3);
  EXPECT_EQ(run->wave.options.iview, 1);
  EXPECT_TRUE(run->wave.units.wav_spc.is_open());
  run.reset();
  // Only the old line is there, so opening the file in cycle 3 adds nothing by itself.
  EXPECT_EQ(read_lines(dir.file("wav.spc")), std::vector<std::string>{"earlier cycles"});

  // With plane mode 1 and no second spectrum file there is no second view.
  dir.write("runs/case.opt", "1 !iprp\n1 !iview\n1 !inest\n2 2\n");
  fresh_run(1);
  run->files.wave_path = "runs/";
  run->files.wave_sim_file = "3swsteer.sim";
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_EQ(run->wave.options.iview, 0);
}

TEST_F(OutputFiles, PlainRunsLeaveNoCounterFiles) {
  // iview 1 asks for the second view, but without a steering name or nesting cells it brings
  // neither wav.spc nor nst.dat.
  write_case("0 !iprp\n1 !iview\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  for (const char* f : {"wind1.dat", "wave1.dat", "nest1.dat", "wav.spc", "nst.dat"}) {
    EXPECT_FALSE(file_exists(dir.file(f))) << f;
  }
}
