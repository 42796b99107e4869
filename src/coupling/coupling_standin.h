#pragma once
// Stand-in for the parts of the coupling that have not landed: there are no
// roller cards, the steering start-up only allocates the wave fields on the
// flow grid (calm waves: period 1 s, all else 0) when the wave side is
// active, and the steering step does nothing.

#include <string>

namespace xur {

struct model_run;
class card_stream;

void roller_default(model_run& run);
bool roller_cards(model_run& run, card_stream& cards, const std::string& keyword);
void roller_print(model_run& run);
void steer_init(model_run& run);
void steer_step(model_run& run);

}  // namespace xur
