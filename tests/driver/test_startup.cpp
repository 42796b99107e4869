// The start-up dialogue, the run summary and the banner, in-process.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "driver/model_main.h"
#include "driver/startup.h"
#include "run/model_run.h"
#include "support/test_support.h"

using namespace xur;
using xur::test::scratch_dir;
using xur::test::split_lines;

namespace {

// The run's console reads its answers from `in` and prints to `out`, so a whole start-up dialogue
// can be played in-process. The console keeps plain pointers to both streams; `run` is declared
// after them and is therefore destroyed before them.
struct Startup : ::testing::Test {
  scratch_dir dir{"startup"};
  std::istringstream in;
  std::ostringstream out;
  std::unique_ptr<model_run> run = std::make_unique<model_run>();
  std::string folder;

  // Several tests call this again by hand between rows of a table. It rewrites the two input files
  // and puts the control values back to their defaults, but it keeps the same `run` and does not
  // empty `out`; a test that compares output clears that itself.
  void SetUp() override {
    folder = dir.path() + "/";
    dir.write("case.xrcards", "END_PARAMETERS\n");
    dir.write("demo.sim", "");
    run->diag.console.in = &in;
    run->diag.console.out = &out;
    run_control_defaults(*run);
  }
  // `args` holds the arguments without the program name, so args[0] is the one messages call
  // argument 1. With no arguments the names are asked for and `typed` supplies the answers, one
  // per line. The clear() is needed because str() alone leaves an end-of-file state from an
  // earlier dialogue standing, and every later read would fail.
  void start(const std::vector<std::string>& args, const std::string& typed = "") {
    in.clear();
    in.str(typed);
    get_input_files(*run, args);
  }
};

}  // namespace

// A card file together with a sim file gives the coupled run mode 3. The interval is given in
// hours and kept in seconds: 2 becomes 7200. The grid, parameter and telescoping names are built
// from the card file's name without its extension, in its folder.
TEST_F(Startup, CommandLineCases) {
  start({folder + "case.xrcards", folder + "demo.sim", "2"});
  EXPECT_EQ(run->control.run_mode, 3);
  EXPECT_FLOAT_EQ(run->control.steering_interval, 7200.0f);
  EXPECT_EQ(run->files.card_file, folder + "case.xrcards");
  EXPECT_EQ(run->files.grid_file, folder + "case_grid.h5");
  EXPECT_EQ(run->files.params_file, folder + "case_mp.h5");
  EXPECT_EQ(run->files.telescoping_file, folder + "case.tel");
  EXPECT_EQ(run->diag.diag_file, folder + "XUR_DIAG.txt");
  EXPECT_EQ(out.str(), "");  // no prompt
}

// The sim file's name is split: the folder goes to wave_path and the bare name to wave_sim_file.
// With no card file, the diagnostic file goes to the sim file's folder.
TEST_F(Startup, WaveSimAloneIsRunModeOne) {
  start({folder + "demo.sim"});
  EXPECT_EQ(run->control.run_mode, 1);
  EXPECT_EQ(run->files.project_name, "demo");
  EXPECT_EQ(run->files.wave_sim_file, "demo.sim");
  EXPECT_EQ(run->files.wave_path, folder);
  EXPECT_EQ(run->diag.diag_file, folder + "XUR_DIAG.txt");
}

TEST_F(Startup, CardFileAloneIsRunModeTwoAndArgumentsAreTakenWithinRange) {
  start({folder + "case.xrcards"});
  EXPECT_EQ(run->control.run_mode, 2);
  EXPECT_TRUE(run->control.flow_flag);
  EXPECT_FALSE(run->control.wave_flag);
  // A negative interval is the mark for one that was never given, which is why a negative one from
  // the user has to be refused.
  EXPECT_LT(run->control.steering_interval, 0.0f);

  run_control_defaults(*run);
  // After the interval come the transfer methods for wse, vel and zb, in that order; 1.5 hours is
  // 5400 seconds.
  start({folder + "case.xrcards", folder + "demo.sim", "1.5", "2", "0", "2"});
  EXPECT_FLOAT_EQ(run->control.steering_interval, 5400.0f);
  EXPECT_EQ(run->control.wse_transfer_method, 2);
  EXPECT_EQ(run->control.vel_transfer_method, 0);
  EXPECT_EQ(run->control.zb_transfer_method, 2);

  run_control_defaults(*run);
  // The files may come in either order, since the extension tells them apart. With no interval
  // given, a coupled run falls back to 3 hours, 10800 seconds.
  start({folder + "demo.sim", folder + "case.xrcards"});
  EXPECT_FLOAT_EQ(run->control.steering_interval, 10800.0f);
}

