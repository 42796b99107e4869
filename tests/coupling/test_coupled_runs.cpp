// Whole coupled runs (run mode 3, the wave model run in the same process)
// on the beach of examples/coupled_beach: 90 x 10 cells of 5 m, the bed
// rising 0.1 m a cell from 8 m deep to dry land, the wave grid's points on
// the flow cells' centres, Hs 1.0 m at 0.10 Hz. They check the order of
// the exchanges on the console and the coupling clock, and the set-up and
// the longshore current against known answers (coupled_beach_check.py,
// with h5py and numpy).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "driver/flow_driver.h"
#include "driver/startup.h"
#include "frame/diag.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/test_support.h"

using namespace xur;
using namespace xur::test;

namespace {

// The case as the tests vary it.
struct beach_case {
  int bin = 18;                 // direction bin of all the energy: 18 is 0 degrees, 24 is 30 degrees
  std::string duration = "3 hrs";
  std::string interval = "0.5";  // STEERING_INTERVAL, hours
  std::string roller;           // the ROLLER card's value, none when empty
  bool strings = false;         // rows 1 and 10 cross-shore strings
};

struct CoupledBeach : ::testing::Test, captured_run {
  CoupledBeach() : captured_run("coupledbeach") {}

  // Writes the grid, the wave model's files and the card file of `c` into
  // the scratch folder (or its sub-folder `sub`).
  void write_beach(const beach_case& c, const std::string& sub = "") {
    const std::string folder = sub.empty() ? dir.path() : dir.file(sub);
    if (!sub.empty()) std::filesystem::create_directories(folder);
    const run_result grid =
        run_program({XUR_BINARY_DIR "/tools/make_cartesian_grid/make_cartesian_grid", "out=beach_grid.h5", "ni=90",
                     "nj=10", "dx=5", "dy=5", "depth=plane:8.05,-0.02,0", "cards=beach_grid.cards"},
                    folder);
    ASSERT_EQ(grid.status, 0) << grid.output;
    // 4 sqrt(E dtheta df) = 1 m with dtheta = 5 degrees and df = 0.01 Hz.
    const run_result waves = run_program(
        {XUR_BINARY_DIR "/tools/make_wave_case/make_wave_case", "depth=beach.dep", "spectrum=beach.spc", "ni=90",
         "nj=10", "dx=5", "depths=plane:8.05,-0.02,0", "freqs=0.09,0.10,0.11", "nd=35", "stamps=1,2,3,4,5,6,7,8",
         "freq=0.1", "bin=2," + std::to_string(c.bin) + ",71.6197"},
        folder);
    ASSERT_EQ(waves.status, 0) << waves.output;
    std::string cards = read_file(folder + "/beach_grid.cards") +
                        "XUR_VERSION 3.8\nHYDRO_TIMESTEP 5 sec\nDURATION_RUN " + c.duration +
                        "\nDURATION_RAMP 1 hrs\nWAVE_SIM_FILE beach.sim\nSTEERING_INTERVAL " + c.interval +
                        "\nTIME_LIST_1 1 0 3 0.5\nWSE_OUT_TIMES_LIST 1\nVEL_OUT_TIMES_LIST 1\n"
                        "WAVE_OUT_TIMES_LIST 1\nWAVE_BREAK_INDEX_OUTPUT ON\nWAVE_RAD_OUTPUT ON\n";
    if (!c.roller.empty()) cards += "ROLLER " + c.roller + "\n";
    if (c.strings) {
      cards += "CROSS_SHORE_CELLSTRING beach.bid 1\nCROSS_SHORE_CELLSTRING beach.bid 2\n";
      std::string bid = "2\n90\n";
      for (int i = 1; i <= 90; ++i) bid += std::to_string(i) + (i < 90 ? " " : "\n90\n");
      for (int i = 811; i <= 900; ++i) bid += std::to_string(i) + (i < 900 ? " " : "\n");
      write_in(folder, "beach.bid", bid);
    }
    write_in(folder, "beach.xrcards", cards + "END_PARAMETERS\n");
    write_in(folder, "beach.opt", "1 !iprp\n2 !ibreak\n1 !irs\n1 !inolu\n0 !iroll\n");
    write_in(folder, "beach.sim",
             "XUR       0.0 0.0 0.0\nOPTS  beach.opt\nDEP   beach.dep\nSPEC  beach.spc\nNOLU  beach.h5\n");
  }
  static void write_in(const std::string& folder, const std::string& name, const std::string& text) {
    std::ofstream out(folder + "/" + name);
    out << text;
    ASSERT_TRUE(out.good()) << folder << "/" << name;
  }

