// Structure blocks in whole runs of the program.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "structures/example_cards.h"
#include "support/file_guard.h"
#include "support/test_support.h"

namespace xur::test {
namespace {

// The grid lines of a 100 x 50 grid of 10 m cells, 3 m deep, made in `dir`.
std::string grid_cards(const scratch_dir& dir) {
  // The generator writes both the grid file and s.cards, the text that points to it, so a caller
  // can put its own cards after the returned lines. The check is an EXPECT because a function that
  // returns a value cannot use ASSERT.
  const auto made = run_program({XUR_MAKE_CARTESIAN_GRID, "out=s_grid.h5", "ni=100", "nj=50", "dx=10", "dy=10",
                                 "depth=const:3", "cards=s.cards"},
                                dir.path());
  EXPECT_EQ(made.status, 0) << made.output;
  return read_file(dir.file("s.cards"));
}

const std::string run_cards = "HYDRO_TIMESTEP 60\nDURATION_RUN 0\n";

// Runs the program with a standard input that stays open (a console that
// nobody types into). Returns status -2 when the program is still running
// after `timeout_s` seconds; it is then killed.
run_result run_with_open_input(const std::vector<std::string>& argv, const std::string& cwd, int timeout_s) {
  run_result r;
  scratch_dir io("io");
  const std::string out_path = io.file("stdout");
  // The parent holds the write end open without writing, so a child that reads its input blocks
  // instead of meeting end of file. A wait for Enter then shows as a timeout.
  int input[2];
  if (::pipe(input) != 0) return r;
  const pid_t pid = ::fork();
  // The child drops its copy of the write end, which would otherwise keep its own input open. The
  // code below belongs to the parent and relies on exec_child not returning.
  if (pid == 0) {
    ::close(input[1]);
    exec_child(argv, cwd, input[0], out_path);
  }
  ::close(input[0]);
  int status = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  // With WNOHANG, waitpid gives 0 while the child still runs, so the loop can watch the deadline.
  // A child past it is killed and then waited for, which leaves no zombie.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      ::close(input[1]);
      r.status = -2;
      r.output = read_file(out_path);
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::close(input[1]);
  // A child ended by a signal gives -1, distinct from the timeout's -2 and from exit codes, which
  // are 0 to 255.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.output = read_file(out_path);
  return r;
}

TEST(StructuresProgram, TheModellersBlocksPassTheCardLoop) {
  scratch_dir dir("structrun");
  dir.write("s.xrcards", grid_cards(dir) + run_cards + example_structures + "END_PARAMETERS\n");
  const auto r = run_program({program_path(), "s.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find(" not found"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("END OF SIMULATION"), std::string::npos) << r.output;
}

// An unknown keyword in a block stops the run with status 1, without
// waiting for a console that nobody types into, and leaves the card file
// as it was.
TEST(StructuresProgram, AnUnknownKeywordInABlockStopsWithoutWaitingForTheConsole) {
  scratch_dir dir("structwarn");
  const std::string head = grid_cards(dir) + run_cards;
  dir.write("s.xrcards", head + "TIDE_GATE_BEGIN\n! note\nFOO 1\nNUMBER_TIDE_GATE 0\nTIDE_GATE_END\nEND_PARAMETERS\n");
  // The guard is set up after the card file is written, so that it compares against the finished
  // text.
  const file_guard inputs({dir.file("s.xrcards"), dir.file("s_grid.h5")});
  const auto r = run_with_open_input({program_path(), "s.xrcards"}, dir.path(), 120);
  ASSERT_EQ(r.status, 1) << r.output;
  const int line = static_cast<int>(std::count(head.begin(), head.end(), '\n')) + 3;
  EXPECT_TRUE(has_lines(r.output, {"ERROR: Unknown keyword in a TIDE_GATE_BEGIN block: FOO",
                                   "  Line " + std::to_string(line) + " of s.xrcards",
                                   "  Nearest keyword of the block: METH"}))
      << r.output;
  EXPECT_EQ(r.output.find("Press Enter"), std::string::npos) << r.output;
  EXPECT_NE(read_file(dir.file("XUR_DIAG.txt")).find("Unknown keyword in a TIDE_GATE_BEGIN block: FOO"),
            std::string::npos);
  EXPECT_TRUE(inputs.unchanged());
}

TEST(StructuresProgram, AStopInABlockEndsTheRunWithStatusOne) {
  scratch_dir dir("structstop");
  dir.write("s.xrcards", grid_cards(dir) + run_cards + example_culvert_block + example_culvert_block +
                             "END_PARAMETERS\n");
  const auto r = run_program({program_path(), "s.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("ERROR: Structure card out of place: CULVERT_BEGIN"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("Press Enter"), std::string::npos) << "no wait: the input is no terminal\n" << r.output;
}

TEST(StructuresProgram, OneLineCardsAndTheSummary) {
  scratch_dir dir("structsummary");
  // The 1 and 3 after the gate count are running totals, not cells per gate: gate 1 has cell 1505,
  // gate 2 has 1605 and 1606, and the shares 1, .5 and .5 follow in the same order.
  dir.write("s.xrcards", grid_cards(dir) + run_cards +
                             "TIDE_GATE 2 1 3 1505 1605 1606 1 .5 .5 1 .8 .6 2 -1 1 1 .8 .6 2 -1 1\n"
                             "TIDE_GATE_OPERATION_SCHEDULE 4 4 0 0\n"
                             "CULVERT 1 10 20 2 0 1 1 -2 -2 20 .5 .5 .5 .5 .04 .02 0 0\nEND_PARAMETERS\n");
  const auto r = run_program({program_path(), "s.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  // Searching for one string with its line ends also proves that the lines are adjacent and in
  // this order; weirs, of which there are none, get no line.
  const std::string summary =
      "  Structures                    ON\n    Number of Tidal Gates:  2\n    Number of Culverts:  1\n";
  EXPECT_NE(r.output.find(summary), std::string::npos) << r.output;
  EXPECT_NE(read_file(dir.file("XUR_DIAG.txt")).find(summary), std::string::npos);
}

}  // namespace
}  // namespace xur::test
