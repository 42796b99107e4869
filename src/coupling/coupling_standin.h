#pragma once
// Stand-in for the coupling steps and the surface roller until they land:
// no roller cards, and the coupling steps do nothing.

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
