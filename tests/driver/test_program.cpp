// The program as a modeller runs it: a child process in a scratch folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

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

// The program started with a standard input that stays open and that
// nobody types into: a pipe, or a pseudo-terminal (a person who has not
// pressed a key yet). Its output goes to a file, read back by `output()`.
class open_input_run {
 public:
  open_input_run(const std::vector<std::string>& argv, const std::string& cwd, bool terminal)
      : io_("io"), out_path_(io_.file("stdout")) {
    int child_in = -1;
    if (terminal) {
      writer_ = ::posix_openpt(O_RDWR | O_NOCTTY);
      if (writer_ < 0 || ::grantpt(writer_) != 0 || ::unlockpt(writer_) != 0) return;
      child_in = ::open(::ptsname(writer_), O_RDWR | O_NOCTTY);
    } else {
      int fds[2];
      if (::pipe(fds) != 0) return;
      child_in = fds[0];
      writer_ = fds[1];
    }
    if (child_in < 0) return;
    pid_ = ::fork();
    if (pid_ == 0) exec_child(argv, cwd, child_in, out_path_);
    ::close(child_in);
  }
  ~open_input_run() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (writer_ >= 0) ::close(writer_);
  }
  bool started() const { return pid_ > 0; }
  std::string output() const { return read_file(out_path_); }
  // The exit status once the program has ended within `seconds`; -2 while
  // it still runs.
  int wait_exit(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (!exited_) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      } else if (std::chrono::steady_clock::now() > until) {
        return -2;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    return status_;
  }
  // Waits up to `seconds` for `text` in the output.
  bool wait_output(const std::string& text, double seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (output().find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  void type(const std::string& text) const { EXPECT_EQ(::write(writer_, text.data(), text.size()), static_cast<ssize_t>(text.size())); }

 private:
  scratch_dir io_;
  std::string out_path_;
  int writer_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
};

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
  dir.write("case.xrcards", make_grid(dir) + "HYDRO_TIMESTEP 60\nDURATION_RUN 0\nEND_PARAMETERS\n");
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
    ASSERT_GE(lines.size(), 1u) << c.first_line;
    EXPECT_EQ(lines.front(), c.first_line);
    EXPECT_LE(lines.size(), 2u) << r.output;  // the message alone: no prompt, no wait
    EXPECT_FALSE(file_exists(dir.file("XUR_DIAG.txt"))) << c.first_line;
  }
}

// After a fatal stop the program waits for Enter only when a person may be
// at the input: a pipe that stays open (a batch system's, a parent
// process's) gets the message and status 1 at once, and no prompt.
TEST(Program, FatalStopWaitsForEnterOnlyAtATerminal) {
  scratch_dir dir("fatalwait");
  const std::vector<std::string> argv{program_path(), "nothere.xrcards"};
  const std::string message = " ERROR: nothere.xrcards does not exist\n";
  {
    open_input_run piped(argv, dir.path(), false);
    ASSERT_TRUE(piped.started());
    EXPECT_EQ(piped.wait_exit(60.0), 1) << piped.output();
    EXPECT_EQ(piped.output(), message);
  }
  open_input_run at_terminal(argv, dir.path(), true);
  ASSERT_TRUE(at_terminal.started());
  ASSERT_TRUE(at_terminal.wait_output(message + " Press Enter to continue.\n", 60.0)) << at_terminal.output();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(at_terminal.wait_exit(0.0), -2) << "the program did not wait";
  at_terminal.type("\n");
  EXPECT_EQ(at_terminal.wait_exit(60.0), 1) << at_terminal.output();
}

// A step that is a float in its own unit but not in seconds is refused as
// a card value: it would otherwise end the run after one infinite step.
TEST(Program, StepBeyondTheFloatRangeInSecondsStops) {
  scratch_dir dir("hugestep");
  dir.write("case.xrcards", make_grid(dir) + "DURATION_RUN 1 hrs\nHYDRO_TIMESTEP 3e38 yrs\nEND_PARAMETERS\n");
  run_result r = run_program({program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  const auto lines = split_lines(r.output);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"ERROR: Invalid Card Specification:", "HYDRO_TIMESTEP 3e38 yrs",
                                      "  Invalid Card Value"}));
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
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"ERROR: Invalid run duration:", "  -1.00000000", "  Card: DURATION_RUN -1 hrs"}));
  EXPECT_EQ(r.output.find("START OF SIMULATION"), std::string::npos);
}

TEST(Program, ByteOrderMarkBeforeTheFirstCardIsSkipped) {
  scratch_dir dir("bom");
  dir.write("case.xrcards", "\xEF\xBB\xBFGRID_ANGLE 15\n" + make_grid(dir) + "HYDRO_TIMESTEP 60\nDURATION_RUN 0\nEND_PARAMETERS\n");
  run_result r = run_program({program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find(" not found"), std::string::npos) << r.output;
}

TEST(Program, CardFileThatCannotBeOpenedStops) {
  scratch_dir dir("noopen");
  run_shell("mkdir case.xrcards", dir.path());
  run_result r = run_program({program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(split_lines(r.output), (std::vector<std::string>{" ERROR: Could not open XUR-Flow Card File: case.xrcards"}));
  EXPECT_FALSE(file_exists(dir.file("XUR_DIAG.txt")));
}

TEST(Program, DiagnosticFileOfAnotherKindIsNeverReplaced) {
  scratch_dir dir("foreigndiag");
  dir.write("case.xrcards", "END_PARAMETERS\n");
  dir.write("XUR_DIAG.txt", "results I keep\n");
  run_result r = run_program({program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(split_lines(r.output), (std::vector<std::string>{" ERROR: Could not create the diagnostic file: XUR_DIAG.txt",
                                                             "   A file of that name exists and is not a diagnostic file of XUR"}));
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
