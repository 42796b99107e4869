#pragma once
// The steering cards: how the flow model is coupled to the wave model.
// They name the wave simulation (the wave model run in the same process,
// run mode 3) or the wave datasets (wave fields read from the grid's model
// data file, run mode 4), the steering interval, how water level, current
// and bed are handed to the wave grid, the extrapolation distances of the
// grid-to-grid interpolation, the smoothing passes of the wave fields on
// the flow grid and whether they are interpolated in time.
//
// They must be known before the run mode is fixed, so the start-up reads
// the card file once beforehand and offers every line to steer_cards; the
// card loop of the card reader later passes over the same names
// (is_steering_card). One list of names serves both. Case is significant:
// a keyword in lower case is no steering card.

#include <array>
#include <string>

namespace xur {

struct model_run;
class card_stream;

// What each family of steering cards sets.
enum class steering_family {
  wave_sim_file,          // wave simulation file: run mode 3
  steering_interval,      // model time between two exchanges
  time_interpolation,     // wave fields interpolated in time between records
  water_level_transfer,   // wse_transfer_method
  current_transfer,       // vel_transfer_method
  bed_transfer,           // zb_transfer_method
  flow_to_wave_extrapolation,
  wave_to_flow_extrapolation,
  rstress_dataset,        // run mode 4 datasets, inside the grid file
  height_dataset,
  period_dataset,
  direction_dataset,
  dissipation_dataset,
  breaking_smoothing,     // smoothing passes, 0 to 10
  dissipation_smoothing,
  stress_smoothing,
  period_smoothing,
};

struct steering_card_name {
  const char* keyword;
  steering_family family;
};

// The 46 steering keywords with their families, in the order they are tried.
extern const std::array<steering_card_name, 46> steering_card_names;

// Sets the coupling's settings from one card of the start-up pre-read (the
// card file positioned on its line); true when the keyword is a steering
// card. Any other keyword is passed over without a message. Values are read
// from the card's own line only: a missing value or an unreadable number
// stops the run naming the card.
bool steer_cards(model_run& run, card_stream& cards, const std::string& keyword);

// True for the steering keywords and XUR_VERSION, which the card loop
// passes over (the start-up pre-read and the version pre-scan have had them).
bool is_steering_card(const std::string& keyword);

}  // namespace xur