TEST_F(Startup, DialogueFlowThenNone) {
  for (const char* none : {"none\n", "0\n"}) {
    run_control_defaults(*run);
    out.str("");
    // The quotes around the name are not part of it: the answer must still be taken as a card
    // file, and both ways of saying none must lead to a flow-only run.
    start({}, "'" + folder + "case.xrcards'\n" + none);
    EXPECT_EQ(run->control.run_mode, 2) << none;
    EXPECT_EQ(split_lines(out.str()),
              (std::vector<std::string>{" Type name of XUR-Flow Card File or", " XUR-Wave Sim File and Press <RETURN>",
                                        " Type name of XUR-Wave Sim File", " or type 0 for none and Press <RETURN>"}));
  }
}

TEST_F(Startup, DialogueWaveThenFlowWithMenusClamped) {
  // The answers are, in order, the sim file, the card file, the interval and the methods for wse,
  // vel and zb. The unquoted card name ends at the comma, so "extra" is dropped. Menu numbers out
  // of range are moved to the nearest end: 7 becomes 3 and -1 becomes 0.
  start({}, folder + "demo.sim\n" + folder + "case.xrcards, extra\n2\n7\n-1\n1\n");
  EXPECT_EQ(run->control.run_mode, 3);
  EXPECT_FLOAT_EQ(run->control.steering_interval, 7200.0f);
  EXPECT_EQ(run->control.wse_transfer_method, 3);
  EXPECT_EQ(run->control.vel_transfer_method, 0);
  EXPECT_EQ(run->control.zb_transfer_method, 1);
  EXPECT_EQ(run->files.card_file, folder + "case.xrcards");
  std::string text = out.str();
  EXPECT_NE(text.find(" Type the steering interval\n in hours and Press <RETURN>\n"), std::string::npos);
  EXPECT_NE(text.find("   3 - wse(wave_time,wave_grid)=wse(flow_time,flow_grid)\n         +tide(wave_time)-tide(flow_time)\n"),
            std::string::npos);
}

// Numbers on the command line follow the free-format rules of the cards: a
// Fortran exponent is a number, what only a C library would read is none.
TEST_F(Startup, ArgumentNumbersAreReadFreeFormat) {
  // 0.5D0 is half an hour, 1800 seconds, and a leading plus sign is accepted.
  start({folder + "case.xrcards", folder + "demo.sim", "0.5D0", "+2"});
  EXPECT_FLOAT_EQ(run->control.steering_interval, 1800.0f);
  EXPECT_EQ(run->control.wse_transfer_method, 2);
  for (const char* bad : {"nan", "inf", "0x10", "2h"}) {
    run_control_defaults(*run);
    // Emptied in each round, so that the message of an earlier round cannot satisfy the search
    // below.
    out.str("");
    EXPECT_THROW(start({folder + "case.xrcards", folder + "demo.sim", bad}), fatal_stop) << bad;
    EXPECT_NE(out.str().find(std::string(" ERROR: Invalid steering interval (argument 3): ") + bad), std::string::npos)
        << out.str();
  }
}

// A steering interval whose seconds are no float, or that is negative,
// stops instead of becoming infinite or being taken for one never given.
TEST_F(Startup, SteeringIntervalsOutOfRangeStop) {
  struct row {
    std::vector<std::string> args;
    std::string typed, line;
  };
  // 1e35 fits a float, but times 3600 it is 3.6e38, above the largest float of about 3.4e38, so
  // the check has to cover the seconds and not just the hours. Typed values get the same messages
  // without the argument number.
  const std::vector<row> rows = {
      {{folder + "case.xrcards", folder + "demo.sim", "1e35"}, "", " ERROR: Invalid steering interval (argument 3): 1e35"},
      {{folder + "case.xrcards", folder + "demo.sim", "-2"}, "", " ERROR: Negative steering interval (argument 3): -2"},
      {{}, folder + "demo.sim\n" + folder + "case.xrcards\n-0.5\n", " ERROR: Negative steering interval: -0.5"},
      {{}, folder + "demo.sim\n" + folder + "case.xrcards\n1e36\n", " ERROR: Invalid steering interval: 1e36"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.line);
    SetUp();
    out.str("");
    EXPECT_THROW(start(r.args, r.typed), fatal_stop);
    EXPECT_NE(out.str().find(r.line + "\n Press Enter to continue."), std::string::npos) << out.str();
  }
  // An interval of 0 is an exchange every step: it is kept.
  SetUp();
  start({folder + "case.xrcards", folder + "demo.sim", "0"});
  EXPECT_EQ(run->control.steering_interval, 0.0f);
}

