#pragma once
// The card reader, which turns the card file into an initialised flow model,
// and the pieces of the flow driver's time loop.

#include <string>

namespace xur {

struct model_run;

// True exactly for the steering-card names, which the card loop passes over
// (the start-up dialogue has read them).
bool is_steering_card(const std::string& keyword);

// Reads the card file: version, module defaults, the card loop, the grid,
// the module set-up, the summaries and the start state of the flow.
void read_cards(model_run& run);

// One step of the time loop: the step count, the clock report, the time
// step, the advance of the model time and the order of the time scheme,
// then the module steps and the previous time levels.
void flow_time_step(model_run& run);

}  // namespace xur
