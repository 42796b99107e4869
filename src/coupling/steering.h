#pragma once
// Steering (flow-wave coupling) cards.

#include <string>

namespace xur {

struct model_run;
class card_stream;

// Offered each card of the start-up pre-read with the card file positioned
// on its line. Sets the coupling's part of the run when the card is a
// steering card and returns true then.
bool steer_cards(model_run& run, card_stream& cards, const std::string& keyword);

}  // namespace xur
