#include "coupling/coupling_standin.h"

namespace xur {

void roller_default(model_run&) {}
bool roller_cards(model_run&, card_stream&, const std::string&) { return false; }
void roller_print(model_run&) {}
void steer_init(model_run&) {}
void steer_step(model_run&) {}

}  // namespace xur
