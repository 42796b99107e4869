// The steering cards: each goes through the start-up's pre-read of a small
// card file and then through the card reader, which passes over it. The
// values are read from the card's own line only; a missing or unreadable
// value stops the run naming the card.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "coupling/steering.h"
#include "driver/card_reader.h"
#include "driver/startup.h"
#include "frame/card_values.h"
#include "support/captured_run.h"

namespace xur {
namespace {

bool ends_with(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

struct SteeringCards : ::testing::Test, test::captured_run {
  SteeringCards() : captured_run("steering") {}
  std::string grid_cards = test::make_grid(dir);

  // The start-up with the card file alone on the command line.
  void preread(const std::string& text) {
    dir.write("case.xrcards", grid_cards + "HYDRO_TIMESTEP 60 sec\nDURATION_RUN 0.1 hrs\n" + text + "END_PARAMETERS\n");
    restart();
    run_control_defaults(*run);
    get_input_files(*run, {dir.file("case.xrcards")});
  }
  std::vector<std::string> not_found() const {
    std::vector<std::string> out;
    for (const auto& l : lines()) {
      if (ends_with(l, " not found")) out.push_back(l);
    }
    return out;
  }
};

TEST_F(SteeringCards, EachCardSetsItsSettingAndTheCardReaderPassesOverIt) {
  using check = std::function<void(const model_run&)>;
  auto wse = [](int m) { return check([m](const model_run& r) { EXPECT_EQ(r.control.wse_transfer_method, m); }); };
  auto vel = [](int m) { return check([m](const model_run& r) { EXPECT_EQ(r.control.vel_transfer_method, m); }); };
  auto zb = [](int m) { return check([m](const model_run& r) { EXPECT_EQ(r.control.zb_transfer_method, m); }); };
  auto smooth = [](int run_control::*field, int n) {
    return check([field, n](const model_run& r) { EXPECT_EQ(r.control.*field, n); });
  };
  struct row {
    std::string cards;
    check expect;
  };
  std::vector<row> rows = {
      // Transfer methods are read from single characters: "1" selects none.
      {"WAVE_WATER_LEVEL 1", wse(0)},
      {"WAVE_WATER_LEVEL 3", wse(3)},
      {"WAVE_WATER_LEVEL 0", wse(2)},
      {"FLOW-TO-WAVE_WATER_LEVEL 2", wse(2)},
      {"FLOW_TO_WAVE_WATER_ELEVATION TIDE", wse(2)},
      {"WAVE_WATER_LEVEL NONE", wse(0)},
      {"WAVE_WATER_LEVEL LEVEL", wse(1)},
      {"WAVE_WATER_LEVEL level", wse(2)},
      {"WAVE_WATER_LEVEL TIDAL_X", wse(3)},
      {"WAVE_CURRENT_VELOCITY 0", vel(1)},
      {"FLOW_TO_WAVE_CURRENT_VELOCITY N", vel(0)},
      {"WAVE_BED_ELEVATION lin", zb(1)},
      {"FLOW_TO_WAVE_DEPTH ON", zb(2)},
      {"WAVE_WATER_DEPTH none", zb(0)},
  };
  // Smoothing counts are held within 0 to 10, for all four families.
  const std::pair<const char*, int run_control::*> counts[] = {
      {"WAVE_BREAKING_SMOOTHING_ITERATIONS", &run_control::smooth_iter_breaking},
      {"WAVE_DISSIPATION_SMOOTHING_ITERATIONS", &run_control::smooth_iter_diss},  // 37 characters
      {"WAVE_STRESS_SMOOTH_ITER", &run_control::smooth_iter_stress},
      {"WAVE_PERIOD_SMOOTHING_ITER", &run_control::smooth_iter_period}};
  for (const auto& [key, field] : counts) {
    for (const auto& [given, stored] : {std::pair{-2, 0}, {25, 10}, {10, 10}, {6, 6}}) {
      rows.push_back({std::string(key) + " " + std::to_string(given), smooth(field, stored)});
    }
  }
  // A steering interval asks for waves, so the start-up wants the wave
  // simulation file beside it.
  rows.push_back({"STEERING_INTERVAL 3\nWAVE_SIM_FILE waves", [](const model_run& r) {
                    EXPECT_EQ(r.control.steering_interval, 10800.0f);
                    EXPECT_TRUE(r.control.wave_flag);
                  }});
  rows.push_back({"STEERING_INTERVAL 30 min\nWAVE_SIM_FILE waves", [](const model_run& r) {
                    EXPECT_EQ(r.control.steering_interval, 1800.0f);
                  }});
  rows.push_back({"WAVE_SIM_FILE runs/bay/waves.txt", [](const model_run& r) {
                    EXPECT_EQ(r.files.wave_path, "runs/bay/");
                    EXPECT_EQ(r.files.wave_sim_name, "waves");
                    EXPECT_EQ(r.files.wave_sim_file, "waves.sim");
                    EXPECT_TRUE(r.control.wave_flag);
                    EXPECT_EQ(r.control.run_mode, 3);
                  }});
  // The last card wins; the file word of a dataset card is set aside.
  rows.push_back({"WAVE_SIM_FILE runs/bay/waves.txt\nWAVE_HEIGHT_DATASET bay_grid.h5 \"Wave/Height\"",
                  [](const model_run& r) {
                    EXPECT_EQ(r.coupling.datasets.wave_height_dset, "Wave/Height");
                    EXPECT_EQ(r.control.run_mode, 4);
                    EXPECT_EQ(r.files.wave_sim_file, "waves.sim");
                  }});
  rows.push_back({"WAVE_DISS_DATASET x.h5 Wave/Diss\nXUR_WAVE_SIM_FILE \"C:\\my runs\\sea state.sim\"",
                  [](const model_run& r) {
                    EXPECT_EQ(r.coupling.datasets.wave_diss_dset, "Wave/Diss");
                    EXPECT_EQ(r.files.wave_path, "C:\\my runs\\");
                    EXPECT_EQ(r.files.wave_sim_name, "sea state");
                    EXPECT_EQ(r.control.run_mode, 3);
                  }});
  rows.push_back({"WAVE_RSTRESS_DATASET f Wave/Stress\nWAVE_PERIOD_DATASET f Wave/Period\n"
                  "WAVE_DIRECTION_DATASET f Wave/Dir",
                  [](const model_run& r) {
                    EXPECT_EQ(r.coupling.datasets.wave_rstress_dset, "Wave/Stress");
                    EXPECT_EQ(r.coupling.datasets.wave_period_dset, "Wave/Period");
                    EXPECT_EQ(r.coupling.datasets.wave_dir_dset, "Wave/Dir");
                    EXPECT_TRUE(r.control.wave_flag);
                    EXPECT_EQ(r.control.run_mode, 4);
                  }});
  rows.push_back({"FLOW_EXTRAPOLATION_DISTANCE 50", [](const model_run& r) {
                    EXPECT_EQ(r.control.flwav_extrap_dist, 50.0f);
                    EXPECT_EQ(r.control.flwav_extrap_method, 1);
                    EXPECT_EQ(r.control.wavfl_extrap_method, 2);
                  }});
  rows.push_back({"WAVE-TO-FLOW_EXTRAPOLATION_DISTANCE 0.2 km", [](const model_run& r) {
                    EXPECT_EQ(r.control.wavfl_extrap_dist, 200.0f);
                    EXPECT_EQ(r.control.wavfl_extrap_method, 1);
                  }});
  rows.push_back({"TEMPORAL_WAVE_INTERPOLATION OFF", [](const model_run& r) {
                    EXPECT_FALSE(r.control.wave_time_interp);
                  }});

  for (const row& r : rows) {
    SCOPED_TRACE(r.cards);
    preread(r.cards + "\n");
    r.expect(*run);
    // The card loop alone: in run modes 3 and 4 the steering start-up at
    // the reader's end would run the wave model or read the wave datasets.
    run->control.run_mode = mode_flow_alone;
    flow_startup(*run);
    EXPECT_EQ(not_found(), std::vector<std::string>{});
  }
}

TEST_F(SteeringCards, InvalidSwitchWarnsAndLeavesTheSetting) {
  preread("TEMPORAL_WAVE_INTERPOLATION maybe\n");
  EXPECT_TRUE(run->control.wave_time_interp);
  // The card's line follows the grid's and the two of the run's length.
  const std::string line = std::to_string(test::split_lines(grid_cards).size() + 3);
  EXPECT_TRUE(console_has({"", "WARNING: Invalid value for card:", "TEMPORAL_WAVE_INTERPOLATION",
                           "  Value must be either ON or OFF", "  Line " + line + " of " + dir.file("case.xrcards"),
                           ""}))
      << console.out.str();
}

// The steering interval alone turns the wave side on but leaves the run
// mode as it was.
TEST_F(SteeringCards, SteeringIntervalLeavesTheRunMode) {
  run->control.run_mode = mode_waves_from_datasets;
  card_stream cards;
  cards.open_text("STEERING_INTERVAL 2\n");
  ASSERT_TRUE(cards.next_line());
  EXPECT_TRUE(steer_cards(*run, cards, cards.keyword()));
  EXPECT_EQ(run->control.run_mode, 4);
  EXPECT_TRUE(run->control.wave_flag);
  EXPECT_EQ(run->control.steering_interval, 7200.0f);
}

// Case counts: a steering keyword in lower case is no steering card, so
// the card reader reports it; XUR_VERSION is passed over too.
TEST_F(SteeringCards, LowerCaseKeywordIsNoSteeringCard) {
  preread("steering_interval 3\nXUR_VERSION 4.0\n");
  EXPECT_FALSE(run->control.wave_flag);
  EXPECT_LT(run->control.steering_interval, 0.0f);
  flow_startup(*run);
  EXPECT_EQ(not_found(), std::vector<std::string>{"steering_interval not found"});
  EXPECT_EQ(steering_card_names.size(), 46u);
  for (const steering_card_name& c : steering_card_names) EXPECT_TRUE(is_steering_card(c.keyword)) << c.keyword;
  EXPECT_TRUE(is_steering_card("XUR_VERSION"));
  EXPECT_FALSE(is_steering_card("xur_version"));
}

// The pre-read takes the whole file, however long.
TEST_F(SteeringCards, CardOnTheLastOfFifteenHundredLinesIsSeen) {
  std::string text;
  for (int i = 1; i <= 1497; ++i) text += "! comment line " + std::to_string(i) + "\n";
  dir.write("long.xrcards", text + "END_PARAMETERS\nWAVE_PERIOD_SMOOTH_ITER 7\n");
  EXPECT_EQ(test::read_lines(dir.file("long.xrcards")).size(), 1499u);
  restart();
  run_control_defaults(*run);
  get_input_files(*run, {dir.file("long.xrcards")});
  EXPECT_EQ(run->control.smooth_iter_period, 7);
}

// A value is never taken from the next line: a card without its value, or
// with a value that is no number, stops the start-up naming the card
// (console lines are written without their trailing blanks).
TEST_F(SteeringCards, MissingOrUnreadableValueStopsNamingTheCard) {
  struct row {
    std::string cards, reason;
  };
  for (const row& r : {row{"WAVE_WATER_LEVEL\nSTEERING_INTERVAL 3\n", "  Missing Card Value"},
                       row{"WAVE_PERIOD_SMOOTHING_ITER x\n", "  Invalid Card Value"},
                       row{"WAVE_HEIGHT_DATASET grid.h5\n", "  Missing Card Value"},
                       row{"STEERING_INTERVAL\n", "  Missing Card Value"}}) {
    SCOPED_TRACE(r.cards);
    const std::string first = r.cards.substr(0, r.cards.find('\n'));
    EXPECT_THROW(preread(r.cards), fatal_stop);
    EXPECT_TRUE(console_has({"", "ERROR: Invalid Card Specification:", first, r.reason}));
    EXPECT_LT(run->control.steering_interval, 0.0f);
    EXPECT_EQ(run->control.wse_transfer_method, 3);
  }

  // The program itself exits with status 1, its standard input closed.
  for (const row& r : {row{"WAVE_WATER_LEVEL\nSTEERING_INTERVAL 3\n", "  Missing Card Value"},
                       row{"WAVE_PERIOD_SMOOTHING_ITER x\n", "  Invalid Card Value"}}) {
    SCOPED_TRACE(r.cards);
    dir.write("case.xrcards", grid_cards + r.cards + "END_PARAMETERS\n");
    const test::run_result out = test::run_program({test::program_path(), "case.xrcards"}, dir.path());
    EXPECT_EQ(out.status, 1) << out.output;
    const auto con = test::as_written(test::split_lines(out.output));
    const std::string first = r.cards.substr(0, r.cards.find('\n'));
    bool found = false;
    for (std::size_t i = 0; i + 2 < con.size(); ++i) {
      found |= con[i] == "ERROR: Invalid Card Specification:" && con[i + 1] == first && con[i + 2] == r.reason;
    }
    EXPECT_TRUE(found) << out.output;
  }
}

}  // namespace
}  // namespace xur
