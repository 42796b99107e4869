// What a run does with the files an earlier run left: nothing at
// start-up, so that outputs the run never writes stay; and a run that
// continues from the hot start file it also writes says so once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_guard.h"
#include "support/test_support.h"

using xur::test::run_result;
using xur::test::scratch_dir;

namespace {

run_result run(const scratch_dir& d, const std::string& cards) {
  return xur::test::run_program({xur::test::program_path(), cards}, d.path());
}

const char* const earlier_basin_cards = "XUR_VERSION 3.8\nHYDRO_TIMESTEP 360 sec\nDURATION_RUN 1 hrs\n";

}  // namespace

// A cold start of a card file of version 3.8 (whose runs write no
// "_sol.h5") without statistics keeps the solution and statistics files
// an earlier run wrote, byte for byte.
TEST(EarlierOutputs, AColdStartKeepsTheOutputsItDoesNotWrite) {
  scratch_dir dir("earlier");
  const std::string grid = xur::test::make_grid(dir);
  dir.write("case.xrcards", grid + earlier_basin_cards + "CELL_AREA_OUTPUT ON\nGLOBAL_STATISTICS 0 1 0.1\nEND_PARAMETERS\n");
  ASSERT_EQ(run(dir, "case.xrcards").status, 0);
  dir.write("case.xrcards", grid + earlier_basin_cards + "END_PARAMETERS\n");
  const std::vector<std::string> earlier = {dir.file("case_sol.h5"), dir.file("case_stat.h5")};
  for (const std::string& f : earlier) ASSERT_TRUE(xur::test::file_exists(f)) << f;
  const xur::test::file_guard guard(earlier);
  const xur::test::file_guard inputs({dir.file("case.xrcards"), dir.file("case_grid.h5")});
  const run_result r = run(dir, "case.xrcards");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(guard.unchanged());
  EXPECT_TRUE(inputs.unchanged());
}

// A run from Hot_Start.h5 that writes its hot starts under the same name
// says so once at start-up, with both cards and the time of the first
// replacement; nothing is said when the output has another name or comes
// before the start.
TEST(EarlierOutputs, AHotStartChainIsAnnouncedOnce) {
  scratch_dir dir("chain");
  const std::string grid = xur::test::make_grid(dir);
  dir.write("cold.xrcards", grid + earlier_basin_cards + "HOT_START_TIME 0.3\nEND_PARAMETERS\n");
  ASSERT_EQ(run(dir, "cold.xrcards").status, 0);
  const std::string from = "INITIAL_CONDITION_FILE Hot_Start.h5\n";
  const std::vector<std::string> announced = {
      "The hot start output replaces the run's own initial condition file: Hot_Start.h5",
      "  It is named by HOT_START_OUTPUT_FILE and by INITIAL_CONDITION_FILE",
      "  First replaced at 0.600 hours, once the new hot start is complete; the old one stays until then"};
  struct chain_case {
    const char* cards;
    bool said;
  };
  const chain_case cases[] = {
      {"HOT_START_INTERVAL 0.3 hrs\n", true},
      {"HOT_START_TIME 0.6\nHOT_START_OUTPUT_FILE Hot_Start.h5\n", true},
      {"HOT_START_INTERVAL 0.3 hrs\nHOT_START_OUTPUT_FILE Other.h5\n", false},
      {"HOT_START_TIME 0.2\n", false},
  };
  for (const chain_case& c : cases) {
    SCOPED_TRACE(c.cards);
    // Each run starts from the same hot start at 0.3 hours.
    dir.write("hot.xrcards", grid + earlier_basin_cards + from + c.cards + "END_PARAMETERS\n");
    xur::test::run_shell("cp Hot_Start.h5 start.h5", dir.path());
    const run_result r = run(dir, "hot.xrcards");
    xur::test::run_shell("cp start.h5 Hot_Start.h5", dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> lines = xur::test::trimmed_lines(r.output);
    int count = 0;
    for (const std::string& l : lines) count += l == announced[0];
    EXPECT_EQ(count, c.said ? 1 : 0) << r.output;
    if (c.said) {
      EXPECT_TRUE(xur::test::has_lines(r.output, announced)) << r.output;
    }
  }
}
