// The program as a modeller runs it: a child process in a scratch folder.

#include <gtest/gtest.h>

#include <regex>

#include "support/test_support.h"

using namespace xur::test;

namespace {

std::vector<std::string> rtrimmed(std::vector<std::string> lines) {
  for (auto& l : lines) {
    while (!l.empty() && l.back() == ' ') l.pop_back();
  }
  return lines;
}

const std::vector<std::string> banner = {
    "",
    " **********************************************************",
    "                          XUR",
    "           XUR2D, Version  4.10.43 RELEASE",
    "               Last updated - 05/06/2014",
    "",
    " **********************************************************",
    ""};

const std::regex date_line("    \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");

}  // namespace

TEST(Program, WaveOnlyRunWritesBannerAndBothBlocks) {
  scratch_dir dir("wave");
  // An empty simulation file leaves the default file names, in the working
  // folder.
  dir.write("demo.sim", "");
  dir.write("options.std", "1 0 0 0 0\n");
  dir.write("spec.in", "3 35\n0.05 0.10 0.15\n");
  dir.write("dep.in", "2 2 10.0\n1 1\n1 1\n");
  for (int pass = 0; pass < 2; ++pass) {
    run_result r = run_program({program_path(), "demo.sim"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<std::string> con = rtrimmed(split_lines(r.output));
    std::vector<std::string> file = rtrimmed(read_lines(dir.file("XUR_DIAG.txt")));
    // The wave model's lines (its banner, one parameter table and the
    // spectrum counter before the file ends) go to the console only, between
    // the start and the end block.
    ASSERT_EQ(con.size(), file.size() + 18);
    EXPECT_EQ(con[13], "XUR-Wave V-3.2, last update 20 May 2013");
    EXPECT_EQ(con[29], " inside time loop, itms =            1");
    con.erase(con.begin() + 13, con.begin() + 31);
    EXPECT_EQ(con, file);
    ASSERT_EQ(file.size(), banner.size() + 5 + 7);
    EXPECT_EQ(std::vector<std::string>(file.begin(), file.begin() + 8), banner);
    EXPECT_EQ(file[8], "");
    EXPECT_EQ(file[9], std::string(25, '*'));
    EXPECT_EQ(file[10], "  START OF SIMULATION");
    EXPECT_TRUE(std::regex_match(file[11], date_line)) << file[11];
    EXPECT_EQ(file[12], std::string(25, '*'));
    EXPECT_EQ(file[13], "");
    EXPECT_EQ(file[14], std::string(33, '*'));
    EXPECT_EQ(file[15], "  END OF SIMULATION");
    EXPECT_TRUE(std::regex_match(file[16], date_line));
    EXPECT_EQ(file[17].rfind("  - Clock time: ", 0), 0u);
    EXPECT_EQ(file[18].rfind("  - CPU time:   ", 0), 0u) << "no speed line in a wave-only run";
    EXPECT_EQ(file[19], std::string(33, '*'));
  }
}

TEST(Program, FlowRunEndBlockHasSpeedLine) {
  scratch_dir dir("flow");
  dir.write("case.xrcards", make_grid(dir) + "HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  run_result r = run_program({program_path(), "case.xrcards"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  std::vector<std::string> file = rtrimmed(read_lines(dir.file("XUR_DIAG.txt")));
  bool speed = false;
  for (const auto& l : file) {
    if (l.rfind("  - Computational Speed: ", 0) == 0) {
      speed = true;
      EXPECT_TRUE(std::regex_match(l, std::regex("  - Computational Speed: +\\d+\\.\\d\\d"))) << l;
    }
  }
  EXPECT_TRUE(speed);
}

TEST(Program, BadStartsStopWithStatusOneAndNoDiagnosticFile) {
  scratch_dir dir("bad");
  dir.write("demo.XRCARDS", "END_PARAMETERS\n");
  dir.write("case.xrcards", "END_PARAMETERS\n");
  dir.write("demo.sim", "");
  struct bad_case {
    std::vector<std::string> args;
    std::string first_line;
  } cases[] = {
      {{"nothere.xrcards"}, " ERROR: nothere.xrcards does not exist"},
      {{"demo.XRCARDS"}, " ERROR: Not an input file of XUR (argument 1): demo.XRCARDS"},
      // The first card file is not dropped for the second.
      {{"case.xrcards", "case.xrcards"}, " ERROR: Two XUR-Flow input files on the command line: case.xrcards and case.xrcards"},
      {{"case.xrcards", "demo.sim", "two"}, " ERROR: Invalid steering interval (argument 3): two"},
      {{"case.xrcards", "demo.sim", "2", "7"}, " ERROR: Invalid water level transfer method (argument 4): 7"},
      {{"case.xrcards", "demo.sim", "2", "1", "x"}, " ERROR: Invalid current transfer method (argument 5): x"},
      {{"case.xrcards", "demo.sim", "2", "1", "1", "3"}, " ERROR: Invalid bed transfer method (argument 6): 3"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{program_path()};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    run_result r = run_program(argv, dir.path());
    EXPECT_EQ(r.status, 1) << c.first_line;
    const auto lines = split_lines(r.output);
    ASSERT_GE(lines.size(), 2u) << c.first_line;
    EXPECT_EQ(lines.front(), c.first_line);
    EXPECT_EQ(lines.back(), " Press any key to continue.");
    EXPECT_LE(lines.size(), 3u) << r.output;
    EXPECT_FALSE(file_exists(dir.file("XUR_DIAG.txt"))) << c.first_line;
  }
}

// A step that is a float in its own unit but not in seconds is refused as
// a card value: it would otherwise end the run after one infinite step.
TEST(Program, StepBeyondTheFloatRangeInSecondsStops) {
  scratch_dir dir("hugestep");
  dir.write("case.xrcards", make_grid(dir) + "DURATION_RUN 1 hrs\nHYDRO_TIMESTEP 3e38 yrs\nEND_PARAMETERS\n");
  run_result r = run_program({program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  const auto lines = split_lines(r.output);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{"ERROR: Invalid Card Specification:", "HYDRO_TIMESTEP 3e38 yrs",
                                      "  Invalid Card Value", "   Press any key to continue."}));
  EXPECT_EQ(r.output.find("END OF SIMULATION"), std::string::npos);
}

// A negative duration would take no step and end with status 0, having done
// nothing the user asked: it stops at the card instead.
TEST(Program, NegativeDurationStopsWithStatusOne) {
  scratch_dir dir("negduration");
  dir.write("case.xrcards", make_grid(dir) + "DURATION_RUN -1 hrs\nHYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  run_result r = run_program({program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  const auto lines = rtrimmed(split_lines(r.output));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{"ERROR: Invalid run duration:", "  -1.00000000", "  Card: DURATION_RUN -1 hrs",
                                      "   Press any key to continue."}));
  EXPECT_EQ(r.output.find("START OF SIMULATION"), std::string::npos);
}

TEST(Program, ByteOrderMarkBeforeTheFirstCardIsSkipped) {
  scratch_dir dir("bom");
  dir.write("case.xrcards", "\xEF\xBB\xBFGRID_ANGLE 15\n" + make_grid(dir) + "HYDRO_TIMESTEP 60\nEND_PARAMETERS\n");
  run_result r = run_program({program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find(" not found"), std::string::npos) << r.output;
}

TEST(Program, CardFileThatCannotBeOpenedStops) {
  scratch_dir dir("noopen");
  run_shell("mkdir case.xrcards", dir.path());
  run_result r = run_program({program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(split_lines(r.output), (std::vector<std::string>{" ERROR: Could not open XUR-Flow Card File: case.xrcards",
                                                             " Press any key to continue."}));
  EXPECT_FALSE(file_exists(dir.file("XUR_DIAG.txt")));
}

TEST(Program, DiagnosticFileOfAnotherKindIsNeverReplaced) {
  scratch_dir dir("foreigndiag");
  dir.write("case.xrcards", "END_PARAMETERS\n");
  dir.write("XUR_DIAG.txt", "results I keep\n");
  run_result r = run_program({program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(split_lines(r.output), (std::vector<std::string>{" ERROR: Could not create the diagnostic file: XUR_DIAG.txt",
                                                             "   A file of that name exists and is not a diagnostic file of XUR",
                                                             " Press any key to continue."}));
  EXPECT_EQ(read_file(dir.file("XUR_DIAG.txt")), "results I keep\n");
}

TEST(Program, DiagnosticFileThatCannotBeCreatedStops) {
  scratch_dir dir("nodiag");
  dir.write("case.xrcards", "END_PARAMETERS\n");
  // A folder in the way of the diagnostic file.
  run_shell("mkdir XUR_DIAG.txt", dir.path());
  run_result r = run_program({program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("XUR_DIAG.txt"), std::string::npos) << r.output;
}
