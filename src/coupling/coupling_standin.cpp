#include "coupling/coupling_standin.h"

#include <set>

#include "run/model_run.h"

namespace xur {

// Until the coupling is built no card is a steering card.
bool steer_cards(model_run&, card_stream&, const std::string&) { return false; }

bool is_steering_card(const std::string& keyword) {
  static const std::set<std::string> names = {
      "XUR_VERSION",
      "XUR-WAVE_SIM_FILE",
      "XUR_WAVE_SIM_FILE",
      "XURWAVE_SIM_FILE",
      "WAVE_SIM_FILE",
      "STEERING_INTERVAL",
      "WAVE_WATER_LEVEL",
      "FLOW-TO-WAVE_WATER_LEVEL",
      "FLOW_TO_WAVE_WATER_LEVEL",
      "FLOW-TO-WAVE_WATER_ELEVATION",
      "FLOW_TO_WAVE_WATER_ELEVATION",
      "WAVE_CURRENT_VELOCITY",
      "FLOW-TO-WAVE_CURRENT_VELOCITY",
      "FLOW_TO_WAVE_CURRENT_VELOCITY",
      "WAVE_BED_ELEVATION",
      "FLOW-TO-WAVE_BED_ELEVATION",
      "FLOW_TO_WAVE_BED_ELEVATION",
      "WAVE_WATER_DEPTH",
      "FLOW-TO-WAVE_WATER_DEPTH",
      "FLOW_TO_WAVE_WATER_DEPTH",
      "FLOW_TO_WAVE_DEPTH",
      "WAVE_EXTRAPOLATION_DISTANCE",
      "WAVE_TO_FLOW_EXTRAPOLATION_DISTANCE",
      "WAVE-TO-FLOW_EXTRAPOLATION_DISTANCE",
      "FLOW_EXTRAPOLATION_DISTANCE",
      "FLOW_TO_WAVE_EXTRAPOLATION_DISTANCE",
      "FLOW-TO-WAVE_EXTRAPOLATION_DISTANCE",
      "WAVE_RSTRESS_DATASET",
      "WAVE_HEIGHT_DATASET",
      "WAVE_PERIOD_DATASET",
      "WAVE_DIRECTION_DATASET",
      "WAVE_DISS_DATASET",
      "WAVE_BREAKING_SMOOTHING_ITERATIONS",
      "WAVE_BREAKING_SMOOTHING_ITER",
      "WAVE_BREAKING_SMOOTH_ITER",
      "WAVE_DISSIPATION_SMOOTHING_ITERATIONS",
      "WAVE_DISSIPATION_SMOOTHING_ITER",
      "WAVE_DISSIPATION_SMOOTH_ITER",
      "WAVE_STRESSES_SMOOTHING_ITERATIONS",
      "WAVE_STRESS_SMOOTHING_ITERATIONS",
      "WAVE_STRESSES_SMOOTHING_ITER",
      "WAVE_STRESSES_SMOOTH_ITER",
      "WAVE_STRESS_SMOOTH_ITER",
      "WAVE_PERIOD_SMOOTHING_ITERATIONS",
      "WAVE_PERIOD_SMOOTHING_ITER",
      "WAVE_PERIOD_SMOOTH_ITER",
      "TEMPORAL_WAVE_INTERPOLATION",
  };
  return names.count(keyword) > 0;
}

void roller_default(model_run& run) { run.roller = roller_params{}; }
bool roller_cards(model_run&, card_stream&, const std::string&) { return false; }
void roller_print(model_run&) {}
void steer_init(model_run&) {}
void steer_step(model_run&) {}

}  // namespace xur
