// The variable time step in whole runs of the program: a flow step that
// does not converge halves the next step, whatever module solves its own
// equation after the flow in the same step. The case is a channel of
// 10 x 4 cells with a tide at its west end; six outer iterations and a
// pressure target far below what they reach leave every flow step short of
// its targets, so that the run halves its step four times, from the card's
// 60 s down to the floor of 3.75 s, and never doubles back. Every flow
// step falls short with or without the module, so a run with sediment or
// salinity must take the flow-only run's steps, and a run continued from a
// hot start between two halvings the straight run's.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/continued_runs.h"
#include "support/test_support.h"

namespace {

using xur::test::program_path;
using xur::test::read_file;
using xur::test::run_program;
using xur::test::scratch_dir;
using xur::test::split_lines;

struct module_case {
  const char* name;
  std::string cards;     // the module's own cards
  std::string boundary;  // what the tidal boundary gives besides the tide
};

const std::vector<module_case> module_cases = {
    {"flow only", "", ""},
    {"sediment", "CALC_SEDIMENT_TRANSPORT ON\nCONSTANT_GRAIN_SIZE 0.2\n", ""},
    {"salinity", "CALC_SALINITY ON\nWATER_SALINITY 30\n", "SALINITY_BLOCK\nSALINITY_CONSTANT 5\nSALINITY_END\n"},
};

// The channel's grid and cell string in `sub` of `dir`, and every card of
// the case but the run's duration.
std::string set_up_channel(const scratch_dir& dir, const std::string& sub, const module_case& m) {
  const std::string at = sub.empty() ? "" : sub + "/";
  const auto made = run_program({XUR_MAKE_CARTESIAN_GRID, "out=case_grid.h5", "ni=10", "nj=4", "dx=50", "dy=50",
                                 "depth=plane:3,-0.002,0", "cards=case_grid.cards"},
                                dir.file(sub));
  if (made.status != 0) throw std::runtime_error("make_cartesian_grid failed: " + made.output);
  dir.write(at + "case.bid", "1 strings\n4 cells: the west column\n1 11 21 31\n");
  return read_file(dir.file(at + "case_grid.cards")) +
         "VARIABLE_TIMESTEP ON\nHYDRO_MAX_ITERATIONS 6\nPRES_TARGET_RES 1e-7\nDURATION_RAMP 0.01 hrs\n" + m.cards +
         "BOUNDARY_BEGIN\nCELLSTRING case.bid 1\nTIDAL_CONSTITUENTS_BEGIN\nCONSTITUENT M2 0.5 0\nTIDAL_CONSTITUENTS_END\n" +
         m.boundary + "BOUNDARY_END\n";
}

// The step of each step line ("ntime=", ",  dt=", ", time="), as printed.
std::vector<std::string> steps_taken(const std::string& console) {
  std::vector<std::string> dts;
  for (const std::string& l : split_lines(console)) {
    if (l.rfind("ntime=", 0) == 0) dts.push_back(l.substr(l.find("dt=") + 3, 8));
  }
  return dts;
}

int count_lines(const std::string& console, const std::string& line) {
  int n = 0;
  for (const std::string& l : split_lines(console)) n += l == line;
  return n;
}

TEST(VariableStep, AFlowStepShortOfItsTargetsHalvesTheNextWithSedimentOrSalinity) {
  std::vector<std::string> flow_steps;
  for (const module_case& m : module_cases) {
    SCOPED_TRACE(m.name);
    scratch_dir dir("varstep");
    dir.write("case.xrcards",
              set_up_channel(dir, "", m) + "HYDRO_TIMESTEP 60 sec\nDURATION_RUN 0.05 hrs\nEND_PARAMETERS\n");
    const auto r = run_program({program_path(), "case.xrcards"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> dts = steps_taken(r.output);
    EXPECT_EQ(count_lines(r.output, "Time Step Reduced"), 4) << r.output;
    // 60 s, halved after each step down to a sixteenth, then 3.75 s to 180 s.
    ASSERT_EQ(dts.size(), 22u) << r.output;
    EXPECT_EQ(std::vector<std::string>(dts.begin(), dts.begin() + 6),
              (std::vector<std::string>{"  60.000", "  30.000", "  15.000", "   7.500", "   3.750", "   3.750"}));
    if (flow_steps.empty()) {
      flow_steps = dts;
    } else {
      EXPECT_EQ(dts, flow_steps);
    }
  }
}

// Joined after the second step (at 0.015 h, 36 s and 18 s taken), the
// continued run must halve its first step to 9 s as the straight run does:
// the hot start carries the flow's own state, not the state a transport
// solve after it left.
TEST(VariableStep, AContinuedRunHalvesAsTheStraightRun) {
  for (const module_case& m : module_cases) {
    SCOPED_TRACE(m.name);
    scratch_dir dir("varstepcont");
    xur::test::continued_case c;
    c.set_up = [&](const std::string& sub) { return set_up_channel(dir, sub, m); };
    c.cards = "HYDRO_TIMESTEP 36 sec\n";
    c.end = "0.03";
    c.legs = {{"0.015"}, {"0.03"}};
    const auto runs = xur::test::run_straight_and_continued(dir, c);
    ASSERT_TRUE(runs.ran()) << runs.failure();
    const std::vector<std::string> straight = steps_taken(runs.straight.output);
    ASSERT_GE(straight.size(), 4u) << runs.straight.output;
    EXPECT_EQ(straight[2], "   9.000");
    std::vector<std::string> continued;
    for (const auto& leg : runs.legs) {
      for (const std::string& dt : steps_taken(leg.output)) continued.push_back(dt);
    }
    EXPECT_EQ(continued, straight) << runs.legs.back().output;
  }
}

}  // namespace
