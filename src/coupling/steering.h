#pragma once
// Steering (flow-wave coupling) cards.

#include <string>

namespace xur {

struct model_run;

// Offered each card of the start-up pre-read: the keyword (the line's first
// word) and the whole line. Sets the coupling's part of the run when the
// card is a steering card; returns true then.
bool steer_cards(model_run& run, const std::string& keyword, const std::string& line);

}  // namespace xur
