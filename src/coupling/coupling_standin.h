#pragma once
// Stand-in for the coupling until it lands: the steering cards (offered
// during the start-up pre-read) claim nothing, there are no roller cards,
// and the coupling steps do nothing. The list of steering-card names is
// kept here, so that the card loop passes over the cards the pre-read has
// had.

#include <string>

namespace xur {

struct model_run;
class card_stream;

// Offered each card of the start-up pre-read with the card file positioned
// on its line. Sets the coupling's part of the run when the card is a
// steering card and returns true then.
bool steer_cards(model_run& run, card_stream& cards, const std::string& keyword);
// True exactly for the steering-card names, which the card loop passes over
// (the start-up dialogue has read them).
bool is_steering_card(const std::string& keyword);

void roller_default(model_run& run);
bool roller_cards(model_run& run, card_stream& cards, const std::string& keyword);
void roller_print(model_run& run);
void steer_init(model_run& run);
void steer_step(model_run& run);

}  // namespace xur
