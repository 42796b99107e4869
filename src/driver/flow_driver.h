#pragma once
// The flow driver: the card reader sets the model up, then the time loop
// advances it one step at a time until the model time reaches the duration.

#include "driver/driver_options.h"

namespace xur {

struct model_run;

// Reads the cards, initialises the modules and runs the time loop; a test
// or benchmark may give a start level in `options`.
void flow_main(model_run& run, const driver_options& options = {});

// The two ends of flow_main, for a caller that runs the steps itself (a
// benchmark): the cards, the start state, the start block and the output
// due at the start; then the end block and the release of the flow arrays.
void flow_start(model_run& run, const driver_options& options = {});
void flow_end(model_run& run);

// One step of the time loop: the step count, the clock report, the time
// step, the advance of the model time and the order of the time scheme,
// then the module steps and the previous time levels.
void flow_time_step(model_run& run);

}  // namespace xur