// Names that cannot be meant stop with what is wrong with them.
TEST_F(Startup, InputFilesThatCannotBeMeantStop) {
  dir.write("other.xrcards", "END_PARAMETERS\n");
  dir.write("other.sim", "");
  dir.write("case.txt", "");
  struct row {
    std::vector<std::string> args;
    std::string typed;
    std::vector<std::string> lines;
  };
  // The last three rows are blank answers: an empty line, or one of spaces only, is not the same
  // as 0 for none and stops the run.
  const std::vector<row> rows = {
      {{folder + "case.xrcards", folder + "other.xrcards"}, "",
       {" ERROR: Two XUR-Flow input files on the command line: " + folder + "case.xrcards and " + folder +
            "other.xrcards",
        "   Give one XUR-Flow Card File and one XUR-Wave Sim File"}},
      {{folder + "demo.sim", folder + "other.sim", "2"}, "",
       {" ERROR: Two XUR-Wave input files on the command line: " + folder + "demo.sim and " + folder + "other.sim",
        "   Give one XUR-Flow Card File and one XUR-Wave Sim File"}},
      {{folder + "case.txt"}, "",
       {" ERROR: Not an input file of XUR (argument 1): " + folder + "case.txt",
        "   The extension must be xrcards (XUR-Flow Card File), sim (XUR-Wave Sim File) or flp"}},
      {{}, "\n", {" ERROR: No XUR-Flow Card File or XUR-Wave Sim File was given"}},
      {{}, folder + "case.xrcards\n\n", {" ERROR: No XUR-Wave Sim File was given (type 0 for none)"}},
      {{}, folder + "demo.sim\n   \n", {" ERROR: No XUR-Flow Card File was given (type 0 for none)"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.lines[0]);
    SetUp();
    out.str("");
    EXPECT_THROW(start(r.args, r.typed), fatal_stop);
    auto lines = split_lines(out.str());
    // Without this guard the erase below could start before the first line.
    ASSERT_GE(lines.size(), r.lines.size() + 1);
    // Keeps only the tail, the message lines and the pause line after them, because the dialogue
    // rows print their prompts first. A two-line message leaves three lines.
    lines.erase(lines.begin(), lines.end() - static_cast<long>(r.lines.size()) - 1);
    auto expected = r.lines;
    expected.push_back(" Press Enter to continue.");
    EXPECT_EQ(lines, expected);
  }
}

// A card file that asks for waves by its steering interval needs the wave
// model's simulation file, from its own card or the command line; without
// one the run stops at start-up, naming the card. Waves from datasets
// (run mode 4) need none.
TEST_F(Startup, SteeringIntervalWithoutWaveSimFileStops) {
  dir.write("steer.xrcards", "STEERING_INTERVAL 1\nEND_PARAMETERS\n");
  dir.write("named.xrcards", "STEERING_INTERVAL 1\nWAVE_SIM_FILE demo.sim\nEND_PARAMETERS\n");
  dir.write("datasets.xrcards", "STEERING_INTERVAL 1\nWAVE_HEIGHT_DATASET w.h5 Waves/Height\nEND_PARAMETERS\n");
  const std::vector<std::string> stop_lines = {
      " ERROR: No XUR-Wave Sim File for the coupled run", "   Card: STEERING_INTERVAL",
      "   Name the XUR-Wave Sim File with the card WAVE_SIM_FILE or as a command-line argument",
      " Press Enter to continue."};
  struct row {
    std::vector<std::string> args;
    std::string typed;
  };
  // The same stop is expected for a card file named as an argument and for one typed in. In the
  // dialogue no sim file answer follows, yet the message must be the one that names the card, not
  // the one for a blank answer.
  for (const row& r : {row{{folder + "steer.xrcards"}, ""}, row{{}, folder + "steer.xrcards\n"}}) {
    SCOPED_TRACE(r.typed);
    SetUp();
    out.str("");
    EXPECT_THROW(start(r.args, r.typed), fatal_stop);
    auto lines = split_lines(out.str());
    ASSERT_GE(lines.size(), stop_lines.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(stop_lines.size()), lines.end()), stop_lines);
  }
  SetUp();
  start({folder + "steer.xrcards", folder + "demo.sim"});
  EXPECT_EQ(run->control.run_mode, 3);
  SetUp();
  start({folder + "named.xrcards"});
  EXPECT_EQ(run->control.run_mode, 3);
  EXPECT_EQ(run->files.wave_sim_file, "demo.sim");
  SetUp();
  start({folder + "datasets.xrcards"});
  EXPECT_EQ(run->control.run_mode, 4);
}

TEST_F(Startup, DialogueStopsOnANonNumericAnswer) {
  EXPECT_THROW(start({}, folder + "demo.sim\n" + folder + "case.xrcards\nsoon\n"), fatal_stop);
  EXPECT_NE(out.str().find(" ERROR: Invalid steering interval: soon"), std::string::npos);
}