  // Starts the program's sequence in this process on the card file of
  // `folder`: the start-up, then `adjust` on the settings it fixed, then
  // the flow driver. True when the run ends without a fatal stop.
  template <class F>
  bool run_beach(const std::string& folder, F adjust) {
    restart();
    run_control_defaults(*run);
    get_input_files(*run, {folder + "/beach.xrcards"});
    adjust(*run);
    capture(*run);
    try {
      flow_main(*run);
    } catch (const fatal_stop&) {
      return false;
    }
    return true;
  }
  bool run_beach(const std::string& folder) {
    return run_beach(folder, [](model_run&) {});
  }

  // The console split at each exchange: the lines from one
  // "*** XUR-Flow run succesful ***" to the next.
  std::vector<std::vector<std::string>> exchanges() const {
    std::vector<std::vector<std::string>> blocks;
    for (const std::string& l : lines()) {
      if (l == "*** XUR-Flow run succesful ***") blocks.emplace_back();
      if (!blocks.empty()) blocks.back().push_back(l);
    }
    return blocks;
  }
};

// True when `want` stands in `lines` in this order (other lines between).
bool beach_in_order(const std::vector<std::string>& lines, const std::vector<std::string>& want,
                    std::string& missing) {
  std::size_t k = 0;
  for (const std::string& l : lines) {
    if (k < want.size() && l.rfind(want[k], 0) == 0) ++k;
  }
  missing = k < want.size() ? want[k] : "";
  return k == want.size();
}

// The known-answer checks of coupled_beach_check.py; the figures go to the
// test's output.
void beach_check(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {python3, XUR_SOURCE_DIR "/tests/coupling/coupled_beach_check.py"};
  argv.insert(argv.end(), args.begin(), args.end());
  const run_result r = run_program(argv, ".");
  std::cout << "[ figures ]\n" << r.output;
  EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace

// 3 h at a steering interval of 0.5 h: the wave model runs at the start and
// at six exchanges, the first in the first step; then the set-up on the
// plane beach against the known answer.
TEST_F(CoupledBeach, HalfHourlyExchangesAndTheSetUpOnAPlaneBeach) {
  ASSERT_NO_FATAL_FAILURE(write_beach(beach_case{}));
  ASSERT_TRUE(run_beach(dir.path())) << console.out.str();
  EXPECT_EQ(run->control.run_mode, 3);
  EXPECT_EQ(run->control.steering_cycle, 7);
  EXPECT_TRUE(console_has({"*** Finished XUR-Wave Run ***", "", "*** Starting XUR-Flow Run ***"}));

  const auto blocks = exchanges();
  ASSERT_EQ(blocks.size(), 6u);
  // The wave run shows its parameter table and its march between its two
  // lines.
  const std::vector<std::string> order = {"*** XUR-Flow run succesful ***",
                                          " Starting flow-to-wave interpolation",
                                          " Flow-to-wave interpolation complete",
                                          "*** Starting XUR-Wave run ***",
                                          " iprp    icur    ibk     irs    kout",
                                          "Average wave height =",
                                          "*** XUR-Wave run succesful ***",
                                          " Starting wave-to-flow interpolation",
                                          "  imod=  0",
                                          "  Wave index = ",
                                          " Wave-to-flow interpolation complete",
                                          "*** Starting XUR-Flow Run ***"};
  for (std::size_t n = 0; n < blocks.size(); ++n) {
    std::string missing;
    EXPECT_TRUE(beach_in_order(blocks[n], order, missing)) << "exchange " << n + 1 << " lacks " << missing;
    // The record of spectrum n + 2 (the start took the first); a plain
    // count prints no date.
    EXPECT_TRUE(has_line(blocks[n], "  Wave index = " + std::string(9, ' ') + std::to_string(n + 2)))
        << "exchange " << n + 1;
    for (const std::string& l : blocks[n]) EXPECT_NE(l.rfind("  Wave date = ", 0), 0u) << l;
  }
  // The first exchange comes in the first step, before its hydrodynamic
  // step reports it; the others in the first step past each half hour (360
  // steps of 5 s): step 360 ends at 0.5 h exactly, step 361 exchanges.
  std::vector<int> steps_before;
  int steps = 0;
  for (const std::string& l : lines()) {
    if (l == "*** XUR-Flow run succesful ***") steps_before.push_back(steps);
    steps += l.find("ntime=") != std::string::npos;
  }
  EXPECT_EQ(steps, 2160);
  EXPECT_EQ(steps_before, (std::vector<int>{0, 360, 720, 1080, 1440, 1800}));

  if (!have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  beach_check({"setup", dir.path()});
}

// A zero interval exchanges in every step.
TEST_F(CoupledBeach, ZeroIntervalExchangesEveryStep) {
  beach_case c;
  c.duration = "30 sec";
  c.interval = "0";
  ASSERT_NO_FATAL_FAILURE(write_beach(c));
  ASSERT_TRUE(run_beach(dir.path())) << console.out.str();
  ASSERT_GE(run->clock.ntime, 6);
  EXPECT_EQ(run->control.steering_cycle, run->clock.ntime + 1);
  const auto blocks = exchanges();
  ASSERT_EQ(blocks.size(), static_cast<std::size_t>(run->clock.ntime));
  // Each exchange is followed by its step's report before the next one.
  for (const auto& b : blocks) {
    int steps = 0;
    for (const std::string& l : b) steps += l.find("ntime=") != std::string::npos;
    EXPECT_EQ(steps, 1);
  }
}

// A negative interval moves the next record's time before the previous
// one: the run stops after the first exchange with a fatal stop, which the
// program ends with status 1. Neither the card nor the command line can
// give one (the start-up refuses or replaces a negative interval), so it is
// set between the start-up and the flow driver.
TEST_F(CoupledBeach, NegativeIntervalStopsAfterTheFirstExchange) {
  beach_case c;
  c.duration = "1 hrs";
  ASSERT_NO_FATAL_FAILURE(write_beach(c));
  EXPECT_FALSE(run_beach(dir.path(), [](model_run& r) { r.control.steering_interval = -1800.0f; }));
  EXPECT_EQ(run->control.steering_cycle, 2);
  EXPECT_EQ(count("*** Starting XUR-Wave run ***"), 1);
  // The console drops trailing blanks; the time is the model time of the
  // first step, 5 s.
  const std::vector<std::string> all = lines();
  std::size_t k = 0;
  while (k < all.size() && all[k] != "ERROR: Wave boundary input time series is wrong at:") ++k;
  ASSERT_LT(k + 2, all.size()) << console.out.str();
  EXPECT_NEAR(std::stod(all[k + 1]), 5.0, 1e-6) << all[k + 1];
  EXPECT_EQ(all[k + 2].substr(all[k + 2].find_first_not_of(' ')), "Press Enter to continue.");
  EXPECT_EQ(k + 3, all.size());
}

// Waves at 30 degrees between two cross-shore strings, without and with
// the surface roller: the roller moves the longshore current shoreward.
TEST_F(CoupledBeach, RollerMovesTheLongshoreCurrentShoreward) {
  beach_case c;
  c.bin = 24;
  c.strings = true;
  for (const std::string roller : {"OFF", "ON"}) {
    c.roller = roller;
    ASSERT_NO_FATAL_FAILURE(write_beach(c, roller));
    ASSERT_TRUE(run_beach(dir.file(roller))) << console.out.str();
    EXPECT_EQ(run->coupling.roller.roller_on, roller == "ON");
    EXPECT_EQ(run->control.steering_cycle, 7);
    EXPECT_EQ(count("Roller Model Divergent"), 0);
  }
  if (!have_python_h5py()) GTEST_SKIP() << "python3 with h5py is not installed";
  beach_check({"roller", dir.file("OFF"), dir.file("ON")});
}
