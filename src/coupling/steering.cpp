/*
 * Turns steering cards into settings of the run: transfer methods, distances, smoothing passes,
 * file names and dataset paths. A keyword is looked up in one table that gives its family, and
 * steer_cards switches on that family to read the value from the card stream and store it. The
 * card loop's test uses the same lookup but reads and stores nothing, so the two cannot disagree
 * on a spelling. Values are plain overwrites, so a repeated card replaces the earlier one, and the
 * run mode is that of the last wave simulation or dataset card met.
 */
#include "coupling/steering.h"

#include <algorithm>

#include "frame/card_values.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "run/model_run.h"

namespace xur {

using sf = steering_family;

// Several spellings share a family, so a new spelling needs only a new row here, with the array
// size raised in the header as well. A size larger than the number of rows would leave entries
// with a null keyword, which find_card must not compare with a string.
const std::array<steering_card_name, 46> steering_card_names = {{
    {"XUR-WAVE_SIM_FILE", sf::wave_sim_file},
    {"XUR_WAVE_SIM_FILE", sf::wave_sim_file},
    {"XURWAVE_SIM_FILE", sf::wave_sim_file},
    {"WAVE_SIM_FILE", sf::wave_sim_file},
    {"STEERING_INTERVAL", sf::steering_interval},
    {"TEMPORAL_WAVE_INTERPOLATION", sf::time_interpolation},
    {"WAVE_WATER_LEVEL", sf::water_level_transfer},
    {"FLOW-TO-WAVE_WATER_LEVEL", sf::water_level_transfer},
    {"FLOW_TO_WAVE_WATER_LEVEL", sf::water_level_transfer},
    {"FLOW-TO-WAVE_WATER_ELEVATION", sf::water_level_transfer},
    {"FLOW_TO_WAVE_WATER_ELEVATION", sf::water_level_transfer},
    {"WAVE_CURRENT_VELOCITY", sf::current_transfer},
    {"FLOW-TO-WAVE_CURRENT_VELOCITY", sf::current_transfer},
    {"FLOW_TO_WAVE_CURRENT_VELOCITY", sf::current_transfer},
    {"WAVE_BED_ELEVATION", sf::bed_transfer},
    {"FLOW-TO-WAVE_BED_ELEVATION", sf::bed_transfer},
    {"FLOW_TO_WAVE_BED_ELEVATION", sf::bed_transfer},
    {"WAVE_WATER_DEPTH", sf::bed_transfer},
    {"FLOW-TO-WAVE_WATER_DEPTH", sf::bed_transfer},
    {"FLOW_TO_WAVE_WATER_DEPTH", sf::bed_transfer},
    {"FLOW_TO_WAVE_DEPTH", sf::bed_transfer},
    {"FLOW_EXTRAPOLATION_DISTANCE", sf::flow_to_wave_extrapolation},
    {"FLOW_TO_WAVE_EXTRAPOLATION_DISTANCE", sf::flow_to_wave_extrapolation},
    {"FLOW-TO-WAVE_EXTRAPOLATION_DISTANCE", sf::flow_to_wave_extrapolation},
    {"WAVE_EXTRAPOLATION_DISTANCE", sf::wave_to_flow_extrapolation},
    {"WAVE_TO_FLOW_EXTRAPOLATION_DISTANCE", sf::wave_to_flow_extrapolation},
    {"WAVE-TO-FLOW_EXTRAPOLATION_DISTANCE", sf::wave_to_flow_extrapolation},
    {"WAVE_RSTRESS_DATASET", sf::rstress_dataset},
    {"WAVE_HEIGHT_DATASET", sf::height_dataset},
    {"WAVE_PERIOD_DATASET", sf::period_dataset},
    {"WAVE_DIRECTION_DATASET", sf::direction_dataset},
    {"WAVE_DISS_DATASET", sf::dissipation_dataset},
    {"WAVE_BREAKING_SMOOTHING_ITERATIONS", sf::breaking_smoothing},
    {"WAVE_BREAKING_SMOOTHING_ITER", sf::breaking_smoothing},
    {"WAVE_BREAKING_SMOOTH_ITER", sf::breaking_smoothing},
    {"WAVE_DISSIPATION_SMOOTHING_ITERATIONS", sf::dissipation_smoothing},
    {"WAVE_DISSIPATION_SMOOTHING_ITER", sf::dissipation_smoothing},
    {"WAVE_DISSIPATION_SMOOTH_ITER", sf::dissipation_smoothing},
    {"WAVE_STRESSES_SMOOTHING_ITERATIONS", sf::stress_smoothing},
    {"WAVE_STRESS_SMOOTHING_ITERATIONS", sf::stress_smoothing},
    {"WAVE_STRESSES_SMOOTHING_ITER", sf::stress_smoothing},
    {"WAVE_STRESSES_SMOOTH_ITER", sf::stress_smoothing},
    {"WAVE_STRESS_SMOOTH_ITER", sf::stress_smoothing},
    {"WAVE_PERIOD_SMOOTHING_ITERATIONS", sf::period_smoothing},
    {"WAVE_PERIOD_SMOOTHING_ITER", sf::period_smoothing},
    {"WAVE_PERIOD_SMOOTH_ITER", sf::period_smoothing},
}};

namespace {

// Returns a pointer into the static table, which therefore stays valid for the whole run, or null
// when no row matches. Blanks around the keyword are removed first, then the whole word must
// match.
const steering_card_name* find_card(const std::string& keyword) {
  const std::string key = trimmed(keyword);
  for (const steering_card_name& c : steering_card_names) {
    if (key == c.keyword) return &c;
  }
  return nullptr;
}

// The transfer methods are decided on single characters of the value word
// (its first and its sixth), not on a number: "1" selects no transfer.
// Stored card files rely on these readings.
bool selects_none(char c1) { return c1 == '1' || c1 == 'N' || c1 == 'n'; }

// The tests run in order, so a first letter N or L wins over an underscore in sixth place.
// "DELTA_WSE" has that underscore and gives wse_flow_plus_boundary_change, as does "3"; "2"
// matches no test and gives wse_boundary_mean. An empty word reads as blanks and ends there too.
// Only the capital L is matched here, while bed_method takes either case.
int water_level_method(const std::string& word) {
  const char c1 = word.empty() ? ' ' : word[0];
  const char c6 = word.size() >= 6 ? word[5] : ' ';
  if (selects_none(c1)) return wse_zero;
  if (c1 == 'L') return wse_flow_level;
  if (c1 == '3' || c6 == '_') return wse_flow_plus_boundary_change;
  return wse_boundary_mean;
}

// Whatever does not select none turns the current on, including "0" and an empty word.
int current_method(const std::string& word) {
  return selects_none(word.empty() ? ' ' : word[0]) ? vel_zero : vel_flow_current;
}

// An empty word, or one such as "2" that starts with none of the tested characters, falls through
// to zb_wave_plus_change.
int bed_method(const std::string& word) {
  const char c1 = word.empty() ? ' ' : word[0];
  if (selects_none(c1)) return zb_wave_own;
  if (c1 == 'L' || c1 == 'l') return zb_flow_bed;
  return zb_wave_plus_change;
}

// A dataset card: a file word, which is read and set aside (the datasets
// always come from the grid file), then the dataset path inside the file.
void dataset_card(model_run& run, const card_stream& cards, std::string& dataset) {
  // The card's line is read again from its start, so the first item taken is the keyword itself
  // and only then come the file word and the path. Each read is tried only if the one before
  // succeeded, so the status reported is that of the first failure.
  free_input in(cards.line());
  in.start_read();
  std::string key, file, path;
  int status = in.item(key);
  if (status == read_ok) status = in.item(file, 100);
  if (status == read_ok) status = in.item(path, 200);
  if (status != read_ok) card_value_error(run.diag, cards.line(), status);
  dataset = path;
  // One dataset card is enough to select this mode. A wave simulation card further down the file
  // sets it back to mode_coupled.
  run.control.run_mode = mode_waves_from_datasets;
  run.control.wave_flag = true;
}

// The number goes through a local variable, so the setting receives only the value that
// card_clamped returns for the bounds 0 and 10. With 0 the field in question is not smoothed at
// all.
void smoothing_card(model_run& run, const card_stream& cards, int& passes) {
  int n = 0;
  card_integer(run.diag, cards, n);
  passes = card_clamped(run.diag, cards, n, 0, 10);
}

// The three transfer cards differ only in the rule that turns the word into a method number, so
// the rule is passed in as a function.
void transfer_card(model_run& run, const card_stream& cards, int (*method)(const std::string&), int& field) {
  std::string word;
  card_word(run.diag, cards, word, 100);
  field = method(word);
}

}  // namespace

// An unknown keyword returns false before anything is read or changed, which is what lets the
// caller offer every line of the card file.
bool steer_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  const steering_card_name* card = find_card(keyword);
  if (!card) return false;
  run_control& c = run.control;
  run_files& f = run.files;
  wave_dataset_paths& sets = run.coupling.datasets;
  switch (card->family) {
    case sf::wave_sim_file: {
      std::string path;
      card_word(run.diag, cards, path, 200);
      // The directory is kept apart from the name, and wave_sim_file is built from the name alone
      // with ".sim" added, so it carries no directory.
      const path_parts parts = split_path(path);
      f.wave_path = parts.directory;
      f.wave_sim_name = parts.name;
      f.wave_sim_file = trimmed(parts.name) + ".sim";
      // This is the spelling found in the card file, not the table's.
      f.wave_sim_card = keyword;
      f.wave_sim_place = card_line_place(cards);
      c.wave_flag = true;
      c.run_mode = mode_coupled;
      break;
    }
    case sf::steering_interval:
      card_scalar(run.diag, cards, "hrs", "sec", c.steering_interval);
      // A negative interval is the one not given; 0 exchanges in every
      // time step.
      if (c.steering_interval < 0.0f) {
        // The call is not handed the interval, so the field stays negative after the message. That
        // negative value is itself the mark that no interval was given, so it must not be set to 0
        // here, which would mean an exchange in every step.
        card_value_replaced(run.diag, cards, "0 or more",
                            "the interval of the command line's third argument, else 3 hours");
      }
      // Marks waves as wanted but leaves the run mode alone; only a wave simulation or dataset
      // card chooses that.
      c.wave_flag = true;
      break;
    case sf::time_interpolation: card_boolean(run.diag, cards, c.wave_time_interp); break;
    case sf::water_level_transfer: transfer_card(run, cards, water_level_method, c.wse_transfer_method); break;
    case sf::current_transfer: transfer_card(run, cards, current_method, c.vel_transfer_method); break;
    case sf::bed_transfer: transfer_card(run, cards, bed_method, c.zb_transfer_method); break;
    // The distance and the method that says it came from a card are set together, here and in the
    // opposite direction below.
    case sf::flow_to_wave_extrapolation:
      card_scalar(run.diag, cards, "m", "m", c.flwav_extrap_dist);
      c.flwav_extrap_method = extrap_distance_card;
      break;
    case sf::wave_to_flow_extrapolation:
      card_scalar(run.diag, cards, "m", "m", c.wavfl_extrap_dist);
      c.wavfl_extrap_method = extrap_distance_card;
      break;
    // The five dataset cards differ only in the path they fill, and each one also selects the
    // dataset run mode.
    case sf::rstress_dataset: dataset_card(run, cards, sets.wave_rstress_dset); break;
    case sf::height_dataset: dataset_card(run, cards, sets.wave_height_dset); break;
    case sf::period_dataset: dataset_card(run, cards, sets.wave_period_dset); break;
    case sf::direction_dataset: dataset_card(run, cards, sets.wave_dir_dset); break;
    case sf::dissipation_dataset: dataset_card(run, cards, sets.wave_diss_dset); break;
    case sf::breaking_smoothing: smoothing_card(run, cards, c.smooth_iter_breaking); break;
    case sf::dissipation_smoothing: smoothing_card(run, cards, c.smooth_iter_diss); break;
    case sf::stress_smoothing: smoothing_card(run, cards, c.smooth_iter_stress); break;
    case sf::period_smoothing: smoothing_card(run, cards, c.smooth_iter_period); break;
  }
  return true;
}

// XUR_VERSION is tested apart because it has no row in the table; steer_cards therefore returns
// false for it.
bool is_steering_card(const std::string& keyword) {
  return trimmed(keyword) == "XUR_VERSION" || find_card(keyword) != nullptr;
}

}  // namespace xur
