#include "coupling/coupling_standin.h"

#include "coupling/wave_fields.h"
#include "run/model_run.h"

namespace xur {

void roller_default(model_run& run) { run.roller = roller_params{}; }
bool roller_cards(model_run&, card_stream&, const std::string&) { return false; }
void roller_print(model_run&) {}

// A run whose cards name a wave simulation or wave datasets runs with calm
// waves rather than on an empty record.
void steer_init(model_run& run) {
  if (run.control.wave_flag) steer_alloc_flowgrid(run);
}

void steer_step(model_run&) {}

}  // namespace xur