// In Fortran's list-directed input an unquoted slash ends the reading; here the path must come
// through whole, with its folder and project name split from it.
TEST_F(Startup, SlashInAnUnquotedNameIsOrdinary) {
  dir.write("runs/bay.xrcards", "END_PARAMETERS\n");
  start({}, folder + "runs/bay.xrcards\n0\n");
  EXPECT_EQ(run->files.flow_path, folder + "runs/");
  EXPECT_EQ(run->files.project_name, "bay");
}

TEST_F(Startup, BareNameHasNoDirectory) {
  // The working directory belongs to the whole process, so it is put back straight after the
  // start, before the checks and the tests that follow.
  std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  start({"case.xrcards"});
  std::filesystem::current_path(cwd);
  EXPECT_EQ(run->files.flow_path, "");
  EXPECT_EQ(run->diag.diag_file, "XUR_DIAG.txt");
  EXPECT_EQ(run->files.grid_file, "case_grid.h5");
}

// The fields are filled by hand and print_run_summary is called directly, without get_input_files,
// so no input file has to exist.
TEST(RunSummary, ModesTwoThreeAndFour) {
  auto run = std::make_unique<model_run>();
  std::ostringstream out;
  xur::test::scratch_dir dir("summary");
  run->diag.console.out = &out;
  run->diag.diag_file = dir.file("XUR_DIAG.txt");
  run->files.flow_path = "runs/bay/";
  run->files.card_file = "runs/bay/bay.xrcards";
  run->files.wave_path = "waves/";
  run->files.wave_sim_file = "demo.sim";
  run->version.input_version = 3.8f;
  run->control.steering_interval = 10800.0f;

  // Each call empties `out` and so returns one summary alone, while the diagnostic file keeps
  // growing over all the calls; the last check relies on that.
  auto summary = [&](int mode, int wse) {
    out.str("");
    run->control.run_mode = mode;
    run->control.wse_transfer_method = wse;
    print_run_summary(*run);
    return split_lines(out.str());
  };
  std::vector<std::string> flow = {"", "XUR-Flow Path:                  runs/bay/",
                                   "XUR-Flow Card File:             bay.xrcards",
                                   "Input Version:                  3.80"};
  EXPECT_EQ(summary(2, 3), flow);
  EXPECT_EQ(summary(5, 3), flow);

  std::vector<std::string> coupled = summary(3, 3);
  // Protects the fixed indexes below from reading past the end.
  ASSERT_GT(coupled.size(), 20u);
  EXPECT_EQ(coupled[6], "XUR-Wave Sim File:              demo.sim");
  EXPECT_EQ(coupled[9], "Steering Interval:              3.000 hrs");
  EXPECT_EQ(coupled[14], "    Water Level:");
  EXPECT_EQ(coupled[15], "      wse(wave_time,wave_grid) = wse(flow_time,flow_grid)");
  EXPECT_EQ(coupled[16], "             + tide(wave_time) - tide(flow_time)");
  // 9 is no known method: the "Water Level" heading stays at index 14, its two formula lines are
  // left out, and the next heading moves up to index 15.
  std::vector<std::string> odd = summary(3, 9);
  EXPECT_EQ(odd.size(), coupled.size() - 2);
  EXPECT_EQ(odd[15], "    Current Velocities:");

  run->coupling.datasets.wave_height_dset = "waves.h5/Datasets/Height";
  std::vector<std::string> four = summary(4, 3);
  ASSERT_EQ(four.size(), flow.size() + 5);
  EXPECT_EQ(four[4], "Wave Height Dataset:            waves.h5/Datasets/Height");
  // No radiation stress dataset was set, so its label stands alone.
  EXPECT_EQ(four[8], "Radiation Stress Dataset:");
  // The diagnostic file must hold the same lines as the console did: modes 2 and 5 with four each,
  // then the two coupled summaries and mode 4.
  EXPECT_EQ(split_lines(xur::test::read_file(run->diag.diag_file)).size(),
            2 * flow.size() + coupled.size() + odd.size() + four.size());
}

TEST(Banner, BetaAndZeroPaddedRevision) {
  model_run run;
  run.version.release_flag = false;
  run.version.revision_number = 5;
  EXPECT_EQ(banner_lines(run)[3], "           XUR2D, Version  4.10.05 BETA");
}

TEST(Denormals, FlushToZeroInsideTheProgram) {
  flush_denormals_to_zero();
  // The product, 1e-40, lies below the smallest normal float of about 1.2e-38 and would be a
  // nonzero denormal without the flush. volatile forces the multiplication to happen at run time,
  // where the processor setting applies, and not in the compiler.
  volatile float a = 1e-30f, b = 1e-10f;
  volatile float c = a * b;
  EXPECT_EQ(c, 0.0f);
}
